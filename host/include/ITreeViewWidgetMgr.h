// The widget manager of a tree view: the row widget of each style, and the filling of a row
// widget with a node's data. The tree view calls RegisterRowStyle once, before its first row,
// then, for every row it shows, GetWidgetTypeForNode and ApplyNodeDataToWidget.
#pragma once

#include "IPMUnknown.h"
#include "NodeID.h"
#include "RsrcSpec.h"

#pragma GCC visibility push(default)

class IPanelControlData;

class ITreeViewWidgetMgr : public IPMUnknown {
 public:
  enum { kDefaultIID = 40103 };  // kTreeViewWidgetMgrIID
  virtual void RegisterRowStyle() = 0;
  // The style of the node's row.
  virtual int32 GetWidgetTypeForNode(const NodeID& node) const = 0;
  // The row widget's view resource registered for the style; false when none is.
  virtual bool16 GetStyleWidget(int32 style, PluginID& plugin, RsrcID& resource) const = 0;
  // Fills the row (the panel of the row widget) with the node's data; message is the host's
  // reason (0: the row is new or the node changed).
  virtual bool16 ApplyNodeDataToWidget(const NodeID& node, IPanelControlData* widgetList, int32 message = 0) const = 0;
};

#pragma GCC visibility pop
