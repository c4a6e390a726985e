// Colours and swatches, and the unit-of-measure service.
#pragma once

#include "IPMUnknown.h"
#include "K2Vector.h"
#include "PMReal.h"
#include "PMString.h"
#include "UIDRef.h"

#pragma GCC visibility push(default)

// The colour of a swatch (or of an unnamed colour), and the colour data of the new-colour and
// edit-swatch commands. Spaces: 5 RGB, 6 CMYK (components 0 to 1); others are kept as given.
class IColorData : public IPMUnknown {
 public:
  enum { kDefaultIID = 7937 };  // kColorDataIID
  enum : int32 { kRGB = 5, kCMYK = 6, kLab = 7, kGray = 8 };
  virtual int32 GetColorSpace() const = 0;
  virtual K2Vector<PMReal> GetColorData() const = 0;
  virtual void SetColorData(int32 space, const K2Vector<PMReal>& components) = 0;
};

// A text argument (a swatch's name for the colour commands).
class IStringData : public IPMUnknown {
 public:
  enum { kDefaultIID = 332 };  // kStringDataIID
  virtual void Set(const PMString& text) = 0;
  virtual PMString GetString() const = 0;
};

// The named swatches of a document; on the document's workspace. Swatches are added by the
// new-colour command (7939) when it names the colour, and changed by the edit-swatch command
// (7950). A new document has "None", "Paper", "Black" and "Registration".
class ISwatchList : public IPMUnknown {
 public:
  enum { kDefaultIID = 7938 };  // kSwatchListIID
  virtual int32 GetSwatchCount() const = 0;
  virtual UID GetNthSwatchUID(int32 index) const = 0;
  // The swatch of that name (exact comparison); kInvalidUID when none.
  virtual UID FindSwatch(const PMString& name) const = 0;
  virtual PMString GetSwatchName(UID swatch) const = 0;
};

// One unit of measure (class kMillimetreUnitBoss: 72/25.4 points per unit; kPointUnitBoss: 1).
class IUnitOfMeasure : public IPMUnknown {
 public:
  enum { kDefaultIID = 40017 };  // kUnitOfMeasureIID
  virtual PMReal UnitsToPoints(PMReal units) const = 0;
  virtual PMReal PointsToUnits(PMReal points) const = 0;
  virtual PMString GetName() const = 0;
};

// The session's measurement system: the units it knows, by position.
class IMeasurementSystem : public IPMUnknown {
 public:
  enum { kDefaultIID = 0x1203 };  // kMeasurementSystemIID
  // Position of the unit class; -1 when unknown.
  virtual int32 Location(ClassID unitClass) const = 0;
  // With a reference; null outside, or when the unit answers no IUnitOfMeasure.
  virtual IUnitOfMeasure* QueryUnitOfMeasure(int32 index) const = 0;
};

#pragma GCC visibility pop
