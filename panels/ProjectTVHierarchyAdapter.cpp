/*
 * Translates between the tree view's node ids and the data model's item ids. Each query fetches
 * the model from its own boss, unwraps the item id, asks the model and wraps an id it gets back as
 * a new node. The adapter keeps no state, so its answers follow the model at once.
 */
#include "panels/ProjectTVHierarchyAdapter.h"

#include "InterfacePtr.h"
#include "item_trees/IProjectTVDataModel.h"
#include "item_trees/ProjectTVDataNode.h"
#include "plugin_frame/ImplementationGlue.h"

NodeID_rv ProjectTVHierarchyAdapter::GetRootNode() const {
  InterfacePtr<IProjectTVDataModel> model(this);
  return MakeProjectTVNodeID(model ? model->GetRootId() : PMString());
}

// The root is caught before the model is asked: its parent id is empty and would otherwise be
// wrapped as a node with an empty id.
NodeID_rv ProjectTVHierarchyAdapter::GetParentNode(const NodeID& node) const {
  InterfacePtr<IProjectTVDataModel> model(this);
  PMString itemId;
  if (!model || !ItemIdOfNode(node, &itemId) || itemId == model->GetRootId()) return kInvalidNodeID;
  return MakeProjectTVNodeID(model->GetParentId(itemId));
}

int32 ProjectTVHierarchyAdapter::GetNumChildren(const NodeID& node) const {
  InterfacePtr<IProjectTVDataModel> model(this);
  PMString itemId;
  if (!model || !ItemIdOfNode(node, &itemId)) return 0;
  return model->GetChildCount(itemId);
}

NodeID_rv ProjectTVHierarchyAdapter::GetNthChild(const NodeID& node, const int32& nth) const {
  InterfacePtr<IProjectTVDataModel> model(this);
  PMString itemId;
  if (!model || !ItemIdOfNode(node, &itemId)) return kInvalidNodeID;
  return MakeProjectTVNodeID(model->GetNthChildId(itemId, nth));
}

// -1 also stands for a missing model or a foreign node.
int32 ProjectTVHierarchyAdapter::GetChildIndex(const NodeID& parent, const NodeID& child) const {
  InterfacePtr<IProjectTVDataModel> model(this);
  PMString parentId;
  PMString childId;
  if (!model || !ItemIdOfNode(parent, &parentId) || !ItemIdOfNode(child, &childId)) return -1;
  return model->GetChildIndex(parentId, childId);
}

NodeID_rv ProjectTVHierarchyAdapter::GetGenericNodeID() const { return MakeProjectTVNodeID(PMString()); }

DEFINE_IMPLEMENTATION_GLUE(ProjectTVHierarchyAdapter)
