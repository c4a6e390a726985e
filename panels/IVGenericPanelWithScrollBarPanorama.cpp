/*
 * Sets the limits of the thumbnail panel's scrolling: GetBounds supplies the content's bottom, and
 * ConstrainScrollDelta cuts a requested step to it.
 */
#include "panels/IVGenericPanelWithScrollBarPanorama.h"

#include <algorithm>

#include "HostIds.h"
#include "IControlView.h"
#include "IIntData.h"
#include "InterfacePtr.h"
#include "panels/ImageViewerGrid.h"
#include "plugin_frame/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(IVGenericPanelWithScrollBarPanorama)

namespace {
// Absorbs rounding, so a step ending on a limit passes unchanged.
constexpr double kTolerance = 0.00000001;
}  // namespace

PMReal ConstrainThumbnailScrollStep(PMReal offset, PMReal step, PMReal contentBottom, PMReal viewHeight) {
  const double o = offset, y = step;
  const double last = std::max(0.0, double(contentBottom) - double(viewHeight));
  // With bottom 500 and height 200 the last offset is 300: from 290 a step of 20 becomes 10, and
  // from 10 a step of -20 becomes -10.
  if (o + y > last + kTolerance) return last - o;
  if (o + y < -kTolerance) return -o;
  return y;
}

PMRect IVGenericPanelWithScrollBarPanorama::GetBounds() const {
  InterfacePtr<IControlView> view(this, kControlViewIID);
  InterfacePtr<IIntData> content(this, IID_IIVCONTENTHEIGHT);
  if (!view) return PMRect();
  const PMRect frame = view->GetFrame();
  return PMRect(frame.Left(), 0.0, frame.Right(), frame.Top() + (content ? content->GetInt() : 0));
}

PMPoint IVGenericPanelWithScrollBarPanorama::ConstrainScrollDelta(const PMPoint& delta) const {
  // The host's offset is negative when scrolled down: -40 becomes 40.
  const PMReal offset = -GetScrollOffset_neg().Y();
  return PMPoint(0.0, ConstrainThumbnailScrollStep(offset, delta.Y(), GetBounds().Bottom(), GetViewSize().Y()));
}
