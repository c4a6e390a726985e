// The tree views that show the item trees: the one place below the panel commands where a tree's
// view is looked up by its widgets (item_trees/PanelTrees.h). The view's selection, its rows and
// whether it shows anything are the view's; the items themselves are the tree's model's, which
// item_trees/TreeQueries.h asks without any widget. The commands of a panel read the selection here
// and hand the item id on to the layers below. When the tree's view or an interface a query needs
// is missing, the query does nothing and gives its empty answer: "", false or null.
#pragma once

#include "ITreeViewController.h"
#include "ITreeViewMgr.h"
#include "InterfacePtr.h"
#include "PMString.h"
#include "item_trees/IProjectTVDataModel.h"
#include "item_trees/ItemTrees.h"

class IPMUnknown;

// The tree view showing a tree, with its data model, manager and controller; each null when the
// tree is not shown or the interface is missing.
struct PanelTreeView {
  explicit PanelTreeView(ItemTree tree);
  // The same for any tree view (a null view gives nulls).
  explicit PanelTreeView(IPMUnknown* view);
  bool Complete() const { return model && manager && controller; }
  // The item id of the first selected node; "" when nothing is selected or it is no item node.
  PMString SelectedItemId() const;
  InterfacePtr<IProjectTVDataModel> model;
  InterfacePtr<ITreeViewMgr> manager;
  InterfacePtr<ITreeViewController> controller;
};

// The data model of the tree's view, with a reference; null when the tree is not shown or has no
// model.
IProjectTVDataModel* QueryTreeDataModel(ItemTree tree);
// Whether the tree view shows no node (its model's IsEmpty); false when the tree view or its
// controller is missing.
bool16 IsTreeEmpty(ItemTree tree);
// The item id of the tree's first selected node; "" when nothing is selected or it is no item node.
PMString GetSelectedNodeId(ItemTree tree);
// Empties the model and has the tree view rebuild itself from its (empty) root.
void ClearTreeView(ItemTree tree);

// Rows. The item id of the row's node; false when the row has no node or its node is no item
// node.
bool ReadRowItemId(const IPMUnknown* row, PMString* itemId);
// The tree view a row lies in (the nearest enclosing widget with a hierarchy adapter; its boss
// carries the tree's data model), with a reference; null when there is none.
IPMUnknown* QueryRowTreeView(const IPMUnknown* row);
// The server-fed tree a row lies in; false when the row lies in no tree view or in one that shows
// none of them (the review tree).
bool FindRowItemTree(const IPMUnknown* row, ItemTree* tree);
