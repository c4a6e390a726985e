// The text wrap of a page item: mode, invert, the four offsets, whether the item's own text
// ignores the wrap of other items, the side and the contour of an image's wrap. The stand-in keeps
// the record on the item; its text rule does not flow text around anything.
#pragma once

#include "IPMUnknown.h"
#include "PMReal.h"
#include "UIDList.h"

#pragma GCC visibility push(default)

// A wrap offset the wrap utilities take: at most kMaxWrapOffset points either side.
constexpr double kMaxWrapOffset = 10000.0;

// The wrap record of a page item (read; changes go through ITextWrapUtils).
class ITextWrapData : public IPMUnknown {
 public:
  enum { kDefaultIID = 40040 };  // kTextWrapDataIID
  virtual int32 GetMode() const = 0;       // 0 to 8, 0 none
  virtual bool16 GetInvert() const = 0;
  // The four offsets in points, in the order they were set (index 0 to 3).
  virtual PMReal GetOffset(int32 index) const = 0;
  virtual bool16 GetIgnoreWrap() const = 0;
  virtual int32 GetSide() const = 0;       // 0 to 5
  virtual int32 GetContour() const = 0;    // -1 to 5, -1 not set
};

// Sets the wrap of the items; on the utility boss. Each call processes one text-wrap command
// (a change that refuses its value leaves the items as they were and answers kFailure): mode 0 to
// 8, side 0 to 5, contour -1 to 5, offsets finite and within +/-10000 points.
class ITextWrapUtils : public IPMUnknown {
 public:
  enum { kDefaultIID = 14132 };  // kTextWrapUtilsIID
  // The option is accepted for the host's signature and not kept.
  virtual ErrorCode SetMode(const UIDList& items, int32 mode, int32 option = 0) = 0;
  virtual ErrorCode SetInvert(const UIDList& items, bool16 invert) = 0;
  virtual ErrorCode SetOffsets(const UIDList& items, PMReal offset0, PMReal offset1, PMReal offset2,
                               PMReal offset3) = 0;
  virtual ErrorCode SetIgnoreWrap(const UIDList& items, bool16 ignore) = 0;
  virtual ErrorCode SetSide(const UIDList& items, int32 side) = 0;
  // The contour type; the other contour options (path, alpha channel, inside edges ...) are
  // accepted for the host's signature at zero or false and not kept.
  virtual ErrorCode SetContour(const UIDList& items, int32 contourType, int32 pathIndex = 0, PMReal threshold = 0,
                               PMReal tolerance = 0, bool16 includeInsideEdges = kFalse) = 0;
};

#pragma GCC visibility pop
