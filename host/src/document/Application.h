// The application's open documents (private to the document model).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "DocModel.h"
#include "IDFile.h"
#include "IDocument.h"

namespace host::doc {

struct OpenDocument {
  std::unique_ptr<IDataBase> db;
  std::unique_ptr<Model> model;
  IDFile file;
  std::u16string name;
};

struct DocumentSetup {
  PMReal pageWidth = 612.0;
  PMReal pageHeight = 792.0;
  PMRect margins{36, 36, 36, 36};
  int32 pagesPerSpread = 1;
  int32 pageCount = 1;
  std::u16string name;
};

class Application {
 public:
  ~Application();
  std::vector<std::unique_ptr<OpenDocument>> documents;
  OpenDocument* front = nullptr;
  Boss* view = nullptr;  // the front layout view
  UID viewPage;          // its current page
  // The layout selection: page items of the front document, in the order selected.
  Boss* abstractSelection = nullptr;
  Boss* layoutSelection = nullptr;
  std::vector<UID> selection;
  int32 lastScrollMode = 0;
  // The text cursor.
  UIDRef textStory;
  int32 textPosition = 0;
  int32 textLength = 0;

  OpenDocument* Find(const IDataBase* db);
  // A new empty document database with its model and root objects (no spreads, no layers).
  OpenDocument* MakeEmpty(const std::u16string& name);
  // A new document with the setup: one master spread, the spreads and pages, one layer.
  OpenDocument* MakeNew(const DocumentSetup& setup);
  // The title of the next document that has no file of its own yet ("Untitled-3").
  std::u16string UntitledName() const;
  void Close(OpenDocument* doc);
  void SetFront(OpenDocument* doc);
  void SetViewPage(UID page);
};

// The session's application; null without a session.
Application* App();
// The document interface of an open document (no reference added).
IDocument* DocumentOf(const OpenDocument* doc);

// The document file: write and read (DocumentFile.cpp). Read answers false when the file cannot
// be read or is not a document file; the document is then left half built and the caller closes it.
bool WriteDocumentFile(const OpenDocument& doc, const std::string& path, std::string* error);
bool ReadDocumentFile(OpenDocument& doc, const std::string& path, std::string* error);

}  // namespace host::doc
