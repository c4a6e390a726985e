// The item kind of a host page item: the kind the server knows the item by, and whose name is
// the template name sent when a server item is made for it.
#pragma once

#include "PMString.h"
#include "UIDRef.h"
#include "document_helpers/ItemKind.h"

// kTextFrame, kImageFrame (a graphic frame holding content) or kEmptyImageFrame by the item's
// frame type; for a plain shape kRectangle, kEllipse, kLine, kPolygon or kPath; kUnknown for
// anything else (groups, images, text columns, missing items).
ItemKind PageItemKindOf(const UIDRef& pageItem);
// The name of that kind (WireText), the empty text for kUnknown.
PMString GetPageItemKind(const UIDRef& pageItem);
