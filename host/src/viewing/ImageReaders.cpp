// Image readers: PNG (libpng) and JPEG (libjpeg) as objects of the image read service, the
// service registry that lists them, and file read streams.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include "CServiceProvider.h"
#include "IImageReadFormat.h"
#include "IK2ServiceRegistry.h"
#include "IObjectModel.h"
#include "StreamUtil.h"
#include "host/Images.h"
#include "host/ObjectModel.h"
#include "host/Session.h"
#include "../files/InputFile.h"

namespace host {
std::vector<ClassID> ServiceProviderClasses(ObjectModel& model, ServiceID service, PMIID interfaceID);  // Signals.cpp
}

namespace host::images {
namespace {

int32 gDecoded = 0;

bool Fits(uint64 width, uint64 height) {
  return width > 0 && height > 0 && width <= static_cast<uint64>(kMaxImageSide) &&
         height <= static_cast<uint64>(kMaxImageSide) && width * height <= static_cast<uint64>(kMaxImagePixels);
}

// The rows a decoder writes: the caller's (rows given), asked for at the image's size, else rgb
// made as large as the image; null (and false) when the caller gives none or too narrow rows. Each
// row's RGB bytes go to its start.
uint8* RowsFor(int32 width, int32 height, std::vector<uint8>* rgb, const PixelRows* rows, size_t* stride) {
  if (!rows) {
    *stride = static_cast<size_t>(width) * 3;
    rgb->assign(*stride * static_cast<size_t>(height), 0);
    return rgb->data();
  }
  uint8* out = (*rows)(width, height, stride);
  return out && *stride >= static_cast<size_t>(width) * 4 && *stride <= static_cast<size_t>(INT32_MAX) ? out : nullptr;
}

// The pixel 0x00RRGGBB of the RGB bytes at p, read as one word with the byte after them.
uint32_t PixelAt(const uint8* p) {
  uint32_t word;
  std::memcpy(&word, p, sizeof word);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  return word >> 8;
#else
  return __builtin_bswap32(word) >> 8;
#endif
}

// Spreads the RGB bytes at the start of each row into 32-bit pixels, 0x00RRGGBB in the machine's
// order, in place: from the end of the row back, so that no pixel is written over before it is
// read (a pixel's word lies at or after the bytes of the pixels before it).
void SpreadRows(uint8* out, size_t stride, int32 width, int32 height) {
  for (int32 y = 0; y < height; ++y) {
    uint8* row = out + static_cast<size_t>(y) * stride;
    // The last pixel has no byte after its own three.
    const uint8* last = row + static_cast<size_t>(width - 1) * 3;
    const uint32_t end = (uint32_t{last[0]} << 16) | (uint32_t{last[1]} << 8) | last[2];
    std::memcpy(row + static_cast<size_t>(width - 1) * 4, &end, sizeof end);
    for (size_t x = static_cast<size_t>(width) - 1; x-- > 0;) {
      const uint32_t pixel = PixelAt(row + x * 3);
      std::memcpy(row + x * 4, &pixel, sizeof pixel);
    }
  }
}

// Through libpng's simplified reader, into rgb, or (rows given) into the caller's rows.
bool DecodePNG(const uint8* data, size_t size, std::vector<uint8>* rgb, const PixelRows* rows, int32* width,
               int32* height) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) return false;
  if (!Fits(image.width, image.height)) {
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_RGB;
  const int32 w = static_cast<int32>(image.width), h = static_cast<int32>(image.height);
  size_t stride = 0;
  uint8* out = RowsFor(w, h, rgb, rows, &stride);
  const png_color white{255, 255, 255};
  if (!out || !png_image_finish_read(&image, &white, out, static_cast<png_int_32>(stride), nullptr)) {
    png_image_free(&image);
    if (rgb) rgb->clear();
    return false;
  }
  if (rows) SpreadRows(out, stride, w, h);
  *width = w;
  *height = h;
  return true;
}

// libjpeg reports errors through error_exit, which must not return: it jumps back to the decoder.
struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

[[noreturn]] void JpegFail(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1); }
void JpegQuiet(j_common_ptr) {}

// A progressive file may hold any number of scans, each a full pass over the image: more than
// this many is refused, so that a small file cannot keep the decoder busy for minutes.
constexpr int kMaxJpegScans = 256;
void JpegProgress(j_common_ptr info) {
  auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
  if (decompress->input_scan_number > kMaxJpegScans) JpegFail(info);
}

// Into rgb, or (rows given) into the caller's rows.
bool DecodeJPEG(const uint8* data, size_t size, std::vector<uint8>* rgb, const PixelRows* rows, int32* width,
                int32* height) {
  jpeg_decompress_struct info;
  JpegErrors errors;
  jpeg_progress_mgr progress;
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = JpegFail;
  errors.manager.output_message = JpegQuiet;
  progress.progress_monitor = JpegProgress;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    if (rgb) rgb->clear();
    return false;
  }
  jpeg_create_decompress(&info);
  info.progress = &progress;
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || !Fits(info.image_width, info.image_height)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  if (info.output_components != 3 || !Fits(info.output_width, info.output_height)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  const int32 w = static_cast<int32>(info.output_width), h = static_cast<int32>(info.output_height);
  size_t stride = 0;
  uint8* out = RowsFor(w, h, rgb, rows, &stride);
  if (!out) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = out + static_cast<size_t>(info.output_scanline) * stride;
    jpeg_read_scanlines(&info, &row, 1);
  }
  if (rows) SpreadRows(out, stride, w, h);
  *width = static_cast<int32>(info.output_width);
  *height = static_cast<int32>(info.output_height);
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

Format SniffFormat(const uint8* data, size_t size) {
  if (size >= 8 && png_sig_cmp(data, 0, 8) == 0) return Format::kPNG;
  if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return Format::kJPEG;
  return Format::kUnknown;
}

bool Decode(Format format, const uint8* data, size_t size, std::vector<uint8>* rgb, int32* width, int32* height) {
  rgb->clear();
  if (!data || SniffFormat(data, size) != format) return false;
  if (format == Format::kPNG) return DecodePNG(data, size, rgb, nullptr, width, height);
  if (format == Format::kJPEG) return DecodeJPEG(data, size, rgb, nullptr, width, height);
  return false;
}

bool DecodeToPixels(Format format, const uint8* data, size_t size, const PixelRows& rows, int32* width, int32* height) {
  if (!data || !rows || SniffFormat(data, size) != format) return false;
  if (format == Format::kPNG) return DecodePNG(data, size, nullptr, &rows, width, height);
  if (format == Format::kJPEG) return DecodeJPEG(data, size, nullptr, &rows, width, height);
  return false;
}

void FitInto(const std::vector<uint8>& rgb, int32 imageWidth, int32 imageHeight, uint8* buffer, int32 width,
             int32 height) {
  if (!buffer || width <= 0 || height <= 0 || imageWidth <= 0 || imageHeight <= 0 ||
      rgb.size() < static_cast<size_t>(imageWidth) * static_cast<size_t>(imageHeight) * 3)
    return;
  const double scale = std::min(double(width) / imageWidth, double(height) / imageHeight);
  const int32 w = std::max(1, std::min(width, static_cast<int32>(imageWidth * scale + 0.5)));
  const int32 h = std::max(1, std::min(height, static_cast<int32>(imageHeight * scale + 0.5)));
  const int32 left = (width - w) / 2;
  const int32 top = (height - h) / 2;
  for (int32 y = 0; y < h; ++y) {
    const int32 sy = std::min(imageHeight - 1, static_cast<int32>((y + 0.5) * imageHeight / h));
    uint8* out = buffer + (static_cast<size_t>(top + y) * static_cast<size_t>(width) + static_cast<size_t>(left)) * 3;
    for (int32 x = 0; x < w; ++x) {
      const int32 sx = std::min(imageWidth - 1, static_cast<int32>((x + 0.5) * imageWidth / w));
      const uint8* in = rgb.data() + (static_cast<size_t>(sy) * static_cast<size_t>(imageWidth) + static_cast<size_t>(sx)) * 3;
      std::memcpy(out + static_cast<size_t>(x) * 3, in, 3);
    }
  }
}

int32 DecodedCount() { return gDecoded; }

namespace {

// The whole of a stream from its start.
std::vector<uint8> ReadAll(IPMStream* stream) {
  std::vector<uint8> bytes;
  if (!stream || !stream->SeekTo(0)) return bytes;
  uint8 chunk[65536];
  for (int32 n; (n = stream->ReadBytes(chunk, sizeof chunk)) > 0;) bytes.insert(bytes.end(), chunk, chunk + n);
  return bytes;
}

template <Format F>
class ReadFormatImpl : public CPMUnknown<IImageReadFormat> {
 public:
  using CPMUnknown::CPMUnknown;
  int32 CanRead(IPMStream* stream) override {
    uint8 head[8] = {};
    const int32 n = stream ? stream->ReadBytes(head, sizeof head) : 0;
    return n > 0 && SniffFormat(head, static_cast<size_t>(n)) == F ? kCanRead : kCannotRead;
  }
};

template <Format F>
class PixelReaderImpl : public CPMUnknown<IImagePixelReader> {
 public:
  using CPMUnknown::CPMUnknown;
  bool16 ReadPixels(uint8* buffer, int32 width, int32 height, IPMStream* stream, bool16) override {
    if (!buffer || width <= 0 || height <= 0) return kFalse;
    const std::vector<uint8> bytes = ReadAll(stream);
    std::vector<uint8> rgb;
    int32 w = 0, h = 0;
    if (!Decode(F, bytes.data(), bytes.size(), &rgb, &w, &h)) return kFalse;
    FitInto(rgb, w, h, buffer, width, height);
    ++gDecoded;
    return kTrue;
  }
};

class ImageReaderProvider : public CServiceProvider {
 public:
  using CServiceProvider::CServiceProvider;
  ServiceID GetServiceID() override { return kImageReadFormatService; }
};

class ServiceRegistryImpl : public CPMUnknown<IK2ServiceRegistry> {
 public:
  using CPMUnknown::CPMUnknown;
  int32 GetServiceProviderCount(ServiceID service) override {
    ObjectModel* model = CurrentObjectModel();
    return model ? static_cast<int32>(ServiceProviderClasses(*model, service, kServiceProviderIID).size()) : 0;
  }
  IK2ServiceProvider* QueryNthServiceProvider(ServiceID service, int32 n) override {
    ObjectModel* model = CurrentObjectModel();
    if (!model || n < 0) return nullptr;
    const std::vector<ClassID> classes = ServiceProviderClasses(*model, service, kServiceProviderIID);
    if (static_cast<size_t>(n) >= classes.size()) return nullptr;
    return static_cast<IK2ServiceProvider*>(model->CreateObject(classes[static_cast<size_t>(n)], kServiceProviderIID));
  }
};

}  // namespace

void RegisterImageImplementations(ObjectModel& model) {
  RegisterHostImpl<ImageReaderProvider>(model, kImageReaderProviderImpl);
  RegisterHostImpl<ReadFormatImpl<Format::kPNG>>(model, kPNGReadFormatImpl);
  RegisterHostImpl<PixelReaderImpl<Format::kPNG>>(model, kPNGPixelReaderImpl);
  RegisterHostImpl<ReadFormatImpl<Format::kJPEG>>(model, kJPEGReadFormatImpl);
  RegisterHostImpl<PixelReaderImpl<Format::kJPEG>>(model, kJPEGPixelReaderImpl);
  RegisterHostImpl<ServiceRegistryImpl>(model, kServiceRegistryImpl);
  const InterfaceBinding provider{kServiceProviderIID, kImageReaderProviderImpl};
  model.DefineClass({kPNGReaderBoss, kInvalidClass,
                     {provider, {kImageReadFormatIID, kPNGReadFormatImpl}, {kImagePixelReaderIID, kPNGPixelReaderImpl}}});
  model.DefineClass({kJPEGReaderBoss, kInvalidClass,
                     {provider, {kImageReadFormatIID, kJPEGReadFormatImpl}, {kImagePixelReaderIID, kJPEGPixelReaderImpl}}});
  model.AddInterfaces(kSessionBoss, {{kK2ServiceRegistryIID, kServiceRegistryImpl}});
}

}  // namespace host::images

namespace StreamUtil {

IPMStream* CreateFileStreamRead(const IDFile& file, int32, uint32, uint32) {
  constexpr size_t kMaxFileBytes = size_t{256} * 1024 * 1024;
  std::vector<uint8> bytes;
  if (!host::files::ReadWholeFile(file.GetSysPath(), &bytes, kMaxFileBytes)) return nullptr;
  return new host::MemoryStream(std::move(bytes));
}

IPMStream* CreateFileStreamReadLazy(const IDFile& file, int32 mode, uint32 creator, uint32 type) {
  return CreateFileStreamRead(file, mode, creator, type);
}

}  // namespace StreamUtil
