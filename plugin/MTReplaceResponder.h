// MTReplaceResponder: responder to place signals that keeps tags of replaced content.
// Registered with the host now; its behaviour arrives with the code that uses it.
#pragma once

#include "CResponder.h"

class MTReplaceResponder : public CResponder {
 public:
  explicit MTReplaceResponder(IPMUnknown* boss) : CResponder(boss) {}
  ~MTReplaceResponder() override = default;
  // Nothing is answered until the responder's signals are bound in the resource file.
  void Respond(ISignalMgr*) override {}
};
