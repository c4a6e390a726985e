// MTSetScriptTagCmd: the command that writes page-item tags and tells the page-item observers.
// Registered with the host now; until the tag writing arrives its do step fails with the
// global error code 1, so that no caller mistakes it for a written tag.
#pragma once

#include "Command.h"

class MTSetScriptTagCmd : public Command {
 public:
  explicit MTSetScriptTagCmd(IPMUnknown* boss) : Command(boss) { SetUndoability(kRegularUndo); }
  ~MTSetScriptTagCmd() override = default;

 protected:
  void Do() override;
};
