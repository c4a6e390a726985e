// An ordered list of objects of one database. A list made without a database is in the "no
// database" state: GetDataBase() is null and nothing can be appended until it has one.
#pragma once

#include <vector>

#include "UIDRef.h"

#pragma GCC visibility push(default)

class UIDList {
 public:
  UIDList() = default;  // no database, empty
  explicit UIDList(IDataBase* db) : fDB(db) {}
  // One item: the object of ref (empty, no database, for kInvalidUIDRef).
  explicit UIDList(const UIDRef& ref) : fDB(ref.GetDataBase()) {
    if (ref.IsValid()) fUIDs.push_back(ref.GetUID());
  }
  // One item: the object of the interface's boss.
  explicit UIDList(const IPMUnknown* anyInterface) : UIDList(::GetUIDRef(anyInterface)) {}

  IDataBase* GetDataBase() const { return fDB; }
  int32 Length() const { return static_cast<int32>(fUIDs.size()); }
  bool16 IsEmpty() const { return fUIDs.empty() ? kTrue : kFalse; }
  // The UID at index; kInvalidUID outside the list.
  UID At(int32 index) const {
    return (index >= 0 && index < Length()) ? fUIDs[static_cast<size_t>(index)] : kInvalidUID;
  }
  UID operator[](int32 index) const { return At(index); }
  // kInvalidUIDRef outside the list.
  UIDRef GetRef(int32 index) const {
    return (index >= 0 && index < Length()) ? UIDRef(fDB, At(index)) : kInvalidUIDRef;
  }
  // Index of uid, -1 when absent.
  int32 Location(UID uid) const {
    for (size_t i = 0; i < fUIDs.size(); ++i)
      if (fUIDs[i] == uid) return static_cast<int32>(i);
    return -1;
  }
  bool16 Contains(UID uid) const { return Location(uid) >= 0 ? kTrue : kFalse; }

  // Appends uid (kInvalidUID is not appended). Answers false, appending nothing, in the "no
  // database" state.
  bool16 Append(UID uid) {
    if (fDB == nullptr || uid == kInvalidUID) return kFalse;
    fUIDs.push_back(uid);
    return kTrue;
  }
  // Appends ref's UID when ref is of this list's database; an empty list without a database
  // takes ref's database. Answers false when nothing was appended.
  bool16 Append(const UIDRef& ref) {
    if (!ref.IsValid()) return kFalse;
    if (fDB == nullptr && fUIDs.empty()) fDB = ref.GetDataBase();
    if (ref.GetDataBase() != fDB) return kFalse;
    fUIDs.push_back(ref.GetUID());
    return kTrue;
  }
  void Remove(int32 index) {
    if (index >= 0 && index < Length()) fUIDs.erase(fUIDs.begin() + index);
  }
  void Clear() { fUIDs.clear(); }

  friend bool operator==(const UIDList& a, const UIDList& b) { return a.fDB == b.fDB && a.fUIDs == b.fUIDs; }
  friend bool operator!=(const UIDList& a, const UIDList& b) { return !(a == b); }

 private:
  IDataBase* fDB = nullptr;
  std::vector<UID> fUIDs;
};

#pragma GCC visibility pop
