#include "drag_and_drop/CBFieldDrop.h"

#include "CAlert.h"
#include "HostIds.h"
#include "ICommand.h"
#include "ICursorMgr.h"
#include "IDocument.h"
#include "IGeometry.h"
#include "ILayer.h"
#include "IPageItem.h"
#include "ISpread.h"
#include "InterfacePtr.h"
#include "UIDList.h"
#include "document_helpers/TextFrameThreads.h"
#include "document_helpers/ItemKind.h"
#include "document_helpers/PageItemKind.h"
#include "document_helpers/PageItemTags.h"
#include "document_sync/Render.h"
#include "page_builder/ImagePlacement.h"
#include "page_builder/PageItemHelpers.h"
#include "drag_and_drop/FieldImageDrop.h"
#include "drag_and_drop/HitTestHelper.h"
#include "drag_and_drop/MediaPlacement.h"
#include "item_trees/PanelServerAccess.h"
#include "server_alerts/CallAlerts.h"
#include "item_trees/PageItemCollections.h"
#include "item_trees/ItemTrees.h"
#include "item_trees/TreeQueries.h"
#include "plugin_frame/FolionetID.h"
#include "plugin_frame/IMTOptions.h"
#include "service_client/ServiceClient.h"

namespace {

// Width and height of the text frame a text field dropped beside any text frame gets.
constexpr double kNewTextFrameSide = 112.0;

const char* const kDropRefusedKey = kFolionetStringPrefix "kItemCannotBeDroppedHereStringKey";
const char* const kRenditionMissingKey = kFolionetStringPrefix "kRenditionNotAvailableStringKey";
const char* const kFieldKindKey = kFolionetStringPrefix "kDropFieldKindStringKey";

// The page item under the point (pasteboard coordinates), climbed to its frame; the null
// reference for none.
UIDRef PageItemAtPoint(const PMPoint& point) {
  InterfacePtr<ILayoutHitTest> hitTest(HitTestHelper::QueryFrontViewHitTest());
  InterfacePtr<IGraphicFrameData> frame(HitTestHelper().FindPageItemAtPoint(hitTest, point));
  return frame ? ::GetUIDRef(frame) : UIDRef();
}

// A frame of the layout (graphic or text, not a plain shape) that is no text frame.
bool IsGraphicFrameForImage(const UIDRef& item) {
  InterfacePtr<IGraphicFrameData> frame(item, kGraphicFrameDataIID);
  return frame && frame->IsGraphicFrame() && !IsTextFrameItem(item);
}

void AddFieldPairs(IMTOptions* pairs, const DropSite& site) {
  pairs->SetValue(PMString("QuorvaneFieldname", kFalse), site.dataItemId);
  pairs->SetValue(PMString("ItemReferenceID", kFalse), site.selectedProjectItemId);
  pairs->SetValue(PMString("ItemReferenceDisplayName", kFalse), site.displayName);
}

// A new text frame of 112 x 112 points whose left-top corner is the drop point, on the layout's
// active layer of the layout's spread (the spread under the point).
UIDRef NewTextFrameAt(const DropSite& site) {
  IDocument* document = site.layout ? site.layout->GetDocument() : nullptr;
  if (!document) return UIDRef();
  const UIDRef spreadRef = site.layout->GetSpreadRef();
  InterfacePtr<ISpread> spread(spreadRef, kSpreadIID);
  InterfacePtr<ILayerList> layers(::GetUIDRef(document), kLayerListIID);
  if (!spread || !layers) return UIDRef();
  const UID layer = spread->QueryLayer(layers->GetActiveLayerUID());
  if (layer == kInvalidUID) return UIDRef();
  // New items take their bounds in the spread's coordinates; the drop point is a pasteboard point.
  const PMPoint corner = TransformMatrices::Inverse(spread->GetInnerToPasteboardMatrix()).Transform(site.point);
  const PMRect bounds(corner.X(), corner.Y(), corner.X() + kNewTextFrameSide, corner.Y() + kNewTextFrameSide);
  return CreateTextFrameInBounds(UIDRef(spreadRef.GetDataBase(), layer), bounds, 1, kFalse, 12.0);
}

// Ends a text drop that placed nothing: a frame the drop made for the text goes again, and the
// user reads why.
// The text was not placed: a frame made for it goes again, and the user reads why (the cause of a
// call that went unanswered, else the key's warning).
void TextNotPlaced(const UIDRef& frame, bool isNew, const char* key, const ServiceOutcome& call = ServiceOutcome()) {
  if (isNew) DeletePageItems(UIDList(frame));
  // A server that refused the call with a reason of its own is told by that reason.
  if (!AlertIfCallFailedWithCause(call)) CAlert::WarningAlert(PMString(key));
}

void DropTextField(const DropSite& site, bool modifier) {
  const UIDRef under = PageItemAtPoint(site.point);
  UIDRef target;
  bool isNew = false;
  if (IsTextFrameItem(under)) {
    if (IsPageItemLocked(under)) {
      CAlert::WarningAlert(PMString(kDropRefusedKey));
      return;
    }
    target = under;
  } else {
    target = NewTextFrameAt(site);
    if (!target.IsValid()) {
      CAlert::WarningAlert(PMString(kDropRefusedKey));
      return;
    }
    isNew = true;
  }
  if (StorySpansSeveralFrames(target)) {
    const UIDRef first = GetFirstFrameOfStory(target);
    if (first.IsValid()) target = first;
  }

  const PMString serverId = GetPageItemServerId(target);
  const PMString renderingId = GetPageItemTag(target, PMString("RenderingID", kFalse));
  PMString fieldTag = GetPageItemTag(target, PMString("QuorvaneFieldname", kFalse));
  const PMString kind = GetPageItemKind(target);

  ServiceClient* client = GetPanelServiceClient();
  const ServiceResult<PMString> rendered = client->RenderItem(serverId, renderingId, kind, site.selectedProjectItemId,
                                                              site.dataItemId, UseHighResOption() ? kTrue : kFalse);
  if (rendered.Failed() || !IsExistingFile(*rendered)) {
    TextNotPlaced(target, isNew, kRenditionMissingKey, rendered.Outcome());
    return;
  }
  const PMString& path = *rendered;
  IDocument* document = site.layout ? site.layout->GetDocument() : nullptr;
  if (!document || !ApplyRenditionToTextFrame(::GetUIDRef(document), target, !isNew, IDFile(path))) {
    TextNotPlaced(target, isNew, kDropRefusedKey);
    return;
  }

  InterfacePtr<IMTOptions> pairs;
  InterfacePtr<ICommand> command = NewTagCommand(&pairs);
  if (!command) return;
  // A frame whose server item holds static text becomes a field only when the user asks for it.
  if (!serverId.IsEmpty()) {
    const PMString child = GetNthChildId(serverId, 0, ItemTree::kProjectTree);
    if (!child.IsEmpty() &&
        GetNodeItemKind(child, ItemTree::kProjectTree) == ItemKind::kText) {
      if (modifier) {
        fieldTag = site.dataItemId;
        pairs->SetValue(PMString("StaticToDynamic", kFalse), PMString("true", kFalse));
      } else {
        fieldTag = PMString();
      }
    }
  }
  if (!fieldTag.IsEmpty() || isNew || modifier) AddFieldPairs(pairs.get(), site);
  ProcessCommandOn(command, target);
}

void DropImageField(const DropSite& site, bool qrField, bool modifier) {
  const UIDRef under = PageItemAtPoint(site.point);
  const bool intoFrame = IsGraphicFrameForImage(under);
  // A locked frame keeps its picture: it is refused before anything is fetched.
  if (intoFrame && IsPageItemLocked(under)) {
    CAlert::WarningAlert(PMString(kDropRefusedKey));
    return;
  }
  ServiceClient* client = GetPanelServiceClient();
  // A question or download that went unanswered or that the server refused with a reason of its own
  // places nothing and tags nothing: its cause is told.
  PMString mediaId;
  if (!qrField) {
    const ServiceResult<PMString> media = client->GetMediaItemIDByFieldName(site.selectedProjectItemId, site.itemId);
    if (AlertIfCallFailedWithCause(media.Outcome())) return;
    mediaId = *media;
  }
  ServiceOutcome download;
  const PMString file = FetchFieldImageFile(client, site.selectedProjectItemId, site.itemId, mediaId, &download);
  if (file.IsEmpty() && AlertIfCallFailedWithCause(download)) return;

  if (!intoFrame) {
    // Without a picture no frame is made: an empty frame at the point would show nothing.
    if (file.IsEmpty()) {
      CAlert::WarningAlert(PMString(kPictureMissingKey));
      return;
    }
    const UIDRef placed = PlaceFileInFrame(IDFile(file), site.point);
    if (!placed.IsValid()) {
      CAlert::WarningAlert(PMString(kPictureNotPlacedKey));
      return;
    }
    InterfacePtr<IMTOptions> pairs;
    InterfacePtr<ICommand> command = NewTagCommand(&pairs);
    if (!command) return;
    AddFieldPairs(pairs.get(), site);
    ProcessCommandOn(command, placed);
    return;
  }

  const PMString serverId = GetPageItemServerId(under);
  InterfacePtr<IMTOptions> pairs;
  InterfacePtr<ICommand> command = NewTagCommand(&pairs);
  if (!command) return;
  const bool withContent = FrameHoldsContent(under);
  InterfacePtr<ITagStore> tagStore(under, kTagStoreIID);
  // A frame with content and no server id that keeps no tags gets an empty tag command.
  if (!(withContent && serverId.IsEmpty() && !tagStore)) {
    PMString fieldValue = GetPageItemTag(under, PMString("QuorvaneFieldname", kFalse));
    if (!serverId.IsEmpty()) {
      const ServiceResult<PMString> field = client->GetDataFieldValue(serverId, PMString("Item Field", kFalse));
      if (AlertIfCallFailedWithCause(field.Outcome())) return;
      fieldValue = *field;
    }
    const PMString mediaKey("QuorvaneMediaID", kFalse);
    if (!fieldValue.IsEmpty()) {
      AddFieldPairs(pairs.get(), site);
      if (!(withContent && serverId.IsEmpty())) pairs->SetValue(mediaKey, PMString());
    } else if (modifier && !site.dataItemId.IsEmpty() && !site.selectedProjectItemId.IsEmpty()) {
      AddFieldPairs(pairs.get(), site);
      pairs->SetValue(mediaKey, PMString());
    } else if (!qrField) {
      pairs->SetValue(mediaKey, mediaId);
    } else {
      CAlert::InformationAlert(PMString(kDropRefusedKey));
      return;
    }
  }
  TellWhyNoPicture(PutImageIntoFrame({under, serverId, file, command.get()}));
}

// The modifier key held at the drop (the host's modifier state 1).
bool DropModifierHeld() { return GetKBSCModifierKeys() == 1; }

}  // namespace

ErrorCode DropContentBrowserField(const DropSite& site) {
  const bool modifier = DropModifierHeld();
  const ItemKind kind = GetNodeItemKind(site.itemId, ItemTree::kContentFields);
  switch (kind) {
    case ItemKind::kTextField:
      DropTextField(site, modifier);
      break;
    case ItemKind::kImageField:
    case ItemKind::kQrCodeImage:
      DropImageField(site, kind == ItemKind::kQrCodeImage, modifier);
      break;
    default:
      // A number, a template field or a field the tree does not know: nothing to place.
      CAlert::WarningAlert(PMString(kFieldKindKey));
      break;
  }
  return kSuccess;
}
