// An object in a database: the database and the object's UID. kInvalidUIDRef is the null value
// (no database, kInvalidUID).
#pragma once

#include "IDTypes.h"

#pragma GCC visibility push(default)

class IDataBase;
class IPMUnknown;

class UIDRef {
 public:
  constexpr UIDRef() = default;
  constexpr UIDRef(IDataBase* db, UID uid) : fDB(db), fUID(uid) {}

  IDataBase* GetDataBase() const { return fDB; }
  UID GetUID() const { return fUID; }
  // True when both parts are set: a database and a UID other than kInvalidUID.
  bool16 IsValid() const { return (fDB != nullptr && fUID != kInvalidUID) ? kTrue : kFalse; }

  friend bool operator==(const UIDRef& a, const UIDRef& b) { return a.fDB == b.fDB && a.fUID == b.fUID; }
  friend bool operator!=(const UIDRef& a, const UIDRef& b) { return !(a == b); }

 private:
  IDataBase* fDB = nullptr;
  UID fUID = kInvalidUID;
};

inline constexpr UIDRef kInvalidUIDRef{};

// Where an interface's boss lives; kInvalidUIDRef, null and kInvalidUID for objects that live in
// no database (commands, the session) and for a null interface.
UIDRef GetUIDRef(const IPMUnknown* anyInterface);
IDataBase* GetDataBase(const IPMUnknown* anyInterface);
UID GetUID(const IPMUnknown* anyInterface);

// The interface of the object named by ref, with a reference; null when the database has no such
// object or the object no such interface.
IPMUnknown* InstantiateUIDRef(const UIDRef& ref, PMIID interfaceID);

#pragma GCC visibility pop
