// EBFlavorHelper: the layout's flavor helper for drags of extension-browser renderings. It takes
// any drag that offers the rendering flavor, wherever the pointer is; the drop runs in the drop
// frame (failures before the work are only returned, never set as the global error code;
// "dragItemId" is emptied on every path) and renders the text frame under the point with the
// dragged rendering (DropRenderingAtPoint).
#pragma once

#include "CDragDropTargetFlavorHelper.h"

class EBFlavorHelper : public CDragDropTargetFlavorHelper {
 public:
  explicit EBFlavorHelper(IPMUnknown* boss) : CDragDropTargetFlavorHelper(boss) {}
  ~EBFlavorHelper() override = default;

  DragDrop::TargetResponse CouldAcceptTypes(IDragDropTarget* target, DataObjectIterator* iterator,
                                            const IDragDropSource* source,
                                            IDragDropController* controller) const override;
  ErrorCode ProcessDragDropCommand(IDragDropTarget* target, IDragDropController* controller,
                                   DragDrop::CommandType type) override;
};
