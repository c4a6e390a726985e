// Base of a drag source of a widget; the derived class gives the behaviour.
#pragma once

#include "CPMUnknown.h"
#include "IDragDropSource.h"

#pragma GCC visibility push(default)

class CDragDropSource : public CPMUnknown<IDragDropSource> {
 public:
  explicit CDragDropSource(IPMUnknown* boss) : CPMUnknown<IDragDropSource>(boss) {}
};

#pragma GCC visibility pop
