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
  // Removes the object. References still held keep its boss alive until they are released; it is
  // no longer found through this database.
  void DeleteUID(UID uid);
  bool16 IsValidUID(UID uid) const;
  ClassID GetClass(UID uid) const;  // kInvalidClass for an unknown UID
  std::vector<UID> GetUIDs() const;  // in UID order

  // The object's interface with a reference; null when there is no such object or interface.
  IPMUnknown* Instantiate(UID uid, PMIID interfaceID) const;
  host::Boss* GetBoss(UID uid) const {
    const uint32 at = uid.Get();
    return at < fObjects.size() ? fObjects[at] : nullptr;
  }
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
  // The objects by UID (UIDs are handed out in order from 1, never again): the boss of each UID
  // the database holds, null for one deleted (and for 0).
  std::vector<host::Boss*> fObjects{nullptr};
};

#pragma GCC visibility pop
