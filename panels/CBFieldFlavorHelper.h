// CBFieldFlavorHelper: drop-target flavor helper for content-browser field drags.
// Registered with the host now; its behaviour arrives with the code that uses it.
#pragma once

#include "CDragDropTargetFlavorHelper.h"

class CBFieldFlavorHelper : public CDragDropTargetFlavorHelper {
 public:
  explicit CBFieldFlavorHelper(IPMUnknown* boss) : CDragDropTargetFlavorHelper(boss) {}
  ~CBFieldFlavorHelper() override = default;
};
