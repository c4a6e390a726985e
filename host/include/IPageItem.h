// Page items: what kind an item is, its fill, stroke and opacity, its locks, its key/value tags,
// and the utilities that make, delete, group and fit page items.
#pragma once

#include "IDFile.h"
#include "IPMUnknown.h"
#include "PMPoint.h"
#include "PMString.h"
#include "UIDList.h"
#include "IGeometry.h"
#include "K2Vector.h"

#pragma GCC visibility push(default)

// A crop amount of a frame's fitting options: at most kMaxCropAmount points either side.
constexpr double kMaxCropAmount = 10000.0;

// What a page item is.
class IPageItemKind : public IPMUnknown {
 public:
  enum { kDefaultIID = 40006 };  // kPageItemKindIID
  enum Kind : int32 {
    kGroup = 0,
    kGraphicFrame = 1,  // empty, or holding an image
    kTextFrame = 2,
    kRectangle = 3,
    kEllipse = 4,
    kLine = 5,
    kPolygon = 6,
    kPath = 7,
    kTextColumn = 8,    // the text frame inside a text frame item
    kImage = 9,         // the image inside a graphic frame
  };
  virtual Kind GetKind() const = 0;
};

// Frame data of a spline item: whether it holds text or a graphic.
class IGraphicFrameData : public IPMUnknown {
 public:
  enum { kDefaultIID = 5837 };  // kGraphicFrameDataIID
  virtual bool16 IsGraphicFrame() const = 0;  // a frame (graphic or text), not a plain shape
  virtual bool16 HasContent() const = 0;
  virtual bool16 IsTextFrame() const = 0;
  virtual UID GetTextContentUID() const = 0;  // the text frame child; kInvalidUID when none
};

// Fill, stroke and opacity. Colours are swatch names ("" none). Changes go through commands.
class IGraphicStyleAttributes : public IPMUnknown {
 public:
  enum { kDefaultIID = 40007 };  // kGraphicStyleIID
  virtual PMString GetFillSwatch() const = 0;
  virtual PMString GetStrokeSwatch() const = 0;
  virtual PMReal GetStrokeWeight() const = 0;
  virtual PMReal GetOpacity() const = 0;  // percent, 100 opaque
  // The fill and stroke colour by UID: the named swatch or the unnamed colour (kInvalidUID none).
  virtual UID GetFillColor() const = 0;
  virtual UID GetStrokeColor() const = 0;
  virtual PMReal GetFillTint() const = 0;    // percent, 100 when made
  virtual PMReal GetStrokeTint() const = 0;  // percent, 100 when made
  // The stroke style whose type the stroke has (kInvalidUID: the solid stroke a new item has)
  // and its stroke-type class.
  virtual UID GetStrokeStyle() const = 0;
  virtual ClassID GetStrokeType() const = 0;
  virtual int32 GetLineCap() const = 0;          // IGraphicAttributeUtils::LineCap, 0 when made
  virtual int32 GetLineJoin() const = 0;         // IGraphicAttributeUtils::LineJoin, 0 when made
  virtual PMReal GetMiterLimit() const = 0;      // 4 when made
  virtual int32 GetStrokeAlignment() const = 0;  // IGraphicAttributeUtils::StrokeAlignment, 0 when made
  virtual ClassID GetLineEndStart() const = 0;   // arrowhead class; kInvalidClass none
  virtual ClassID GetLineEndEnd() const = 0;
  virtual int32 GetBlendMode() const = 0;        // ITransparencyUtils::BlendMode, 0 when made
  // Corner 1 to 4: its shape class (kInvalidClass: a plain corner) and radius in points.
  virtual ClassID GetCornerShape(int32 corner) const = 0;
  virtual PMReal GetCornerRadius(int32 corner) const = 0;
};

// The two lock flags of a page item or story. Set directly (journalled as a notification).
class IItemLockData : public IPMUnknown {
 public:
  enum { kDefaultIID = 11344 };  // kItemLockDataIID
  virtual bool16 GetInsertLock() const = 0;
  virtual void SetInsertLock(bool16 locked) = 0;
  virtual bool16 GetAttributeLock() const = 0;
  virtual void SetAttributeLock(bool16 locked) = 0;
};

// The position lock of a page item, set directly (journalled as a notification). Whether manual
// positioning is prevented (an anchored frame the user may not drag) is set by the
// prevent-manual-positioning command (class 11297, IBoolData 4099, the items as its item list).
class IPositionLock : public IPMUnknown {
 public:
  enum { kDefaultIID = 11289 };  // kPositionLockIID
  virtual bool16 IsLocked() const = 0;
  virtual void SetLocked(bool16 locked) = 0;
  virtual bool16 IsManualPositioningPrevented() const = 0;
};

// The key/value tag store of page items, pages and documents, with the plain label. Keys are
// kept in key order; an empty value reads like a key never set. Every write tells the object's
// subject (change kSetTagChange, protocol kTagStoreProtocol), without lazy data.
class ITagStore : public IPMUnknown {
 public:
  enum { kDefaultIID = 30467 };  // kTagStoreIID
  virtual void SetTag(const PMString& key, const PMString& value) = 0;
  virtual PMString GetTag(const PMString& key) const = 0;
  virtual int32 GetTagCount() const = 0;
  virtual PMString GetNthTagKey(int32 index) const = 0;
  virtual void SetLabel(const PMString& label) = 0;
  virtual PMString GetLabel() const = 0;
};

// Is an item a group; on the utility boss.
class IPageItemTypeUtils : public IPMUnknown {
 public:
  enum { kDefaultIID = 11320 };  // kPageItemTypeUtilsIID
  virtual bool16 IsGroup(const UIDRef& item) const = 0;
  virtual bool16 IsTextFrame(const UIDRef& item) const = 0;
  virtual bool16 IsGraphicFrame(const UIDRef& item) const = 0;
};

// Making page items and changing their attributes; on the utility boss. Each call processes one
// command. Bounds are in the parent's coordinates (a spread layer: spread coordinates). The result
// of a maker is the new item, kInvalidUIDRef when none was made.
class IPageItemUtils : public IPMUnknown {
 public:
  enum { kDefaultIID = 40014 };  // kPageItemUtilsIID
  virtual UIDRef CreateRectangle(const UIDRef& parent, const PMRect& bounds) = 0;
  virtual UIDRef CreateEllipse(const UIDRef& parent, const PMRect& bounds) = 0;
  // A line from the left-top corner of the bounds to the right-bottom one.
  virtual UIDRef CreateLine(const UIDRef& parent, const PMPoint& from, const PMPoint& to) = 0;
  virtual UIDRef CreatePolygon(const UIDRef& parent, const K2Vector<PMPathPoint>& points) = 0;
  virtual UIDRef CreatePath(const UIDRef& parent, const K2Vector<PMPathPoint>& points, bool16 closed) = 0;
  virtual UIDRef CreateGraphicFrame(const UIDRef& parent, const PMRect& bounds) = 0;
  // A text frame item with a new empty story; its first child is the text frame.
  virtual UIDRef CreateTextFrame(const UIDRef& parent, const PMRect& bounds, int32 columns = 1,
                                 PMReal gutter = 12.0) = 0;
  // Places an image file into a graphic frame (replacing its content) and links it; the image's
  // natural size is read from the file (PNG and JPEG headers; other files: 100 x 100 points).
  virtual UIDRef PlaceImage(const UIDRef& frame, const IDFile& file) = 0;

  virtual ErrorCode SetFill(const UIDList& items, const PMString& swatch) = 0;
  virtual ErrorCode SetStroke(const UIDList& items, const PMString& swatch) = 0;
  virtual ErrorCode SetStrokeWeight(const UIDList& items, PMReal weight) = 0;
  virtual ErrorCode SetOpacity(const UIDList& items, PMReal opacity) = 0;
  virtual ErrorCode SetPositionLock(const UIDList& items, bool16 locked) = 0;
  // Groups the items (all of one parent) into a new group in their parent, at the place of the
  // topmost; the result is the group.
  virtual UIDRef Group(const UIDList& items) = 0;
  virtual ErrorCode Delete(const UIDList& items) = 0;
  // Duplicates the items (each into its own parent, moved by the offset in pasteboard
  // coordinates): a duplicate command (3845) processes a copy command (3846) related to it. The
  // copies keep tags, label, attributes and children; a text frame's copy gets a copy of the text
  // it shows, an image's copy a new link. The result lists the copies in the items' order.
  virtual UIDList Duplicate(const UIDList& items, const PMPoint& offset) = 0;
};

// Fitting a frame and its content; on the utility boss. Each operation processes one fitting
// command, which the journal records with the operation's name.
class IFrameContentUtils : public IPMUnknown {
 public:
  enum { kDefaultIID = 11350 };  // kFrameContentUtilsIID
  // Whether the operations apply: every item is a graphic frame with an image (or that image,
  // which stands for its frame), or a text frame.
  virtual bool16 CanFit(const UIDList& frames) const = 0;
  virtual ErrorCode FitContentToFrame(const UIDList& frames) = 0;
  virtual ErrorCode FitFrameToContent(const UIDList& frames) = 0;
  virtual ErrorCode CenterContentInFrame(const UIDList& frames) = 0;
  virtual ErrorCode FitContentPropToFrame(const UIDList& frames) = 0;
  virtual ErrorCode FillFrameProp(const UIDList& frames) = 0;

  // The fitting options of a graphic frame, applied when content is placed into it later:
  // reference point 0 (top left) to 8 (bottom right, row by row), crop amounts (left, top, right,
  // bottom, points: how far the content reaches beyond each edge), fitting code (0 none, 1 fit
  // content to frame, 2 fit content proportionally, 3 fill frame proportionally) and a flag.
  // Get answers false, leaving the arguments as they were, when the first item is no graphic
  // frame or has no options set yet.
  virtual bool16 GetFittingOptions(const UIDList& frames, int32* referencePoint, PMRect* crop, int32* fitting,
                                   bool16* flag) const = 0;
  // One fitting-options command over the frames (graphic frames only); the last flag is recorded.
  virtual ErrorCode SetFittingOptions(const UIDList& frames, int32 referencePoint, const PMRect& crop,
                                      int32 fitting, bool16 flag, bool16 finalFlag) = 0;
};

#pragma GCC visibility pop
