// Process swatches made by name, and what the edit-swatch command carries over from a swatch.
#pragma once

#include "IColor.h"
#include "IPMUnknown.h"
#include "PMReal.h"
#include "PMString.h"
#include "UIDRef.h"

#pragma GCC visibility push(default)

// How a swatch is drawn, on every swatch, and the name and setting of the edit-swatch command
// (7950). It is the text argument of that command too (the name, IStringData).
// On a swatch: the name is the swatch's; the 16-bit setting is kept with the swatch and carried
// over unchanged by an edit; the swatches "None" and "Registration" answer false to the edit test.
class ISwatchRenderingData : public IStringData {
 public:
  enum { kDefaultIID = 332 };  // kStringDataIID: the same interface on swatches and the command
  virtual bool16 CanBeEdited() const = 0;
  virtual int16 GetSetting() const = 0;
  virtual void SetSetting(int16 setting) = 0;
};

// Makes named process swatches; on the utility boss. Each call processes one new-colour command
// (7939) that lists the swatch; the answer is the new swatch's UID, kInvalidUID when the command
// failed (no document workspace, an empty name or one in use). Components are fractions 0 to 1.
class ISwatchUtils : public IPMUnknown {
 public:
  enum { kDefaultIID = 90376 };  // kSwatchUtilsIID
  virtual UID CreateProcessRGBSwatch(const UIDRef& workspace, const PMString& name, PMReal red, PMReal green,
                                     PMReal blue) = 0;
  virtual UID CreateProcessCMYKSwatch(const UIDRef& workspace, const PMString& name, PMReal cyan, PMReal magenta,
                                      PMReal yellow, PMReal black) = 0;
};

#pragma GCC visibility pop
