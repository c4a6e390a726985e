#include "panels/EBTreeNodeDragSource.h"

#include "panels/DragFlavors.h"
#include "panels/DragSources.h"
#include "panels/TreeQueries.h"
#include "plugin/IMTDragData.h"
#include "plugin/ImplementationGlue.h"

bool16 EBTreeNodeDragSource::WillDrag(IEvent*) const { return WillDragTreeRow(this); }

bool16 EBTreeNodeDragSource::DoAddDragContent(IDragDropController* controller) {
  PMString nodeId;
  if (!ReadRowItemId(this, &nodeId)) return kFalse;
  const PMString kind = GetNodeItemType(nodeId, kExtensionPanelWidgetID, kExtensionTreeWidgetID);
  if (!kind.IsEqual(PMString("Xml Rendering"), kFalse)) return AddPageItemDragContent(controller) ? kTrue : kFalse;
  const auto write = [&](IMTDragData* data) {
    data->SetItemID(nodeId);
    return true;
  };
  return AddFlavorDragContent(controller, kEBTreeNodeFlavor, write, {{"dragSrcFlavor", nodeId}}) ? kTrue : kFalse;
}

DEFINE_IMPLEMENTATION_GLUE(EBTreeNodeDragSource)
