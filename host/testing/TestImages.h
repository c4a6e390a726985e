// Real image files for tests of what decodes and draws images: one colour throughout, encoded by
// libpng or libjpeg (baseline, quality 95).
#pragma once

#include <string>
#include <vector>

#include "HostTypes.h"

namespace host {

struct Rgb {
  uint8 red, green, blue;
};

// The encoded bytes of a width x height image of the colour; empty when encoding failed.
std::vector<uint8> EncodePng(int32 width, int32 height, Rgb color);
std::vector<uint8> EncodeJpeg(int32 width, int32 height, Rgb color);
// The encoded bytes of an image of the pixels: width x height of channels bytes each (1 grey,
// 2 grey and alpha, 3 RGB, 4 RGBA; JPEG takes 1 or 3), row after row. A deep PNG holds sixteen
// bits of linear light a channel (each byte v as v * 257); a JPEG is baseline, quality 95. Empty
// when encoding failed.
std::vector<uint8> EncodePngPixels(int32 width, int32 height, int channels, const std::vector<uint8>& pixels,
                                   bool deep = false);
std::vector<uint8> EncodeJpegPixels(int32 width, int32 height, int channels, const std::vector<uint8>& pixels);
// Writes the bytes to the path (replacing it) and returns the path; a failed write fails the test.
std::string WriteBytes(const std::string& path, const std::vector<uint8>& bytes);

}  // namespace host
