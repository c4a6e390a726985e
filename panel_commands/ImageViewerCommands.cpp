/*
 * Keeps the image viewer's tree and thumbnail grid in step with the server and the tree's
 * selection. A reload first brings the tree up to date, then hands over to the folder display,
 * which works from the node selected at that moment and not from the id the reload was given.
 * Browsing and finding fill the same grid through one call, told apart by the search text: empty
 * for browsing, the user's words for a find.
 */
#include "panel_commands/ImageViewerCommands.h"

#include "AcquireWaitCursor.h"
#include "CAlert.h"
#include "HostIds.h"
#include "IControlView.h"
#include "InterfacePtr.h"
#include "panel_commands/CommandSupport.h"
#include "plugin_frame/OptionKeys.h"
#include "dialogs/ModalDialogs.h"
#include "document_helpers/ItemKind.h"
#include "panels/ImageViewerGrid.h"
#include "item_trees/PanelServerAccess.h"
#include "server_alerts/CallAlerts.h"
#include "item_trees/ItemTrees.h"
#include "item_trees/ProjectTVDataNode.h"
#include "item_trees/TreeQueries.h"
#include "panels/TreeViews.h"
#include "plugin_frame/FolionetID.h"
#include "panels/PanelWidgets.h"
#include "service_client/ServiceClient.h"

namespace {
constexpr int32 kFindDialogViewID = 252;
}  // namespace

void ReloadImageViewer(PMString itemId) {
  ShowImageViewerInfoArea(kFalse);
  PanelTreeView tree(ItemTree::kImageViewer);
  if (!tree.model || !tree.manager) return;
  // The logged-out case comes before the controller check because emptying the tree and grid needs
  // only the model and manager.
  if (OptionValue(kUsernameOptionKey).IsEmpty()) {
    ClearTreeItems(ItemTree::kImageViewer);
    tree.manager->ChangeRoot(kFalse);
    ClearThumbnailGrid();
    return;
  }
  if (!tree.controller) return;
  ServiceClient* client = GetPanelServiceClient();
  if (itemId.IsEmpty() || itemId == GetTreeRootId(ItemTree::kImageViewer)) {
    const ServiceResult<PMString> root = client->GetImagesLibraryStartNodeId();
    // A start-node question that went unanswered is told: the tree, its buttons and the grid stay.
    if (AlertIfCallFailed(root.Outcome())) return;
    // Without a start node the tree is emptied and the grid keeps what it shows.
    if ((*root).IsEmpty()) {
      ClearTreeItems(ItemTree::kImageViewer);
      tree.manager->ChangeRoot(kFalse);
      return;
    }
    const ServiceOutcome read = SetTreeRoot(*root, ItemTree::kImageViewer);
    // The view is told of the new root before a failed read is reported, so it doesn't go on
    // showing the former root.
    tree.manager->ChangeRoot(kFalse);
    if (AlertIfCallFailed(read)) return;
  } else if (const ServiceResult<ItemOnServer> state = AskItemOnServer(client, itemId); ItemOnServerAnswer(state) == ItemOnServer::kExists) {
    ResetTreeNodeChildren(itemId, ItemTree::kImageViewer);
    tree.manager->NodeChanged(MakeProjectTVNodeID(itemId), kTrue);
  } else if (*state == ItemOnServer::kGone) {
    // The removal moves the selection to the parent, so the call at the end shows the parent's
    // thumbnails.
    RemoveTreeNode(itemId, ItemTree::kImageViewer);
  } else {
    AlertCallFailed(state.Outcome());  // told; the tree stays as it is
    return;
  }
  OpenImageViewerFolder();
}

void OpenImageViewerFolder() {
  if (!FindPanelWidget(kImageViewerScrollPanelWidgetID, kImageViewerWidgetID)) return;
  AcquireWaitCursor wait;
  // Clearing comes before the selection is looked at, so no selection or a non-folder node leaves
  // no thumbnails of the previous folder behind.
  ClearThumbnailGrid();
  const PMString id = GetSelectedNodeId(ItemTree::kImageViewer);
  if (!id.IsEmpty() && IsFolderKind(GetNodeItemKind(id, ItemTree::kImageViewer))) FillThumbnailGrid(id, PMString());
}

void ShowImageViewerFind() {
  const PMString id = GetSelectedNodeId(ItemTree::kImageViewer);
  if (id.IsEmpty()) {
    CAlert::WarningAlert(PMString(kFolionetStringPrefix "kNoItemSelectedStringKey"));
    return;
  }
  PMString text;
  // A cancelled dialog or an empty text ends here, before the info area or grid is touched.
  if (!RunFindDialog(PMString(kFolionetStringPrefix "kIVFindButtonStringKey"), PMString(),
                     PMString(kFolionetStringPrefix "kIVFindDialogLabelStringKey"), PMString(), &text,
                     kFindDialogViewID) ||
      text.IsEmpty())
    return;
  ShowImageViewerInfoArea(kFalse);
  if (FillThumbnailGrid(id, text) == 0)
    CAlert::InformationAlert(PMString(kFolionetStringPrefix "kNoImageFoundStringKey"));
}

void UpdateImageViewerButtons(SelectedKind selected) {
  // One kind is compared here, whereas browsing accepts whatever IsFolderKind does.
  const bool16 enable = selected == ItemKind::kMediaFolder ? kTrue : kFalse;
  EnablePanelWidget(kImageViewerFindButtonWidgetID, enable, kImageViewerWidgetID);
  EnablePanelWidget(kImageViewerRefreshButtonWidgetID, enable, kImageViewerWidgetID);
}
