// Decoding into the 32-bit pixels a drawing's images hold: the same colours as the RGB decoding,
// into rows the caller gives, for every kind of PNG and JPEG the readers take (the PNG files of
// every kind made here by libpng's writer).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host/Images.h"
#include "TestImages.h"

namespace host {
namespace {

using images::Format;

// Pixels that differ from each other in every channel and from row to row.
std::vector<uint8> Pattern(int32 width, int32 height, int channels) {
  std::vector<uint8> pixels;
  for (int32 y = 0; y < height; ++y)
    for (int32 x = 0; x < width; ++x)
      for (int c = 0; c < channels; ++c) pixels.push_back(static_cast<uint8>((x * 37 + y * 91 + c * 53) & 0xFF));
  return pixels;
}

// Rows of a stride (in pixels) wider than the image when padded, their padding and the room
// before them marked, so that a write outside the image shows.
struct Rows {
  static constexpr uint32_t kMark = 0xA5A5A5A5u;
  int32 width = 0, height = 0, asked = 0;
  size_t padding = 0;
  std::vector<uint32_t> pixels;
  images::PixelRows Provider() {
    return [this](int32 w, int32 h, size_t* stride) -> uint8* {
      ++asked;
      width = w;
      height = h;
      const size_t perRow = static_cast<size_t>(w) + padding;
      pixels.assign(perRow * static_cast<size_t>(h), kMark);
      *stride = perRow * 4;
      return reinterpret_cast<uint8*>(pixels.data());
    };
  }
  uint32_t At(int32 x, int32 y) const { return pixels[static_cast<size_t>(y) * (static_cast<size_t>(width) + padding) + static_cast<size_t>(x)]; }
};

// Samples that differ from pixel to pixel, channel to channel and row to row, packed as the file
// holds them: depth bits each, most significant first, every row begun on a new byte.
std::vector<uint8> PackedRows(int32 width, int32 height, int channels, int depth, int limit) {
  std::vector<uint8> rows;
  for (int32 y = 0; y < height; ++y) {
    uint32_t bits = 0;
    int held = 0;
    for (int32 x = 0; x < width; ++x)
      for (int c = 0; c < channels; ++c) {
        const uint32_t v = static_cast<uint32_t>(x * 37 + y * 91 + c * 53 + (x * y) % 7) % static_cast<uint32_t>(limit);
        if (depth == 16) {
          rows.push_back(static_cast<uint8>(v >> 8));
          rows.push_back(static_cast<uint8>(v));
          continue;
        }
        bits = (bits << depth) | v;
        held += depth;
        if (held == 8) {
          rows.push_back(static_cast<uint8>(bits));
          bits = 0;
          held = 0;
        }
      }
    if (held > 0) rows.push_back(static_cast<uint8>(bits << (8 - held)));
  }
  return rows;
}

int ChannelsOf(int colorType) {
  switch (colorType) {
    case 0: return 1;
    case 2: return 3;
    case 3: return 1;
    case 4: return 2;
    case 6: return 4;
  }
  return 0;
}

std::vector<Rgb> Palette(int entries) {
  std::vector<Rgb> palette;
  for (int i = 0; i < entries; ++i)
    palette.push_back({static_cast<uint8>(i * 97 + 13), static_cast<uint8>(255 - i * 5), static_cast<uint8>(i * 29)});
  return palette;
}

struct Kind {
  std::string name;
  PngLayout layout;  // width, height and rows filled in per size
  int limit = 0;     // samples below this (0: any of the depth)
};

std::vector<Kind> Kinds() {
  std::vector<Kind> kinds;
  auto add = [&kinds](const std::string& name, int colorType, int depth) -> Kind& {
    Kind kind;
    kind.name = name;
    kind.layout.colorType = colorType;
    kind.layout.bitDepth = depth;
    kinds.push_back(kind);
    return kinds.back();
  };
  for (int depth : {1, 2, 4, 8}) add("grey " + std::to_string(depth), 0, depth);
  add("RGB 8", 2, 8);
  for (int depth : {1, 2, 4, 8}) add("palette " + std::to_string(depth), 3, depth).layout.palette = Palette(1 << depth);
  // Indices past the palette's end.
  add("short palette 8", 3, 8).layout.palette = Palette(5);
  add("short palette 2", 3, 2).layout.palette = Palette(3);
  add("RGB 8 with sBIT", 2, 8).layout.significantBits = true;
  add("grey 8 with sBIT", 0, 8).layout.significantBits = true;
  add("palette 8 with sBIT", 3, 8).layout.palette = Palette(256);
  kinds.back().layout.significantBits = true;
  add("RGB 8 with text", 2, 8).layout.text = true;
  add("RGB 8 stored", 2, 8).layout.compression = 0;
  add("grey 4 stored", 0, 4).layout.compression = 0;
  add("RGB 8 best compression", 2, 8).layout.compression = 9;
  // What is composed onto white, converted or scaled.
  add("grey 16", 0, 16);
  add("RGB 16", 2, 16);
  add("grey and alpha 8", 4, 8);
  add("grey and alpha 16", 4, 16);
  add("RGBA 8", 6, 8);
  add("RGBA 16", 6, 16);
  add("palette 8 with tRNS", 3, 8).layout.palette = Palette(256);
  kinds.back().layout.paletteAlpha = {0, 64, 128, 255, 3};
  add("palette 4 with opaque tRNS", 3, 4).layout.palette = Palette(16);
  kinds.back().layout.paletteAlpha = {255, 255};
  add("grey 8 with tRNS", 0, 8).layout.transparent = {91};
  add("grey 1 with tRNS", 0, 1).layout.transparent = {1};
  add("RGB 8 with tRNS", 2, 8).layout.transparent = {0, 255, 53};
  add("RGB 8 with gAMA 1/2.2", 2, 8).layout.gamma = 45455;
  add("RGB 8 with gAMA 1", 2, 8).layout.gamma = 100000;
  add("grey 8 with gAMA 1", 0, 8).layout.gamma = 100000;
  add("palette 8 with gAMA 1/1.8", 3, 8).layout.palette = Palette(256);
  kinds.back().layout.gamma = 55556;
  add("RGB 8 with sRGB", 2, 8).layout.srgb = true;
  add("RGB 8 with cHRM", 2, 8).layout.chromaticities = true;
  add("RGBA 8 with gAMA 1", 6, 8).layout.gamma = 100000;
  for (Kind& kind : kinds)
    if (kind.layout.colorType == 3) kind.limit = kind.name.find("short") == 0 ? 1 << kind.layout.bitDepth : static_cast<int>(kind.layout.palette.size());
  return kinds;
}

PngLayout Sized(const Kind& kind, int32 width, int32 height, bool interlaced) {
  PngLayout layout = kind.layout;
  layout.width = width;
  layout.height = height;
  layout.interlaced = interlaced;
  const int depth = layout.bitDepth;
  layout.rows = PackedRows(width, height, ChannelsOf(layout.colorType), depth, kind.limit ? kind.limit : (depth == 16 ? 65536 : 1 << depth));
  return layout;
}

// Decodes the file both ways and compares every pixel, and that no padding was written.
void ExpectSameColours(const std::vector<uint8>& file, Format format, size_t padding, const std::string& what) {
  SCOPED_TRACE(what + ", padding " + std::to_string(padding));
  ASSERT_FALSE(file.empty());
  std::vector<uint8> rgb;
  int32 width = 0, height = 0;
  ASSERT_TRUE(images::Decode(format, file.data(), file.size(), &rgb, &width, &height));
  Rows rows;
  rows.padding = padding;
  int32 w = 0, h = 0;
  ASSERT_TRUE(images::DecodeToPixels(format, file.data(), file.size(), rows.Provider(), &w, &h));
  EXPECT_EQ(rows.asked, 1);
  ASSERT_EQ(w, width);
  ASSERT_EQ(h, height);
  ASSERT_EQ(rows.width, width);
  ASSERT_EQ(rows.height, height);
  for (int32 y = 0; y < height; ++y) {
    for (int32 x = 0; x < width; ++x) {
      const uint8* p = rgb.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
      const uint32_t expected = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
      ASSERT_EQ(rows.At(x, y), expected) << "pixel " << x << "," << y;
    }
    for (size_t x = 0; x < padding; ++x)
      ASSERT_EQ(rows.At(width + static_cast<int32>(x), y), Rows::kMark) << "padding of row " << y;
  }
}

TEST(PixelDecodingTest, EveryKindOfPngGivesTheColoursOfTheRgbDecoding) {
  struct Kind {
    const char* name;
    int channels;
    bool deep;
  };
  const Kind kinds[] = {{"grey", 1, false},         {"grey and alpha", 2, false}, {"RGB", 3, false},
                        {"RGBA", 4, false},         {"deep grey", 1, true},       {"deep RGB", 3, true},
                        {"deep RGBA", 4, true}};
  // Widths of every remainder of four, and one pixel alone.
  const int32 sizes[][2] = {{1, 1}, {2, 3}, {3, 2}, {5, 4}, {8, 3}, {13, 7}};
  for (const Kind& kind : kinds)
    for (const auto& size : sizes) {
      const std::vector<uint8> file =
          EncodePngPixels(size[0], size[1], kind.channels, Pattern(size[0], size[1], kind.channels), kind.deep);
      const std::string what = std::string(kind.name) + " " + std::to_string(size[0]) + "x" + std::to_string(size[1]);
      for (size_t padding : {0, 3}) ExpectSameColours(file, Format::kPNG, padding, what);
    }
}

// Every kind of file libpng writes (grey, RGB and palette of every depth, a palette shorter than
// its indices, significant bits, text, stored and best compression, and what is composed onto
// white, converted or scaled), at sizes of every remainder of eight and interlaced or not: the
// pixels are the colours of the RGB decoding.
TEST(PixelDecodingTest, EveryKindSizeAndInterlaceOfPngGivesTheColoursOfTheRgbDecoding) {
  const int32 sizes[][2] = {{1, 1}, {1, 9}, {9, 1}, {2, 2}, {3, 5}, {7, 3}, {13, 9}, {33, 17}, {64, 48}};
  for (const Kind& kind : Kinds())
    for (const auto& size : sizes)
      for (bool interlaced : {false, true}) {
        const std::string what = kind.name + " " + std::to_string(size[0]) + "x" + std::to_string(size[1]) +
                                 (interlaced ? " interlaced" : "");
        const std::vector<uint8> file = EncodePngLayout(Sized(kind, size[0], size[1], interlaced));
        for (size_t padding : {0, 3}) ExpectSameColours(file, Format::kPNG, padding, what);
      }
}

// Not only the colours of the RGB decoding: the colours the file holds, for grey of fewer than
// eight bits, a palette (with an index past its end) and RGB.
TEST(PixelDecodingTest, LowBitGreyPaletteAndRgbGiveTheirOwnColours) {
  PngLayout layout;
  layout.colorType = 0;
  layout.bitDepth = 2;
  layout.width = 4;
  layout.height = 1;
  layout.rows = {0x1B};  // 0, 1, 2, 3
  Rows rows;
  int32 w = 0, h = 0;
  std::vector<uint8> file = EncodePngLayout(layout);
  ASSERT_TRUE(images::DecodeToPixels(Format::kPNG, file.data(), file.size(), rows.Provider(), &w, &h));
  EXPECT_EQ(rows.pixels, (std::vector<uint32_t>{0x000000u, 0x555555u, 0xAAAAAAu, 0xFFFFFFu}));

  layout = PngLayout{};
  layout.width = 3;
  layout.height = 1;
  layout.colorType = 3;
  layout.palette = {{10, 20, 30}, {200, 100, 0}};
  layout.rows = {1, 0, 7};  // the last past the palette
  file = EncodePngLayout(layout);
  ASSERT_TRUE(images::DecodeToPixels(Format::kPNG, file.data(), file.size(), rows.Provider(), &w, &h));
  EXPECT_EQ(rows.At(0, 0), 0xC86400u);
  EXPECT_EQ(rows.At(1, 0), 0x0A141Eu);

  layout = PngLayout{};
  layout.width = 2;
  layout.height = 1;
  layout.rows = {1, 2, 3, 250, 251, 252};
  file = EncodePngLayout(layout);
  ASSERT_TRUE(images::DecodeToPixels(Format::kPNG, file.data(), file.size(), rows.Provider(), &w, &h));
  EXPECT_EQ(rows.pixels, (std::vector<uint32_t>{0x010203u, 0xFAFBFCu}));
}

TEST(PixelDecodingTest, TransparentPngPixelsAreComposedOntoWhite) {
  // One pixel fully transparent, one half, one opaque, all of dark red.
  const std::vector<uint8> file = EncodePngPixels(3, 1, 4, {100, 0, 0, 0, 100, 0, 0, 128, 100, 0, 0, 255});
  Rows rows;
  int32 w = 0, h = 0;
  ASSERT_TRUE(images::DecodeToPixels(Format::kPNG, file.data(), file.size(), rows.Provider(), &w, &h));
  EXPECT_EQ(rows.At(0, 0), 0xFFFFFFu);
  EXPECT_EQ(rows.At(2, 0), 0x640000u);
  const uint32_t half = rows.At(1, 0);
  EXPECT_GT(half >> 16, 100u);
  EXPECT_LT(half >> 16, 255u);
  EXPECT_EQ(half & 0xFF, (half >> 8) & 0xFF);  // green and blue mixed alike with white
}

TEST(PixelDecodingTest, JpegGivesTheColoursOfTheRgbDecoding) {
  const int32 sizes[][2] = {{1, 1}, {7, 5}, {16, 16}, {33, 9}};
  for (int channels : {1, 3})
    for (const auto& size : sizes) {
      const std::vector<uint8> file =
          EncodeJpegPixels(size[0], size[1], channels, Pattern(size[0], size[1], channels));
      const std::string what = std::string(channels == 1 ? "grey" : "colour") + " JPEG " + std::to_string(size[0]) +
                               "x" + std::to_string(size[1]);
      for (size_t padding : {0, 2}) ExpectSameColours(file, Format::kJPEG, padding, what);
    }
}

// CMYK and YCCK files, as the print applications write them (Adobe marker, inks inverted), are
// converted as the drawing paints a CMYK colour: red (1 - c)(1 - k), green (1 - m)(1 - k), blue
// (1 - y)(1 - k); both decodings give the same colours.
TEST(PixelDecodingTest, CmykAndYcckJpegsAreConvertedAsTheDrawingPaintsCmyk) {
  const struct {
    uint8 c, m, y, k;
  } inks[] = {{0, 0, 0, 0}, {255, 0, 0, 0}, {0, 0, 0, 255}, {51, 153, 255, 26}, {128, 64, 0, 0}};
  for (bool ycck : {false, true})
    for (const auto& ink : inks) {
      const std::string what = std::string(ycck ? "YCCK " : "CMYK ") + std::to_string(ink.c) + "," +
                               std::to_string(ink.m) + "," + std::to_string(ink.y) + "," + std::to_string(ink.k);
      SCOPED_TRACE(what);
      std::vector<uint8> samples;
      for (int i = 0; i < 16 * 8; ++i) samples.insert(samples.end(), {ink.c, ink.m, ink.y, ink.k});
      const std::vector<uint8> file = EncodeJpegInks(16, 8, samples, ycck);
      std::vector<uint8> rgb;
      int32 width = 0, height = 0;
      std::string problem;
      ASSERT_TRUE(images::Decode(Format::kJPEG, file.data(), file.size(), &rgb, &width, &height, &problem)) << problem;
      EXPECT_EQ(problem, "");
      ASSERT_EQ(width, 16);
      ASSERT_EQ(height, 8);
      const double white = (255 - ink.k) / 255.0;
      const double expected[3] = {(255 - ink.c) * white, (255 - ink.m) * white, (255 - ink.y) * white};
      for (int channel = 0; channel < 3; ++channel) EXPECT_NEAR(rgb[static_cast<size_t>(5 * 3 + channel)], expected[channel], 4.0);
      ExpectSameColours(file, Format::kJPEG, 2, what);
    }
}

// A file the decoders refuse says why, in a user's words: its size beyond the limits, the damage
// the library met, cut short.
TEST(PixelDecodingTest, ARefusedFileSaysWhy) {
  const std::vector<uint8> png = EncodePngPixels(40, 30, 3, Pattern(40, 30, 3));
  const std::vector<uint8> jpeg = EncodeJpegPixels(40, 30, 3, Pattern(40, 30, 3));
  const struct {
    const char* name;
    Format format;
    std::vector<uint8> bytes;
    const char* said;
  } cases[] = {
      {"PNG cut short", Format::kPNG, std::vector<uint8>(png.begin(), png.begin() + static_cast<long>(png.size() / 2)),
       "its PNG data is damaged or cut short ("},
      {"PNG of no header", Format::kPNG, std::vector<uint8>(png.begin(), png.begin() + 12), "its PNG header is damaged ("},
      {"JPEG cut after its header", Format::kJPEG,
       std::vector<uint8>(jpeg.begin(), jpeg.begin() + 20), "its JPEG data is damaged or cut short ("},
      {"PNG of 9000 x 9000", Format::kPNG, EncodePngClaiming(9000, 9000),
       "it is 9000 x 9000 pixels, more than the host reads (at most 30000 a side and 40 million pixels)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.bytes.empty());
    std::vector<uint8> rgb;
    int32 w = 0, h = 0;
    std::string problem;
    EXPECT_FALSE(images::Decode(c.format, c.bytes.data(), c.bytes.size(), &rgb, &w, &h, &problem));
    EXPECT_EQ(problem.rfind(c.said, 0), 0u) << problem;
    std::string again;
    Rows rows;
    EXPECT_FALSE(images::DecodeToPixels(c.format, c.bytes.data(), c.bytes.size(), rows.Provider(), &w, &h, &again));
    EXPECT_EQ(again, problem);
  }
}

TEST(PixelDecodingTest, WhatTheRgbDecodingRefusesIsRefusedBeforeRowsAreAskedFor) {
  const std::vector<uint8> png = EncodePngPixels(4, 4, 3, Pattern(4, 4, 3));
  const std::vector<uint8> jpeg = EncodeJpegPixels(4, 4, 3, Pattern(4, 4, 3));
  const std::vector<uint8> cutPng(png.begin(), png.begin() + 40);
  const std::vector<uint8> noise(64, 0x5A);
  struct Case {
    const char* name;
    Format format;
    const std::vector<uint8>* data;
  };
  for (const Case& c : {Case{"PNG read as JPEG", Format::kJPEG, &png}, Case{"JPEG read as PNG", Format::kPNG, &jpeg},
                        Case{"noise", Format::kPNG, &noise}, Case{"nothing known", Format::kUnknown, &png}}) {
    SCOPED_TRACE(c.name);
    Rows rows;
    int32 w = 0, h = 0;
    EXPECT_FALSE(images::DecodeToPixels(c.format, c.data->data(), c.data->size(), rows.Provider(), &w, &h));
    EXPECT_EQ(rows.asked, 0);
  }
  // A PNG cut after its header is asked rows for and then fails.
  Rows rows;
  int32 w = 0, h = 0;
  EXPECT_FALSE(images::DecodeToPixels(Format::kPNG, cutPng.data(), cutPng.size(), rows.Provider(), &w, &h));
  EXPECT_FALSE(images::DecodeToPixels(Format::kPNG, nullptr, 0, rows.Provider(), &w, &h));
}

TEST(PixelDecodingTest, NoRowsOrRowsTooNarrowFailTheDecoding) {
  for (Format format : {Format::kPNG, Format::kJPEG}) {
    const std::vector<uint8> file =
        format == Format::kPNG ? EncodePngPixels(6, 2, 3, Pattern(6, 2, 3)) : EncodeJpegPixels(6, 2, 3, Pattern(6, 2, 3));
    int32 w = 0, h = 0;
    EXPECT_FALSE(images::DecodeToPixels(format, file.data(), file.size(),
                                        [](int32, int32, size_t*) -> uint8* { return nullptr; }, &w, &h));
    std::vector<uint8> narrow(6 * 3 * 2, 0);
    EXPECT_FALSE(images::DecodeToPixels(
        format, file.data(), file.size(),
        [&narrow](int32 width, int32, size_t* stride) -> uint8* {
          *stride = static_cast<size_t>(width) * 3;  // RGB rows: no room for 32-bit pixels
          return narrow.data();
        },
        &w, &h));
    EXPECT_FALSE(images::DecodeToPixels(format, file.data(), file.size(), images::PixelRows(), &w, &h));
  }
}

}  // namespace
}  // namespace host
