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
  if (channels < 1 || channels > 4 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(channels))
    return {};
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = kFormats[channels - 1] | (deep ? PNG_FORMAT_FLAG_LINEAR : 0);
  std::vector<png_uint_16> wide;
  for (uint8 v : pixels) wide.push_back(static_cast<png_uint_16>(v * 257));
  const void* buffer = deep ? static_cast<const void*>(wide.data()) : pixels.data();
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, buffer, 0, nullptr)) return {};
  std::vector<uint8> bytes(size);
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, buffer, 0, nullptr)) return {};
  bytes.resize(size);
  return bytes;
}

namespace {
void AppendToVector(png_structp png, png_bytep data, size_t length) {
  auto* out = static_cast<std::vector<uint8>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
void NoFlush(png_structp) {}
void QuietWarning(png_structp, png_const_charp) {}
}  // namespace

std::vector<uint8> EncodePngLayout(const PngLayout& layout) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, QuietWarning);
  if (!png) return {};
  // Palette indices past the palette's end are written as they are.
  png_set_benign_errors(png, 1);
  png_set_check_for_invalid_index(png, 0);
  png_infop info = png_create_info_struct(png);
  std::vector<uint8> bytes;
  std::vector<png_bytep> rows(static_cast<size_t>(layout.height));
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return {};
  }
  png_set_write_fn(png, &bytes, AppendToVector, NoFlush);
  png_set_compression_level(png, layout.compression);
  png_set_IHDR(png, info, static_cast<png_uint_32>(layout.width), static_cast<png_uint_32>(layout.height),
               layout.bitDepth, layout.colorType, layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette;
  for (const Rgb& c : layout.palette) palette.push_back({c.red, c.green, c.blue});
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  png_color_16 colour{};
  if (layout.transparent.size() == 1) colour.gray = layout.transparent[0];
  if (layout.transparent.size() == 3) {
    colour.red = layout.transparent[0];
    colour.green = layout.transparent[1];
    colour.blue = layout.transparent[2];
  }
  if (!layout.paletteAlpha.empty())
    png_set_tRNS(png, info, layout.paletteAlpha.data(), static_cast<int>(layout.paletteAlpha.size()), nullptr);
  else if (!layout.transparent.empty())
    png_set_tRNS(png, info, nullptr, 0, &colour);
  if (layout.gamma) png_set_gAMA_fixed(png, info, layout.gamma);
  if (layout.srgb) png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
  if (layout.chromaticities)
    png_set_cHRM_fixed(png, info, 31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000);
  if (layout.significantBits) {
    const png_byte half = static_cast<png_byte>(layout.colorType == PNG_COLOR_TYPE_PALETTE ? 4 : (layout.bitDepth + 1) / 2);
    png_color_8 bits{half, half, half, half, half};
    png_set_sBIT(png, info, &bits);
  }
  char key[] = "Comment", before[] = "before the pixels";
  png_text text{};
  text.compression = PNG_TEXT_COMPRESSION_NONE;
  text.key = key;
  text.text = before;
  if (layout.text) png_set_text(png, info, &text, 1);
  png_write_info(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  if (layout.rows.size() != rowBytes * rows.size()) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  for (size_t y = 0; y < rows.size(); ++y) rows[y] = const_cast<uint8*>(layout.rows.data()) + rowBytes * y;
  png_write_image(png, rows.data());
  char after[] = "after the pixels";
  text.text = after;
  if (layout.text) png_set_text(png, info, &text, 1);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

std::vector<uint8> EncodeJpegPixels(int32 width, int32 height, int channels, const std::vector<uint8>& pixels) {
  if ((channels != 1 && channels != 3) ||
      pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(channels))
    return {};
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = channels;
  info.in_color_space = channels == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW rows[1] = {const_cast<uint8*>(pixels.data()) + static_cast<size_t>(info.next_scanline) * static_cast<size_t>(width) * static_cast<size_t>(channels)};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  std::vector<uint8> bytes(out, out + size);
  jpeg_destroy_compress(&info);
  std::free(out);
  return bytes;
}

std::string WriteBytes(const std::string& path, const std::vector<uint8>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  file.close();
  EXPECT_TRUE(file.good()) << path;
  return path;
}

}  // namespace host
