#include "panel_commands/MTDragSource.h"

#include "HostIds.h"
#include "IControlView.h"
#include "InterfacePtr.h"
#include "panel_commands/CommandSupport.h"
#include "panels/DragFlavors.h"
#include "panels/DragSources.h"
#include "base/OptionKeys.h"
#include "base/PanelTrees.h"
#include "base/TreeQueries.h"
#include "base/IMTDragData.h"
#include "base/ImplementationGlue.h"

bool16 MTDragSource::WillDrag(IEvent*) const {
  InterfacePtr<IPMUnknown> treeView(QueryRowTreeView(this));
  InterfacePtr<IControlView> view(treeView, kControlViewIID);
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
  const PMString kind = GetNodeItemType(nodeId, kLibraryBrowserWidgetID, kLibraryTreeWidgetID);
  if (!SameKind(kind, PMString("P_MasterSnippet"))) return AddPageItemDragContent(controller) ? kTrue : kFalse;
  const auto write = [&](IMTDragData* data) {
    data->SetItemID(nodeId);
    return true;
  };
  return AddFlavorDragContent(controller, kMTProjectFlavor, write, {{kDragItemIdOptionKey, nodeId}}) ? kTrue : kFalse;
}

DEFINE_IMPLEMENTATION_GLUE(MTDragSource)
