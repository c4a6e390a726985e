// Smart pointer over one interface: it releases the reference it holds when it goes away.
//
//   InterfacePtr<ISubject> subject(item, kSubjectIID);   // queries; null when absent
//   InterfacePtr<IFoo> foo(pointerWithAReference);       // adopts a reference already held
//   InterfacePtr<IBar> bar(uidRef, kBarIID);             // instantiates from a database
#pragma once

#include <type_traits>
#include <utility>

#include "IPMUnknown.h"
#include "UIDRef.h"

#pragma GCC visibility push(default)

template <class T>
class InterfacePtr {
 public:
  InterfacePtr() = default;
  // Adopts p: the reference it carries now belongs to this pointer.
  explicit InterfacePtr(T* p) : fP(p) {}
  InterfacePtr(const IPMUnknown* object, PMIID interfaceID)
      : fP(object ? static_cast<T*>(object->QueryInterface(interfaceID)) : nullptr) {}
  // Queries the interface's default id (T::kDefaultIID).
  explicit InterfacePtr(const IPMUnknown* object) : InterfacePtr(object, PMIID(T::kDefaultIID)) {
    // An interface without a kDefaultIID of its own would query the boss itself.
    static_assert(std::is_same_v<T, IPMUnknown> || PMIID(T::kDefaultIID) != kIPMUnknownIID,
                  "the interface declares no kDefaultIID of its own");
  }
  InterfacePtr(const UIDRef& ref, PMIID interfaceID)
      : fP(static_cast<T*>(InstantiateUIDRef(ref, interfaceID))) {}
  InterfacePtr(IDataBase* db, UID uid, PMIID interfaceID) : InterfacePtr(UIDRef(db, uid), interfaceID) {}

  InterfacePtr(const InterfacePtr& other) : fP(other.fP) {
    if (fP) fP->AddRef();
  }
  InterfacePtr(InterfacePtr&& other) noexcept : fP(std::exchange(other.fP, nullptr)) {}
  InterfacePtr& operator=(const InterfacePtr& other) {
    if (this != &other) {
      if (other.fP) other.fP->AddRef();
      reset(other.fP);
    }
    return *this;
  }
  InterfacePtr& operator=(InterfacePtr&& other) noexcept {
    if (this != &other) reset(std::exchange(other.fP, nullptr));
    return *this;
  }
  ~InterfacePtr() {
    if (fP) fP->Release();
  }

  T* get() const { return fP; }
  T* operator->() const { return fP; }
  operator T*() const { return fP; }  // NOLINT: like the host's
  explicit operator bool() const { return fP != nullptr; }

  // Gives up the reference without releasing it.
  T* forget() { return std::exchange(fP, nullptr); }
  // Releases the reference held and adopts p.
  void reset(T* p = nullptr) {
    T* old = std::exchange(fP, p);
    if (old) old->Release();
  }

 private:
  T* fP = nullptr;
};

#pragma GCC visibility pop
