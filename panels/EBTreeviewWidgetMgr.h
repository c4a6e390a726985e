// EBTreeviewWidgetMgr: widget manager of the extension browser's tree.
// Registered with the host now; its behaviour arrives with the code that uses it.
#pragma once

#include "panels/ProjectTVWidgetMgr.h"

class EBTreeviewWidgetMgr : public ProjectTVWidgetMgr {
 public:
  explicit EBTreeviewWidgetMgr(IPMUnknown* boss) : ProjectTVWidgetMgr(boss) {}
  ~EBTreeviewWidgetMgr() override = default;
};
