// The node id of a tree row: on the row widget that a tree view made for the node.
#pragma once

#include "IPMUnknown.h"
#include "NodeID.h"

#pragma GCC visibility push(default)

class ITreeNodeIDData : public IPMUnknown {
 public:
  enum { kDefaultIID = 1649 };  // kTreeNodeIDDataIID
  virtual NodeID_rv Get() const = 0;
  virtual void Set(const NodeID& node) = 0;
};

#pragma GCC visibility pop
