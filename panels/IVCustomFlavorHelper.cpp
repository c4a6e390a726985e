/*
 * Handles drags that carry kIVCustomFlavor: CouldAcceptOwnFlavor answers the accept test, and
 * RunDropFrame runs the drop by the rules of that same flavor, with a callback for the media item
 * itself.
 */
#include "panels/IVCustomFlavorHelper.h"

#include "panels/DropFrame.h"
#include "panels/ImageViewerDrop.h"
#include "base/ImplementationGlue.h"

DragDrop::TargetResponse IVCustomFlavorHelper::CouldAcceptTypes(IDragDropTarget*, DataObjectIterator* iterator,
                                                                const IDragDropSource*, IDragDropController*) const {
  return CouldAcceptOwnFlavor(iterator, kIVCustomFlavor);
}

ErrorCode IVCustomFlavorHelper::ProcessDragDropCommand(IDragDropTarget* target, IDragDropController* controller,
                                                       DragDrop::CommandType type) {
  return RunDropFrame(target, controller, type, DropFrameRulesFor(kIVCustomFlavor), [](const DropSite& site) {
    // The callback reports kSuccess whatever became of the item.
    DropMediaItemAtPoint(site);
    return kSuccess;
  });
}

DEFINE_IMPLEMENTATION_GLUE(IVCustomFlavorHelper)
