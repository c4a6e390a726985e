// Decoding into the 32-bit pixels a drawing's images hold: the same colours as the RGB decoding,
// into rows the caller gives, for every kind of PNG and JPEG the readers take.
#include <gtest/gtest.h>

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
