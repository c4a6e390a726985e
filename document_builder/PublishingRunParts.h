// The pieces of a publishing run that its files share (PublishingRun.cpp, PublishFileReading.cpp,
// BookRun.cpp, DocumentRun.cpp): what all Books of a run use, one Book, one Document of it, and
// the texts their messages are made of. Only the run's own files include it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "IDFile.h"
#include "K2Vector.h"
#include "PMString.h"
#include "TaskProgressBar.h"
#include "UIDRef.h"
#include "document_builder/PublishText.h"
#include "document_builder/PublishingRun.h"

class IApplication;
class IDocFileHandler;
class IDocumentUtils;
class IXMLUtils;

namespace publishing_run {

// Why the host's last call failed, after ": ", as its global error string says; "" when it says
// nothing.
PMString HostFailureCause();
PMString Number(int64_t value);
// The texts joined by ", ".
PMString Listed(const std::vector<PMString>& texts);
// The text of a progress task: what is done and the file it is done to, by its name.
PMString ProgressTask(const char* what, const PMString& path);

}  // namespace publishing_run

// What every Book of a run works with: the publish text and what was found in it, the request,
// the folders outputs and masters are resolved in, the host's utilities and the progress bar.
struct PublishingRun::RunScope {
  const PublishText& text;  // the start tags of the Project, the Books and the Documents
  const PublishMarkup& markup;
  const PublishStructure& structure;
  const std::vector<PMString>& tempPaths;  // per Document of the structure; "" for one without
  const PublishRequest& request;
  const PMString& folder;   // the publish folder
  const PMString& project;  // the server's cache folder: outputs named by a full path are kept only there
  // The publish folder and the server's cache folder resolved: masters are read only there.
  const std::filesystem::path& publish;
  const std::filesystem::path& server;
  IDocFileHandler* handler;
  IDocumentUtils* documents;
  IXMLUtils* xml;
  IApplication* application;
  TaskProgressBar& progress;
};

// A document a Book lists: the document, its label (the Document as the log names it, and ": "),
// where its file is in the Book's produced, and the files its exports are to write. An export the
// run writes has a path of its own, claimed as every output is; one it does not write keeps the
// name it was given.
struct PublishingRun::ListedDocument {
  UIDRef document;
  PMString label;
  size_t produced = 0;
  PMString pdf;
  PMString swf;
};

// One Book of the run: what it asks for and where its outputs go (PlanBook, PlanBookOutputs), its
// book (StartBook), what its Documents made (PublishDocument), and what FinishBook saves, exports,
// lists and closes.
struct PublishingRun::BookRun {
  // A file the Book wrote, listed in the result when it was written as asked.
  struct Produced {
    PMString path;
    bool written = true;
  };

  int32 start = -1;       // its "<Book"
  PMString tag;           // its start tag, the only place the output steps read their settings from
  PMString elementLabel;  // the Book as the log names it
  PMString name;          // elementLabel and ":"
  PMString label;         // name and " ": the beginning of the Book's messages
  // Its True/False attributes.
  bool bookOn = false;  // a book is made; false again when it cannot be
  bool exportPdf = false;
  bool exportSwf = false;
  bool convertVars = false;
  int16 highRes = 0;
  bool printBook = false;
  // A Book that asks for a book exports no document on its own, also when its book cannot be made.
  bool bookAsked = false;
  // Its outputs: the book, the book's PDF, each document's PDF and SWF (the names the Book gives
  // them, "" for a generated one per document), the print style.
  PMString bookPath;
  bool bookNamed = false;
  bool bookPdfOn = false;
  bool documentPdfs = false;
  bool documentSwfs = false;
  PMString pdfName;
  PMString swfName;
  PMString bookPdfPath;
  PMString printPreset;
  IDFile bookFile;
  // The book made; where it is in produced (listed when its last save wrote it); whether the file
  // at its path is the run's own (nothing was there before the book was made), so that a book whose
  // last save fails is removed, and one that was there is written only when the Book ends.
  UIDRef book;
  size_t bookProduced = SIZE_MAX;
  bool bookWritten = false;
  // What the Book wrote, in order; listed at its end when written as asked.
  std::vector<Produced> produced;
  // The documents listed, in order; those to update as a table of contents or an index; those of a
  // Type that is none of the four.
  std::vector<ListedDocument> listed;
  std::vector<UIDRef> tocDocuments;
  std::vector<UIDRef> unlisted;
  // The Documents (their labels) that are not in the Book whole: left out, not saved, not added to
  // the book. A book or book PDF that was there before the run is then left as it was.
  std::vector<PMString> incomplete;
  // How many Documents the Book gives.
  size_t documents = 0;
};

// One Document of a Book as PublishDocument builds it.
struct PublishingRun::DocumentRun {
  int32 start = -1;  // its "<Document"
  PMString label;    // the Document as the log names it, and ": "
  PMString target;   // the file it is saved as
  bool fromMaster = false;
  UIDRef document;
  size_t produced = 0;  // where it is in the Book's produced
};
