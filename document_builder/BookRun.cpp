// One Book of a publishing run: planning it (its attributes and outputs), starting its book, and
// finishing it: conversions, snapshot, its documents saved and exported, its book saved, exported
// and printed, and the files it wrote listed.
#include "document_builder/PublishingRun.h"

#include <cerrno>
#include <string_view>
#include <vector>

#include <sys/stat.h>

#include "CmdUtils.h"
#include "ErrorUtils.h"
#include "FileUtils.h"
#include "HostIds.h"
#include "ICommand.h"
#include "IDFile.h"
#include "IDocFileHandler.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "ISession.h"
#include "TaskProgressBar.h"
#include "IXMLElement.h"
#include "InterfacePtr.h"
#include "document_builder/BookOperations.h"
#include "document_builder/EarlierFiles.h"
#include "document_builder/Exports.h"
#include "document_builder/OversetText.h"
#include "document_helpers/StringHelpers.h"
#include "document_helpers/XmlHelpers.h"
#include "document_builder/PostPublish.h"
#include "document_builder/PublishingRunParts.h"
#include "document_builder/PublishDocumentBuilder.h"
#include "document_builder/PublishText.h"
#include "document_builder/PublishingSteps.h"
#include "document_builder/Snapshots.h"
#include "page_builder/PathStatus.h"
#include "page_builder/PublishNumbers.h"
#include "service_client/Downloads.h"

using publishing_run::HostFailureCause;
using publishing_run::Listed;
using publishing_run::Number;
using publishing_run::ProgressTask;

void PublishingRun::PlanBook(const RunScope& run, int32 bookStart, BookRun* book) {
  const PublishText& text = run.text;
  book->start = bookStart;
  const int32 tagEnd = StartTagEnd(text, bookStart);
  const std::string_view tag = text.From(bookStart);
  book->tag = PublishTextFromBytes(tagEnd < 0 ? tag : tag.substr(0, static_cast<size_t>(tagEnd - bookStart)));
  book->elementLabel = PublishElementLabel(text, run.markup, "Book", bookStart);
  fStage = book->elementLabel;
  book->name = book->elementLabel + NonTranslatable(":");
  book->label = book->name + NonTranslatable(" ");

  // The Book's True/False attributes, each by the one rule (ReadFlagText): a text that is neither
  // word is an error naming it, and the attribute takes its default. The book's own options are
  // read where they are applied, by the same rule, and reported here when there is a book.
  const auto flag = [&](const char* name, bool otherwise, FlagWords words = FlagWords::kAnyCase) {
    const PMString value = ReadPublishAttribute(text, name, bookStart);
    bool other = false;
    const bool on = ReadFlagText(WideString(value), otherwise, words, &other);
    if (other)
      Error(FlagErrorMessage(WideString(book->name), name, WideString(value),
                             NonTranslatable(on ? "it is taken as True" : "it is taken as False")));
    return on;
  };
  book->bookOn = flag("CreateBook", false);
  book->exportPdf = flag("ExportPDF", false);
  book->exportSwf = flag("ExportSWF", false);
  book->convertVars = flag("ConvertVars", false);
  book->highRes = flag("UseHighRes", false) ? 1 : 0;
  book->printBook = book->bookOn && flag("PrintBook", false);
  if (book->bookOn) {
    flag("UpdateBook", true, FlagWords::kExactCase);
    flag("BlankPage", false);
    flag("AutoUpdate", true);
  }
  PlanBookOutputs(run, book);
}

void PublishingRun::PlanBookOutputs(const RunScope& run, BookRun* book) {
  const PublishText& text = run.text;
  const PMString& folder = run.folder;
  const int32 bookStart = book->start;
  const int16 snapshotMode = run.request.snapshotMode;
  const PMString bookFileAsked = ReadPublishAttribute(text, "BookFilename", bookStart);
  PMString bookPath = ResolveRelativePath(bookFileAsked, folder, run.project);
  const bool bookNamed = !bookFileAsked.IsEmpty();
  if (book->bookOn && bookPath.IsEmpty()) bookPath = MakeOutputFileName(text, folder, bookStart, NonTranslatable(".indb"), fLog);
  if (book->bookOn && !snapshotMode) ReportOutputName(bookFileAsked, bookPath, "book", folder, true);
  const bool bookPdfOn = book->bookOn && !snapshotMode && book->exportPdf;
  // The PDF and SWF names serve the book or each document; their kinds' extensions are theirs
  // once for the Book, and a name changed for it is an error when a file of it is written.
  const bool documentPdfs = !snapshotMode && !book->bookOn && book->exportPdf;
  const bool documentSwfs = !snapshotMode && !book->bookOn && book->exportSwf;
  const PMString pdfAsked = ReadPublishAttribute(text, "PDFFilename", bookStart);
  const PMString swfAsked = ReadPublishAttribute(text, "SWFFilename", bookStart);
  const PMString pdfAttribute = ResolveRelativePath(pdfAsked, folder, run.project);
  const PMString swfAttribute = ResolveRelativePath(swfAsked, folder, run.project);
  ReportOutputName(pdfAsked, pdfAttribute, "PDF", folder, bookPdfOn || documentPdfs);
  ReportOutputName(swfAsked, swfAttribute, "SWF", folder, documentSwfs);
  // A book is exported as one PDF; SWF files are written for the documents of a Book without one.
  if (!snapshotMode && book->bookOn && book->exportSwf) {
    PMString message = book->label + NonTranslatable("ExportSWF=\"True\" asks for each document's SWF, which only a Book "
                                                     "without a book (CreateBook) writes; no SWF is written");
    if (!swfAsked.IsEmpty()) message.Append(NonTranslatable(", not SWFFilename=\"") + swfAsked + NonTranslatable("\""));
    message.Append(NonTranslatable("."));
    Error(message);
  }
  const PMString pdfName = FitOutput(pdfAttribute, "PDF", ".pdf", true, bookPdfOn || documentPdfs);
  const PMString swfName = FitOutput(swfAttribute, "SWF", ".swf", true, documentSwfs);
  PMString bookPdfPath =
      !bookPdfOn ? PMString() : pdfName.IsEmpty() ? MakeOutputFileName(text, folder, bookStart, NonTranslatable(".pdf"), fLog) : pdfName;
  if (snapshotMode) {
    Trace(NonTranslatable("Creating snapshot, no book file needed"));
    book->bookOn = false;
  }
  book->printPreset = ReadPublishAttribute(text, "PrintPreset", bookStart);

  if (book->bookOn) {
    bookPath = fClaims.Claim(FitOutput(bookPath, "book", ".indb", bookNamed, true), "book", bookNamed);
    if (bookPdfOn)
      bookPdfPath = fClaims.Claim(FitOutput(bookPdfPath, "book PDF", ".pdf", false, true), "book PDF", !pdfName.IsEmpty());
  }
  book->bookPath = bookPath;
  book->bookNamed = bookNamed;
  book->bookPdfOn = bookPdfOn;
  book->documentPdfs = documentPdfs;
  book->documentSwfs = documentSwfs;
  book->pdfName = pdfName;
  book->swfName = swfName;
  book->bookPdfPath = bookPdfPath;
  book->bookFile = IDFile(bookPath);
  book->bookAsked = book->bookOn;
}

void PublishingRun::StartBook(BookRun* book) {
  if (book->bookOn) {
    Trace(NonTranslatable("Creating book"));
    struct stat before;
    book->bookWritten = !PathStatus(book->bookFile.GetSysPath(), false, &before) && errno == ENOENT;
    book->book = CreateBook(book->bookFile);
    fBook = book->book;
    if (!book->book.GetDataBase()) {
      Error(book->label + NonTranslatable("Book of BookFilename attribute could not be created: ") + book->bookPath);
      book->bookOn = false;
    } else {
      // Written at once, and again when the Book ends: the last save decides. A book that was there
      // before the run is not written until the Book ends, so that a Book that cannot build all its
      // documents leaves it as it was.
      if (!book->bookWritten)
        Trace(NonTranslatable("book there before the run, written when the Book ends: ") + book->bookPath);
      else if (!SaveBook(book->book))
        Trace(NonTranslatable("book not written yet: ") + book->bookPath);
      Trace(book->bookPath, "BookFilename");
      book->bookProduced = book->produced.size();
      book->produced.push_back({book->bookPath, true});
      fBookFiles.push_back(book->bookPath);
    }
  } else {
    Trace(NonTranslatable("No book needed"));
  }
  Trace(NonTranslatable("start of publish all documents"));
}

void PublishingRun::FinishBook(const RunScope& run, BookRun* book, K2Vector<PMString>* results) {
  fStage = book->elementLabel;  // what follows the Book's documents
  Trace(NonTranslatable("end of publishing all documents"));
  UpdateBookDocuments(run, *book);
  const int32 missingFonts = SaveAndExportDocuments(run, book);
  // The documents left are whole on disk: the files they replaced go.
  for (auto& [path, earlier] : fEarlierFiles) earlier.Drop();
  fEarlierFiles.clear();
  if (book->bookOn) {
    FinishBookFile(run, book, missingFonts);
  } else if (book->bookAsked && book->bookPdfOn) {
    Error(book->label + NonTranslatable("the book's PDF is not written: the book could not be created."));
  }
  for (const BookRun::Produced& file : book->produced)
    if (file.written) {
      results->push_back(file.path);
      fFinished.push_back(file.path);
    }
  // The Book is done with: what it opened is closed or stays open as the run asks.
  fBook = UIDRef();
  fBookDocuments.clear();
  fBookFiles.clear();
}

void PublishingRun::UpdateBookDocuments(const RunScope& run, const BookRun& book) {
  const PMString& folder = run.folder;
  Trace(NonTranslatable("Updating toc and indexes"));
  for (const UIDRef& toc : book.tocDocuments) UpdateTocAndIndexDocuments(folder, toc, fLog);
  if (book.bookOn) ApplyBookOptions(book.book, book.tag);
  Trace(NonTranslatable("start of converting variables"));
  std::vector<UIDRef> documents;
  for (const ListedDocument& listed : book.listed) documents.push_back(listed.document);
  for (const UIDRef& document : documents) {
    FillPageNumberVariables(folder, document, documents);
    if (!book.convertVars) continue;
    ConvertIndexVariables(folder, document);
    ProcessFlowFrames(folder, document);
  }
  Trace(NonTranslatable("end of converting variables"));
  const PublishRequest& request = run.request;
  if (book.listed.empty()) {
    Trace(NonTranslatable("number of documents empty"));
  } else if (request.snapshotMode) {
    Trace(NonTranslatable("Creating snapshot"));
    // The one snapshot file of the run serves each Book: a later Book's takes the next number, as
    // the run's own rule, traced.
    const PMString snapshot =
        fClaims.Claim(FitOutput(request.snapshotFile, "snapshot", ".jpg", true, true, ".jpeg"), "snapshot", false);
    run.progress.DoTask(ProgressTask("Writing the snapshot", snapshot));
    if (MakeSnapshots(book.listed.front().document, snapshot, request.snapshotResolution, request.snapshotFirstPage, fLog).IsEmpty())
      Error(book.listed.front().label + NonTranslatable("the snapshot could not be written: ") + snapshot + HostFailureCause());
  } else {
    Trace(NonTranslatable("no snapshot needed"));
  }
}

int32 PublishingRun::SaveAndExportDocuments(const RunScope& run, BookRun* book) {
  IDocFileHandler* handler = run.handler;
  int32 missingFonts = 0;
  for (const ListedDocument& listed : book->listed) {
    const UIDRef& document = listed.document;
    const PMString& label = listed.label;
    const int32 missing = ReportMissingFonts(document, fLog);
    if (missing >= 0) missingFonts += missing;
    // What the document's frames cannot show reaches neither its pages nor its PDF.
    ReportOversetText(document, label, [this](const PMString& message) { Error(message); });
    InterfacePtr<IDocument> doc(document, kDocumentIID);
    if (!doc) continue;
    if (doc->IsModified()) {
      Trace(NonTranslatable("trying to save document"));
      if (handler && handler->CanSave(document) && handler->Save(document) != kSuccess) {
        // The document is not whole on disk: it leaves the book and is not exported, its file is
        // what it was before the run, and it is closed unsaved.
        BookRun::Produced& file = book->produced[listed.produced];
        file.written = false;
        DocumentNotSaved(label, file.path);
        if (book->bookOn && !RemoveDocumentFromBook(book->bookFile, book->book, IDFile(file.path)))
          Error(label + NonTranslatable("the document could not be taken out of the book ") + book->bookPath);
        book->incomplete.push_back(label.Substring(0, label.CharCount() - 2));  // without its ": "
        doc.reset();
        CloseBookDocument(handler, document);
        continue;
      }
    }
    if (!run.request.snapshotMode && !book->bookAsked)
      ExportDocument(run, listed, missing, book);
    if (run.request.closeDocuments) CloseBookDocument(handler, document);
  }
  // Closed as the listed ones are, unsaved: their files keep what the error says they hold.
  for (const UIDRef& document : book->unlisted)
    if (run.request.closeDocuments) CloseBookDocument(handler, document);
  return missingFonts;
}

void PublishingRun::ExportDocument(const RunScope& run, const ListedDocument& exports, int32 missingFonts,
                                   BookRun* book) {
  const PMString& label = exports.label;
  // Each export lists its file when written, and is an error when the Book asked for it.
  const auto listed = [&](bool written, bool asked, const char* notWritten, const PMString& path) {
    if (written) {
      book->produced.push_back({path, true});
      fBookFiles.push_back(path);
    } else if (asked) {
      Error(label + NonTranslatable(notWritten) + path + HostFailureCause());
    }
  };
  if (book->documentPdfs) run.progress.DoTask(ProgressTask("Exporting the PDF", exports.pdf));
  listed(ExportDocumentToPdf(exports.document, book->tag, missingFonts, exports.pdf, fLog), book->documentPdfs,
         "the PDF could not be written: ", exports.pdf);
  if (book->documentSwfs) run.progress.DoTask(ProgressTask("Exporting the SWF", exports.swf));
  listed(ExportDocumentToSwf(exports.document, book->tag, missingFonts, exports.swf, fLog), book->documentSwfs,
         "the SWF could not be written: ", exports.swf);
}

void PublishingRun::FinishBookFile(const RunScope& run, BookRun* book, int32 missingFonts) {
  // A Book that could not build all its documents leaves a book and a book PDF that were there
  // before the run as they were; a new book lists the documents that are whole.
  const PMString missing = Listed(book->incomplete);
  const auto keptBecause = [&missing](const PMString& what) {
    return what + NonTranslatable(" is left as it was before the run, since not every Document of the Book is in it whole: ") +
           missing + NonTranslatable(".");
  };
  // What the run started of the book goes when it writes none: a file it made or wrote is no book
  // of this run.
  const auto removeStarted = [book] {
    struct stat left;
    if (book->bookWritten && PathStatus(book->bookFile.GetSysPath(), false, &left) && S_ISREG(left.st_mode))
      FileUtils::DeleteFile(book->bookFile);
  };
  // A book none of whose Documents is whole would list nothing of what the Book asks for.
  const bool noneWhole = book->documents > 0 && book->incomplete.size() >= book->documents;
  Trace(NonTranslatable("saving book"));
  if (!book->incomplete.empty() && !book->bookWritten) {
    Error(book->label + NonTranslatable("the book ") + keptBecause(book->bookPath));
    book->produced[book->bookProduced].written = false;
  } else if (noneWhole) {
    Error(book->label + NonTranslatable("no book ") + book->bookPath +
          NonTranslatable(book->bookPdfOn ? " and no book PDF are written" : " is written") +
          NonTranslatable(", since no Document of the Book is whole: ") + missing + NonTranslatable("."));
    book->produced[book->bookProduced].written = false;
    removeStarted();
  } else if (!SaveBook(book->book)) {
    Error(book->label + NonTranslatable("the book could not be written: ") + book->bookPath + HostFailureCause());
    book->produced[book->bookProduced].written = false;
    removeStarted();
  } else if (!book->incomplete.empty()) {
    Error(book->label + NonTranslatable("the book ") + book->bookPath +
          NonTranslatable(book->bookPdfOn ? " and its PDF hold" : " holds") +
          NonTranslatable(" only the Documents that are whole; left out: ") + missing + NonTranslatable("."));
  }
  Trace(NonTranslatable("exporting book to PDF"));
  if (book->bookPdfOn) {
    struct stat before;
    if (!book->incomplete.empty() && PathStatus(IDFile(book->bookPdfPath).GetSysPath(), false, &before)) {
      Error(book->label + NonTranslatable("the book's PDF ") + keptBecause(book->bookPdfPath));
    } else if (noneWhole) {
      if (!book->bookWritten)
        Error(book->label + NonTranslatable("no book PDF ") + book->bookPdfPath +
              NonTranslatable(" is written, since no Document of the Book is whole: ") + missing + NonTranslatable("."));
    } else {
      run.progress.DoTask(ProgressTask("Exporting the book's PDF", book->bookPdfPath));
      if (ExportBookToPdf(book->book, book->tag, missingFonts, book->bookPdfPath, fLog)) {
        book->produced.push_back({book->bookPdfPath, true});
        fBookFiles.push_back(book->bookPdfPath);
      } else {
        Error(book->label + NonTranslatable("the book's PDF could not be written: ") + book->bookPdfPath + HostFailureCause());
      }
    }
  }
  if (book->printBook && !PrintBook(book->book, book->printPreset, fLog))
    Error(book->label + NonTranslatable("the book could not be printed."));
  CloseBook(book->book);
  fBook = UIDRef();
}
