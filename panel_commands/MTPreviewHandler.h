// MTPreviewHandler: preview (picture) view.
// Registered with the host now; its behaviour arrives with the code that uses it.
#pragma once

#include "DVHostedWidgetView.h"

class MTPreviewHandler : public DVControlView {
 public:
  explicit MTPreviewHandler(IPMUnknown* boss) : DVControlView(boss) {}
  ~MTPreviewHandler() override = default;
};
