// Base of the hierarchy adapter of a flat list shown by a tree view: a root whose children are the
// list's elements. The derived class gives the root, the number of elements and the node of an
// element; parent, children and child index follow from them.
#pragma once

#include "CPMUnknown.h"
#include "ITreeViewHierarchyAdapter.h"

#pragma GCC visibility push(default)

class ListTreeViewAdapter : public CPMUnknown<ITreeViewHierarchyAdapter> {
 public:
  explicit ListTreeViewAdapter(IPMUnknown* boss) : CPMUnknown<ITreeViewHierarchyAdapter>(boss) {}

  virtual int32 GetNumListElements() const = 0;
  // The node of the element at the index (0 to GetNumListElements() - 1).
  virtual NodeID_rv GetListElementNode(int32 index) const = 0;

  // The root for an element (any node other than the root), kInvalidNodeID for the root.
  NodeID_rv GetParentNode(const NodeID& node) const override {
    return node == GetRootNode() ? kInvalidNodeID : GetRootNode();
  }
  int32 GetNumChildren(const NodeID& node) const override {
    return node == GetRootNode() ? GetNumListElements() : 0;
  }
  bool16 ShouldAddNthChild(const NodeID&, const int32&) const override { return kTrue; }
  NodeID_rv GetNthChild(const NodeID& node, const int32& nth) const override {
    if (nth < 0 || !(node == GetRootNode()) || nth >= GetNumListElements()) return kInvalidNodeID;
    return GetListElementNode(nth);
  }
  int32 GetChildIndex(const NodeID& parent, const NodeID& child) const override {
    if (!(parent == GetRootNode())) return -1;
    const int32 count = GetNumListElements();
    for (int32 i = 0; i < count; ++i)
      if (GetListElementNode(i) == child) return i;
    return -1;
  }
  NodeID_rv GetGenericNodeID() const override { return GetRootNode(); }
};

#pragma GCC visibility pop
