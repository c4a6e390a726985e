// The interface of a drop target of a widget (or of the layout view, whose target asks its flavor
// helpers): whether it takes the drag while hovering, the drag entering it, and the drop.
#pragma once

#include "DragDropTypes.h"
#include "IPMUnknown.h"

#pragma GCC visibility push(default)

class IDragDropController;
class IDragDropSource;

class IDragDropTarget : public IPMUnknown {
 public:
  enum { kDefaultIID = 40108 };  // kDragDropTargetIID
  // Whether the target takes the drag; iterator null when the drag has no data.
  virtual DragDrop::TargetResponse CouldAcceptTypes(DataObjectIterator* iterator, const IDragDropSource* source,
                                                    const IDragDropController* controller) const = 0;
  // The drag entered the target (after it accepted).
  virtual void DoDragEnter() = 0;
  // The drop (command type DragDrop::kDropCommand); kSuccess or the failure.
  virtual ErrorCode ProcessDragDropCommand(IDragDropController* controller, DragDrop::CommandType type) = 0;
};

#pragma GCC visibility pop
