// The shape of a tree: the tree view asks its hierarchy adapter for the root, the children of a
// node and a node's parent. A node that is no node of the tree is answered with kInvalidNodeID,
// 0 children or index -1.
#pragma once

#include "IPMUnknown.h"
#include "NodeID.h"

#pragma GCC visibility push(default)

class ITreeViewHierarchyAdapter : public IPMUnknown {
 public:
  enum { kDefaultIID = 1651 };  // kTreeViewHierarchyAdapterIID
  virtual NodeID_rv GetRootNode() const = 0;
  virtual NodeID_rv GetParentNode(const NodeID& node) const = 0;
  virtual int32 GetNumChildren(const NodeID& node) const = 0;
  // Whether the tree shows the node's nth child.
  virtual bool16 ShouldAddNthChild(const NodeID& node, const int32& nth) const = 0;
  virtual NodeID_rv GetNthChild(const NodeID& node, const int32& nth) const = 0;
  virtual int32 GetChildIndex(const NodeID& parent, const NodeID& child) const = 0;
  // A node id of the adapter's own type that names no node.
  virtual NodeID_rv GetGenericNodeID() const = 0;
};

#pragma GCC visibility pop
