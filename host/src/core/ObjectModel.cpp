// The object model: implementations, boss table and objects.
#include "host/ObjectModel.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <typeinfo>
#include <unordered_map>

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

// Whether an interface was ever removed from an object or a class (fault injection): until then
// every object answers every question without looking for one.
bool gInterfacesRemoved = false;

// The interfaces removed from single objects, by object (those that have some are marked). Never
// destroyed, as the next table: objects may still go while the program exits.
std::unordered_map<const Boss*, std::vector<PMIID>>& RemovedOf() {
  static auto* const removed = new std::unordered_map<const Boss*, std::vector<PMIID>>();
  return *removed;
}

// The memory of each implementation that did not fit its object's room and does not start at it,
// by the implementation (one that starts at its memory is its own memory's address).
std::unordered_multimap<const IPMUnknown*, void*>& HeapMemory() {
  static auto* const memory = new std::unordered_multimap<const IPMUnknown*, void*>();
  return *memory;
}

// The implementations being built, innermost first, over all objects: a constructor that asks its
// own object for its own interface gets null rather than a second implementation. The object model
// is used by one thread at a time.
struct Building {
  const Boss* boss;
  PMIID interfaceID;
  const Building* outer;
};
const Building* gBuilding = nullptr;
// Notes an implementation as being built for as long as it lives.
class BuildingScope {
 public:
  BuildingScope(const Boss* boss, PMIID interfaceID) : fBuilding{boss, interfaceID, gBuilding} { gBuilding = &fBuilding; }
  ~BuildingScope() { gBuilding = fBuilding.outer; }
  BuildingScope(const BuildingScope&) = delete;
  BuildingScope& operator=(const BuildingScope&) = delete;

 private:
  const Building fBuilding;
};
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

inline BossClassInfo& ObjectModel::Refresh(BossClassInfo& info, ClassID classID) {
  if (info.generation != fGeneration) {
    info.generation = fGeneration;
    info.defined = HasClass(classID);
    info.uncreatable = CreationFails(classID);
    info.resolved.clear();
  }
  return info;
}

inline ResolvedInterface ObjectModel::Resolve(BossClassInfo& info, ClassID classID, PMIID interfaceID) {
  Refresh(info, classID);
  for (const ResolvedInterface& known : info.resolved)
    if (known.interfaceID == interfaceID) return known;
  const ImplementationID implementation = ImplementationFor(classID, interfaceID);
  const ResolvedInterface found{interfaceID, implementation, FindImplementation(implementation)};
  info.resolved.push_back(found);
  return found;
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

BossClassInfo& ObjectModel::InfoOf(ClassID classID) {
  const uint32 id = classID.Get();
  // Class ids are spread over the number; the multiplication mixes their low and high bits.
  std::pair<uint32, BossClassInfo*>& recent = fRecentClasses[(id * 0x9E3779B1u) >> 26];
  static_assert(kRecentClasses == 64, "the slot is the top 6 bits of the mixed id");
  if (recent.first != id || !recent.second) recent = {id, &fClassInfo[id]};
  return Refresh(*recent.second, classID);
}

namespace {
// The most room an object takes in its own block; beyond it, implementations go on the heap.
constexpr size_t kMostParts = 16;
constexpr size_t kMostStore = 1024;
constexpr size_t kAlignment = 16;
constexpr size_t RoundUp(size_t size) { return (size + kAlignment - 1) / kAlignment * kAlignment; }
}  // namespace

// The layout of an object's block, used by the object model as by the object.
inline size_t Boss::BlockSize(size_t parts, size_t store) {
  return RoundUp(RoundUp(sizeof(Boss)) + parts * sizeof(Part)) + store;
}

inline Boss::Part* Boss::InlineParts() const {
  return reinterpret_cast<Part*>(reinterpret_cast<char*>(const_cast<Boss*>(this)) + RoundUp(sizeof(Boss)));
}

inline char* Boss::Store() const {
  return reinterpret_cast<char*>(const_cast<Boss*>(this)) + RoundUp(RoundUp(sizeof(Boss)) + fInlineParts * sizeof(Part));
}

inline bool Boss::OwnsMemory(const void* memory) const {
  const char* store = Store();
  return memory >= store && memory < store + fStoreSize;
}

Boss* ObjectModel::MakeBoss(ClassID classID, BossClassInfo& info, IDataBase* db, UID uid, bool owned) {
  // Until objects of the class have been asked for more (a database's objects are often all made
  // before any is asked for anything), room for one small implementation.
  const size_t parts = std::max<size_t>(info.parts, 1);
  const size_t store = std::max<size_t>(info.store, kAlignment);
  const size_t size = Boss::BlockSize(parts, store);
  void* block = ::operator new(size);
  return new (block) Boss(this, classID, db, uid, owned, &info, parts, store);
}

IPMUnknown* ObjectModel::CreateObject(ClassID classID, PMIID interfaceID) {
  BossClassInfo& info = InfoOf(classID);
  if (!info.defined || info.uncreatable) return nullptr;
  // An object that could not answer the interface would go again at once: none is made.
  if (interfaceID != kIPMUnknownIID &&
      (IsRemovedFromClass(classID, interfaceID) || !Resolve(info, classID, interfaceID).record))
    return nullptr;
  Boss* boss = MakeBoss(classID, info, nullptr, kInvalidUID, false);
  boss->AddRef();  // held while the interface is built
  IPMUnknown* result = boss->QueryInterface(interfaceID);
  boss->Release();  // without the interface the object goes away here
  return result;
}

Boss* ObjectModel::NewOwnedBoss(ClassID classID, IDataBase* db, UID uid) {
  BossClassInfo& info = InfoOf(classID);
  if (!info.defined) return nullptr;
  return MakeBoss(classID, info, db, uid, true);
}

Boss* ObjectModel::NewBossWhenAsked(ClassID classID, IDataBase* db, UID uid) {
  BossClassInfo& info = InfoOf(classID);
  if (!info.defined) return nullptr;
  Boss* boss = MakeBoss(classID, info, db, uid, false);
  boss->fMadeWhenAsked = true;
  return boss;
}

void ObjectModel::RemoveInterfaceFromClass(ClassID classID, PMIID interfaceID) {
  gInterfacesRemoved = true;
  fRemoved.insert({classID, interfaceID});
  Changed();
}

// ---- Boss -------------------------------------------------------------------------------------

Boss::Boss(ObjectModel* model, ClassID classID, IDataBase* db, UID uid, bool owned, BossClassInfo* info, size_t parts,
           size_t store)
    : fModel(model),
      fInfo(info),
      fDB(db),
      fParts(InlineParts()),
      fClass(classID),
      fUID(uid),
      fStoreSize(static_cast<uint32>(store)),
      fPartCapacity(static_cast<uint16>(parts)),
      fInlineParts(static_cast<uint16>(parts)),
      fOwned(owned),
      fDirty(false),
      fDiscarded(false),
      fObserving(false),
      fHasRemoved(false),
      fMadeWhenAsked(false) {
  LiveList::Add(this);
}

Boss::~Boss() {
  LiveList::Remove(this);
  if (fMadeWhenAsked && fDB) fDB->ForgetObject(fUID, this);
  if (fObserving) detail::ForgetObserverBoss(this);
  if (fHasRemoved) RemovedOf().erase(this);
  // Implementations go in the reverse order of their building.
  while (fPartCount > 0) EndPart(fParts[--fPartCount]);
  if (fParts != InlineParts()) ::operator delete(fParts);
}

namespace {
[[gnu::noinline]] void FreeHeapMemory(const IPMUnknown* object) {
  auto& heap = HeapMemory();
  const auto memory = heap.find(object);
  if (memory == heap.end()) {
    ::operator delete(const_cast<void*>(static_cast<const void*>(object)));
    return;
  }
  ::operator delete(memory->second);
  heap.erase(memory);
}
}  // namespace

inline void Boss::EndPart(const Part& part) const {
  part.destroy(part.object);
  // An implementation lies inside its memory: one in the object's room had its memory there.
  if (!OwnsMemory(part.object)) FreeHeapMemory(part.object);
}

void Boss::Destroy() const {
  Boss* self = const_cast<Boss*>(this);
  self->~Boss();
  ::operator delete(self);
}

bool Boss::IsRemoved(PMIID interfaceID) const {
  if (fHasRemoved) {
    const std::vector<PMIID>& removed = RemovedOf()[this];
    if (std::find(removed.begin(), removed.end(), interfaceID) != removed.end()) return true;
  }
  return fModel && fModel->IsRemovedFromClass(fClass, interfaceID);
}

// Asked for nearly everything the objects do: an implementation built already is found among the
// few records and answered with a reference counted inline (Boss::AddRef, not through the table).
IPMUnknown* Boss::QueryInterface(PMIID interfaceID) const {
  if (interfaceID == kIPMUnknownIID) {
    Boss::AddRef();
    return const_cast<Boss*>(this);
  }
  if (__builtin_expect(gInterfacesRemoved, 0) && IsRemoved(interfaceID)) return nullptr;
  for (const Part* part = fParts, *end = fParts + fPartCount; part != end; ++part) {
    if (part->interfaceID == interfaceID) {
      Boss::AddRef();
      return part->object;
    }
  }
  return Build(interfaceID);
}

inline void* Boss::Room(size_t size) const {
  const size_t rounded = RoundUp(std::max<size_t>(size, 1));
  fStoreWanted += static_cast<uint32>(rounded);
  if (fModel && fInfo && fStoreWanted > fInfo->store)  // the class's objects take as much from now on
    fInfo->store = static_cast<uint32>(std::min<size_t>(kMostStore, fStoreWanted));
  if (fStoreUsed + rounded <= fStoreSize) {
    void* memory = Store() + fStoreUsed;
    fStoreUsed += static_cast<uint32>(rounded);
    return memory;
  }
  return ::operator new(rounded);
}

inline void Boss::AddPart(const Part& part) const {
  if (fPartCount == fPartCapacity) {
    const size_t capacity = std::max<size_t>(2, size_t(fPartCapacity) * 2);
    Part* parts = static_cast<Part*>(::operator new(capacity * sizeof(Part)));
    std::uninitialized_copy(fParts, fParts + fPartCount, parts);
    if (fParts != InlineParts()) ::operator delete(fParts);
    fParts = parts;
    fPartCapacity = static_cast<uint16>(capacity);
  }
  new (fParts + fPartCount) Part(part);
  ++fPartCount;
  if (fModel && fInfo && fPartCount > fInfo->parts && fPartCount <= kMostParts) fInfo->parts = fPartCount;
}

IPMUnknown* Boss::Build(PMIID interfaceID) const {
  if (!fModel) return nullptr;
  for (const Building* building = gBuilding; building; building = building->outer)
    if (building->boss == this && building->interfaceID == interfaceID) return nullptr;
  const ResolvedInterface resolved = fModel->Resolve(*fInfo, fClass, interfaceID);
  const ImplementationID implementation = resolved.implementation;
  const RegistrationRecord* record = resolved.record;
  if (!record) return nullptr;
  const int32 size = record->size();
  void* memory = Room(static_cast<size_t>(std::max<int32>(size, 1)));
  Boss::AddRef();  // the reference answered; it also keeps the object while its constructor runs
  IPMUnknown* object;
  {
    const BuildingScope building(this, interfaceID);
    object = record->construct(memory, const_cast<Boss*>(this));
  }
  const bool owned = OwnsMemory(memory);
  if (!object) {
    if (!owned) ::operator delete(memory);
    Release();
    return nullptr;
  }
  if (!owned && static_cast<void*>(object) != memory) HeapMemory().emplace(object, memory);
  AddPart(Part{interfaceID, implementation, object, record->destroy});
  return object;
}

namespace {
// Out of the way of every release that is in order.
[[gnu::cold, gnu::noinline]] void ReportReleasedTooOften(ClassID classID) {
  std::ostringstream message;
  message << "object of class 0x" << std::hex << classID.Get() << " released more often than referenced";
  ReportFailure(message.str());
}
}  // namespace

void Boss::Release() const {
  if (__builtin_expect(fRefCount <= 0, 0)) return ReportReleasedTooOften(fClass);
  if (--fRefCount == 0 && (!fOwned || fDiscarded)) Destroy();
}

void Boss::Keep() const {
  if (!fMadeWhenAsked) return;
  fMadeWhenAsked = false;
  const_cast<Boss*>(this)->fOwned = true;
}

void Boss::Discard() {
  fMadeWhenAsked = false;
  fOwned = true;
  fDiscarded = true;
  fDB = nullptr;
  fUID = kInvalidUID;
  if (fRefCount == 0) Destroy();
}

void Boss::MarkDirty() {
  Keep();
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

void Boss::RemoveInterface(PMIID interfaceID) {
  Keep();
  gInterfacesRemoved = true;
  fHasRemoved = true;
  std::vector<PMIID>& removed = RemovedOf()[this];
  if (std::find(removed.begin(), removed.end(), interfaceID) == removed.end()) removed.push_back(interfaceID);
}

std::vector<InterfaceBinding> Boss::BuiltInterfaces() const {
  std::vector<InterfaceBinding> result;
  result.reserve(fPartCount);
  for (const Part* part = fParts, *end = fParts + fPartCount; part != end; ++part)
    result.push_back({part->interfaceID, part->implementation});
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
