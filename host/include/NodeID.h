// Node ids of tree views. A tree view names its nodes by NodeID values; what a node is belongs to
// the tree's hierarchy adapter, which makes node ids of its own NodeIDClass subclass. A NodeID
// owns its NodeIDClass object (shared between copies; node ids are not changed once made).
#pragma once

#include <memory>

#include "HostTypes.h"
#include "K2Vector.h"
#include "PMString.h"

#pragma GCC visibility push(default)

class IPMStream;

using NodeType = int32;
constexpr NodeType kInvalidNodeType = 0;

class NodeIDClass {
 public:
  virtual ~NodeIDClass() = default;
  // The kind of node id; a consumer tests it before it looks at a node id's own fields.
  virtual NodeType GetNodeType() const = 0;
  // Negative, zero or positive; the host compares node ids of the same type only.
  virtual int32 Compare(const NodeIDClass* other) const = 0;
  virtual NodeIDClass* Clone() const = 0;
  virtual void Read(IPMStream* stream) = 0;
  virtual void Write(IPMStream* stream) const = 0;
  // What the node is, for the host's own descriptions of trees and rows; empty unless the
  // subclass says.
  virtual PMString GetDescription() const { return PMString(); }
};

class NodeID {
 public:
  NodeID() = default;
  // Takes over the object (null: the invalid node id).
  NodeID(NodeIDClass* node) : fNode(node) {}  // NOLINT: implicit like the host's

  NodeIDClass* Get() const { return fNode.get(); }
  bool IsValid() const { return fNode != nullptr; }
  NodeType GetNodeType() const { return fNode ? fNode->GetNodeType() : kInvalidNodeType; }

  // Equal: both invalid, or of one type and comparing as zero.
  friend bool operator==(const NodeID& a, const NodeID& b) { return Order(a, b) == 0; }
  friend bool operator!=(const NodeID& a, const NodeID& b) { return Order(a, b) != 0; }
  // Invalid first, then by type, then by the type's own comparison.
  friend bool operator<(const NodeID& a, const NodeID& b) { return Order(a, b) < 0; }

 private:
  static int32 Order(const NodeID& a, const NodeID& b) {
    if (!a.fNode || !b.fNode) return (a.fNode ? 1 : 0) - (b.fNode ? 1 : 0);
    const NodeType ta = a.fNode->GetNodeType();
    const NodeType tb = b.fNode->GetNodeType();
    if (ta != tb) return ta < tb ? -1 : 1;
    const int32 c = a.fNode->Compare(b.fNode.get());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  std::shared_ptr<NodeIDClass> fNode;
};

// The node id a call gives back.
using NodeID_rv = NodeID;
using NodeIDList = K2Vector<NodeID>;

// The node id that names no node.
extern const NodeID kInvalidNodeID;

// A node id seen as its own class; test GetNodeType before making one.
template <class T>
class TreeNodePtr {
 public:
  explicit TreeNodePtr(const NodeID& node) : fNode(static_cast<T*>(node.Get())) {}
  T* operator->() const { return fNode; }
  T* get() const { return fNode; }
  explicit operator bool() const { return fNode != nullptr; }

 private:
  T* fNode;
};

#pragma GCC visibility pop
