// The description of a bitmap that a graphics port draws: bounds in pixels (16 bits each), the
// pixels, bytes per row, a colour space (1: RGB) and bits per pixel (24: 8-bit red, green, blue).
#pragma once

#include "HostTypes.h"

#pragma GCC visibility push(default)

using SysRgn = void*;

struct AGMImageRecord {
  int16 boundsLeft = 0;
  int16 boundsTop = 0;
  int16 boundsRight = 0;
  int16 boundsBottom = 0;
  void* baseAddr = nullptr;
  int32 byteWidth = 0;
  int16 colorSpace = 0;
  int16 bitsPerPixel = 0;
  void* decodeArray = nullptr;
  void* colorTab = nullptr;
};

#pragma GCC visibility pop
