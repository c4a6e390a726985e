// New frames for media files fetched into the cache, placed at a drop point.
#pragma once

#include "IDFile.h"
#include "PMPoint.h"
#include "PMString.h"
#include "UIDRef.h"

// A new frame for a file fetched into the cache, made on the spread of the front layout view's
// current page in the document's active layer (the first layer when the layer utilities give
// none), with its left-top corner at the drop point (pasteboard coordinates) and the tag
// "QuorvaneMediaID" set directly to the media id. A file with a path is placed into a graphic
// frame fitted to the image; an empty IDFile gives an empty 112 x 112 point graphic frame. The null
// reference when nothing was made: no front layout view, no front document, no spread, layer or
// page geometry, or the placement failed. A frame that could not be moved is returned where it was
// made, untagged. No alert is shown.
UIDRef PlaceMediaFileInFrame(IDFile file, PMString mediaId, PMPoint dropPoint);
// PlaceMediaFileInFrame with an empty media id (the tag is written, empty).
UIDRef PlaceFileInFrame(IDFile file, PMPoint dropPoint);
