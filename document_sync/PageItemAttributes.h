// The value readers of page-item attributes: each reads one value of a page item from the host
// (stacking index, colours, tints, stroke, opacity, blend mode, corners, label, tags, layer,
// object style, size, scale, rotation, skew, position, linked file, kind name, and the fitting
// and text-frame options) and answers it as the publish XML writes it, or as a number for the
// caller's number form. Nothing is reported: a reader whose host answer is missing gives the
// fallback its comment names. Every value comes from the document of the item itself.
#pragma once

#include <memory>

#include "PMMatrix.h"
#include "PMPoint.h"
#include "PMReal.h"
#include "PMString.h"
#include "UIDRef.h"
#include "WideString.h"

// The item's place in the stacking order of its layer, counted in leaves: the leaves below it
// on the layer, a group standing for the leaves it holds at any depth. The builders build every
// leaf of a page in this order and make the groups afterwards. An item whose parent is no layer
// and no group (an image in its frame) counts among its parent's children. 0 without hierarchy
// or parent. Counted item by item, unless a StackingOrderScope lives.
int32 GetZIndex(const UIDRef& item);

// While one lives on the thread, GetZIndex takes an item's place from one walk of its layer (or
// of the frame that holds it), made the first time an item there is asked for, so that writing
// every item of a page costs as much as the page once and not once per item. For a pass that
// writes items and does not restack, group, ungroup, add or delete any: the places it gives are
// those of the first walk. A scope made while another lives uses the other's places; they go
// with the first.
class StackingOrderScope {
 public:
  StackingOrderScope();
  ~StackingOrderScope();
  StackingOrderScope(const StackingOrderScope&) = delete;
  StackingOrderScope& operator=(const StackingOrderScope&) = delete;

  struct Places;

 private:
  std::unique_ptr<Places> fOwned;
};
// The fill (stroke) swatch's name, or the colour text ("#RRGGBB", "c=..;m=..;y=..;k=..;") of an
// unnamed colour and of a swatch that goes by the name the host gave it (HostNamedSwatch); ""
// without graphic attributes or colour.
PMString GetFillColorText(const UIDRef& item);
PMString GetStrokeColorText(const UIDRef& item);
// "-1" for a tint within 1e-8 of -1, else the tint as real text; "" without graphic attributes.
PMString GetFillTintText(const UIDRef& item);
PMString GetStrokeTintText(const UIDRef& item);
// Points, unconverted; 0 without graphic attributes.
PMReal GetStrokeWeight(const UIDRef& item);
// The name of the stroke style whose stroke type the item has; "" when none is set.
PMString GetStrokeTypeName(const UIDRef& item);
// Opacity in percent; false (value untouched) when the host cannot give it.
bool GetItemOpacity(const UIDRef& item, PMReal* opacity);
// "Normal" .. "Num Blending Modes" for codes 0 to 17; "" otherwise or without graphic attributes.
PMString GetBlendModeName(const UIDRef& item);
// Four radii in millimetres joined by "|"; "0|0|0|0" without graphic attributes.
PMString GetCornerRadii(const UIDRef& item);
// Four corner names ("Rounded", "Inverse Rounded", "Inset", "Bevel", "Fancy", "None") joined by
// "|"; "" without graphic attributes.
PMString GetCornerTypes(const UIDRef& item);
// The plain script label; "".
PMString GetScriptLabel(const UIDRef& item);
// The key/value tag as a wide string; "".
WideString GetTagAsWideString(const UIDRef& item, const PMString& key);
// The document layer holding the item; "".
PMString GetLayerName(const UIDRef& item);
// The object style's name; "" for the document's default object style ("[Basic Graphics Frame]",
// what the builders apply for an empty name); an item without a style has the root "[None]".
PMString GetObjectStyleName(const UIDRef& item);

// The item's matrix relative to what the builders place it in: its own, followed by that of each
// group it lies in (the builders place a group's leaves one by one and group them unturned), up
// to its layer or the frame that holds it. The identity without geometry.
PMMatrix GetMatrixOutsideGroups(const UIDRef& item);

// The item's transformation relative to its parent, its groups included
// (GetMatrixOutsideGroups), read back as the builders apply it: their
// rotation (degrees), then horizontal and vertical scale factors, then a horizontal skew. The
// skew is the host's skew angle (tan = the shear), not yet turned into the exported form.
struct ItemTransform {
  PMReal rotation = 0.0;
  PMReal scaleX = 1.0;
  PMReal scaleY = 1.0;
  PMReal skew = 0.0;
};
// False (identity values) without geometry.
bool GetItemTransform(const UIDRef& item, ItemTransform* transform);
PMReal GetRotationAngle(const UIDRef& item);  // 0 without geometry
// 360 minus the transform's skew angle, less 360 when that reaches 360; 0 without geometry.
PMReal GetSkewAngle(const UIDRef& item);
// Scale factors in percent as the builders read them back (100 and 100 without geometry).
void GetItemScale(const UIDRef& item, PMReal* horizontal, PMReal* vertical);
// Width and height of the item's own (inner) bounds, in points; 0 and 0 without geometry.
void GetItemSize(const UIDRef& item, PMReal* width, PMReal* height);
// Centre of the item's pasteboard bounds minus the page's pasteboard left-top corner, in points;
// 0 and 0 when the page or the item has no geometry.
PMPoint GetCenterOffsetFromPage(const UIDRef& item, UID ownerPage);
// Centre of the image minus centre of the frame, in pasteboard points; 0 and 0.
PMPoint GetImageOffsetInFrame(const UIDRef& frame, const UIDRef& image);
// "ImageFrame", "EmptyImageFrame", "TextFrame", "Rectangle", "Ellipse", "Path" (a straight
// line), "Polygon", or "".
PMString GetFrameKindName(const UIDRef& item);
// The item is a group of page items.
bool IsGroupItem(const UIDRef& item);
// The page that owns the item; for an item on the pasteboard, which no page owns, the page of its
// spread nearest to it (the first of equally near ones); kInvalidUID without a spread or page.
UID GetOwnerPage(const UIDRef& item);
// The item has a hierarchy and, through it, a geometry: what the attribute lists and writers
// need before they read anything.
bool HasHierarchyAndGeometry(const UIDRef& item);

// Fitting of a graphic frame: "None", "Fit Content to Frame", "Fit Content Proportionally",
// "Fill Frame Proportionally"; "" when the frame has no fitting options.
PMString GetFittingName(const UIDRef& frame);
// "Top left" .. "Bottom right" ("Center" for other codes); "" without fitting options.
PMString GetReferencePointName(const UIDRef& frame);
// Left, top, right and bottom crop in millimetres, each followed by "|"; "".
PMString GetCropAmounts(const UIDRef& frame);
// Text-frame options of the frame's text frame (its first child).
bool16 GetBalanceColumns(const UIDRef& frame);  // false
int32 GetColumnCount(const UIDRef& frame);      // 1
PMReal GetColumnGutter(const UIDRef& frame);    // 12 points
PMRect GetTextInsets(const UIDRef& frame);      // left, top, right, bottom in points; all 0
// "Top", "Middle", "Bottom", "Justify", "Invalid" (15), "NumValues" (16); "" otherwise.
PMString GetVerticalJustificationName(const UIDRef& frame);
// The paragraph style at the start of the frame's story; "" when that run is one character long
// (the end-of-story character alone). With uniformOnly, "" also when the style changes anywhere
// from the frame's first character to the end of the story.
PMString GetParagraphStyleName(const UIDRef& frame, bool16 uniformOnly);
PMString GetFirstParagraphStyleName(const UIDRef& frame);
