#include "drag_and_drop/CBItemDrop.h"

#include "CAlert.h"
#include "HostIds.h"
#include "ICommand.h"
#include "IDocument.h"
#include "IPageItem.h"
#include "InterfacePtr.h"
#include "UIDList.h"
#include "UtilsBoss.h"
#include "document_helpers/TextFrameThreads.h"
#include "document_helpers/PageItemKind.h"
#include "document_helpers/PageItemTags.h"
#include "document_sync/Render.h"
#include "page_builder/ImagePlacement.h"
#include "drag_and_drop/FieldImageDrop.h"
#include "drag_and_drop/HitTestHelper.h"
#include "plugin_frame/HostProduct.h"
#include "item_trees/PanelServerAccess.h"
#include "server_alerts/CallAlerts.h"
#include "plugin_frame/FolionetID.h"
#include "item_trees/PageItemCollections.h"
#include "service_client/ServiceClient.h"

namespace {

// The object under the point as the hit test finds it, not climbed; the null reference for none.
UIDRef HitItemAtPoint(const PMPoint& point) {
  InterfacePtr<ILayoutHitTest> hitTest(HitTestHelper::QueryFrontViewHitTest());
  InterfacePtr<IGeometry> hit(HitTestHelper().FindHitItemAtPoint(hitTest, point));
  return hit ? ::GetUIDRef(hit) : UIDRef();
}

bool IsGroup(const UIDRef& item) {
  InterfacePtr<IPageItemTypeUtils> types(UtilsBoss::QueryUtils<IPageItemTypeUtils>());
  return item.IsValid() && types && types->IsGroup(item);
}

// A frame the dropped item's picture goes into: an image frame, or an empty graphic frame.
bool TakesPicture(const UIDRef& leaf) {
  InterfacePtr<IPageItemTypeUtils> types(UtilsBoss::QueryUtils<IPageItemTypeUtils>());
  if (types && types->IsGraphicFrame(leaf)) return true;
  InterfacePtr<IGraphicFrameData> frame(leaf, kGraphicFrameDataIID);
  return frame && frame->IsGraphicFrame() && !frame->HasContent();
}

// One drop over the leaves of the group, with the tag command made once: pairs added to it stay
// for the later leaves.
class ItemDrop {
 public:
  ItemDrop(const DropSite& site, ICommand* command, IMTOptions* pairs)
      : fSite(site), fCommand(command), fPairs(pairs), fClient(GetPanelServiceClient()) {
    IDocument* document = site.layout ? site.layout->GetDocument() : nullptr;
    if (document) fDocument = ::GetUIDRef(document);
  }

  // False when the drop stops here.
  bool Leaf(const UIDRef& leaf) {
    if (StorySpansSeveralFrames(leaf) && GetPreviousFrameInThread(leaf).IsValid()) return true;
    const PMString serverId = GetPageItemServerId(leaf);
    const PMString fieldTag = GetPageItemTag(leaf, PMString("QuorvaneFieldname", kFalse));
    const PMString renderingId = GetPageItemTag(leaf, PMString("RenderingID", kFalse));
    const PMString kind = GetPageItemKind(leaf);
    if (IsPageItemLocked(leaf)) {
      if (IsHostProduct(HostProduct::kCopyEditing)) {
        if (serverId.IsEmpty()) return true;
        CAlert::InformationAlert(PMString(kFolionetStringPrefix "kItemWasNotCheckedOutBefore"));
        return false;
      }
      // A locked frame keeps what it shows on either host.
      fLockedLeft = true;
      return true;
    }
    if (fieldTag.IsEmpty()) return LeafWithoutField(leaf, serverId, kind);
    if (IsTextFrameItem(leaf) && !Render(leaf, serverId, renderingId, kind, fieldTag)) return !Stopped();
    if (TakesPicture(leaf)) {
      const ServiceResult<PMString> media = fClient->GetMediaItemIDByFieldName(fSite.itemId, fieldTag);
      if (Unanswered(media.Outcome())) return false;
      ServiceOutcome download;
      const PMString file = FetchFieldImageFile(fClient, fSite.itemId, fieldTag, *media, &download);
      if (file.IsEmpty() && Unanswered(download)) return false;
      const FrameImageResult put = PutImageIntoFrame({leaf, serverId, file, fCommand});
      // A leaf whose picture did not arrive keeps its content and its item reference.
      if (put == FrameImageResult::kNoFile || put == FrameImageResult::kNotPut) {
        if (fPictureFailed == FrameImageResult::kTagged) fPictureFailed = put;
        return true;
      }
    }
    TagWithItem(leaf);
    return true;
  }

  // Whether the drop ended at a call that went unanswered.
  bool Stopped() const { return fUnanswered.Status() != CallStatus::kDone; }

  // Once the leaves are done, or the drop ended at a call that went unanswered: what was left
  // undone, each reason said once, and the cause of the unanswered call.
  void TellWhatWasLeft() const {
    if (Stopped()) AlertCallFailed(fUnanswered);
    if (fLockedLeft) CAlert::WarningAlert(PMString(kFolionetStringPrefix "kDropLockedFramesStringKey"));
    if (fRenderFailed) CAlert::WarningAlert(PMString(kFolionetStringPrefix "kRenditionNotAvailableStringKey"));
    TellWhyNoPicture(fPictureFailed);
  }

 private:
  // Renders the leaf's text for the dropped item keeping its paragraph style; false when no file
  // came or the rendition failed.
  bool Render(const UIDRef& leaf, const PMString& serverId, const PMString& renderingId, const PMString& kind,
              const PMString& fieldName) {
    const ServiceResult<PMString> rendered = fClient->RenderItem(serverId, renderingId, kind, fSite.itemId, fieldName,
                                                                 UseHighResOption() ? kTrue : kFalse);
    if (Unanswered(rendered.Outcome())) return false;
    const PMString& path = *rendered;
    if (IsExistingFile(path) && fDocument.IsValid() && ApplyRenditionKeepingStyle(fDocument, leaf, IDFile(path)))
      return true;
    fRenderFailed = true;
    return false;
  }

  // Only a text frame whose server item has a content-merge child is rendered with the dropped
  // item as rendering and content.
  // False when a call went unanswered.
  bool LeafWithoutField(const UIDRef& leaf, const PMString& serverId, const PMString& kind) {
    if (!IsTextFrameItem(leaf)) return true;
    const ServiceResult<PMString> child = fClient->GetFrameChildId(serverId, FrameChildWireText(ItemKind::kContentMerge));
    if (Unanswered(child.Outcome())) return false;
    if (child.value().IsEmpty()) return true;
    if (!Render(leaf, serverId, fSite.itemId, kind, PMString())) return !Stopped();
    TagWithItem(leaf);
    return true;
  }

  // A call that went unanswered (no answer, the session ended) ends the drop: the leaves after it
  // are not asked about, and its cause is told.
  bool Unanswered(const ServiceOutcome& call) {
    if (!CallWentUnanswered(call)) return false;
    fUnanswered = call;
    return true;
  }

  void TagWithItem(const UIDRef& leaf) {
    fPairs->SetValue(PMString("ItemReferenceID", kFalse), fSite.itemId);
    fPairs->SetValue(PMString("ItemReferenceDisplayName", kFalse), fSite.displayName);
    ProcessCommandOn(fCommand, leaf);
  }

  const DropSite& fSite;
  ICommand* fCommand;
  IMTOptions* fPairs;
  ServiceClient* fClient;
  UIDRef fDocument;
  bool fLockedLeft = false;
  bool fRenderFailed = false;
  FrameImageResult fPictureFailed = FrameImageResult::kTagged;  // kNoFile or kNotPut once one failed
  ServiceOutcome fUnanswered;  // the call that went unanswered; done while none did
};

}  // namespace

bool IsGroupAtPoint(const PMPoint& point) { return IsGroup(HitItemAtPoint(point)); }

ErrorCode DropContentBrowserItem(const DropSite& site) {
  const UIDRef group = HitItemAtPoint(site.point);
  if (!IsGroup(group)) return kSuccess;
  InterfacePtr<IMTOptions> pairs;
  InterfacePtr<ICommand> command = NewTagCommand(&pairs);
  if (!command) return kSuccess;
  ItemDrop drop(site, command.get(), pairs.get());
  const UIDList leaves = FlattenGroup(group);
  for (int32 i = 0; i < leaves.Length(); ++i) {
    if (drop.Leaf(leaves.GetRef(i))) continue;
    if (drop.Stopped()) drop.TellWhatWasLeft();
    return kSuccess;
  }
  drop.TellWhatWasLeft();
  return kSuccess;
}
