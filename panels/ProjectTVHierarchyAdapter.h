// ProjectTVHierarchyAdapter: the shape of every server-fed item tree (and the review tree) for
// the host's tree view, answered from the data model on the same boss. A node id counts as an
// item node when its type is kProjectTVNodeType; any other node is answered as no node of the
// tree. Asking for a node's child count may fetch its children from the server.
#pragma once

#include "CPMUnknown.h"
#include "ITreeViewHierarchyAdapter.h"

class ProjectTVHierarchyAdapter : public CPMUnknown<ITreeViewHierarchyAdapter> {
 public:
  explicit ProjectTVHierarchyAdapter(IPMUnknown* boss) : CPMUnknown<ITreeViewHierarchyAdapter>(boss) {}
  ~ProjectTVHierarchyAdapter() override = default;

  NodeID_rv GetRootNode() const override;
  NodeID_rv GetParentNode(const NodeID& node) const override;
  int32 GetNumChildren(const NodeID& node) const override;
  bool16 ShouldAddNthChild(const NodeID&, const int32&) const override { return kTrue; }
  NodeID_rv GetNthChild(const NodeID& node, const int32& nth) const override;
  int32 GetChildIndex(const NodeID& parent, const NodeID& child) const override;
  NodeID_rv GetGenericNodeID() const override;
};
