// IVCustomFlavorHelper: the layout's flavor helper for drags of image-viewer thumbnails. It takes
// any drag that offers the image-viewer flavor, wherever the pointer is; the drop runs in the
// drop frame (failures before the work set the global error code; "dragItemId" is left as it
// is) and puts the dragged media item into the graphic frame under the point or as a new frame
// at the point (DropMediaItemAtPoint).
#pragma once

#include "CDragDropTargetFlavorHelper.h"

class IVCustomFlavorHelper : public CDragDropTargetFlavorHelper {
 public:
  explicit IVCustomFlavorHelper(IPMUnknown* boss) : CDragDropTargetFlavorHelper(boss) {}
  ~IVCustomFlavorHelper() override = default;

  DragDrop::TargetResponse CouldAcceptTypes(IDragDropTarget* target, DataObjectIterator* iterator,
                                            const IDragDropSource* source,
                                            IDragDropController* controller) const override;
  ErrorCode ProcessDragDropCommand(IDragDropTarget* target, IDragDropController* controller,
                                   DragDrop::CommandType type) override;
};
