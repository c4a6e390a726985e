// CBFieldFlavorHelper: the layout's flavor helper for drags of content-browser fields. It takes
// any drag that offers the field flavor, wherever the pointer is; the drop runs in the drop frame
// (failures before the work set the global error code, "dragItemId" is emptied) and renders or
// places the field (DropContentBrowserField).
#pragma once

#include "CDragDropTargetFlavorHelper.h"

class CBFieldFlavorHelper : public CDragDropTargetFlavorHelper {
 public:
  explicit CBFieldFlavorHelper(IPMUnknown* boss) : CDragDropTargetFlavorHelper(boss) {}
  ~CBFieldFlavorHelper() override = default;

  DragDrop::TargetResponse CouldAcceptTypes(IDragDropTarget* target, DataObjectIterator* iterator,
                                            const IDragDropSource* source,
                                            IDragDropController* controller) const override;
  ErrorCode ProcessDragDropCommand(IDragDropTarget* target, IDragDropController* controller,
                                   DragDrop::CommandType type) override;
};
