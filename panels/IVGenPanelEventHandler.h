// IVGenPanelEventHandler: the mouse handler of one thumbnail cell of the image viewer's grid. A
// click selects the cell (the others are unselected) and shows its image and the media item's
// information; a right click on the selected cell unselects it and hides the information. Clicks
// and drags then go on to the host's own handler of the cell, a right click does not; a wheel
// turn is left to the scrolling panel.
#pragma once

#include "DVHostedWidgetEH.h"

class IVGenPanelEventHandler : public DVHostedWidgetEH {
 public:
  explicit IVGenPanelEventHandler(IPMUnknown* boss) : DVHostedWidgetEH(boss) {}
  ~IVGenPanelEventHandler() override = default;

  bool16 LButtonDn(IEvent* event) override;
  bool16 RButtonDn(IEvent* event) override;
  bool16 MouseDrag(IEvent* event) override;
  bool16 MouseWheel(IEvent*) override { return kFalse; }

 private:
  // The host's own handler of the cell, with a reference; null when it has none.
  IEventHandler* QueryDefaultHandler() const;
  bool IsSelected() const;
};
