/*
 * Decides whether a tree row may be dragged and what the drag carries. WillDrag stores the row's
 * id in the drag option as it answers; DoAddDragContent reads the id from the row again and picks
 * the content by the item's kind.
 */
#include "panel_commands/MTDragSource.h"

#include "HostIds.h"
#include "IControlView.h"
#include "InterfacePtr.h"
#include "panel_commands/CommandSupport.h"
#include "drag_and_drop/DragFlavors.h"
#include "drag_and_drop/DragSources.h"
#include "plugin_frame/OptionKeys.h"
#include "item_trees/ItemTrees.h"
#include "item_trees/TreeQueries.h"
#include "panels/TreeViews.h"
#include "plugin_frame/IMTDragData.h"
#include "plugin_frame/ImplementationGlue.h"

bool16 MTDragSource::WillDrag(IEvent*) const {
  InterfacePtr<IPMUnknown> treeView(QueryRowTreeView(this));
  InterfacePtr<IControlView> view(treeView, kControlViewIID);
  // Only a view known to be the work box refuses here; when no tree view is found, the node id
  // alone decides.
  if (view && view->GetWidgetID() == kWorkBoxTreeWidgetID) return kFalse;
  PMString nodeId;
  return GetDraggedNodeId(nodeId) && !nodeId.IsEmpty() ? kTrue : kFalse;
}

bool16 MTDragSource::GetDraggedNodeId(PMString& id) const {
  if (!ReadRowItemId(this, &id)) return kFalse;
  SetDragOption(kDragItemIdOptionKey, id);
  return kTrue;
}

bool16 MTDragSource::DoAddDragContent(IDragDropController* controller) {
  PMString nodeId;
  if (!ReadRowItemId(this, &nodeId)) return kFalse;
  // This branch writes no option itself, so the id that GetDraggedNodeId stored is what identifies
  // such a node at the drop.
  if (GetNodeItemKind(nodeId, ItemTree::kLibraryBrowser) != ItemKind::kMasterSnippet) return AddPageItemDragContent(controller) ? kTrue : kFalse;
  const auto write = [&](IMTDragData* data) {
    data->SetItemID(nodeId);
    return true;
  };
  return AddFlavorDragContent(controller, kMTProjectFlavor, write, {{kDragItemIdOptionKey, nodeId}}) ? kTrue : kFalse;
}

DEFINE_IMPLEMENTATION_GLUE(MTDragSource)
