// Playing drags as the user does, for tests and the host shell, and what the drag-and-drop
// controller of the session holds while one runs.
//
// A drag starts at a source widget (the IDragDropSource on the widget's object: WillDrag, then
// DoAddDragContent with the session's controller) or, for a drag of the layout selection, at the
// front layout view (the host's own handler of kPageItemFlavor carries the selected page items).
// It ends over a point of the front layout view, whose drop target asks the flavor helpers, or
// over a target widget (the IDragDropTarget on the widget's object): the target is asked whether
// it takes the drag (CouldAcceptTypes), and when it does, the drag enters it (DoDragEnter) and is
// dropped (ProcessDragDropCommand with DragDrop::kDropCommand). Each drag is one "drag" entry of
// the journal; the controller and its handlers are reset after it. As with every gesture, a
// source or target widget that is missing, disabled or hidden (or in a hidden or disabled panel)
// is a reported failure, and nothing is played.
#pragma once

#include <string>
#include <vector>

#include "DragDropTypes.h"
#include "ICursorMgr.h"
#include "IDTypes.h"
#include "PMPoint.h"

#pragma GCC visibility push(default)

class IControlView;

namespace host {

// What became of a drag.
struct DragResult {
  bool started = false;        // the source let the drag start (a selection drag: items were selected)
  bool contentAdded = false;   // the source put content on the drag
  // The flavors the drag offered: every drag item's promised flavors, item by item.
  std::vector<PMFlavor> flavors;
  // The target's answer; over the layout, the answer of the flavor helper that took the drag,
  // or kWontAcceptTargetResponse when none did.
  DragDrop::TargetResponse response = DragDrop::kWontAcceptTargetResponse;
  ClassID helper;              // over the layout: the class of the helper that took the drag
  bool dropped = false;        // the target took the drag and the drop was played
  ErrorCode result = kSuccess; // the drop's result (kSuccess when nothing was dropped)
  // Every cursor set while the drag ran, in order.
  std::vector<CursorSpec> cursors;

  bool Accepted() const { return response.fAccept != 0; }
};

// A drag from the source widget to the point of the front layout view, in the view's
// coordinates (the left-top corner of the view's current page is (0, 0); ILayoutViewUtils turns
// pasteboard points into view points). A drag that does not start, or adds no content, ends
// there. With no front layout view the drag is refused.
//
// The layout view's drop target asks the flavor helpers: one new object of every class that has
// IDragDropTargetFlavorHelper (kDragDropTargetFlavorHelperIID), in the order the classes were
// defined (the host's first, then each plug-in's in the order of its resource file); the first
// whose CouldAcceptTypes accepts takes the drag and plays its drop. The helpers are released at
// the end of the drag.
DragResult DragToLayout(IControlView* source, const PMPoint& viewPoint);

// A drag from the source widget onto the target widget.
DragResult DragToWidget(IControlView* source, IControlView* target);

// A drag of the front document's layout selection onto the target widget: one drag item that
// promises kPageItemFlavor, carried by the host's page-item handler, whose IPageItemScrapData
// lists the selected page items (and IPageItemLayerData their layers). Not started when nothing
// is selected.
DragResult DragSelectionToWidget(IControlView* target);

// A line for the shell: "accepted by ...", "refused", the drop's result.
std::string DescribeDragResult(const DragResult& result);

// ---- The controller, for tests that play a part of a drag themselves -------------------------
// Sets the controller's drag point (view coordinates).
void SetDragPoint(const PMPoint& viewPoint);
// The drag's data as targets see it (the controller's drag items); no ownership. Never null
// while a session runs.
DataObjectIterator* GetDragData();
// Ends the drag under way: drag items, handlers (with their scrap databases), the target
// handler, the point and the helpers go. The test fixture does so after every test.
void ResetDrag();
// Fault injection: InternalizeDrag answers the code from now on (kSuccess: it works again).
void FailInternalizeDrag(ErrorCode code);
// Every cursor set through the session's ICursorMgr, in order, since the session began.
std::vector<CursorSpec> CursorsSet();

}  // namespace host

#pragma GCC visibility pop
