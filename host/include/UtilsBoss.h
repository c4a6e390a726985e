// The utility boss: one object of the session (class kUtilsBoss) that carries utility
// interfaces; plug-ins add theirs to its class.
#pragma once

#include "IPMUnknown.h"

#pragma GCC visibility push(default)

namespace host {
// The utility boss's interface with a reference; null without a session or interface.
IPMUnknown* QueryUtilsInterface(PMIID interfaceID);
}  // namespace host

class UtilsBoss {
 public:
  // The utility interface T (by T::kDefaultIID, or the id given) with a reference; null when the
  // utility boss has none.
  template <class T>
  static T* QueryUtils(PMIID interfaceID = PMIID(T::kDefaultIID)) {
    return static_cast<T*>(host::QueryUtilsInterface(interfaceID));
  }
};

#pragma GCC visibility pop
