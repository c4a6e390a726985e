// The drop of a content item of the content browser's item tree onto a group on the layout: the
// group is a template whose frames are tagged with fields, and every such frame is filled again
// with the dropped item (text frames rendered keeping their style, image frames given the item's
// picture), then records the dropped item as its item reference.
#pragma once

#include "IDTypes.h"
#include "drag_and_drop/DropFrame.h"

// The drop's own work, run inside the drop frame of CBGroupFlavorHelper: nothing unless the
// object under the drop point is a group. Answers 0.
ErrorCode DropContentBrowserItem(const DropSite& site);

// Whether the object the front view's hit test finds at the point (pasteboard coordinates),
// taken as it is, is a group: the only target of an item drop.
bool IsGroupAtPoint(const PMPoint& point);

