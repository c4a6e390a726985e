// The interface of a tip provider of widgets.
#pragma once

#include "IPMUnknown.h"

#pragma GCC visibility push(default)

class ITip : public IPMUnknown {
 public:
  enum { kDefaultIID = 40102 };  // kTipIID
};

#pragma GCC visibility pop
