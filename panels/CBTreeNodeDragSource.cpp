/*
 * Turns a dragged row of the content browser's item tree into drag data: the row gives the item
 * id, the model of the row's tree gives the node, and the id and display name are written under
 * kCBTreeNodeFlavor. A row without an id or a loaded node adds no content.
 */
#include "panels/CBTreeNodeDragSource.h"

#include "InterfacePtr.h"
#include "panels/DragFlavors.h"
#include "panels/DragSources.h"
#include "base/OptionKeys.h"
#include "base/IProjectTVDataModel.h"
#include "base/ProjectTVDataNode.h"
#include "base/TreeQueries.h"
#include "base/IMTDragData.h"
#include "base/ImplementationGlue.h"

bool16 CBTreeNodeDragSource::WillDrag(IEvent*) const { return WillDragTreeRow(this); }

bool16 CBTreeNodeDragSource::DoAddDragContent(IDragDropController* controller) {
  PMString itemId;
  if (!ReadRowItemId(this, &itemId)) return kFalse;
  InterfacePtr<IProjectTVDataModel> model(QueryRowTreeModel(this));
  const ProjectTVDataNode* node = model ? model->GetNode(itemId) : nullptr;
  if (!node) return kFalse;
  const PMString displayName = node->GetDisplayName();
  // Captures the locals by reference, so it can run only while this method is still active.
  const auto write = [&](IMTDragData* data) {
    data->SetItemID(itemId);
    data->SetDisplayName(displayName);
    return true;
  };
  return AddFlavorDragContent(controller, kCBTreeNodeFlavor, write, {{kDragItemIdOptionKey, itemId}}) ? kTrue : kFalse;
}

DEFINE_IMPLEMENTATION_GLUE(CBTreeNodeDragSource)
