/*
 * Lets content-browser field drags be dropped on a target. CouldAcceptTypes answers for
 * kCBFieldFlavor, and ProcessDragDropCommand takes its rules from the same flavor before
 * RunDropFrame is given DropContentBrowserField as the drop step. Both must name one flavor, or
 * the drags accepted would not match the rules applied.
 */
#include "panels/CBFieldFlavorHelper.h"

#include "panels/CBFieldDrop.h"
#include "panels/DragFlavors.h"
#include "panels/DropFrame.h"
#include "base/ImplementationGlue.h"

DragDrop::TargetResponse CBFieldFlavorHelper::CouldAcceptTypes(IDragDropTarget*, DataObjectIterator* iterator,
                                                               const IDragDropSource*, IDragDropController*) const {
  return CouldAcceptOwnFlavor(iterator, kCBFieldFlavor);
}

ErrorCode CBFieldFlavorHelper::ProcessDragDropCommand(IDragDropTarget* target, IDragDropController* controller,
                                                      DragDrop::CommandType type) {
  return RunDropFrame(target, controller, type, DropFrameRulesFor(kCBFieldFlavor), DropContentBrowserField);
}

DEFINE_IMPLEMENTATION_GLUE(CBFieldFlavorHelper)
