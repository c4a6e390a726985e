// Document layers, their list, and the spread layers that hold a spread's page items per layer.
#pragma once

#include "IPMUnknown.h"
#include "PMString.h"
#include "UIDRef.h"

#pragma GCC visibility push(default)

// The document's layers, top first: index 0 is the topmost layer, and a new layer goes on top
// (index 0). Each spread's spread layers follow the same order; on the document.
class ILayerList : public IPMUnknown {
 public:
  enum { kDefaultIID = 769 };  // kLayerListIID
  virtual int32 GetCount() const = 0;
  virtual UID GetNthLayerUID(int32 index) const = 0;
  virtual int32 GetLayerIndex(UID layer) const = 0;  // -1 when absent
  // The layer of that name (exact comparison); kInvalidUID when none.
  virtual UID FindByName(const PMString& name) const = 0;
  // The layer new page items go to.
  virtual UID GetActiveLayerUID() const = 0;
  virtual void SetActiveLayerUID(UID layer) = 0;
};

// A document layer: name, visibility, lock and printing. Visibility changes go through the show
// layer command (776), printing through the layer printing command (803), both with IBoolData;
// the lock (and SetPrintable) are set directly, each change journalled as a notification.
class IDocumentLayer : public IPMUnknown {
 public:
  enum { kDefaultIID = 770 };  // kDocumentLayerIID
  virtual PMString GetName() const = 0;
  virtual void SetName(const PMString& name) = 0;
  virtual bool16 IsVisible() const = 0;
  virtual bool16 IsLocked() const = 0;
  virtual void SetLocked(bool16 locked) = 0;
  virtual bool16 IsPrintable() const = 0;
  virtual void SetPrintable(bool16 printable) = 0;
};

// A spread layer: the part of one document layer on one spread; its hierarchy children are the
// page items of that layer on that spread.
class ISpreadLayer : public IPMUnknown {
 public:
  enum { kDefaultIID = 771 };  // kSpreadLayerIID
  virtual UID GetDocLayerUID() const = 0;
  // The document layer's interface, with a reference; null when it is gone.
  virtual IDocumentLayer* QueryDocLayer() const = 0;
};

// Layer queries; on the utility boss.
class ILayerUtils : public IPMUnknown {
 public:
  enum { kDefaultIID = 780 };  // kLayerUtilsIID
  // The document layer that holds the page item (through its spread layer); with a reference;
  // null for an object that is on no layer.
  virtual IDocumentLayer* QueryDocumentLayer(const UIDRef& pageItem) const = 0;
  // The spread layer of the item; kInvalidUIDRef when none.
  virtual UIDRef GetSpreadLayer(const UIDRef& pageItem) const = 0;
  // The document's active layer (where new page items go), with a reference; null when the
  // object is no document or the document has no active layer.
  virtual IDocumentLayer* QueryActiveLayer(const UIDRef& document) const = 0;
};

#pragma GCC visibility pop
