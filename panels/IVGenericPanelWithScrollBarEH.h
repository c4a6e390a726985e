// IVGenericPanelWithScrollBarEH: mouse event handler of the image viewer's scrolling panel.
// Registered with the host now; its behaviour arrives with the code that uses it.
#pragma once

#include "DVHostedWidgetEH.h"

class IVGenericPanelWithScrollBarEH : public DVHostedWidgetEH {
 public:
  explicit IVGenericPanelWithScrollBarEH(IPMUnknown* boss) : DVHostedWidgetEH(boss) {}
  ~IVGenericPanelWithScrollBarEH() override = default;
};
