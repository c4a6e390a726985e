// A page item's name and the transformation of its inner coordinates, as the layers list and the
// transform panel of the application show them.
#pragma once

#include "IPMUnknown.h"
#include "PMString.h"
#include "UIDRef.h"

#pragma GCC visibility push(default)

// Page-item queries; on the utility boss.
class IPageItemNameUtils : public IPMUnknown {
 public:
  enum { kDefaultIID = 11269 };  // kPageItemNameUtilsIID
  // The item's name ("" for an unnamed item or what is no page item).
  virtual PMString GetPageItemName(const UIDRef& item) const = 0;
};

// The item's transformation, read from its inner-to-parent matrix as a rotation, then a
// horizontal skew, then a scale (PMMatrix::Rotate, SkewHorizontal and Scale concatenated in that
// order give the matrix's linear part again). Angles in degrees in the matrix's sense, which the
// plug-in's RotatePageItem and SkewPageItem take negated; the skew lies between -90 and 90. On
// page items. The number is the one pages answer with their margins (IMargins): ask it as
// transform data only of a page item.
class ITransformData : public IPMUnknown {
 public:
  enum { kDefaultIID = 11271 };  // kTransformDataIID
  virtual PMReal GetItemRotationAngle() const = 0;
  virtual PMReal GetItemSkewAngle() const = 0;
  virtual PMReal GetItemScaleX() const = 0;
  virtual PMReal GetItemScaleY() const = 0;
};

#pragma GCC visibility pop
