// The interface of a controller of a dialog.
#pragma once

#include "IPMUnknown.h"

#pragma GCC visibility push(default)

class IDialogController : public IPMUnknown {
 public:
  enum { kDefaultIID = 40105 };  // kDialogControllerIID
};

#pragma GCC visibility pop
