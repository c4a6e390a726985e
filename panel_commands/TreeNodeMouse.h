// What a double click and a right click on a row of the plug-in's trees do. Every row is the
// tree-node widget TreeRow with MTTreeviewEventHandler; the row's node names the server item,
// the enclosing tree view (the widget with the hierarchy adapter) names the tree: the review tree,
// or the item tree the panel-tree table gives for the tree view.
#pragma once

#include "IDTypes.h"
#include "PMString.h"
#include "document_helpers/ItemKind.h"
#include "item_trees/TreeQueries.h"

class IPMUnknown;

// The tree a row lies in: the review tree, or else one of the item trees.
struct RowTree {
  bool review = false;
  ItemTree tree = ItemTree::kProjectTree;  // read when not the review tree
};

// The tree of the row widget; false when no enclosing widget has a hierarchy adapter, or when the
// tree view is none of the plug-in's trees.
bool FindRowTree(IPMUnknown* row, RowTree* out);
// The tree the tree view of the widget id shows; false when it is none of the plug-in's trees.
bool FindTreeOfView(WidgetID treeWidgetId, RowTree* out);

// The double click: selects in the front document the page items linked to the row's item.
// Nothing when the row's node is no item node or the row lies in no tree of the plug-in.
void SelectNodePageItems(IPMUnknown* row);
// The same for an item of an item tree: the node's kind decides (SelectNodePageItemsByKind).
// Nothing for a node that is not loaded.
void SelectTreeNodePageItems(const PMString& itemId, ItemTree tree);
// The same for a node of the review tree: a frame selects its own page item and a group node its
// children's. Nothing for a node that is not loaded.
void SelectReviewNodePageItems(const PMString& itemId);
// By the kind: a page is shown in the front view (the information alert
// "kNoPageLinkedToItemStringKey" when the front document has no page of the id); a snippet
// or master snippet selects its children's page items, a frame or shape its own, a text or image
// its parent's; any other kind only clears the selection.
void SelectNodePageItemsByKind(ItemKind kind, ItemTree tree, const PMString& itemId);

// After the item-properties editor changed the row's item: the information alert
// "kItemChangedStringKey", then, when the edit renumbered pages (reload), the row's
// tree reloaded at the item, else the item's node re-read; a re-read that failed leaves the row as
// it was and tells why (AlertCallFailed). Nothing more when the row's node is no item node or the
// row lies in the review tree.
void ShowEditedRowItem(IPMUnknown* row, const RowTree& tree, bool reload);
// Reloads the tree at the item with the reload of the tree's panel; nothing for the review tree.
void ReloadTreeAtItem(const RowTree& tree, const PMString& itemId);
