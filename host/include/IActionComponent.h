// What serves a set of actions (menu items): the host calls it to run an action and to ask which
// of its actions are enabled.
#pragma once

#include <vector>

#include "IPMUnknown.h"
#include "MenuIds.h"

#pragma GCC visibility push(default)

// The state of one action the host asks about: 1 enabled, 0 disabled.
struct ActionState {
  ActionID action;
  int16 state = 1;
};
using ActionStateList = std::vector<ActionState>;

class IActionComponent : public IPMUnknown {
 public:
  enum { kDefaultIID = 40100 };  // kActionComponentIID

  // Runs the action. Only the action id is given by the stand-in.
  virtual void DoAction(ActionID action) = 0;
  // Sets the states of the listed actions that this component serves; the list may be null.
  virtual void UpdateActionStates(ActionStateList* states) = 0;
};

#pragma GCC visibility pop
