#include "panel_commands/TreeNodeMouse.h"

#include <initializer_list>

#include "CAlert.h"
#include "IControlView.h"
#include "IDocument.h"
#include "ITreeNodeIDData.h"
#include "ITreeViewHierarchyAdapter.h"
#include "IWidgetParent.h"
#include "InterfacePtr.h"
#include "UIDList.h"
#include "WidgetBaseIds.h"
#include "panel_commands/BrowserCommands.h"
#include "panel_commands/CommandSupport.h"
#include "panel_commands/ImageViewerCommands.h"
#include "panel_commands/ProjectTreeCommands.h"
#include "panel_commands/WorkBoxCommands.h"
#include "item_trees/PanelTrees.h"
#include "item_trees/ProjectTVDataNode.h"
#include "panels/RVDataModel.h"
#include "panels/ReviewTree.h"
#include "item_trees/TreeQueries.h"
#include "plugin_frame/FolionetID.h"
#include "item_trees/PageItemCollections.h"

namespace {

bool IsAnyKindOf(const PMString& kind, std::initializer_list<const char*> kinds) {
  for (const char* name : kinds)
    if (SameKind(kind, PMString(name))) return true;
  return false;
}

// The review tree: a frame stands for its own page item, any other node (a "Content" group, a
// shape) for its children's.
void SelectReviewNodePageItems(const PMString& itemId) {
  const auto* node = dynamic_cast<const RVDataNode*>(FindTreeNode(itemId, kReviewPanelWidgetID, kReviewTreeWidgetID));
  IDocument* document = FrontDocument();
  if (!node || !document) return;
  UIDList items(document->GetDocDataBase());
  if (IsAnyKindOf(node->GetPageItemType(), {"P_TextFrame", "P_ImageFrame", "P_EmptyImageFrame"})) {
    items.Append(node->GetPageItemRef().GetUID());
  } else {
    for (int32 i = 0; i < node->GetChildCount(); ++i) {
      const auto* child = dynamic_cast<const RVDataNode*>(
          FindTreeNode(node->GetChild(i).GetItemID(), kReviewPanelWidgetID, kReviewTreeWidgetID));
      if (child) items.Append(child->GetPageItemRef().GetUID());
    }
  }
  SelectPageItems(items, kTrue);
}

}  // namespace

bool FindRowTree(IPMUnknown* row, RowTree* out) {
  InterfacePtr<IPMUnknown> adapter(QueryRowTreeView(row));
  InterfacePtr<IControlView> treeView(adapter, kControlViewIID);
  if (!treeView) return false;
  const WidgetID tree = treeView->GetWidgetID();
  if (tree == kReviewTreeWidgetID) {
    *out = {kReviewPanelWidgetID, tree};
    return true;
  }
  for (const PanelTree& known : kPanelTrees) {
    if (known.tree != tree) continue;
    *out = {known.panel, tree};
    return true;
  }
  return false;
}

void SelectNodePageItems(IPMUnknown* row) {
  PMString itemId;
  RowTree tree;
  if (!ReadRowItemId(row, &itemId) || !FindRowTree(row, &tree)) return;
  SelectTreeNodePageItems(itemId, tree.panel, tree.tree);
}

void SelectTreeNodePageItems(const PMString& itemId, WidgetID panelWidgetId, WidgetID treeWidgetId) {
  if (panelWidgetId == kReviewPanelWidgetID) {
    SelectReviewNodePageItems(itemId);
    return;
  }
  const PMString kind = GetNodeItemType(itemId, panelWidgetId, treeWidgetId);
  if (kind.IsEmpty()) return;
  SelectNodePageItemsByKind(kind, panelWidgetId, treeWidgetId, itemId);
}

void SelectNodePageItemsByKind(const PMString& kind, WidgetID panelWidgetId, WidgetID treeWidgetId,
                               const PMString& itemId) {
  if (SameKind(kind, PMString("P_Page"))) {
    if (FindPageItemByServerId(itemId) == kInvalidUID)
      CAlert::InformationAlert(PMString(kFolionetStringPrefix "kMTTreeviewEventHandler2StringKey"));
    return;
  }
  ServerIdList ids;
  if (IsAnyKindOf(kind, {"P_Snippet", "P_MasterSnippet"})) {
    const int32 count = GetNodeChildCount(itemId, panelWidgetId, treeWidgetId);
    for (int32 i = 0; i < count; ++i) {
      const PMString child = GetNthChildId(itemId, i, panelWidgetId, treeWidgetId);
      if (!child.IsEmpty()) ids.push_back(child);
    }
  } else if (IsAnyKindOf(kind, {"P_TextFrame", "P_ImageFrame", "P_Line", "P_Rectangle", "P_Ellipse", "P_Path",
                                "P_Script", "P_Polygon", "P_StickyNote"})) {
    ids.push_back(itemId);
  } else if (IsAnyKindOf(kind, {"P_Text", "P_Image"})) {
    const PMString parent = GetParentNodeId(itemId, panelWidgetId, treeWidgetId);
    if (!parent.IsEmpty()) ids.push_back(parent);
  }
  SelectPageItemsByServerIds(&ids, 1);
}

void ShowEditedRowItem(IPMUnknown* row, const RowTree& tree, bool reload) {
  CAlert::InformationAlert(PMString(kFolionetStringPrefix "kMTTreeviewEventHandler1StringKey"));
  PMString itemId;
  if (!ReadRowItemId(row, &itemId)) return;
  if (reload)
    ReloadTreeAtItem(tree, itemId);
  else
    RefreshTreeNode(itemId, tree.panel, tree.tree);
}

void ReloadTreeAtItem(const RowTree& tree, const PMString& itemId) {
  if (tree.panel == kMainPanelWidgetID) ReloadProjectTree(itemId);
  else if (tree.panel == kContentBrowserWidgetID) ReloadContentBrowser(itemId);
  else if (tree.panel == kImageViewerWidgetID) ReloadImageViewer(itemId);
  else if (tree.panel == kWorkBoxWidgetID) ReloadWorkBox(itemId);
  else if (tree.panel == kLibraryBrowserWidgetID) ReloadLibraryBrowser(itemId);
  else if (tree.panel == kExtensionBrowserWidgetID) ReloadExtensionBrowser(itemId);
}
