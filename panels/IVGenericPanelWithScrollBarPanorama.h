// IVGenericPanelWithScrollBarPanorama: scrolling of the image viewer's panel.
// Registered with the host now; its behaviour arrives with the code that uses it.
#pragma once

#include "CPanorama.h"

class IVGenericPanelWithScrollBarPanorama : public CPanorama {
 public:
  explicit IVGenericPanelWithScrollBarPanorama(IPMUnknown* boss) : CPanorama(boss) {}
  ~IVGenericPanelWithScrollBarPanorama() override = default;
};
