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
// Writes the bytes to the path (replacing it) and returns the path; a failed write fails the test.
std::string WriteBytes(const std::string& path, const std::vector<uint8>& bytes);

}  // namespace host
