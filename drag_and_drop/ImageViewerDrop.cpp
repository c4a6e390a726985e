#include "drag_and_drop/ImageViewerDrop.h"

#include "CAlert.h"
#include "IPageItem.h"
#include "ILayoutHitTest.h"
#include "InterfacePtr.h"
#include "document_helpers/PageItemTags.h"
#include "page_builder/ImagePlacement.h"
#include "drag_and_drop/FieldImageDrop.h"
#include "panels/ImageViewerGrid.h"
#include "drag_and_drop/MediaPlacement.h"
#include "drag_and_drop/DropFrame.h"
#include "drag_and_drop/HitTestHelper.h"
#include "item_trees/PanelServerAccess.h"
#include "server_alerts/CallAlerts.h"
#include "plugin_frame/FolionetID.h"
#include "service_client/Downloads.h"
#include "service_client/ServiceClient.h"

namespace {

// A graphic frame that is no text frame takes the media; anything else is left alone.
bool IsUsableFrame(const UIDRef& item) {
  if (!item.IsValid()) return false;
  InterfacePtr<IGraphicFrameData> frame(item, kGraphicFrameDataIID);
  if (!frame || !frame->IsGraphicFrame()) return false;
  return !IsTextFrameItem(item);
}

// Whether the frame shows a data field, so that a media item may not replace what it shows. The
// server's answer, or the outcome of a question that went unanswered, which says nothing of it.
ServiceResult<bool> ShowsField(ServiceClient* client, const UIDRef& frame, bool hasContent, const PMString& serverId) {
  if (hasContent && !serverId.IsEmpty()) {
    const ServiceResult<PMString> field = client->GetDataFieldValue(serverId, PMString("Item Field", kFalse));
    return {field.Outcome(), !field.value().IsEmpty()};
  }
  return {ServiceOutcome(), !GetPageItemTag(frame, PMString(kFieldNameTagKey, kFalse)).IsEmpty()};
}

// The page item under the point in the front layout view; the null reference when none.
UIDRef PageItemUnder(const PMPoint& point) {
  InterfacePtr<ILayoutHitTest> hitTest(HitTestHelper::QueryFrontViewHitTest());
  InterfacePtr<IGraphicFrameData> frame(HitTestHelper().FindPageItemAtPoint(hitTest, point));
  return frame ? ::GetUIDRef(frame) : UIDRef();
}

}  // namespace

void DropMediaItemOnPageItem(const UIDRef& pageItem, const PMPoint& point, const PMString& mediaId) {
  // The id comes from the drag and names a file of the image cache.
  if (!downloads::IsSafePathComponent(mediaId)) return;
  const bool intoFrame = IsUsableFrame(pageItem);
  // A locked frame keeps its picture: it is refused before anything is fetched.
  if (intoFrame && IsPageItemLocked(pageItem)) {
    CAlert::WarningAlert(PMString(kFolionetStringPrefix "kItemCannotBeDroppedHereStringKey"));
    return;
  }
  ServiceClient* client = GetPanelServiceClient();
  PMString path = FindCachedMediaFile(mediaId);
  if (path.IsEmpty()) {
    // A download that went unanswered, or that the server refused with a reason of its own, places
    // nothing: its cause is told.
    const ServiceResult<PMString> downloaded = client->DownloadMediaItem(mediaId, PMString("ImageViewer", kFalse));
    if (AlertIfCallFailedWithCause(downloaded.Outcome())) return;
    path = *downloaded;
  }

  if (!intoFrame) {
    // Without a file no empty frame is made.
    if (!IsExistingFile(path)) {
      TellWhyNoPicture(FrameImageResult::kNoFile);
      return;
    }
    if (!PlaceMediaFileInFrame(IDFile(path), mediaId, point).IsValid()) TellWhyNoPicture(FrameImageResult::kNotPut);
    return;
  }
  const PMString serverId = GetPageItemServerId(pageItem);
  const ServiceResult<bool> showsField = ShowsField(client, pageItem, FrameHoldsContent(pageItem), serverId);
  if (AlertIfCallFailedWithCause(showsField.Outcome())) return;
  if (*showsField) {
    CAlert::InformationAlert(PMString(kFolionetStringPrefix "kItemCannotBeDroppedHereStringKey"));
    return;
  }
  InterfacePtr<IMTOptions> tags;
  InterfacePtr<ICommand> tagCommand = NewTagCommand(&tags);
  if (!tagCommand) return;
  tags->SetValue(PMString("QuorvaneMediaID", kFalse), mediaId);
  TellWhyNoPicture(PutImageIntoFrame(FrameImage{pageItem, serverId, path, tagCommand}));
}

void DropMediaItemAtPoint(const DropSite& site) {
  DropMediaItemOnPageItem(PageItemUnder(site.point), site.point, site.itemId);
}
