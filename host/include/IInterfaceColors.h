// The colours of the host's user interface (interface 8707 of the session): colour 0 is the
// panels' background, colour 3 the background of pictures. Each component lies between 0 and 1.
#pragma once

#include "IPMUnknown.h"
#include "PMReal.h"

#pragma GCC visibility push(default)

class IInterfaceColors : public IPMUnknown {
 public:
  enum { kDefaultIID = 8707 };  // kInterfaceColorsIID
  // False for an index the host does not know.
  virtual bool16 GetRealRGBForUIColor(int32 index, PMReal* red, PMReal* green, PMReal* blue) const = 0;
};

#pragma GCC visibility pop
