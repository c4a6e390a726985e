// The host's string for XML and story text: UTF-16 code units like PMString, without
// translation. Positions and lengths count UTF-16 code units.
#pragma once

#include <string>

#include "HostTypes.h"

#pragma GCC visibility push(default)

class IPMStream;
class PMString;

class WideString {
 public:
  WideString() = default;
  WideString(const char* utf8);       // NOLINT: implicit like the host's
  WideString(const char16_t* utf16);  // NOLINT
  explicit WideString(std::u16string utf16);
  explicit WideString(const std::string& utf8);
  explicit WideString(const std::wstring& text);  // UTF-32 code points, transcoded
  explicit WideString(const PMString& text);

  int32 CharCount() const { return static_cast<int32>(fText.size()); }
  int32 NumUTF16TextChars() const { return CharCount(); }
  bool16 IsEmpty() const { return fText.empty() ? kTrue : kFalse; }
  bool empty() const { return fText.empty(); }
  void clear() { fText.clear(); }

  UTF16TextChar operator[](int32 index) const;  // 0 outside the text
  const std::u16string& GetUTF16() const { return fText; }
  std::string GetUTF8String() const;
  std::wstring GetWString() const;  // UTF-32; unpaired surrogates become U+FFFD

  WideString& Append(const WideString& text);
  // One code point; beyond the basic plane it becomes a surrogate pair.
  WideString& Append(UTF32TextChar codePoint);
  void ToLower();

  int32 IndexOf(const WideString& text, int32 start = 0) const;  // -1 when absent
  int32 Compare(bool16 caseSensitive, const WideString& other) const;

  // Reads the string from or writes it to the stream, in the stream's string form.
  void ReadWrite(IPMStream* stream);

  WideString& operator+=(const WideString& text) { return Append(text); }
  friend bool operator==(const WideString& a, const WideString& b) { return a.fText == b.fText; }
  friend bool operator!=(const WideString& a, const WideString& b) { return a.fText != b.fText; }
  friend bool operator<(const WideString& a, const WideString& b) { return a.fText < b.fText; }
  friend WideString operator+(WideString a, const WideString& b) { return a.Append(b); }

 private:
  std::u16string fText;
};

#pragma GCC visibility pop
