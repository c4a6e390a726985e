// Base of a tip provider of widgets; the derived class gives the behaviour.
#pragma once

#include "CPMUnknown.h"
#include "ITip.h"

#pragma GCC visibility push(default)

class AbstractTip : public CPMUnknown<ITip> {
 public:
  explicit AbstractTip(IPMUnknown* boss) : CPMUnknown<ITip>(boss) {}
  PMString GetTipText() override { return PMString(); }
};

#pragma GCC visibility pop
