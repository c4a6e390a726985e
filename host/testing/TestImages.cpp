/*
 * Encodes pictures in memory, PNG through libpng and JPEG through libjpeg, and writes bytes to a
 * file. The one-colour encoders fill a pixel buffer and pass it to the pixel encoders, which
 * compare its size with width, height and channels before the library reads it; a buffer of the
 * wrong size gives an empty vector. EncodePngClaiming patches the header of a finished PNG.
 * EncodePngLayout drives libpng's lower-level writer, with a PngWriting holding what the writer is
 * pointed at.
 */
#include "TestImages.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <jpeglib.h>

namespace host {

namespace {
// Every pixel of a width-by-height picture in one colour, three bytes a pixel.
std::vector<uint8> Filled(int32 width, int32 height, Rgb color) {
  std::vector<uint8> pixels;
  // The count is taken in 64 bits, as width times height may pass the range of int32; a zero size
  // gives no pixels.
  for (int64 i = 0; i < int64(width) * height; ++i) pixels.insert(pixels.end(), {color.red, color.green, color.blue});
  return pixels;
}
}  // namespace

std::vector<uint8> EncodePng(int32 width, int32 height, Rgb color) {
  return EncodePngPixels(width, height, 3, Filled(width, height, color), false);
}

std::vector<uint8> EncodeJpeg(int32 width, int32 height, Rgb color) {
  return EncodeJpegPixels(width, height, 3, Filled(width, height, color));
}

std::vector<uint8> EncodePngPixels(int32 width, int32 height, int channels, const std::vector<uint8>& pixels,
                                   bool deep) {
  static const png_uint_32 kFormats[] = {PNG_FORMAT_GRAY, PNG_FORMAT_GA, PNG_FORMAT_RGB, PNG_FORMAT_RGBA};
  // channels picks the entry of kFormats below, so its range is checked first. The size must match
  // exactly, as libpng is not told how long the buffer is: 2 x 3 pixels of 3 channels need 18
  // bytes.
  if (channels < 1 || channels > 4 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(channels))
    return {};
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = kFormats[channels - 1] | (deep ? PNG_FORMAT_FLAG_LINEAR : 0);
  std::vector<png_uint_16> wide;
  // Times 257 repeats the byte in both halves, so the full range is kept: 0xAB becomes 0xABAB and
  // 255 becomes 65535.
  for (uint8 v : pixels) wide.push_back(static_cast<png_uint_16>(v * 257));
  const void* buffer = deep ? static_cast<const void*>(wide.data()) : pixels.data();
  png_alloc_size_t size = 0;
  // Given no memory, libpng only works out the size needed; the second call writes into a buffer
  // of that size. The row stride of 0 means rows packed without gaps.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, buffer, 0, nullptr)) return {};
  std::vector<uint8> bytes(size);
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, buffer, 0, nullptr)) return {};
  bytes.resize(size);
  return bytes;
}

// Rewrites the size in a real one-pixel PNG. The signature takes bytes 0 to 7, the length of IHDR
// 8 to 11, its type 12 to 15 and its data 16 to 28, so the width lies at 16, the height at 20 and
// the checksum at 29.
std::vector<uint8> EncodePngClaiming(uint32 width, uint32 height) {
  std::vector<uint8> bytes = EncodePng(1, 1, {1, 2, 3});
  // Stores v most significant byte first, the order PNG uses: 258 becomes 0, 0, 1, 2.
  auto put32 = [&bytes](size_t at, uint32 v) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<uint8>(v >> (24 - 8 * i));
  };
  put32(16, width);
  put32(20, height);
  // The chunk's checksum over its type and data (IHDR: bytes 12 to 28).
  uint32 crc = 0xFFFFFFFFu;
  for (size_t at = 12; at < 29; ++at) {
    crc ^= bytes[at];
    // CRC-32 one bit at a time: 0u - (crc & 1u) is all ones when the low bit is set and zero
    // otherwise, so the polynomial is mixed in only for a set bit.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  put32(29, crc ^ 0xFFFFFFFFu);
  return bytes;
}

namespace {
// libpng's write callback: the io pointer is the vector that EncodePngLayout registered, and each
// piece is added at its end.
void AppendToVector(png_structp png, png_bytep data, size_t length) {
  auto* out = static_cast<std::vector<uint8>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
// There is nothing to flush, but with a null function libpng would fall back to its default, which
// takes the io pointer for a FILE.
void NoFlush(png_structp) {}
void QuietWarning(png_structp, png_const_charp) {}

// What libpng is given for a layout beside the layout itself, made before libpng is called: its
// errors jump back to the setjmp of WritePngLayout, past anything made after it.
struct PngWriting {
  std::vector<png_color> palette;
  png_color_16 colour{};
  // One pointer a row: EncodePngLayout sets the count from the height, WritePngLayout the
  // addresses once the row size is known.
  std::vector<png_bytep> rows;
  // Arrays rather than literals, because png_text holds pointers to char that is not const.
  char key[8] = "Comment";
  char before[18] = "before the pixels";
  char after[17] = "after the pixels";
  png_text text{};
};

// Writes the layout through png and info; false when libpng reports an error (its jump back lands
// here) or the layout's rows do not fill its size.
bool WritePngLayout(png_structp png, png_infop info, const PngLayout& layout, PngWriting& w) {
  // setjmp gives 0 when first passed and non-zero when libpng jumps back with an error. The caller
  // destroys png and info in either case.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_compression_level(png, layout.compression);
  png_set_IHDR(png, info, static_cast<png_uint_32>(layout.width), static_cast<png_uint_32>(layout.height),
               layout.bitDepth, layout.colorType, layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!w.palette.empty()) png_set_PLTE(png, info, w.palette.data(), static_cast<int>(w.palette.size()));
  // A palette file's tRNS lists an alpha for each index, that of a grey or RGB file names one
  // colour. When a layout gives both, the palette's alphas are the ones written.
  if (!layout.paletteAlpha.empty())
    png_set_tRNS(png, info, layout.paletteAlpha.data(), static_cast<int>(layout.paletteAlpha.size()), nullptr);
  else if (!layout.transparent.empty())
    png_set_tRNS(png, info, nullptr, 0, &w.colour);
  if (layout.gamma) png_set_gAMA_fixed(png, info, layout.gamma);
  if (layout.srgb) png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
  if (layout.chromaticities)
    png_set_cHRM_fixed(png, info, 31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000);
  if (layout.significantBits) {
    // Half is rounded up, so that depth 1 gives 1 and not 0, and 16 gives 8. Palette entries have
    // 8 bits whatever the depth of the indices, hence the 4.
    const png_byte half = static_cast<png_byte>(layout.colorType == PNG_COLOR_TYPE_PALETTE ? 4 : (layout.bitDepth + 1) / 2);
    png_color_8 bits{half, half, half, half, half};
    png_set_sBIT(png, info, &bits);
  }
  // One png_text serves both comments, as png_set_text copies the strings: png_write_info writes
  // the first, and png_write_end the one added after the pixels.
  w.text.text = w.before;
  if (layout.text) png_set_text(png, info, &w.text, 1);
  png_write_info(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  // libpng reads rowBytes from every row pointer, so the rows must fill the size exactly: 3 grey
  // pixels of 4 bits take 12 bits, thus 2 bytes a row. The header is already in the output by now;
  // the caller drops it on false.
  if (layout.rows.size() != rowBytes * w.rows.size()) return false;
  for (size_t y = 0; y < w.rows.size(); ++y) w.rows[y] = const_cast<uint8*>(layout.rows.data()) + rowBytes * y;
  // For an interlaced file png_write_image makes all the passes itself, so the rows hold the whole
  // picture in plain order.
  png_write_image(png, w.rows.data());
  w.text.text = w.after;
  if (layout.text) png_set_text(png, info, &w.text, 1);
  png_write_end(png, info);
  return true;
}
}  // namespace

std::vector<uint8> EncodePngLayout(const PngLayout& layout) {
  PngWriting w;
  for (const Rgb& c : layout.palette) w.palette.push_back({c.red, c.green, c.blue});
  if (layout.transparent.size() == 1) w.colour.gray = layout.transparent[0];
  if (layout.transparent.size() == 3) {
    w.colour.red = layout.transparent[0];
    w.colour.green = layout.transparent[1];
    w.colour.blue = layout.transparent[2];
  }
  w.rows.resize(static_cast<size_t>(layout.height));
  w.text.compression = PNG_TEXT_COMPRESSION_NONE;
  w.text.key = w.key;
  std::vector<uint8> bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, QuietWarning);
  if (!png) return {};
  // Palette indices past the palette's end are written as they are.
  png_set_benign_errors(png, 1);
  png_set_check_for_invalid_index(png, 0);
  png_infop info = png_create_info_struct(png);
  if (info) png_set_write_fn(png, &bytes, AppendToVector, NoFlush);
  const bool written = info && WritePngLayout(png, info, layout, w);
  png_destroy_write_struct(&png, info ? &info : nullptr);
  // A failure may come after part of the file was appended; clearing it keeps empty as the sign of
  // failure.
  if (!written) bytes.clear();
  return bytes;
}

namespace {

// The JPEG of the samples: channels 1 grey, 3 RGB, 4 inks (CMYK, or YCCK with ycck set, the
// Adobe marker written).
std::vector<uint8> EncodeJpegSamples(int32 width, int32 height, int channels, const std::vector<uint8>& pixels,
                                     bool ycck) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  // The error manager must be in place before jpeg_create_compress, which already reports through
  // it.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // libjpeg allocates this buffer and replaces it as it grows; jpeg_destroy_compress does not free
  // it, so it is freed by hand after the copy below.
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = channels;
  info.in_color_space = channels == 1 ? JCS_GRAYSCALE : channels == 3 ? JCS_RGB : JCS_CMYK;
  // The defaults depend on in_color_space, so that is set before, and the file's own colour space
  // and quality after.
  jpeg_set_defaults(&info);
  if (channels == 4) jpeg_set_colorspace(&info, ycck ? JCS_YCCK : JCS_CMYK);  // with the Adobe marker
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  // jpeg_write_scanlines advances next_scanline. Row 2 of an RGB picture 10 pixels wide starts at
  // byte 2 * 10 * 3 = 60.
  while (info.next_scanline < info.image_height) {
    JSAMPROW rows[1] = {const_cast<uint8*>(pixels.data()) + static_cast<size_t>(info.next_scanline) * static_cast<size_t>(width) * static_cast<size_t>(channels)};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  // out and size are final only once jpeg_finish_compress has emptied libjpeg's buffer.
  std::vector<uint8> bytes(out, out + size);
  jpeg_destroy_compress(&info);
  std::free(out);
  return bytes;
}

}  // namespace

std::vector<uint8> EncodeJpegPixels(int32 width, int32 height, int channels, const std::vector<uint8>& pixels) {
  // Any count but 1 and 3 would be encoded as four inks by EncodeJpegSamples, so others are turned
  // away here.
  if ((channels != 1 && channels != 3) ||
      pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(channels))
    return {};
  return EncodeJpegSamples(width, height, channels, pixels, false);
}

std::vector<uint8> EncodeJpegInks(int32 width, int32 height, const std::vector<uint8>& inks, bool ycck) {
  if (inks.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) return {};
  std::vector<uint8> inverted(inks.size());
  // No ink (0) is stored as 255, full ink (255) as 0, and 30 as 225.
  for (size_t i = 0; i < inks.size(); ++i) inverted[i] = static_cast<uint8>(255 - inks[i]);
  return EncodeJpegSamples(width, height, 4, inverted, ycck);
}

std::string WriteBytes(const std::string& path, const std::vector<uint8>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  file.close();
  // Looked at after close, since a write may fail only when the buffered bytes are flushed.
  EXPECT_TRUE(file.good()) << path;
  return path;
}

}  // namespace host
