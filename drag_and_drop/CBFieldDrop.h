// The drop of a field of the content browser's field tree onto the layout: a text field renders
// the field of the selected content item into the text frame under the drop point (or a new one
// at the point), an image field puts the field's picture into the graphic frame under the point
// (or a new frame at the point); the frame is tagged with the field and the content item.
#pragma once

#include "IDTypes.h"
#include "drag_and_drop/DropFrame.h"

// The drop's own work, run inside the drop frame of CBFieldFlavorHelper. The branch comes from
// the field's kind in the field tree: a text field renders text, an image field or a QR code
// image places a picture, any other kind (a type the table does not hold among them) does
// nothing. Refusals show their alert; every path answers 0.
ErrorCode DropContentBrowserField(const DropSite& site);
