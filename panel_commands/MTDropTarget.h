// MTDropTarget: drop target of the project tree.
// Registered with the host now; its behaviour arrives with the code that uses it.
#pragma once

#include "CDragDropTarget.h"

class MTDropTarget : public CDragDropTarget {
 public:
  explicit MTDropTarget(IPMUnknown* boss) : CDragDropTarget(boss) {}
  ~MTDropTarget() override = default;
};
