// Base of a drag source of a widget; the derived class gives the behaviour. The defaults start no
// drag and add no content.
#pragma once

#include "CPMUnknown.h"
#include "IDragDropSource.h"

#pragma GCC visibility push(default)

class CDragDropSource : public CPMUnknown<IDragDropSource> {
 public:
  explicit CDragDropSource(IPMUnknown* boss) : CPMUnknown<IDragDropSource>(boss) {}
  bool16 WillDrag(IEvent*) const override { return kFalse; }
  bool16 DoAddDragContent(IDragDropController*) override { return kFalse; }
};

#pragma GCC visibility pop
