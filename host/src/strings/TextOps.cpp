/*
 * Works on UTF-16 code units, not whole characters. Searches report -1 for no match, and
 * out-of-range positions are handled here so that callers can pass their int32 arguments straight
 * on.
 */
#include "TextOps.h"

#include "host/Unicode.h"

namespace host::text {

int32 Clamp(int32 position, std::size_t size) {
  if (position < 0) return 0;
  if (static_cast<std::size_t>(position) > size) return static_cast<int32>(size);
  return position;
}

// A start equal to the size is allowed, so an empty search text is found at the very end.
int32 IndexOf(const std::u16string& text, const std::u16string& what, int32 start) {
  if (start < 0) start = 0;
  if (static_cast<std::size_t>(start) > text.size()) return -1;
  const std::size_t at = text.find(what, static_cast<std::size_t>(start));
  return at == std::u16string::npos ? -1 : static_cast<int32>(at);
}

// A negative start searches from the end; otherwise it is the last position where a match may
// begin.
int32 LastIndexOf(const std::u16string& text, const std::u16string& what, int32 start) {
  const std::size_t from = start < 0 ? std::u16string::npos : static_cast<std::size_t>(start);
  const std::size_t at = text.rfind(what, from);
  return at == std::u16string::npos ? -1 : static_cast<int32>(at);
}

void ToLower(std::u16string& text) {
  for (char16_t& unit : text) unit = ToLowerUnit(unit);
}

// The first differing unit decides; if there is none, the shorter text comes first.
int32 Compare(const std::u16string& a, const std::u16string& b, bool caseSensitive) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t x = caseSensitive ? a[i] : ToLowerUnit(a[i]);
    const char16_t y = caseSensitive ? b[i] : ToLowerUnit(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace host::text
