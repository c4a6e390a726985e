// MTProjectFlavorHelper: drop-target flavor helper for project-tree drags.
// Registered with the host now; its behaviour arrives with the code that uses it.
#pragma once

#include "CDragDropTargetFlavorHelper.h"

class MTProjectFlavorHelper : public CDragDropTargetFlavorHelper {
 public:
  explicit MTProjectFlavorHelper(IPMUnknown* boss) : CDragDropTargetFlavorHelper(boss) {}
  ~MTProjectFlavorHelper() override = default;
};
