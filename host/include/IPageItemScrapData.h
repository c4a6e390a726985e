// The scrap of a drag's data-exchange handler (on the handler's boss): the page items the drag
// carries, under a root item in the handler's own scrap database, and their layers.
#pragma once

#include "IPMUnknown.h"
#include "UIDList.h"

#pragma GCC visibility push(default)

class IPageItemScrapData : public IPMUnknown {
 public:
  enum { kDefaultIID = 3843 };  // kPageItemScrapDataIID
  // The scrap's root item; kInvalidUIDRef when none. Its database is the scrap database.
  virtual UIDRef GetRootNode() const = 0;
  virtual void SetRootNode(const UIDRef& root) = 0;
  // The page items the scrap carries (the page-item flavor: the layout selection at the drag).
  virtual UIDList GetPageItems() const = 0;
  virtual void SetPageItems(const UIDList& items) = 0;
  // Empty: no root item and no page items.
  virtual bool16 IsEmpty() const = 0;
  // Forgets the root item and the page items.
  virtual void Clear() = 0;
};

// The layers of the page items a scrap carries; on the handler's boss.
class IPageItemLayerData : public IPMUnknown {
 public:
  enum { kDefaultIID = 3845 };  // kPageItemLayerDataIID
  virtual UIDList GetLayers() const = 0;  // document layers, top first
  virtual void SetLayers(const UIDList& layers) = 0;
  virtual void Clear() = 0;
};

#pragma GCC visibility pop
