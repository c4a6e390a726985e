/*
 * A row of a tree is turned into a selection of page items, and an edited row into an update of
 * its tree. The row supplies an item id, and the widget id of its enclosing tree view supplies a
 * RowTree; together they lead to the review tree's path or to the item trees' path, where the
 * node's kind decides. Both paths collect their items first and then make one selection call.
 * After an edit the same RowTree picks the panel whose reload runs.
 */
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
#include "server_alerts/CallAlerts.h"
#include "item_trees/PanelTrees.h"
#include "item_trees/ProjectTVDataNode.h"
#include "panels/RVDataModel.h"
#include "panels/ReviewTree.h"
#include "item_trees/TreeQueries.h"
#include "panels/TreeViews.h"
#include "plugin_frame/FolionetID.h"
#include "item_trees/PageItemCollections.h"

// The review tree: a frame stands for its own page item, any other node (a "Content" group, a
// shape) for its children's.
void SelectReviewNodePageItems(const PMString& itemId) {
  // The cast gives null for an id that is not loaded as well as for a node of another class, so
  // one test covers both.
  const auto* node = dynamic_cast<const RVDataNode*>(FindReviewTreeNode(itemId));
  IDocument* document = FrontDocument();
  if (!node || !document) return;
  // The list is bound to the front document's database, in which the UIDs appended below are
  // looked up.
  UIDList items(document->GetDocDataBase());
  switch (node->GetPageItemKind()) {
    case ItemKind::kTextFrame:
    case ItemKind::kImageFrame:
    case ItemKind::kEmptyImageFrame:
      items.Append(node->GetPageItemRef().GetUID());
      break;
    default:
      for (int32 i = 0; i < node->GetChildCount(); ++i) {
        // Only direct children are taken, and one that is not loaded is skipped without stopping
        // the others.
        const auto* child = dynamic_cast<const RVDataNode*>(FindReviewTreeNode(node->GetChild(i).GetItemID()));
        if (child) items.Append(child->GetPageItemRef().GetUID());
      }
      break;
  }
  SelectPageItems(items, kTrue);
}

bool FindRowTree(IPMUnknown* row, RowTree* out) {
  InterfacePtr<IPMUnknown> adapter(QueryRowTreeView(row));
  InterfacePtr<IControlView> treeView(adapter, kControlViewIID);
  if (!treeView) return false;
  return FindTreeOfView(treeView->GetWidgetID(), out);
}

bool FindTreeOfView(WidgetID treeWidgetId, RowTree* out) {
  if (treeWidgetId == kReviewTreeWidgetID) {
    *out = RowTree{true, ItemTree::kProjectTree};
    return true;
  }
  // A local takes the lookup's result, so *out is written only when a tree was found.
  ItemTree tree = ItemTree::kProjectTree;
  if (!FindItemTree(treeWidgetId, &tree)) return false;
  *out = RowTree{false, tree};
  return true;
}

void SelectNodePageItems(IPMUnknown* row) {
  PMString itemId;
  RowTree tree;
  if (!ReadRowItemId(row, &itemId) || !FindRowTree(row, &tree)) return;
  if (tree.review)
    SelectReviewNodePageItems(itemId);
  else
    SelectTreeNodePageItems(itemId, tree.tree);
}

void SelectTreeNodePageItems(const PMString& itemId, ItemTree tree) {
  const ProjectTVDataNode* node = FindTreeNode(itemId, tree);
  // A node without an item type has no kind to decide by; the document's selection is then left
  // alone.
  if (!node || node->GetItemType().IsEmpty()) return;
  SelectNodePageItemsByKind(node->GetItemKind(), tree, itemId);
}

// Most kinds break to the one selection call at the end, which also runs with an empty list. The
// page returns instead, so it never reaches that call.
void SelectNodePageItemsByKind(ItemKind kind, ItemTree tree, const PMString& itemId) {
  ServerIdList ids;
  switch (kind) {
    case ItemKind::kPage:
      if (FindPageItemByServerId(itemId) == kInvalidUID)
        CAlert::InformationAlert(PMString(kFolionetStringPrefix "kNoPageLinkedToItemStringKey"));
      return;
    case ItemKind::kSnippet:
    case ItemKind::kMasterSnippet: {
      const int32 count = GetNodeChildCount(itemId, tree);
      for (int32 i = 0; i < count; ++i) {
        const PMString child = GetNthChildId(itemId, i, tree);
        // Children without an id are left out: "12", "" and "15" give the list 12, 15.
        if (!child.IsEmpty()) ids.push_back(child);
      }
      break;
    }
    case ItemKind::kTextFrame:
    case ItemKind::kImageFrame:
    case ItemKind::kLine:
    case ItemKind::kRectangle:
    case ItemKind::kEllipse:
    case ItemKind::kPath:
    case ItemKind::kScript:
    case ItemKind::kPolygon:
    case ItemKind::kStickyNote:
      ids.push_back(itemId);
      break;
    case ItemKind::kText:
    case ItemKind::kImage: {
      // The frame is the parent node: a text "7" below the frame "5" selects 5. Without a parent
      // the list stays empty.
      const PMString parent = GetParentNodeId(itemId, tree);
      if (!parent.IsEmpty()) ids.push_back(parent);
      break;
    }
    default:
      break;
  }
  SelectPageItemsByServerIds(&ids, 1);
}

void ShowEditedRowItem(IPMUnknown* row, const RowTree& tree, bool reload) {
  // The alert precedes the reading of the row, so a row without an item id still gets it.
  CAlert::InformationAlert(PMString(kFolionetStringPrefix "kItemChangedStringKey"));
  PMString itemId;
  if (!ReadRowItemId(row, &itemId)) return;
  if (reload)
    ReloadTreeAtItem(tree, itemId);
  else if (!tree.review)
    AlertIfCallFailed(RefreshTreeNode(itemId, tree.tree));  // the row stays as it was
}

void ReloadTreeAtItem(const RowTree& tree, const PMString& itemId) {
  if (tree.review) return;
  // Both content trees belong to one browser and share its reload. There is no default, so
  // compiler warnings can point out a tree added later without a case here.
  switch (tree.tree) {
    case ItemTree::kProjectTree: ReloadProjectTree(itemId); return;
    case ItemTree::kContentItems:
    case ItemTree::kContentFields: ReloadContentBrowser(itemId); return;
    case ItemTree::kImageViewer: ReloadImageViewer(itemId); return;
    case ItemTree::kWorkBox: ReloadWorkBox(itemId); return;
    case ItemTree::kLibraryBrowser: ReloadLibraryBrowser(itemId); return;
    case ItemTree::kExtensionBrowser: ReloadExtensionBrowser(itemId); return;
  }
}
