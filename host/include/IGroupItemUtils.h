// Adding a page item to an existing group; on the utility boss.
#pragma once

#include "IPMUnknown.h"
#include "UIDRef.h"

#pragma GCC visibility push(default)

class IGroupItemUtils : public IPMUnknown {
 public:
  enum { kDefaultIID = 0x2C45 };  // kGroupItemUtilsIID
  // 0 when the item may join the group: the group is a group of the item's document, the item
  // is a page item (not a text frame's column, not the group, not one of the group's ancestors)
  // and both lie on one spread. 1 otherwise.
  virtual int32 CanAddToGroup(const UIDRef& item, const UIDRef& group) const = 0;
  // Moves the item into the group as its child at index (-1: the last), keeping its place on
  // the pasteboard; one add-to-group command (kAddToGroupCmdBoss). Fails, changing nothing,
  // where CanAddToGroup answers other than 0.
  virtual ErrorCode AddToGroup(const UIDRef& item, const UIDRef& group, int32 index) = 0;
};

#pragma GCC visibility pop
