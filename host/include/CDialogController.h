// Base of a controller of a dialog; the derived class gives the behaviour.
#pragma once

#include "CPMUnknown.h"
#include "IDialogController.h"

#pragma GCC visibility push(default)

class CDialogController : public CPMUnknown<IDialogController> {
 public:
  explicit CDialogController(IPMUnknown* boss) : CPMUnknown<IDialogController>(boss) {}
};

#pragma GCC visibility pop
