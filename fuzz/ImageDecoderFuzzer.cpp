// Image files (a cached thumbnail, a file a user shows) through the host's image decoding: the
// format the first bytes name, decoded by libpng or libjpeg, then fitted into a buffer whose size
// the input's first byte picks.
//
// The same file decoded into the 32-bit pixels a drawing's images hold.
//
// Invariants: a decoded image is inside the size limits and holds exactly width x height RGB
// pixels; fitting draws only the centred rectangle of the fitted size and leaves every other
// pixel of the buffer as it was; data of an unknown format never decodes. Into pixels, exactly
// what decodes into RGB decodes, to the same colours, asking for rows at most once.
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

Pixels DecodeToPixels(host::images::Format format, const uint8* bytes, size_t length) {
  Pixels p;
  auto rows = [&p](int32 w, int32 h, size_t* stride) -> uint8* {
    ++p.asked;
    p.pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0xA5A5A5A5u);
    *stride = static_cast<size_t>(w) * 4;
    return reinterpret_cast<uint8*>(p.pixels.data());
  };
  p.decoded = host::images::DecodeToPixels(format, bytes, length, rows, &p.width, &p.height);
  QV_FUZZ_CHECK(p.asked <= 1);
  if (!p.decoded) p.pixels.clear();
  return p;
}

// The pixels are the RGB decoding's colours, 0x00RRGGBB each.
void CheckPixelsAgree(host::images::Format format, const uint8* bytes, size_t length, bool decoded,
                      const std::vector<uint8>& rgb, int32 width, int32 height) {
  const Pixels pixels = DecodeToPixels(format, bytes, length);
  QV_FUZZ_CHECK(pixels.decoded == decoded);
  if (!decoded) return;
  QV_FUZZ_CHECK(pixels.width == width && pixels.height == height);
  for (size_t i = 0; i < pixels.pixels.size(); ++i)
    QV_FUZZ_CHECK(pixels.pixels[i] == ((uint32_t{rgb[3 * i]} << 16) | (uint32_t{rgb[3 * i + 1]} << 8) | rgb[3 * i + 2]));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const int32 bufferWidth = 1 + (data[0] & 0x0F) * 7;
  const int32 bufferHeight = 1 + (data[0] >> 4) * 5;
  const uint8* bytes = data + 1;
  const size_t length = size - 1;
  const host::images::Format format = host::images::SniffFormat(bytes, length);
  for (host::images::Format tried : {host::images::Format::kPNG, host::images::Format::kJPEG}) {
    std::vector<uint8> rgb;
    int32 width = 0, height = 0;
    const bool decoded = host::images::Decode(tried, bytes, length, &rgb, &width, &height);
    CheckPixelsAgree(tried, bytes, length, decoded, rgb, width, height);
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
