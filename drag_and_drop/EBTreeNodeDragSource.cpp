/*
 * Chooses what a dragged extension-browser row carries: its node id is read first, and the kind of
 * that node then decides between the rendering flavor with data and the bare page-item flavor.
 */
#include "drag_and_drop/EBTreeNodeDragSource.h"

#include "drag_and_drop/DragFlavors.h"
#include "drag_and_drop/DragSources.h"
#include "plugin_frame/OptionKeys.h"
#include "item_trees/TreeQueries.h"
#include "panels/TreeViews.h"
#include "plugin_frame/IMTDragData.h"
#include "plugin_frame/ImplementationGlue.h"

bool16 EBTreeNodeDragSource::WillDrag(IEvent*) const { return WillDragTreeRow(this); }

bool16 EBTreeNodeDragSource::DoAddDragContent(IDragDropController* controller) {
  PMString nodeId;
  if (!ReadRowItemId(this, &nodeId)) return kFalse;
  if (GetNodeItemKind(nodeId, ItemTree::kExtensionBrowser) != ItemKind::kXmlRendering) return AddPageItemDragContent(controller) ? kTrue : kFalse;
  // Captures the id by reference, which holds because the writer runs within the
  // AddFlavorDragContent call below.
  const auto write = [&](IMTDragData* data) {
    data->SetItemID(nodeId);
    return true;
  };
  return AddFlavorDragContent(controller, kEBTreeNodeFlavor, write, {{kDragSrcFlavorOptionKey, nodeId}}) ? kTrue : kFalse;
}

DEFINE_IMPLEMENTATION_GLUE(EBTreeNodeDragSource)
