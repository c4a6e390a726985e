// CBGroupFlavorHelper: drop-target flavor helper for content-browser item drags.
// Registered with the host now; its behaviour arrives with the code that uses it.
#pragma once

#include "CDragDropTargetFlavorHelper.h"

class CBGroupFlavorHelper : public CDragDropTargetFlavorHelper {
 public:
  explicit CBGroupFlavorHelper(IPMUnknown* boss) : CDragDropTargetFlavorHelper(boss) {}
  ~CBGroupFlavorHelper() override = default;
};
