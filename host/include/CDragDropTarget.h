// Base of a drop target of a widget; the derived class gives the behaviour.
#pragma once

#include "CPMUnknown.h"
#include "IDragDropTarget.h"

#pragma GCC visibility push(default)

class CDragDropTarget : public CPMUnknown<IDragDropTarget> {
 public:
  explicit CDragDropTarget(IPMUnknown* boss) : CPMUnknown<IDragDropTarget>(boss) {}
};

#pragma GCC visibility pop
