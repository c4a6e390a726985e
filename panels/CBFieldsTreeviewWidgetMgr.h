// CBFieldsTreeviewWidgetMgr: widget manager of the content browser's field tree.
// Registered with the host now; its behaviour arrives with the code that uses it.
#pragma once

#include "panels/ProjectTVWidgetMgr.h"

class CBFieldsTreeviewWidgetMgr : public ProjectTVWidgetMgr {
 public:
  explicit CBFieldsTreeviewWidgetMgr(IPMUnknown* boss) : ProjectTVWidgetMgr(boss) {}
  ~CBFieldsTreeviewWidgetMgr() override = default;
};
