// The server-fed item trees of the plug-in, named by what they show rather than by the widgets
// that show them. Each tree asks the server for its items under a tree kind, and its root is
// loaded with two flags; the review tree is not one of them (it is built from the front document).
#pragma once

#include <cstddef>
#include <iterator>

#include "IDTypes.h"

// The tree kinds: the `caller` of the server's CollectDataStringCaller, kept by every node.
enum TreeKind : int32 {
  kProjectTreeKind = 0,
  kExtensionTreeKind = 3,
  kWorkBoxTreeKind = 4,
  kImageViewerTreeKind = 5,
  kLibraryTreeKind = 6,
  kContentItemsTreeKind = 7,
  kContentFieldsTreeKind = 8,
};

// The seven trees of server items, in the order of the panels.
enum class ItemTree {
  kProjectTree,
  kWorkBox,
  kLibraryBrowser,
  kImageViewer,
  kContentItems,
  kContentFields,
  kExtensionBrowser,
};

struct ItemTreeTraits {
  ItemTree tree;
  const char* name;
  TreeKind kind;
  bool16 fromWorkBox;       // the root is loaded with this flag ...
  bool16 fromImagesViewer;  // ... and this one
};

// One row per tree, in the enum's order.
constexpr ItemTreeTraits kItemTrees[] = {
    {ItemTree::kProjectTree, "project tree", kProjectTreeKind, kFalse, kFalse},
    {ItemTree::kWorkBox, "work box", kWorkBoxTreeKind, kTrue, kFalse},
    {ItemTree::kLibraryBrowser, "library browser", kLibraryTreeKind, kFalse, kFalse},
    {ItemTree::kImageViewer, "image viewer", kImageViewerTreeKind, kFalse, kTrue},
    {ItemTree::kContentItems, "content items", kContentItemsTreeKind, kFalse, kFalse},
    {ItemTree::kContentFields, "content fields", kContentFieldsTreeKind, kFalse, kFalse},
    {ItemTree::kExtensionBrowser, "extension browser", kExtensionTreeKind, kFalse, kFalse},
};

constexpr const ItemTreeTraits& TraitsOf(ItemTree tree) { return kItemTrees[static_cast<std::size_t>(tree)]; }

namespace item_trees_detail {
constexpr bool RowsFollowTheEnum() {
  for (std::size_t i = 0; i < std::size(kItemTrees); ++i)
    if (static_cast<std::size_t>(kItemTrees[i].tree) != i) return false;
  return true;
}
}  // namespace item_trees_detail
static_assert(item_trees_detail::RowsFollowTheEnum(), "kItemTrees lists the trees in the order of ItemTree");
static_assert(std::size(kItemTrees) == static_cast<std::size_t>(ItemTree::kExtensionBrowser) + 1,
              "kItemTrees has a row for every ItemTree");

class ItemTreeModel;

// The tree's model, made and owned with the session (ItemTreeModels.h) whether or not a view
// shows the tree, so that code working with the items asks the model and never looks a widget
// up; null only without a session that carries the models.
ItemTreeModel* FindItemTreeModel(ItemTree tree);
