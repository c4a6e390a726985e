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
