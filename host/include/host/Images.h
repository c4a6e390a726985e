// The stand-in's image decoding, behind its image readers (IImageReadFormat, IImagePixelReader):
// PNG through libpng, JPEG through libjpeg, both into 24-bit RGB. Images above kMaxImagePixels
// pixels, or wider or taller than kMaxImageSide, are refused before their pixels are decoded.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "HostTypes.h"

#pragma GCC visibility push(default)

namespace host::images {

constexpr int64 kMaxImagePixels = 40 * 1000 * 1000;
constexpr int32 kMaxImageSide = 30000;

enum class Format { kUnknown, kPNG, kJPEG };
// By the first bytes of the data.
Format SniffFormat(const uint8* data, size_t size);
// Decodes the data as the format into rows of width x 3 bytes; false (and *rgb left empty) for
// data that is no readable image of the format, or an image above the limits, and then *problem
// (when given) says why in a user's words: the size, the library's message about the damage, no
// memory for the pixels. Transparent PNG pixels are composed onto white. A CMYK or YCCK JPEG is
// converted as the drawing paints a CMYK colour: red (1 - c)(1 - k), green (1 - m)(1 - k), blue
// (1 - y)(1 - k); a file with the Adobe marker holds its inks inverted, as the print applications
// write them.
bool Decode(Format format, const uint8* data, size_t size, std::vector<uint8>* rgb, int32* width, int32* height,
            std::string* problem = nullptr);
// Where DecodeToPixels puts an image: asked once its size is known, it gives rows of width 32-bit
// pixels, stride bytes apart (null: the decoding stops and fails).
using PixelRows = std::function<uint8*(int32 width, int32 height, size_t* stride)>;
// Decodes the data as Decode does into 32-bit pixels as cairo's RGB24 images hold them, 0x00RRGGBB
// in the machine's order, of the same colours Decode gives: the rows are written whole, so that a
// buffer need not be cleared first. False for what Decode refuses, with the same problem.
bool DecodeToPixels(Format format, const uint8* data, size_t size, const PixelRows& rows, int32* width, int32* height,
                    std::string* problem = nullptr);
// Scales the image to the largest size that fits the buffer (width x height pixels, rows of
// width x 3 bytes) with its proportions kept, at least one pixel each way, centred, by nearest
// neighbour; the pixels around it stay as they are.
void FitInto(const std::vector<uint8>& rgb, int32 imageWidth, int32 imageHeight, uint8* buffer, int32 width,
             int32 height);
// How many images the image readers decoded into a buffer since the process started.
int32 DecodedCount();
// How many images DecodeToPixels decoded (the pictures the drawing of exports and snapshots
// paints) since the process started.
int32 PixelsDecodedCount();

}  // namespace host::images

#pragma GCC visibility pop
