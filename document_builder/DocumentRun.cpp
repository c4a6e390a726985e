// One Document of a Book: its document opened (an untitled copy of its master, or a new one), its
// XML imported, saved under its name, built by its Type, completed and listed in its Book.
#include "document_builder/PublishingRun.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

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
#include "document_builder/OversetText.h"
#include "document_helpers/StringHelpers.h"
#include "document_helpers/XmlHelpers.h"
#include "page_builder/DocumentOperations.h"
#include "document_builder/PublishingRunParts.h"
#include "document_builder/PublishDocumentBuilder.h"
#include "document_builder/PublishLog.h"
#include "document_builder/PublishText.h"
#include "document_builder/PublishingSteps.h"
#include "page_builder/DocumentHelpers.h"
#include "page_builder/NamedFiles.h"
#include "page_builder/PathStatus.h"
#include "page_builder/PublishNumbers.h"
#include "plugin_frame/ServerHostFolder.h"
#include "service_client/Downloads.h"

using publishing_run::HostFailureCause;
using publishing_run::Listed;
using publishing_run::Number;
using publishing_run::ProgressTask;

namespace {

// The error for what a Document of a Type that builds no pages of its own (Static; TableOfContents
// and Index, which take only their Flows) holds that it leaves out: each child element of the root
// but those of the tag kept, by its tag, Pages with their number of pages. "" when it holds none.
PMString ContentNotBuilt(const PMString& label, const PMString& type, const XMLReference& root, const char* kept) {
  std::vector<PMString> left;
  for (const XMLReference& child : ElementChildren(root)) {
    const WideString tag = TagOf(child);
    if (kept && tag == WideString(kept)) continue;
    PMString name(tag);
    name.SetTranslatable(kFalse);
    if (tag == WideString("Pages")) {
      int32 pages = 0;
      for (const XMLReference& page : ElementChildren(child)) pages += TagOf(page) == WideString("Page") ? 1 : 0;
      name.Append(NonTranslatable(" ("));
      name.AppendNumber(pages);
      name.Append(NonTranslatable(pages == 1 ? " page)" : " pages)"));
    }
    left.push_back(name);
  }
  if (left.empty()) return PMString();
  return label + NonTranslatable("Type=\"") + type +
         NonTranslatable(kept ? "\" builds none of the Document's own content: its table is made from the book's "
                                "documents and goes on as its Flows say; left out: "
                              : "\" builds none of the Document's own content: the document is what it was opened as; "
                                "left out: ") +
         Listed(left) + NonTranslatable(".");
}

// The master document a MasterFilename names, as the run opens it (named_files::LocateNamedFile):
// the file itself when it lies in the publish folder or the server's cache folder, else the file
// its download kept by its file name in the publish folder. A name that leads elsewhere is never
// read, and a name that gives no file name opens nothing: error says so, naming it; leftOut when
// no file is opened for it. path is "" for an empty name (a new default document).
struct MasterFile {
  PMString path;
  PMString error;
  bool leftOut = false;
};

// A master as its messages name it: the MasterFilename as written and, where it differs, the
// file it gives; then ".".
PMString MasterNamed(const PMString& name, const PMString& path) {
  PMString text = NonTranslatable("\"");
  text.Append(name);
  text.Append(NonTranslatable("\""));
  if (!path.IsEmpty() && path != name) text.Append(NonTranslatable(" (") + path + NonTranslatable(")"));
  text.Append(NonTranslatable("."));
  return text;
}

MasterFile LocateMaster(const PMString& name, const std::filesystem::path& publish,
                        const std::filesystem::path& server) {
  MasterFile master;
  if (name.IsEmpty()) return master;
  const auto plain = [](const std::filesystem::path& path) {
    PMString text(path.string());
    text.SetTranslatable(kFalse);
    return text;
  };
  const auto quoted = [&name](const char* before, const char* after) {
    PMString text = NonTranslatable(before);
    text.Append(NonTranslatable("\""));
    text.Append(name);
    text.Append(NonTranslatable("\""));
    text.Append(NonTranslatable(after));
    return text;
  };
  const named_files::NamedFile file = named_files::LocateNamedFile(name, publish, server);
  if (file.noFileName) {
    master.error = quoted("MasterFilename ", " names no file; the Document is left out.");
    master.leftOut = true;
    return master;
  }
  std::error_code status;
  const bool placed = !file.place.empty() && std::filesystem::is_regular_file(file.place, status);
  if (!file.foreign && !file.allowed) {
    if (!placed) {
      master.error = quoted("MasterFilename ",
                            " leads outside the publish folder and the server's cache folder and is not read; "
                            "the Document is left out.");
      master.leftOut = true;
      return master;
    }
    master.error = quoted("MasterFilename ",
                          " leads outside the publish folder and the server's cache folder and is not read; the "
                          "file of its name in the publish folder is opened: ") +
                   plain(file.place);
    master.path = plain(file.place);
    return master;
  }
  if (file.allowed && std::filesystem::is_regular_file(file.named, status)) {
    master.path = plain(file.named);
  } else if (placed) {
    master.path = plain(file.place);
  } else {
    // Where it was looked for: the file the name gives, else its place in the publish folder.
    const std::filesystem::path& looked = file.allowed || file.place.empty() ? file.named : file.place;
    master.error = NonTranslatable("Document of MasterFilename attribute not found: ") +
                   MasterNamed(name, looked.empty() ? PMString() : plain(looked));
    master.leftOut = true;
  }
  return master;
}

}  // namespace

bool PublishingRun::PublishDocument(const RunScope& run, size_t index, BookRun* book) {
  DocumentRun doc;
  doc.start = run.structure.documents[index].begin;
  Trace(NonTranslatable("publishing document"));
  fStage = PublishElementLabel(run.text, run.markup, "Document", doc.start);
  doc.label = fStage + NonTranslatable(": ");
  const PMString tempPath = index < run.tempPaths.size() ? run.tempPaths[index] : PMString();
  if (tempPath.IsEmpty()) {
    // Nothing of the Document could be imported: no document is made for it.
    Error(doc.label + NonTranslatable("its XML could not be written to a temporary file; it is left out."));
    return false;
  }
  if (!OpenDocumentForElement(run, &doc)) return false;
  const UIDRef& document = doc.document;
  fBookDocuments.push_back(document);
  // The Document's XML goes into the untitled document before it is saved under its name, so that
  // a Document whose XML does not import leaves a file of that name as it was. Imported, it takes
  // the place of the structure's root.
  const XMLReference before = run.xml ? run.xml->GetRootElement(document.GetDataBase()) : XMLReference();
  ImportXmlFileIntoDocument(IDFile(tempPath), document);
  Trace(NonTranslatable("XML file imported"));
  const XMLReference root = run.xml ? run.xml->GetRootElement(document.GetDataBase()) : XMLReference();
  InterfacePtr<IIDXMLElement> rootElement(root.Instantiate());
  const std::string& markupFault = run.structure.documents[index].markupFault;
  if (!rootElement || rootElement->GetTagString() != WideString("Document") || root == before || !markupFault.empty()) {
    // An untitled document with nothing of the publication in it: it goes again, unsaved.
    const bool existing = FileUtils::DoesFileExist(IDFile(doc.target));
    const PMString why = markupFault.empty() ? PMString()
                                             : NonTranslatable(" (it is no well-formed XML: ") + NonTranslatable(markupFault.c_str()) +
                                                   NonTranslatable(")");
    Error(doc.label + NonTranslatable("XML file of the Document could not be imported") + why + NonTranslatable("; nothing of it is built, and ") +
          (existing ? doc.target + NonTranslatable(" is left as it was.") : NonTranslatable("no file ") + doc.target + NonTranslatable(" is written.")));
    rootElement.reset();
    CloseBookDocument(run.handler, document);
    return false;
  }
  if (run.handler && run.handler->CanSaveAs(document)) {
    // The file the document replaces is kept aside until the document is whole, and put back when
    // it is not.
    EarlierFile earlier;
    std::string why;
    if (!earlier.Keep(doc.target.GetUTF8String(), &why)) {
      Error(doc.label + NonTranslatable("the file ") + doc.target + NonTranslatable(" cannot be kept aside until the document is whole (") +
            PMString(why) + NonTranslatable("); it is left as it was, and nothing of the Document is built."));
      rootElement.reset();
      CloseBookDocument(run.handler, document);
      return false;
    }
    if (run.handler->SaveAs(document, IDFile(doc.target)) != kSuccess) {
      // An untitled document that holds nothing of the publication yet: it goes again.
      const PMString reason = HostFailureCause();
      Error(doc.label + NonTranslatable("Document could not be saved under its DocFilename: ") + doc.target + reason +
            PutBackEarlierFile(&earlier, doc.target));
      rootElement.reset();
      CloseBookDocument(run.handler, document);
      return false;
    }
    fEarlierFiles[doc.target.GetUTF8String()] = std::move(earlier);
  }
  fBookFiles.push_back(doc.target);
  InterfacePtr<IDocument> hostDocument(document, kDocumentIID);
  if (!hostDocument) return false;
  doc.produced = book->produced.size();
  book->produced.push_back({doc.target, true});

  PMString type(rootElement->GetAttributeValue(WideString("Type")));
  if (type.IsEmpty()) type = NonTranslatable("Dynamic");
  // A Type that is none of the four builds nothing: the file keeps what it was saved as, the
  // document goes where every other one goes (its book, the book's PDF) and is closed as they
  // are, and the error says what the file holds and where it went.
  PMString unknownType;
  switch (BuildDocumentOfType(run, type, root, hostDocument, doc, book)) {
    case BuiltAs::kNotSaved:
      // Closed at once, unsaved: its file is what it was before the run.
      rootElement.reset();
      hostDocument.reset();
      CloseBookDocument(run.handler, document);
      return false;
    case BuiltAs::kBuilt:
      ListDocument(run, doc, book);
      break;
    case BuiltAs::kUnknownType:
      unknownType = UnknownDocumentTypeMessage(run.text, doc.start, type, doc.target, doc.fromMaster);
      book->unlisted.push_back(document);
      break;
  }
  return CompleteDocument(run, root, doc, unknownType, book);
}

PMString PublishingRun::PutBackEarlierFile(EarlierFile* earlier, const PMString& path) {
  fEarlierFiles.erase(path.GetUTF8String());
  fBookFiles.erase(std::remove(fBookFiles.begin(), fBookFiles.end(), path), fBookFiles.end());
  const bool existed = earlier->Existed();
  std::string why;
  if (!earlier->PutBack(&why))
    return NonTranslatable("; ") + path + NonTranslatable(" could not be put back as it was before the run (") + PMString(why) +
           NonTranslatable(").");
  return existed ? NonTranslatable("; ") + path + NonTranslatable(" is left as it was before the run.")
                 : NonTranslatable("; no file ") + path + NonTranslatable(" is left.");
}

bool PublishingRun::OpenDocumentForElement(const RunScope& run, DocumentRun* doc) {
  const PublishText& text = run.text;
  const PMString masterName = ReadPublishAttribute(text, "MasterFilename", doc->start);
  const MasterFile masterFile = LocateMaster(masterName, run.publish, run.server);
  const PMString& master = masterFile.path;
  const PMString targetAsked = ReadPublishAttribute(text, "DocFilename", doc->start);
  PMString target = ResolveRelativePath(targetAsked, run.folder, run.project);
  const bool targetNamed = !targetAsked.IsEmpty();
  if (target.IsEmpty()) target = MakeOutputFileName(text, run.folder, doc->start, NonTranslatable(".indd"), fLog);
  ReportOutputName(targetAsked, target, "document", run.folder, true);
  target = fClaims.Claim(FitOutput(target, "document", ".indd", targetNamed, true), "document", targetNamed);
  doc->target = target;
  Trace(NonTranslatable("document filename: ") + target);
  run.progress.DoTask(ProgressTask("Building", target));

  // The application's list of open documents, searched by file.
  InterfacePtr<IDocumentList> open(run.application ? run.application->QueryDocumentList() : nullptr);
  if (open && open->FindDoc(IDFile(target))) {
    Error(doc->label + NonTranslatable("Document of DocFilename attribute is already open."));
    return false;
  }
  Trace(NonTranslatable("Opening master document"));
  if (!masterFile.error.IsEmpty()) Error(doc->label + masterFile.error);
  if (masterFile.leftOut) return false;
  doc->fromMaster = !master.IsEmpty();
  UIDRef document;
  if (master.IsEmpty()) {
    document = CreateDefaultDocument();
    if (!document.GetDataBase()) {
      Error(doc->label + NonTranslatable("no new document could be made; it is left out."));
      return false;
    }
  } else {
    if (!FileUtils::DoesFileExist(IDFile(master)) || FileUtils::IsDirectory(IDFile(master))) {
      Error(doc->label + NonTranslatable("Document of MasterFilename attribute not found: ") + MasterNamed(masterName, master));
      return false;
    }
    if (open && open->FindDoc(IDFile(master))) {
      Error(doc->label + NonTranslatable("Document of MasterFilename attribute is already open: ") + MasterNamed(masterName, master));
      return false;
    }
    // An untitled copy of the master: the master file itself is never written.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    if (run.documents) document = run.documents->OpenDocumentCopy(IDFile(master));
    if (!document.GetDataBase()) {
      PMString named = MasterNamed(masterName, master);
      const PMString why = HostFailureCause();
      if (!why.IsEmpty()) named = named.Substring(0, named.CharCount() - 1) + why + NonTranslatable(".");
      Error(doc->label + NonTranslatable("Document of MasterFilename attribute could not be opened: ") + named);
      return false;
    }
    // A document an earlier run built gives what a master gives, its master pages: what it holds
    // of that run would be built again with this Document.
    const int32 builtPages = KeepOnlyMasterPages(document);
    if (builtPages > 0)
      Error(doc->label + NonTranslatable("MasterFilename \"") + masterName + NonTranslatable("\" (") + master +
            NonTranslatable(") is a document a publishing run built: only its master pages are taken, and the content of its ") +
            Number(builtPages) + NonTranslatable(builtPages == 1 ? " page" : " pages") + NonTranslatable(" and its XML structure are left out."));
  }
  // The document's ids are of the session's server: the document carries it from the start, so
  // that every file saved of it says which server its ids name items of.
  RecordSessionServer(document);
  doc->document = document;
  return true;
}

PublishingRun::BuiltAs PublishingRun::BuildDocumentOfType(const RunScope& run, const PMString& type,
                                                          const XMLReference& root, IDocument* hostDocument,
                                                          const DocumentRun& doc, BookRun* book) {
  const UIDRef& document = doc.document;
  if (type.IsEqual(NonTranslatable("Dynamic"), kFalse)) {
    PublishDocumentBuilder builder(run.request.unitsMm, book->highRes, run.folder, fLog);
    builder.BuildDocument(document, root, book->exportSwf ? 1 : 0);
    if (hostDocument->IsModified() && run.handler && run.handler->CanSave(document) &&
        run.handler->Save(document) != kSuccess) {
      DocumentNotSaved(doc.label, doc.target);
      book->produced[doc.produced].written = false;
      return BuiltAs::kNotSaved;
    }
    return BuiltAs::kBuilt;
  }
  if (type.IsEqual(NonTranslatable("Static"), kFalse)) {
    const PMString notBuilt = ContentNotBuilt(doc.label, type, root, nullptr);
    if (!notBuilt.IsEmpty()) Error(notBuilt);
    return BuiltAs::kBuilt;
  }
  if (type.IsEqual(NonTranslatable("TableOfContents"), kFalse) || type.IsEqual(NonTranslatable("Index"), kFalse)) {
    const PMString notBuilt = ContentNotBuilt(doc.label, type, root, "Flows");
    if (!notBuilt.IsEmpty()) Error(notBuilt);
    book->tocDocuments.push_back(document);
    return BuiltAs::kBuilt;
  }
  return BuiltAs::kUnknownType;
}

void PublishingRun::DocumentNotSaved(const PMString& label, const PMString& path) {
  const PMString reason = HostFailureCause();
  PMString putBack;
  const auto earlier = fEarlierFiles.find(path.GetUTF8String());
  if (earlier != fEarlierFiles.end()) {
    EarlierFile kept = std::move(earlier->second);
    putBack = PutBackEarlierFile(&kept, path);
  }
  Error(label + NonTranslatable("Document could not be saved: ") + path + reason + putBack);
}

void PublishingRun::ListDocument(const RunScope& run, const DocumentRun& doc, BookRun* book) {
  ListedDocument listed;
  listed.document = doc.document;
  listed.label = doc.label;
  listed.produced = doc.produced;
  // Each document's exports get their own file: the Book's name for the first document that
  // uses it, numbered for the others; a generated name per document otherwise. Only exports
  // that are written claim their paths.
  listed.pdf = book->pdfName.IsEmpty() ? MakeOutputFileName(run.text, run.folder, doc.start, NonTranslatable(".pdf"), fLog)
                                       : book->pdfName;
  listed.swf = book->swfName.IsEmpty() ? MakeOutputFileName(run.text, run.folder, doc.start, NonTranslatable(".swf"), fLog)
                                       : book->swfName;
  if (book->documentPdfs)
    listed.pdf = fClaims.Claim(FitOutput(listed.pdf, "PDF", ".pdf", false, true), "PDF", !book->pdfName.IsEmpty());
  if (book->documentSwfs)
    listed.swf = fClaims.Claim(FitOutput(listed.swf, "SWF", ".swf", false, true), "SWF", !book->swfName.IsEmpty());
  book->listed.push_back(std::move(listed));
}

bool PublishingRun::CompleteDocument(const RunScope& run, const XMLReference& root, const DocumentRun& doc,
                                     PMString unknownType, BookRun* book) {
  const UIDRef& document = doc.document;
  InterfacePtr<ICommand> built(CmdUtils::CreateCommand(kDocumentBuiltCmdBoss));
  if (built) {
    built->SetItemList(UIDList(document));
    CmdUtils::ProcessCommand(built);
  }
  RunDocumentScript(document, root, run.folder, fLog);
  ApplyPageCountParity(document, root, fLog, PublishElementLabel(run.text, run.markup, "Document", doc.start) + NonTranslatable(":"));
  const bool inBook = book->bookOn && AddDocumentToBook(book->bookFile, book->book, document);
  if (book->bookOn && !inBook) Error(doc.label + NonTranslatable("the document could not be added to the book ") + book->bookPath);
  if (!unknownType.IsEmpty()) {
    if (inBook) {
      unknownType.Append(NonTranslatable(" It is in the book ") + book->bookPath);
      if (book->bookPdfOn) unknownType.Append(NonTranslatable(" and goes into the book's PDF ") + book->bookPdfPath);
      unknownType.Append(NonTranslatable("."));
    }
    Error(unknownType);
  }
  return !book->bookOn || inBook;
}
