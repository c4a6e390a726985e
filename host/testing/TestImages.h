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
// A four-channel JPEG of the inks (cyan, magenta, yellow and black of each pixel, 0 none to 255
// full), as the print applications write one: CMYK, or YCCK when ycck is set, with the Adobe
// marker and the inks stored inverted (255 for none). Empty when encoding failed.
std::vector<uint8> EncodeJpegInks(int32 width, int32 height, const std::vector<uint8>& inks, bool ycck);
// A PNG of one pixel whose header (its checksum right) claims width x height pixels, with nothing
// after the header that holds them: what a reader sees of a file larger than it takes.
std::vector<uint8> EncodePngClaiming(uint32 width, uint32 height);
// A PNG file as libpng's writer lays it out, for tests of every kind the readers meet.
struct PngLayout {
  int32 width = 1, height = 1;
  int colorType = 2;  // PNG_COLOR_TYPE_*: 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
  int bitDepth = 8;
  bool interlaced = false;
  // height rows of packed samples as the file holds them before filtering, each
  // (width x channels x bitDepth + 7) / 8 bytes; 16-bit samples most significant byte first.
  std::vector<uint8> rows;
  std::vector<Rgb> palette;             // PLTE
  std::vector<uint8> paletteAlpha;      // tRNS of a palette file
  std::vector<uint16> transparent;      // tRNS of a grey (one value) or RGB (three) file
  int gamma = 0;                        // gAMA in 1/100000, none when 0
  bool srgb = false;                    // sRGB (perceptual)
  bool chromaticities = false;          // cHRM of sRGB's primaries
  bool significantBits = false;         // sBIT of half the depth
  bool text = false;                    // a tEXt chunk before the image data and one after
  int compression = 6;                  // zlib's level: 0 stores the rows
};
// The encoded bytes of the layout; empty when libpng refused it.
std::vector<uint8> EncodePngLayout(const PngLayout& layout);
// Writes the bytes to the path (replacing it) and returns the path; a failed write fails the test.
std::string WriteBytes(const std::string& path, const std::vector<uint8>& bytes);

}  // namespace host
