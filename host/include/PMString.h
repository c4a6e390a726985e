// The host's everyday string: UTF-16 code units, a translatable flag and translation through the
// host's string table (see host/StringTable.h). Positions and lengths count UTF-16 code units.
#pragma once

#include <string>
#include <string_view>

#include "HostTypes.h"
#include "PMReal.h"

#pragma GCC visibility push(default)

class IPMStream;
class WideString;

class PMString {
 public:
  // Which white space StripWhiteSpace removes. White space is blank, tab, line feed, vertical tab,
  // form feed, carriage return and no-break space (U+00A0).
  enum WhiteSpaceType : int32 {
    kLeadingWhiteSpace = 0,
    kTrailingWhiteSpace = 1,
    kLeadingAndTrailingWhiteSpace = 2,
    kAllWhiteSpace = 3,
  };

  // Texts are translatable when made; texts built at run time are marked not translatable by
  // their makers.
  PMString() = default;
  PMString(const char* utf8);  // NOLINT: implicit like the host's
  PMString(const char* utf8, bool16 translatable);
  PMString(const char16_t* utf16);  // NOLINT
  explicit PMString(std::u16string utf16);
  explicit PMString(const std::string& utf8);
  explicit PMString(const std::wstring& text);  // UTF-32 code points, transcoded
  explicit PMString(const WideString& text);

  // Size.
  int32 CharCount() const { return static_cast<int32>(fText.size()); }
  int32 NumUTF16TextChars() const { return CharCount(); }
  bool16 IsEmpty() const { return fText.empty() ? kTrue : kFalse; }
  void clear() { fText.clear(); }

  // Contents. operator[] gives 0 outside the text.
  UTF16TextChar operator[](int32 index) const;
  const std::u16string& GetUTF16() const { return fText; }
  std::string GetUTF8String() const;
  std::wstring GetWString() const;  // UTF-32; unpaired surrogates become U+FFFD

  // Translation. Translate replaces the text (taken as the key) by the string table's text for it
  // once, when the string is translatable and not yet translated; the table maps a key it does
  // not hold to the key itself.
  void SetTranslatable(bool16 translatable) { fTranslatable = translatable != 0; }
  bool16 IsTranslatable() const { return fTranslatable ? kTrue : kFalse; }
  bool16 HasTranslated() const { return fTranslated ? kTrue : kFalse; }
  void Translate();
  // Makes the text a key: the text, translatable and not yet translated.
  void SetKey(const PMString& key);

  // Changes. Positions outside the text are clamped to it.
  PMString& Append(const PMString& text);
  PMString& Append(UTF16TextChar unit);
  PMString& AppendNumber(int32 number);
  // Decimal text of a real number with a '.' point. precision -1 gives the shortest text that
  // reads back to the same double; precision n >= 0 rounds to n digits after the point. Trailing
  // zeros after the point (and a lone point) are dropped unless keepTrailingZeros is set;
  // showPlusSign puts "+" before numbers above zero. Negative zero is written as 0.
  PMString& AppendNumber(double number, int32 precision = -1, bool16 keepTrailingZeros = kFalse,
                         bool16 showPlusSign = kFalse);
  void Insert(const PMString& text, int32 position = 0);
  void Remove(int32 position = 0, int32 count = 1);
  void ToLower();
  void StripWhiteSpace(WhiteSpaceType type = kLeadingAndTrailingWhiteSpace);

  // Searching; -1 when the text does not occur. An empty text occurs at the start position.
  int32 IndexOf(const PMString& text, int32 start = 0) const;
  int32 IndexOf(UTF16TextChar unit, int32 start = 0) const;
  // The last occurrence beginning at or before start (-1: anywhere).
  int32 LastIndexOf(const PMString& text, int32 start = -1) const;
  int32 LastIndexOf(UTF16TextChar unit, int32 start = -1) const;
  // count code units from position (count -1: to the end); empty when position is outside the
  // text. The piece is translatable like any new string.
  PMString Substring(int32 position, int32 count = -1) const;

  // Numbers. GetAsNumber reads an optional sign and decimal digits after leading white space and
  // stops at the first other character ("12.5" gives 12); GetAsDouble reads a decimal real
  // ("1.5e3", ".5") the same way. Without any digit the result is 0 and *error is set to
  // kFailure; otherwise *error is kSuccess. Values beyond int32 are clamped to its range.
  int32 GetAsNumber(int32* error = nullptr) const;
  double GetAsDouble(int32* error = nullptr) const;

  // Comparison: negative, zero or positive. Without case both texts are folded by ToLower first.
  int32 Compare(bool16 caseSensitive, const PMString& other) const;
  bool16 IsEqual(const PMString& other, bool16 caseSensitive = kTrue) const {
    return Compare(caseSensitive, other) == 0 ? kTrue : kFalse;
  }

  // Reads the string from or writes it to the stream, in the stream's string form.
  void ReadWrite(IPMStream* stream);

  PMString& operator+=(const PMString& text) { return Append(text); }
  PMString& operator+=(UTF16TextChar unit) { return Append(unit); }

  // Equality and order look at the text only, never at the translation flags.
  friend bool operator==(const PMString& a, const PMString& b) { return a.fText == b.fText; }
  friend bool operator!=(const PMString& a, const PMString& b) { return a.fText != b.fText; }
  friend bool operator<(const PMString& a, const PMString& b) { return a.fText < b.fText; }
  friend PMString operator+(PMString a, const PMString& b) { return a.Append(b); }

 private:
  std::u16string fText;
  bool fTranslatable = true;
  bool fTranslated = false;
};

// The empty string, for parameters that are left out.
extern const PMString kNullString;

// The host's string utilities.
namespace StringUtils {
// Replaces "^1" .. "^6" in the text by the parameters (a left-out parameter is the empty text).
// Replacement text is not searched again.
void ReplaceStringParameters(PMString* text, const PMString& p1 = kNullString,
                             const PMString& p2 = kNullString, const PMString& p3 = kNullString,
                             const PMString& p4 = kNullString, const PMString& p5 = kNullString,
                             const PMString& p6 = kNullString);
}  // namespace StringUtils

#pragma GCC visibility pop
