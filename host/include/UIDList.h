// An ordered list of objects of one database. A list made without a database is in the "no
// database" state: GetDataBase() is null and nothing can be appended until it has one.
#pragma once

#include "UIDRef.h"

#pragma GCC visibility push(default)

// Lists of up to kInlineUIDs items (most are of one item: a command's target, a new frame) keep
// their UIDs inside the object and never allocate; longer ones move them to the heap.
class UIDList {
 public:
  static constexpr int32 kInlineUIDs = 2;

  UIDList() = default;  // no database, empty
  explicit UIDList(IDataBase* db) : fDB(db) {}
  // One item: the object of ref (empty, no database, for kInvalidUIDRef).
  explicit UIDList(const UIDRef& ref) : fDB(ref.GetDataBase()) {
    if (ref.IsValid()) fData[fSize++] = ref.GetUID();
  }
  // One item: the object of the interface's boss.
  explicit UIDList(const IPMUnknown* anyInterface) : UIDList(::GetUIDRef(anyInterface)) {}

  UIDList(const UIDList& other) : fDB(other.fDB) { CopyItems(other); }
  // other keeps its database and is left empty.
  UIDList(UIDList&& other) noexcept : fDB(other.fDB) { TakeItems(other); }
  UIDList& operator=(const UIDList& other) {
    if (this != &other) {
      fDB = other.fDB;
      CopyItems(other);
    }
    return *this;
  }
  // other keeps its database and is left empty.
  UIDList& operator=(UIDList&& other) noexcept {
    if (this != &other) {
      fDB = other.fDB;
      FreeHeap();
      TakeItems(other);
    }
    return *this;
  }
  ~UIDList() { FreeHeap(); }

  IDataBase* GetDataBase() const { return fDB; }
  int32 Length() const { return fSize; }
  bool16 IsEmpty() const { return fSize == 0 ? kTrue : kFalse; }
  // The UID at index; kInvalidUID outside the list.
  UID At(int32 index) const { return (index >= 0 && index < fSize) ? fData[index] : kInvalidUID; }
  UID operator[](int32 index) const { return At(index); }
  // kInvalidUIDRef outside the list.
  UIDRef GetRef(int32 index) const {
    return (index >= 0 && index < fSize) ? UIDRef(fDB, fData[index]) : kInvalidUIDRef;
  }
  // Index of uid, -1 when absent.
  int32 Location(UID uid) const {
    for (int32 i = 0; i < fSize; ++i)
      if (fData[i] == uid) return i;
    return -1;
  }
  bool16 Contains(UID uid) const { return Location(uid) >= 0 ? kTrue : kFalse; }

  // Appends uid (kInvalidUID is not appended). Answers false, appending nothing, in the "no
  // database" state.
  bool16 Append(UID uid) {
    if (fDB == nullptr || uid == kInvalidUID) return kFalse;
    PushBack(uid);
    return kTrue;
  }
  // Appends ref's UID when ref is of this list's database; an empty list without a database
  // takes ref's database. Answers false when nothing was appended.
  bool16 Append(const UIDRef& ref) {
    if (!ref.IsValid()) return kFalse;
    if (fDB == nullptr && fSize == 0) fDB = ref.GetDataBase();
    if (ref.GetDataBase() != fDB) return kFalse;
    PushBack(ref.GetUID());
    return kTrue;
  }
  void Remove(int32 index) {
    if (index < 0 || index >= fSize) return;
    for (int32 i = index + 1; i < fSize; ++i) fData[i - 1] = fData[i];
    --fSize;
  }
  // Keeps the database and the room already taken.
  void Clear() { fSize = 0; }

  friend bool operator==(const UIDList& a, const UIDList& b) {
    if (a.fDB != b.fDB || a.fSize != b.fSize) return false;
    for (int32 i = 0; i < a.fSize; ++i)
      if (a.fData[i] != b.fData[i]) return false;
    return true;
  }
  friend bool operator!=(const UIDList& a, const UIDList& b) { return !(a == b); }

 private:
  bool OnHeap() const { return fData != fInline; }
  void FreeHeap() {
    if (OnHeap()) delete[] fData;
    fData = fInline;
    fCapacity = kInlineUIDs;
  }
  // Replaces the items with other's (fDB already set), reusing the room this list has when it
  // is enough.
  void CopyItems(const UIDList& other) {
    if (other.fSize > fCapacity) {
      UID* heap = new UID[static_cast<size_t>(other.fSize)];
      FreeHeap();
      fData = heap;
      fCapacity = other.fSize;
    }
    for (int32 i = 0; i < other.fSize; ++i) fData[i] = other.fData[i];
    fSize = other.fSize;
  }
  // Takes other's items (this list holds no heap room); other is left empty, inline.
  void TakeItems(UIDList& other) {
    if (other.OnHeap()) {
      fData = other.fData;
      fCapacity = other.fCapacity;
      other.fData = other.fInline;
      other.fCapacity = kInlineUIDs;
    } else {
      for (int32 i = 0; i < other.fSize; ++i) fInline[i] = other.fInline[i];
    }
    fSize = other.fSize;
    other.fSize = 0;
  }
  void PushBack(UID uid) {
    if (fSize == fCapacity) Grow();
    fData[fSize++] = uid;
  }
  // Twice the room, on the heap; out of line, as most lists never grow.
  [[gnu::noinline]] void Grow() {
    const int32 capacity = fCapacity * 2;
    UID* heap = new UID[static_cast<size_t>(capacity)];
    for (int32 i = 0; i < fSize; ++i) heap[i] = fData[i];
    FreeHeap();
    fData = heap;
    fCapacity = capacity;
  }

  IDataBase* fDB = nullptr;
  UID* fData = fInline;  // fInline, or heap room of fCapacity UIDs
  int32 fSize = 0;
  int32 fCapacity = kInlineUIDs;
  UID fInline[kInlineUIDs];
};

#pragma GCC visibility pop
