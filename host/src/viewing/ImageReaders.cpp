// Image readers: PNG (libpng) and JPEG (libjpeg) as objects of the image read service, the
// service registry that lists them, and file read streams.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
#include <jerror.h>

#include "CServiceProvider.h"
#include "IImageReadFormat.h"
#include "IK2ServiceRegistry.h"
#include "IObjectModel.h"
#include "PMString.h"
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
int32 gPixelsDecoded = 0;

// Whether the image's size is one the readers take; *problem says why not.
bool Fits(uint64 width, uint64 height, std::string* problem) {
  if (width > 0 && height > 0 && width <= static_cast<uint64>(kMaxImageSide) &&
      height <= static_cast<uint64>(kMaxImageSide) && width * height <= static_cast<uint64>(kMaxImagePixels))
    return true;
  if (problem) {
    if (width == 0 || height == 0)
      *problem = "its header gives it no pixels (" + std::to_string(width) + " x " + std::to_string(height) + ")";
    else
      *problem = "it is " + std::to_string(width) + " x " + std::to_string(height) +
                 " pixels, more than the host reads (at most " + std::to_string(kMaxImageSide) + " a side and " +
                 std::to_string(kMaxImagePixels / 1000000) + " million pixels)";
  }
  return false;
}

void Say(std::string* problem, std::string text) {
  if (problem) *problem = std::move(text);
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
               int32* height, std::string* problem) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) {
    Say(problem, std::string("its PNG header is damaged (") + image.message + ")");
    return false;
  }
  if (!Fits(image.width, image.height, problem)) {
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_RGB;
  const int32 w = static_cast<int32>(image.width), h = static_cast<int32>(image.height);
  size_t stride = 0;
  uint8* out = RowsFor(w, h, rgb, rows, &stride);
  const png_color white{255, 255, 255};
  if (!out) {
    png_image_free(&image);
    Say(problem, "there is no memory for its pixels");
    return false;
  }
  if (!png_image_finish_read(&image, &white, out, static_cast<png_int_32>(stride), nullptr)) {
    Say(problem, std::string("its PNG data is damaged or cut short (") + image.message + ")");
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
// The library's message of the error is kept for the reader's answer.
struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void JpegFail(j_common_ptr info) {
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  (*info->err->format_message)(info, errors->message);
  std::longjmp(errors->jump, 1);
}
void JpegQuiet(j_common_ptr) {}

// Why the library stopped, in a user's words.
std::string JpegProblem(const JpegErrors& errors) {
  switch (errors.manager.msg_code) {
    case JERR_OUT_OF_MEMORY:
      return "there is no memory for its pixels";
    case JERR_CONVERSION_NOTIMPL:
    case JERR_BAD_J_COLORSPACE:
    case JERR_BAD_IN_COLORSPACE:
      return std::string("its JPEG colour space is none the host reads (") + errors.message + ")";
    default:
      return std::string("its JPEG data is damaged or cut short (") + errors.message + ")";
  }
}

// A progressive file may hold any number of scans, each a full pass over the image: more than
// this many is refused, so that a small file cannot keep the decoder busy for minutes.
constexpr int kMaxJpegScans = 256;
constexpr char kTooManyScans[] = "its progressive JPEG data holds more than 256 scans, more than the host reads";
void JpegProgress(j_common_ptr info) {
  auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
  if (decompress->input_scan_number <= kMaxJpegScans) return;
  auto* errors = reinterpret_cast<JpegErrors*>(info->err);
  std::snprintf(errors->message, sizeof errors->message, "%s", kTooManyScans);
  std::longjmp(errors->jump, 2);
}

// A row of inks as the drawing paints a CMYK colour: each of red, green and blue is the white the
// ink of its own channel and the black leave, (1 - c)(1 - k) and so on. A file with the Adobe
// marker (all CMYK files the print applications write) holds the inks inverted, 255 for none.
void InksToRgb(const JSAMPLE* inks, uint8* rgb, int32 width, bool inverted) {
  for (int32 x = 0; x < width; ++x, inks += 4, rgb += 3) {
    const unsigned k = inverted ? inks[3] : 255u - inks[3];
    for (int i = 0; i < 3; ++i) {
      const unsigned left = inverted ? inks[i] : 255u - inks[i];
      rgb[i] = static_cast<uint8>((left * k + 127) / 255);
    }
  }
}

// Into rgb, or (rows given) into the caller's rows.
bool DecodeJPEG(const uint8* data, size_t size, std::vector<uint8>* rgb, const PixelRows* rows, int32* width,
                int32* height, std::string* problem) {
  jpeg_decompress_struct info;
  JpegErrors errors;
  jpeg_progress_mgr progress;
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = JpegFail;
  errors.manager.output_message = JpegQuiet;
  progress.progress_monitor = JpegProgress;
  switch (setjmp(errors.jump)) {
    case 0:
      break;
    case 2:  // too many scans: the message is the whole reason
      jpeg_destroy_decompress(&info);
      if (rgb) rgb->clear();
      Say(problem, errors.message);
      return false;
    default:
      jpeg_destroy_decompress(&info);
      if (rgb) rgb->clear();
      Say(problem, JpegProblem(errors));
      return false;
  }
  jpeg_create_decompress(&info);
  info.progress = &progress;
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&info);
    Say(problem, "its JPEG data holds no image");
    return false;
  }
  if (!Fits(info.image_width, info.image_height, problem)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  // Four-channel files (CMYK, or YCCK, which the library turns into CMYK) are read as inks and
  // converted row by row; the others as RGB.
  const bool inks = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = inks ? JCS_CMYK : JCS_RGB;
  jpeg_start_decompress(&info);
  if (info.output_components != (inks ? 4 : 3) || !Fits(info.output_width, info.output_height, problem)) {
    jpeg_destroy_decompress(&info);
    if (info.output_components != (inks ? 4 : 3)) Say(problem, "its JPEG colour space is none the host reads");
    return false;
  }
  const int32 w = static_cast<int32>(info.output_width), h = static_cast<int32>(info.output_height);
  size_t stride = 0;
  uint8* out = RowsFor(w, h, rgb, rows, &stride);
  if (!out) {
    jpeg_destroy_decompress(&info);
    Say(problem, "there is no memory for its pixels");
    return false;
  }
  // The row of inks lives in the library's memory, which goes with the decompressor.
  JSAMPARRAY inkRow =
      inks ? (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, info.output_width * 4, 1)
           : nullptr;
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = out + static_cast<size_t>(info.output_scanline) * stride;
    if (!inks) {
      jpeg_read_scanlines(&info, &row, 1);
      continue;
    }
    jpeg_read_scanlines(&info, inkRow, 1);
    InksToRgb(inkRow[0], row, w, info.saw_Adobe_marker != 0);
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

bool Decode(Format format, const uint8* data, size_t size, std::vector<uint8>* rgb, int32* width, int32* height,
            std::string* problem) {
  rgb->clear();
  if (!data || SniffFormat(data, size) != format) {
    Say(problem, "it is no image of its reader's format");
    return false;
  }
  if (format == Format::kPNG) return DecodePNG(data, size, rgb, nullptr, width, height, problem);
  if (format == Format::kJPEG) return DecodeJPEG(data, size, rgb, nullptr, width, height, problem);
  return false;
}

bool DecodeToPixels(Format format, const uint8* data, size_t size, const PixelRows& rows, int32* width, int32* height,
                    std::string* problem) {
  if (!data || !rows || SniffFormat(data, size) != format) {
    Say(problem, "it is no image of its reader's format");
    return false;
  }
  const bool decoded = format == Format::kPNG    ? DecodePNG(data, size, nullptr, &rows, width, height, problem)
                       : format == Format::kJPEG ? DecodeJPEG(data, size, nullptr, &rows, width, height, problem)
                                                 : false;
  if (decoded) ++gPixelsDecoded;
  return decoded;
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
int32 PixelsDecodedCount() { return gPixelsDecoded; }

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
    fWidth = fHeight = 0;
    fProblem.clear();
    if (!buffer || width <= 0 || height <= 0) {
      fProblem = "no pixels were asked for";
      return kFalse;
    }
    const std::vector<uint8> bytes = ReadAll(stream);
    std::vector<uint8> rgb;
    int32 w = 0, h = 0;
    if (!Decode(F, bytes.data(), bytes.size(), &rgb, &w, &h, &fProblem)) return kFalse;
    fWidth = w;
    fHeight = h;
    FitInto(rgb, w, h, buffer, width, height);
    ++gDecoded;
    return kTrue;
  }
  void GetLastRead(int32* imageWidth, int32* imageHeight, PMString* problem) const override {
    if (imageWidth) *imageWidth = fWidth;
    if (imageHeight) *imageHeight = fHeight;
    if (problem) *problem = PMString(fProblem.c_str(), kFalse);
  }

 private:
  int32 fWidth = 0, fHeight = 0;
  std::string fProblem;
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
