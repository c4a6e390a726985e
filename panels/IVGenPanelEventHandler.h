// IVGenPanelEventHandler: mouse event handler of the image viewer's panel.
// Registered with the host now; its behaviour arrives with the code that uses it.
#pragma once

#include "DVHostedWidgetEH.h"

class IVGenPanelEventHandler : public DVHostedWidgetEH {
 public:
  explicit IVGenPanelEventHandler(IPMUnknown* boss) : DVHostedWidgetEH(boss) {}
  ~IVGenPanelEventHandler() override = default;
};
