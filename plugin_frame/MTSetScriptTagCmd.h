// MTSetScriptTagCmd: writes the pairs of its own option store as tags on the page items of its
// item list, and tells the first item's observers so that the review tree is rebuilt.
#pragma once

#include "Command.h"

class MTSetScriptTagCmd : public Command {
 public:
  explicit MTSetScriptTagCmd(IPMUnknown* boss) : Command(boss) { SetUndoability(kRegularUndo); }
  ~MTSetScriptTagCmd() override = default;

 protected:
  // Keys in the store's key order, each to every item of the list in list order; an item that
  // has no tag store is skipped. Without data, or with a missing or empty item list: error code 1.
  void Do() override;
  // One notification (change and protocol: the command's class, the tag store) with the
  // command's class id as added, to the subject of the first item only.
  void DoNotify() override;
  PMString* CreateName() override;
};
