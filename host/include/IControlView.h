// A control view: the front layout view is one (class kLayoutViewBoss, with ILayoutControlData).
#pragma once

#include "IPMUnknown.h"

#pragma GCC visibility push(default)

class IControlView : public IPMUnknown {
 public:
  enum { kDefaultIID = 1537 };  // kControlViewIID
  virtual bool16 IsVisible() const = 0;
};

#pragma GCC visibility pop
