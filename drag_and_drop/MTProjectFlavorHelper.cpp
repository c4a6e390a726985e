/*
 * Judges a drag by its flavor and changes the cursor only on refusal. On the drop, RunDropFrame
 * gets DropAtSite as its work, which looks up the page item under the point and returns the error
 * code of DropMasterSnippetAtPoint.
 */
#include "drag_and_drop/MTProjectFlavorHelper.h"

#include "HostIds.h"
#include "ICursorMgr.h"
#include "ISession.h"
#include "InterfacePtr.h"
#include "drag_and_drop/DragFlavors.h"
#include "drag_and_drop/DropFrame.h"
#include "drag_and_drop/HitTestHelper.h"
#include "drag_and_drop/MasterSnippetDrop.h"
#include "plugin_frame/ImplementationGlue.h"

DEFINE_IMPLEMENTATION_GLUE(MTProjectFlavorHelper)

namespace {

// The host's cursor that tells the user the layout does not take the drag.
constexpr int32 kRefusalCursor = 372;

void ShowRefusalCursor() {
  // Without a cursor manager the cursor stays as it is; the answer to the drag does not depend on
  // it.
  InterfacePtr<ICursorMgr> cursor(GetExecutionContextSession(), kCursorMgrIID);
  if (cursor) cursor->SetCursor(CursorSpec(kRefusalCursor));
}

ErrorCode DropAtSite(const DropSite& site) {
  const HitTestHelper hits;
  InterfacePtr<ILayoutHitTest> hitTest(HitTestHelper::QueryFrontViewHitTest());
  InterfacePtr<IGraphicFrameData> under(hits.FindPageItemAtPoint(hitTest, site.point));
  // The null reference means an empty place, the only case in which a snippet is placed. Over a
  // page item the call shows an alert and still returns kSuccess.
  return DropMasterSnippetAtPoint(under ? ::GetUIDRef(under) : UIDRef(), site.point, site.itemId);
}

}  // namespace

ErrorCode MTProjectFlavorHelper::ProcessDragDropCommand(IDragDropTarget* target, IDragDropController* controller,
                                                        DragDrop::CommandType type) {
  return RunDropFrame(target, controller, type, DropFrameRulesFor(kMTProjectFlavor), DropAtSite);
}

DragDrop::TargetResponse MTProjectFlavorHelper::CouldAcceptTypes(IDragDropTarget*, DataObjectIterator* iterator,
                                                                 const IDragDropSource*, IDragDropController*) const {
  const DragDrop::TargetResponse response = CouldAcceptOwnFlavor(iterator, kMTProjectFlavor);
  if (response == DragDrop::kWontAcceptTargetResponse) ShowRefusalCursor();
  return response;
}
