// The document file handler (on the utility boss): whether a document can be saved, saved under a
// new name or closed, and doing it. Each operation processes one document command.
#pragma once

#include "IDFile.h"
#include "IPMUnknown.h"
#include "UIDRef.h"

#pragma GCC visibility push(default)

class IDocFileHandler : public IPMUnknown {
 public:
  enum { kDefaultIID = 351 };  // kDocFileHandlerIID
  // Saving in place needs a file; save-as and close need an open document.
  virtual bool16 CanSave(const UIDRef& document) const = 0;
  virtual ErrorCode Save(const UIDRef& document, int32 uiFlags = 0) = 0;
  virtual bool16 CanSaveAs(const UIDRef& document) const = 0;
  // Writes the document to the file, which becomes its file (the file it came from is not written).
  virtual ErrorCode SaveAs(const UIDRef& document, const IDFile& file, int32 uiFlags = 0) = 0;
  // Writes the document to the file and leaves the document as it was: its file, its name and its
  // modified flag stay (the written file is a copy). Fails for an empty file.
  virtual ErrorCode SaveACopy(const UIDRef& document, const IDFile& file, int32 uiFlags = 0) = 0;
  virtual bool16 CanClose(const UIDRef& document) const = 0;
  virtual ErrorCode Close(const UIDRef& document, int32 uiFlags = 0) = 0;
};

#pragma GCC visibility pop
