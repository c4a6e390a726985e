// The interface of a drop target of a widget.
#pragma once

#include "IPMUnknown.h"

#pragma GCC visibility push(default)

class IDragDropTarget : public IPMUnknown {
 public:
  enum { kDefaultIID = 40108 };  // kDragDropTargetIID
};

#pragma GCC visibility pop
