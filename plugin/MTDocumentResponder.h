// MTDocumentResponder: responder to document signals that attaches and detaches the observers.
// Registered with the host now; its behaviour arrives with the code that uses it.
#pragma once

#include "CResponder.h"

class MTDocumentResponder : public CResponder {
 public:
  explicit MTDocumentResponder(IPMUnknown* boss) : CResponder(boss) {}
  ~MTDocumentResponder() override = default;
  // Nothing is answered until the responder's signals are bound in the resource file.
  void Respond(ISignalMgr*) override {}
};
