#include "panel_commands/MTDropTarget.h"

#include "AcquireWaitCursor.h"
#include "HostIds.h"
#include "ICursorMgr.h"
#include "IControlView.h"
#include "IDataExchangeHandler.h"
#include "IDragDropController.h"
#include "IPageItemScrapData.h"
#include "ISession.h"
#include "InterfacePtr.h"
#include "panel_commands/CommandSupport.h"
#include "panel_commands/ProjectTreeDrop.h"
#include "panel_commands/TreeNodeMouse.h"
#include "drag_and_drop/DragFlavors.h"
#include "plugin_frame/OptionKeys.h"
#include "item_trees/ItemTrees.h"
#include "plugin_frame/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(MTDropTarget)

namespace {

constexpr int32 kDropTargetCursorID = 370;
// The flavors the project tree takes, in the order they are looked for.
constexpr PMFlavor kTakenFlavors[] = {kPageItemFlavor, kCBTreeNodeFlavor, kMTProjectFlavor};

// The item id of the row's node when the row lies in the main project tree; "" otherwise. Every
// item tree's rows are the same widget, so the tree is checked here.
PMString ProjectTreeRowItemId(IPMUnknown* row) {
  PMString itemId;
  RowTree tree;
  if (!ReadRowItemId(row, &itemId) || !FindRowTree(row, &tree) || tree.review ||
      tree.tree != ItemTree::kProjectTree)
    return PMString();
  return itemId;
}

}  // namespace

bool DragCarriesPageItems(IDragDropController* controller) {
  if (!controller || controller->InternalizeDrag(kNoExternalFlavor, kPageItemFlavor) != kSuccess) return false;
  InterfacePtr<IDataExchangeHandler> handler(controller->QueryTargetHandler());
  InterfacePtr<IPageItemScrapData> scrap(handler, kPageItemScrapDataIID);
  return scrap && scrap->GetPageItems().Length() > 0;
}

DragDrop::TargetResponse MTDropTarget::CouldAcceptTypes(DataObjectIterator* iterator, const IDragDropSource*,
                                                        const IDragDropController* controller) const {
  if (!iterator) return DragDrop::kWontAcceptTargetResponse;
  PMFlavor flavor = kNoExternalFlavor;
  DragDrop::TargetResponse response;
  for (PMFlavor taken : kTakenFlavors) {
    response = iterator->FindFlavor(taken);
    if (response.fFlavorOffered != 0) {
      flavor = taken;
      break;
    }
  }
  if (flavor == kNoExternalFlavor) return DragDrop::kWontAcceptTargetResponse;
  const PMString targetId = ProjectTreeRowItemId(const_cast<MTDropTarget*>(this));
  if (targetId.IsEmpty()) return DragDrop::kWontAcceptTargetResponse;
  // Layout page items are known by their flavor and the items they carry, never by a
  // "dragItemId" an earlier tree drag left behind. Looking at the items internalises the drag's
  // data, which only chooses the handler the target reads.
  const bool pageItems =
      flavor == kPageItemFlavor && DragCarriesPageItems(const_cast<IDragDropController*>(controller));
  if (!pageItems && !ProjectTreeNodeTakesNode(OptionValue(kDragItemIdOptionKey), targetId))
    return DragDrop::kWontAcceptTargetResponse;
  return DragDrop::TargetResponse(response.fFlavorOffered, 1, 1);
}

void MTDropTarget::DoDragEnter() {
  InterfacePtr<ICursorMgr> cursor(GetExecutionContextSession(), kCursorMgrIID);
  if (cursor) cursor->SetCursor(CursorSpec(kDropTargetCursorID));
}

ErrorCode MTDropTarget::ProcessDragDropCommand(IDragDropController* controller, DragDrop::CommandType) {
  AcquireWaitCursor wait;
  InterfacePtr<IControlView> view(this, kControlViewIID);
  if (!view || view->GetWidgetID() != kTreeRowWidgetID) return kSuccess;
  const PMString targetId = ProjectTreeRowItemId(this);
  if (targetId.IsEmpty()) return kFailure;
  if (DragCarriesPageItems(controller)) return DropSelectionOnProjectTreeNode(targetId);
  return DropNodeOnProjectTreeNode(targetId);
}
