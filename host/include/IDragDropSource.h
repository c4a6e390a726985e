// The interface of a drag source of a widget: the host asks it whether a drag may start on the
// widget and then has it put the dragged thing on the drag.
#pragma once

#include "IPMUnknown.h"

#pragma GCC visibility push(default)

class IDragDropController;
class IEvent;

class IDragDropSource : public IPMUnknown {
 public:
  enum { kDefaultIID = 40107 };  // kDragDropSourceIID
  // Whether a drag may start here; the event is the mouse-down (null when the host has none).
  virtual bool16 WillDrag(IEvent* event) const = 0;
  // Puts the drag's content on the controller: drag items, promised flavors, the source handler.
  // Whether content was added.
  virtual bool16 DoAddDragContent(IDragDropController* controller) = 0;
};

#pragma GCC visibility pop
