/*
 * Finds the tree view that shows an item tree and works through its interfaces, and goes the other
 * way from a row widget to its item and tree. Lookups by tree go through FindTreeView, which takes
 * the panel and widget ids from PanelTreeOf. Row lookups start at the row and climb to the
 * enclosing view instead.
 */
#include "panels/TreeViews.h"

#include "HostIds.h"
#include "IControlView.h"
#include "IPanelControlData.h"
#include "IPanelMgr.h"
#include "ISession.h"
#include "ITreeNodeIDData.h"
#include "ITreeViewHierarchyAdapter.h"
#include "IWidgetParent.h"
#include "WidgetBaseIds.h"
#include "item_trees/ItemTreeModel.h"
#include "item_trees/PanelTrees.h"
#include "item_trees/ProjectTVDataNode.h"

namespace {

// The tree view showing the tree, no reference added; null when its panel or widget is missing.
IControlView* FindTreeView(ItemTree tree) {
  const PanelTree& widgets = PanelTreeOf(tree);
  InterfacePtr<IPanelMgr> panels(GetExecutionContextSession(), kPanelMgrIID);
  IControlView* panel = panels ? panels->GetPanelFromWidgetID(widgets.panel) : nullptr;
  InterfacePtr<IPanelControlData> children(panel, kPanelControlDataIID);
  return children ? children->FindWidget(widgets.tree, 9999) : nullptr;
}

}  // namespace

PanelTreeView::PanelTreeView(ItemTree tree) : PanelTreeView(FindTreeView(tree)) {}

// Each QueryInterface result carries a reference that the member takes over. The three are fetched
// independently, so one can be null while the others are set.
PanelTreeView::PanelTreeView(IPMUnknown* view) {
  model.reset(view ? static_cast<IProjectTVDataModel*>(view->QueryInterface(IID_IPROJECTTVDATAMODEL)) : nullptr);
  manager.reset(view ? static_cast<ITreeViewMgr*>(view->QueryInterface(kTreeViewMgrIID)) : nullptr);
  controller.reset(view ? static_cast<ITreeViewController*>(view->QueryInterface(kTreeViewControllerIID)) : nullptr);
}

PMString PanelTreeView::SelectedItemId() const {
  if (!controller) return PMString();
  NodeIDList selected;
  controller->GetSelectedItems(selected);
  PMString itemId;
  // The empty test comes first because front() needs at least one element. With several nodes
  // selected, the others are ignored.
  if (selected.empty() || !ItemIdOfNode(selected.front(), &itemId)) return PMString();
  return itemId;
}

IProjectTVDataModel* QueryTreeDataModel(ItemTree tree) {
  IControlView* view = FindTreeView(tree);
  if (!view) return nullptr;
  return static_cast<IProjectTVDataModel*>(view->QueryInterface(IID_IPROJECTTVDATAMODEL));
}

bool16 IsTreeEmpty(ItemTree tree) {
  // Whether the tree view shows nothing: a question of the view, which decides the panel's buttons.
  PanelTreeView view(tree);
  const ItemTreeModel* model = FindItemTreeModel(tree);
  // False therefore does not prove that the tree has items: it is also the answer when the
  // controller or the model is missing.
  if (!view.controller || !model) return kFalse;
  return model->IsEmpty();
}

PMString GetSelectedNodeId(ItemTree tree) { return PanelTreeView(tree).SelectedItemId(); }

void ClearTreeView(ItemTree tree) {
  PanelTreeView view(tree);
  ItemTreeModel* model = FindItemTreeModel(tree);
  // Both are checked before anything changes, so a tree without a view manager keeps its items.
  if (!model || !view.manager) return;
  // The model is emptied first because ChangeRoot makes the view read it again; in the other order
  // the view would be rebuilt from the old items.
  model->Clear();
  view.manager->ChangeRoot(kTrue);
}

bool ReadRowItemId(const IPMUnknown* row, PMString* itemId) {
  InterfacePtr<ITreeNodeIDData> nodeData(row, kTreeNodeIDDataIID);
  if (!nodeData) return false;
  const NodeID node = nodeData->Get();
  // The type is checked before the node is treated as a ProjectTVNodeID; on this path itemId keeps
  // the caller's value.
  if (node.GetNodeType() != kProjectTVNodeType) return false;
  *itemId = TreeNodePtr<ProjectTVNodeID>(node)->GetItemID();
  return true;
}

IPMUnknown* QueryRowTreeView(const IPMUnknown* row) {
  InterfacePtr<IWidgetParent> parent(row, kWidgetParentIID);
  return parent ? parent->QueryParentFor(kTreeViewHierarchyAdapterIID) : nullptr;
}

bool FindRowItemTree(const IPMUnknown* row, ItemTree* tree) {
  InterfacePtr<IPMUnknown> treeView(QueryRowTreeView(row));
  InterfacePtr<IControlView> widget(treeView, kControlViewIID);
  // The view's own widget id decides which tree it is, so a view whose id FindItemTree does not
  // know also gives false.
  return widget && FindItemTree(widget->GetWidgetID(), tree);
}
