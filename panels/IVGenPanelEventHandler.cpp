/*
 * Turns mouse events on a thumbnail cell into selection and preview. The caption's highlight is
 * the only record of the selection, so the handler keeps no flag of its own. A left click selects
 * first, then looks for the thumbnail in the cache, then on the server; the information area opens
 * only once a file is there.
 */
#include "panels/IVGenPanelEventHandler.h"

#include "FileUtils.h"
#include "HostIds.h"
#include "IColor.h"
#include "IControlView.h"
#include "IPanelControlData.h"
#include "InterfacePtr.h"
#include "panels/ImageViewerGrid.h"
#include "plugin_frame/OptionKeys.h"
#include "item_trees/PanelServerAccess.h"
#include "server_alerts/CallAlerts.h"
#include "plugin_frame/IMTFacade.h"
#include "plugin_frame/ImplementationGlue.h"
#include "plugin_frame/MTFacade.h"
#include "service_client/Downloads.h"
#include "service_client/ServiceClient.h"

DEFINE_IMPLEMENTATION_GLUE(IVGenPanelEventHandler)

namespace {

// Logged in means a stored user name; the server is not asked, and a missing facade counts as
// logged out.
bool IsLoggedIn() {
  InterfacePtr<IMTFacade> facade(QueryMTFacade());
  return facade && !facade->GetValue(PMString(kUsernameOptionKey)).IsEmpty();
}

}  // namespace

IEventHandler* IVGenPanelEventHandler::QueryDefaultHandler() const {
  return static_cast<IEventHandler*>(QueryInterface(IID_IIVDEFAULTEVENTHANDLER));
}

// The click handlers highlight the cell while this reads its caption, so the highlight has to
// reach the caption.
bool IVGenPanelEventHandler::IsSelected() const {
  InterfacePtr<IPanelControlData> parts(this, kPanelControlDataIID);
  IControlView* caption = parts ? parts->FindWidget(kImageViewerCellCaptionWidgetID, 9999) : nullptr;
  return caption && caption->IsHilited();
}

bool16 IVGenPanelEventHandler::LButtonDn(IEvent* event) {
  if (IsLoggedIn() && !IsSelected()) {
    // Must come before the new highlight, which it would otherwise remove again.
    ClearGridSelection();
    InterfacePtr<IControlView> cell(this, kControlViewIID);
    if (cell) {
      cell->Hilite();
      cell->Invalidate();
    }
    InterfacePtr<IStringData> idData(this, kWidgetStringDataIID);
    const PMString mediaId = idData ? idData->GetString() : PMString();
    PMString file = FindCachedThumbnail(mediaId);
    // A media id that is no plain file name is neither looked up nor downloaded.
    if (file.IsEmpty() && downloads::IsSafePathComponent(mediaId)) {
      PMString ignored;
      const ServiceResult<PMString> thumbnail =
          GetPanelServiceClient()->DownloadMediaItemThumbNail(mediaId, PMString("ImageViewer"), ignored);
      // A download that went unanswered is told by its cause; any other failure shows no preview.
      if (!AlertIfCallUnanswered(thumbnail.Outcome()) && thumbnail.Done()) file = *thumbnail;
      // A path that names no existing file is dropped, so the preview is not pointed at it.
      if (!file.IsEmpty() && !FileUtils::DoesFileExist(IDFile(file))) file = PMString();
    }
    // Without a file the cell stays selected and the information area is left as it was.
    if (!file.IsEmpty()) {
      ShowImageViewerInfoArea(kTrue);
      ShowInfoPreview(IDFile(file));
      ShowImageInfo(mediaId);
    }
  }
  // Reached on every left click, also when logged out or when the cell was already selected.
  InterfacePtr<IEventHandler> handler(QueryDefaultHandler());
  return handler ? handler->LButtonDn(event) : kFalse;
}

bool16 IVGenPanelEventHandler::RButtonDn(IEvent*) {
  if (IsLoggedIn() && IsSelected()) {
    InterfacePtr<IControlView> cell(this, kControlViewIID);
    if (cell) {
      cell->Unhilite();
      cell->Invalidate();
    }
    ShowImageViewerInfoArea(kFalse);
  }
  return kTrue;
}

bool16 IVGenPanelEventHandler::MouseDrag(IEvent* event) {
  InterfacePtr<IEventHandler> handler(QueryDefaultHandler());
  return handler ? handler->MouseDrag(event) : kFalse;
}
