#include "panels/MTPanelControlView.h"

#include "InterfacePtr.h"
#include "panels/PanelCommandCalls.h"
#include "panels/PanelTrees.h"
#include "plugin/IMTFacade.h"
#include "plugin/ImplementationGlue.h"
#include "plugin/MTFacade.h"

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

void MTPanelControlView::WindowShown() {
  CIDErasablePanelView::WindowShown();
  InterfacePtr<IMTFacade> facade(QueryMTFacade());
  if (!facade) return;
  if (facade->GetValue(PMString("Username")).IsEmpty()) {
    // Nobody is logged in: every panel's buttons as for no selection, whichever panel is shown.
    const PMString none;
    UpdateMainPanelButtons(none);
    UpdateLibraryButtons(none);
    UpdateContentBrowserButtons(none);
    UpdateWorkBoxButtons(none);
    UpdateImageViewerButtons(none);
    UpdateExtensionButtons(none);
    UpdateTemplateSectionButton(none);
    return;
  }
  if (GetWidgetID() == kMainPanelWidgetID) ShowLanguageFlagAndName(facade->GetValue(PMString("LanguageIndex")).GetAsNumber());
}
