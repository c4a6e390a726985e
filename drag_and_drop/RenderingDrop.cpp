#include "drag_and_drop/RenderingDrop.h"

#include "CAlert.h"
#include "ICommand.h"
#include "ILayoutHitTest.h"
#include "InterfacePtr.h"
#include "document_helpers/TextFrameThreads.h"
#include "document_sync/ItemListXml.h"
#include "document_helpers/PageItemKind.h"
#include "document_helpers/PageItemTags.h"
#include "document_sync/HeldPages.h"
#include "document_sync/Render.h"
#include "page_builder/ImagePlacement.h"
#include "drag_and_drop/FieldImageDrop.h"
#include "drag_and_drop/DropFrame.h"
#include "drag_and_drop/HitTestHelper.h"
#include "item_trees/PanelServerAccess.h"
#include "server_alerts/CallAlerts.h"
#include "plugin_frame/FolionetID.h"
#include "plugin_frame/IMTOptions.h"
#include "service_client/Downloads.h"
#include "service_client/ServiceClient.h"

namespace {

// Writes the frame's "RenderingID" through the set-tag command; its error code is not looked at.
void TagRendering(const UIDRef& frame, const PMString& renderingId) {
  InterfacePtr<IMTOptions> tags;
  InterfacePtr<ICommand> command = NewTagCommand(&tags);
  if (!command) return;
  tags->SetValue(PMString("RenderingID", kFalse), renderingId);
  ProcessCommandOn(command, frame);
}

// The page item under the point in the front layout view; the null reference when none.
UIDRef PageItemUnder(const PMPoint& point) {
  InterfacePtr<ILayoutHitTest> hitTest(HitTestHelper::QueryFrontViewHitTest());
  InterfacePtr<IGraphicFrameData> frame(HitTestHelper().FindPageItemAtPoint(hitTest, point));
  return frame ? ::GetUIDRef(frame) : UIDRef();
}

}  // namespace

void DropRenderingOnPageItem(const UIDRef& document, const UIDRef& pageItem, const PMString& renderingId) {
  // The id comes from the drag and names the cache folder of the rendition.
  if (!downloads::IsSafePathComponent(downloads::NormalizeCacheId(renderingId))) return;
  ServiceClient* client = GetPanelServiceClient();
  const bool16 highRes = UseHighResOption() ? kTrue : kFalse;

  // Only a text frame takes a rendering.
  if (!IsTextFrameItem(pageItem)) {
    CAlert::WarningAlert(PMString(kFolionetStringPrefix "kItemCannotBeDroppedHereStringKey"));
    return;
  }
  // A locked one keeps its text, and the user reads why: its page is locked on the server or not
  // checked out, or the frame is locked in the document.
  if (IsPageItemLocked(pageItem)) {
    AlertWhyPageItemLocked(client, pageItem);
    return;
  }
  if (StorySpansSeveralFrames(pageItem) && GetPreviousFrameInThread(pageItem).IsValid()) {
    CAlert::WarningAlert(PMString(kFolionetStringPrefix "kRenderingNeedsFirstFrameStringKey"));
    return;
  }

  const PMString id = GetPageItemServerId(pageItem);
  const PMString kind = GetPageItemKind(pageItem);
  const PMString field = GetPageItemTag(pageItem, PMString(kFieldNameTagKey, kFalse));
  const PMString reference = GetPageItemTag(pageItem, PMString("ItemReferenceID", kFalse));
  const ServiceResult<PMString> rendered = [&] {
    if (!id.IsEmpty() || !field.IsEmpty() || !reference.IsEmpty())
      return client->RenderItem(id, renderingId, kind, reference, field, highRes);
    PMString story;
    GetFrameStoryXml(pageItem, story);
    return client->RenderTextFrame(renderingId, kind, story, highRes);
  }();
  if (rendered.Failed() || !IsExistingFile(*rendered)) {
    // A render that went unanswered, or that the server refused with a reason of its own, is told
    // by its cause, not as an item without content.
    if (!AlertIfCallFailedWithCause(rendered.Outcome()))
      CAlert::WarningAlert(PMString(kFolionetStringPrefix "kRenditionNotAvailableStringKey"));
    return;
  }
  const PMString& path = *rendered;

  if (!ApplyRenditionKeepingStyle(document, pageItem, IDFile(path))) {
    CAlert::InformationAlert(PMString(kFolionetStringPrefix "kItemCannotBeDroppedHereStringKey"));
    return;
  }
  TagRendering(pageItem, renderingId);
}

void DropRenderingAtPoint(const DropSite& site) {
  IDocument* document = site.layout ? site.layout->GetDocument() : nullptr;
  DropRenderingOnPageItem(document ? ::GetUIDRef(document) : UIDRef(), PageItemUnder(site.point), site.itemId);
}
