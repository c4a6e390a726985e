// Where each item tree is shown: the widget id of its panel and of its tree view. Code that works
// with the widgets (finding a tree view, a row's tree, a panel's button) reads this table; code
// that works with the items names the tree (ItemTrees.h).
#pragma once

#include "IDTypes.h"
#include "item_trees/ItemTrees.h"
#include "plugin_frame/FolionetID.h"

struct PanelTree {
  ItemTree item;
  WidgetID panel;
  WidgetID tree;
};

// One row per item tree, in the order of ItemTree.
constexpr PanelTree kPanelTrees[] = {
    {ItemTree::kProjectTree, kMainPanelWidgetID, kProjectTreeWidgetID},
    {ItemTree::kWorkBox, kWorkBoxWidgetID, kWorkBoxTreeWidgetID},
    {ItemTree::kLibraryBrowser, kLibraryBrowserWidgetID, kLibraryTreeWidgetID},
    {ItemTree::kImageViewer, kImageViewerWidgetID, kImageViewerTreeWidgetID},
    {ItemTree::kContentItems, kContentBrowserWidgetID, kContentItemsTreeWidgetID},
    {ItemTree::kContentFields, kContentBrowserWidgetID, kContentFieldsTreeWidgetID},
    {ItemTree::kExtensionBrowser, kExtensionBrowserWidgetID, kExtensionTreeWidgetID},
};

constexpr const PanelTree& PanelTreeOf(ItemTree tree) { return kPanelTrees[static_cast<std::size_t>(tree)]; }

// The item tree a tree view shows; false when the tree view is no item tree's (the review tree).
constexpr bool FindItemTree(WidgetID treeWidgetId, ItemTree* tree) {
  for (const PanelTree& entry : kPanelTrees)
    if (entry.tree == treeWidgetId) {
      *tree = entry.item;
      return true;
    }
  return false;
}

namespace panel_trees_detail {
constexpr bool RowsFollowTheEnum() {
  for (std::size_t i = 0; i < std::size(kPanelTrees); ++i)
    if (static_cast<std::size_t>(kPanelTrees[i].item) != i) return false;
  return std::size(kPanelTrees) == std::size(kItemTrees);
}
}  // namespace panel_trees_detail
static_assert(panel_trees_detail::RowsFollowTheEnum(), "kPanelTrees has one row per ItemTree, in its order");
