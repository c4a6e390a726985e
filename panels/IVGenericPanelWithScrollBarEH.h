// IVGenericPanelWithScrollBarEH: the wheel handler of the image viewer's scrolling panel. One
// wheel unit scrolls 20 points, 100 with the modifier key; nothing scrolls while the panel's
// scroll bar is missing or disabled.
#pragma once

#include "DVHostedWidgetEH.h"

class IVGenericPanelWithScrollBarEH : public DVHostedWidgetEH {
 public:
  explicit IVGenericPanelWithScrollBarEH(IPMUnknown* boss) : DVHostedWidgetEH(boss) {}
  ~IVGenericPanelWithScrollBarEH() override = default;

  bool16 MouseWheel(IEvent* event) override;
};
