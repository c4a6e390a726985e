// MTProjectFlavorHelper: the layout's drop helper for a master snippet dragged from the library
// browser (flavor 19507). It takes the drag when it offers that flavor (else the refusal cursor
// 372 shows) and plays the drop in the drops' frame with the master-snippet drop's work.
#pragma once

#include "CDragDropTargetFlavorHelper.h"

class MTProjectFlavorHelper : public CDragDropTargetFlavorHelper {
 public:
  explicit MTProjectFlavorHelper(IPMUnknown* boss) : CDragDropTargetFlavorHelper(boss) {}
  ~MTProjectFlavorHelper() override = default;

  ErrorCode ProcessDragDropCommand(IDragDropTarget* target, IDragDropController* controller,
                                   DragDrop::CommandType type) override;
  DragDrop::TargetResponse CouldAcceptTypes(IDragDropTarget* target, DataObjectIterator* iterator,
                                            const IDragDropSource* source,
                                            IDragDropController* controller) const override;
};
