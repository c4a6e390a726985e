// Layout queries over lists of page items; on the utility boss.
#pragma once

#include "IPMUnknown.h"
#include "PMRect.h"
#include "UIDList.h"

#pragma GCC visibility push(default)

class ILayoutUtils : public IPMUnknown {
 public:
  enum { kDefaultIID = 40610 };  // kLayoutUtilsIID (the stand-in's own number)
  // The bounds of all the items together in pasteboard coordinates: the union of each item's
  // path bounds (strokes not added). The kind is accepted for the host's signature. An empty
  // rectangle when no item of the list is a page item.
  virtual PMRect GetItemsBounds(const UIDList& items, int32 boundsKind) const = 0;
};

#pragma GCC visibility pop
