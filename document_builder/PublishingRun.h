// The publishing run: one publish XML file turned into host documents and books. The file is read
// whole, its Document elements are cut into temporary files beside it, and the Book and Document
// loop opens or creates each document, imports its file, builds it by its Type, runs its script,
// evens its page count and gathers the documents into the Book's book.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "K2Vector.h"
#include "PMReal.h"
#include "PMString.h"
#include "UIDList.h"
#include "UIDRef.h"
#include "document_builder/EarlierFiles.h"
#include "document_builder/OutputClaims.h"
#include "document_builder/PublishText.h"

class IDocFileHandler;
class IDocument;
class PublishLog;
class XMLReference;

// The temporary files a run writes: each is removed when this goes, when it is there still (a
// Document's import removes its file), so that no run leaves one behind, whatever fails.
class TemporaryFiles {
 public:
  TemporaryFiles() = default;
  ~TemporaryFiles();
  TemporaryFiles(const TemporaryFiles&) = delete;
  TemporaryFiles& operator=(const TemporaryFiles&) = delete;
  void Add(const PMString& path) { fPaths.push_back(path); }

 private:
  std::vector<PMString> fPaths;
};

// A publish file read and cut by ReadPublishFile: its text (UTF-8; once the Documents are in their
// temporary files, only the start tags the run reads on), the markup (then without the list of
// every start tag) and the Books and Documents of the text, and per Document that is built its
// temporary file ("" when it could not be written). The temporary files go when this goes.
struct PublishFile {
  PublishText text;
  std::unique_ptr<PublishMarkup> markup;
  PublishStructure structure;
  std::vector<PMString> temporaryFiles;
  TemporaryFiles written;
};

// What a publishing run is asked for besides the publish text: the publish file, how the text's
// lengths are read, whether each Book makes a snapshot rather than its book and exports, and
// whether a Book closes its documents when it ends.
struct PublishRequest {
  PMString publishPath;         // the publish file; its folder is the folder the run writes to
  int16 unitsMm = 0;            // 1: the lengths are millimetres (the Project's Units), else points
  int16 snapshotMode = 0;       // 1: each Book writes a snapshot of its first document, no book and no exports
  PMString snapshotFile;        // the snapshot's file, as the run was given it
  PMString snapshotResolution;  // the snapshot's resolution, as the run was given it
  int16 snapshotFirstPage = 0;  // 1: the snapshot is of the first page, else of all page items
  int16 closeDocuments = 1;     // 1: each Book closes its documents when it ends
};

// Publish files larger than this are not read: the run holds the whole file in memory while it
// cuts its Documents, and no publication of this system comes near it.
constexpr int64_t kMaxPublishFileBytes = int64_t{512} * 1024 * 1024;

class PublishingRun {
 public:
  // The log is optional; without one nothing is logged and nothing else changes.
  explicit PublishingRun(PublishLog* log = nullptr) : fLog(log), fClaims(log) {}

  // Publishes the file and answers every result path, each followed by ";"; "" when nothing was
  // produced or the file could not be read. The snapshot values go unchanged to PublishBooks, in
  // its PublishRequest.
  // Running out of memory anywhere in the run is an error of the run, never an abort: the run stops
  // where it is, answers the files of the Books it finished, closes what the Book it stopped in
  // opened (as the Book would have), and leaves no temporary file; the error names where it stopped
  // and the files of that Book it leaves unlisted.
  PMString RunPublishingInstance(PMString path, int16 snapshotMode, PMString snapshotFile,
                                 PMString snapshotResolution, int16 snapshotFirstPage);
  // Whether the last RunPublishingInstance stopped for want of memory.
  bool RanOutOfMemory() const { return fOutOfMemory; }

  // Reads the publish file at path, decodes it by its byte-order mark or encoding declaration,
  // finds its Books and Documents (logging each element it does not build, and why) and cuts each
  // Document that is built into a temporary file beside it, which *file holds and removes when it
  // goes. False, with the error logged, when the file cannot be read, is empty, is in an encoding
  // the run does not read or holds no Book and no Document.
  bool ReadPublishFile(const PMString& path, PublishFile* file);

  // The loop over the Books of the publish text; answers every file written as the publish file
  // asks, per Book in the order produced: the book, the documents, their exports, the book's PDF.
  // A file that was not written, or not as asked, is not listed; its error is in the log.
  // The markup and structure are the text's, found already; tempPaths holds the temporary file of
  // each Document of the structure ("" for one that has none).
  K2Vector<PMString> PublishBooks(const PublishText& text, const PublishMarkup& markup, const PublishStructure& structure,
                                  const std::vector<PMString>& tempPaths, const PublishRequest& request);

  // The output steps (Exports.cpp). bookTag is the Book start tag, the only place their settings
  // are read from.
  // 1 when the document was written to pdfPath by the first export provider able to write PDF
  // (ExportPDF "True"; the style named PDFExportSetting, else the first, made current).
  int16 ExportDocumentToPdf(const UIDRef& document, const PMString& bookTag, int32 missingFonts,
                            const PMString& pdfPath);
  // 1 when the whole book was exported to pdfPath.
  int16 ExportBookToPdf(const UIDRef& book, const PMString& bookTag, int32 missingFonts, const PMString& pdfPath);
  int16 ExportBookPdfWithPreset(const UIDRef& book, const PMString& pdfPath, const PMString& presetName);
  // Prints the book, with the print style of that name (the first when none has it) when a name
  // is given, else with its current settings; 1 when the print command ran.
  int16 PrintBook(const UIDRef& book, const PMString& presetName);
  // The number of the document's missing fonts; -1 for a null reference or a document without
  // its font usage.
  int32 ReportMissingFonts(const UIDRef& document);
  // 1 when the host's SWF export wrote the document's pages to swfPath (ExportSWF "True"; the
  // settings from the Book tag); 0 also when the export command failed.
  int16 ExportDocumentToSwf(const UIDRef& document, const PMString& bookTag, int32 missingFonts,
                            const PMString& swfPath);

  // Snapshot mode (Snapshots.cpp): a JPEG of the document's first page (firstPage set), or of all
  // its page items on visible layers over their joint bounds.
  // Answers the file written, "" when none was.
  PMString MakeSnapshots(const UIDRef& document, const PMString& snapshotFile, const PMString& snapshotResolution,
                         int16 firstPage);
  // The page items of every spread, then of every master spread, layer by layer from the bottom
  // layer up (the order they are painted); only visible layers unless allLayers is set.
  UIDList CollectSnapshotItems(const UIDRef& document, int16 allLayers);
  // The JPEG writers answer the written file's full path, "" when nothing was written (also for
  // a resolution that is no number above 0, which is logged).
  PMString ExportItemsSnapshotJpeg(const UIDRef& document, const UIDList& items, const PMString& file,
                                   const PMString& resolution);
  PMString ExportPageSnapshotJpeg(const UIDRef& document, UID pageUid, const PMString& file,
                                  const PMString& resolution);

 private:
  void Trace(const PMString& message, const char* tag = "Publish");
  void Error(const char* message);
  void Error(const PMString& message);
  // The output's path with its kind's extension and a name the file system takes (FitOutputName).
  // What changed is an error naming the path asked for and the one written when the publish file
  // named the path (named) and the file is written; else a trace.
  PMString FitOutput(const PMString& path, const char* what, const char* extension, bool named, bool written,
                     const char* alternative = nullptr);
  PMReal SnapshotResolution(const PMString& resolution, const char* function);
  // A snapshot the host draws at a lower resolution than asked (its image would pass the host's
  // limits) is an error saying so, with the resolution and the pixels it is drawn at.
  template <class Snapshot>
  void ReportLoweredResolution(const Snapshot& snapshot, PMReal asked, const PMString& resolution,
                               const char* function);
  // The pixels the run's pictures may take together: config.ini's MaxPictureMegapixels, else
  // RunPictures::kDefaultPixelBudget (a value that is no such number is an error of the run).
  int64_t PicturePixelBudget();
  // An output the publish file names (asked, the attribute's text) written under another path
  // (path: ResolveRelativePath's, or the generated one when asked names no file; "" when a name is
  // generated for each file written) is an error naming both when the file is written, else a
  // trace: a path that leads out of the folders the run writes to keeps only its name in the
  // publish folder, and a name keeps only the characters a file name takes. folder: the publish
  // folder.
  void ReportOutputName(const PMString& asked, const PMString& path, const char* what, const PMString& folder,
                        bool written);
  // A preset the Book names (attribute, asked) that the host lacks is an error naming it, what is
  // done (done: "<file> is exported") and the preset it is done with (used); nothing when none is
  // named or the host has it.
  void ReportPresetUsed(const char* attribute, const PMString& asked, const char* kind, const PMString& used,
                        const PMString& done);

  // The pieces of ReadPublishFile, in their order. LoadPublishText reads the file (at most
  // kMaxPublishFileBytes) and decodes it; FindBooksAndDocuments finds its markup (refusing a file
  // that refers to an entity), its Books and Documents, and logs each element it does not build;
  // ReportMalformedUtf8 logs the runs of bytes that are no UTF-8; WriteTemporaryFiles cuts each
  // Document into tmpDocXml<k>.xml in the folder. False, with the error logged, when the run
  // cannot go on.
  bool LoadPublishText(const PMString& path, PublishText* text);
  bool FindBooksAndDocuments(const PMString& path, PublishFile* file);
  void ReportMalformedUtf8(const PMString& path, const PublishFile& file);
  // A file that ends inside a Project, Books or Book element is an error naming every element it
  // ends inside, and each Book of them with its Documents, which are left out; true then.
  bool ReportEarlyEnd(const PMString& path, const PublishFile& file, int32 declarationEnd);
  void WriteTemporaryFiles(const PMString& folder, PublishFile* file);

  // RunPublishingInstance's work, which a want of memory may end anywhere. The request holds the
  // publish file and the snapshot values; the Project's Units and RequestSender decide the rest.
  K2Vector<PMString> Publish(PublishRequest request);

  // The pieces of PublishBooks (defined in PublishingRun.cpp): what all Books of a run use, one
  // Book, one Document of it.
  struct RunScope;
  struct BookRun;
  struct DocumentRun;
  struct ListedDocument;
  // Planning a Book: its labels and True/False attributes (fStage becomes the Book), then where
  // its book, book PDF and exports go, the book's paths claimed.
  void PlanBook(const RunScope& run, int32 bookStart, BookRun* book);
  void PlanBookOutputs(const RunScope& run, BookRun* book);
  // Makes and first saves the Book's book when it asks for one.
  void StartBook(BookRun* book);
  // Builds the Document of the structure at index (fStage becomes it): opens its document, imports
  // its XML, saves it under its name, builds it by its Type and adds it to the book. A Document
  // that fails leaves an error and is left out, its file as it was before the run; false then, and
  // when it could not be added to the book.
  bool PublishDocument(const RunScope& run, size_t index, BookRun* book);
  // Claims the Document's target and opens an untitled copy of its master, or a new default
  // document; false, with the error logged, when it is left out.
  bool OpenDocumentForElement(const RunScope& run, DocumentRun* doc);
  // Builds the document as its Type asks and saves what it built: kNotSaved when that save failed
  // (logged, the document's file put back as it was before the run), kUnknownType for a Type that
  // is none of the four.
  enum class BuiltAs { kBuilt, kNotSaved, kUnknownType };
  BuiltAs BuildDocumentOfType(const RunScope& run, const PMString& type, const XMLReference& root,
                              IDocument* hostDocument, const DocumentRun& doc, BookRun* book);
  // A save of the document at path failed: the error says why, and the file it replaced is put back
  // (or the file the run wrote there goes).
  void DocumentNotSaved(const PMString& label, const PMString& path);
  // Puts the earlier file of path back and forgets it as a file of the Book; answers what the error
  // adds ("; <path> is left as it was before the run." and the like).
  PMString PutBackEarlierFile(EarlierFile* earlier, const PMString& path);
  // Lists a built document in its Book, with the files its exports are to write.
  void ListDocument(const RunScope& run, const DocumentRun& doc, BookRun* book);
  // What follows the build: the built command, the script, the page count's parity, the book;
  // then the error of an unknown Type (unknownType; "" for none), saying where the document went.
  // False when the Book has a book and the document could not be added to it.
  bool CompleteDocument(const RunScope& run, const XMLReference& root, const DocumentRun& doc, PMString unknownType,
                        BookRun* book);
  // Finishing a Book: its tables of contents, variables and snapshot, its documents saved, exported
  // and closed, its book saved, exported and printed, and what it wrote as asked added to results.
  void FinishBook(const RunScope& run, BookRun* book, K2Vector<PMString>* results);
  void UpdateBookDocuments(const RunScope& run, const BookRun& book);
  // Answers the listed documents' missing fonts, together.
  int32 SaveAndExportDocuments(const RunScope& run, BookRun* book);
  void ExportDocument(const RunScope& run, const ListedDocument& exports, int32 missingFonts, BookRun* book);
  void FinishBookFile(const RunScope& run, BookRun* book, int32 missingFonts);
  // Ends a run that ran out of memory: closes what the Book in progress opened and logs the error.
  void StopForWantOfMemory();
  // Closes a document of the Book in progress (when the handler can) and forgets it.
  void CloseBookDocument(IDocFileHandler* handler, const UIDRef& document);

  PublishLog* fLog;
  // What a run that stops early has to say and to close: the element being built ("the publish
  // file" before the first Book), the files of the Books finished, and of the Book in progress the
  // files it wrote so far, its documents still open and its book.
  PMString fStage;
  K2Vector<PMString> fFinished;
  std::vector<PMString> fBookFiles;
  std::vector<UIDRef> fBookDocuments;
  UIDRef fBook;
  // The files the documents of the Book in progress replace, by their paths, kept until each
  // document is whole (then dropped) or fails (then put back).
  std::map<std::string, EarlierFile> fEarlierFiles;
  int16 fCloseDocuments = 1;
  bool fOutOfMemory = false;
  // Every path the run reads or writes, and the names its outputs are written under.
  OutputClaims fClaims;
};
