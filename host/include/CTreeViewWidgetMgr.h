// Base of the widget manager of a tree view. It keeps the row widget registered for each style
// (RegisterStyleWidget) and the tree's style value given at construction; the derived class
// registers its row widgets in RegisterRowStyle and fills rows in ApplyNodeDataToWidget.
#pragma once

#include <map>
#include <utility>

#include "CPMUnknown.h"
#include "ITreeViewWidgetMgr.h"

#pragma GCC visibility push(default)

class CTreeViewWidgetMgr : public CPMUnknown<ITreeViewWidgetMgr> {
 public:
  // The tree style is accepted for the plug-in's constructors; the stand-in has one kind of tree.
  explicit CTreeViewWidgetMgr(IPMUnknown* boss, int32 /*treeStyle*/ = 0) : CPMUnknown<ITreeViewWidgetMgr>(boss) {}

  void RegisterRowStyle() override {}
  // The first style registered (0 when none is).
  int32 GetWidgetTypeForNode(const NodeID&) const override {
    return fStyles.empty() ? 0 : fFirstStyle;
  }
  bool16 GetStyleWidget(int32 style, PluginID& plugin, RsrcID& resource) const override {
    const auto it = fStyles.find(style);
    if (it == fStyles.end()) return kFalse;
    plugin = it->second.first;
    resource = it->second.second;
    return kTrue;
  }
  bool16 ApplyNodeDataToWidget(const NodeID&, IPanelControlData*, int32 = 0) const override { return kTrue; }

 protected:
  // Rows of the style are made from the plug-in's view resource.
  void RegisterStyleWidget(int32 style, RsrcID resource, PluginID plugin) {
    if (fStyles.empty()) fFirstStyle = style;
    fStyles[style] = std::make_pair(plugin, resource);
  }

 private:
  int32 fFirstStyle = 0;
  std::map<int32, std::pair<PluginID, RsrcID>> fStyles;
};

#pragma GCC visibility pop
