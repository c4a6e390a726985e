// Stateless helpers that turn attribute texts of the publish XML into changes of one page item:
// fitting names, corner shapes, blend modes, tags and labels, text-frame insets, text frames over
// a rectangle and the overflow queries of a text frame. Each works through host utilities or
// commands and reports nothing; a missing host interface leaves the item as it was.
#pragma once

#include "document_helpers/PageItemTags.h"  // GetItemTag, SetItemTag and SetItemLabel, which the builders tag with

#include "IDTypes.h"
#include "IXMLElement.h"
#include "PMPoint.h"
#include "PMReal.h"
#include "PMString.h"
#include "UIDList.h"
#include "UIDRef.h"

class AttributeReader;

class MillimetreUnit;

// Runs the fitting of that name (compared ignoring case) on the frame: "Fit Content to Frame",
// "Fit Frame to Content", "Center Content", "Fit Content Proportionally", "Fill Frame
// Proportionally", and the last two followed by "and Center". Any other name changes nothing.
void ApplyFittingByName(const UIDRef& frame, PMString fittingName);
// Whether the name is one of those fittings (compared ignoring case).
bool IsFittingName(const PMString& fittingName);

// The corner-shape class of the name (exact case): "Rounded" 23061, "Inverse Rounded" 23062,
// "Inset" 23063, "Bevel" 23064, "Fancy" 23065; 0 for any other name.
ClassID CornerTypeByName(PMString cornerName);
// The name of a corner-shape class, the other way round; "None" for any other class.
PMString CornerTypeName(ClassID shape);

// The host's blend-mode number of the name (exact case, "Normal" 0 to "Num Blending Modes" 17);
// -1 for any other name.
int32 BlendModeByName(const PMString& blendModeName);
// The name of a blend-mode number 0 to 17; "" for any other number.
PMString BlendModeName(int32 blendMode);


// Whether a real an item holds is the very value a command would set: equal, and alike to the
// sign of a zero (a NaN is never held). A value held so is left without a command.
bool HoldsExactly(PMReal held, PMReal value);

// Reads margin-left, margin-top, margin-right and margin-bottom of the element, lengths in the
// builder's units (absent, empty or refused with a publish error: 0) and sets all four insets of
// the text frame.
void ApplyFrameInsets(AttributeReader& builder, const UIDRef& textFrame, const XMLReference& element);
// Insets as left, top, right, bottom in points, on the text frame of a text frame item; insets it
// already has are left as they are.
void SetTextFrameInsets(const UIDRef& textFrame, const PMRect& insets);

// A new text frame over the bounds (parent coordinates) under the parent, with the column count
// when above 0 and the gutter when it is above 1; the null reference when none was made. The
// vertical flag is accepted for callers; the host makes horizontal frames only.
UIDRef CreateTextFrameInBounds(const UIDRef& parent, const PMRect& bounds, int32 columns, bool16 vertical,
                               PMReal gutter);

// One item stays as it is and is the answer (unless alone is set: then it is grouped by itself);
// two or more are grouped by the host's group command and the group is the answer; an empty list,
// or a group command that fails, answers the null reference (never one of the items).
UIDRef GroupPageItems(const UIDList& items, bool alone = false);

// Whether the text of the frame's thread does not fit; false for anything but a text frame item.
bool16 TextFrameOverflows(const UIDRef& textFrame);
// The characters of the frame's story that its frames cannot hold; 0 for other objects.
int32 GetFrameOverflowCount(const UIDRef& textFrame);

// The path of the file behind a placed image, through its link; "".
PMString GetLinkedFilePath(const UIDRef& image);
// Keeps on the image, as tags, the sources its Image element gives ("LowResSrc" and "HighResSrc",
// each only when present, as read) and the file that was placed from them.
void KeepImageSources(const UIDRef& image, const XMLReference& imageElement);
// The image's LowResSrc and HighResSrc as they are written: as read while the image still links
// the file placed from them; the linked file for both when it was placed or relinked otherwise.
struct ImageSourceTexts {
  PMString low, high;
};
ImageSourceTexts WrittenImageSources(const UIDRef& image);
