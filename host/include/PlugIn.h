// The host's base of plug-in objects: the answers a plug-in gets when it does not give its own.
#pragma once

#include "IPlugIn.h"

#pragma GCC visibility push(default)

class PlugIn : public IPlugIn {
 public:
  bool16 Initialize() override { return kTrue; }
  bool16 IsCompatible() override { return kTrue; }
  bool16 LoadsAtStartup() override { return kFalse; }
  bool16 CanUnload() override { return kTrue; }
  void Terminate() override {}
};

#pragma GCC visibility pop
