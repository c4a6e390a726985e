// ProjectTVDataModel: data model of the server-fed item trees: the loaded nodes keyed by item id
// (in PMString order) and the root. Nodes come from the server's CollectDataStringCaller: the
// root at SetRoot, and all children of a node in one call the first time they are needed.
//
// The server's data is not trusted to form a tree: a child whose id is the fetching node or one
// of its ancestors is skipped (so the loaded nodes never form a cycle), the root is never
// replaced by a child of the same id, and removals and descendant searches follow only nodes
// loaded under the node they start from, with a visited set.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "CPMUnknown.h"
#include "item_trees/IProjectTVDataModel.h"
#include "item_trees/ProjectTVDataNode.h"

class ItemDataRecord;

class ProjectTVDataModel : public CPMUnknown<IProjectTVDataModel> {
 public:
  explicit ProjectTVDataModel(IPMUnknown* boss) : CPMUnknown<IProjectTVDataModel>(boss) {}
  ~ProjectTVDataModel() override { Clear(); }

  PMString GetRootId() const override;
  const ProjectTVDataNode* GetNode(const PMString& itemId) const override { return Find(itemId); }
  const ProjectTVDataNode* FindNodeByAlternateKey(const PMString& key) const override;
  PMString GetParentId(const PMString& itemId) const override;
  int32 GetChildCount(const PMString& itemId) override;
  bool16 HasDescendantOfType(const PMString& itemId, const PMString& itemType) override;
  K2Vector<PMString> GetNodeIdsOfType(const PMString& itemType) const override;
  PMString GetNthChildId(const PMString& parentId, int32 n) override;
  int32 GetChildIndex(const PMString& parentId, const PMString& childId) override;
  void Rebuild(IDocument*) override {}
  void SetRoot(const PMString& rootId, bool16 fromWorkBox, bool16 fromImagesViewer, int32 treeKind) override;
  void ResetChildren(const PMString& itemId) override;
  bool16 ReloadChildren(const PMString& itemId) override;
  void RefreshNode(const PMString& itemId) override;
  void RemoveNodes(const K2Vector<PMString>& itemIds) override;
  void Clear() override;
  bool16 IsEmpty() const override { return fNodes.empty() ? kTrue : kFalse; }

 protected:
  // Loads the node's children from the server (one call for all of them).
  virtual void FetchChildren(const PMString& itemId);
  // Makes the node's children the items of the reply to the read of its child ids.
  void AdoptChildren(ProjectTVDataNode* node, const PMString& itemId, const PMString& reply);
  // The recursive step of HasDescendantOfType.
  virtual void SearchDescendantOfType(const PMString& itemId, const PMString& itemType, bool16& found,
                                      std::set<PMString>& visited);
  // One CollectDataStringCaller call with the current connection options; "" on any failure, and
  // then fCollectFailed is set when the call itself failed (no answer, the session ended, a fault),
  // not when the server answered "".
  virtual PMString CollectDataString(const PMString& itemIds, bool16 fromWorkBox, bool16 fromImagesViewer,
                                     int32 caller) const;
  mutable bool fCollectFailed = false;
  // True when the model sits on the image viewer's tree view (ImageViewerTree).
  bool16 IsImagesViewerTree() const;

  ProjectTVDataNode* Find(const PMString& itemId) const;
  // Enters the node under the id unless a node is there already: the model keeps the first node
  // of an id. True when the model took the node (node is then empty); otherwise the caller keeps
  // it.
  bool Enter(const PMString& itemId, std::unique_ptr<ProjectTVDataNode>& node);
  // Drops the node of the id from the model, and nothing else (no parent or child is touched).
  void Erase(const PMString& itemId);
  // The first node id at or after the key in id order; empty when there is none.
  PMString FirstIdFrom(const PMString& key) const;
  void SetRootNode(ProjectTVDataNode* root) { fRoot = root; }
  ProjectTVDataNode* Root() const { return fRoot; }

 private:
  // Removes the node, its entry in its parent's children and its loaded descendants.
  void RemoveNode(const PMString& itemId, std::set<PMString>& visited);
  // Removes the nodes named by the node's child ids that were loaded under it.
  void RemoveLoadedChildren(const ProjectTVDataNode& node, const PMString& nodeKey, std::set<PMString>& visited);
  // The node's key and the keys of its loaded ancestors, from the path the model keeps from the
  // root down to the node fetched last: made the path of this node, the set stays valid until the
  // next fetch or change.
  const std::set<PMString>& KeysUpToRoot(const PMString& itemId);
  // Drops the kept path: nodes left the model, so that keys on it may no longer be ancestors.
  void ForgetFetchPath();
  // After a read of the node or its children that failed: the node keeps what it had, is not read
  // again until its children are reset, and the user is told which node and why.
  void NoteUnread(const ProjectTVDataNode& node, const PMString& itemId);

  std::map<PMString, std::unique_ptr<ProjectTVDataNode>> fNodes;
  ProjectTVDataNode* fRoot = nullptr;  // one of fNodes, or null
  std::vector<PMString> fFetchPath;    // keys from the root down to the node fetched last
  std::set<PMString> fFetchPathKeys;   // the same keys
  std::set<PMString> fUnread;          // nodes whose last read failed, until reset
};

// Copies the record's fields into the node: Name, DisplayName, ItemType, IconName, Rights,
// AlternateKey, ToolTip, Note, FieldName, ItemReferenceID, ItemReferenceDisplayName,
// SecondaryInfo, and ChildIDs when asked to.
void CopyRecordToNode(const ItemDataRecord& record, ProjectTVDataNode* node, bool withChildIDs);
