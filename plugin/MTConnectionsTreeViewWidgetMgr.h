// MTConnectionsTreeViewWidgetMgr: widget manager of the settings dialog's web-host list.
// Registered with the host now; its behaviour arrives with the code that uses it.
#pragma once

#include "CTreeViewWidgetMgr.h"

class MTConnectionsTreeViewWidgetMgr : public CTreeViewWidgetMgr {
 public:
  explicit MTConnectionsTreeViewWidgetMgr(IPMUnknown* boss) : CTreeViewWidgetMgr(boss) {}
  ~MTConnectionsTreeViewWidgetMgr() override = default;
};
