// CBTreeviewWidgetMgr: rows of the content browser's item tree: row widget 1303, the display name
// alone as row text, and the icon list of that tree.
#pragma once

#include "panels/ProjectTVWidgetMgr.h"

class CBTreeviewWidgetMgr : public ProjectTVWidgetMgr {
 public:
  explicit CBTreeviewWidgetMgr(IPMUnknown* boss) : ProjectTVWidgetMgr(boss) {}
  ~CBTreeviewWidgetMgr() override = default;

  void RegisterRowStyle() override;
  PMString GetNodeText(const ProjectTVDataNode* node) const override;

 protected:
  bool IconTree(ItemTree* tree, IconColumn* column) const override;
};
