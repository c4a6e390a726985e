// The library browser's master-snippet drop onto the layout, its own work: the master snippet is
// rendered from the server into the front document, cut loose from the server and moved to the
// drop point.
#pragma once

#include "HostTypes.h"
#include "PMPoint.h"
#include "PMString.h"
#include "UIDRef.h"

// The drop of the master snippet itemId at the point (pasteboard coordinates); pageItem is the
// page item under the point, the null reference for an empty place of the layout.
// - Over a page item the drop is refused with the information alert "kMTDropHandler1StringKey"
//   and nothing is placed.
// - Otherwise the master snippet is rendered into the front document as a copy
//   (RenderItemCopyIntoDocument), the selection is emptied, and the page items the render placed,
//   and only those, lose their "QuorvaneID", so that a later rendering or save of the same master
//   snippet leaves them alone; they are moved together, by one transform command, so that the
//   left-top corner of their joint bounds is at the point. What the document held before stays
//   where and as it was, the items linked to the master snippet's children included (they keep
//   their links); a render that fails, is refused or cannot be built places nothing and moves
//   nothing.
// - A rendering that places no items ends there, with no move.
// - An id that could not name a cache folder renders nothing.
// The answer is 0, or the transform command's error code, or 1 when the items could not be moved.
ErrorCode DropMasterSnippetAtPoint(const UIDRef& pageItem, const PMPoint& point, const PMString& itemId);
