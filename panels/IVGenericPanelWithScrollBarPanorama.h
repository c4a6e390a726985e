// IVGenericPanelWithScrollBarPanorama: the scrolling of the image viewer's thumbnail panel. It
// scrolls vertically only, 20 points a step, between the top of the grid and its bottom (the
// content height kept on the panel).
#pragma once

#include "CPanorama.h"

class IVGenericPanelWithScrollBarPanorama : public CPanorama {
 public:
  explicit IVGenericPanelWithScrollBarPanorama(IPMUnknown* boss) : CPanorama(boss, 1) {}
  ~IVGenericPanelWithScrollBarPanorama() override = default;

  // The panel's frame from 0 down to its top plus the content height.
  PMRect GetBounds() const override;
  PMPoint GetPanoramaDelta() const override { return PMPoint(1.0, 20.0); }
  void ScrollBy(const PMPoint& delta, bool16 redraw = kTrue) override { CPanorama::ScrollBy(delta, redraw); }

 protected:
  PMPoint ConstrainScrollPosition(const PMPoint& position) const override { return PMPoint(0.0, position.Y()); }
  PMPoint ConstrainScrollDelta(const PMPoint& delta) const override;
};

// The step that keeps the view inside the content: a view scrolled o points down, h high, over
// content whose bottom is at b, moves by the requested step y cut so that it ends between the top
// (0) and the last position that still fills the view (b - h, or the top when the content is
// shorter than the view).
PMReal ConstrainThumbnailScrollStep(PMReal offset, PMReal step, PMReal contentBottom, PMReal viewHeight);
