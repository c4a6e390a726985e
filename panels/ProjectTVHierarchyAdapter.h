// ProjectTVHierarchyAdapter: tree-view hierarchy adapter of the item trees.
// Registered with the host now; until the item trees arrive it shows an empty tree (no root,
// no children).
#pragma once

#include "CPMUnknown.h"
#include "ITreeViewHierarchyAdapter.h"

class ProjectTVHierarchyAdapter : public CPMUnknown<ITreeViewHierarchyAdapter> {
 public:
  explicit ProjectTVHierarchyAdapter(IPMUnknown* boss) : CPMUnknown<ITreeViewHierarchyAdapter>(boss) {}
  ~ProjectTVHierarchyAdapter() override = default;

  NodeID_rv GetRootNode() const override { return kInvalidNodeID; }
  NodeID_rv GetParentNode(const NodeID&) const override { return kInvalidNodeID; }
  int32 GetNumChildren(const NodeID&) const override { return 0; }
  bool16 ShouldAddNthChild(const NodeID&, const int32&) const override { return kFalse; }
  NodeID_rv GetNthChild(const NodeID&, const int32&) const override { return kInvalidNodeID; }
  int32 GetChildIndex(const NodeID&, const NodeID&) const override { return -1; }
  NodeID_rv GetGenericNodeID() const override { return kInvalidNodeID; }
};
