// The interface of a flavor helper of drop targets.
#pragma once

#include "IPMUnknown.h"

#pragma GCC visibility push(default)

class IDragDropTargetFlavorHelper : public IPMUnknown {
 public:
  enum { kDefaultIID = 40110 };  // kDragDropTargetFlavorHelperIID
};

#pragma GCC visibility pop
