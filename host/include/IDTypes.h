// Ids of the host's object model. Every id space is its own type: the same number means
// different things as a class id, an interface id or an implementation id, so an id of one space
// cannot be passed where another is expected. Numbers convert to ids implicitly, ids never
// convert back; Get() gives the number.
#pragma once

#include <cstddef>
#include <functional>

#include "HostTypes.h"

#pragma GCC visibility push(default)

template <class Space>
class IDType {
 public:
  constexpr IDType() = default;
  constexpr IDType(uint32 value) : fValue(value) {}  // NOLINT: numbers convert, other spaces do not
  constexpr uint32 Get() const { return fValue; }

  friend constexpr bool operator==(IDType a, IDType b) { return a.fValue == b.fValue; }
  friend constexpr bool operator!=(IDType a, IDType b) { return a.fValue != b.fValue; }
  friend constexpr bool operator<(IDType a, IDType b) { return a.fValue < b.fValue; }

 private:
  uint32 fValue = 0;
};

struct ClassIDSpace {};
struct InterfaceIDSpace {};
struct ImplementationIDSpace {};
struct WidgetIDSpace {};
struct ActionIDSpace {};
struct ViewIDSpace {};
struct ServiceIDSpace {};
struct PluginIDSpace {};

using ClassID = IDType<ClassIDSpace>;                    // a boss class
using PMIID = IDType<InterfaceIDSpace>;                  // an interface; also names protocols
using ImplementationID = IDType<ImplementationIDSpace>;  // a registered implementation
using WidgetID = IDType<WidgetIDSpace>;
using ActionID = IDType<ActionIDSpace>;
using ViewID = IDType<ViewIDSpace>;          // a view resource (panels, dialogs)
using ServiceID = IDType<ServiceIDSpace>;    // a service or signal
using PluginID = IDType<PluginIDSpace>;

constexpr ClassID kInvalidClass{0};
constexpr PMIID kInvalidInterfaceID{0};
constexpr ImplementationID kInvalidImpl{0};
constexpr WidgetID kInvalidWidgetID{0};
constexpr ActionID kInvalidActionID{0};
constexpr ServiceID kInvalidService{0};
constexpr PluginID kInvalidPlugin{0};

// The id of an object inside its database. 0 is no object.
class UID {
 public:
  constexpr UID() = default;
  constexpr UID(uint32 value) : fValue(value) {}  // NOLINT
  constexpr uint32 Get() const { return fValue; }
  friend constexpr bool operator==(UID a, UID b) { return a.fValue == b.fValue; }
  friend constexpr bool operator!=(UID a, UID b) { return a.fValue != b.fValue; }
  friend constexpr bool operator<(UID a, UID b) { return a.fValue < b.fValue; }

 private:
  uint32 fValue = 0;
};

constexpr UID kInvalidUID{0};

namespace std {
template <class Space>
struct hash<IDType<Space>> {
  size_t operator()(IDType<Space> id) const noexcept { return std::hash<uint32>()(id.Get()); }
};
template <>
struct hash<UID> {
  size_t operator()(UID id) const noexcept { return std::hash<uint32>()(id.Get()); }
};
}  // namespace std

#pragma GCC visibility pop
