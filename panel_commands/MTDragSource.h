// MTDragSource: drag source of the project tree.
// Registered with the host now; its behaviour arrives with the code that uses it.
#pragma once

#include "CDragDropSource.h"

class MTDragSource : public CDragDropSource {
 public:
  explicit MTDragSource(IPMUnknown* boss) : CDragDropSource(boss) {}
  ~MTDragSource() override = default;
};
