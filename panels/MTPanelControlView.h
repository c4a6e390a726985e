// MTPanelControlView: control view of the main panel.
// Registered with the host now; its behaviour arrives with the code that uses it.
#pragma once

#include "DVHostedWidgetView.h"

class MTPanelControlView : public CIDErasablePanelView {
 public:
  explicit MTPanelControlView(IPMUnknown* boss) : CIDErasablePanelView(boss) {}
  ~MTPanelControlView() override = default;
};
