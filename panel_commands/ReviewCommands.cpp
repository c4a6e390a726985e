#include "panel_commands/ReviewCommands.h"

#include "CAlert.h"
#include "FileUtils.h"
#include "HostIds.h"
#include "IDataBase.h"
#include "IDocument.h"
#include "IObserver.h"
#include "IPageItem.h"
#include "ISelection.h"
#include "InterfacePtr.h"
#include "UIDList.h"
#include "UtilsBoss.h"
#include "server_alerts/DocumentServerAlerts.h"
#include "panel_commands/MenuStates.h"
#include "document_helpers/StringHelpers.h"
#include "plugin_frame/OptionKeys.h"
#include "document_helpers/PageItemTags.h"
#include "document_sync/Render.h"
#include "page_builder/ImagePlacement.h"
#include "drag_and_drop/FieldImageDrop.h"
#include "panels/ImageViewerGrid.h"
#include "item_trees/PageItemRecord.h"
#include "item_trees/PanelServerAccess.h"
#include "server_alerts/CallAlerts.h"
#include "panels/RVDataModel.h"
#include "panels/ReviewTree.h"
#include "item_trees/TreeQueries.h"
#include "plugin_frame/FolionetID.h"
#include "plugin_frame/ISelectionSuite.h"
#include "plugin_frame/MTFacade.h"
#include "item_trees/PageItemCollections.h"
#include "service_client/ServiceClient.h"

namespace {

// Detaches the document's observer for as long as it lives, so that the renders and placements
// of the update do not rebuild the review tree under the command; attached again on every path.
class ObserverDetached {
 public:
  explicit ObserverDetached(IObserver* observer) : fObserver(observer) { fObserver->AutoDetach(); }
  ~ObserverDetached() { fObserver->AutoAttach(); }
  ObserverDetached(const ObserverDetached&) = delete;
  ObserverDetached& operator=(const ObserverDetached&) = delete;

 private:
  IObserver* fObserver;
};

bool FileExists(const PMString& path) { return !path.IsEmpty() && FileUtils::DoesFileExist(IDFile(path)); }

// What the update needs of a frame's node, copied out: a render may rebuild the tree.
struct FrameToUpdate {
  PMString item;
  PMString field;
  PMString renderingId;
  ItemKind kind;
  UIDRef pageItem;
};

// Why a frame kept what it showed; kUpdated when it took the server's content. kCallFailed: a
// call of its update (the render, the picture's media id or download) failed, told by its cause.
enum class FrameUpdate { kUpdated, kLocked, kNoRendition, kNoPicture, kNotTaken, kGone, kCallFailed };

// A frame's update with the call that failed it (done unless the result is kCallFailed).
struct FrameUpdated {
  FrameUpdate result;
  ServiceOutcome failed;
};

// The update's result, kCallFailed (with the call) when the call failed: a call the server did not
// answer or refused has no rendition or picture to say nothing of.
FrameUpdated Unless(const ServiceOutcome& call, FrameUpdate otherwise) {
  if (call.Failed() && call.Status() != CallStatus::kNotDownloaded) return {FrameUpdate::kCallFailed, call};
  return {otherwise, ServiceOutcome()};
}

// Why a frame kept what it showed, as the string table says it.
const char* FrameUpdateReasonKey(FrameUpdate result) {
  switch (result) {
    case FrameUpdate::kLocked: return kFolionetStringPrefix "kMTFrameLockedStringKey";
    case FrameUpdate::kNoRendition: return kFolionetStringPrefix "kMTFrameNoRenditionStringKey";
    case FrameUpdate::kNoPicture: return kFolionetStringPrefix "kMTFrameNoPictureStringKey";
    case FrameUpdate::kNotTaken: return kFolionetStringPrefix "kMTFrameContentNotTakenStringKey";
    case FrameUpdate::kGone: return kFolionetStringPrefix "kMTFrameGoneStringKey";
    case FrameUpdate::kCallFailed:
    case FrameUpdate::kUpdated: break;
  }
  return "";
}

// Renders the text frame again from the server, keeping its paragraph style. A frame whose story
// is locked is not rendered at all: it could not take the text.
FrameUpdated UpdateTextFrame(ServiceClient* client, IDocument* document, const FrameToUpdate& frame) {
  if (IsFrameStoryInsertLocked(frame.pageItem)) return {FrameUpdate::kLocked, ServiceOutcome()};
  const bool useHighRes = OptionValue(kUseHighResOptionKey).Compare(kFalse, PMString("true", kFalse)) == 0;
  // An unlinked frame ("tempID" in the tree) is rendered with an empty item id.
  const ServiceResult<PMString> rendered =
      client->RenderItem(GetPageItemServerId(frame.pageItem), frame.renderingId, WireText(frame.kind), frame.item,
                         frame.field, useHighRes ? kTrue : kFalse);
  // A render that failed brought no rendition: the frame keeps what it showed and is named so, with
  // the render's cause when its call failed.
  if (rendered.Failed() || !FileExists(*rendered)) return Unless(rendered.Outcome(), FrameUpdate::kNoRendition);
  const PMString& path = *rendered;
  return {ApplyRenditionKeepingStyle(::GetUIDRef(document), frame.pageItem, IDFile(path)) ? FrameUpdate::kUpdated
                                                                                           : FrameUpdate::kNotTaken,
          ServiceOutcome()};
}

// Gives the image frame the field's image: the cached media file, else a download. A frame that
// holds an image is relinked to it, an empty one gets it placed. Without a file nothing changes.
FrameUpdated UpdateImageFrame(ServiceClient* client, const FrameToUpdate& frame) {
  const ServiceResult<PMString> media = client->GetMediaItemIDByFieldName(frame.item, frame.field);
  // A media id that could not be read fetches no picture on a guess.
  if (media.Failed()) return Unless(media.Outcome(), FrameUpdate::kNoPicture);
  ServiceOutcome download;
  const PMString local = FetchFieldImageFile(client, frame.item, frame.field, *media, &download);
  if (local.IsEmpty()) return Unless(download, FrameUpdate::kNoPicture);
  InterfacePtr<IGraphicFrameData> data(frame.pageItem, kGraphicFrameDataIID);
  const bool16 taken = data && data->HasContent() ? RelinkFrameGraphic(frame.pageItem, IDFile(local))
                                                   : PlaceImageInFrame(frame.pageItem, IDFile(local));
  return {taken ? FrameUpdate::kUpdated : FrameUpdate::kNotTaken, ServiceOutcome()};
}

FrameUpdated UpdateFrame(ServiceClient* client, IDocument* document, const FrameToUpdate& frame) {
  IDataBase* db = frame.pageItem.GetDataBase();
  if (db != ::GetDataBase(document) || !db->IsValidUID(frame.pageItem.GetUID()))
    return {FrameUpdate::kGone, ServiceOutcome()};
  switch (frame.kind) {
    case ItemKind::kTextFrame:
      return UpdateTextFrame(client, document, frame);
    case ItemKind::kImageFrame:
    case ItemKind::kEmptyImageFrame:
      return UpdateImageFrame(client, frame);
    default:
      return {FrameUpdate::kUpdated, ServiceOutcome()};  // other kinds show no content of the field: they are only selected
  }
}

// The frame as the user knows it (its kind and name; a frame gone from the document has no name
// left), the field it shows, and why it kept what it showed.
PMString FrameNamed(const FrameToUpdate& frame, const FrameUpdated& update) {
  const FrameUpdate result = update.result;
  const PMString shown = result == FrameUpdate::kGone ? PageItemKindShown(frame.kind) : PageItemShown(frame.pageItem);
  PMString reason(FrameUpdateReasonKey(result));
  reason.Translate();
  if (result == FrameUpdate::kCallFailed)
    reason = KeyTextWithParameters(kFolionetStringPrefix "kMTFrameCallFailedStringKey", {CallFailureReason(update.failed)});
  PMString text = KeyTextWithParameters(kFolionetStringPrefix "kMTFrameNotUpdatedStringKey", {shown, frame.field, reason});
  text.SetTranslatable(kFalse);
  return text;
}

}  // namespace

void SetReviewNodeStatus(RVDataNode* node, ITreeViewMgr* manager, bool16 updated) {
  if (!node) return;
  const bool text = node->GetPageItemKind() == ItemKind::kTextFrame;
  node->fIconId = updated ? (text ? 313 : 312) : (text ? 343 : 342);
  if (manager) manager->NodeChanged(MakeProjectTVNodeID(node->GetItemID()), kFalse, kFalse);
}

void UpdateSelectedFramesFromServer(const PMString& nodeId) {
  IDocument* document = GetFrontDocument();
  if (!document) return;
  InterfacePtr<IObserver> observer(document, IID_IMTDOCUMENTOBSERVER);
  if (!observer) return;
  const ObserverDetached detached(observer);
  if (nodeId.IsEmpty()) return;

  ReviewTreeView tree;
  if (!tree.Complete()) return;
  auto* model = dynamic_cast<RVDataModel*>(tree.model.get());
  if (!model || !model->FindReviewNode(nodeId)) return;
  if (OptionValue(kUsernameOptionKey).IsEmpty()) return;
  // The frames are updated only from the server the document belongs to.
  if (!ClaimDocumentForSessionOrAlert(::GetUIDRef(document))) return;
  ServiceClient* client = GetPanelServiceClient();

  K2Vector<PMString> ids;
  const bool group = model->GetParentId(nodeId) == model->GetRootId();
  if (group) {
    const ServiceResult<ItemOnServer> content = AskItemOnServer(client, nodeId);
    if (ItemOnServerAnswer(content) == ItemOnServer::kUnanswered) {
      AlertCallFailed(content.Outcome());
      return;
    }
    if (*content == ItemOnServer::kGone) {
      CAlert::WarningAlert(PMString(kFolionetStringPrefix "kMTContentItemDoesNotExistsItemStringKey"));
      return;
    }
    tree.manager->ExpandNode(MakeProjectTVNodeID(nodeId));
    for (int32 i = 0; i < model->GetChildCount(nodeId); ++i) ids.push_back(model->GetNthChildId(nodeId, i));
  } else {
    ids.push_back(nodeId);
  }

  K2Vector<PMString> missing;
  K2Vector<PMString> notUpdated;
  ServiceOutcome lastFailed;  // the latest call of a frame's update that failed
  IDataBase* db = ::GetDataBase(document);
  UIDList frames(db);
  for (const PMString& id : ids) {
    const RVDataNode* node = model->FindReviewNode(id);
    if (!node) break;
    const FrameToUpdate frame{node->GetItemReferenceID(), node->GetFieldName(), node->GetRenderingID(),
                              node->GetPageItemKind(), node->GetPageItemRef()};
    // A question the server does not answer says nothing of the frame's field: the update stops
    // there, and the user is told why.
    CallFailures calls;
    const bool present = calls.Take(client->CheckIfItemExist(frame.item)) && calls.Take(client->HasField(frame.item, frame.field));
    if (AlertIfCallsFailed(calls)) break;
    if (!present) {
      missing.push_back(id);
      continue;
    }
    if (frame.pageItem.GetDataBase() == db) frames.Append(frame.pageItem.GetUID());
    const FrameUpdated result = UpdateFrame(client, document, frame);
    const bool updated = result.result == FrameUpdate::kUpdated;
    if (!updated) notUpdated.push_back(FrameNamed(frame, result));
    if (result.result == FrameUpdate::kCallFailed) lastFailed = result.failed;
    SetReviewNodeStatus(model->FindReviewNode(id), tree.manager, updated ? kTrue : kFalse);
  }

  if (!missing.empty()) {
    for (const PMString& id : missing) SetReviewNodeStatus(model->FindReviewNode(id), tree.manager, kFalse);
    const char* key = !group                ? kFolionetStringPrefix "kFieldGoneFrameNotUpdatedStringKey"
                      : missing.size() > 1 ? kFolionetStringPrefix "kFieldsGoneFramesNotUpdatedStringKey"
                                           : kFolionetStringPrefix "kFieldGoneOneFrameNotUpdatedStringKey";
    CAlert::WarningAlert(PMString(key));
  }
  // Frames whose field exists but that kept what they showed: how many, in one warning that names
  // each and why.
  if (!notUpdated.empty()) {
    PMString count;
    count.AppendNumber(static_cast<int32>(notUpdated.size()));
    PMString list;
    list.SetTranslatable(kFalse);
    for (const PMString& named : notUpdated) {
      if (!list.IsEmpty()) list.Append(PMString("; ", kFalse));
      list.Append(named);
    }
    CAlert::WarningAlert(KeyTextWithParameters(kFolionetStringPrefix "kMTFramesNotUpdatedStringKey", {count, list}));
    FollowSessionEnded(lastFailed);
  }
  SelectPageItems(frames, kTrue);
}

void ShowSelectedFrameInReviewTree() {
  ReviewTreeView tree;
  if (!tree.Complete()) return;
  tree.controller->DeselectAll(kTrue, kTrue);
  InterfacePtr<ISelectionUtils> utils(UtilsBoss::QueryUtils<ISelectionUtils>());
  InterfacePtr<ISelectionSuite> suite(utils ? static_cast<ISelectionSuite*>(utils->QuerySuite(IID_ISELECTIONSUITE))
                                            : nullptr);
  if (!suite) {
    CAlert::InformationAlert(PMString(kFolionetStringPrefix "kNoSelectedFrameInDocStringKey"));
    return;
  }
  if (suite->IsSelectionEmpty()) return;
  const UIDList selected = suite->GetSelectedItems();
  if (selected.IsEmpty()) return;
  const UIDRef item = selected.GetRef(0);
  PMString id = GetPageItemServerId(item);
  if (id.IsEmpty()) id = PageItemRecord::TemporaryId(item);
  // A second frame of the same server id has a node of its own.
  const auto* node = dynamic_cast<const RVDataNode*>(tree.model->GetNode(id));
  if (node && node->GetPageItemRef() != item) {
    id = RVDataModel::DuplicateFrameId(id, item);
    node = dynamic_cast<const RVDataNode*>(tree.model->GetNode(id));
  }
  if (!node) return;
  const NodeID_rv nodeId = MakeProjectTVNodeID(id);
  tree.controller->Select(nodeId, kTrue, kTrue);
  tree.controller->ScrollToNode(nodeId);
}
