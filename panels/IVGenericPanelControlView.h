// IVGenericPanelControlView: control view of the image viewer's panel.
// Registered with the host now; its behaviour arrives with the code that uses it.
#pragma once

#include "DVHostedWidgetView.h"

class IVGenericPanelControlView : public DVPanelView {
 public:
  explicit IVGenericPanelControlView(IPMUnknown* boss) : DVPanelView(boss) {}
  ~IVGenericPanelControlView() override = default;
};
