// MTConnectionsTreeViewAdapter: hierarchy adapter of the settings dialog's web-host list.
// Registered with the host now; until the settings dialog arrives the list has no element.
#pragma once

#include "ListTreeViewAdapter.h"

class MTConnectionsTreeViewAdapter : public ListTreeViewAdapter {
 public:
  explicit MTConnectionsTreeViewAdapter(IPMUnknown* boss) : ListTreeViewAdapter(boss) {}
  ~MTConnectionsTreeViewAdapter() override = default;

  NodeID_rv GetRootNode() const override { return kInvalidNodeID; }
  int32 GetNumListElements() const override { return 0; }
  NodeID_rv GetListElementNode(int32) const override { return kInvalidNodeID; }
};
