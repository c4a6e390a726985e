// Streams over memory.
#include <algorithm>
#include <cstring>

#include "IPMStream.h"
#include "PMString.h"
#include "WideString.h"

namespace host {

MemoryStream::MemoryStream() : fReading(false) {}

// The constructor chooses the direction: given bytes make a reading stream, none a writing one.
MemoryStream::MemoryStream(std::vector<uint8> bytes) : fReading(true), fBytes(std::move(bytes)) {}

// One call serves both directions: writing appends the bytes at data, reading overwrites them.
void MemoryStream::Xfer(void* data, size_t size) {
  if (!fReading) {
    const uint8* from = static_cast<const uint8*>(data);
    fBytes.insert(fBytes.end(), from, from + size);
    return;
  }
  // With 10 bytes and position 8, a request for 4 finds 2 left and fails. The data is zeroed, the
  // position stays, and every later Xfer fails too, even one that would fit.
  if (fFailed || fBytes.size() - fPosition < size) {
    fFailed = true;
    std::memset(data, 0, size);
    return;
  }
  std::memcpy(data, fBytes.data() + fPosition, size);
  fPosition += size;
}

// Values travel as their bytes in memory, so the stream has the machine's own byte order.
void MemoryStream::XferByte(uint8& value) { Xfer(&value, sizeof value); }
void MemoryStream::XferInt16(int16& value) { Xfer(&value, sizeof value); }
void MemoryStream::XferInt32(int32& value) { Xfer(&value, sizeof value); }
void MemoryStream::XferBool(bool16& value) { Xfer(&value, sizeof value); }

void MemoryStream::XferUnits(std::u16string& units) {
  int32 count = static_cast<int32>(units.size());
  // When reading, this replaces the count taken from the caller's string.
  XferInt32(count);
  if (!fReading) {
    for (char16_t unit : units) {
      uint16 value = unit;
      Xfer(&value, sizeof value);
    }
    return;
  }
  // Cleared first, so a failed read leaves an empty string. Dividing the bytes left by 2 avoids
  // overflow from doubling the count: 7 bytes allow 3 units.
  units.clear();
  // A negative count or one beyond the bytes left is a damaged stream, not a huge allocation.
  if (fFailed || count < 0 || static_cast<size_t>(count) > (fBytes.size() - fPosition) / 2) {
    fFailed = true;
    return;
  }
  units.reserve(static_cast<size_t>(count));
  for (int32 i = 0; i < count; ++i) {
    uint16 value = 0;
    Xfer(&value, sizeof value);
    units.push_back(static_cast<char16_t>(value));
  }
}

void MemoryStream::XferPMString(PMString& text) {
  std::u16string units = text.GetUTF16();
  XferUnits(units);
  if (fReading) {
    text = PMString(std::move(units));
    text.SetTranslatable(kFalse);
  }
}

void MemoryStream::XferWideString(WideString& text) {
  std::u16string units = text.GetUTF16();
  XferUnits(units);
  if (fReading) text = WideString(std::move(units));
}

// Unlike Xfer, this accepts a short read: asked for 8 bytes with 5 left, it returns 5 and sets no
// failure.
int32 MemoryStream::ReadBytes(uint8* buffer, int32 count) {
  if (!fReading || !buffer || count <= 0 || fPosition >= fBytes.size()) return 0;
  const size_t n = std::min(static_cast<size_t>(count), fBytes.size() - fPosition);
  std::memcpy(buffer, fBytes.data() + fPosition, n);
  fPosition += n;
  return static_cast<int32>(n);
}

bool16 MemoryStream::SeekTo(int64 position) {
  if (!fReading) return kFalse;
  // Clamping keeps the position within the size, which the subtractions in Xfer and XferUnits rely
  // on.
  fPosition = position <= 0 ? 0 : std::min(static_cast<size_t>(position), fBytes.size());
  return kTrue;
}

int32 MemoryStream::WriteBytes(const uint8* buffer, int32 count) {
  if (fReading || !buffer || count <= 0) return 0;
  fBytes.insert(fBytes.end(), buffer, buffer + count);
  return count;
}

}  // namespace host
