/*
 * Lets extension-browser drags of kEBTreeNodeFlavor be dropped: the same flavor decides acceptance
 * and selects the rules under which RunDropFrame works.
 */
#include "panels/EBFlavorHelper.h"

#include "panels/DropFrame.h"
#include "panels/RenderingDrop.h"
#include "base/ImplementationGlue.h"

DragDrop::TargetResponse EBFlavorHelper::CouldAcceptTypes(IDragDropTarget*, DataObjectIterator* iterator,
                                                          const IDragDropSource*, IDragDropController*) const {
  return CouldAcceptOwnFlavor(iterator, kEBTreeNodeFlavor);
}

ErrorCode EBFlavorHelper::ProcessDragDropCommand(IDragDropTarget* target, IDragDropController* controller,
                                                 DragDrop::CommandType type) {
  // The lambda fits DropRenderingAtPoint to the callback's ErrorCode result, returning kSuccess
  // once the call is done.
  return RunDropFrame(target, controller, type, DropFrameRulesFor(kEBTreeNodeFlavor), [](const DropSite& site) {
    DropRenderingAtPoint(site);
    return kSuccess;
  });
}

DEFINE_IMPLEMENTATION_GLUE(EBFlavorHelper)
