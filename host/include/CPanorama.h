// Base of a scrolling of a panel. It keeps the scroll offset and reads the view's size from the
// control view of its own object; a derived class gives the bounds, the step and the
// constraints. Every scroll tells the scroll bars linked to the panorama (IScrollBarPanoramaSync)
// and, with redraw, invalidates the view.
#pragma once

#include "CPMUnknown.h"
#include "IPanorama.h"

#pragma GCC visibility push(default)

class CPanorama : public CPMUnknown<IPanorama> {
 public:
  // flags: kept, as the host's base takes them; the stand-in gives them no meaning.
  explicit CPanorama(IPMUnknown* boss, int32 flags = 1) : CPMUnknown<IPanorama>(boss), fFlags(flags) {}

  PMRect GetBounds() const override;  // the view's frame
  PMPoint GetPanoramaDelta() const override { return PMPoint(1.0, 1.0); }
  void ScrollBy(const PMPoint& delta, bool16 redraw = kTrue) override;
  void ScrollTo_neg(const PMPoint& position, bool16 redraw = kTrue) override;
  PMPoint GetScrollOffset_neg() const override { return fOffset; }
  PMPoint GetViewSize() const override;
  int32 GetFlags() const { return fFlags; }

 protected:
  PMPoint ConstrainScrollPosition(const PMPoint& position) const override { return position; }
  PMPoint ConstrainScrollDelta(const PMPoint& delta) const override { return delta; }

 private:
  void Moved(bool16 redraw);
  int32 fFlags;
  PMPoint fOffset;
};

#pragma GCC visibility pop
