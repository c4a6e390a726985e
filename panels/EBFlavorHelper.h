// EBFlavorHelper: drop-target flavor helper for extension-browser drags.
// Registered with the host now; its behaviour arrives with the code that uses it.
#pragma once

#include "CDragDropTargetFlavorHelper.h"

class EBFlavorHelper : public CDragDropTargetFlavorHelper {
 public:
  explicit EBFlavorHelper(IPMUnknown* boss) : CDragDropTargetFlavorHelper(boss) {}
  ~EBFlavorHelper() override = default;
};
