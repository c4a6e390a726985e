// The data model of an item tree as its tree view offers it, on the tree-view widget's boss: the
// tree's loaded nodes by item id and its root. The server-fed trees' views answer it from their
// ItemTreeModel (ItemTreeModel.h), which loads a node's children with one server call the first
// time somebody needs them; the review tree's view builds its nodes from the front document. The
// hierarchy adapter and the widget managers draw a tree's rows through it, and the review tree is
// read and rebuilt through it; the commands, the drags and the tree queries ask a server-fed
// tree's model itself (TreeQueries.h).
#pragma once

#include "IPMUnknown.h"
#include "K2Vector.h"
#include "PMString.h"
#include "document_helpers/ItemKind.h"
#include "item_trees/ItemTrees.h"
#include "plugin_frame/FolionetID.h"

class IDocument;
class ProjectTVDataNode;

class IProjectTVDataModel : public IPMUnknown {
 public:
  enum { kDefaultIID = IID_IPROJECTTVDATAMODEL.Get() };

  // The root's item id; empty without a root.
  virtual PMString GetRootId() const = 0;
  // The node of the item id (the map's key, compared exactly), owned by the model; null when it
  // is not loaded.
  virtual const ProjectTVDataNode* GetNode(const PMString& itemId) const = 0;
  // The first node, in item-id order, whose AlternateKey equals the key without regard to case.
  virtual const ProjectTVDataNode* FindNodeByAlternateKey(const PMString& key) const = 0;
  // The item id of the node's parent; empty when the node is not loaded or is the root.
  virtual PMString GetParentId(const PMString& itemId) const = 0;
  // The number of loaded children, after fetching them when none are loaded; 0 when the node is
  // not loaded.
  virtual int32 GetChildCount(const PMString& itemId) = 0;
  // True when a descendant (not the node itself) is of the kind; loads children while searching.
  virtual bool16 HasDescendantOfKind(const PMString& itemId, ItemKind kind) = 0;
  // The ids of the loaded nodes of the kind, in item-id order; kUnknown gives the nodes whose type
  // names no kind (every node of the review tree).
  virtual K2Vector<PMString> GetNodeIdsOfKind(ItemKind kind) const = 0;
  // The id of the parent's n-th child; empty when there is none.
  virtual PMString GetNthChildId(const PMString& parentId, int32 n) = 0;
  // The position of the child among the parent's loaded children (fetched first when none are
  // loaded); -1 when the parent is not loaded or the child is not among them.
  virtual int32 GetChildIndex(const PMString& parentId, const PMString& childId) = 0;
  // Builds the model from a document; only the review tree's model does (a null document
  // empties it). The server-fed trees' model ignores it.
  virtual void Rebuild(IDocument* document) = 0;
  // Empties the model and, for a non-empty id, loads the root with one server call.
  virtual void SetRoot(const PMString& rootId, bool16 fromWorkBox, bool16 fromImagesViewer, TreeKind treeKind) = 0;
  // Drops the node's loaded descendants and marks it to re-read its own data string at the next
  // fetch of its children.
  virtual void ResetChildren(const PMString& itemId) = 0;
  // Reads the node's own data string and then its children from the server again now, in place of
  // what was loaded below it. False, with the node and what was loaded below it left as they were,
  // when the node is not loaded or the server answered either read with nothing (a failed call
  // answers nothing): a node the server lists children for never reads as one without.
  virtual bool16 ReloadChildren(const PMString& itemId) = 0;
  // Re-reads the node's own data string (not its child ids); its loaded children stay.
  virtual void RefreshNode(const PMString& itemId) = 0;
  // Removes the nodes and their loaded descendants.
  virtual void RemoveNodes(const K2Vector<PMString>& itemIds) = 0;
  // Deletes every node and forgets the root.
  virtual void Clear() = 0;
  // True when the model holds no node.
  virtual bool16 IsEmpty() const = 0;
};
