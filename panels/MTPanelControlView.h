// MTPanelControlView: the view of the main panel and of the item trees' panels. It holds a panel
// at 340 x 386 points at least. (The panel's observer, MTPanelObserver, brings the buttons in line
// with the session each time the panel is shown.)
#pragma once

#include "DVHostedWidgetView.h"

class MTPanelControlView : public CIDErasablePanelView {
 public:
  explicit MTPanelControlView(IPMUnknown* boss) : CIDErasablePanelView(boss) {}
  ~MTPanelControlView() override = default;

  // The hosted widget's own resize.
  void Resize(const PMPoint& dimensions, bool16 invalidate = kTrue) override;
  // A width below 339.99999999 becomes 340, a height below 385.99999999 becomes 386.
  PMPoint ConstrainDimensions(const PMPoint& dimensions) const override;
};
