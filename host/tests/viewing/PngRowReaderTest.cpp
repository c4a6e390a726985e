// The PNG row reader against libpng's simplified reader: for every kind of file, made here by
// libpng's writer, the pixels of the one are the pixels of the other; the row reader takes the
// plain kinds and leaves the rest; cut and damaged files fail alike, or decode alike.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/Images.h"
#include "TestImages.h"

namespace host {
namespace {

using images::Format;
using images::PngReader;

constexpr uint32_t kMark = 0xA5A5A5A5u;

// The outcome of one decoding: whether it succeeded, how often rows were asked for, the size and
// the pixels (each row followed by its padding, marked beforehand).
struct Decoded {
  bool ok = false;
  int asked = 0;
  int32 width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

Decoded DecodeBy(const std::vector<uint8>& file, PngReader reader, size_t padding) {
  Decoded d;
  int32 askedWidth = 0, askedHeight = 0;
  auto rows = [&](int32 w, int32 h, size_t* stride) -> uint8* {
    ++d.asked;
    askedWidth = w;
    askedHeight = h;
    const size_t perRow = static_cast<size_t>(w) + padding;
    d.pixels.assign(perRow * static_cast<size_t>(h), kMark);
    *stride = perRow * 4;
    return reinterpret_cast<uint8*>(d.pixels.data());
  };
  d.ok = images::DecodeToPixels(Format::kPNG, file.data(), file.size(), rows, &d.width, &d.height, reader);
  if (d.ok) {
    EXPECT_EQ(d.width, askedWidth);
    EXPECT_EQ(d.height, askedHeight);
  } else {
    d.pixels.clear();
  }
  return d;
}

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
  bool plain;        // the row reader takes it
  int limit = 0;     // samples below this (0: any of the depth)
};

std::vector<Kind> Kinds() {
  std::vector<Kind> kinds;
  auto add = [&kinds](const std::string& name, int colorType, int depth, bool plain) -> Kind& {
    Kind kind;
    kind.name = name;
    kind.layout.colorType = colorType;
    kind.layout.bitDepth = depth;
    kind.plain = plain;
    kinds.push_back(kind);
    return kinds.back();
  };
  for (int depth : {1, 2, 4, 8}) add("grey " + std::to_string(depth), 0, depth, true);
  add("RGB 8", 2, 8, true);
  for (int depth : {1, 2, 4, 8}) add("palette " + std::to_string(depth), 3, depth, true).layout.palette = Palette(1 << depth);
  // Indices past the palette's end.
  add("short palette 8", 3, 8, true).layout.palette = Palette(5);
  add("short palette 2", 3, 2, true).layout.palette = Palette(3);
  add("RGB 8 with sBIT", 2, 8, true).layout.significantBits = true;
  add("grey 8 with sBIT", 0, 8, true).layout.significantBits = true;
  add("palette 8 with sBIT", 3, 8, true).layout.palette = Palette(256);
  kinds.back().layout.significantBits = true;
  add("RGB 8 with text", 2, 8, true).layout.text = true;
  add("RGB 8 stored", 2, 8, true).layout.compression = 0;
  add("grey 4 stored", 0, 4, true).layout.compression = 0;
  add("RGB 8 best compression", 2, 8, true).layout.compression = 9;
  // What the simplified reader composes, converts or scales.
  add("grey 16", 0, 16, false);
  add("RGB 16", 2, 16, false);
  add("grey and alpha 8", 4, 8, false);
  add("grey and alpha 16", 4, 16, false);
  add("RGBA 8", 6, 8, false);
  add("RGBA 16", 6, 16, false);
  add("palette 8 with tRNS", 3, 8, false).layout.palette = Palette(256);
  kinds.back().layout.paletteAlpha = {0, 64, 128, 255, 3};
  add("palette 4 with opaque tRNS", 3, 4, false).layout.palette = Palette(16);
  kinds.back().layout.paletteAlpha = {255, 255};
  add("grey 8 with tRNS", 0, 8, false).layout.transparent = {91};
  add("grey 1 with tRNS", 0, 1, false).layout.transparent = {1};
  add("RGB 8 with tRNS", 2, 8, false).layout.transparent = {0, 255, 53};
  add("RGB 8 with gAMA 1/2.2", 2, 8, false).layout.gamma = 45455;
  add("RGB 8 with gAMA 1", 2, 8, false).layout.gamma = 100000;
  add("grey 8 with gAMA 1", 0, 8, false).layout.gamma = 100000;
  add("palette 8 with gAMA 1/1.8", 3, 8, false).layout.palette = Palette(256);
  kinds.back().layout.gamma = 55556;
  add("RGB 8 with sRGB", 2, 8, false).layout.srgb = true;
  add("RGB 8 with cHRM", 2, 8, false).layout.chromaticities = true;
  add("RGBA 8 with gAMA 1", 6, 8, false).layout.gamma = 100000;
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

// Each reader's decoding of the file, compared: the automatic choice always gives what the
// simplified reader gives; the row reader, for a plain file, the same too, and nothing else.
void ExpectReadersAgree(const std::vector<uint8>& file, bool plain, size_t padding, bool wellFormed) {
  const Decoded simplified = DecodeBy(file, PngReader::kSimplified, padding);
  const Decoded rowsOnly = DecodeBy(file, PngReader::kRowsOnly, padding);
  const Decoded automatic = DecodeBy(file, PngReader::kAuto, padding);
  if (wellFormed) {
    ASSERT_TRUE(simplified.ok);
    EXPECT_EQ(rowsOnly.ok, plain);
  }
  EXPECT_LE(simplified.asked, 1);
  EXPECT_LE(rowsOnly.asked, 1);
  EXPECT_LE(automatic.asked, 1);
  EXPECT_EQ(automatic.ok, simplified.ok);
  if (automatic.ok) {
    EXPECT_EQ(automatic.width, simplified.width);
    EXPECT_EQ(automatic.height, simplified.height);
    EXPECT_TRUE(automatic.pixels == simplified.pixels) << "the automatic choice's pixels differ";
  }
  if (rowsOnly.ok) {
    ASSERT_TRUE(simplified.ok) << "the row reader decodes what the simplified reader refuses";
    EXPECT_EQ(rowsOnly.width, simplified.width);
    EXPECT_EQ(rowsOnly.height, simplified.height);
    EXPECT_TRUE(rowsOnly.pixels == simplified.pixels) << "the row reader's pixels differ";
  }
  // Padding stays as it was.
  for (const Decoded* d : {&simplified, &rowsOnly, &automatic}) {
    if (!d->ok || padding == 0) continue;
    const size_t perRow = static_cast<size_t>(d->width) + padding;
    for (int32 y = 0; y < d->height; ++y)
      for (size_t x = static_cast<size_t>(d->width); x < perRow; ++x)
        ASSERT_EQ(d->pixels[perRow * static_cast<size_t>(y) + x], kMark) << "padding of row " << y;
  }
}

TEST(PngRowReaderTest, EveryKindSizeAndInterlaceGivesTheSimplifiedReadersPixels) {
  const int32 sizes[][2] = {{1, 1}, {1, 9}, {9, 1}, {2, 2}, {3, 5}, {7, 3}, {13, 9}, {33, 17}, {64, 48}};
  for (const Kind& kind : Kinds())
    for (const auto& size : sizes)
      for (bool interlaced : {false, true}) {
        const PngLayout layout = Sized(kind, size[0], size[1], interlaced);
        const std::vector<uint8> file = EncodePngLayout(layout);
        const std::string what = kind.name + " " + std::to_string(size[0]) + "x" + std::to_string(size[1]) +
                                 (interlaced ? " interlaced" : "");
        SCOPED_TRACE(what);
        ASSERT_FALSE(file.empty());
        for (size_t padding : {0, 3}) ExpectReadersAgree(file, kind.plain, padding, true);
      }
}

TEST(PngRowReaderTest, ThePlainKindsGiveTheirOwnColours) {
  // Not only the same as the other reader: the colours the file holds.
  Kind grey{"grey 2", {}, true};
  grey.layout.colorType = 0;
  grey.layout.bitDepth = 2;
  PngLayout layout = grey.layout;
  layout.width = 4;
  layout.height = 1;
  layout.rows = {0x1B};  // 0, 1, 2, 3
  Decoded d = DecodeBy(EncodePngLayout(layout), PngReader::kRowsOnly, 0);
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.pixels, (std::vector<uint32_t>{0x000000u, 0x555555u, 0xAAAAAAu, 0xFFFFFFu}));

  layout = PngLayout{};
  layout.width = 3;
  layout.height = 1;
  layout.colorType = 3;
  layout.palette = {{10, 20, 30}, {200, 100, 0}};
  layout.rows = {1, 0, 7};  // the last past the palette
  d = DecodeBy(EncodePngLayout(layout), PngReader::kRowsOnly, 0);
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.pixels[0], 0xC86400u);
  EXPECT_EQ(d.pixels[1], 0x0A141Eu);

  layout = PngLayout{};
  layout.width = 2;
  layout.height = 1;
  layout.rows = {1, 2, 3, 250, 251, 252};
  d = DecodeBy(EncodePngLayout(layout), PngReader::kRowsOnly, 0);
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.pixels, (std::vector<uint32_t>{0x010203u, 0xFAFBFCu}));
}

// Files of a few plain kinds, each cut at every length and with each of its bytes changed in
// turn: the automatic choice fails or decodes exactly as the simplified reader does, and the row
// reader never decodes what that one refuses nor gives other pixels.
TEST(PngRowReaderTest, CutAndDamagedFilesFailOrDecodeAsTheSimplifiedReaderDoes) {
  std::vector<std::pair<std::string, PngLayout>> files;
  for (const Kind& kind : Kinds()) {
    if (kind.name == "RGB 8" || kind.name == "RGB 8 stored")
      files.emplace_back(kind.name, Sized(kind, 5, 4, false));
    if (kind.name == "palette 2" || kind.name == "grey 8 with sBIT")
      files.emplace_back(kind.name + " interlaced", Sized(kind, 6, 5, true));
    if (kind.name == "RGB 8 with text") files.emplace_back(kind.name, Sized(kind, 3, 3, false));
  }
  for (const auto& [name, layout] : files) {
    const std::vector<uint8> file = EncodePngLayout(layout);
    ASSERT_FALSE(file.empty()) << name;
    for (size_t cut = 0; cut < file.size(); ++cut) {
      SCOPED_TRACE(name + " cut to " + std::to_string(cut) + " bytes");
      ExpectReadersAgree(std::vector<uint8>(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(cut)), true, 0,
                         false);
    }
    for (size_t at = 8; at < file.size(); ++at)
      for (uint8 flip : {0x01, 0x80, 0xFF}) {
        SCOPED_TRACE(name + " byte " + std::to_string(at) + " xor " + std::to_string(flip));
        std::vector<uint8> damaged = file;
        damaged[at] ^= flip;
        ExpectReadersAgree(damaged, true, 0, false);
      }
  }
}

// Every chunk's CRC made right again for its bytes, as far as the chunks lie within the file.
std::vector<uint8> WithRightCrcs(std::vector<uint8> file) {
  for (size_t at = 8; file.size() - at >= 12;) {
    const size_t length = (size_t{file[at]} << 24) | (size_t{file[at + 1]} << 16) | (size_t{file[at + 2]} << 8) | file[at + 3];
    if (length > file.size() - at - 12) break;
    const uLong crc = crc32(0, file.data() + at + 4, static_cast<uInt>(length + 4));
    for (int i = 0; i < 4; ++i) file[at + 8 + length + static_cast<size_t>(i)] = static_cast<uint8>(crc >> (24 - 8 * i));
    at += 12 + length;
  }
  return file;
}

// Damage the CRCs do not show: each byte of the files changed in turn and every CRC made right
// for it, so that only the image data's own checks (its zlib stream's Adler-32 among them) and
// the reading find it.
TEST(PngRowReaderTest, DamageUnderRightCrcsFailsOrDecodesAsTheSimplifiedReaderDoes) {
  for (const Kind& kind : Kinds()) {
    if (kind.name != "RGB 8 stored" && kind.name != "grey 4 stored" && kind.name != "RGB 8") continue;
    for (bool interlaced : {false, true}) {
      const std::vector<uint8> file = EncodePngLayout(Sized(kind, 7, 5, interlaced));
      ASSERT_FALSE(file.empty());
      ASSERT_TRUE(WithRightCrcs(file) == file);
      for (size_t at = 8; at < file.size(); ++at)
        for (uint8 flip : {0x01, 0x40, 0xFF}) {
          SCOPED_TRACE(kind.name + (interlaced ? " interlaced" : "") + " byte " + std::to_string(at) + " xor " +
                       std::to_string(flip));
          std::vector<uint8> damaged = file;
          damaged[at] ^= flip;
          ExpectReadersAgree(WithRightCrcs(damaged), true, 0, false);
        }
    }
  }
  // A stored file with its Adler-32 wrong and nothing else: the simplified reader refuses it.
  Kind stored{"RGB 8 stored", {}, true};
  stored.layout.compression = 0;
  std::vector<uint8> file = EncodePngLayout(Sized(stored, 9, 4, false));
  ASSERT_GE(file.size(), 24u);
  file[file.size() - 12 - 5] ^= 0x10;  // the last byte of the image data, before its CRC and IEND
  file = WithRightCrcs(file);
  EXPECT_FALSE(DecodeBy(file, PngReader::kSimplified, 0).ok);
  EXPECT_FALSE(DecodeBy(file, PngReader::kRowsOnly, 0).ok);
  EXPECT_FALSE(DecodeBy(file, PngReader::kAuto, 0).ok);
}

TEST(PngRowReaderTest, DataCutInsideTheImageFailsTheRowReaderAfterAskingForRows) {
  Kind rgb{"RGB 8", {}, true};
  const std::vector<uint8> file = EncodePngLayout(Sized(rgb, 13, 9, false));
  ASSERT_FALSE(file.empty());
  // Up to the middle of the image data: the header reads, the rows do not.
  const std::vector<uint8> cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(file.size() / 2));
  const Decoded rowsOnly = DecodeBy(cut, PngReader::kRowsOnly, 0);
  EXPECT_FALSE(rowsOnly.ok);
  EXPECT_EQ(rowsOnly.asked, 1);
  const Decoded automatic = DecodeBy(cut, PngReader::kAuto, 0);
  EXPECT_FALSE(automatic.ok);
  EXPECT_EQ(automatic.asked, 1);  // the simplified reader's try reuses the rows
}

TEST(PngRowReaderTest, RowsTooNarrowOrNoneFailTheRowReader) {
  Kind rgb{"RGB 8", {}, true};
  const std::vector<uint8> file = EncodePngLayout(Sized(rgb, 6, 2, false));
  int32 w = 0, h = 0;
  for (PngReader reader : {PngReader::kRowsOnly, PngReader::kAuto}) {
    EXPECT_FALSE(images::DecodeToPixels(Format::kPNG, file.data(), file.size(),
                                        [](int32, int32, size_t*) -> uint8* { return nullptr; }, &w, &h, reader));
    std::vector<uint8> narrow(6 * 3 * 2, 0);
    EXPECT_FALSE(images::DecodeToPixels(
        Format::kPNG, file.data(), file.size(),
        [&narrow](int32 width, int32, size_t* stride) -> uint8* {
          *stride = static_cast<size_t>(width) * 3;
          return narrow.data();
        },
        &w, &h, reader));
  }
}

// Bytes of no pattern, the same for the same seed.
std::vector<uint8> Noise(size_t size, uint32_t seed) {
  std::vector<uint8> bytes(size);
  for (uint8& b : bytes) {
    seed = seed * 1103515245u + 12345u;
    b = static_cast<uint8>(seed >> 16);
  }
  return bytes;
}

TEST(PngRowReaderTest, ChunkCrcIsZlibsCrc32) {
  const std::vector<uint8> bytes = Noise(70000, 12345);
  // Every length up to a few folds, from every alignment modulo 16, and long runs.
  for (size_t offset = 0; offset < 16; ++offset)
    for (size_t length = 0; length <= 300; ++length)
      ASSERT_EQ(images::PngCrc(bytes.data() + offset, length),
                static_cast<uint32>(crc32(0, bytes.data() + offset, static_cast<uInt>(length))))
          << "offset " << offset << ", length " << length;
  for (size_t length : {1023, 1024, 9275, 65536, 69999})
    EXPECT_EQ(images::PngCrc(bytes.data() + 1, length), static_cast<uint32>(crc32(0, bytes.data() + 1, static_cast<uInt>(length))))
        << "length " << length;
  // Continued from an earlier part.
  const uint32 first = images::PngCrc(bytes.data(), 100);
  EXPECT_EQ(images::PngCrc(bytes.data() + 100, 5000, first), static_cast<uint32>(crc32(0, bytes.data(), 5100)));
  // The CRC of an empty IEND chunk, as every PNG file ends.
  const uint8 iend[] = {'I', 'E', 'N', 'D'};
  EXPECT_EQ(images::PngCrc(iend, 4), 0xAE426082u);
}

}  // namespace
}  // namespace host
