// The main panel's project tree: reloading it from the open project or at a changed item,
// expanding it down to the pages, revealing an item whose node is not loaded yet through its
// parent chain on the server, and the find-item command built on them.
#pragma once

#include "IDTypes.h"
#include "PMString.h"
#include "item_trees/ItemTrees.h"
#include "document_helpers/ItemKind.h"
#include "service_client/ServiceResult.h"

// Reveals walk the parent chain no deeper than this, and a reveal of an item repeats its step at
// most this often: a server whose parent's child list lacks the item can never loop the host.
constexpr int32 kMaxRevealDepth = 64;

// Whether a reload of one item's subtree selects the item (a command's own result, shown to the
// user) or leaves the selection where the user put it (a save's refresh of what it wrote, which the
// user's next command must not find moved).
enum class ReloadSelection { kSelectItem, kKeep };
// Rebuilds the project tree from "ProjectItemID" when the id is empty or the root's; otherwise
// re-reads the item's subtree when the server still knows it (selecting the item, unless asked to
// keep the selection), or drops its node and selects its parent. Then the main panel's buttons
// follow the selected node's kind. Tells a read that failed itself, and answers the failures of
// the calls it and the tree made, for the step that asked for the reload.
CallFailures ReloadProjectTree(const PMString& itemId, ReloadSelection selection = ReloadSelection::kSelectItem);
// Expands the tree below the item down to (not including) the nodes of the stop kind, whose
// children and grandchildren are loaded but stay collapsed. False when the tree is not found.
bool ExpandTreeToItem(ItemTree tree, const PMString& itemId, ItemKind stopKind);
// Makes the item's node loadable by loading its parent chain from the server; true when the
// parent was expanded and the project tree reloaded at it.
bool RevealItemViaParents(const PMString& itemId, ItemTree tree);
// Shows the tree's panel, reveals the item's node, selects it and brings it into view.
void RevealItemInProjectTree(const PMString& itemId, ItemTree tree);
// The same without showing the panel: reveals the node (at most kMaxRevealDepth passes), then
// selects it alone and brings it into view. False when the tree or the node could not be had.
bool RevealAndSelectTreeNode(const PMString& itemId, ItemTree tree);
// The main panel's find-item button: reveals in the content browser's item tree the item that
// the selected item's "Item Reference" field names.
void FindReferencedItem();
