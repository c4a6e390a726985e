// The interface of a drag source of a widget.
#pragma once

#include "IPMUnknown.h"

#pragma GCC visibility push(default)

class IDragDropSource : public IPMUnknown {
 public:
  enum { kDefaultIID = 40107 };  // kDragDropSourceIID
};

#pragma GCC visibility pop
