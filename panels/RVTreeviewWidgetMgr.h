// RVTreeviewWidgetMgr: widget manager of the review tree.
// Registered with the host now; its behaviour arrives with the code that uses it.
#pragma once

#include "panels/ProjectTVWidgetMgr.h"

class RVTreeviewWidgetMgr : public ProjectTVWidgetMgr {
 public:
  explicit RVTreeviewWidgetMgr(IPMUnknown* boss) : ProjectTVWidgetMgr(boss) {}
  ~RVTreeviewWidgetMgr() override = default;
};
