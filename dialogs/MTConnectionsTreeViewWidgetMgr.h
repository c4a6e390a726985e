// MTConnectionsTreeViewWidgetMgr: row widgets of the settings dialog's web-host list: each row is
// the plug-in's row widget 1306 (style 2), whose text widget WebHostRowText shows the host text.
#pragma once

#include "CTreeViewWidgetMgr.h"

class MTConnectionsTreeViewWidgetMgr : public CTreeViewWidgetMgr {
 public:
  explicit MTConnectionsTreeViewWidgetMgr(IPMUnknown* boss) : CTreeViewWidgetMgr(boss, 0) {}
  ~MTConnectionsTreeViewWidgetMgr() override = default;

  void RegisterRowStyle() override;
  bool16 ApplyNodeDataToWidget(const NodeID& node, IPanelControlData* widgetList, int32 message) const override;
};
