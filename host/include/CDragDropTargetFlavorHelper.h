// Base of a flavor helper of drop targets; the derived class gives the behaviour. The defaults
// take no drag and fail a drop.
#pragma once

#include "CPMUnknown.h"
#include "IDragDropTargetFlavorHelper.h"

#pragma GCC visibility push(default)

class CDragDropTargetFlavorHelper : public CPMUnknown<IDragDropTargetFlavorHelper> {
 public:
  explicit CDragDropTargetFlavorHelper(IPMUnknown* boss) : CPMUnknown<IDragDropTargetFlavorHelper>(boss) {}
  DragDrop::TargetResponse CouldAcceptTypes(IDragDropTarget*, DataObjectIterator*, const IDragDropSource*,
                                            IDragDropController*) const override {
    return DragDrop::kWontAcceptTargetResponse;
  }
  ErrorCode ProcessDragDropCommand(IDragDropTarget*, IDragDropController*, DragDrop::CommandType) override {
    return kFailure;
  }
};

#pragma GCC visibility pop
