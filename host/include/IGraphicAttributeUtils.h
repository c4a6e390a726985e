// Graphic attributes of page items beyond fill colour, stroke colour, weight and opacity: tints,
// stroke type, line caps, joins, miter limit, stroke alignment, arrowheads, per-corner shape and
// radius, blend mode; the document's stroke styles; and the utilities that make the commands
// which change them. The stand-in keeps every value on the item; it draws none of them but the
// ones its export already draws.
#pragma once

#include "ICommand.h"
#include "IPMUnknown.h"
#include "K2Vector.h"
#include "PMReal.h"
#include "PMString.h"
#include "UIDList.h"

#pragma GCC visibility push(default)

// The values the graphic-attribute commands take: a stroke weight from 0 to kMaxStrokeWeight
// points, a miter limit from 0 to kMaxMiterLimit, a corner radius from 0 to kMaxCornerRadius
// points, tints (and an item's opacity) from 0 to 100 percent. A command given another value fails
// and changes no item; the document file holds no other value either.
constexpr double kMaxStrokeWeight = 1000.0;
constexpr double kMaxMiterLimit = 500.0;
constexpr double kMaxCornerRadius = 10000.0;
constexpr double kMaxTint = 100.0;

// One attribute of an apply-attributes command's list: a corner's shape (a corner class, 0 none)
// or a corner's radius in points. Corners are numbered 1 to 4 in the host's corner order.
struct GraphicAttribute {
  enum Kind : int32 { kCornerShape = 0, kCornerRadius = 1 };
  Kind kind = kCornerShape;
  int32 corner = 1;
  ClassID shape;        // kCornerShape: the corner class (kInvalidClass: a plain corner)
  PMReal radius = 0.0;  // kCornerRadius: points
};

// The attribute list of the apply-attributes command (class 28237).
class IGraphicAttrListData : public IPMUnknown {
 public:
  enum { kDefaultIID = 28208 };  // kGraphicAttrListDataIID
  virtual void Add(const GraphicAttribute& attribute) = 0;
  virtual int32 Length() const = 0;
  virtual GraphicAttribute Get(int32 index) const = 0;
  virtual void Clear() = 0;
};

// Makes the commands that change one graphic attribute of the items in the list; on the utility
// boss. Each creator answers a new command with the items as its item list (the caller processes
// and releases it), or null when the command cannot be made. Processing refuses a value outside
// the attribute's range (the items stay as they were): tints 0 to 100, cap, join and alignment
// 0 to 2, miter limit 0 to 500, an arrowhead that is no arrowhead class, a stroke type that is
// no stroke style of the items' document, a swatch that is no colour of it.
class IGraphicAttributeUtils : public IPMUnknown {
 public:
  enum { kDefaultIID = 5849 };  // kGraphicAttributeUtilsIID
  enum LineCap : int32 { kButtCap = 0, kRoundCap = 1, kProjectingCap = 2 };
  enum LineJoin : int32 { kMiterJoin = 0, kRoundJoin = 1, kBevelJoin = 2 };
  enum StrokeAlignment : int32 { kCenterAlignment = 0, kInsideAlignment = 1, kOutsideAlignment = 2 };

  // The colour is a swatch of the swatch list or an unnamed colour of the document.
  virtual ICommand* CreateFillSwatchCommand(const UIDList& items, UID color) = 0;
  virtual ICommand* CreateStrokeSwatchCommand(const UIDList& items, UID color) = 0;
  virtual ICommand* CreateFillTintCommand(const UIDList& items, PMReal tint) = 0;    // percent
  virtual ICommand* CreateStrokeTintCommand(const UIDList& items, PMReal tint) = 0;  // percent
  virtual ICommand* CreateStrokeWeightCommand(const UIDList& items, PMReal weight) = 0;  // points
  // The stroke type of a stroke style of the document's list (its class and UID).
  virtual ICommand* CreateStrokeTypeCommand(const UIDList& items, ClassID strokeType, UID strokeStyle) = 0;
  virtual ICommand* CreateLineCapCommand(const UIDList& items, int32 cap) = 0;
  virtual ICommand* CreateLineJoinCommand(const UIDList& items, int32 join) = 0;
  virtual ICommand* CreateMiterLimitCommand(const UIDList& items, PMReal limit) = 0;
  virtual ICommand* CreateStrokeAlignmentCommand(const UIDList& items, int32 alignment) = 0;
  // Arrowheads by class (kArrowSimpleBoss ... kArrowBarBoss; kInvalidClass: none).
  virtual ICommand* CreateLineEndStartCommand(const UIDList& items, ClassID arrowhead) = 0;
  virtual ICommand* CreateLineEndEndCommand(const UIDList& items, ClassID arrowhead) = 0;

  // Attributes for the apply-attributes command's list. False (nothing made) for a corner outside
  // 1 to 4, a shape that is neither kInvalidClass nor a corner class, a radius that is negative,
  // above 10000 points or not a number.
  virtual bool16 CreateCornerShapeAttribute(int32 corner, ClassID shape, GraphicAttribute* attribute) const = 0;
  virtual bool16 CreateCornerRadiusAttribute(int32 corner, PMReal radius, GraphicAttribute* attribute) const = 0;
};

// Opacity and blend mode; on the utility boss. Each call processes one command on the items.
class ITransparencyUtils : public IPMUnknown {
 public:
  enum { kDefaultIID = 67609 };  // kTransparencyUtilsIID
  enum BlendMode : int32 {
    kNormal = 0, kMultiply, kScreen, kOverlay, kSoftLight, kHardLight, kColorDodge, kColorBurn, kDarken,
    kLighten, kDifference, kExclusion, kHue, kSaturation, kColor, kLuminosity, kNonZeroOverprint,
    kNumBlendingModes,  // 17, the last value the host takes
  };
  virtual ErrorCode SetOpacity(const UIDList& items, PMReal opacity) = 0;  // percent, 0 to 100
  // Refused (kFailure, items unchanged) outside 0 to 17.
  virtual ErrorCode SetBlendMode(const UIDList& items, int32 blendMode) = 0;
};

// A document's stroke styles: each has a name and the class of its stroke type.
class IStrokeStyleList : public IPMUnknown {
 public:
  enum { kDefaultIID = 40039 };  // kStrokeStyleListIID
  virtual int32 GetStrokeStyleCount() const = 0;
  virtual UID GetNthStrokeStyleUID(int32 index) const = 0;
  // Exact, case-sensitive name; kInvalidUID when none has it.
  virtual UID FindStrokeStyle(const PMString& name) const = 0;
  virtual PMString GetStrokeStyleName(UID style) const = 0;
  virtual ClassID GetStrokeTypeClass(UID style) const = 0;  // kInvalidClass for no stroke style
};

// The stroke-style list of a document; on the utility boss.
class IStrokeStyleUtils : public IPMUnknown {
 public:
  enum { kDefaultIID = 23044 };  // kStrokeStyleUtilsIID
  // The list of the document of the database, with a reference; null when it has none.
  virtual IStrokeStyleList* QueryStrokeStyleList(IDataBase* db) const = 0;
};

#pragma GCC visibility pop
