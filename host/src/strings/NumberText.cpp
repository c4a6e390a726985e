/*
 * Turns doubles into plain decimal text and back, without exponents on the way out. Writing fixes
 * the digits first and then tidies zeros and signs on the finished text. Reading copies the
 * accepted characters into an ASCII string and converts that in one go, so the grammar is decided
 * here and not by the library. Neither direction keeps state between calls.
 */
#include "NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace host {

namespace {
bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r' ||
         c == 0xA0;
}
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
}  // namespace

std::string FormatReal(double value, int32 precision, bool keepTrailingZeros, bool showPlusSign) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (precision > 40) precision = 40;  // keeps the longest text within the buffer
  char buffer[400];
  // A negative precision asks for the shortest digits that read back as the same double; otherwise
  // exactly that many digits follow the point.
  std::to_chars_result r =
      precision < 0 ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                    : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                    precision);
  std::string text(buffer, r.ptr);
  // The test for a point protects whole numbers: "2.50" becomes "2.5" and "3.00" becomes "3", but
  // "100" stays as it is.
  if (!keepTrailingZeros && text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  // No "-0": a value that rounds to zero is written without a sign.
  if (text[0] == '-' && text.find_first_not_of("0.", 1) == std::string::npos) text.erase(0, 1);
  if (showPlusSign && text[0] != '-' && text.find_first_not_of("0.") != std::string::npos) {
    text.insert(0, "+");
  }
  return text;
}

// On a return of 0 the caller's value is left untouched. For " -1.5e3x" the result is 7 and value
// becomes -1500.
std::size_t ParseRealPrefix(const std::u16string& text, double& value) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  std::string ascii;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    // A plus sign is used up but not copied, because std::from_chars accepts only a minus.
    if (text[i] == u'-') ascii.push_back('-');
    ++i;
  }
  bool digits = false;
  while (i < text.size() && IsDigit(text[i])) {
    ascii.push_back(static_cast<char>(text[i++]));
    digits = true;
  }
  if (i < text.size() && text[i] == u'.') {
    std::size_t j = i + 1;
    std::string fraction;
    while (j < text.size() && IsDigit(text[j])) fraction.push_back(static_cast<char>(text[j++]));
    if (digits || !fraction.empty()) {
      ascii += "." + fraction;
      digits = true;
      i = j;
    }
  }
  if (!digits) return 0;
  if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
    std::size_t j = i + 1;
    std::string exponent = "e";
    if (j < text.size() && (text[j] == u'+' || text[j] == u'-')) {
      exponent.push_back(static_cast<char>(text[j++]));
    }
    const std::size_t firstDigit = j;
    while (j < text.size() && IsDigit(text[j])) exponent.push_back(static_cast<char>(text[j++]));
    // An "e" without digits after it is not part of the number: "12em" uses 2 units and yields 12.
    if (j > firstDigit) {
      ascii += exponent;
      i = j;
    }
  }
  double parsed = 0.0;
  const auto r = std::from_chars(ascii.data(), ascii.data() + ascii.size(), parsed);
  if (r.ec == std::errc::result_out_of_range) {
    // Too large: the infinity of its sign; too small: zero.
    parsed = std::strtod(ascii.c_str(), nullptr);
  } else if (r.ec != std::errc()) {
    return 0;
  }
  value = parsed;
  return i;
}

}  // namespace host
