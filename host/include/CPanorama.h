// Base of a scrolling of a panel; the derived class gives the behaviour.
#pragma once

#include "CPMUnknown.h"
#include "IPanorama.h"

#pragma GCC visibility push(default)

class CPanorama : public CPMUnknown<IPanorama> {
 public:
  explicit CPanorama(IPMUnknown* boss) : CPMUnknown<IPanorama>(boss) {}
};

#pragma GCC visibility pop
