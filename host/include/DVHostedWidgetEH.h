// Base of a event handler of a widget; the derived class gives the behaviour.
#pragma once

#include "CPMUnknown.h"
#include "IEventHandler.h"

#pragma GCC visibility push(default)

class DVHostedWidgetEH : public CPMUnknown<IEventHandler> {
 public:
  explicit DVHostedWidgetEH(IPMUnknown* boss) : CPMUnknown<IEventHandler>(boss) {}
};

#pragma GCC visibility pop
