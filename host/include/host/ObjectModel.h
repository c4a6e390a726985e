// The stand-in's object model: the implementations registered by the host and by plug-ins, the
// boss table that says which class has which interfaces served by which implementation (what a
// plug-in's resource file defines), and the objects (bosses) made from it.
//
// A boss builds an implementation the first time one of its interfaces is asked for, through the
// implementation's registered construct function, in memory of the registered size; it destroys
// its implementations (destroy function, then the memory) when it goes away. Classes can still
// gain interfaces (AddInterfaces) after objects of them exist; the objects see them at the next
// query.
#pragma once

#include <map>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "IDataBase.h"
#include "IObjectModel.h"
#include "IPMUnknown.h"
#include "UIDRef.h"

#pragma GCC visibility push(default)

namespace host {

// One call of the object model's registration operation, as it was made.
struct RegistrationRecord {
  PluginID plugin;
  ImplementationID implementation;
  ConstructImplFunc construct = nullptr;
  DestructImplFunc destroy = nullptr;
  SizeImplFunc size = nullptr;
  ReadWriteImplFunc readWrite = nullptr;
  void* reserved1 = nullptr;
  void* reserved2 = nullptr;
  bool accepted = false;  // false: refused (duplicate id or missing function)
};

// One interface of a class: the interface id and the implementation serving it.
struct InterfaceBinding {
  PMIID interfaceID;
  ImplementationID implementation;
};

// One class of the boss table. The interfaces of its parent class (and the parent's parent ...)
// belong to it too; its own binding wins for an interface id that both have.
struct ClassDefinition {
  ClassID id;
  ClassID parent;  // kInvalidClass: none
  std::vector<InterfaceBinding> interfaces;
};

class Boss;

// What the object model knows of a class for making its objects: whether it can be made (as of
// the generation noted), and how much room its objects took, learned from those made: the records
// of implementations and the bytes of implementations (each rounded up to 16), each the most
// that one object took, within a limit.
//
// It also keeps, for the same generation, the implementation of each interface of the class asked
// for so far (kInvalidImpl and no record: the class has none), so that making an object and
// building its implementations looks nothing up in the boss table while nothing changed.
struct ResolvedInterface {
  PMIID interfaceID;
  ImplementationID implementation;
  const RegistrationRecord* record;  // null: no implementation registered (or none bound)
};
struct BossClassInfo {
  uint64_t generation = 0;
  bool defined = false;
  bool uncreatable = false;
  uint16 parts = 0;
  uint32 store = 0;
  std::vector<ResolvedInterface> resolved;  // in the order first asked for
};

class ObjectModel {
 public:
  ObjectModel();
  ~ObjectModel();
  ObjectModel(const ObjectModel&) = delete;
  ObjectModel& operator=(const ObjectModel&) = delete;

  // ---- Implementations ----
  // The registration operation of IObjectModel: every call is recorded, in order.
  bool Register(const RegistrationRecord& record);
  const std::vector<RegistrationRecord>& RegistrationLog() const { return fLog; }
  // Registers one of the host's own implementations; not recorded in the log.
  bool RegisterHostImplementation(ImplementationID implementation, ConstructImplFunc construct,
                                  DestructImplFunc destroy, SizeImplFunc size,
                                  ReadWriteImplFunc readWrite = nullptr);
  const RegistrationRecord* FindImplementation(ImplementationID implementation) const;

  // ---- Boss table ----
  // Defines a class; answers false (changing nothing) when it is already defined.
  bool DefineClass(const ClassDefinition& definition);
  // Adds interfaces to a class defined before or later (a plug-in's add-in to a host class). An
  // interface id the class binds already is bound anew.
  void AddInterfaces(ClassID classID, const std::vector<InterfaceBinding>& interfaces);
  bool HasClass(ClassID classID) const;
  // Every interface of the class, own bindings and add-ins first, then the parents'.
  std::vector<InterfaceBinding> InterfacesOf(ClassID classID) const;
  ImplementationID ImplementationFor(ClassID classID, PMIID interfaceID) const;  // kInvalidImpl: none
  // The defined classes (with or without parent) that have the interface, in class id order.
  std::vector<ClassID> ClassesWith(PMIID interfaceID) const;
  // The same classes in the order they were defined (the host's, then each plug-in's in the
  // order of its resource file).
  std::vector<ClassID> ClassesWithInDefinitionOrder(PMIID interfaceID) const;

  // ---- Objects ----
  // A new object of the class in no database, as its interface with one reference; null when the
  // class is unknown or lacks the interface (the object is then gone again).
  IPMUnknown* CreateObject(ClassID classID, PMIID interfaceID);
  // A new object owned by its maker (a database, the session): it starts without references and
  // stays when they all are released; the owner calls Boss::Discard to end it.
  Boss* NewOwnedBoss(ClassID classID, IDataBase* db = nullptr, UID uid = kInvalidUID);
  // The object of a database's UID whose object is made only while it is asked for
  // (IDataBase::NewUIDMadeWhenAsked): it starts without references and goes with the last one,
  // unless it came to hold something of its own first (Boss::Keep).
  Boss* NewBossWhenAsked(ClassID classID, IDataBase* db, UID uid);

  // ---- Fault injection ----
  // Objects of the class made from now on, and those that exist, lack the interface.
  void RemoveInterfaceFromClass(ClassID classID, PMIID interfaceID);
  // Asked of every object's every question: answered at once while no interface was removed.
  bool IsRemovedFromClass(ClassID classID, PMIID interfaceID) const {
    return !fRemoved.empty() && fRemoved.count({classID, interfaceID}) != 0;
  }
  // Commands of the class fail when processed, with the code; kSuccess: they do not.
  void SetCommandFailure(ClassID commandClass, ErrorCode code) { fFailingCommands[commandClass] = code; }
  bool HasCommandFailures() const { return !fFailingCommands.empty(); }
  ErrorCode CommandFailure(ClassID commandClass) const {
    auto it = fFailingCommands.find(commandClass);
    return it == fFailingCommands.end() ? kSuccess : it->second;
  }
  void SetCreationFailure(ClassID classID) {
    fUncreatable.insert(classID);
    Changed();
  }
  // Changes with every change of the classes, their interfaces, the implementations and the
  // faults injected into classes, and differs between object models: what is worked out from
  // them stays valid while it is the same.
  uint64_t Generation() const { return fGeneration; }
  bool CreationFails(ClassID classID) const { return fUncreatable.count(classID) != 0; }

 private:
  void Changed();
  friend class Boss;
  // The implementation of a class's interface and its registration (null: none), kept in the
  // class's entry: what building an implementation asks for. The entry is brought up to date first.
  ResolvedInterface Resolve(BossClassInfo& info, ClassID classID, PMIID interfaceID);
  // The class's entry, its answers brought up to date.
  BossClassInfo& InfoOf(ClassID classID);
  // The entry brought up to date after a change of the classes, implementations or faults.
  BossClassInfo& Refresh(BossClassInfo& info, ClassID classID);
  Boss* MakeBoss(ClassID classID, BossClassInfo& info, IDataBase* db, UID uid, bool owned);

  std::map<ImplementationID, RegistrationRecord> fImplementations;
  std::vector<RegistrationRecord> fLog;
  std::map<ClassID, ClassDefinition> fClasses;
  std::vector<ClassID> fDefinitionOrder;
  std::map<ClassID, std::vector<InterfaceBinding>> fAddIns;  // for classes not (yet) defined
  std::set<std::pair<ClassID, PMIID>> fRemoved;
  std::map<ClassID, ErrorCode> fFailingCommands;
  std::set<ClassID> fUncreatable;
  uint64_t fGeneration = 0;
  // Worked out on first use and kept until the next change: the implementation of a class's
  // interface, and the classes that have an interface (in definition order).
  mutable std::map<std::pair<ClassID, PMIID>, ImplementationID> fImplementationFor;
  mutable std::map<PMIID, std::vector<ClassID>> fClassesWith;
  // Never erased: objects keep pointers to their class's entry.
  std::unordered_map<uint32, BossClassInfo> fClassInfo;
  // The entries of the classes used last, by class id: (class id, entry), a class id of 0 none.
  static constexpr size_t kRecentClasses = 64;
  std::pair<uint32, BossClassInfo*> fRecentClasses[kRecentClasses] = {};
};

// An object: a class, its implementations (built when first asked for) and a reference count.
//
// A boss is one block of memory: the object, room for the records of its built implementations
// and room for the implementations themselves, as much as the objects of its class built before it
// took (learned per class, within a limit); what does not fit goes on the heap. So an object whose
// class's objects build the same implementations is one allocation, made and freed at once.
class Boss final : public IPMUnknown {
 public:
  IPMUnknown* QueryInterface(PMIID interfaceID) const override;
  void AddRef() const override { ++fRefCount; }
  void Release() const override;

  ClassID GetClass() const { return fClass; }
  UIDRef GetUIDRef() const { return UIDRef(fDB, fUID); }
  IDataBase* GetDataBase() const { return fDB; }
  UID GetUID() const { return fUID; }
  int32 GetRefCount() const { return fRefCount; }

  // Changed-state of the object: set by PreDirty of one of its persistent implementations.
  bool IsDirty() const { return fDirty; }
  void ClearDirty() { fDirty = false; }
  void MarkDirty();

  // Streams every persistent implementation of the object in the order of the class's
  // interfaces (each through its registration's persistence function, with its implementation
  // id), building the implementations that are not built yet.
  void ReadWrite(IPMStream* stream);

  // Fault injection: from now on the object answers null for the interface.
  void RemoveInterface(PMIID interfaceID);

  // The implementations built so far: interface id and implementation id, in building order.
  std::vector<InterfaceBinding> BuiltInterfaces() const;

  // Ends an owned object: it is destroyed now when nobody holds a reference, otherwise when the
  // last reference is released.
  void Discard();
  // The object model is going away: no implementation can be built any more.
  void DetachFromObjectModel() { fModel = nullptr; }

  // Set by a subject when the object's observer attaches to it: the object is then taken out of
  // the subjects it observes when it goes (an object that never observed has nothing to undo).
  // An object made when asked for is kept from then on.
  void NoteObserving() const {
    fObserving = true;
    Keep();
  }
  // An object made only while it is asked for (ObjectModel::NewBossWhenAsked) stays with its
  // database from now on, as the database's other objects do: it holds something that is not in
  // the document's state (an observer, an interface removed from it, a change of a persistent
  // implementation). Nothing for any other object.
  void Keep() const;
  bool IsMadeWhenAsked() const { return fMadeWhenAsked; }

  // Objects are made by the object model only and end through Release or Discard.
  static void operator delete(void* memory) { ::operator delete(memory); }

 private:
  friend class ObjectModel;
  Boss(ObjectModel* model, ClassID classID, IDataBase* db, UID uid, bool owned, BossClassInfo* info, size_t parts,
       size_t store);
  ~Boss() override;
  // Ends the object and frees its block.
  void Destroy() const;

  // The record of one built implementation. The implementation's memory is in the object's room
  // (the implementation lies inside it); the memory of one that did not fit is kept apart
  // (HeapMemory in ObjectModel.cpp), as few are.
  struct Part {
    PMIID interfaceID;
    ImplementationID implementation;
    IPMUnknown* object;
    DestructImplFunc destroy;
  };
  IPMUnknown* Build(PMIID interfaceID) const;
  void* Room(size_t size) const;        // memory for an implementation of the size
  void AddPart(const Part& part) const;
  bool OwnsMemory(const void* memory) const;
  Part* InlineParts() const;  // the records' room in the object's block
  static size_t BlockSize(size_t parts, size_t store);  // of an object's block
  char* Store() const;        // the implementations' room in the object's block
  bool IsRemoved(PMIID interfaceID) const;
  // Ends the implementation of the record and gives back its memory.
  void EndPart(const Part& part) const;

  // Kept small: a database's objects are many, and each is made and read through its block.
  ObjectModel* fModel;
  BossClassInfo* fInfo;  // of the class, kept by the object model (used while fModel is set)
  IDataBase* fDB;
  mutable Part* fParts;  // in the object's room, or on the heap when they outgrew it
  // The objects alive in the process, linked in the order they were made.
  const Boss* fPreviousLive = nullptr;
  const Boss* fNextLive = nullptr;
  ClassID fClass;
  UID fUID;
  mutable int32 fRefCount = 0;
  uint32 fStoreSize;
  mutable uint32 fStoreUsed = 0;
  mutable uint32 fStoreWanted = 0;  // the implementations' sizes built, wherever they went
  mutable uint16 fPartCount = 0;
  mutable uint16 fPartCapacity;
  uint16 fInlineParts;
  bool fOwned : 1;
  bool fDirty : 1;
  bool fDiscarded : 1;
  mutable bool fObserving : 1;
  bool fHasRemoved : 1;  // RemoveInterface was called: its interfaces are kept apart (RemovedOf)
  mutable bool fMadeWhenAsked : 1;  // goes with its last reference and leaves its database's slot
  friend struct LiveList;
};

// The boss of any interface; null for null.
Boss* BossOf(const IPMUnknown* anyInterface);
// The object an implementation was built on, from the boss its construct function was given;
// null when that is no object of the object model.
inline Boss* AsBoss(const IPMUnknown* boss) {
  return boss && typeid(*boss) == typeid(Boss) ? static_cast<Boss*>(const_cast<IPMUnknown*>(boss)) : nullptr;
}

// Objects alive and references held on them, over all objects of the process. A test that has
// released everything sees HeldReferences() == 0.
int32 LiveObjectCount();
int32 HeldReferences();
// One line per object that has references held (class, database, UID, count), for messages.
std::string DescribeHeldReferences();

// Helpers to register a host implementation class T (constructible from its boss).
template <class T>
IPMUnknown* ConstructHostImpl(void* memory, IPMUnknown* boss) {
  return memory ? new (memory) T(boss) : nullptr;
}
template <class T>
void DestroyHostImpl(IPMUnknown* object) {
  static_cast<T*>(object)->~T();
}
template <class T>
int32 SizeOfHostImpl() {
  return static_cast<int32>(sizeof(T));
}
template <class T>
bool RegisterHostImpl(ObjectModel& model, ImplementationID implementation, ReadWriteImplFunc readWrite = nullptr) {
  return model.RegisterHostImplementation(implementation, &ConstructHostImpl<T>, &DestroyHostImpl<T>,
                                          &SizeOfHostImpl<T>, readWrite);
}

}  // namespace host

#pragma GCC visibility pop
