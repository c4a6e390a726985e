// Queries of the server-fed item trees. A tree is named by what it shows (ItemTree, ItemTrees.h).
// Every query goes to the tree's model (ItemTreeModel, found by FindItemTreeModel) and looks no
// widget up: the views of a tree follow its model, and what a tree view shows or has selected is
// the panels' (panels/TreeViews.h). When the tree has no model, the query does nothing and gives
// its empty answer: "", 0, false, null or an empty list.
#pragma once

#include "IDTypes.h"
#include "K2Vector.h"
#include "PMString.h"
#include "document_helpers/ItemKind.h"
#include "item_trees/ItemTrees.h"
#include "plugin_frame/FolionetID.h"
#include "service_client/ServiceResult.h"

class ProjectTVDataNode;
class ServiceClient;

// The change a tree view's subject reports, under the protocol IID_IPROJECTTVDATAMODEL, when the
// server item of one of its nodes changed (children added, saved, duplicated): changedBy is a
// TreeNodeChange. The panel commands' tree observer reloads the node from the server.
constexpr ClassID kMTTreeNodeChangedMessage{kFolionetPrefix + 0x90};
// What kMTTreeNodeChangedMessage carries: the node's item id, and the failures of the calls the
// observers make for the change, which they add to calls.
struct TreeNodeChange {
  PMString itemId;
  CallFailures calls;
};

// Tells the tree's model that the server item of the node changed; its view passes that on to
// the tree view's observers. Answers the failures of the calls they made for it (none when the
// tree has no model).
CallFailures NotifyTreeNodeChanged(const PMString& itemId, ItemTree tree);

// The model's node of the id, owned by the model; null when not loaded.
const ProjectTVDataNode* FindTreeNode(PMString itemId, ItemTree tree);
// Fields of a loaded node; "" when the node is not loaded in that tree.
PMString GetNodeDisplayName(PMString itemId, ItemTree tree);
PMString GetNodeName(PMString itemId, ItemTree tree);
PMString GetNodeItemType(PMString nodeId, ItemTree tree);
// The kind of a loaded node's item type; kUnknown when the node is not loaded in that tree or its
// type names no kind the plug-in knows.
ItemKind GetNodeItemKind(PMString nodeId, ItemTree tree);
PMString GetNodeIconName(PMString itemId, ItemTree tree);
PMString GetNodeToolTip(PMString itemId, ItemTree tree);
// The name a user reads for the node: its display name, else its name, else the item id (ShownName).
PMString GetNodeShownName(PMString itemId, ItemTree tree);
// The name a user reads for the server's item, asked of the server: its display name, else its name
// (asked only then), else the item id (ShownName). A question that failed counts as an empty answer
// and is noted in calls, so that the caller tells that the name could not be had.
PMString ServerItemShownName(ServiceClient* client, const PMString& itemId, CallFailures& calls);
// True when the node is loaded and every bit of the mask is set in its rights.
bool16 NodeHasRights(PMString itemId, int32 mask, ItemTree tree);
// The number of the node's children (fetched when none are loaded).
int32 GetNodeChildCount(PMString itemId, ItemTree tree);
// The id of the parent's n-th child; "" when n is not below the parent's child count.
PMString GetNthChildId(PMString parentId, int32 n, ItemTree tree);
// The id of the node's parent in that tree; "" when the tree or the node is not found.
PMString GetParentNodeId(PMString nodeId, ItemTree tree);
PMString GetTreeRootId(ItemTree tree);
// The root of the project tree.
PMString GetProjectTreeRootId();
// The ids of the loaded nodes of the kind, in item-id order; none for kUnknown.
K2Vector<PMString> GetNodeIdsOfKind(ItemKind kind, ItemTree tree);
// True when a descendant of the node is of the kind; loads children while searching. False for
// kUnknown.
bool16 NodeHasDescendantOfKind(PMString itemId, ItemKind kind, ItemTree tree);
// The same answer from the nodes already loaded. Asks the server nothing, so its cost is that of
// the loaded subtree, whatever lies below it on the server. False for kUnknown.
bool16 NodeHasLoadedDescendantOfKind(PMString itemId, ItemKind kind, ItemTree tree);
// The id of the node itself or of its nearest loaded ancestor of the kind; "" when the walk leaves
// the loaded nodes, and for kUnknown.
PMString FindAncestorIdOfKind(PMString itemId, ItemKind kind, ItemTree tree);
// Answers that tell a read that failed from "none": what a decision to delete, or to let a
// destructive command go on, asks instead of the counts above. A read of the children that failed
// now, or failed before and was not reset since (ItemTreeModel::FailedRead), says nothing about
// them: the answer carries its outcome.
// The number of the node's children, fetched as GetNodeChildCount fetches them, with the read's
// outcome; -1 with the outcome when the read failed, and -1 with a done outcome when the tree has no
// model or the node is not loaded in it.
ServiceResult<int32> CountNodeChildren(PMString itemId, ItemTree tree);

// The reads of the tree's model that failed from the mark on (ItemTreeModel::FetchFailuresSince),
// for a caller whose change of the tree has its view read nodes; the mark is TreeReadMark's taken
// before the change. None when the tree has no model.
int32 TreeReadMark(ItemTree tree);
CallFailures TreeReadFailuresSince(ItemTree tree, int32 mark);

// Removes the node and what was loaded below it from the tree's model, whether or not a view shows
// the tree. A view of the tree drops their rows and, when the node or a node below it was selected,
// is left with nothing selected (the change told to its observers); its parent is not selected in
// its place, so that no command of the panel acts on a node the user did not choose. Answers the
// failures of the reads the views made to show the tree without the node.
CallFailures RemoveTreeNode(PMString itemId, ItemTree tree);
// Reads the node's data string and its children from the server again now
// (ItemTreeModel::ReloadChildren), whether or not a view shows the tree, whose rows follow; false,
// with the tree as it was, when the node is missing or the server answered either read with
// nothing. The outcome is the failed read of the reload, else the latest failed read the redrawing
// made; done when none failed.
ServiceResult<bool16> ReloadTreeNodeChildren(PMString itemId, ItemTree tree);
// Re-reads the node's data string from the server; a view of the tree redraws its row. Answers the
// call's outcome: after a failed call the node and its row stay as they were, for the caller to
// tell why; done without a call when the node is not loaded.
ServiceOutcome RefreshTreeNode(PMString itemId, ItemTree tree);
// The question shown before the item is deleted: its name, then a line on its content flow, or
// lines on its children and on its links. When a read that one of those lines stands on failed
// (the item's flow fields, its links, its children: now, or kept from before), the outcome of that
// read and no question: the caller tells why and deletes nothing.
ServiceResult<PMString> BuildDeleteConfirmation(PMString itemId, ItemTree tree);

// Changing a tree's items, for the commands that load and reload the trees. Each goes to the
// tree's model and does nothing when the tree has none; redrawing the rows is the tree view's, which
// the caller asks for (its manager's ChangeRoot or NodeChanged).
// Empties the tree and loads the root of the id with the tree's own flags and kind (TraitsOf). A
// root the server answered nothing for is an empty node under the id: the tree shows it empty, and
// the command that set it reads the server's state of its own. Answers the root read's outcome,
// which a command tells when the read failed (done without a model or a root id).
ServiceOutcome SetTreeRoot(PMString rootId, ItemTree tree);
// Drops what was loaded below the node; its own data string and its children are read again when
// next needed.
void ResetTreeNodeChildren(PMString itemId, ItemTree tree);
// Deletes every node of the tree and forgets its root.
void ClearTreeItems(ItemTree tree);
