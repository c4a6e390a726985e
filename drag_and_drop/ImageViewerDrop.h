// The image-viewer drop's own work: a media item dragged from the image viewer is taken from the
// image cache (or downloaded into it) and put into the graphic frame under the drop point, or
// placed as a new frame at the drop point. The frame records the media item in its
// "QuorvaneMediaID" tag.
#pragma once

#include "PMPoint.h"
#include "PMString.h"
#include "UIDRef.h"

struct DropSite;

// The drop's own work in the drop frame: the page item under the site's point in the front layout
// view is the target, the drag data's item id the media item.
void DropMediaItemAtPoint(const DropSite& site);

// The drop onto the page item under the point (the null reference when there is none):
// - the media file is the cached one (ProjectFolder / ServerHost / "ImageViewer" / the id with an
//   image extension), else the server's download into that folder;
// - a page item that is no graphic frame, or is a text frame, is left alone: the file is placed as
//   a new frame with its left-top corner at the point, tagged directly with the media id
//   (PlaceMediaFileInFrame);
// - a graphic frame that shows a field (an empty frame or one without a server id: its
//   "QuorvaneFieldname" tag; a filled frame with a server id: that item's "Item Field" value on
//   the server) refuses the media with the information alert "kItemCannotBeDroppedHereStringKey";
// - otherwise a filled frame is relinked to the file and its content keeps its server id, an empty
//   frame gets the file placed and, for a frame linked to the server, its new content the id of
//   the first child of the frame's item in the main project tree; the frame gets the media id
//   through the set-tag command once its image is there.
// Without a file (the download failed) nothing changes: no frame loses its content, no tag is
// written and no empty frame is made. A media id that is no plain file name fetches nothing and
// changes nothing.
void DropMediaItemOnPageItem(const UIDRef& pageItem, const PMPoint& point, const PMString& mediaId);
