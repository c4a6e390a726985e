// MTConnectionsTreeViewAdapter: hierarchy adapter of the settings dialog's web-host list.
// Registered with the host now; its behaviour arrives with the code that uses it.
#pragma once

#include "ListTreeViewAdapter.h"

class MTConnectionsTreeViewAdapter : public ListTreeViewAdapter {
 public:
  explicit MTConnectionsTreeViewAdapter(IPMUnknown* boss) : ListTreeViewAdapter(boss) {}
  ~MTConnectionsTreeViewAdapter() override = default;
};
