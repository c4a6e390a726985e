// One 32-bit number kept on an object.
#pragma once

#include "IPMUnknown.h"

#pragma GCC visibility push(default)

class IIntData : public IPMUnknown {
 public:
  enum { kDefaultIID = 40204 };  // kIntDataIID
  virtual void Set(int32 value) = 0;
  virtual int32 GetInt() const = 0;
};

#pragma GCC visibility pop
