// Basic number types of the host's interfaces.
#pragma once

#include <cstdint>

#pragma GCC visibility push(default)

using int8 = std::int8_t;
using uint8 = std::uint8_t;
using int16 = std::int16_t;
using uint16 = std::uint16_t;
using int32 = std::int32_t;
using uint32 = std::uint32_t;
using int64 = std::int64_t;
using uint64 = std::uint64_t;

// The host's 16-bit boolean; kTrue and kFalse are its two values.
using bool16 = std::int16_t;
constexpr bool16 kTrue = 1;
constexpr bool16 kFalse = 0;

// One UTF-16 code unit and one Unicode code point.
using UTF16TextChar = char16_t;
using UTF32TextChar = char32_t;

// Error codes: 0 is success, anything else a failure.
using ErrorCode = int32;
constexpr ErrorCode kSuccess = 0;
constexpr ErrorCode kFailure = 1;

#pragma GCC visibility pop
