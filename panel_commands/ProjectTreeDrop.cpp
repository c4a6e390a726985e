#include "panel_commands/ProjectTreeDrop.h"

#include <vector>

#include "CAlert.h"
#include "IDocument.h"
#include "UIDList.h"
#include "UIDRef.h"
#include "document_helpers/DocumentHelpers.h"
#include "document_sync/HeldPages.h"
#include "document_sync/NewServerItems.h"
#include "item_trees/DocumentServer.h"
#include "server_alerts/DocumentServerAlerts.h"
#include "plugin_frame/OptionKeys.h"
#include "document_helpers/PageItemTags.h"
#include "document_helpers/StringHelpers.h"
#include "document_sync/Render.h"
#include "panel_commands/BrowserCommands.h"
#include "panel_commands/ItemCreation.h"
#include "panel_commands/MainPanelButtons.h"
#include "panel_commands/ProjectTreeCommands.h"
#include "item_trees/PanelServerAccess.h"
#include "server_alerts/CallAlerts.h"
#include "item_trees/ItemTrees.h"
#include "panels/ReviewTree.h"
#include "item_trees/TreeQueries.h"
#include "server_alerts/TreeAlerts.h"
#include "item_trees/FlowThreading.h"
#include "plugin_frame/FolionetID.h"
#include "plugin_frame/IMTFacade.h"
#include "plugin_frame/MTFacade.h"
#include "item_trees/PageItemCollections.h"
#include "item_trees/ProjectTVDataNode.h"
#include "service_client/ServiceClient.h"

namespace {

using K = ItemKind;
// Kinds of project-tree nodes that a library-browser node is never dropped onto.
constexpr ItemKindSet kNoLibraryTargetKinds{
    K::kTextFrame, K::kImageFrame, K::kLine,  K::kEllipse,    K::kRectangle,    K::kPath, K::kScript,
    K::kPattern,   K::kImage,      K::kPolygon, K::kStickyNote, K::kContentMerge, K::kContentMergeNode, K::kText};
// Kinds of extension-browser nodes that the project tree takes.
constexpr ItemKindSet kDroppableExtensionKinds{K::kContentMergeNode, K::kTask, K::kPatternNode, K::kMasterScript,
                                               K::kScript};

// A node of a tree as a drop reads it: whether the tree holds it with a kind at all, and its kind
// (kUnknown for one the plug-in does not know).
struct NodeKind {
  bool held = false;
  ItemKind kind = ItemKind::kUnknown;
};
NodeKind KindIn(const PMString& id, ItemTree tree) {
  const ProjectTVDataNode* node = FindTreeNode(id, tree);
  if (!node || node->GetItemType().IsEmpty()) return NodeKind();
  return NodeKind{true, node->GetItemKind()};
}
ItemKind ProjectKind(const PMString& id) { return GetNodeItemKind(id, ItemTree::kProjectTree); }
NodeKind ContentKind(const PMString& id) { return KindIn(id, ItemTree::kContentItems); }
NodeKind LibraryKind(const PMString& id) { return KindIn(id, ItemTree::kLibraryBrowser); }
NodeKind ExtensionKind(const PMString& id) { return KindIn(id, ItemTree::kExtensionBrowser); }

void Information(const char* key) { CAlert::InformationAlert(PMString(key)); }

void SetDragItemId(const PMString& value) {
  InterfacePtr<IMTFacade> facade(QueryMTFacade());
  if (facade) facade->SetValue(PMString(kDragItemIdOptionKey), value);
}

// The copy-editing host's own rules: which dragged template goes onto which node, and a
// content-browser node only onto a page or snippet the user holds checked out.
bool CopyEditingHostTakes(ServiceClient* client, const PMString& draggedId, const PMString& targetId,
                          ItemKind targetKind, bool fromContentBrowser) {
  const ServiceResult<PMString> draggedKind = client->GetItemTemplateName(draggedId);
  if (AlertIfCallFailed(draggedKind.Outcome())) return false;
  const ItemKind dragged = ParseItemKind(*draggedKind);
  if (dragged != ItemKind::kProject && targetKind != ItemKind::kSnippet) {
    constexpr ItemKindSet kNeverOntoPage{K::kWorkflow, K::kState, K::kMasterSnippet, K::kSnippet};
    const bool ontoPage = targetKind == ItemKind::kPage && !kNeverOntoPage.Contains(dragged);
    if (!ontoPage) {
      Information(kFolionetStringPrefix "kItemCannotBeDroppedHereStringKey");
      return false;
    }
  }
  if ((targetKind == ItemKind::kPage || targetKind == ItemKind::kSnippet) && fromContentBrowser) {
    const ServiceResult<bool16> held = client->CheckItemIsCheckedOut(targetId);
    if (AlertIfCallFailed(held.Outcome())) return false;
    if (!*held) {
      Information(kFolionetStringPrefix "kItemWasNotCheckedOutBefore");
      return false;
    }
  }
  return true;
}

// A text frame's own refusals: a frame dropped onto a frame that shows a field or has items of
// its own, and a master script or content merge onto a frame of a flow.
bool TextFrameTakes(ServiceClient* client, const PMString& draggedId, const PMString& targetId) {
  if (ProjectKind(draggedId) == ItemKind::kTextFrame) {
    const ServiceResult<PMString> field = client->GetDataFieldValue(targetId, PMString("Item Field"));
    // An unread field is no empty one: the frame may show a field.
    if (AlertIfCallFailed(field.Outcome())) return false;
    if (!field.value().IsEmpty()) {
      Information(kFolionetStringPrefix "kFrameAlreadyShowsContentStringKey");
      return false;
    }
    // Unread items are no absent ones: the frame may hold items of its own.
    const ServiceResult<int32> held = CountNodeChildren(targetId, ItemTree::kProjectTree);
    if (AlertIfCallFailed(held.Outcome())) return false;
    if (*held > 0) {
      const PMString first = GetNthChildId(targetId, 0, ItemTree::kProjectTree);
      Information(ProjectKind(first) == ItemKind::kText ? kFolionetStringPrefix "kFrameAlreadyHoldsTextStringKey"
                                                         : kFolionetStringPrefix "kFrameAlreadyHoldsItemsStringKey");
      return false;
    }
  }
  const ItemKind extension = ExtensionKind(draggedId).kind;
  if (extension != ItemKind::kMasterScript && extension != ItemKind::kContentMergeNode) return true;
  const ServiceResult<PMString> flow = client->GetDataFieldValue(targetId, PMString("FlowName"));
  // An unread flow name is no empty one: the frame may be of a flow.
  if (AlertIfCallFailed(flow.Outcome())) return false;
  if (!flow.value().IsEmpty()) {
    Information(kFolionetStringPrefix "kFrameAlreadyShowsContentStringKey");
    return false;
  }
  return true;
}

// The front document holds the page that the node lies on in the project tree. A node without a
// page above it is on no page, also when an untagged page would match the empty id.
bool PageOfNodeIsOpen(const PMString& nodeId) {
  const PMString page = FindAncestorIdOfKind(nodeId, ItemKind::kPage, ItemTree::kProjectTree);
  if (page.IsEmpty()) return false;
  return FindPageItemByServerId(page) != kInvalidUID;
}

void RefreshNode(const PMString& id) { RefreshPageItemOfNode(id, ItemTree::kProjectTree); }

// After the server moved a frame within or into a flow: the dragged frame and the target are
// refreshed from the server, then every frame of the dragged frame's flow, and the flow threaded
// again from the target. False when it stopped before the threading.
bool RefreshFlowAfterDrop(const PMString& draggedId, const PMString& targetId) {
  IDocument* document = FrontDocument();
  if (!document) {
    Information(kFolionetStringPrefix "kOpenMasterFirstStringKey");
    return false;
  }
  if (!PageOfNodeIsOpen(draggedId)) return false;
  RefreshNode(draggedId);
  if (PageOfNodeIsOpen(targetId)) RefreshNode(targetId);
  const UIDRef dragged = SelectPageItemByServerId(draggedId);
  if (!dragged.IsValid()) return false;
  const PMString flow = GetPageItemTag(dragged, PMString("FlowName"));
  const UIDList frames = FilterPageItemsByFlowName(CollectDocumentPageItems(::GetUIDRef(document), kFalse), flow);
  if (frames.IsEmpty()) return false;
  // The ids are read before any refresh: a refresh replaces its frame, so the list's later
  // entries must not be read after one.
  std::vector<PMString> ids;
  for (int32 i = 0; i < frames.Length(); ++i) ids.push_back(GetPageItemTag(frames.GetRef(i), PMString("QuorvaneID")));
  for (const PMString& id : ids)
    if (PageOfNodeIsOpen(id)) RefreshNode(id);
  LinkFlowTextFrames(targetId, document);
  return true;
}

// Runs the reply's steps; false when a flow refresh stopped early.
bool RunDropReply(const ProjectDropReply& reply, const PMString& draggedId, const PMString& targetId) {
  for (DropStep step : reply.steps) {
    switch (step) {
      case DropStep::kEnd: return true;
      case DropStep::kAlert: ShowAlertOfKind(reply.alert, reply.key); break;
      case DropStep::kReloadProjectTree: ReloadProjectTree(targetId); break;
      case DropStep::kReloadLibrary: ReloadLibraryBrowser(targetId); break;
      case DropStep::kRenderItem:
        RenderItemIntoDocument(targetId, ItemTree::kProjectTree);
        break;
      case DropStep::kRenderPage:
        // Only into the document the page belongs to, when it is open.
        if (BringDocumentOfNodeToFront(targetId, ItemTree::kProjectTree))
          RenderPageFromServer(targetId, ItemTree::kProjectTree);
        break;
      case DropStep::kSnapshotPage:
      case DropStep::kSnapshotDocument:
        if (!AddPageSnapshot(ItemTree::kProjectTree, targetId, step == DropStep::kSnapshotDocument,
                             draggedId))
          return true;
        break;
      case DropStep::kProjectRoot: {
        InterfacePtr<IMTFacade> facade(QueryMTFacade());
        if (facade) facade->SetValue(PMString(kProjectItemIDOptionKey), draggedId);
        ReloadProjectTree(PMString());
        ExpandTreeToItem(ItemTree::kProjectTree, draggedId, ItemKind::kPage);
        break;
      }
      case DropStep::kFlowRefresh:
        if (!RefreshFlowAfterDrop(draggedId, targetId)) return false;
        break;
    }
  }
  return true;
}

}  // namespace

bool ProjectTreeNodeTakesNode(const PMString& draggedId, const PMString& targetId) {
  if (draggedId.IsEmpty()) return true;
  const ItemKind targetKind = ProjectKind(targetId);
  if (ContentKind(draggedId).held && targetKind != ItemKind::kPage && targetKind != ItemKind::kSnippet) return false;
  const NodeKind extension = ExtensionKind(draggedId);
  if (extension.held && !kDroppableExtensionKinds.Contains(extension.kind)) return false;
  if (LibraryKind(draggedId).held && kNoLibraryTargetKinds.Contains(targetKind)) return false;
  return true;
}

namespace {

// The layout selection goes under the server page the target lies on (the target itself, or the
// page above a snippet): only from the document that page belongs to, only the items that stand on
// it there, and only while the user holds it. A snippet under no page (as a library holds them) is
// no page's.
bool SelectionMayGoUnderTargetsPage(const PMString& targetId) {
  const PMString page = FindAncestorIdOfKind(targetId, ItemKind::kPage, ItemTree::kProjectTree);
  if (page.IsEmpty()) return true;
  const UIDList selection = GetSelectedPageItems();
  if (selection.IsEmpty()) return true;  // the save says that nothing was selected
  if (!ClaimDocumentForSessionOrAlert(DocumentOf(selection.GetDataBase()))) return false;
  if (!FrontDocumentIsOfNodeOrAlert(page, ItemTree::kProjectTree)) return false;
  return ItemsMayGoUnderPageOrAlert(GetPanelServiceClient(), selection, page);
}

}  // namespace

ErrorCode DropSelectionOnProjectTreeNode(const PMString& targetId) {
  switch (ProjectKind(targetId)) {
    case ItemKind::kSnippet:
      if (!SelectionMayGoUnderTargetsPage(targetId)) return kFailure;
      if (SaveSelectionIntoSnippet(targetId) > 0) ReloadProjectTree(targetId);
      RefreshReviewTree(FrontDocument());
      break;
    case ItemKind::kPage:
      if (!SelectionMayGoUnderTargetsPage(targetId)) return kFailure;
      if (SaveSelectionAsNewSnippets(targetId) > 0) ReloadProjectTree(targetId);
      RefreshReviewTree(FrontDocument());
      break;
    default: {
      // The user reads why, and which items were not saved, as a drop onto a page they do not
      // stand on tells it.
      const UIDList selection = GetSelectedPageItems();
      std::vector<PMString> names;
      for (int32 i = 0; i < selection.Length(); ++i) names.push_back(PageItemShownName(selection.GetRef(i)));
      CAlert::WarningAlert(KeyTextWithNames(kFolionetStringPrefix "kSelectionOntoPageOrSnippetStringKey", names));
      break;
    }
  }
  return kFailure;
}

// clang-format off
const ProjectDropReply kProjectDropReplies[] = {
  {0,  AlertKind::kWarning,     kFolionetStringPrefix "kItemCannotBeDroppedHereStringKey",  {DropStep::kAlert}},
  {2,  AlertKind::kInformation, kFolionetStringPrefix "kItemCopiedStringKey", {DropStep::kReloadProjectTree, DropStep::kReloadLibrary, DropStep::kAlert}},
  {3,  AlertKind::kInformation, kFolionetStringPrefix "kItemMovedStringKey",  {DropStep::kReloadProjectTree, DropStep::kAlert}},
  {4,  AlertKind::kInformation, kFolionetStringPrefix "kItemMovedIntoLibraryStringKey",  {DropStep::kReloadLibrary, DropStep::kAlert}},
  {5,  AlertKind::kInformation, kFolionetStringPrefix "kItemPlacedAndRenderedStringKey",  {DropStep::kRenderItem, DropStep::kReloadProjectTree, DropStep::kAlert}},
  {6,  AlertKind::kInformation, kFolionetStringPrefix "kItemAlreadyThereStringKey",  {DropStep::kAlert}},
  {7,  AlertKind::kInformation, kFolionetStringPrefix "kItemCannotMoveIntoItselfStringKey",  {DropStep::kAlert}},
  {9,  AlertKind::kNone,        nullptr,                          {DropStep::kProjectRoot}},
  {10, AlertKind::kInformation, kFolionetStringPrefix "kMasterSnippetAddedStringKey", {DropStep::kAlert, DropStep::kReloadProjectTree, DropStep::kReloadLibrary}},
  {11, AlertKind::kInformation, kFolionetStringPrefix "kSoftTextAddedStringKey", {DropStep::kAlert, DropStep::kReloadProjectTree, DropStep::kReloadLibrary}},
  {13, AlertKind::kInformation, kFolionetStringPrefix "kItemCopiedStringKey", {DropStep::kAlert, DropStep::kReloadProjectTree, DropStep::kReloadLibrary}},
  {14, AlertKind::kInformation, kFolionetStringPrefix "kSnapshotMadeStringKey", {DropStep::kSnapshotPage, DropStep::kReloadLibrary, DropStep::kAlert}},
  {15, AlertKind::kInformation, kFolionetStringPrefix "kSnapshotMadeStringKey", {DropStep::kSnapshotPage, DropStep::kReloadLibrary, DropStep::kAlert}},
  {16, AlertKind::kInformation, kFolionetStringPrefix "kSnapshotMadeStringKey", {DropStep::kSnapshotDocument, DropStep::kReloadLibrary, DropStep::kAlert}},
  {17, AlertKind::kInformation, kFolionetStringPrefix "kSnapshotMadeStringKey", {DropStep::kSnapshotDocument, DropStep::kReloadLibrary, DropStep::kAlert}},
  {18, AlertKind::kInformation, kFolionetStringPrefix "kSnapshotMadeStringKey", {DropStep::kSnapshotDocument, DropStep::kReloadLibrary, DropStep::kAlert}},
  {22, AlertKind::kInformation, kFolionetStringPrefix "kPageCheckedOutByOtherStringKey", {DropStep::kAlert}},
  {23, AlertKind::kInformation, kFolionetStringPrefix "kItemCheckedOutByOtherStringKey", {DropStep::kAlert}},
  {24, AlertKind::kInformation, kFolionetStringPrefix "kItemCheckedOutByOtherStringKey", {DropStep::kAlert}},
  {26, AlertKind::kNone,        nullptr,                          {DropStep::kFlowRefresh}},
  {27, AlertKind::kInformation, kFolionetStringPrefix "kContentItemLinkedStringKey", {DropStep::kReloadProjectTree, DropStep::kAlert}},
  {45, AlertKind::kWarning,     kFolionetStringPrefix "kItemCannotBeDroppedHereStringKey",  {DropStep::kAlert}},
  {46, AlertKind::kWarning,     kFolionetStringPrefix "kItemCannotBeDroppedHereStringKey",  {DropStep::kAlert}},
  {48, AlertKind::kInformation, kFolionetStringPrefix "kTemplateDoesNotFitPageStringKey", {DropStep::kAlert}},
  {49, AlertKind::kInformation, kFolionetStringPrefix "kTemplateAppliedStringKey", {DropStep::kReloadProjectTree, DropStep::kAlert}},
  {52, AlertKind::kInformation, kFolionetStringPrefix "kPageRenderedAgainStringKey", {DropStep::kRenderPage, DropStep::kReloadProjectTree, DropStep::kAlert}},
};
// clang-format on
const size_t kProjectDropReplyCount = sizeof(kProjectDropReplies) / sizeof(kProjectDropReplies[0]);

ProjectDropReply ProjectDropReplyFor(int32 code) {
  for (const ProjectDropReply& row : kProjectDropReplies)
    if (row.code == code) return row;
  return ProjectDropReply{code, AlertKind::kNone, nullptr, {DropStep::kEnd}};
}

ErrorCode DropNodeOnProjectTreeNode(const PMString& targetId) {
  const PMString draggedId = OptionValue(kDragItemIdOptionKey);
  if (draggedId.IsEmpty()) return kFailure;
  const ItemKind libraryKind = LibraryKind(draggedId).kind;
  const ItemKind targetKind = ProjectKind(targetId);
  const bool fromContentBrowser = ContentKind(draggedId).held;
  ServiceClient* client = GetPanelServiceClient();

  if (IsHostProduct(HostProduct::kCopyEditing) && !CopyEditingHostTakes(client, draggedId, targetId, targetKind, fromContentBrowser))
    return kFailure;

  const ServiceResult<bool16> mayWrite = client->CheckRequestedPrivelege(targetId, PMString("write"));
  const bool writable = mayWrite.Done() && *mayWrite;
  if (libraryKind != ItemKind::kProject && !writable) {
    // A target another session deleted, or a question that failed, is told as what it is.
    if (!TellWhyRefused(client, targetId, mayWrite.Outcome(), ItemTree::kProjectTree))
      CAlert::ErrorAlert(PMString(kFolionetStringPrefix "kNoPermissionStringKey"));
    return kFailure;
  }

  if (targetKind == ItemKind::kPage && libraryKind != ItemKind::kSnippet && libraryKind != ItemKind::kMasterSnippet &&
      fromContentBrowser) {
    // An unanswered question is no "not a content item": the drop stops and the cause is told.
    const ServiceResult<bool16> content = client->CheckIfContentItem(draggedId);
    if (AlertIfCallFailed(content.Outcome())) return kFailure;
    if (*content) {
      const ServiceResult<bool16> editable = client->CheckIfItemCanBeEdited(targetId);
      if (AlertIfCallFailed(editable.Outcome())) return kFailure;
      if (!*editable) {
        Information(kFolionetStringPrefix "kItemCantBeEdited");
        return kFailure;
      }
      if (CAlert::ModalAlert(PMString(kFolionetStringPrefix "kPlaceContentItemQuestionStringKey"), PMString("OK"), PMString("Cancel"),
                             PMString(), 2, CAlert::eQuestionIcon) != 1)
        return kFailure;
    }
  }

  if (targetKind == ItemKind::kTextFrame && !TextFrameTakes(client, draggedId, targetId)) return kFailure;

  const ServiceResult<int32> code = client->ProcessDragAndDropCommand(draggedId, targetId);
  // A drop whose answer was lost may have been done: the target is read again before that is told.
  if (RereadIfMayHaveBeenDone(code.Outcome(), [&targetId] { ReloadProjectTree(targetId); })) return kFailure;
  // Any other failed call dropped nothing: it is told by its cause, not as one of the server's answers.
  if (AlertIfCallFailed(code.Outcome())) return kFailure;
  if (!RunDropReply(ProjectDropReplyFor(*code), draggedId, targetId)) return kFailure;
  SetDragItemId(PMString());
  return kSuccess;
}
