#include "panels/MTPanelControlView.h"

#include "InterfacePtr.h"
#include "plugin_frame/ImplementationGlue.h"

DEFINE_BASE_PERSISTENT_IMPLEMENTATION_GLUE(MTPanelControlView, DVErasablePanelView)

namespace {

// The smallest panel, in points. Sizes from the thresholds on, a hair below the minimum, are
// taken as they are.
constexpr PMReal kMinimumWidth = 340;
constexpr PMReal kMinimumHeight = 386;
constexpr PMReal kWidthThreshold = 339.99999999;
constexpr PMReal kHeightThreshold = 385.99999999;

}  // namespace

void MTPanelControlView::Resize(const PMPoint& dimensions, bool16 invalidate) {
  DVHostedWidgetView::Resize(dimensions, invalidate);
}

PMPoint MTPanelControlView::ConstrainDimensions(const PMPoint& dimensions) const {
  PMPoint constrained = dimensions;
  if (constrained.X() < kWidthThreshold) constrained.X(kMinimumWidth);
  if (constrained.Y() < kHeightThreshold) constrained.Y(kMinimumHeight);
  return constrained;
}
