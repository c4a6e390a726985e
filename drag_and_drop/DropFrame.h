// The frame that every drop of the plug-in's flavors onto the layout runs in, and the acceptance
// rule that three of the layout's flavor helpers share.
//
// A drop: a command sequence "ProcessDragDropCommand"; only the drop command itself; the drop
// point on the pasteboard and the spread under it, made the layout's current spread; the drag's
// data of the helper's flavor internalized and its drag data (IMTDragData) read; then the drop's
// own work with a DropSite, unless the document dropped on belongs to another server than the
// session's (ClaimDocumentForSessionOrAlert: the warning, and the drop ends with 0). The flavors
// differ in three rules (DropFrameRules).
#pragma once

#include <functional>

#include "DragDropTypes.h"
#include "IDocument.h"
#include "PMPoint.h"
#include "PMString.h"
#include "UIDRef.h"
#include "drag_and_drop/DragFlavors.h"

class IDragDropController;
class IDragDropTarget;

// What the frame hands to a drop's own work.
struct DropSite {
  // The drop target's layout control data (no reference held). Its current spread is already
  // the spread under the point.
  ILayoutControlData* layout = nullptr;
  PMPoint point;  // the drop point, pasteboard coordinates
  // The four texts of the drag data (IMTDragData); empty where the drag source wrote nothing.
  PMString itemId, selectedProjectItemId, dataItemId, displayName;
};

// How a flavor's drop reports what went wrong before its own work, and what it leaves behind.
struct DropFrameRules {
  PMFlavor flavor = kNoExternalFlavor;
  // Failures before the work set the host's global error code (every flavor but the extension
  // browser's, which only returns the code).
  bool setsGlobalErrorCode = true;
  // The option "dragItemId" is emptied on every path after the sequence began (content- and
  // extension-browser drops).
  bool clearsDragItemId = false;
  // The result of a drag whose handler has no drag data: 1 with the error code (content-browser
  // drops), or 0 quietly (the others).
  ErrorCode missingDragDataResult = kFailure;
};

// The rules of one of the five flavors; an unknown flavor gets rules with no flavor, whose
// internalizing always fails.
const DropFrameRules& DropFrameRulesFor(PMFlavor flavor);

// A drop's own work: 0 normally (refusals and alerts included); a non-zero code becomes the
// drop's result and, where the rules say so, the global error code.
using DropWork = std::function<ErrorCode(const DropSite&)>;

// Plays a drop of the rules' flavor onto the target (the layout view's drop target) in the
// frame above and answers the drop's result: 1 when no sequence could begin; 1 for another
// command type, a missing view, layout data or spread under the point (the last with the warning
// "kDropNoSpreadStringKey": the user let go beyond every spread), a set-spread command
// that cannot be made, or a missing target handler; the internalize result when it failed; the
// rules' result for missing drag data; 0 for a document of another server; else what the work
// answers.
ErrorCode RunDropFrame(IDragDropTarget* target, IDragDropController* controller, DragDrop::CommandType type,
                       const DropFrameRules& rules, const DropWork& work);

// The acceptance rule of the field, rendering and image-viewer drops: the iterator's answer for
// the flavor with its further fields 1 and 0 when the drag offers the flavor; else (also without
// an iterator) kWontAcceptTargetResponse. The point and what lies under it do not matter.
DragDrop::TargetResponse CouldAcceptOwnFlavor(const DataObjectIterator* iterator, PMFlavor flavor);

// The drop point of a drag over a target: the target's layout control data (no reference
// added), the controller's drag point on the pasteboard and the spread under it. False when the
// target has no view or layout data, or no spread lies under the point.
bool FindDropPoint(const IPMUnknown* target, const IDragDropController* controller, ILayoutControlData** layout,
                   PMPoint* point, UIDRef* spread);

// Makes the spread the layout's current spread (the set-spread command) unless it is already.
enum class SpreadChange {
  kAlreadyCurrent,
  kMadeCurrent,
  kNotMade,  // the command or its data interface could not be made
  kFailed,   // processing the command failed (the global error code it set is cleared again)
};
SpreadChange MakeSpreadCurrent(ILayoutControlData* layout, const UIDRef& spread);
