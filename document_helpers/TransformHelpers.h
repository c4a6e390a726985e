// Resizing, rotating, scaling and skewing one page item about a point (in pasteboard
// coordinates) through the host's geometry and transformation utilities. Angles are in degrees
// and go to the host's matrices negated. Nothing is reported; without the utilities nothing
// happens.
#pragma once

#include "HostTypes.h"
#include "PMPoint.h"
#include "UIDList.h"
#include "UIDRef.h"

// The item scaled so that its bounds take the width and height, the point staying where it is.
void ResizePageItem(const UIDRef& item, const PMPoint& referencePoint, PMReal width, PMReal height);
// Rotation by the negated angle about the point, in the given coordinate space.
void RotatePageItemAboutPoint(const UIDRef& item, const PMPoint& referencePoint, PMReal angle, int32 coordinateSpace);
void RotatePageItem(const UIDRef& item, const PMPoint& referencePoint, PMReal angle);
void ScalePageItem(const UIDRef& item, const PMPoint& referencePoint, PMReal horizontal, PMReal vertical);
// A horizontal skew by the negated angle about the point.
void SkewPageItem(const UIDRef& item, const PMPoint& referencePoint, PMReal angle);

// Moves the items together, by one transform command of the host, so that the left-top corner of
// their joint pasteboard bounds lands on the point (pasteboard coordinates). False, with nothing
// moved, when there are no items, an item has no geometry or the transformation utility is
// missing; otherwise true, and the command's error code goes to moveResult when it is given.
bool16 MovePageItemsTo(const UIDList& items, const PMPoint& leftTop, ErrorCode* moveResult = nullptr);
