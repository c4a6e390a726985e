// The host's conversions between numbers and text.
#pragma once

#include "HostTypes.h"
#include "PMReal.h"
#include "WideString.h"

#pragma GCC visibility push(default)

namespace stringnumeric {

// FromString reads the whole text as one decimal number; white space around it is allowed.
// Integers are an optional sign and digits only ("12.5" is no 16- or 32-bit integer); reals may
// have a point and an exponent ("1.5", "-.5", "2e3"). On success the value is set and kSuccess
// returned. For text that is no number - empty text, letters, anything after the number, or an
// integer outside the type's range - the value is left exactly as the caller had it and
// kFailure is returned.
ErrorCode FromString(const WideString& text, int16& value);
ErrorCode FromString(const WideString& text, int32& value);
// The real read is rounded to precision digits after the point (15 keeps every digit a real
// number text normally carries).
ErrorCode FromString(const WideString& text, PMReal& value, int32 precision = 15);

// Decimal text of the value rounded to precision digits after the point, trailing zeros after
// the point dropped: ToString(3.0, 0) is "3", ToString(0.1, 15) is "0.1". Negative precision
// gives the shortest text that reads back to the same double.
WideString ToString(double value, int32 precision);

}  // namespace stringnumeric

#pragma GCC visibility pop
