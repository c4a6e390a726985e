// Sends the attribute XML of one page item to the server item that was made for it, in one
// SetAttributesByXml call. Each save answers whether the server stored the XML (it answered
// "SUCCESS"); a failed call, a refusal or an unknown item id gives false. An item whose writer
// finds no host interfaces still sends the writer's empty wrapper.
#pragma once

#include "IDTypes.h"
#include "PMString.h"
#include "UIDRef.h"

bool16 SaveTextFrameAttrs(const UIDRef& item, const PMString& itemId);
bool16 SaveRectangleAttrs(const UIDRef& item, const PMString& itemId);
bool16 SaveEllipseAttrs(const UIDRef& item, const PMString& itemId);
// Paths, lines and polygons.
bool16 SavePathAttrs(const UIDRef& item, const PMString& itemId);
// The Image element: the frame's attrs and the image's attrs naming the image item, also for a
// frame that holds no image.
bool16 SaveImageFrameAttrs(const UIDRef& item, const PMString& itemId, const PMString& imageItemId);

