// The host's vector: a std::vector with the host's length and search calls.
#pragma once

#include <algorithm>
#include <vector>

#include "HostTypes.h"

#pragma GCC visibility push(default)

template <typename T>
class K2Vector : public std::vector<T> {
 public:
  using std::vector<T>::vector;

  int32 Length() const { return static_cast<int32>(this->size()); }
  // Index of the first element equal to value, -1 when none.
  int32 Location(const T& value) const {
    const auto it = std::find(this->begin(), this->end(), value);
    return it == this->end() ? -1 : static_cast<int32>(it - this->begin());
  }
};

#pragma GCC visibility pop
