/*
 * Accepts a drag by its flavor alone, without looking at the target or the source. On the drop,
 * RunDropFrame gets the rules for that same flavor and a callback that does the placing.
 */
#include "drag_and_drop/IVCustomFlavorHelper.h"

#include "drag_and_drop/DropFrame.h"
#include "drag_and_drop/ImageViewerDrop.h"
#include "plugin_frame/ImplementationGlue.h"

DragDrop::TargetResponse IVCustomFlavorHelper::CouldAcceptTypes(IDragDropTarget*, DataObjectIterator* iterator,
                                                                const IDragDropSource*, IDragDropController*) const {
  return CouldAcceptOwnFlavor(iterator, kIVCustomFlavor);
}

ErrorCode IVCustomFlavorHelper::ProcessDragDropCommand(IDragDropTarget* target, IDragDropController* controller,
                                                       DragDrop::CommandType type) {
  return RunDropFrame(target, controller, type, DropFrameRulesFor(kIVCustomFlavor), [](const DropSite& site) {
    DropMediaItemAtPoint(site);
    // DropMediaItemAtPoint returns nothing, so a refused drop or a failed download also ends as
    // success here.
    return kSuccess;
  });
}

DEFINE_IMPLEMENTATION_GLUE(IVCustomFlavorHelper)
