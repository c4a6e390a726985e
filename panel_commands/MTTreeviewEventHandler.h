// MTTreeviewEventHandler: mouse event handler of the tree nodes.
// Registered with the host now; its behaviour arrives with the code that uses it.
#pragma once

#include "DVHostedWidgetEH.h"

class MTTreeviewEventHandler : public DVHostedWidgetEH {
 public:
  explicit MTTreeviewEventHandler(IPMUnknown* boss) : DVHostedWidgetEH(boss) {}
  ~MTTreeviewEventHandler() override = default;
};
