#include "drag_and_drop/CBGroupFlavorHelper.h"

#include "IDragDropController.h"
#include "IDragDropTarget.h"

#include "drag_and_drop/CBItemDrop.h"
#include "drag_and_drop/DragFlavors.h"
#include "drag_and_drop/DropFrame.h"
#include "plugin_frame/HostProduct.h"
#include "plugin_frame/ImplementationGlue.h"

DragDrop::TargetResponse CBGroupFlavorHelper::CouldAcceptTypes(IDragDropTarget* target, DataObjectIterator* iterator,
                                                               const IDragDropSource*,
                                                               IDragDropController* controller) const {
  if (IsHostProduct(HostProduct::kCopyEditing) || !iterator) return DragDrop::kWontAcceptTargetResponse;
  const DragDrop::TargetResponse offered = iterator->FindFlavor(kCBTreeNodeFlavor);
  // A drag of another flavor is none of this helper's business: making its spread current would
  // move the view under the pointer, and the drop of that drag would land elsewhere.
  if (offered.fFlavorOffered == 0) return DragDrop::kWontAcceptTargetResponse;
  ILayoutControlData* layout = nullptr;
  PMPoint point;
  UIDRef spread;
  if (!FindDropPoint(target, controller, &layout, &point, &spread)) return DragDrop::kWontAcceptTargetResponse;
  // The spread under the pointer becomes current while the drag hovers over it.
  const SpreadChange change = MakeSpreadCurrent(layout, spread);
  if (change == SpreadChange::kNotMade || change == SpreadChange::kFailed) return DragDrop::kWontAcceptTargetResponse;
  if (!IsGroupAtPoint(point)) return DragDrop::kWontAcceptTargetResponse;
  return DragDrop::TargetResponse(offered.fFlavorOffered, 1, 0);
}

ErrorCode CBGroupFlavorHelper::ProcessDragDropCommand(IDragDropTarget* target, IDragDropController* controller,
                                                      DragDrop::CommandType type) {
  return RunDropFrame(target, controller, type, DropFrameRulesFor(kCBTreeNodeFlavor), DropContentBrowserItem);
}

DEFINE_IMPLEMENTATION_GLUE(CBGroupFlavorHelper)
