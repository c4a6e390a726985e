/*
 * Keeps text as UTF-16 and hands conversions to the Unicode functions and searching, comparing and
 * lowering to host::text. It follows the same rules as PMString for null pointers and indexes but
 * carries no translation flags, so building one from a PMString takes the text alone.
 */
#include "WideString.h"

#include <utility>

#include "IPMStream.h"
#include "PMString.h"
#include "TextOps.h"
#include "host/Unicode.h"

WideString::WideString(const char* utf8) : fText(host::Utf8ToUtf16(utf8 ? utf8 : "")) {}
WideString::WideString(const char16_t* utf16) : fText(utf16 ? utf16 : u"") {}
WideString::WideString(std::u16string utf16) : fText(std::move(utf16)) {}
WideString::WideString(const std::string& utf8) : fText(host::Utf8ToUtf16(utf8)) {}
WideString::WideString(const std::wstring& text) : fText(host::WStringToUtf16(text)) {}
WideString::WideString(const PMString& text) : fText(text.GetUTF16()) {}

UTF16TextChar WideString::operator[](int32 index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= fText.size()) return 0;
  return fText[static_cast<std::size_t>(index)];
}

std::string WideString::GetUTF8String() const { return host::Utf16ToUtf8(fText); }
std::wstring WideString::GetWString() const { return host::Utf16ToWString(fText); }

WideString& WideString::Append(const WideString& text) {
  fText += text.fText;
  return *this;
}

// Takes a whole code point, so it may add two units. A surrogate or a value beyond U+10FFFF is
// added as the replacement character.
WideString& WideString::Append(UTF32TextChar codePoint) {
  fText += host::Utf32ToUtf16(std::u32string(1, codePoint));
  return *this;
}

void WideString::ToLower() { host::text::ToLower(fText); }

// Positions count code units, so a character beyond U+FFFF moves later results by two.
int32 WideString::IndexOf(const WideString& text, int32 start) const {
  return host::text::IndexOf(fText, text.fText, start);
}

int32 WideString::Compare(bool16 caseSensitive, const WideString& other) const {
  return host::text::Compare(fText, other.fText, caseSensitive != 0);
}

void WideString::ReadWrite(IPMStream* stream) {
  if (stream) stream->XferWideString(*this);
}
