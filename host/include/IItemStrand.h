// The owned-item strand of a story: the objects that its anchor characters hold (anchored page
// items, text-variable instances, tables), with their positions and the text frame that shows
// each position under the text rule.
#pragma once

#include "IDTypes.h"
#include "IPMUnknown.h"
#include "K2Vector.h"

#pragma GCC visibility push(default)

struct OwnedItemData {
  int32 fAt = 0;         // position of the anchor character in the story
  UID fUID;              // the object it holds
  ClassID fClassID;      // its class (kTextVariableInstanceBoss for a text-variable instance)
  UID fFrame;            // the text frame (ITextFrameColumn) that shows the position; kInvalidUID: overset
};
using OwnedItemDataList = K2Vector<OwnedItemData>;

// On a story.
class IItemStrand : public IPMUnknown {
 public:
  enum { kDefaultIID = 40190 };  // kItemStrandIID
  // Appends the owned items from start for length characters (clamped to the story) to the list,
  // in story order.
  virtual void CollectOwnedItems(int32 start, int32 length, OwnedItemDataList* items) const = 0;
};

#pragma GCC visibility pop
