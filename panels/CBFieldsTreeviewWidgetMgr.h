// CBFieldsTreeviewWidgetMgr: rows of the content browser's field tree: row widget 1302, the display
// name alone as row text, and the icon list of that tree.
#pragma once

#include "panels/ProjectTVWidgetMgr.h"

class CBFieldsTreeviewWidgetMgr : public ProjectTVWidgetMgr {
 public:
  explicit CBFieldsTreeviewWidgetMgr(IPMUnknown* boss) : ProjectTVWidgetMgr(boss) {}
  ~CBFieldsTreeviewWidgetMgr() override = default;

  void RegisterRowStyle() override;
  PMString GetNodeText(const ProjectTVDataNode* node) const override;

 protected:
  bool IconTree(ItemTree* tree, IconColumn* column) const override;
};
