/*
 * Keeps the thumbnail grid in step with the panel's width and the login state. Both overrides let
 * the base class act first, then work on the image viewer's shared widgets and options; the view
 * holds no state of its own.
 */
#include "panels/IVGenericPanelControlView.h"

#include "InterfacePtr.h"
#include "panels/ImageViewerGrid.h"
#include "plugin_frame/OptionKeys.h"
#include "item_trees/ItemTrees.h"
#include "plugin_frame/IMTFacade.h"
#include "plugin_frame/ImplementationGlue.h"
#include "plugin_frame/MTFacade.h"
#include "panels/PanelWidgets.h"

DEFINE_BASE_PERSISTENT_IMPLEMENTATION_GLUE(IVGenericPanelControlView, DVHostedWidgetView)

void IVGenericPanelControlView::Resize(const PMPoint& dimensions, bool16 invalidate) {
  DVPanelView::Resize(dimensions, invalidate);
  // RelayoutThumbnailGrid returns early on an empty grid without scrolling, so the scroll is done
  // here as well.
  ScrollThumbnailGridToTop();
  RelayoutThumbnailGrid();
  // The information area and its two name lines reach to the panel's right edge.
  IControlView* panel = FindPanel(kImageViewerWidgetID);
  if (!panel) return;
  const PMReal right = panel->GetFrame().Right();
  for (WidgetID id : {kImageViewerInfoDisplayNameWidgetID, kImageViewerInfoNameWidgetID, kImageViewerInfoAreaWidgetID}) {
    IControlView* widget = FindPanelWidget(id, kImageViewerWidgetID);
    if (!widget) continue;
    PMRect frame = widget->GetFrame();
    // Only the right edge moves: a line from 10 to 200 in a panel ending at 320 becomes 10 to 320.
    frame.Right(right);
    widget->SetFrame(frame, kTrue);
  }
}

void IVGenericPanelControlView::WindowShown() {
  DVPanelView::WindowShown();
  ScrollThumbnailGridToTop();
  InterfacePtr<IMTFacade> facade(QueryMTFacade());
  if (!facade) return;
  const bool loggedIn = !facade->GetValue(PMString(kUsernameOptionKey)).IsEmpty();
  const bool clear = facade->GetValue(PMString(kClearMediaPanelOptionKey)).Compare(kFalse, PMString("true")) == 0;
  if (loggedIn && !clear) return;
  // The request counts once: left at "true", it would empty the grid at each later showing.
  facade->SetValue(PMString(kClearMediaPanelOptionKey), PMString("false"));
  ClearThumbnailGrid();
  ShowImageViewerInfoArea(kFalse);
}
