// The host's real number: a double with the host's name. It converts to and from double freely,
// so arithmetic and comparison are those of double.
#pragma once

#include <cmath>

#pragma GCC visibility push(default)

class PMReal {
 public:
  constexpr PMReal() = default;
  constexpr PMReal(double value) : fValue(value) {}  // NOLINT: implicit like the host's

  constexpr operator double() const { return fValue; }  // NOLINT: implicit like the host's
  constexpr double GetValue() const { return fValue; }

  PMReal& operator+=(double v) { fValue += v; return *this; }
  PMReal& operator-=(double v) { fValue -= v; return *this; }
  PMReal& operator*=(double v) { fValue *= v; return *this; }
  PMReal& operator/=(double v) { fValue /= v; return *this; }
  constexpr PMReal operator-() const { return PMReal(-fValue); }

 private:
  double fValue = 0.0;
};

inline double ToDouble(PMReal value) { return value.GetValue(); }
inline PMReal Abs(PMReal value) { return std::fabs(value.GetValue()); }

#pragma GCC visibility pop
