// The image file a picture widget shows (interface 3587 of the picture widget class).
#pragma once

#include "IDFile.h"
#include "IPMUnknown.h"

#pragma GCC visibility push(default)

class IPictureData : public IPMUnknown {
 public:
  enum { kDefaultIID = 3587 };  // kPictureDataIID
  // Shows the file; an empty file shows nothing.
  virtual void SetPictureFile(const IDFile& file) = 0;
  virtual IDFile GetPictureFile() const = 0;
};

#pragma GCC visibility pop
