// Base of a drop target of a widget; the derived class gives the behaviour. The defaults take no
// drag, do nothing on entering and fail a drop.
#pragma once

#include "CPMUnknown.h"
#include "IDragDropTarget.h"

#pragma GCC visibility push(default)

class CDragDropTarget : public CPMUnknown<IDragDropTarget> {
 public:
  explicit CDragDropTarget(IPMUnknown* boss) : CPMUnknown<IDragDropTarget>(boss) {}
  DragDrop::TargetResponse CouldAcceptTypes(DataObjectIterator*, const IDragDropSource*,
                                            const IDragDropController*) const override {
    return DragDrop::kWontAcceptTargetResponse;
  }
  void DoDragEnter() override {}
  ErrorCode ProcessDragDropCommand(IDragDropController*, DragDrop::CommandType) override { return kFailure; }
};

#pragma GCC visibility pop
