// Databases of objects.
#include "IDataBase.h"

#include <set>

#include "host/ObjectModel.h"
#include "host/Session.h"

IDataBase::IDataBase(std::string name) : IDataBase(host::CurrentObjectModel(), std::move(name)) {}

namespace {
// Every database alive, so that they forget an object model that goes before them.
std::set<IDataBase*>& AllDataBases() {
  static std::set<IDataBase*> databases;
  return databases;
}
}  // namespace

namespace host::detail {
void DetachDataBases(const ObjectModel* model) {
  for (IDataBase* db : AllDataBases())
    if (db->GetObjectModel() == model) db->DetachFromObjectModel();
}
}  // namespace host::detail

IDataBase::IDataBase(host::ObjectModel* model, std::string name)
    : fModel(model), fName(std::move(name)) {
  AllDataBases().insert(this);
}

IDataBase::~IDataBase() {
  AllDataBases().erase(this);
  // Taken out first: destructors of the objects' implementations may still look into the database.
  std::vector<host::Boss*> objects;
  objects.swap(fObjects);
  for (host::Boss* boss : objects)
    if (boss) boss->Discard();
}

// The number is used up only once the object exists: an undefined class returns kInvalidUID and
// leaves fNextUID as it was.
UID IDataBase::NewUID(ClassID classID) {
  if (!fModel) return kInvalidUID;
  UID uid(fNextUID);
  host::Boss* boss = fModel->NewOwnedBoss(classID, this, uid);
  if (!boss) return kInvalidUID;
  ++fNextUID;
  // The UID is the index into fObjects. With 3 slots and UID 5 the table grows to 6, and slots 3
  // and 4 stay null.
  if (fObjects.size() <= uid.Get()) fObjects.resize(static_cast<size_t>(uid.Get()) + 1, nullptr);
  fObjects[uid.Get()] = boss;
  return uid;
}

// Reserves a UID and notes its class, but makes no object; Instantiate makes it at the first
// request.
UID IDataBase::NewUIDMadeWhenAsked(ClassID classID) {
  if (!fModel || !fModel->HasClass(classID)) return kInvalidUID;
  UID uid(fNextUID);
  ++fNextUID;
  // The slot is needed even without an object: Instantiate writes to it without resizing, and
  // GetUIDs and GetRootUID find UIDs by walking fObjects.
  if (fObjects.size() <= uid.Get()) fObjects.resize(static_cast<size_t>(uid.Get()) + 1, nullptr);
  if (fWhenAsked.size() <= uid.Get()) fWhenAsked.resize(static_cast<size_t>(uid.Get()) + 1, kInvalidClass);
  fWhenAsked[uid.Get()] = classID;
  return uid;
}

void IDataBase::DeleteUID(UID uid) {
  // The reservation goes first, otherwise the UID would stay valid and Instantiate could make the
  // object again.
  if (WhenAskedClass(uid) != kInvalidClass) fWhenAsked[uid.Get()] = kInvalidClass;
  host::Boss* boss = GetBoss(uid);
  if (!boss) return;
  // Emptied before Discard, which destroys the object at once if nobody holds a reference.
  fObjects[uid.Get()] = nullptr;
  boss->Discard();
}

// Called by the destructor of an object made when asked. The reservation stays, so a later
// Instantiate makes a new one.
void IDataBase::ForgetObject(UID uid, const host::Boss* boss) {
  if (GetBoss(uid) == boss) fObjects[uid.Get()] = nullptr;
}

bool16 IDataBase::IsValidUID(UID uid) const {
  return GetBoss(uid) || WhenAskedClass(uid) != kInvalidClass ? kTrue : kFalse;
}

ClassID IDataBase::GetClass(UID uid) const {
  const host::Boss* boss = GetBoss(uid);
  return boss ? boss->GetClass() : WhenAskedClass(uid);
}

std::vector<UID> IDataBase::GetUIDs() const {
  std::vector<UID> result;
  for (size_t i = 0; i < fObjects.size(); ++i)
    if (IsValidUID(UID(static_cast<uint32>(i)))) result.push_back(UID(static_cast<uint32>(i)));
  return result;
}

UID IDataBase::GetRootUID() const {
  // Without a root set, the lowest valid UID serves as root.
  if (fRoot != kInvalidUID) return fRoot;
  for (size_t i = 0; i < fObjects.size(); ++i)
    if (IsValidUID(UID(static_cast<uint32>(i)))) return UID(static_cast<uint32>(i));
  return kInvalidUID;
}

IPMUnknown* IDataBase::Instantiate(UID uid, PMIID interfaceID) const {
  host::Boss* boss = GetBoss(uid);
  if (boss) return boss->QueryInterface(interfaceID);
  const ClassID whenAsked = WhenAskedClass(uid);
  if (whenAsked == kInvalidClass || !fModel) return nullptr;
  // Made now and held while the interface is built: without the interface it goes again here.
  boss = fModel->NewBossWhenAsked(whenAsked, const_cast<IDataBase*>(this), uid);
  if (!boss) return nullptr;
  fObjects[uid.Get()] = boss;
  // The count goes to 1 here, to 2 if the interface is answered, and back to 1 for the caller.
  // Without an interface, Release takes it to 0, and the object's destructor empties the slot
  // through ForgetObject.
  boss->AddRef();
  IPMUnknown* result = boss->QueryInterface(interfaceID);
  boss->Release();
  return result;
}

void IDataBase::ClearModified() {
  fModified = false;
  for (host::Boss* boss : fObjects)
    if (boss) boss->ClearDirty();
}
