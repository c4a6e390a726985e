/*
 * Offers an item row for dragging: WillDragTreeRow decides and publishes the item id, then
 * DoAddDragContent finds the row's node again and passes AddFlavorDragContent a writer for its
 * data.
 */
#include "drag_and_drop/CBTreeNodeDragSource.h"

#include "InterfacePtr.h"
#include "drag_and_drop/DragFlavors.h"
#include "drag_and_drop/DragSources.h"
#include "plugin_frame/OptionKeys.h"
#include "item_trees/ProjectTVDataNode.h"
#include "item_trees/TreeQueries.h"
#include "panels/TreeViews.h"
#include "plugin_frame/IMTDragData.h"
#include "plugin_frame/ImplementationGlue.h"

bool16 CBTreeNodeDragSource::WillDrag(IEvent*) const { return WillDragTreeRow(this); }

bool16 CBTreeNodeDragSource::DoAddDragContent(IDragDropController* controller) {
  PMString itemId;
  // Only a starting value: FindRowItemTree must succeed before the tree is used.
  ItemTree tree = ItemTree::kContentItems;
  if (!ReadRowItemId(this, &itemId) || !FindRowItemTree(this, &tree)) return kFalse;
  const ProjectTVDataNode* node = FindTreeNode(itemId, tree);
  if (!node) return kFalse;
  const PMString displayName = node->GetDisplayName();
  // Capturing locals by reference works because AddFlavorDragContent calls the writer before it
  // returns and does not keep it.
  const auto write = [&](IMTDragData* data) {
    data->SetItemID(itemId);
    data->SetDisplayName(displayName);
    return true;
  };
  return AddFlavorDragContent(controller, kCBTreeNodeFlavor, write, {{kDragItemIdOptionKey, itemId}}) ? kTrue : kFalse;
}

DEFINE_IMPLEMENTATION_GLUE(CBTreeNodeDragSource)
