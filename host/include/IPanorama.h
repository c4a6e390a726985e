// The scrolling of a panel: the bounds of what can be scrolled, the step of one scroll and the
// scroll offset. The offset is "negative": scrolling the content up by 20 points makes the offset
// (0, -20). ScrollBy asks the step constraint, ScrollTo_neg the position constraint, so a
// derived panorama decides how far the view may go.
#pragma once

#include "IPMUnknown.h"
#include "PMPoint.h"

#pragma GCC visibility push(default)

class IPanorama : public IPMUnknown {
 public:
  enum { kDefaultIID = 1554 };  // kPanoramaIID
  // The bounds of the content, in the coordinates of the panel's frame.
  virtual PMRect GetBounds() const = 0;
  // The step of one scroll unit (horizontal, vertical).
  virtual PMPoint GetPanoramaDelta() const = 0;
  // Scrolls by a step (positive y: the view moves down the content).
  virtual void ScrollBy(const PMPoint& delta, bool16 redraw = kTrue) = 0;
  // Scrolls to a position given as a negative offset ((0, 0): the top).
  virtual void ScrollTo_neg(const PMPoint& position, bool16 redraw = kTrue) = 0;
  virtual PMPoint GetScrollOffset_neg() const = 0;
  // The size of the panel the content is seen through.
  virtual PMPoint GetViewSize() const = 0;

 protected:
  virtual PMPoint ConstrainScrollPosition(const PMPoint& position) const = 0;
  virtual PMPoint ConstrainScrollDelta(const PMPoint& delta) const = 0;
};

#pragma GCC visibility pop
