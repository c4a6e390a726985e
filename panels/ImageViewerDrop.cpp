#include "panels/ImageViewerDrop.h"

#include "CAlert.h"
#include "CmdUtils.h"
#include "FileUtils.h"
#include "ICommand.h"
#include "IHierarchy.h"
#include "IPageItem.h"
#include "InterfacePtr.h"
#include "UIDList.h"
#include "UtilsBoss.h"
#include "document_sync/PageItemTags.h"
#include "page_builder/ImagePlacement.h"
#include "panels/ImageViewerGrid.h"
#include "panels/PanelServerAccess.h"
#include "panels/PanelTrees.h"
#include "panels/TreeQueries.h"
#include "plugin/FolionetID.h"
#include "plugin/IMTOptions.h"
#include "plugin/PageItemCollections.h"
#include "service_client/Downloads.h"
#include "service_client/ServiceClient.h"

namespace {

// A graphic frame that is no text frame takes the media; anything else is left alone.
bool IsUsableFrame(const UIDRef& item) {
  if (!item.IsValid()) return false;
  InterfacePtr<IGraphicFrameData> frame(item, kGraphicFrameDataIID);
  if (!frame || !frame->IsGraphicFrame()) return false;
  InterfacePtr<IPageItemTypeUtils> types(UtilsBoss::QueryUtils<IPageItemTypeUtils>());
  return types && !types->IsTextFrame(item);
}

UIDRef FirstChild(const UIDRef& item) {
  InterfacePtr<IHierarchy> hierarchy(item, kHierarchyIID);
  if (!hierarchy || hierarchy->GetChildCount() == 0) return UIDRef();
  const UID child = hierarchy->GetChildUID(0);
  return child == kInvalidUID ? UIDRef() : UIDRef(item.GetDataBase(), child);
}

// Whether the frame shows a data field, so that a media item may not replace what it shows.
bool ShowsField(ServiceClient* client, const UIDRef& frame, bool hasContent, const PMString& serverId) {
  if (hasContent && !serverId.IsEmpty())
    return !client->GetDataFieldValue(serverId, PMString("Item Field", kFalse)).IsEmpty();
  return !GetPageItemTag(frame, PMString(kFieldNameTagKey, kFalse)).IsEmpty();
}

// Writes "QuorvaneMediaID" on the frame through the set-tag command; its error code.
ErrorCode TagMedia(const UIDRef& frame, const PMString& mediaId) {
  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kMTSetScriptTagCmdBoss));
  if (!command) return kFailure;
  InterfacePtr<IMTOptions> tags(command, IID_IMTOPTIONS);
  if (!tags) return kFailure;
  tags->SetValue(PMString("QuorvaneMediaID", kFalse), mediaId);
  command->SetItemList(UIDList(frame));
  return CmdUtils::ProcessCommand(command);
}

// Puts the file into the frame: a filled frame is relinked and its content keeps the server id it
// had, an empty frame gets the file placed and, when the frame is linked to the server, its new
// content the id of the first child of the frame's item in the main project tree. The tag
// follows only an image that is there.
void PutImageIntoFrame(const UIDRef& frame, bool hasContent, const PMString& serverId, const IDFile& file,
                       const PMString& mediaId) {
  const UIDRef content = FirstChild(frame);
  const PMString contentId = content.IsValid() ? GetPageItemServerId(content) : PMString();
  const bool16 done = hasContent ? RelinkFrameGraphic(frame, file) : PlaceImageInFrame(frame, file);
  if (!done) return;
  if (TagMedia(frame, mediaId) != kSuccess || serverId.IsEmpty()) return;
  const UIDRef image = FirstChild(frame);
  if (!image.IsValid()) return;
  SetPageItemServerId(image, hasContent ? contentId
                                        : GetNthChildId(serverId, 0, kMainPanelWidgetID, kProjectTreeWidgetID));
}

}  // namespace

void DropMediaItemOnPageItem(const UIDRef& pageItem, const PMPoint& point, const PMString& mediaId) {
  // The id comes from the drag and names a file of the image cache.
  if (!downloads::IsSafePathComponent(mediaId)) return;
  ServiceClient* client = GetPanelServiceClient();
  PMString path = FindCachedMediaFile(mediaId);
  if (path.IsEmpty()) path = client->DownloadMediaItem(mediaId, PMString("ImageViewer", kFalse));
  const bool haveFile = !path.IsEmpty() && FileUtils::DoesFileExist(IDFile(path));

  if (!IsUsableFrame(pageItem)) {
    (void)point;
    return;
  }
  InterfacePtr<IGraphicFrameData> frame(pageItem, kGraphicFrameDataIID);
  const bool hasContent = frame->HasContent();
  const PMString serverId = GetPageItemServerId(pageItem);
  if (ShowsField(client, pageItem, hasContent, serverId)) {
    CAlert::InformationAlert(PMString(kFolionetStringPrefix "kMTDropHandler1StringKey"));
    return;
  }
  if (!haveFile) return;
  PutImageIntoFrame(pageItem, hasContent, serverId, IDFile(path), mediaId);
}
