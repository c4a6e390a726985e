// The item-properties editor behind a right click on a row of the server trees: the clicked row
// becomes the tree's selection, the item's name, display name and the data fields of its kind are
// read from the server and shown in the kind's dialog, and only what the user changed is written
// back.
#pragma once

#include "IPMUnknown.h"

// The row is the clicked tree row (any interface of its widget: the row's mouse handler passes
// itself). True when the item was changed on the server. *reload is written only by a renumbering
// (whether the server renumbered); the caller presets it to false.
//
// A field reply with fewer values than the field names asked for (a failed call answers "") ends
// the edit with no dialog and no change.
//
// A question of the row's selection that failed (told by the selection) ends the edit before its
// dialog. A write that was not done ends the edit, told by why; when the server may hold part of
// the edit then (an earlier write was done, or the failed write's answer was lost), the row's tree
// is read again at the item and the user told so, and the answer is false.
bool EditItemProperties(IPMUnknown* row, bool16* reload);
