// Anchored objects: page items that hang on an anchor character (U+FFFC) of a story, made by the
// create-anchored-object command (618) from its anchoring settings, frame settings and text
// range; and the break-character command (668) that inserts a column break.
#pragma once

#include "IPMUnknown.h"
#include "PMReal.h"

#pragma GCC visibility push(default)

// Where an anchored object sits relative to its anchor character, in the order the command
// takes its settings. The stand-in records them; the text rule does not place objects.
struct AnchoredObjectSettings {
  int32 anchorPointHorizontal = 2;   // of the anchor position: 0 right, 1 centre, 2 left, 3 text alignment
  int32 anchorPointVertical = 0;     // 0 top, 1 centre, 2 bottom
  int32 horizontalReference = 1;     // 0 column edge, 1 text frame, 2 page margin, 3 page edge, 4 anchor marker
  int32 verticalReference = 4;       // 0 column edge ... 4 baseline, 6 line cap height, 8 line top leading
  int32 further = 0;                 // a further setting of the host's, kept
  int32 horizontalAlignment = 2;     // 0 right, 1 centre, 2 left, 3 text alignment
  int32 objectPointVertical = 0;     // of the object: 0 top, 1 centre, 2 bottom
  bool16 keepWithinBoundaries = kFalse;
  int32 position = 0;                // 0 inline, 1 custom, 2 above line
  bool16 relativeToSpine = kFalse;
  PMReal xOffset = 0.0, yOffset = 0.0, spaceBefore = 0.0;  // points
};

// A range of a story, start and end (the end after the last character); on commands.
class IRangeData : public IPMUnknown {
 public:
  enum { kDefaultIID = 40514 };  // kRangeDataIID
  virtual void Set(int32 start, int32 end) = 0;
  virtual int32 GetStart() const = 0;
  virtual int32 GetEnd() const = 0;
};

// The anchoring settings of the create-anchored-object command.
class IAnchoredObjectData : public IPMUnknown {
 public:
  enum { kDefaultIID = 40515 };  // kAnchoredObjectDataIID
  virtual void Set(const AnchoredObjectSettings& settings) = 0;
  virtual AnchoredObjectSettings Get() const = 0;
};

// The frame settings of the create-anchored-object command: content type (0 text frame, 1
// graphic frame, any other value a frame without content), size in points, object style and the
// paragraph style of a text frame's story (kInvalidUID none).
class IAnchoredFrameData : public IPMUnknown {
 public:
  enum { kDefaultIID = 40516 };  // kAnchoredFrameDataIID
  virtual void Set(int32 contentType, PMReal width, PMReal height, UID objectStyle, UID paragraphStyle) = 0;
  virtual int32 GetContentType() const = 0;
  virtual PMReal GetWidth() const = 0;
  virtual PMReal GetHeight() const = 0;
  virtual UID GetObjectStyle() const = 0;
  virtual UID GetParagraphStyle() const = 0;
};

// The anchoring of a page item; on page items. IsAnchored is false for an item on a spread.
class IAnchoredObjectSettings : public IPMUnknown {
 public:
  enum { kDefaultIID = 40517 };  // kAnchoredObjectSettingsIID
  virtual bool16 IsAnchored() const = 0;
  virtual AnchoredObjectSettings Get() const = 0;
};

#pragma GCC visibility pop
