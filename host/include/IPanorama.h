// The interface of a scrolling of a panel.
#pragma once

#include "IPMUnknown.h"

#pragma GCC visibility push(default)

class IPanorama : public IPMUnknown {
 public:
  enum { kDefaultIID = 40111 };  // kPanoramaIID
};

#pragma GCC visibility pop
