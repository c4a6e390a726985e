// The interface of a event handler of a widget.
#pragma once

#include "IEvent.h"
#include "IPMUnknown.h"

#pragma GCC visibility push(default)

class IEventHandler : public IPMUnknown {
 public:
  enum { kDefaultIID = 40106 };  // kEventHandlerIID
  // Each answers true when it handled the event; the host then stops, else it offers the event
  // to the handler of the enclosing widget.
  virtual bool16 LButtonDn(IEvent* /*event*/) { return kFalse; }
  virtual bool16 RButtonDn(IEvent* /*event*/) { return kFalse; }
  virtual bool16 RButtonUp(IEvent* /*event*/) { return kFalse; }
  virtual bool16 ButtonDblClk(IEvent* /*event*/) { return kFalse; }
  virtual bool16 MouseDrag(IEvent* /*event*/) { return kFalse; }
  virtual bool16 MouseWheel(IEvent* /*event*/) { return kFalse; }
};

#pragma GCC visibility pop
