// EBTreeviewWidgetMgr: rows of the extension browser's tree: row widget 1307, the display name alone
// as row text, and the icon list of that tree.
#pragma once

#include "panels/ProjectTVWidgetMgr.h"

class EBTreeviewWidgetMgr : public ProjectTVWidgetMgr {
 public:
  explicit EBTreeviewWidgetMgr(IPMUnknown* boss) : ProjectTVWidgetMgr(boss) {}
  ~EBTreeviewWidgetMgr() override = default;

  void RegisterRowStyle() override;
  PMString GetNodeText(const ProjectTVDataNode* node) const override;

 protected:
  bool IconTree(ItemTree* tree, IconColumn* column) const override;
};
