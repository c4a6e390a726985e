// The attribute XML of a page item: what describes one page item to the server, written by its
// kind. "<attrs>" holds one <attr name="..." value="..." /> per pair of the item's list; image
// frames are an <Image> holding the frame's attrs and the image's attrs (with the image item's
// server id); paths carry their points in a "Data" attr of <LinePoint .../> elements; sticky notes
// carry their story in a "Content" attr. Nothing is reported: an item whose interfaces are missing
// gives its writer's empty wrapper.
#pragma once

#include "IDTypes.h"
#include "PMString.h"
#include "UIDRef.h"
#include "document_helpers/ItemKind.h"

// The XML of the item by its kind: text frames, image frames (an Image element, only with a
// non-empty image item id that is not "null"; empty image frames alike), rectangles, ellipses,
// paths, lines, polygons and sticky notes; "" for any other kind.
PMString ExportAttrsForKind(const UIDRef& item, ItemKind kind, const PMString& imageItemId);
// The same for a kind named as the server names it (compared without case).
PMString ExportAttrsForKind(const UIDRef& item, const PMString& kind, const PMString& imageItemId);

PMString ExportTextFrameAttrs(const UIDRef& item);
PMString ExportRectangleAttrs(const UIDRef& item);
PMString ExportEllipseAttrs(const UIDRef& item);
// The path's pairs and its Data attr; the item is not changed.
PMString ExportPathAttrs(const UIDRef& item);
// The Data attr: the points of the item's first path, measured from the owner page's left-top
// corner, as they lie without the item's rotation, scale and skew (computed through the inverse
// of the item's matrix; the item keeps its matrix).
PMString ExportPathPoints(const UIDRef& item, UID ownerPage);
PMString ExportStickyNoteAttrs(const UIDRef& item);
// One attr element per animation or hyperlink pair, no wrapper.
PMString ExportAnimationAttrs(const UIDRef& item);
PMString ExportHyperlinkAttrs(const UIDRef& item);
// <Image><attrs>frame pairs</attrs><attrs itemId="...">image pairs</attrs></Image>.
PMString ExportImageFrameXml(const UIDRef& frame, const PMString& imageItemId);
// The image's attrs element: the placed image's pairs, or the empty-image pairs for a frame
// without content; "" without the frame's hierarchy.
PMString ExportImageItemAttrs(const UIDRef& frame, const PMString& imageItemId);
