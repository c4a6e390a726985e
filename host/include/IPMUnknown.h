// The root of every interface of the object model.
//
// An object (a "boss") is a set of interfaces, each served by one implementation. Every
// interface answers QueryInterface for any interface of its boss; the answer carries one
// reference that the caller releases. AddRef and Release count references on the whole boss.
#pragma once

#include "HostIds.h"
#include "IDTypes.h"

#pragma GCC visibility push(default)

class IPMUnknown {
 public:
  enum { kDefaultIID = 306 };  // kIPMUnknownIID

  // The interface with the given id of this object's boss, with a reference added; null when the
  // boss has no such interface.
  virtual IPMUnknown* QueryInterface(PMIID interfaceID) const = 0;
  virtual void AddRef() const = 0;
  virtual void Release() const = 0;
  virtual ~IPMUnknown() = default;
};

// The class of the interface's boss; kInvalidClass for null.
ClassID GetClass(const IPMUnknown* anyInterface);

#pragma GCC visibility pop
