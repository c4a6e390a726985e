// ItemTreeModel: the server's items of one tree as the plug-in has loaded them: the nodes keyed by
// item id (compared exactly) and the root. Nodes come from the fetch the model is given (the
// server's CollectDataStringCaller): the root at SetRoot, and all children of a node in one call
// the first time they are needed. The model knows no widget and tells no user anything: what a
// fetch came to is answered by the call that fetched, kept on a node whose read failed, and told to
// the model's listeners, whose views decide what to show.
//
// The server's data is not trusted to form a tree: a child whose id is the fetching node or one of
// its ancestors is skipped (so the loaded nodes never form a cycle), the root is never replaced by
// a child of the same id, and removals and descendant searches follow only nodes loaded under the
// node they start from, with a visited set. Walks keep lists of the nodes still to visit instead of
// recursing, so a tree of any depth needs no deeper stack than a shallow one.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "K2Vector.h"
#include "PMString.h"
#include "item_trees/ItemTrees.h"
#include "item_trees/ProjectTVDataNode.h"
#include "service_client/ServiceResult.h"

class ItemDataRecord;

// Asks the server for the item data strings of the ids ("|"-joined), as CollectDataStringCaller
// does: the flags and the tree kind are sent as they are given.
using ItemDataFetch = std::function<ServiceResult<PMString>(const PMString& itemIds, bool16 fromWorkBox,
                                                            bool16 fromImagesViewer, TreeKind treeKind)>;

// The fetch of the plug-in's trees: the panels' service client with the connection options read
// just before each call.
ItemDataFetch PanelItemDataFetch();

// What a model tells the objects that follow it, each right after the change. Every notice does
// nothing unless overridden.
class ItemTreeListener {
 public:
  virtual ~ItemTreeListener() = default;
  // The server item of the node changed (children added, saved, duplicated): told by whoever
  // changed it (ItemTreeModel::NoteNodeChanged); what the model holds is as it was. The failures of
  // the calls the listener makes for the change go into calls, for the step that changed the item.
  virtual void NodeChanged(const PMString& itemId, CallFailures& calls) {
    (void)itemId;
    (void)calls;
  }
  // The nodes were removed, each with what was loaded below it.
  virtual void NodesRemoved(const K2Vector<PMString>& itemIds) { (void)itemIds; }
  // What was loaded below the node was dropped; its children are fetched again when next needed.
  virtual void ChildrenReset(const PMString& itemId) { (void)itemId; }
  // The node and its children were read again from the server now and replace what was loaded.
  virtual void ChildrenReloaded(const PMString& itemId) { (void)itemId; }
  // The node's own data string was read again now (RefreshNode); its children stay as they were.
  virtual void NodeRefreshed(const PMString& itemId) { (void)itemId; }
  // The line about who holds the item the tree's commands act on changed (SetOwnerLine).
  virtual void OwnerLineChanged(const PMString& line) { (void)line; }
  // Every node is gone (a new root comes in the same way).
  virtual void Cleared() {}
  // The read of the node, or of its children, failed: the node keeps what it had and stays unread
  // until its children are reset.
  virtual void FetchFailed(const PMString& itemId, const ServiceOutcome& outcome) {
    (void)itemId;
    (void)outcome;
  }
};

class ItemTreeModel {
 public:
  // A model without a fetch is built by hand (Enter, SetRootNode): it never asks for anything.
  explicit ItemTreeModel(ItemDataFetch fetch = ItemDataFetch());
  ItemTreeModel(const ItemTreeModel&) = delete;
  ItemTreeModel& operator=(const ItemTreeModel&) = delete;

  // The fetch of a model made before it knew its tree (one of the session's, ItemTreeModels.h).
  void SetFetch(ItemDataFetch fetch) { fFetch = std::move(fetch); }

  // Whether the tree is the image viewer's: every read below the root is sent with that flag.
  void SetImagesViewerTree(bool16 imagesViewer) { fImagesViewer = imagesViewer; }
  bool16 IsImagesViewerTree() const { return fImagesViewer; }

  // A listener is told every change until it is removed; the model does not own it.
  void AddListener(ItemTreeListener* listener);
  void RemoveListener(ItemTreeListener* listener);

  // The root's item id; empty without a root.
  PMString GetRootId() const;
  // The node of the item id, owned by the model; null when it is not loaded.
  const ProjectTVDataNode* GetNode(const PMString& itemId) const { return Find(itemId); }
  // The first node, in item-id order, whose AlternateKey equals the key without regard to case.
  const ProjectTVDataNode* FindNodeByAlternateKey(const PMString& key) const;
  // The item id of the node's parent; empty when the node is not loaded or is the root.
  PMString GetParentId(const PMString& itemId) const;
  // The ids of the loaded nodes of the kind, in item-id order; kUnknown gives the nodes whose type
  // names no kind.
  K2Vector<PMString> GetNodeIdsOfKind(ItemKind kind) const;
  bool16 IsEmpty() const { return fNodes.empty() ? kTrue : kFalse; }

  // The number of loaded children, after fetching them when none are loaded; 0 when the node is
  // not loaded.
  int32 GetChildCount(const PMString& itemId);
  // True when a descendant (not the node itself) is of the kind; loads children while searching.
  bool16 HasDescendantOfKind(const PMString& itemId, ItemKind kind);
  // The id of the parent's n-th child; empty when there is none. Fetches the children again when
  // the parent's list names a child no longer loaded.
  PMString GetNthChildId(const PMString& parentId, int32 n);
  // The position of the child among the parent's loaded children (fetched first when none are
  // loaded); -1 when the parent is not loaded or the child is not among them.
  int32 GetChildIndex(const PMString& parentId, const PMString& childId);

  // Fetches the node's children unless some are loaded: one call for the node's own data string
  // when it was reset, one for all its children. Answers what the fetch came to: done when nothing
  // needed asking, or the node is not loaded, and the failure that left the node unread (also when
  // it failed before and was not reset since: it is not asked again until then).
  ServiceOutcome LoadChildren(const PMString& itemId);
  // The outcome of the read that left the node unread; null when the node is not unread.
  const ServiceOutcome* FailedRead(const PMString& itemId) const;

  // Empties the model and, for a non-empty id, loads the root with one call: a root the server
  // answers nothing for is an empty node under the id. Answers that call's outcome.
  ServiceOutcome SetRoot(const PMString& rootId, bool16 fromWorkBox, bool16 fromImagesViewer, TreeKind treeKind);
  // Drops the node's loaded descendants and marks it to re-read its own data string at the next
  // fetch of its children; a node whose read failed is read again then.
  void ResetChildren(const PMString& itemId);
  // Reads the node's own data string and then its children from the server again now, in place of
  // what was loaded below it. The value is false, with the node and what was loaded below it left
  // as they were, when the node is not loaded or the server answered either read with nothing (a
  // failed call answers nothing): a node the server lists children for never reads as one without.
  ServiceResult<bool16> ReloadChildren(const PMString& itemId);
  // Re-reads the node's own data string (not its child ids); its loaded children stay. Answers the
  // call's outcome; after a failed call the node is left as it was.
  ServiceOutcome RefreshNode(const PMString& itemId);
  // Removes the nodes and their loaded descendants.
  void RemoveNodes(const K2Vector<PMString>& itemIds);
  // Deletes every node and forgets the root.
  void Clear();
  // Tells the listeners that the server item of the node changed (NodeChanged); answers the
  // failures of the calls they made for it.
  CallFailures NoteNodeChanged(const PMString& itemId);

  // The reads of the model that failed, counted from its making. A caller whose change of the tree
  // has its views read nodes (a node removed or redrawn) takes the mark before the change and
  // answers the failures since it, so that the step that changed the tree learns of them.
  int32 FetchFailureMark() const { return fFetchFailures; }
  CallFailures FetchFailuresSince(int32 mark) const;
  // The line the tree's panel shows about who holds the item its commands act on (the server's
  // answer as the owner label reads it; empty for none), told to the listeners (OwnerLineChanged),
  // whose views show it.
  void SetOwnerLine(const PMString& line);
  const PMString& OwnerLine() const { return fOwnerLine; }

  // For a model built by hand (the review tree): the node of the id to change; null when none.
  ProjectTVDataNode* Find(const PMString& itemId) const;
  // Enters the node under the id unless a node is there already: the model keeps the first node
  // of an id. True when the model took the node (node is then empty); otherwise the caller keeps
  // it.
  bool Enter(const PMString& itemId, std::unique_ptr<ProjectTVDataNode>& node);
  // Drops the node of the id from the model, and nothing else (no parent or child is touched).
  void Erase(const PMString& itemId);
  // The first node id at or after the key in id order; empty when there is none.
  PMString FirstIdFrom(const PMString& key) const;
  // Makes the node (one the model holds, or null) the root.
  void SetRootNode(ProjectTVDataNode* root) { fRoot = root; }
  ProjectTVDataNode* Root() const { return fRoot; }

 private:
  // LoadChildren whether or not children are loaded: they are fetched again.
  ServiceOutcome FetchChildren(const PMString& itemId);
  // One fetch with the tree's image-viewer flag.
  ServiceResult<PMString> Fetch(const PMString& itemIds, TreeKind treeKind) const;
  // The reply of a fetch, its failure counted (FetchFailureMark).
  ServiceResult<PMString> Counted(ServiceResult<PMString> reply) const;
  // Makes the node's children the items of the reply to the read of its child ids.
  void AdoptChildren(ProjectTVDataNode* node, const PMString& itemId, const PMString& reply);
  // Depth first from the node, loading children: true when a node of the type is met.
  bool16 SearchDescendantOfKind(const PMString& itemId, ItemKind kind, std::set<PMString>& visited);
  // Removes the node, its entry in its parent's children and its loaded descendants.
  void RemoveNode(const PMString& itemId, std::set<PMString>& visited);
  // Removes the nodes named by the node's child ids that were loaded under it.
  void RemoveLoadedChildren(const ProjectTVDataNode& node, const PMString& nodeKey, std::set<PMString>& visited);
  // ResetChildren without its notice.
  void DropChildren(ProjectTVDataNode* node, const PMString& itemId);
  // The node's key and the keys of its loaded ancestors, from the path the model keeps from the
  // root down to the node fetched last: made the path of this node, the set stays valid until the
  // next fetch or change.
  const std::set<PMString>& KeysUpToRoot(const PMString& itemId);
  // Drops the kept path: nodes left the model, so that keys on it may no longer be ancestors.
  void ForgetFetchPath();
  // After a read of the node or its children that failed: the node keeps what it had, is not read
  // again until its children are reset, and the listeners are told.
  void NoteUnread(const PMString& itemId, const ServiceOutcome& outcome);
  template <class Notice>
  void Tell(Notice notice);

  ItemDataFetch fFetch;
  bool16 fImagesViewer = kFalse;
  std::vector<ItemTreeListener*> fListeners;
  std::map<PMString, std::unique_ptr<ProjectTVDataNode>> fNodes;
  ProjectTVDataNode* fRoot = nullptr;               // one of fNodes, or null
  std::vector<PMString> fFetchPath;                 // keys from the root down to the node fetched last
  std::set<PMString> fFetchPathKeys;                // the same keys
  std::map<PMString, ServiceOutcome> fUnread;       // nodes whose last read failed, until reset
  mutable int32 fFetchFailures = 0;                 // the reads that failed, counted from the making
  mutable ServiceOutcome fLatestFetchFailure;       // the latest of them
  PMString fOwnerLine;
};

// Copies the record's fields into the node: Name, DisplayName, ItemType, IconName, Rights,
// AlternateKey, ToolTip, Note, FieldName, ItemReferenceID, ItemReferenceDisplayName,
// SecondaryInfo, and ChildIDs when asked to.
void CopyRecordToNode(const ItemDataRecord& record, ProjectTVDataNode* node, bool withChildIDs);
