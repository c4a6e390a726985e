/*
 * Holds text as UTF-16, so positions and counts are in code units and a character beyond U+FFFF
 * takes two. UTF-8 and wide text are converted on the way in and out; searching and comparing go
 * to host::text, and real numbers to NumberText. Two flags steer translation: the current text
 * serves as the key into one table shared by the whole process. An entry has to be set before
 * Translate runs, because a translated string is not looked up again until SetKey gives it a new
 * key.
 */
#include "PMString.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <map>
#include <utility>

#include "IPMStream.h"
#include "TextOps.h"
#include "WideString.h"
#include "host/StringTable.h"
#include "host/Unicode.h"
#include "NumberText.h"

const PMString kNullString;

namespace {

bool IsWhiteSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r' ||
         c == 0xA0;
}

// Built on first use, so it is ready even when another static object needs it during start-up.
std::map<std::u16string, std::u16string>& Table() {
  static std::map<std::u16string, std::u16string> table;
  return table;
}

}  // namespace

// A null pointer counts as empty text; it is replaced first because neither a string nor a view
// may be built from null. The other pointer constructors do the same.
PMString::PMString(const char* utf8) : fText(host::Utf8ToUtf16(utf8 ? utf8 : "")) {}
PMString::PMString(const char* utf8, bool16 translatable)
    : fText(host::Utf8ToUtf16(utf8 ? utf8 : "")), fTranslatable(translatable != 0) {}
PMString::PMString(const char16_t* utf16) : fText(utf16 ? utf16 : u"") {}
PMString::PMString(std::u16string utf16) : fText(std::move(utf16)) {}
PMString::PMString(const std::string& utf8) : fText(host::Utf8ToUtf16(utf8)) {}
PMString::PMString(const std::wstring& text) : fText(host::WStringToUtf16(text)) {}
PMString::PMString(const WideString& text) : fText(text.GetUTF16()) {}

// An index outside the text gives 0 instead of reading past the end, so a loop may run until it
// meets 0.
UTF16TextChar PMString::operator[](int32 index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= fText.size()) return 0;
  return fText[static_cast<std::size_t>(index)];
}

std::string PMString::GetUTF8String() const { return host::Utf16ToUtf8(fText); }
std::wstring PMString::GetWString() const { return host::Utf16ToWString(fText); }

// Works at most once per key. Without the fTranslated check a second call would take the
// translated text for a key and might replace it again. Only the text is copied from the result,
// so this string keeps its own flags.
void PMString::Translate() {
  if (!fTranslatable || fTranslated) return;
  fText = host::TranslationOf(*this).fText;
  fTranslated = true;
}

// Resetting fTranslated is what lets Translate run again on a string that was translated before.
void PMString::SetKey(const PMString& key) {
  fText = key.fText;
  fTranslatable = true;
  fTranslated = false;
}

PMString& PMString::Append(const PMString& text) {
  fText += text.fText;
  return *this;
}

// Adds the unit as given, without checking surrogates; a character beyond U+FFFF needs two calls,
// high half first.
PMString& PMString::Append(UTF16TextChar unit) {
  fText.push_back(unit);
  return *this;
}

PMString& PMString::AppendNumber(int32 number) {
  return Append(PMString(std::to_string(number)));
}

PMString& PMString::AppendNumber(double number, int32 precision, bool16 keepTrailingZeros,
                                 bool16 showPlusSign) {
  return Append(PMString(host::FormatReal(number, precision, keepTrailingZeros != 0,
                                          showPlusSign != 0)));
}

// A position outside the text is moved to the nearer end, so -5 inserts at the front and a too
// large one appends.
void PMString::Insert(const PMString& text, int32 position) {
  fText.insert(static_cast<std::size_t>(host::text::Clamp(position, fText.size())), text.fText);
}

void PMString::Remove(int32 position, int32 count) {
  // A negative count would turn into a huge unsigned number below and erase everything after the
  // position. A count that is merely too large stops at the end of the text.
  if (count <= 0) return;
  const auto at = static_cast<std::size_t>(host::text::Clamp(position, fText.size()));
  fText.erase(at, static_cast<std::size_t>(count));
}

void PMString::ToLower() { host::text::ToLower(fText); }

void PMString::StripWhiteSpace(WhiteSpaceType type) {
  if (type == kAllWhiteSpace) {
    std::u16string kept;
    for (char16_t c : fText) {
      if (!IsWhiteSpace(c)) kept.push_back(c);
    }
    fText = std::move(kept);
    return;
  }
  if (type == kTrailingWhiteSpace || type == kLeadingAndTrailingWhiteSpace) {
    while (!fText.empty() && IsWhiteSpace(fText.back())) fText.pop_back();
  }
  if (type == kLeadingWhiteSpace || type == kLeadingAndTrailingWhiteSpace) {
    // Counts the leading blanks first and erases them in one step, which moves the rest of the
    // text only once.
    std::size_t n = 0;
    while (n < fText.size() && IsWhiteSpace(fText[n])) ++n;
    fText.erase(0, n);
  }
}

int32 PMString::IndexOf(const PMString& text, int32 start) const {
  return host::text::IndexOf(fText, text.fText, start);
}

int32 PMString::IndexOf(UTF16TextChar unit, int32 start) const {
  return host::text::IndexOf(fText, std::u16string(1, unit), start);
}

int32 PMString::LastIndexOf(const PMString& text, int32 start) const {
  return host::text::LastIndexOf(fText, text.fText, start);
}

int32 PMString::LastIndexOf(UTF16TextChar unit, int32 start) const {
  return host::text::LastIndexOf(fText, std::u16string(1, unit), start);
}

// A negative count means up to the end. The position is checked first because substr throws when
// it lies beyond the text; here such a position gives an empty string.
PMString PMString::Substring(int32 position, int32 count) const {
  if (position < 0 || static_cast<std::size_t>(position) >= fText.size()) return PMString();
  const std::size_t n = count < 0 ? std::u16string::npos : static_cast<std::size_t>(count);
  return PMString(fText.substr(static_cast<std::size_t>(position), n));
}

// Reads the integer at the start and ignores what follows, so "12abc" gives 12 with kSuccess.
// Without a digit the result is 0 and error, if given, receives kFailure. Numbers outside int32
// are held at its limits and still count as success.
int32 PMString::GetAsNumber(int32* error) const {
  std::size_t i = 0;
  while (i < fText.size() && IsWhiteSpace(fText[i])) ++i;
  bool negative = false;
  if (i < fText.size() && (fText[i] == u'-' || fText[i] == u'+')) negative = fText[i++] == u'-';
  int64_t value = 0;
  bool digits = false;
  for (; i < fText.size() && fText[i] >= u'0' && fText[i] <= u'9'; ++i) {
    digits = true;
    // Stops adding digits once the value has passed the int32 maximum, so the int64 cannot
    // overflow, while the digits are still walked over. "-99999999999" stops at 9999999999, is
    // negated, and ends as -2147483648.
    if (value <= std::numeric_limits<int32>::max()) value = value * 10 + (fText[i] - u'0');
  }
  if (error) *error = digits ? kSuccess : kFailure;
  if (negative) value = -value;
  if (value > std::numeric_limits<int32>::max()) value = std::numeric_limits<int32>::max();
  if (value < std::numeric_limits<int32>::min()) value = std::numeric_limits<int32>::min();
  return static_cast<int32>(value);
}

double PMString::GetAsDouble(int32* error) const {
  double value = 0.0;
  const std::size_t used = host::ParseRealPrefix(fText, value);
  if (error) *error = used > 0 ? kSuccess : kFailure;
  return used > 0 ? value : 0.0;
}

void PMString::ReadWrite(IPMStream* stream) {
  if (stream) stream->XferPMString(*this);
}

int32 PMString::Compare(bool16 caseSensitive, const PMString& other) const {
  return host::text::Compare(fText, other.fText, caseSensitive != 0);
}

namespace StringUtils {

// Replaces ^1 to ^6 in a single pass: "^2 of ^1" with "a" and "b" gives "b of a". Markers inside
// an inserted parameter are not expanded, and a caret before anything else is copied as it stands.
// The result is complete before text changes, so a parameter may be the same object as text.
void ReplaceStringParameters(PMString* text, const PMString& p1, const PMString& p2,
                             const PMString& p3, const PMString& p4, const PMString& p5,
                             const PMString& p6) {
  if (!text) return;
  const PMString* params[] = {&p1, &p2, &p3, &p4, &p5, &p6};
  const std::u16string& source = text->GetUTF16();
  std::u16string result;
  for (std::size_t i = 0; i < source.size(); ++i) {
    if (source[i] == u'^' && i + 1 < source.size() && source[i + 1] >= u'1' &&
        source[i + 1] <= u'6') {
      result += params[source[i + 1] - u'1']->GetUTF16();
      ++i;
    } else {
      result.push_back(source[i]);
    }
  }
  // Changed in place so that the text keeps its translation flags.
  text->Remove(0, text->CharCount());
  text->Insert(PMString(std::move(result)), 0);
}

}  // namespace StringUtils

namespace host {

void SetTranslation(const PMString& key, const PMString& text) {
  Table()[key.GetUTF16()] = text.GetUTF16();
}

void ClearTranslations() { Table().clear(); }

// A key without an entry stands for itself, so an untranslated string shows its key and not an
// empty text.
PMString TranslationOf(const PMString& key) {
  const auto found = Table().find(key.GetUTF16());
  return PMString(found == Table().end() ? key.GetUTF16() : found->second);
}

}  // namespace host
