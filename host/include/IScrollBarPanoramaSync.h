// The link between scroll bars and a panorama (host class kScrollBarPanoramaSyncBoss, 1560): once
// connected, the vertical scroll bar shows the panorama's position and range, and moving the
// scroll bar scrolls the panorama. The link holds no reference to what it connects; whoever
// connects must let go of the link (or connect it to nothing) before the widgets go.
#pragma once

#include "IPMUnknown.h"

#pragma GCC visibility push(default)

class IControlView;
class IPanorama;

class IScrollBarPanoramaSync : public IPMUnknown {
 public:
  enum { kDefaultIID = 1555 };  // kScrollBarPanoramaSyncIID
  // Either scroll bar may be null; the last argument (a size box) is not used by the stand-in.
  virtual void Connect(IControlView* horizontalBar, IControlView* verticalBar, IPanorama* panorama,
                       IControlView* sizeBox) = 0;
};

#pragma GCC visibility pop
