/*
 * Carries out the drop of a rendition on a text frame: it checks the frame, reads its tags, has
 * the service client render to a file, applies that file and finally records the rendition id on
 * the frame. A step that fails ends the drop, so the id is written only after the rendition was
 * applied.
 */
#include "panels/RenderingDrop.h"

#include "CAlert.h"
#include "CmdUtils.h"
#include "FileUtils.h"
#include "ICommand.h"
#include "IPageItem.h"
#include "InterfacePtr.h"
#include "UIDList.h"
#include "UtilsBoss.h"
#include "document_builder/TextFrameThreads.h"
#include "document_sync/ItemListXml.h"
#include "document_sync/PageItemKind.h"
#include "document_sync/PageItemTags.h"
#include "document_sync/Render.h"
#include "panels/PanelServerAccess.h"
#include "plugin/FolionetID.h"
#include "plugin/IMTFacade.h"
#include "plugin/IMTOptions.h"
#include "plugin/MTFacade.h"
#include "service_client/Downloads.h"
#include "service_client/ServiceClient.h"

namespace {

PMString Option(const char* key) {
  InterfacePtr<IMTFacade> facade(QueryMTFacade());
  return facade ? facade->GetValue(PMString(key, kFalse)) : PMString();
}

bool IsTextFrame(const UIDRef& item) {
  if (!item.IsValid()) return false;
  InterfacePtr<IPageItemTypeUtils> types(UtilsBoss::QueryUtils<IPageItemTypeUtils>());
  return types && types->IsTextFrame(item);
}

// Writes the frame's "RenderingID" through the set-tag command; its error code is not looked at.
void TagRendering(const UIDRef& frame, const PMString& renderingId) {
  // The tag travels in the command's own options and the frame in its item list; both must be set
  // before the command is processed.
  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kMTSetScriptTagCmdBoss));
  if (!command) return;
  InterfacePtr<IMTOptions> tags(command, IID_IMTOPTIONS);
  if (!tags) return;
  tags->SetValue(PMString("RenderingID", kFalse), renderingId);
  command->SetItemList(UIDList(frame));
  CmdUtils::ProcessCommand(command);
}

}  // namespace

void DropRenderingOnPageItem(const UIDRef& document, const UIDRef& pageItem, const PMString& renderingId) {
  // The id comes from the drag and names the cache folder of the rendition.
  if (!downloads::IsSafePathComponent(downloads::NormalizeCacheId(renderingId))) return;
  ServiceClient* client = GetPanelServiceClient();
  // The comparison ignores case, so "True" counts as well. Without a facade the option is empty
  // and the result is kFalse.
  const bool16 highRes = Option("UseHighRes").Compare(kFalse, PMString("true", kFalse)) == 0 ? kTrue : kFalse;

  if (!IsTextFrame(pageItem)) {
    CAlert::WarningAlert(PMString(kFolionetStringPrefix "kMTDropHandler1StringKey"));
    return;
  }
  // In a thread of frames A, B and C, a drop on A passes because it has no previous frame, while B
  // and C are refused.
  if (StorySpansSeveralFrames(pageItem) && GetPreviousFrameInThread(pageItem).IsValid()) {
    CAlert::WarningAlert(PMString(kFolionetStringPrefix "kMTRenderingAssignmentDisallowed1"));
    return;
  }

  const PMString id = GetPageItemServerId(pageItem);
  const PMString kind = GetPageItemKind(pageItem);
  const PMString field = GetPageItemTag(pageItem, PMString(kFieldNameTagKey, kFalse));
  const PMString reference = GetPageItemTag(pageItem, PMString("ItemReferenceID", kFalse));
  PMString path;
  // One of the three values is enough: an empty id with a field name still renders by item. The
  // kind alone does not count, and then the frame's story XML is sent instead.
  if (!id.IsEmpty() || !field.IsEmpty() || !reference.IsEmpty()) {
    path = client->RenderItem(id, renderingId, kind, reference, field, highRes);
  } else {
    PMString story;
    GetFrameStoryXml(pageItem, story);
    path = client->RenderTextFrame(renderingId, kind, story, highRes);
  }
  // An empty path or a missing file ends the drop without an alert, leaving frame and tag as they
  // were.
  if (path.IsEmpty() || !FileUtils::DoesFileExist(IDFile(path))) return;

  if (!ApplyRenditionKeepingStyle(document, pageItem, IDFile(path))) {
    CAlert::InformationAlert(PMString(kFolionetStringPrefix "kMTDropHandler1StringKey"));
    return;
  }
  TagRendering(pageItem, renderingId);
}
