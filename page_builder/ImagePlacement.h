// Placing image files into graphic frames through the host's import, place and link commands,
// the fitting options of a frame, centring and moving an image in its frame, and the lock query
// of page items. Every function is stateless; a failure ends it quietly with its answer (false,
// the null reference, an empty list) and reports nothing.
#pragma once

#include "IDFile.h"
#include "IXMLElement.h"
#include "PMPoint.h"
#include "PMString.h"
#include "UIDList.h"
#include "UIDRef.h"
#include "WideString.h"

class IDataBase;
class AttributeReader;

// How the image-frame builders size and move an image, from a Scaling text (any case).
enum class ImageMode : int32 {
  kFittingByName = 0,     // any other text: the fitting that the text names
  kAsIs = 1,              // "AsIs"
  kNone = 2,              // "None", also an empty text
  kCenterContent = 3,     // "Center Content"
  kFitFrameToContent = 4  // "Fit Frame to Content"
};
ImageMode ImageModeByName(const WideString& scaling);

// The image items already linked to the file in the database's document (through the document's
// link manager, links shown in the user interface), after their links have been refreshed; an
// empty list when there are none or the document has no link manager.
UIDList RefreshLinksToFile(IDataBase* db, const IDFile& file);

// Imports the file (it must exist), places it into the existing graphic frame and centres it on
// the frame; earlier placements of the file are related to the new image and refreshed. False
// when a step failed; an imported image that could not be placed is deleted again.
bool16 PlaceImageInFrame(const UIDRef& frame, const IDFile& file);

// Imports the file into a new graphic frame over the bounds (the parent's coordinates) under the
// parent (a spread layer or a group); earlier placements of the file are related to the new image
// and refreshed. The answer is the frame when it holds the image and is a graphic frame, else the
// null reference, and then no frame made for it stays behind.
UIDRef PlaceImageInNewFrame(const IDFile& file, const UIDRef& parent, const PMRect& bounds);

// Why the file is no picture the host can place, as the host's image readers find it: "" when one
// of them decodes it whole (*pixels, when given, is then its number of pixels); else "it cannot be
// read", "it is no image the host reads (PNG or JPEG)", or what the reader that takes it found (its
// size beyond the reader's limit, the damage its decoder met). A file the host imports by its
// header alone would otherwise be placed and then drawn nowhere.
PMString ImageFileProblem(const IDFile& file, int64* pixels = nullptr);

// Whether either of the item's two lock flags is set; false without lock data.
bool16 IsPageItemLocked(const UIDRef& item);

// Fitting options of the frame from the element: ReferencePoint (nine names "Top Left" ..
// "Bottom Right", any case), CropAmount (exactly four millimetre lengths joined by "|", one
// trailing "|" dropped; an amount the host does not take is a publish error of the builder and
// leaves the crop) and, for an empty graphic frame only, Scaling ("Fit Content to Frame",
// "Fit Content Proportionally", "Fill Frame Proportionally", "None"). What the element does not
// set keeps the frame's options (reference point 4 when the frame has none); the options are
// written back also when nothing changed.
void ApplyImagePlacement(AttributeReader& builder, const UIDRef& frame, const XMLReference& element);

// Centres the image in its frame (when the host's fitting applies to it), then sizes it about its
// centre along its frame's axes: its inner size times its scale factors in the frame (its matrix
// there taken apart as skew after scale after rotation) becomes width x height, and its rotation
// and skew in the frame stay. In an unrotated frame that is its pasteboard size; in a rotated one
// a resize of its pasteboard bounds would shear it.
void CenterAndResizeImage(const UIDRef& image, PMReal width, PMReal height);
// Applies the linear transform to the image as its frame's axes see it, about the image's centre
// (the frame's matrix undone, the transform, the frame's matrix again); false when the image or
// its frame has no invertible matrix or the host refuses.
bool TransformImageInFrameAxes(const UIDRef& image, const PMMatrix& linear);
// Centres the image in its frame the same way, then moves it by the point.
void CenterContentOnPoint(const UIDRef& image, const PMPoint& point);
