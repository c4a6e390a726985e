/*
 * Converts between UTF-8, UTF-16 and UTF-32 and lowers the case of single units. Malformed input
 * does not stop a conversion: what cannot be encoded becomes kReplacementCharacter and reading
 * goes on. The UTF-8 reader writes into a buffer that its caller has sized for the worst case, and
 * the string version on top of it trims the surplus. Text that starts with ASCII takes a short
 * path before the general decoding begins.
 */
#include "host/Unicode.h"

#include <algorithm>

namespace host {
namespace {

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Beyond U+FFFF the value less 0x10000 has 20 bits, split into two halves of ten. U+1F600 leaves
// 0xF600, which gives 0xD83D and 0xDE00.
void AppendUtf16(std::u16string& out, char32_t c) {
  if (IsSurrogate(c) || c > 0x10FFFF) c = kReplacementCharacter;
  if (c < 0x10000) {
    out.push_back(static_cast<char16_t>(c));
  } else {
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  }
}

}  // namespace

std::u16string Utf32ToUtf16(std::u32string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char32_t c : text) AppendUtf16(out, c);
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  // The ASCII lead (often the whole text: names, paths) is narrowed as it stands.
  std::size_t lead = 0;
  while (lead < text.size() && text[lead] < 0x80) ++lead;
  std::string out(lead, '\0');
  for (std::size_t k = 0; k < lead; ++k) out[k] = static_cast<char>(text[k]);
  if (lead == text.size()) return out;
  out.reserve(text.size());
  // Starts where the ASCII lead ended. Lead bytes carry the high bits and each following byte six
  // more: U+00E9 becomes C3 A9.
  ForEachCodePoint(text.substr(lead), [&out](char32_t c) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  });
  return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  AppendUtf8ToUtf16(out, text);
  return out;
}

void AppendUtf8ToUtf16(std::u16string& out, std::string_view text) {
  // A UTF-8 text never takes more UTF-16 units than it has bytes; a string appended to again and
  // again still grows by doubling.
  const std::size_t at = out.size();
  const std::size_t most = at + text.size();
  if (most > out.capacity()) out.reserve(std::max(most, 2 * out.capacity()));
  out.resize(most);
  // Shrinks to the units really written; what stood before position at is kept.
  out.resize(at + Utf8ToUtf16Into(text, out.data() + at));
}

// The caller must provide room for text.size() units. Returns the number written and adds no
// terminator.
std::size_t Utf8ToUtf16Into(std::string_view text, char16_t* out) {
  std::size_t i = 0;
  // The ASCII lead is widened as it stands.
  for (; i < text.size() && static_cast<unsigned char>(text[i]) < 0x80; ++i) out[i] = static_cast<char16_t>(text[i]);
  // From here on bytes read (i) and units written (n) part, since a sequence of two or more bytes
  // yields fewer units than bytes.
  std::size_t n = i;
  while (i < text.size()) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    // C0 and C1 could only begin overlong forms, and F5 upwards would pass U+10FFFF, so they match
    // no branch and length stays 0.
    if (b0 < 0x80) {
      length = 1;
      c = b0;
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
      length = 2;
      c = b0 & 0x1F;
      minimum = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      length = 3;
      c = b0 & 0x0F;
      minimum = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      length = 4;
      c = b0 & 0x07;
      minimum = 0x10000;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes could be read.
    bool valid = length != 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto b = static_cast<unsigned char>(text[i + k]);
      if ((b & 0xC0) != 0x80) {
        valid = false;
      } else {
        c = (c << 6) | (b & 0x3F);
      }
    }
    // The minimum refuses values written with more bytes than needed. E0 80 AF decodes to 0x2F,
    // below 0x800, so it is refused and its three bytes become three replacement characters.
    if (valid && (c < minimum || c > 0x10FFFF || IsSurrogate(c))) valid = false;
    if (!valid) {
      // One replacement character per byte that starts no valid sequence.
      out[n++] = static_cast<char16_t>(kReplacementCharacter);
      ++i;
      continue;
    }
    if (c < 0x10000) {
      out[n++] = static_cast<char16_t>(c);
    } else {
      c -= 0x10000;
      out[n++] = static_cast<char16_t>(0xD800 + (c >> 10));
      out[n++] = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
    i += length;
  }
  return n;
}

std::wstring Utf16ToWString(std::u16string_view text) {
  static_assert(sizeof(wchar_t) == 4, "std::wstring is expected to hold UTF-32 on this platform");
  // One pass into a string sized for the worst case (one code point per unit), then trimmed.
  std::wstring out(text.size(), L'\0');
  std::size_t n = 0;
  ForEachCodePoint(text, [&out, &n](char32_t c) { out[n++] = static_cast<wchar_t>(c); });
  out.resize(n);
  return out;
}

std::u16string WStringToUtf16(std::wstring_view text) {
  // Counted first, then written in place: no intermediate copy, no growth while writing.
  std::size_t units = text.size();
  // Adds a second unit for values that need a surrogate pair. The unsigned subtraction wraps for
  // anything below 0x10000, so one comparison tests both ends of the range. The count must match
  // what the loop below writes, or it would run past the string.
  for (wchar_t w : text) units += static_cast<std::uint32_t>(w) - 0x10000u <= 0xFFFFFu ? 1 : 0;
  std::u16string out(units, u'\0');
  char16_t* p = &out[0];
  for (wchar_t w : text) {
    auto c = static_cast<std::uint32_t>(w);
    if (c < 0xD800 || (c > 0xDFFF && c < 0x10000)) {
      *p++ = static_cast<char16_t>(c);
    } else if (c >= 0x10000 && c <= 0x10FFFF) {
      c -= 0x10000;
      *p++ = static_cast<char16_t>(0xD800 + (c >> 10));
      *p++ = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      *p++ = static_cast<char16_t>(kReplacementCharacter);  // a surrogate or beyond U+10FFFF
    }
  }
  return out;
}

// Maps one unit to one unit, so the length of a text never changes. Surrogates and letters outside
// the ranges below come back as they are.
char16_t ToLowerUnit(char16_t u) {
  if (u < 0x80) return (u >= u'A' && u <= u'Z') ? static_cast<char16_t>(u + 0x20) : u;
  // 0xD7 is the multiplication sign, which sits among the capitals but has no small form.
  if ((u >= 0xC0 && u <= 0xDE && u != 0xD7)) return static_cast<char16_t>(u + 0x20);
  if (u >= 0x100 && u <= 0x17F) {
    // Latin Extended-A pairs capitals and small letters; the pairing flips parity at 0x139.
    if (u == 0x130 || u == 0x131 || u == 0x138 || u == 0x149 || u == 0x17F) return u;
    // In these two stretches the capitals are odd, as in 0x139 to 0x13A; in the rest of the block
    // they are even, as in 0x100 to 0x101.
    if ((u >= 0x139 && u <= 0x148) || (u >= 0x179 && u <= 0x17E)) {
      return (u % 2 == 1) ? static_cast<char16_t>(u + 1) : u;
    }
    // The small form of this capital lies outside the block, in Latin-1.
    if (u == 0x178) return 0xFF;
    return (u % 2 == 0) ? static_cast<char16_t>(u + 1) : u;
  }
  // 0x3A2 is an unassigned gap in the Greek capitals.
  if (u >= 0x391 && u <= 0x3AB && u != 0x3A2) return static_cast<char16_t>(u + 0x20);
  if (u >= 0x410 && u <= 0x42F) return static_cast<char16_t>(u + 0x20);
  if (u >= 0x400 && u <= 0x40F) return static_cast<char16_t>(u + 0x50);
  return u;
}

}  // namespace host
