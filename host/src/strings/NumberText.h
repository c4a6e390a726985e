// Number texts shared by PMString and stringnumeric.
#pragma once

#include <string>

#include "HostTypes.h"

namespace host {

// Decimal text of a real with a '.' point; see PMString::AppendNumber.
std::string FormatReal(double value, int32 precision, bool keepTrailingZeros, bool showPlusSign);

// Reads a decimal real at the start of the text after leading white space: optional sign, digits
// with an optional point, an optional exponent. Returns how many code units were used (white
// space included), 0 when the text holds no number there.
std::size_t ParseRealPrefix(const std::u16string& text, double& value);

}  // namespace host
