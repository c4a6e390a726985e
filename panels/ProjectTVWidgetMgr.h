// ProjectTVWidgetMgr: tree-view widget manager of the item trees.
// Registered with the host now; its behaviour arrives with the code that uses it.
#pragma once

#include "CTreeViewWidgetMgr.h"

class ProjectTVWidgetMgr : public CTreeViewWidgetMgr {
 public:
  explicit ProjectTVWidgetMgr(IPMUnknown* boss) : CTreeViewWidgetMgr(boss) {}
  ~ProjectTVWidgetMgr() override = default;
};
