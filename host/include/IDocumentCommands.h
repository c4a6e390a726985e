// Data interfaces of the document model's commands, and the document utilities (new, open,
// save, close) that make and process them.
#pragma once

#include "IDFile.h"
#include "IPMUnknown.h"
#include "PMPoint.h"
#include "PMString.h"
#include "UIDList.h"

#pragma GCC visibility push(default)

class IDocument;
class ICommand;

// A boolean argument (show layer: visible or hidden).
class IBoolData : public IPMUnknown {
 public:
  enum { kDefaultIID = 4099 };  // kBoolDataIID
  virtual void Set(bool16 value) = 0;
  virtual bool16 GetBool() const = 0;
};

// A UIDRef argument.
class IUIDData : public IPMUnknown {
 public:
  enum { kDefaultIID = 4100 };  // kUIDDataIID
  virtual void Set(const UIDRef& ref) = 0;
  virtual void Set(IDataBase* db, UID uid) = 0;
  virtual UIDRef GetRef() const = 0;
};

// The new layer command's data.
class INewLayerCmdData : public IPMUnknown {
 public:
  enum { kDefaultIID = 772 };  // kNewLayerCmdDataIID
  // The five further values are accepted for the host's signature (guides shown, guides locked,
  // layer to place after, printable, colour from the list); printable is honoured.
  virtual void Set(const UIDRef& document, const PMString& name, bool16 visible, bool16 locked,
                   bool16 guidesVisible = kFalse, bool16 guidesLocked = kFalse, UID afterLayer = kInvalidUID,
                   bool16 printable = kTrue, bool16 autoColor = kTrue) = 0;
  virtual UIDRef GetDocument() const = 0;
  virtual PMString GetName() const = 0;
  virtual bool16 GetVisible() const = 0;
  virtual bool16 GetLocked() const = 0;
  virtual bool16 GetPrintable() const = 0;
};

// The new page command's data: how many pages, into which spread, at which position (-1: after
// the spread's last page). The page-size rule is accepted for the host's signature; new pages
// take the document's page size.
class INewPageCmdData : public IPMUnknown {
 public:
  enum { kDefaultIID = 1284 };  // kNewPageCmdDataIID
  virtual void Set(const UIDRef& spread, int32 pageCount, int32 position, int32 pageSizeRule = 0) = 0;
  virtual UIDRef GetSpread() const = 0;
  virtual int32 GetPageCount() const = 0;
  virtual int32 GetPosition() const = 0;
};

// The master that the apply-master command (and a new page) applies.
class IApplyMasterCmdData : public IPMUnknown {
 public:
  enum { kDefaultIID = 1331 };  // kApplyMasterCmdDataIID
  virtual void SetApplyMasterCmdData(const UIDRef& masterSpread, int32 options = 0) = 0;
  virtual UIDRef GetMasterSpread() const = 0;
};

// The layout data of the show-page and set-spread commands: the document and the view's layout
// control data (kept without a reference).
class ILayoutCmdData : public IPMUnknown {
 public:
  enum { kDefaultIID = 4101 };  // kLayoutCmdDataIID
  virtual void Set(const UIDRef& document, IPMUnknown* layoutControlData) = 0;
  virtual UIDRef GetDocument() const = 0;
  virtual IPMUnknown* GetLayoutControlData() const = 0;  // null when none was set
};

// The command a command was made for (the copy command of a duplicate names the duplicate).
class ICommandRelation : public IPMUnknown {
 public:
  enum { kDefaultIID = 3841 };  // kCommandRelationIID
  virtual ICommand* GetRelatedCommand() const = 0;  // no reference added; null when none
  virtual void SetRelatedCommand(ICommand* command) = 0;  // not kept with a reference
};

// The convert-shape command's data (command class 25154, the items as its item list): the shape
// kind (kRectangle, kEllipse or kPath; other kinds are refused), the corner effect (kInvalidClass
// or a corner class), the corner size, the number of sides and one further value; the last three
// are accepted for the host's signature and not used by the three kinds. The item keeps its
// bounds; a rectangle or ellipse gets a new closed path over them, a path keeps its points.
class IConvertShapeCmdData : public IPMUnknown {
 public:
  enum { kDefaultIID = 40042 };  // kConvertShapeCmdDataIID
  enum ShapeKind : int32 { kRectangle = 0, kEllipse = 3, kPath = 6 };
  virtual void Set(int32 shapeKind, ClassID cornerEffect, PMReal cornerSize, int32 sides, int32 further) = 0;
  virtual int32 GetShapeKind() const = 0;
  virtual ClassID GetCornerEffect() const = 0;
  virtual PMReal GetCornerSize() const = 0;
  virtual int32 GetSides() const = 0;
};

// Documents of the application; on the utility boss. Each call processes one command.
class IDocumentUtils : public IPMUnknown {
 public:
  enum { kDefaultIID = 40015 };  // kDocumentUtilsIID
  // A new document with its pages, one master spread ("A", "Master") and the layer "Layer 1";
  // it becomes the front document. kInvalidUIDRef on failure.
  virtual UIDRef NewDocument(PMReal pageWidth, PMReal pageHeight, const PMRect& margins, int32 pagesPerSpread,
                             int32 pageCount, const PMString& name = PMString()) = 0;
  // Opens a document file written by SaveDocument (or by hand); it becomes the front document.
  virtual UIDRef OpenDocument(const IDFile& file) = 0;
  // Opens an untitled copy of a document file (a template or master): it has no file until it is
  // saved, and it becomes the front document.
  virtual UIDRef OpenDocumentCopy(const IDFile& file) = 0;
  // Writes the document to the file (the document's own file when empty) and clears its
  // modified flag.
  virtual ErrorCode SaveDocument(const UIDRef& document, const IDFile& file = IDFile()) = 0;
  virtual ErrorCode CloseDocument(const UIDRef& document) = 0;
};

#pragma GCC visibility pop
