// IVGenericPanelControlView: the view of the image viewer's scrolling thumbnail panel (ImageViewerScrollPanel).
// A resize lays the grid out again for the new width; showing the panel clears it while nobody is
// logged in or when "ClearMediaPanel" asks for it.
#pragma once

#include "DVHostedWidgetView.h"

class IVGenericPanelControlView : public DVPanelView {
 public:
  explicit IVGenericPanelControlView(IPMUnknown* boss) : DVPanelView(boss) {}
  ~IVGenericPanelControlView() override = default;

  void Resize(const PMPoint& dimensions, bool16 invalidate = kTrue) override;
  void WindowShown() override;
};
