// Base of a flavor helper of drop targets; the derived class gives the behaviour.
#pragma once

#include "CPMUnknown.h"
#include "IDragDropTargetFlavorHelper.h"

#pragma GCC visibility push(default)

class CDragDropTargetFlavorHelper : public CPMUnknown<IDragDropTargetFlavorHelper> {
 public:
  explicit CDragDropTargetFlavorHelper(IPMUnknown* boss) : CPMUnknown<IDragDropTargetFlavorHelper>(boss) {}
};

#pragma GCC visibility pop
