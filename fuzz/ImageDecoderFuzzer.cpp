// Image files (a cached thumbnail, a file a user shows) through the host's image decoding: the
// format the first bytes name, decoded by libpng or libjpeg, then fitted into a buffer whose size
// the input's first byte picks.
//
// The same file decoded into 32-bit pixels by each of libpng's readers the host has: the row
// reader it takes for plain files, the simplified reader, and its automatic choice.
//
// Invariants: a decoded image is inside the size limits and holds exactly width x height RGB
// pixels; fitting draws only the centred rectangle of the fitted size and leaves every other
// pixel of the buffer as it was; data of an unknown format never decodes. Into pixels, the
// automatic choice decodes exactly what the simplified reader decodes, to the same pixels, and
// the row reader decodes nothing else and no other pixels; each asks for rows at most once.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzCheck.h"
#include "host/Images.h"

namespace {
constexpr uint8 kSentinel = 0xA5;

struct Pixels {
  bool decoded = false;
  int asked = 0;
  int32 width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

Pixels DecodeToPixels(const uint8* bytes, size_t length, host::images::PngReader reader) {
  Pixels p;
  auto rows = [&p](int32 w, int32 h, size_t* stride) -> uint8* {
    ++p.asked;
    p.pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0xA5A5A5A5u);
    *stride = static_cast<size_t>(w) * 4;
    return reinterpret_cast<uint8*>(p.pixels.data());
  };
  p.decoded = host::images::DecodeToPixels(host::images::Format::kPNG, bytes, length, rows, &p.width, &p.height, reader);
  QV_FUZZ_CHECK(p.asked <= 1);
  if (!p.decoded) p.pixels.clear();
  return p;
}

void CheckPngReadersAgree(const uint8* bytes, size_t length) {
  const Pixels simplified = DecodeToPixels(bytes, length, host::images::PngReader::kSimplified);
  const Pixels rowsOnly = DecodeToPixels(bytes, length, host::images::PngReader::kRowsOnly);
  const Pixels automatic = DecodeToPixels(bytes, length, host::images::PngReader::kAuto);
  QV_FUZZ_CHECK(automatic.decoded == simplified.decoded);
  if (automatic.decoded)
    QV_FUZZ_CHECK(automatic.width == simplified.width && automatic.height == simplified.height &&
                  automatic.pixels == simplified.pixels);
  if (rowsOnly.decoded)
    QV_FUZZ_CHECK(simplified.decoded && rowsOnly.width == simplified.width && rowsOnly.height == simplified.height &&
                  rowsOnly.pixels == simplified.pixels);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int32 bufferWidth = 1 + (data[0] & 0x0F) * 7;
  const int32 bufferHeight = 1 + (data[0] >> 4) * 5;
  const uint8* bytes = data + 1;
  const size_t length = size - 1;
  const host::images::Format format = host::images::SniffFormat(bytes, length);
  if (format == host::images::Format::kPNG) CheckPngReadersAgree(bytes, length);
  for (host::images::Format tried : {host::images::Format::kPNG, host::images::Format::kJPEG}) {
    std::vector<uint8> rgb;
    int32 width = 0, height = 0;
    const bool decoded = host::images::Decode(tried, bytes, length, &rgb, &width, &height);
    if (tried != format) QV_FUZZ_CHECK(!decoded);
    if (!decoded) {
      QV_FUZZ_CHECK(rgb.empty());
      continue;
    }
    QV_FUZZ_CHECK(width > 0 && height > 0 && width <= host::images::kMaxImageSide &&
                  height <= host::images::kMaxImageSide);
    QV_FUZZ_CHECK(int64(width) * height <= host::images::kMaxImagePixels);
    QV_FUZZ_CHECK(rgb.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 3);

    std::vector<uint8> buffer(static_cast<size_t>(bufferWidth) * bufferHeight * 3, kSentinel);
    host::images::FitInto(rgb, width, height, buffer.data(), bufferWidth, bufferHeight);
    const double scale = std::min(double(bufferWidth) / width, double(bufferHeight) / height);
    const int32 w = std::max(1, std::min(bufferWidth, static_cast<int32>(width * scale + 0.5)));
    const int32 h = std::max(1, std::min(bufferHeight, static_cast<int32>(height * scale + 0.5)));
    const int32 left = (bufferWidth - w) / 2, top = (bufferHeight - h) / 2;
    for (int32 y = 0; y < bufferHeight; ++y)
      for (int32 x = 0; x < bufferWidth; ++x) {
        if (x >= left && x < left + w && y >= top && y < top + h) continue;
        const uint8* p = &buffer[(static_cast<size_t>(y) * bufferWidth + x) * 3];
        QV_FUZZ_CHECK(p[0] == kSentinel && p[1] == kSentinel && p[2] == kSentinel);
      }
  }
  return 0;
}
