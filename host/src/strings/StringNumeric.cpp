#include "StringNumeric.h"

#include <cmath>
#include <limits>

#include "NumberText.h"

namespace stringnumeric {
namespace {

bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r' ||
         c == 0xA0;
}

bool OnlyBlanksFrom(const std::u16string& text, std::size_t i) {
  for (; i < text.size(); ++i) {
    if (!IsBlank(text[i])) return false;
  }
  return true;
}

// A whole-text integer within [low, high].
bool ReadInteger(const std::u16string& text, int64 low, int64 high, int64& value) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  const std::size_t first = i;
  int64 magnitude = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    magnitude = magnitude * 10 + (text[i] - u'0');
    if (magnitude > high + 1) return false;  // beyond every range read here
  }
  if (i == first || !OnlyBlanksFrom(text, i)) return false;
  const int64 result = negative ? -magnitude : magnitude;
  if (result < low || result > high) return false;
  value = result;
  return true;
}

// Whether the value's text rounded to precision digits after the point reads back as the value
// itself: a value with at most that many binary digits after the point (x * 2^n whole) has as
// many decimal digits at most, which the rounding keeps exactly. Whole numbers, halves and
// quarters take no detour through their text.
bool FitsPrecision(double value, int32 precision) {
  const double scaled = std::ldexp(value, precision < 30 ? precision : 30);
  return std::isfinite(scaled) && scaled == std::trunc(scaled);
}

}  // namespace

ErrorCode FromString(const WideString& text, int16& value) {
  int64 read = 0;
  if (!ReadInteger(text.GetUTF16(), std::numeric_limits<int16>::min(),
                   std::numeric_limits<int16>::max(), read)) {
    return kFailure;
  }
  value = static_cast<int16>(read);
  return kSuccess;
}

ErrorCode FromString(const WideString& text, int32& value) {
  int64 read = 0;
  if (!ReadInteger(text.GetUTF16(), std::numeric_limits<int32>::min(),
                   std::numeric_limits<int32>::max(), read)) {
    return kFailure;
  }
  value = static_cast<int32>(read);
  return kSuccess;
}

ErrorCode FromString(const WideString& text, PMReal& value, int32 precision) {
  double read = 0.0;
  const std::size_t used = host::ParseRealPrefix(text.GetUTF16(), read);
  if (used == 0 || !OnlyBlanksFrom(text.GetUTF16(), used)) return kFailure;
  if (precision >= 0 && FitsPrecision(read, precision)) {
    if (read == 0.0) read = 0.0;  // the text of a zero carries no sign
  } else if (precision >= 0) {
    // Rounded through its text so that large values do not overflow.
    double rounded = read;
    host::ParseRealPrefix(WideString(host::FormatReal(read, precision, false, false)).GetUTF16(),
                          rounded);
    read = rounded;
  }
  value = read;
  return kSuccess;
}

WideString ToString(double value, int32 precision) {
  return WideString(host::FormatReal(value, precision, false, false));
}

}  // namespace stringnumeric
