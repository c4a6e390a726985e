// CBGroupFlavorHelper: the layout's flavor helper for drags of content-browser items. It takes
// such a drag only over a group, and never on the copy-editing host; hovering with such a drag over
// a spread makes that spread current (a drag of another flavor leaves the current spread alone,
// whatever it hovers over). The drop runs in the drop frame (failures before the work set the global
// error code, "dragItemId" is emptied) and fills the group (DropContentBrowserItem).
#pragma once

#include "CDragDropTargetFlavorHelper.h"

class CBGroupFlavorHelper : public CDragDropTargetFlavorHelper {
 public:
  explicit CBGroupFlavorHelper(IPMUnknown* boss) : CDragDropTargetFlavorHelper(boss) {}
  ~CBGroupFlavorHelper() override = default;

  DragDrop::TargetResponse CouldAcceptTypes(IDragDropTarget* target, DataObjectIterator* iterator,
                                            const IDragDropSource* source,
                                            IDragDropController* controller) const override;
  ErrorCode ProcessDragDropCommand(IDragDropTarget* target, IDragDropController* controller,
                                   DragDrop::CommandType type) override;
};
