/*
 * Builds the drag content for a row of the extension browser's tree, choosing between two forms by
 * the type of the row's node.
 */
#include "panels/EBTreeNodeDragSource.h"

#include "panels/DragFlavors.h"
#include "panels/DragSources.h"
#include "base/OptionKeys.h"
#include "base/TreeQueries.h"
#include "base/IMTDragData.h"
#include "base/ImplementationGlue.h"

bool16 EBTreeNodeDragSource::WillDrag(IEvent*) const { return WillDragTreeRow(this); }

bool16 EBTreeNodeDragSource::DoAddDragContent(IDragDropController* controller) {
  PMString nodeId;
  if (!ReadRowItemId(this, &nodeId)) return kFalse;
  const PMString kind = GetNodeItemType(nodeId, kExtensionBrowserWidgetID, kExtensionTreeWidgetID);
  // kFalse makes the comparison ignore case, so "xml rendering" also takes the flavor path below;
  // any other type is dragged as a page item.
  if (!kind.IsEqual(PMString("Xml Rendering"), kFalse)) return AddPageItemDragContent(controller) ? kTrue : kFalse;
  const auto write = [&](IMTDragData* data) {
    data->SetItemID(nodeId);
    return true;
  };
  // The node id travels twice, in the flavor's data and as the kDragSrcFlavorOptionKey option.
  return AddFlavorDragContent(controller, kEBTreeNodeFlavor, write, {{kDragSrcFlavorOptionKey, nodeId}}) ? kTrue : kFalse;
}

DEFINE_IMPLEMENTATION_GLUE(EBTreeNodeDragSource)
