// The host's image readers: objects of the service registry's image read service (29441). A
// reader tells whether it can read a stream (2: yes, 0: no; the test reads from the stream's
// current position) and decodes it into 24-bit RGB pixels.
#pragma once

#include "IPMUnknown.h"

#pragma GCC visibility push(default)

class IPMStream;
class PMString;

class IImageReadFormat : public IPMUnknown {
 public:
  enum { kDefaultIID = 29441 };  // kImageReadFormatIID
  enum { kCannotRead = 0, kCanRead = 2 };
  virtual int32 CanRead(IPMStream* stream) = 0;
};

class IImagePixelReader : public IPMUnknown {
 public:
  enum { kDefaultIID = 29454 };  // kImagePixelReaderIID
  // Decodes the whole stream (from its start) into buffer, which holds height rows of width x 3
  // bytes. With fitProportionally the image is scaled to the largest size that fits the buffer
  // with its proportions kept (at least one pixel each way) and centred; the pixels around it
  // are left as they are. False when the stream holds no image this reader can decode, or one
  // larger than the reader's limit; the buffer may then be partly written.
  virtual bool16 ReadPixels(uint8* buffer, int32 width, int32 height, IPMStream* stream,
                            bool16 fitProportionally) = 0;
  // What the last ReadPixels of this reader found: the image's size in pixels (0 x 0 when it did
  // not get that far) and, when it failed, why, in a user's words (the size beyond the reader's
  // limit, the damage its decoder met); "" after a success.
  virtual void GetLastRead(int32* imageWidth, int32* imageHeight, PMString* problem) const = 0;
};

#pragma GCC visibility pop
