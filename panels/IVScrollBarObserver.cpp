/*
 * Ties the image viewer's scroll bar to its panorama through a host sync object. AutoAttach
 * creates and connects it, AutoDetach releases it, and the destructor detaches too; Update stays
 * empty because the link does the work.
 */
#include "panels/IVScrollBarObserver.h"

#include "HostIds.h"
#include "IControlView.h"
#include "IObjectModel.h"
#include "IPanorama.h"
#include "IScrollBarPanoramaSync.h"
#include "IWidgetUtils.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "WidgetBaseIds.h"
#include "panels/ImageViewerGrid.h"
#include "item_trees/ItemTrees.h"
#include "plugin_frame/ImplementationGlue.h"
#include "panels/PanelWidgets.h"

DEFINE_IMPLEMENTATION_GLUE(IVScrollBarObserver)

IVScrollBarObserver::~IVScrollBarObserver() { AutoDetach(); }

void IVScrollBarObserver::AutoAttach() {
  // Drops an earlier link first, so a repeated attach neither leaks it nor leaves two.
  AutoDetach();
  InterfacePtr<IWidgetUtils> widgetUtils(UtilsBoss::QueryUtils<IWidgetUtils>());
  InterfacePtr<IControlView> scrollBar(widgetUtils ? widgetUtils->QueryRelatedWidget(this, kImageViewerScrollBarWidgetID)
                                                   : nullptr);
  InterfacePtr<IPanorama> panorama(FindPanelWidget(kImageViewerScrollPanelWidgetID, kImageViewerWidgetID), kPanoramaIID);
  // Both ends must exist; otherwise fLink stays null.
  if (!scrollBar || !panorama) return;
  fLink = static_cast<IScrollBarPanoramaSync*>(::CreateObject(kScrollBarPanoramaSyncBoss, kScrollBarPanoramaSyncIID));
  if (fLink) fLink->Connect(nullptr, scrollBar, panorama, nullptr);
}

void IVScrollBarObserver::AutoDetach() {
  if (!fLink) return;
  fLink->Release();
  // Cleared so that a second detach, such as the destructor's, does not release twice.
  fLink = nullptr;
}
