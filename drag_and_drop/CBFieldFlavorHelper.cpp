/*
 * Accepts a drag by looking in its iterator for the field flavor alone, so the drop place plays no
 * part until the drop. ProcessDragDropCommand then lets RunDropFrame apply that flavor's rules and
 * passes it DropContentBrowserField as the work to run.
 */
#include "drag_and_drop/CBFieldFlavorHelper.h"

#include "drag_and_drop/CBFieldDrop.h"
#include "drag_and_drop/DragFlavors.h"
#include "drag_and_drop/DropFrame.h"
#include "plugin_frame/ImplementationGlue.h"

DragDrop::TargetResponse CBFieldFlavorHelper::CouldAcceptTypes(IDragDropTarget*, DataObjectIterator* iterator,
                                                               const IDragDropSource*, IDragDropController*) const {
  return CouldAcceptOwnFlavor(iterator, kCBFieldFlavor);
}

ErrorCode CBFieldFlavorHelper::ProcessDragDropCommand(IDragDropTarget* target, IDragDropController* controller,
                                                      DragDrop::CommandType type) {
  return RunDropFrame(target, controller, type, DropFrameRulesFor(kCBFieldFlavor), DropContentBrowserField);
}

DEFINE_IMPLEMENTATION_GLUE(CBFieldFlavorHelper)
