// ProjectTVDataModel: the tree view's side of a server-fed item tree. The nodes, the lazy fetches
// and the cycle guards are the tree's ItemTreeModel (item_trees/ItemTreeModel.h), which this view
// owns for as long as the tree view lives and registers as its tree's model (FindItemTreeModel)
// meanwhile; IProjectTVDataModel is answered from it for the hierarchy
// adapter, the widget managers and the commands. As the model's listener the view tells the user
// when the children of a node could not be read, and passes a change of a node's server item on to
// the tree view's subject, whose observers reload the node.
#pragma once

#include <memory>

#include "CPMUnknown.h"
#include "item_trees/IProjectTVDataModel.h"
#include "item_trees/ItemTreeModel.h"
#include "item_trees/ItemTrees.h"
#include "item_trees/ProjectTVDataNode.h"

class ProjectTVDataModel : public CPMUnknown<IProjectTVDataModel>, private ItemTreeListener {
 public:
  explicit ProjectTVDataModel(IPMUnknown* boss, ItemDataFetch fetch = PanelItemDataFetch());
  ~ProjectTVDataModel() override;

  PMString GetRootId() const override { return fModel.GetRootId(); }
  const ProjectTVDataNode* GetNode(const PMString& itemId) const override { return fModel.GetNode(itemId); }
  const ProjectTVDataNode* FindNodeByAlternateKey(const PMString& key) const override {
    return fModel.FindNodeByAlternateKey(key);
  }
  PMString GetParentId(const PMString& itemId) const override { return fModel.GetParentId(itemId); }
  int32 GetChildCount(const PMString& itemId) override { return Model().GetChildCount(itemId); }
  bool16 HasDescendantOfType(const PMString& itemId, const PMString& itemType) override {
    return Model().HasDescendantOfType(itemId, itemType);
  }
  K2Vector<PMString> GetNodeIdsOfType(const PMString& itemType) const override {
    return fModel.GetNodeIdsOfType(itemType);
  }
  PMString GetNthChildId(const PMString& parentId, int32 n) override { return Model().GetNthChildId(parentId, n); }
  int32 GetChildIndex(const PMString& parentId, const PMString& childId) override {
    return Model().GetChildIndex(parentId, childId);
  }
  void Rebuild(IDocument*) override {}
  void SetRoot(const PMString& rootId, bool16 fromWorkBox, bool16 fromImagesViewer, int32 treeKind) override;
  void ResetChildren(const PMString& itemId) override { fModel.ResetChildren(itemId); }
  bool16 ReloadChildren(const PMString& itemId) override;
  void RefreshNode(const PMString& itemId) override;
  void RemoveNodes(const K2Vector<PMString>& itemIds) override { fModel.RemoveNodes(itemIds); }
  void Clear() override { fModel.Clear(); }
  bool16 IsEmpty() const override { return fModel.IsEmpty(); }

 protected:
  // The model, with the settings of the tree this view shows and registered as that tree's, once
  // the view knows its widget.
  ItemTreeModel& Model();
  const ItemTreeModel& Model() const { return fModel; }
  // A view that builds its tree by hand (the review tree) changes the model's nodes directly.
  ProjectTVDataNode* Find(const PMString& itemId) const { return fModel.Find(itemId); }
  bool Enter(const PMString& itemId, std::unique_ptr<ProjectTVDataNode>& node) { return fModel.Enter(itemId, node); }
  void Erase(const PMString& itemId) { fModel.Erase(itemId); }
  PMString FirstIdFrom(const PMString& key) const { return fModel.FirstIdFrom(key); }
  void SetRootNode(ProjectTVDataNode* root) { fModel.SetRootNode(root); }
  ProjectTVDataNode* Root() const { return fModel.Root(); }

 private:
  // Gives the model the settings of the tree this view's widget shows and registers it; false
  // while the widget has no id yet.
  bool Settle();
  void NodeChanged(const PMString& itemId, CallFailures& calls) override;
  void FetchFailed(const PMString& itemId, const ServiceOutcome& outcome) override;

  ItemTreeModel fModel;
  bool fSettled = false;     // the model has the settings of the tree this view shows
  bool fRegistered = false;  // ... and is registered as the model of fTree
  ItemTree fTree = ItemTree::kProjectTree;
};
