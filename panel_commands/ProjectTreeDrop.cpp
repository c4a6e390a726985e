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
#include "plugin_frame/OptionKeys.h"
#include "document_helpers/PageItemTags.h"
#include "document_sync/Render.h"
#include "panel_commands/BrowserCommands.h"
#include "panel_commands/ItemCreation.h"
#include "panel_commands/MainPanelButtons.h"
#include "panel_commands/ProjectTreeCommands.h"
#include "item_trees/PanelServerAccess.h"
#include "item_trees/PanelTrees.h"
#include "panels/ReviewTree.h"
#include "item_trees/TreeQueries.h"
#include "item_trees/FlowThreading.h"
#include "plugin_frame/FolionetID.h"
#include "plugin_frame/IMTFacade.h"
#include "plugin_frame/MTFacade.h"
#include "item_trees/PageItemCollections.h"
#include "service_client/ServiceClient.h"

namespace {

// Kinds of project-tree nodes that a library-browser node is never dropped onto.
constexpr const char* kNoLibraryTargetKinds =
    "P_TextFrame|P_ImageFrame|P_Line|P_Ellipse|P_Rectangle|P_Path|P_Script|P_Pattern|P_Image|P_Polygon|"
    "P_StickyNote|P_ContentMerge|ContentMerge|P_Text";
// Kinds of extension-browser nodes that the project tree takes.
constexpr const char* kDroppableExtensionKinds = "ContentMerge|Task|Pattern|P_MasterScript|P_Script";

PMString ProjectKind(const PMString& id) { return GetNodeItemType(id, kMainPanelWidgetID, kProjectTreeWidgetID); }
PMString ContentKind(const PMString& id) {
  return GetNodeItemType(id, kContentBrowserWidgetID, kContentItemsTreeWidgetID);
}
PMString LibraryKind(const PMString& id) { return GetNodeItemType(id, kLibraryBrowserWidgetID, kLibraryTreeWidgetID); }
PMString ExtensionKind(const PMString& id) {
  return GetNodeItemType(id, kExtensionBrowserWidgetID, kExtensionTreeWidgetID);
}

bool IsKind(const PMString& kind, const char* wanted) { return SameKind(kind, PMString(wanted)); }

void Information(const char* key) { CAlert::InformationAlert(PMString(key)); }

void SetDragItemId(const PMString& value) {
  InterfacePtr<IMTFacade> facade(QueryMTFacade());
  if (facade) facade->SetValue(PMString(kDragItemIdOptionKey), value);
}

// The copy-editing host's own rules: which dragged template goes onto which node, and a
// content-browser node only onto a page or snippet the user holds checked out.
bool CopyEditingHostTakes(ServiceClient* client, const PMString& draggedId, const PMString& targetId,
                          const PMString& targetKind, const PMString& contentKind) {
  const PMString templateName = client->GetItemTemplateName(draggedId);
  if (!IsKind(templateName, "P_Project") && !IsKind(targetKind, "P_Snippet")) {
    const bool ontoPage =
        IsKind(targetKind, "P_Page") && !KindIsOneOf("Workflow|State|P_MasterSnippet|P_Snippet", templateName);
    if (!ontoPage) {
      Information(kFolionetStringPrefix "kMTDropHandler1StringKey");
      return false;
    }
  }
  if (KindIsOneOf("P_Page|P_Snippet", targetKind) && !contentKind.IsEmpty() &&
      !client->CheckItemIsCheckedOut(targetId)) {
    Information(kFolionetStringPrefix "kItemWasNotCheckedOutBefore");
    return false;
  }
  return true;
}

// A text frame's own refusals: a frame dropped onto a frame that shows a field or has items of
// its own, and a master script or content merge onto a frame of a flow.
bool TextFrameTakes(ServiceClient* client, const PMString& draggedId, const PMString& targetId) {
  if (IsKind(ProjectKind(draggedId), "P_TextFrame")) {
    if (!client->GetDataFieldValue(targetId, PMString("Item Field")).IsEmpty()) {
      Information(kFolionetStringPrefix "kMTDropHandler44StringKey");
      return false;
    }
    if (GetNodeChildCount(targetId, kMainPanelWidgetID, kProjectTreeWidgetID) > 0) {
      const PMString first = GetNthChildId(targetId, 0, kMainPanelWidgetID, kProjectTreeWidgetID);
      Information(IsKind(ProjectKind(first), "P_Text") ? kFolionetStringPrefix "kMTDropHandler45StringKey"
                                                        : kFolionetStringPrefix "kMTDropHandler46StringKey");
      return false;
    }
  }
  const PMString flow = client->GetDataFieldValue(targetId, PMString("FlowName"));
  if (KindIsOneOf("P_MasterScript|ContentMerge", ExtensionKind(draggedId)) && !flow.IsEmpty()) {
    Information(kFolionetStringPrefix "kMTDropHandler44StringKey");
    return false;
  }
  return true;
}

// The front document holds the page that the node lies on in the project tree. A node without a
// page above it is on no page, also when an untagged page would match the empty id.
bool PageOfNodeIsOpen(const PMString& nodeId) {
  const PMString page = FindAncestorOfKind(nodeId, PMString("P_Page"), kMainPanelWidgetID, kProjectTreeWidgetID);
  if (page.IsEmpty() || !IsKind(ProjectKind(page), "P_Page")) return false;
  return FindPageItemByServerId(page) != kInvalidUID;
}

void RefreshNode(const PMString& id) { RefreshPageItemOfNode(id, kMainPanelWidgetID, kProjectTreeWidgetID); }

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
        RenderItemIntoDocument(targetId, kMainPanelWidgetID, kProjectTreeWidgetID);
        break;
      case DropStep::kRenderPage:
        // Only into the document the page belongs to, when it is open.
        if (BringDocumentOfNodeToFront(targetId, kMainPanelWidgetID, kProjectTreeWidgetID))
          RenderPageFromServer(targetId, kMainPanelWidgetID, kProjectTreeWidgetID);
        break;
      case DropStep::kSnapshotPage:
      case DropStep::kSnapshotDocument:
        if (!AddPageSnapshot(kMainPanelWidgetID, kProjectTreeWidgetID, targetId, step == DropStep::kSnapshotDocument,
                             draggedId))
          return true;
        break;
      case DropStep::kProjectRoot: {
        InterfacePtr<IMTFacade> facade(QueryMTFacade());
        if (facade) facade->SetValue(PMString(kProjectItemIDOptionKey), draggedId);
        ReloadProjectTree(PMString());
        ExpandTreeToItem(kMainPanelWidgetID, kProjectTreeWidgetID, draggedId, PMString("P_Page"));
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
  const PMString targetKind = ProjectKind(targetId);
  const PMString contentKind = ContentKind(draggedId);
  if (!contentKind.IsEmpty() && !KindIsOneOf("P_Page|P_Snippet", targetKind)) return false;
  const PMString extensionKind = ExtensionKind(draggedId);
  if (!extensionKind.IsEmpty() && !KindIsOneOf(kDroppableExtensionKinds, extensionKind)) return false;
  const PMString libraryKind = LibraryKind(draggedId);
  if (!libraryKind.IsEmpty() && KindIsOneOf(kNoLibraryTargetKinds, targetKind)) return false;
  return true;
}

namespace {

// The layout selection goes under the server page the target lies on (the target itself, or the
// page above a snippet): only from the document that page belongs to, only the items that stand on
// it there, and only while the user holds it. A snippet under no page (as a library holds them) is
// no page's.
bool SelectionMayGoUnderTargetsPage(const PMString& targetId) {
  const PMString page = FindAncestorOfKind(targetId, PMString("P_Page"), kMainPanelWidgetID, kProjectTreeWidgetID);
  if (page.IsEmpty() || !IsKind(ProjectKind(page), "P_Page")) return true;
  const UIDList selection = GetSelectedPageItems();
  if (selection.IsEmpty()) return true;  // the save says that nothing was selected
  if (!ClaimDocumentForSessionOrAlert(DocumentOf(selection.GetDataBase()))) return false;
  if (!FrontDocumentIsOfNodeOrAlert(page, kMainPanelWidgetID, kProjectTreeWidgetID)) return false;
  return ItemsMayGoUnderPageOrAlert(GetPanelServiceClient(), selection, page);
}

}  // namespace

ErrorCode DropSelectionOnProjectTreeNode(const PMString& targetId) {
  const PMString targetKind = ProjectKind(targetId);
  if (KindIsOneOf("P_Snippet|P_Page", targetKind) && !SelectionMayGoUnderTargetsPage(targetId)) return kFailure;
  if (IsKind(targetKind, "P_Snippet")) {
    if (SaveSelectionIntoSnippet(targetId) > 0) ReloadProjectTree(targetId);
    RefreshReviewTree(FrontDocument());
  } else if (IsKind(targetKind, "P_Page")) {
    if (SaveSelectionAsNewSnippets(targetId) > 0) ReloadProjectTree(targetId);
    RefreshReviewTree(FrontDocument());
  } else {
    CAlert::WarningAlert(PMString(kFolionetStringPrefix "kMTDropHandler1StringKey"));
  }
  return kFailure;
}

// clang-format off
const ProjectDropReply kProjectDropReplies[] = {
  {0,  AlertKind::kWarning,     kFolionetStringPrefix "kMTDropHandler1StringKey",  {DropStep::kAlert}},
  {2,  AlertKind::kInformation, kFolionetStringPrefix "kMTDropHandler13StringKey", {DropStep::kReloadProjectTree, DropStep::kReloadLibrary, DropStep::kAlert}},
  {3,  AlertKind::kInformation, kFolionetStringPrefix "kMTDropHandler4StringKey",  {DropStep::kReloadProjectTree, DropStep::kAlert}},
  {4,  AlertKind::kInformation, kFolionetStringPrefix "kMTDropHandler5StringKey",  {DropStep::kReloadLibrary, DropStep::kAlert}},
  {5,  AlertKind::kInformation, kFolionetStringPrefix "kMTDropHandler6StringKey",  {DropStep::kRenderItem, DropStep::kReloadProjectTree, DropStep::kAlert}},
  {6,  AlertKind::kInformation, kFolionetStringPrefix "kMTDropHandler7StringKey",  {DropStep::kAlert}},
  {7,  AlertKind::kInformation, kFolionetStringPrefix "kMTDropHandler8StringKey",  {DropStep::kAlert}},
  {9,  AlertKind::kNone,        nullptr,                          {DropStep::kProjectRoot}},
  {10, AlertKind::kInformation, kFolionetStringPrefix "kMTDropHandler10StringKey", {DropStep::kAlert, DropStep::kReloadProjectTree, DropStep::kReloadLibrary}},
  {11, AlertKind::kInformation, kFolionetStringPrefix "kMTDropHandler11StringKey", {DropStep::kAlert, DropStep::kReloadProjectTree, DropStep::kReloadLibrary}},
  {13, AlertKind::kInformation, kFolionetStringPrefix "kMTDropHandler13StringKey", {DropStep::kAlert, DropStep::kReloadProjectTree, DropStep::kReloadLibrary}},
  {14, AlertKind::kInformation, kFolionetStringPrefix "kMTDropHandler14StringKey", {DropStep::kSnapshotPage, DropStep::kReloadLibrary, DropStep::kAlert}},
  {15, AlertKind::kInformation, kFolionetStringPrefix "kMTDropHandler14StringKey", {DropStep::kSnapshotPage, DropStep::kReloadLibrary, DropStep::kAlert}},
  {16, AlertKind::kInformation, kFolionetStringPrefix "kMTDropHandler14StringKey", {DropStep::kSnapshotDocument, DropStep::kReloadLibrary, DropStep::kAlert}},
  {17, AlertKind::kInformation, kFolionetStringPrefix "kMTDropHandler14StringKey", {DropStep::kSnapshotDocument, DropStep::kReloadLibrary, DropStep::kAlert}},
  {18, AlertKind::kInformation, kFolionetStringPrefix "kMTDropHandler14StringKey", {DropStep::kSnapshotDocument, DropStep::kReloadLibrary, DropStep::kAlert}},
  {22, AlertKind::kInformation, kFolionetStringPrefix "kMTDropHandler18StringKey", {DropStep::kAlert}},
  {23, AlertKind::kInformation, kFolionetStringPrefix "kMTDropHandler19StringKey", {DropStep::kAlert}},
  {24, AlertKind::kInformation, kFolionetStringPrefix "kMTDropHandler19StringKey", {DropStep::kAlert}},
  {26, AlertKind::kNone,        nullptr,                          {DropStep::kFlowRefresh}},
  {27, AlertKind::kInformation, kFolionetStringPrefix "kMTDropHandler21StringKey", {DropStep::kReloadProjectTree, DropStep::kAlert}},
  {45, AlertKind::kWarning,     kFolionetStringPrefix "kMTDropHandler1StringKey",  {DropStep::kAlert}},
  {46, AlertKind::kWarning,     kFolionetStringPrefix "kMTDropHandler1StringKey",  {DropStep::kAlert}},
  {48, AlertKind::kInformation, kFolionetStringPrefix "kMTDropHandler34StringKey", {DropStep::kAlert}},
  {49, AlertKind::kInformation, kFolionetStringPrefix "kMTDropHandler35StringKey", {DropStep::kReloadProjectTree, DropStep::kAlert}},
  {52, AlertKind::kInformation, kFolionetStringPrefix "kMTDropHandler43StringKey", {DropStep::kRenderPage, DropStep::kReloadProjectTree, DropStep::kAlert}},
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
  const PMString libraryKind = LibraryKind(draggedId);
  const PMString targetKind = ProjectKind(targetId);
  const PMString contentKind = ContentKind(draggedId);
  ServiceClient* client = GetPanelServiceClient();

  if (IsHostProduct(HostProduct::kCopyEditing) && !CopyEditingHostTakes(client, draggedId, targetId, targetKind, contentKind))
    return kFailure;

  const bool16 mayWrite = client->CheckRequestedPrivelege(targetId, PMString("write"));
  if (!IsKind(libraryKind, "P_Project") && !mayWrite) {
    // A target another session deleted, or a question that failed, is told as what it is.
    if (!TellWhyRefused(client, targetId, kMainPanelWidgetID, kProjectTreeWidgetID))
      CAlert::ErrorAlert(PMString(kFolionetStringPrefix "kNoPermissionStringKey"));
    return kFailure;
  }

  if (IsKind(targetKind, "P_Page") && !KindIsOneOf("P_Snippet|P_MasterSnippet", libraryKind) && !contentKind.IsEmpty() &&
      client->CheckIfContentItem(draggedId)) {
    if (!client->CheckIfItemCanBeEdited(targetId)) {
      Information(kFolionetStringPrefix "kItemCantBeEdited");
      return kFailure;
    }
    if (CAlert::ModalAlert(PMString(kFolionetStringPrefix "kMTDropHandler42StringKey"), PMString("OK"), PMString("Cancel"), PMString(), 2,
                           CAlert::eQuestionIcon) != 1)
      return kFailure;
  }

  if (IsKind(targetKind, "P_TextFrame") && !TextFrameTakes(client, draggedId, targetId)) return kFailure;

  const int32 code = client->ProcessDragAndDropCommand(draggedId, targetId);
  if (!RunDropReply(ProjectDropReplyFor(code), draggedId, targetId)) return kFailure;
  SetDragItemId(PMString());
  return kSuccess;
}
