// A database of objects: every object in it has a UID and a class, and is made (its boss) when
// first instantiated. The session has one for its own objects (the workspace); every document
// has one.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "UIDRef.h"

#pragma GCC visibility push(default)

class IPMUnknown;
namespace host {
class Boss;
class ObjectModel;
}  // namespace host

class IDataBase {
 public:
  // A database whose objects are built by the running session's object model. name is only for
  // the journal and the shell ("session", a document's file name ...).
  explicit IDataBase(std::string name);
  IDataBase(host::ObjectModel* model, std::string name);
  ~IDataBase();
  IDataBase(const IDataBase&) = delete;
  IDataBase& operator=(const IDataBase&) = delete;

  const std::string& GetName() const { return fName; }

  // A new object of the class; kInvalidUID when the class is unknown.
  UID NewUID(ClassID classID);
  // The same for an object whose state all lies elsewhere (in a document's model): its boss is
  // made when the object is instantiated and goes when the last reference is released, unless it
  // came to hold something of its own (host::Boss::Keep). For the many small objects of a
  // document that are read now and then.
  UID NewUIDMadeWhenAsked(ClassID classID);
  // Removes the object. References still held keep its boss alive until they are released; it is
  // no longer found through this database.
  void DeleteUID(UID uid);
  bool16 IsValidUID(UID uid) const;
  ClassID GetClass(UID uid) const;  // kInvalidClass for an unknown UID
  std::vector<UID> GetUIDs() const;  // in UID order

  // The object's interface with a reference; null when there is no such object or interface.
  IPMUnknown* Instantiate(UID uid, PMIID interfaceID) const;
  // The object's boss; null when there is no such object, and for an object made when asked
  // for while nobody holds it.
  host::Boss* GetBoss(UID uid) const {
    const uint32 at = uid.Get();
    return at < fObjects.size() ? fObjects[at] : nullptr;
  }
  // Called by an object made when asked for as it goes: its UID has no boss until asked again.
  void ForgetObject(UID uid, const host::Boss* boss);
  // The database's root object: a document's database has the document there. Until set, the
  // first object the database holds.
  UID GetRootUID() const;
  void SetRootUID(UID root) { fRoot = root; }

  // Changed since the last ClearModified: a persistent implementation of one of its objects
  // called PreDirty.
  bool16 IsModified() const { return fModified ? kTrue : kFalse; }
  void SetModified() { fModified = true; }
  void ClearModified();

  // Transactions: changes made between Begin and End belong together (the stand-in keeps no undo;
  // it counts the nesting so that an End without a Begin shows). End answers false then.
  void BeginTransaction() { ++fTransactionDepth; }
  bool16 EndTransaction() {
    if (fTransactionDepth <= 0) return kFalse;
    --fTransactionDepth;
    return kTrue;
  }
  int32 GetTransactionDepth() const { return fTransactionDepth; }

  // Forgets the object model: objects made later cannot be built (the session is ending).
  void DetachFromObjectModel() { fModel = nullptr; }
  host::ObjectModel* GetObjectModel() const { return fModel; }

 private:
  host::ObjectModel* fModel;
  std::string fName;
  uint32 fNextUID = 1;
  bool fModified = false;
  int32 fTransactionDepth = 0;
  UID fRoot;
  // The class of a UID whose object is made when asked for (NewUIDMadeWhenAsked); kInvalidClass
  // for any other UID.
  ClassID WhenAskedClass(UID uid) const {
    const uint32 at = uid.Get();
    return at < fWhenAsked.size() ? fWhenAsked[at] : kInvalidClass;
  }
  // The objects by UID (UIDs are handed out in order from 1, never again): the boss of each UID
  // the database holds, null for one deleted (and for 0) and for one made when asked for that
  // nobody holds now. Made when asked for, in const calls too.
  mutable std::vector<host::Boss*> fObjects{nullptr};
  // The classes of the UIDs whose objects are made when asked for, up to the last of them.
  std::vector<ClassID> fWhenAsked;
};

#pragma GCC visibility pop
