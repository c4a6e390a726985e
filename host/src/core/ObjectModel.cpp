// The object model: implementations, boss table and objects.
#include "host/ObjectModel.h"

#include <algorithm>
#include <sstream>
#include <typeinfo>

#include "CPMUnknown.h"
#include "IPMStream.h"
#include "host/Failures.h"
#include "host/Journal.h"
#include "host/Session.h"

namespace host {

namespace detail {
void ForgetObserverBoss(const Boss* boss);  // Subject.cpp
void DetachDataBases(const ObjectModel* model);  // DataBase.cpp
}

namespace {

// Generations are numbered across all object models of the process, so that no two states of any
// models share a number.
uint64_t gLastGeneration = 0;
}  // namespace

// Every object alive in the process, for the reference check: a list through the objects
// themselves, so that making and ending an object allocates nothing for it.
struct LiveList {
  static const Boss*& First() {
    static const Boss* first = nullptr;
    return first;
  }
  static const Boss*& Last() {
    static const Boss* last = nullptr;
    return last;
  }
  static size_t& Count() {
    static size_t count = 0;
    return count;
  }
  static void Add(Boss* boss) {
    boss->fPreviousLive = Last();
    boss->fNextLive = nullptr;
    if (Last())
      const_cast<Boss*>(Last())->fNextLive = boss;
    else
      First() = boss;
    Last() = boss;
    ++Count();
  }
  static void Remove(Boss* boss) {
    if (boss->fPreviousLive)
      const_cast<Boss*>(boss->fPreviousLive)->fNextLive = boss->fNextLive;
    else
      First() = boss->fNextLive;
    if (boss->fNextLive)
      const_cast<Boss*>(boss->fNextLive)->fPreviousLive = boss->fPreviousLive;
    else
      Last() = boss->fPreviousLive;
    boss->fPreviousLive = boss->fNextLive = nullptr;
    --Count();
  }
  template <class Visit>
  static void ForEach(Visit visit) {
    for (const Boss* boss = First(); boss;) {
      const Boss* next = boss->fNextLive;
      visit(boss);
      boss = next;
    }
  }
};

// ---- ObjectModel ----------------------------------------------------------------------------

ObjectModel::ObjectModel() : fGeneration(++gLastGeneration) {}

ObjectModel::~ObjectModel() {
  LiveList::ForEach([this](const Boss* boss) {
    if (boss->fModel == this) const_cast<Boss*>(boss)->DetachFromObjectModel();
  });
  detail::DetachDataBases(this);
}

bool ObjectModel::Register(const RegistrationRecord& given) {
  RegistrationRecord record = given;
  record.accepted = record.construct && record.destroy && record.size &&
                    fImplementations.find(record.implementation) == fImplementations.end();
  fLog.push_back(record);
  if (record.accepted) fImplementations.emplace(record.implementation, record);
  Changed();
  return record.accepted;
}

void ObjectModel::Changed() {
  fGeneration = ++gLastGeneration;
  fImplementationFor.clear();
  fClassesWith.clear();
  fResolved.clear();
}

bool ObjectModel::RegisterHostImplementation(ImplementationID implementation, ConstructImplFunc construct,
                                             DestructImplFunc destroy, SizeImplFunc size,
                                             ReadWriteImplFunc readWrite) {
  if (!construct || !destroy || !size || fImplementations.count(implementation)) return false;
  RegistrationRecord record;
  record.plugin = kHostPluginID;
  record.implementation = implementation;
  record.construct = construct;
  record.destroy = destroy;
  record.size = size;
  record.readWrite = readWrite;
  record.accepted = true;
  fImplementations.emplace(implementation, record);
  Changed();
  return true;
}

const RegistrationRecord* ObjectModel::FindImplementation(ImplementationID implementation) const {
  auto it = fImplementations.find(implementation);
  return it == fImplementations.end() ? nullptr : &it->second;
}

bool ObjectModel::DefineClass(const ClassDefinition& definition) {
  if (definition.id == kInvalidClass || fClasses.count(definition.id)) return false;
  ClassDefinition stored = definition;
  auto addIns = fAddIns.find(definition.id);
  if (addIns != fAddIns.end()) {
    stored.interfaces.insert(stored.interfaces.end(), addIns->second.begin(), addIns->second.end());
    fAddIns.erase(addIns);
  }
  fClasses.emplace(definition.id, std::move(stored));
  fDefinitionOrder.push_back(definition.id);
  Changed();
  return true;
}

void ObjectModel::AddInterfaces(ClassID classID, const std::vector<InterfaceBinding>& interfaces) {
  Changed();
  auto it = fClasses.find(classID);
  std::vector<InterfaceBinding>& target = it != fClasses.end() ? it->second.interfaces : fAddIns[classID];
  for (const InterfaceBinding& binding : interfaces) {
    auto same = std::find_if(target.begin(), target.end(),
                             [&](const InterfaceBinding& b) { return b.interfaceID == binding.interfaceID; });
    if (same != target.end())
      same->implementation = binding.implementation;
    else
      target.push_back(binding);
  }
}

bool ObjectModel::HasClass(ClassID classID) const { return fClasses.count(classID) != 0; }

std::vector<InterfaceBinding> ObjectModel::InterfacesOf(ClassID classID) const {
  std::vector<InterfaceBinding> result;
  std::set<ClassID> seen;  // a loop of parents ends at the first class seen twice
  for (ClassID current = classID; current != kInvalidClass && seen.insert(current).second;) {
    auto it = fClasses.find(current);
    if (it == fClasses.end()) break;
    for (const InterfaceBinding& binding : it->second.interfaces) {
      bool bound = std::any_of(result.begin(), result.end(),
                               [&](const InterfaceBinding& b) { return b.interfaceID == binding.interfaceID; });
      if (!bound) result.push_back(binding);
    }
    current = it->second.parent;
  }
  return result;
}

ImplementationID ObjectModel::ImplementationFor(ClassID classID, PMIID interfaceID) const {
  const auto key = std::make_pair(classID, interfaceID);
  const auto known = fImplementationFor.find(key);
  if (known != fImplementationFor.end()) return known->second;
  ImplementationID found = kInvalidImpl;
  for (const InterfaceBinding& binding : InterfacesOf(classID))
    if (binding.interfaceID == interfaceID) {
      found = binding.implementation;
      break;
    }
  fImplementationFor.emplace(key, found);
  return found;
}

const ObjectModel::Resolved& ObjectModel::Resolve(ClassID classID, PMIID interfaceID) const {
  const uint64_t key = (uint64_t(classID.Get()) << 32) | uint64_t(interfaceID.Get());
  auto known = fResolved.find(key);
  if (known != fResolved.end()) return known->second;
  const ImplementationID implementation = ImplementationFor(classID, interfaceID);
  return fResolved.emplace(key, Resolved{implementation, FindImplementation(implementation)}).first->second;
}

std::vector<ClassID> ObjectModel::ClassesWith(PMIID interfaceID) const {
  std::vector<ClassID> result = ClassesWithInDefinitionOrder(interfaceID);
  std::sort(result.begin(), result.end());
  return result;
}

std::vector<ClassID> ObjectModel::ClassesWithInDefinitionOrder(PMIID interfaceID) const {
  const auto known = fClassesWith.find(interfaceID);
  if (known != fClassesWith.end()) return known->second;
  std::vector<ClassID> result;
  for (ClassID classID : fDefinitionOrder)
    if (ImplementationFor(classID, interfaceID) != kInvalidImpl) result.push_back(classID);
  fClassesWith.emplace(interfaceID, result);
  return result;
}

IPMUnknown* ObjectModel::CreateObject(ClassID classID, PMIID interfaceID) {
  if (!HasClass(classID) || CreationFails(classID)) return nullptr;
  Boss* boss = new Boss(this, classID, nullptr, kInvalidUID, false);
  boss->AddRef();  // held while the interface is built
  IPMUnknown* result = boss->QueryInterface(interfaceID);
  boss->Release();  // without the interface the object goes away here
  return result;
}

Boss* ObjectModel::NewOwnedBoss(ClassID classID, IDataBase* db, UID uid) {
  if (!HasClass(classID)) return nullptr;
  return new Boss(this, classID, db, uid, true);
}

void ObjectModel::RemoveInterfaceFromClass(ClassID classID, PMIID interfaceID) {
  fRemoved.insert({classID, interfaceID});
  Changed();
}

bool ObjectModel::IsRemovedFromClass(ClassID classID, PMIID interfaceID) const {
  return fRemoved.count({classID, interfaceID}) != 0;
}

// ---- Boss -------------------------------------------------------------------------------------

Boss::Boss(ObjectModel* model, ClassID classID, IDataBase* db, UID uid, bool owned)
    : fModel(model), fClass(classID), fDB(db), fUID(uid), fOwned(owned) {
  LiveList::Add(this);
}

Boss::~Boss() {
  LiveList::Remove(this);
  detail::ForgetObserverBoss(this);
  // Implementations go in the reverse order of their building.
  while (!fParts.empty()) {
    Part part = fParts.back();
    fParts.pop_back();
    part.destroy(part.object);
    ::operator delete(part.memory);
  }
}

IPMUnknown* Boss::QueryInterface(PMIID interfaceID) const {
  if (interfaceID == kIPMUnknownIID) {
    AddRef();
    return const_cast<Boss*>(this);
  }
  if (fRemoved.count(interfaceID) || (fModel && fModel->IsRemovedFromClass(fClass, interfaceID))) return nullptr;
  for (const Part& part : fParts) {
    if (part.interfaceID == interfaceID) {
      AddRef();
      return part.object;
    }
  }
  return Build(interfaceID);
}

IPMUnknown* Boss::Build(PMIID interfaceID) const {
  if (!fModel) return nullptr;
  if (std::find(fBuilding.begin(), fBuilding.end(), interfaceID) != fBuilding.end()) return nullptr;
  const ObjectModel::Resolved& resolved = fModel->Resolve(fClass, interfaceID);
  const ImplementationID implementation = resolved.implementation;
  const RegistrationRecord* record = resolved.record;
  if (!record) return nullptr;
  int32 size = record->size();
  void* memory = ::operator new(static_cast<size_t>(std::max<int32>(size, 1)));
  AddRef();  // the reference answered; it also keeps the object while its constructor runs
  fBuilding.push_back(interfaceID);
  IPMUnknown* object = record->construct(memory, const_cast<Boss*>(this));
  fBuilding.pop_back();
  if (!object) {
    ::operator delete(memory);
    Release();
    return nullptr;
  }
  fParts.push_back(Part{interfaceID, implementation, object, memory, record->destroy, record->readWrite});
  return object;
}

void Boss::AddRef() const { ++fRefCount; }

void Boss::Release() const {
  if (fRefCount <= 0) {
    std::ostringstream message;
    message << "object of class 0x" << std::hex << fClass.Get() << " released more often than referenced";
    ReportFailure(message.str());
    return;
  }
  if (--fRefCount == 0 && (!fOwned || fDiscarded)) delete this;
}

void Boss::Discard() {
  fOwned = true;
  fDiscarded = true;
  fDB = nullptr;
  fUID = kInvalidUID;
  if (fRefCount == 0) delete this;
}

void Boss::MarkDirty() {
  fDirty = true;
  if (fDB) fDB->SetModified();
}

void Boss::ReadWrite(IPMStream* stream) {
  if (!fModel) return;
  for (const InterfaceBinding& binding : fModel->InterfacesOf(fClass)) {
    const RegistrationRecord* record = fModel->FindImplementation(binding.implementation);
    if (!record || !record->readWrite) continue;
    IPMUnknown* object = QueryInterface(binding.interfaceID);
    if (!object) continue;
    record->readWrite(object, stream, binding.implementation);
    object->Release();
  }
}

void Boss::RemoveInterface(PMIID interfaceID) { fRemoved.insert(interfaceID); }

std::vector<InterfaceBinding> Boss::BuiltInterfaces() const {
  std::vector<InterfaceBinding> result;
  for (const Part& part : fParts) result.push_back({part.interfaceID, part.implementation});
  return result;
}

Boss* BossOf(const IPMUnknown* anyInterface) {
  if (!anyInterface) return nullptr;
  IPMUnknown* boss = anyInterface->QueryInterface(kIPMUnknownIID);
  if (!boss) return nullptr;
  // Boss is final: an object of exactly its type is one, and needs no search of the hierarchy.
  Boss* result = typeid(*boss) == typeid(Boss) ? static_cast<Boss*>(boss) : dynamic_cast<Boss*>(boss);
  boss->Release();
  return result;
}

int32 LiveObjectCount() { return static_cast<int32>(LiveList::Count()); }

int32 HeldReferences() {
  int32 total = 0;
  LiveList::ForEach([&total](const Boss* boss) { total += boss->GetRefCount(); });
  return total;
}

std::string DescribeHeldReferences() {
  std::ostringstream out;
  LiveList::ForEach([&out](const Boss* boss) {
    if (boss->GetRefCount() == 0) return;
    out << "class 0x" << std::hex << boss->GetClass().Get() << std::dec << " at "
        << DescribeUIDRef(boss->GetUIDRef()) << ": " << boss->GetRefCount() << " reference(s)\n";
  });
  return out.str();
}

namespace detail {
void PreDirtyBoss(const IPMUnknown* boss, ImplementationID, bool16) {
  if (Boss* object = BossOf(boss)) object->MarkDirty();
}
}  // namespace detail

}  // namespace host

// ---- Free functions of the public headers ---------------------------------------------------------

ClassID GetClass(const IPMUnknown* anyInterface) {
  host::Boss* boss = host::BossOf(anyInterface);
  return boss ? boss->GetClass() : kInvalidClass;
}

UIDRef GetUIDRef(const IPMUnknown* anyInterface) {
  host::Boss* boss = host::BossOf(anyInterface);
  return boss ? boss->GetUIDRef() : kInvalidUIDRef;
}
IDataBase* GetDataBase(const IPMUnknown* anyInterface) { return GetUIDRef(anyInterface).GetDataBase(); }
UID GetUID(const IPMUnknown* anyInterface) { return GetUIDRef(anyInterface).GetUID(); }

IPMUnknown* InstantiateUIDRef(const UIDRef& ref, PMIID interfaceID) {
  return ref.GetDataBase() ? ref.GetDataBase()->Instantiate(ref.GetUID(), interfaceID) : nullptr;
}

IObjectModel* GetObjectModelInstance() {
  host::Boss* session = host::SessionBoss();
  if (!session) return nullptr;
  IPMUnknown* model = session->QueryInterface(kObjectModelIID);
  if (!model) return nullptr;
  model->Release();  // the session keeps the object alive
  return static_cast<IObjectModel*>(model);
}

IPMUnknown* CreateObject(ClassID classID, PMIID interfaceID) {
  host::ObjectModel* model = host::CurrentObjectModel();
  return model ? model->CreateObject(classID, interfaceID) : nullptr;
}
