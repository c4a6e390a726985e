// The item kind of a host page item: the text the server knows the item by, and the template
// name sent when a server item is made for it.
#pragma once

#include "PMString.h"
#include "UIDRef.h"

// "P_TextFrame", "P_ImageFrame" (a graphic frame holding content) or "P_EmptyImageFrame" by the
// item's frame type; for a plain shape "P_Rectangle", "P_Ellipse", "P_Line", "P_Polygon" or
// "P_Path"; the empty text for anything else (groups, images, text columns, missing items).
PMString GetPageItemKind(const UIDRef& pageItem);
