// The interface of a event handler of a widget.
#pragma once

#include "IPMUnknown.h"

#pragma GCC visibility push(default)

class IEventHandler : public IPMUnknown {
 public:
  enum { kDefaultIID = 40106 };  // kEventHandlerIID
};

#pragma GCC visibility pop
