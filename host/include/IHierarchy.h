// The place of an object in a document's hierarchy: spread > spread layer > page item > child.
// Pages hang below their spread (they are not among its children: the spread's children are its
// spread layers).
#pragma once

#include "IPMUnknown.h"
#include "UIDList.h"

#pragma GCC visibility push(default)

class IHierarchy : public IPMUnknown {
 public:
  enum { kDefaultIID = 11268 };  // kHierarchyIID
  virtual UID GetParentUID() const = 0;         // kInvalidUID at the top
  virtual int32 GetChildCount() const = 0;
  virtual UID GetChildUID(int32 index) const = 0;  // kInvalidUID outside
  virtual int32 GetChildIndex(UID child) const = 0;  // -1 when not a child
  // With a reference; null outside.
  virtual IHierarchy* QueryChild(int32 index) const = 0;
  virtual IHierarchy* QueryParent() const = 0;
  virtual UID GetSpreadUID() const = 0;  // the spread (or master spread) above; kInvalidUID when none
  virtual UID GetLayerUID() const = 0;   // the spread layer above; kInvalidUID when none
  // The page that owns the item (the rule of ISpread::GetItemsOnPage); kInvalidUID when none.
  virtual UID GetPageUID() const = 0;
  // Every descendant, depth first, children in order, appended to the list.
  virtual void GetDescendents(UIDList* list, PMIID interfaceID = kInvalidInterfaceID) const = 0;
};

#pragma GCC visibility pop
