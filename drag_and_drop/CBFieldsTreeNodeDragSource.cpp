/*
 * Offers a field row for dragging in two steps that share no member state: WillDrag checks the row
 * and publishes option values, and DoAddDragContent reads the row and the item tree's selection
 * again to build the content. AddFlavorDragContent does the flavor and transaction work around the
 * writer passed to it.
 */
#include "drag_and_drop/CBFieldsTreeNodeDragSource.h"

#include "drag_and_drop/DragFlavors.h"
#include "drag_and_drop/DragSources.h"
#include "plugin_frame/OptionKeys.h"
#include "item_trees/ProjectTVDataNode.h"
#include "item_trees/TreeQueries.h"
#include "panels/TreeViews.h"
#include "plugin_frame/IMTDragData.h"
#include "plugin_frame/ImplementationGlue.h"

bool16 CBFieldsTreeNodeDragSource::WillDrag(IEvent*) const {
  PMString fieldId;
  if (!ReadRowItemId(this, &fieldId)) return kFalse;
  SetDragOption(kDragItemIdOptionKey, fieldId);
  const PMString selectedItemId = GetSelectedNodeId(ItemTree::kContentItems);
  if (selectedItemId.IsEmpty()) return kFalse;
  // This test comes before the second option is set, so a refused section leaves
  // kSelectedItemIDOptionKey as it was.
  if (GetNodeItemKind(fieldId, ItemTree::kContentFields) == ItemKind::kTemplateSection)
    return kFalse;
  SetDragOption(kSelectedItemIDOptionKey, selectedItemId);
  return kTrue;
}

bool16 CBFieldsTreeNodeDragSource::DoAddDragContent(IDragDropController* controller) {
  PMString fieldId;
  if (!ReadRowItemId(this, &fieldId)) return kFalse;
  const PMString selectedItemId = GetSelectedNodeId(ItemTree::kContentItems);
  const auto write = [&](IMTDragData* data) {
    data->SetItemID(fieldId);
    data->SetSelectedProjectItemID(selectedItemId);
    const ProjectTVDataNode* field = FindTreeNode(fieldId, ItemTree::kContentFields);
    // Returning false makes AddFlavorDragContent stop before it adds a drag item or sets the
    // options.
    if (!field) return false;
    data->SetDisplayName(GetNodeDisplayName(selectedItemId, ItemTree::kContentItems));
    data->SetDataItemID(field->GetName());
    return true;
  };
  return AddFlavorDragContent(controller, kCBFieldFlavor, write,
                              {{kDragItemIdOptionKey, fieldId}, {kSelectedItemIDOptionKey, selectedItemId}})
             ? kTrue
             : kFalse;
}

DEFINE_IMPLEMENTATION_GLUE(CBFieldsTreeNodeDragSource)
