// IVCustomFlavorHelper: drop-target flavor helper for image-viewer drags.
// Registered with the host now; its behaviour arrives with the code that uses it.
#pragma once

#include "CDragDropTargetFlavorHelper.h"

class IVCustomFlavorHelper : public CDragDropTargetFlavorHelper {
 public:
  explicit IVCustomFlavorHelper(IPMUnknown* boss) : CDragDropTargetFlavorHelper(boss) {}
  ~IVCustomFlavorHelper() override = default;
};
