// The extension-browser drop's own work: a rendering (an "Xml Rendering" item of the extension
// browser) dropped onto a text frame. The server renders the frame's content with that rendering,
// the result replaces the frame's text keeping its paragraph style, and the frame records the
// rendering in its "RenderingID" tag through the set-tag command (whose observers rebuild the
// review tree).
#pragma once

#include "PMString.h"
#include "UIDRef.h"

struct DropSite;

// The drop's own work in the drop frame: the page item under the site's point in the front layout
// view is the target, the drag data's item id the rendering.
void DropRenderingAtPoint(const DropSite& site);

// The drop onto the page item (the null reference when there is none) of the document:
// - refused with the warning "kItemCannotBeDroppedHereStringKey" unless the item is a text frame;
// - refused when the frame is locked, with the reason (AlertWhyPageItemLocked): its page is locked
//   on the server or not checked out to the user, or the frame is locked in the document;
// - refused with the warning "kRenderingNeedsFirstFrameStringKey" when the frame has a frame
//   before it in its thread: a rendering is given only to a frame that is alone or first;
// - a frame linked to the server (a server id, a field or an item reference tag) is rendered with
//   RenderItem, any other from its own story XML with RenderTextFrame (high resolution when the
//   option "UseHighRes" is "true" in any case);
// - no rendered file: nothing changes and nothing is shown; a rendition that does not fit the
//   frame: the information alert "kItemCannotBeDroppedHereStringKey" and no tag.
// A rendering id that is empty or could not name a cache folder sends nothing and changes nothing.
void DropRenderingOnPageItem(const UIDRef& document, const UIDRef& pageItem, const PMString& renderingId);
