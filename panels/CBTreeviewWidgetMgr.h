// CBTreeviewWidgetMgr: widget manager of the content browser's item tree.
// Registered with the host now; its behaviour arrives with the code that uses it.
#pragma once

#include "panels/ProjectTVWidgetMgr.h"

class CBTreeviewWidgetMgr : public ProjectTVWidgetMgr {
 public:
  explicit CBTreeviewWidgetMgr(IPMUnknown* boss) : ProjectTVWidgetMgr(boss) {}
  ~CBTreeviewWidgetMgr() override = default;
};
