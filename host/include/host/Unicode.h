// Transcoding between UTF-8, UTF-16 (the host strings' code units) and UTF-32 (std::wstring on
// this platform, where wchar_t holds one code point).
//
// Malformed input never passes through unchanged: an unpaired surrogate in UTF-16, a surrogate
// or out-of-range value in UTF-32 and every byte of a malformed UTF-8 sequence become U+FFFD.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#pragma GCC visibility push(default)

namespace host {

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Whether the code point is one of Unicode's non-characters (U+FDD0 .. U+FDEF and the last two of
// every plane, U+FFFE, U+FFFF, U+1FFFE ...): XML allows them in text, but a font has no glyph for
// them and cairo takes no text that holds one.
constexpr bool IsNonCharacter(char32_t c) { return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE; }

// Calls emit(code point) for every character of the UTF-16 text: a surrogate pair is one code
// point, an unpaired surrogate U+FFFD.
template <typename Emit>
void ForEachCodePoint(std::u16string_view text, Emit emit) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(text[i + 1]) - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = kReplacementCharacter;
    }
    emit(c);
  }
}

std::u16string Utf32ToUtf16(std::u32string_view text);
std::string Utf16ToUtf8(std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view text);
// Utf8ToUtf16's units appended to out, without a string of their own.
void AppendUtf8ToUtf16(std::u16string& out, std::string_view text);
// Utf8ToUtf16's units written from out on, which has room for text.size() units (a UTF-8 text
// never takes more); how many were written.
std::size_t Utf8ToUtf16Into(std::string_view text, char16_t* out);

// std::wstring holds UTF-32 here; each converts in one pass, without an intermediate string.
std::wstring Utf16ToWString(std::u16string_view text);
std::u16string WStringToUtf16(std::wstring_view text);

// Simple case folding used by every "without case" comparison and by ToLower: Basic Latin,
// Latin-1, Latin Extended-A, Greek and Cyrillic capitals map to their small letters; every
// other code unit is left as it is.
char16_t ToLowerUnit(char16_t unit);

}  // namespace host

#pragma GCC visibility pop
