// Base of action components: runs nothing and leaves every state as the host gave it.
#pragma once

#include "CPMUnknown.h"
#include "IActionComponent.h"

#pragma GCC visibility push(default)

class CActionComponent : public CPMUnknown<IActionComponent> {
 public:
  explicit CActionComponent(IPMUnknown* boss) : CPMUnknown<IActionComponent>(boss) {}
  void DoAction(ActionID) override {}
  void UpdateActionStates(ActionStateList*) override {}
};

#pragma GCC visibility pop
