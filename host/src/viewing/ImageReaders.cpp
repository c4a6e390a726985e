// Image readers: PNG (libpng) and JPEG (libjpeg) as objects of the image read service, the
// service registry that lists them, and file read streams.
#include <png.h>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

// Through libpng's simplified reader, into rgb, or (rows given) into the caller's rows; with
// rows the caller gave already (given, givenStride bytes a row, for an image of *width x
// *height), into those instead of asking again.
bool DecodePNG(const uint8* data, size_t size, std::vector<uint8>* rgb, const PixelRows* rows, int32* width,
               int32* height, uint8* given = nullptr, size_t givenStride = 0) {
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
  size_t stride = givenStride;
  uint8* out = given ? given : RowsFor(w, h, rgb, rows, &stride);
  if (given && (w != *width || h != *height)) out = nullptr;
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

// The CRC-32 of PNG chunks (zlib's crc32), a byte at a time from a table, and with carry-less
// multiplication 64 bytes at a time where the processor has it: about a tenth of the
// instructions libpng's own check through zlib takes.
struct CrcTable {
  uint32_t entries[256];
  constexpr CrcTable() : entries() {
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      entries[n] = c;
    }
  }
};
constexpr CrcTable kCrcTable;

// On the register, not inverted before or after.
uint32_t CrcBytes(uint32_t crc, const uint8* p, size_t n) {
  for (size_t i = 0; i < n; ++i) crc = kCrcTable.entries[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
  return crc;
}

#if defined(__x86_64__)
__attribute__((target("pclmul,sse2"))) inline __m128i CrcLoad(const uint8* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// x times each half of k, the two added to next.
__attribute__((target("pclmul,sse2"))) inline __m128i CrcFold(__m128i x, __m128i k, __m128i next) {
  return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11)), next);
}

// Folds 64 bytes at a time into four 128-bit lanes, those into one, then reduces it to 32 bits
// (Barrett); n at least 64. What is left over (n mod 16 bytes) is for the table.
__attribute__((target("pclmul,sse2"))) uint32_t CrcFolded(uint32_t crc, const uint8* p, size_t n) {
  const __m128i k1k2 = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);
  const __m128i k3k4 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
  const __m128i k5 = _mm_set_epi64x(0, 0x0163cd6124);
  const __m128i poly = _mm_set_epi64x(0x01f7011641, 0x01db710641);
  const __m128i low32 = _mm_set_epi32(0, 0, 0, -1);
  __m128i x1 = _mm_xor_si128(CrcLoad(p), _mm_cvtsi32_si128(static_cast<int>(crc)));
  __m128i x2 = CrcLoad(p + 16), x3 = CrcLoad(p + 32), x4 = CrcLoad(p + 48);
  p += 64;
  n -= 64;
  for (; n >= 64; p += 64, n -= 64) {
    x1 = CrcFold(x1, k1k2, CrcLoad(p));
    x2 = CrcFold(x2, k1k2, CrcLoad(p + 16));
    x3 = CrcFold(x3, k1k2, CrcLoad(p + 32));
    x4 = CrcFold(x4, k1k2, CrcLoad(p + 48));
  }
  x1 = CrcFold(x1, k3k4, x2);
  x1 = CrcFold(x1, k3k4, x3);
  x1 = CrcFold(x1, k3k4, x4);
  for (; n >= 16; p += 16, n -= 16) x1 = CrcFold(x1, k3k4, CrcLoad(p));
  // 128 bits to 64, with 32 zero bits appended.
  x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(k3k4, x1, 0x01));
  x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, low32), k5, 0x00), _mm_srli_si128(x1, 4));
  // 64 bits to 32.
  __m128i x2r = _mm_clmulepi64_si128(_mm_and_si128(x1, low32), poly, 0x10);
  x2r = _mm_clmulepi64_si128(_mm_and_si128(x2r, low32), poly, 0x00);
  x1 = _mm_xor_si128(x1, x2r);
  return CrcBytes(static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(x1, 4))), p, n);
}

bool HasClmul() {
  static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse2"));
  return has;
}
#endif

// Whether every chunk from the signature up to and including IEND lies within the data and
// carries its right CRC: then libpng need not check them again as it reads.
bool ChunksSound(const uint8* data, size_t size) {
  for (size_t at = 8;;) {
    if (size - at < 12) return false;
    const uint32_t length = (uint32_t{data[at]} << 24) | (uint32_t{data[at + 1]} << 16) |
                            (uint32_t{data[at + 2]} << 8) | data[at + 3];
    if (length > 0x7FFFFFFFu || size - at - 12 < length) return false;
    const uint8* body = data + at + 4;
    const uint8* stored = body + 4 + length;
    const uint32_t expected = (uint32_t{stored[0]} << 24) | (uint32_t{stored[1]} << 16) |
                              (uint32_t{stored[2]} << 8) | stored[3];
    if (PngCrc(body, 4 + size_t{length}) != expected) return false;
    if (std::memcmp(body, "IEND", 4) == 0) return true;
    at += 12 + size_t{length};
  }
}

// The row reader: libpng's own read calls, for the plain files that need no more of it than
// expanding palette indices and grey of fewer than 8 bits. Their pixels come out as the
// simplified reader gives them: with no alpha and no transparent colour there is nothing to
// compose onto white, and with no gAMA, sRGB, iCCP or cHRM chunk it assumes sRGB in and out and
// changes no sample. The rest (16 bits a sample, alpha, tRNS, those chunks) is left to it.

// The file in memory as libpng reads it.
struct MemoryInput {
  const uint8* data;
  size_t size;
  size_t at;
};

void ReadFromMemory(png_structp png, png_bytep out, size_t length) {
  auto* in = static_cast<MemoryInput*>(png_get_io_ptr(png));
  if (length > in->size - in->at) png_error(png, "read beyond end of data");
  std::memcpy(out, in->data + in->at, length);
  in->at += length;
}

[[noreturn]] void PngFail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngQuiet(png_structp, png_const_charp) {}

enum class RowRead { kNotPlain, kDecoded, kFailed };

// What the row reader has got to, kept in memory across libpng's jump back on an error.
struct RowReading {
  MemoryInput input;
  std::vector<uint8> samples;  // rows as libpng gives them, kRowSlack bytes of room after the last
  uint8* out = nullptr;        // the caller's rows, once asked for
  size_t stride = 0;
  int32 width = 0, height = 0;
};

// Room libpng's rows are given after their last sample, which RgbToPixels reads and does not use.
constexpr size_t kRowSlack = 16;

#if defined(__x86_64__)
// Four pixels at a time, by one byte shuffle of 16 bytes read (12 used); returns how many pixels.
__attribute__((target("ssse3"))) size_t RgbToPixelsShuffled(const uint8* in, uint8* out, size_t width) {
  const __m128i order = _mm_setr_epi8(2, 1, 0, -128, 5, 4, 3, -128, 8, 7, 6, -128, 11, 10, 9, -128);
  size_t x = 0;
  for (; x + 4 <= width; x += 4) {
    const __m128i rgb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x * 3));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x * 4), _mm_shuffle_epi8(rgb, order));
  }
  return x;
}

bool HasShuffle() {
  static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("ssse3"));
  return has;
}
#endif

// RGB samples to 0x00RRGGBB words.
void RgbToPixels(const uint8* in, uint8* out, int32 width) {
  size_t x = 0;
#if defined(__x86_64__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  if (HasShuffle()) x = RgbToPixelsShuffled(in, out, static_cast<size_t>(width));
#endif
  for (; x < static_cast<size_t>(width); ++x) {
    const uint32_t pixel = PixelAt(in + x * 3);
    std::memcpy(out + x * 4, &pixel, sizeof pixel);
  }
}

void GreyToPixels(const uint8* in, uint8* out, int32 width) {
  for (size_t x = 0; x < static_cast<size_t>(width); ++x) {
    const uint32_t pixel = uint32_t{in[x]} * 0x010101u;
    std::memcpy(out + x * 4, &pixel, sizeof pixel);
  }
}

// Past png_read_info, libpng's errors jump out of here.
RowRead ReadPlainRows(png_structp png, png_infop info, const PixelRows& rows, RowReading* reading) {
  png_read_info(png, info);
  png_uint_32 w = 0, h = 0;
  int depth = 0, type = 0, interlace = 0;
  png_get_IHDR(png, info, &w, &h, &depth, &type, &interlace, nullptr, nullptr);
  if (!Fits(w, h) || depth > 8 ||
      (type != PNG_COLOR_TYPE_GRAY && type != PNG_COLOR_TYPE_RGB && type != PNG_COLOR_TYPE_PALETTE) ||
      png_get_valid(png, info, PNG_INFO_tRNS | PNG_INFO_gAMA | PNG_INFO_sRGB | PNG_INFO_iCCP | PNG_INFO_cHRM))
    return RowRead::kNotPlain;
  // Every CRC is known to be right: checking them again as the image data is read would change
  // nothing.
  if (ChunksSound(reading->input.data, reading->input.size))
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
  png_set_expand(png);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const int channels = png_get_channels(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  if (png_get_bit_depth(png, info) != 8 || (channels != 1 && channels != 3) ||
      rowBytes != static_cast<size_t>(w) * static_cast<size_t>(channels))
    return RowRead::kNotPlain;
  reading->width = static_cast<int32>(w);
  reading->height = static_cast<int32>(h);
  reading->out = RowsFor(reading->width, reading->height, nullptr, &rows, &reading->stride);
  if (!reading->out) return RowRead::kFailed;
  // Interlaced passes each fill in some pixels of every row: the rows are all kept until the last.
  const size_t kept = passes > 1 ? static_cast<size_t>(h) : 1;
  reading->samples.assign(rowBytes * kept + kRowSlack, 0);
  auto convert = channels == 3 ? RgbToPixels : GreyToPixels;
  for (int pass = 0; pass < passes; ++pass)
    for (png_uint_32 y = 0; y < h; ++y) {
      uint8* samples = reading->samples.data() + (kept > 1 ? rowBytes * y : 0);
      png_read_row(png, samples, nullptr);
      if (kept == 1) convert(samples, reading->out + reading->stride * y, reading->width);
    }
  if (kept > 1)
    for (png_uint_32 y = 0; y < h; ++y)
      convert(reading->samples.data() + rowBytes * y, reading->out + reading->stride * y, reading->width);
  return RowRead::kDecoded;
}

RowRead DecodePlainPNG(const uint8* data, size_t size, const PixelRows& rows, RowReading* reading) {
  reading->input = {data, size, 0};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail, PngQuiet);
  if (!png) return RowRead::kNotPlain;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return RowRead::kNotPlain;
  }
  RowRead result;
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_set_read_fn(png, &reading->input, ReadFromMemory);
    png_set_benign_errors(png, 1);
    result = ReadPlainRows(png, info, rows, reading);
  } else {
    result = reading->out ? RowRead::kFailed : RowRead::kNotPlain;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return result;
}

// Into the caller's rows, by the row reader for a plain file (alone: kRowsOnly) and the
// simplified reader for the rest and for what the row reader failed on.
bool DecodePNGToPixels(const uint8* data, size_t size, const PixelRows& rows, int32* width, int32* height,
                       PngReader reader) {
  if (reader == PngReader::kSimplified) return DecodePNG(data, size, nullptr, &rows, width, height);
  RowReading reading;
  const RowRead read = DecodePlainPNG(data, size, rows, &reading);
  if (read == RowRead::kDecoded) {
    *width = reading.width;
    *height = reading.height;
    return true;
  }
  if (reader == PngReader::kRowsOnly || (read == RowRead::kFailed && !reading.out)) return false;
  if (read == RowRead::kNotPlain) return DecodePNG(data, size, nullptr, &rows, width, height);
  // Failed part way: the simplified reader has its say on the file, in the rows already asked for.
  int32 w = reading.width, h = reading.height;
  if (!DecodePNG(data, size, nullptr, &rows, &w, &h, reading.out, reading.stride)) return false;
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

uint32 PngCrc(const uint8* data, size_t size, uint32 crc) {
  uint32_t c = ~static_cast<uint32_t>(crc);
#if defined(__x86_64__)
  if (size >= 64 && HasClmul()) return ~CrcFolded(c, data, size);
#endif
  return ~CrcBytes(c, data, size);
}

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

bool DecodeToPixels(Format format, const uint8* data, size_t size, const PixelRows& rows, int32* width, int32* height,
                    PngReader reader) {
  if (!data || !rows || SniffFormat(data, size) != format) return false;
  if (format == Format::kPNG) return DecodePNGToPixels(data, size, rows, width, height, reader);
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
