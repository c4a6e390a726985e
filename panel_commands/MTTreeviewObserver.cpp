#include "panel_commands/MTTreeviewObserver.h"

#include "CAlert.h"
#include "HostIds.h"
#include "IControlView.h"
#include "ISubject.h"
#include "ITreeViewController.h"
#include "InterfacePtr.h"
#include "panel_commands/BrowserButtons.h"
#include "panel_commands/BrowserCommands.h"
#include "panel_commands/ImageViewerCommands.h"
#include "panel_commands/MainPanelButtons.h"
#include "panel_commands/ProjectTreeCommands.h"
#include "panel_commands/TreeNodeMouse.h"
#include "panel_commands/WorkBoxCommands.h"
#include "plugin_frame/OptionKeys.h"
#include "panels/ImageViewerGrid.h"
#include "item_trees/PanelServerAccess.h"
#include "server_alerts/CallAlerts.h"
#include "item_trees/PanelTrees.h"
#include "item_trees/ProjectTVDataNode.h"
#include "panels/RVDataModel.h"
#include "panels/ReviewTree.h"
#include "item_trees/TreeQueries.h"
#include "panels/TreeViews.h"
#include "plugin_frame/FolionetID.h"
#include "plugin_frame/IMTFacade.h"
#include "plugin_frame/ImplementationGlue.h"
#include "plugin_frame/MTFacade.h"
#include "service_client/ServiceClient.h"

DEFINE_IMPLEMENTATION_GLUE(MTTreeviewObserver)

namespace {

void SetOption(IMTFacade* facade, const char* key, const char* value) {
  if (facade) facade->SetValue(PMString(key), PMString(value));
}
void SetOption(IMTFacade* facade, const char* key, const PMString& value) {
  if (facade) facade->SetValue(PMString(key), value);
}

// The panel update of a tree for the selected node's item type ("" for an empty selection): the
// panel's buttons take the node's kind.
void UpdatePanelOf(const RowTree& shown, const PMString& itemType, const PMString& itemId) {
  if (shown.review) {
    EnableReviewButton(itemType);
    return;
  }
  const bool empty = itemId.IsEmpty();
  const SelectedKind selected = empty ? std::nullopt : SelectedKindOf(itemType);
  switch (shown.tree) {
    case ItemTree::kProjectTree:
      UpdateMainPanelButtons(selected);
      return;
    case ItemTree::kImageViewer:
      UpdateImageViewerButtons(selected);
      return;
    case ItemTree::kWorkBox:
      UpdateWorkBoxButtons(empty ? std::nullopt : WorkBoxKindOf(itemType));
      return;
    case ItemTree::kLibraryBrowser:
      UpdateLibraryButtons(selected);
      return;
    case ItemTree::kContentItems:
      if (empty) {
        ClearTreeView(ItemTree::kContentFields);
        UpdateTemplateSectionButton(std::nullopt);
      }
      UpdateContentBrowserButtons(selected);
      if (!empty) LoadContentItemFields(itemId);
      return;
    case ItemTree::kContentFields:
      UpdateTemplateSectionButton(selected);
      return;
    case ItemTree::kExtensionBrowser:
      UpdateExtensionButtons(selected);
      return;
  }
}

}  // namespace


void OnTreeSelectionChanged(IPMUnknown* treeBoss, WidgetID treeWidgetId) {
  InterfacePtr<ITreeViewController> controller(treeBoss, kTreeViewControllerIID);
  if (!controller) return;
  NodeIDList selected;
  controller->GetSelectedItems(selected);
  InterfacePtr<IMTFacade> facade(QueryMTFacade());
  SetOption(facade, kFromLibraryBrowserOptionKey, "false");
  SetOption(facade, kFromWorkBoxOptionKey, "false");
  RowTree shown;
  const bool known = FindTreeOfView(treeWidgetId, &shown);
  if (selected.empty()) {
    SetOption(facade, kSelectedMasterOptionKey, "");
    SetOption(facade, kSelectedItemIDOptionKey, "");
    if (known) UpdatePanelOf(shown, PMString(), PMString());
    return;
  }
  PMString itemId;
  // A node without an item id (the logged-out tree's placeholder row) names no server item.
  if (!known || !ItemIdOfNode(selected.front(), &itemId) || itemId.IsEmpty()) return;

  if (shown.review) {
    const auto* node = dynamic_cast<const RVDataNode*>(FindReviewTreeNode(itemId));
    if (!node) return;
    SetOption(facade, kSelectedItemIDOptionKey, itemId);
    EnableReviewButton(node->GetPageItemType());
    return;
  }

  // The item is selected all the same: a warning that it no longer exists, or why the question
  // failed, goes first; the panel's own questions that fail after it are not told again.
  const OneFailureTold once;
  ItemExistsOrAlert(GetPanelServiceClient(), itemId);
  const ProjectTVDataNode* node = FindTreeNode(itemId, shown.tree);
  if (!node) return;
  const PMString itemType = node->GetItemType();
  if (shown.tree == ItemTree::kImageViewer) {
    if (node->GetItemKind() == ItemKind::kMediaFolder) OpenImageViewerFolder();
    ShowImageViewerInfoArea(kFalse);
  }
  SetOption(facade, kSelectedMasterOptionKey, itemType);
  SetOption(facade, kSelectedItemIDOptionKey, itemId);
  if (shown.tree == ItemTree::kWorkBox) SetOption(facade, kFromWorkBoxOptionKey, "true");
  if (shown.tree == ItemTree::kLibraryBrowser) SetOption(facade, kFromLibraryBrowserOptionKey, "true");
  UpdatePanelOf(shown, itemType, itemId);
}

// The tree's selection, and the changes of its nodes' server items that the layers below report.
constexpr PMIID kObservedProtocols[] = {kTreeViewControllerIID, IID_IPROJECTTVDATAMODEL};

void MTTreeviewObserver::AutoAttach() {
  InterfacePtr<ISubject> subject(this, kSubjectIID);
  if (!subject) return;
  for (PMIID protocol : kObservedProtocols)
    if (!subject->IsAttached(ISubject::kRegularAttachment, this, protocol, kObserverIID))
      subject->AttachObserver(ISubject::kRegularAttachment, this, protocol, kObserverIID);
}

void MTTreeviewObserver::AutoDetach() {
  InterfacePtr<ISubject> subject(this, kSubjectIID);
  if (!subject) return;
  for (PMIID protocol : kObservedProtocols)
    if (subject->IsAttached(ISubject::kRegularAttachment, this, protocol, kObserverIID))
      subject->DetachObserver(ISubject::kRegularAttachment, this, protocol, kObserverIID);
}

void MTTreeviewObserver::Update(ClassID theChange, ISubject*, PMIID protocol, void* changedBy) {
  InterfacePtr<IControlView> view(this, kControlViewIID);
  if (!view) return;
  if (theChange == kListSelectionChangedMessage && protocol == kTreeViewControllerIID) {
    OnTreeSelectionChanged(this, view->GetWidgetID());
  } else if (theChange == kMTTreeNodeChangedMessage && protocol == IID_IPROJECTTVDATAMODEL && changedBy &&
             view->GetWidgetID() == kProjectTreeWidgetID) {
    // A node changed by a save or a duplicate on the server: its rows are read again, and the
    // selection stays where the user put it, so that the next command acts on what the user chose.
    // What the reload's calls came to goes back to the step that changed the node.
    auto* change = static_cast<TreeNodeChange*>(changedBy);
    change->calls.Add(ReloadProjectTree(change->itemId, ReloadSelection::kKeep));
  }
}
