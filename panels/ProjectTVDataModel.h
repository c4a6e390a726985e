// ProjectTVDataModel: the tree view's side of a server-fed item tree. The nodes, the lazy fetches
// and the cycle guards are the tree's ItemTreeModel (item_trees/ItemTreeModel.h), made and owned
// with the session (item_trees/ItemTreeModels.h); the view finds it by the tree its widget shows
// (item_trees/PanelTrees.h) and answers IProjectTVDataModel from it for the hierarchy adapter and
// the widget managers. As the model's listener the view redraws the rows of nodes removed, read
// again or refreshed (leaving nothing selected when a selected node went), tells the user when the
// children of a node could not be read, and passes a change of a node's server item on to the tree
// view's subject, whose observers reload the node; it shows the model's owner line in its panel,
// the line the model holds when the view is built and each new one. The review tree's view, which shows no
// server-fed tree, keeps a model of its own.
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

  PMString GetRootId() const override { return Model().GetRootId(); }
  const ProjectTVDataNode* GetNode(const PMString& itemId) const override { return Model().GetNode(itemId); }
  const ProjectTVDataNode* FindNodeByAlternateKey(const PMString& key) const override {
    return Model().FindNodeByAlternateKey(key);
  }
  PMString GetParentId(const PMString& itemId) const override { return Model().GetParentId(itemId); }
  int32 GetChildCount(const PMString& itemId) override { return Model().GetChildCount(itemId); }
  bool16 HasDescendantOfKind(const PMString& itemId, ItemKind kind) override {
    return Model().HasDescendantOfKind(itemId, kind);
  }
  K2Vector<PMString> GetNodeIdsOfKind(ItemKind kind) const override {
    return Model().GetNodeIdsOfKind(kind);
  }
  PMString GetNthChildId(const PMString& parentId, int32 n) override { return Model().GetNthChildId(parentId, n); }
  int32 GetChildIndex(const PMString& parentId, const PMString& childId) override {
    return Model().GetChildIndex(parentId, childId);
  }
  void Rebuild(IDocument*) override {}
  void SetRoot(const PMString& rootId, bool16 fromWorkBox, bool16 fromImagesViewer, TreeKind treeKind) override;
  void ResetChildren(const PMString& itemId) override { Model().ResetChildren(itemId); }
  bool16 ReloadChildren(const PMString& itemId) override;
  void RefreshNode(const PMString& itemId) override;
  void RemoveNodes(const K2Vector<PMString>& itemIds) override { Model().RemoveNodes(itemIds); }
  void Clear() override { Model().Clear(); }
  bool16 IsEmpty() const override { return Model().IsEmpty(); }

 protected:
  // The model this view shows: the session's model of the tree its widget shows, once the view
  // knows its widget; else (the review tree, a session without the models) the view's own.
  ItemTreeModel& Model();
  const ItemTreeModel& Model() const { return const_cast<ProjectTVDataModel*>(this)->Model(); }
  // A view that builds its tree by hand (the review tree) changes the model's nodes directly.
  ProjectTVDataNode* Find(const PMString& itemId) const { return Model().Find(itemId); }
  bool Enter(const PMString& itemId, std::unique_ptr<ProjectTVDataNode>& node) { return Model().Enter(itemId, node); }
  void Erase(const PMString& itemId) { Model().Erase(itemId); }
  PMString FirstIdFrom(const PMString& key) const { return Model().FirstIdFrom(key); }
  void SetRootNode(ProjectTVDataNode* root) { Model().SetRootNode(root); }
  ProjectTVDataNode* Root() const { return Model().Root(); }
  // Shows and listens to the model (one that outlives this view, or is its subclass's until its
  // destructor shows null) in place of the one shown; null goes back to the view's own.
  void ShowModel(ItemTreeModel* model);

 private:
  // Finds the model of the tree this view's widget shows and listens to it; false while the widget
  // has no id yet.
  bool Settle();
  void NodeChanged(const PMString& itemId, CallFailures& calls) override;
  void NodesRemoved(const K2Vector<PMString>& itemIds) override;
  void ChildrenReloaded(const PMString& itemId) override;
  void NodeRefreshed(const PMString& itemId) override;
  void OwnerLineChanged(const PMString& line) override;
  void FetchFailed(const PMString& itemId, const ServiceOutcome& outcome) override;

  ItemTreeModel fOwnModel;              // the review tree's, or while no tree's model is found
  ItemTreeModel* fModel = &fOwnModel;   // the model shown and listened to
  bool fSettled = false;                // fModel is the one this view shows for good
  WidgetID fPanel = kInvalidWidgetID;   // the panel of the server-fed tree this view shows
};
