// The interface of a flavor helper of drop targets: the layout view's drop target asks each
// helper registered on the view whether it takes the drag, and has the first that does play
// the drop.
#pragma once

#include "DragDropTypes.h"
#include "IPMUnknown.h"

#pragma GCC visibility push(default)

class IDragDropController;
class IDragDropSource;
class IDragDropTarget;

class IDragDropTargetFlavorHelper : public IPMUnknown {
 public:
  enum { kDefaultIID = 40110 };  // kDragDropTargetFlavorHelperIID
  // Whether the helper takes the drag over the target; iterator null when the drag has no data.
  virtual DragDrop::TargetResponse CouldAcceptTypes(IDragDropTarget* target, DataObjectIterator* iterator,
                                                    const IDragDropSource* source,
                                                    IDragDropController* controller) const = 0;
  // The drop onto the target (command type DragDrop::kDropCommand); kSuccess or the failure.
  virtual ErrorCode ProcessDragDropCommand(IDragDropTarget* target, IDragDropController* controller,
                                           DragDrop::CommandType type) = 0;
};

#pragma GCC visibility pop
