/*
 * Gets a field's picture into a graphic frame in two separate steps: FetchFieldImageFile yields a
 * path, and PutImageIntoFrame relinks or places that file, then writes the tags. The tag command
 * is made beforehand with NewTagCommand, filled by the drop and processed only once the picture is
 * in. An empty path stands for "no picture" between the steps, and the FrameImageResult tells how
 * far the second one came. The remaining functions are small tests and helpers for these steps.
 */
#include "drag_and_drop/FieldImageDrop.h"

#include "CAlert.h"
#include "CmdUtils.h"
#include "FileUtils.h"
#include "HostIds.h"
#include "ICommand.h"
#include "IHierarchy.h"
#include "IPageItem.h"
#include "InterfacePtr.h"
#include "UIDList.h"
#include "UtilsBoss.h"
#include "plugin_frame/OptionKeys.h"
#include "document_helpers/PageItemTags.h"
#include "page_builder/ImagePlacement.h"
#include "panels/ImageViewerGrid.h"
#include "item_trees/ItemTrees.h"
#include "item_trees/TreeQueries.h"
#include "plugin_frame/FolionetID.h"
#include "plugin_frame/MTFacade.h"
#include "item_trees/PageItemCollections.h"
#include "service_client/ServiceClient.h"

namespace {

// The frame's first child (its content), or the null reference.
UIDRef FirstChild(const UIDRef& frame) {
  InterfacePtr<IHierarchy> hierarchy(frame, kHierarchyIID);
  if (!hierarchy || hierarchy->GetChildCount() == 0) return UIDRef();
  const UID child = hierarchy->GetChildUID(0);
  return child == kInvalidUID ? UIDRef() : UIDRef(frame.GetDataBase(), child);
}

}  // namespace

const char* const kPictureMissingKey = kFolionetStringPrefix "kDropPictureMissingStringKey";
const char* const kPictureNotPlacedKey = kFolionetStringPrefix "kDropPictureNotPlacedStringKey";

// A failed tag command also passes without a warning here, since the picture itself went in.
void TellWhyNoPicture(FrameImageResult result) {
  if (result == FrameImageResult::kNoFile) CAlert::WarningAlert(PMString(kPictureMissingKey));
  if (result == FrameImageResult::kNotPut) CAlert::WarningAlert(PMString(kPictureNotPlacedKey));
}

InterfacePtr<ICommand> NewTagCommand(InterfacePtr<IMTOptions>* pairs) {
  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kMTSetScriptTagCmdBoss));
  if (command) pairs->reset(static_cast<IMTOptions*>(command->QueryInterface(IID_IMTOPTIONS)));
  // A command without its option store is given up as well, so a non-null answer means that pairs
  // can be written.
  if (!*pairs) return InterfacePtr<ICommand>();
  return command;
}

ErrorCode ProcessCommandOn(ICommand* command, const UIDRef& item) {
  // A null command counts as a failure, which PutImageIntoFrame reports as kTagFailed with the
  // picture already in the frame.
  if (!command) return kFailure;
  command->SetItemList(UIDList(item));
  return CmdUtils::ProcessCommand(command);
}

bool IsExistingFile(const PMString& path) {
  return !path.IsEmpty() && FileUtils::DoesFileExist(IDFile(path)) && !FileUtils::IsDirectory(IDFile(path));
}

bool UseHighResOption() {
  const PMString value = OptionValue(kUseHighResOptionKey);
  // "True" and "TRUE" count as set; "1" or an empty value does not.
  return value.Compare(kFalse, PMString("true", kFalse)) == 0;
}

bool IsTextFrameItem(const UIDRef& item) {
  InterfacePtr<IPageItemTypeUtils> types(UtilsBoss::QueryUtils<IPageItemTypeUtils>());
  // Also false for an invalid reference or when the host utility is missing, so false alone does
  // not prove a graphic frame.
  return item.IsValid() && types && types->IsTextFrame(item);
}

bool FrameHoldsContent(const UIDRef& frame) {
  InterfacePtr<IGraphicFrameData> data(frame, kGraphicFrameDataIID);
  return data && data->HasContent();
}

PMString FetchFieldImageFile(ServiceClient* client, const PMString& contentItemId, const PMString& fieldName,
                             const PMString& mediaId, ServiceOutcome* download) {
  // FindCachedMediaFile looks up only a media id that is a plain file name, the empty one not.
  const PMString cached = FindCachedMediaFile(mediaId);
  // A cached file is used even without a client, and *download then keeps whatever the caller put
  // there.
  if (!cached.IsEmpty()) return cached;
  if (!client) return PMString();
  const ServiceResult<PMString> downloaded =
      client->DownloadMediaItemByFieldName(contentItemId, fieldName, mediaId, PMString("ImageViewer", kFalse));
  if (download) *download = downloaded.Outcome();
  if (downloaded.Failed()) return PMString();
  const PMString& path = *downloaded;
  // A download can succeed and still name no existing file: the answer is then "" although
  // *download reports success.
  return IsExistingFile(path) ? path : PMString();
}

FrameImageResult PutImageIntoFrame(const FrameImage& image) {
  if (!IsExistingFile(image.file)) return FrameImageResult::kNoFile;
  const IDFile file(image.file);
  const bool linked = !image.frameServerId.IsEmpty();
  PMString childServerId;
  if (FrameHoldsContent(image.frame)) {
    // Read before the relink, because afterwards the first child may be another item and its
    // server id could no longer be asked for.
    childServerId = GetPageItemServerId(FirstChild(image.frame));
    if (!RelinkFrameGraphic(image.frame, file)) return FrameImageResult::kNotPut;
  } else {
    if (!PlaceImageInFrame(image.frame, file)) return FrameImageResult::kNotPut;
    // The placed picture stands for the first child of the frame's server item.
    if (linked) childServerId = GetNthChildId(image.frameServerId, 0, ItemTree::kProjectTree);
  }
  // The tags come after the picture, so a failed relink or placement leaves them untouched. A
  // failure here returns before the child's server id is written, with the picture staying in.
  if (ProcessCommandOn(image.tagCommand, image.frame) != kSuccess) return FrameImageResult::kTagFailed;
  if (linked) {
    // The first child is asked for again: an empty frame had none before, and a relinked one may
    // have a new one.
    const UIDRef content = FirstChild(image.frame);
    if (content.IsValid()) SetPageItemServerId(content, childServerId);
  }
  return FrameImageResult::kTagged;
}
