/*
 * Ties the extension browser's rendering drags to the layout: the acceptance test and the drop
 * name the same flavor, and the shared drop frame prepares the site that the work in the lambda
 * receives.
 */
#include "drag_and_drop/EBFlavorHelper.h"

#include "drag_and_drop/DropFrame.h"
#include "drag_and_drop/RenderingDrop.h"
#include "plugin_frame/ImplementationGlue.h"

DragDrop::TargetResponse EBFlavorHelper::CouldAcceptTypes(IDragDropTarget*, DataObjectIterator* iterator,
                                                          const IDragDropSource*, IDragDropController*) const {
  return CouldAcceptOwnFlavor(iterator, kEBTreeNodeFlavor);
}

ErrorCode EBFlavorHelper::ProcessDragDropCommand(IDragDropTarget* target, IDragDropController* controller,
                                                 DragDrop::CommandType type) {
  return RunDropFrame(target, controller, type, DropFrameRulesFor(kEBTreeNodeFlavor), [](const DropSite& site) {
    DropRenderingAtPoint(site);
    // Success whatever the rendering came to, so a failure code can only come from the frame's own
    // steps.
    return kSuccess;
  });
}

DEFINE_IMPLEMENTATION_GLUE(EBFlavorHelper)
