// MTConnectionsTreeViewAdapter: hierarchy adapter of the settings dialog's web-host list. The
// list is flat: a root (empty text, number 0) whose children are the entries of the list widget's
// host string list, entry i numbered i + 1.
#pragma once

#include "ListTreeViewAdapter.h"

class MTConnectionsTreeViewAdapter : public ListTreeViewAdapter {
 public:
  explicit MTConnectionsTreeViewAdapter(IPMUnknown* boss) : ListTreeViewAdapter(boss) {}
  ~MTConnectionsTreeViewAdapter() override = default;

  NodeID_rv GetRootNode() const override;
  int32 GetNumListElements() const override;
  NodeID_rv GetListElementNode(int32 index) const override;
};
