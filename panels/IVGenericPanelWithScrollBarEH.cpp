/*
 * Turns wheel events into vertical scrolling of the thumbnail panel's panorama. The scroll bar
 * decides whether scrolling is allowed, but the panorama is what gets moved.
 */
#include "panels/IVGenericPanelWithScrollBarEH.h"

#include "HostIds.h"
#include "IControlView.h"
#include "IPanorama.h"
#include "IWidgetUtils.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "WidgetBaseIds.h"
#include "panels/ImageViewerGrid.h"
#include "item_trees/ItemTrees.h"
#include "plugin_frame/ImplementationGlue.h"
#include "panels/PanelWidgets.h"

DEFINE_IMPLEMENTATION_GLUE(IVGenericPanelWithScrollBarEH)

namespace {
constexpr int32 kWheelStep = 20;
constexpr int32 kWheelStepWithModifier = 100;
}  // namespace

bool16 IVGenericPanelWithScrollBarEH::MouseWheel(IEvent* event) {
  if (!event) return kFalse;
  InterfacePtr<IWidgetUtils> widgetUtils(UtilsBoss::QueryUtils<IWidgetUtils>());
  InterfacePtr<IControlView> scrollBar(widgetUtils ? widgetUtils->QueryRelatedWidget(this, kImageViewerScrollBarWidgetID)
                                                   : nullptr);
  // With nothing to scroll the event still counts as handled, unlike the kFalse for a missing
  // event or panorama.
  if (!scrollBar || !scrollBar->IsEnabled()) return kTrue;
  InterfacePtr<IPanorama> panorama(FindPanelWidget(kImageViewerScrollPanelWidgetID, kImageViewerWidgetID), kPanoramaIID);
  if (!panorama) return kFalse;
  const int32 step = event->ShiftKeyDown() ? kWheelStepWithModifier : kWheelStep;
  // The sign is turned: a delta of 2 without Shift gives -40, towards the top, and -1 with Shift
  // gives +100.
  panorama->ScrollBy(PMPoint(0.0, -static_cast<double>(step) * event->GetVerticalWheelDelta()), kTrue);
  return kTrue;
}
