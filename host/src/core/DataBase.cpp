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

UID IDataBase::NewUID(ClassID classID) {
  if (!fModel) return kInvalidUID;
  UID uid(fNextUID);
  host::Boss* boss = fModel->NewOwnedBoss(classID, this, uid);
  if (!boss) return kInvalidUID;
  ++fNextUID;
  if (fObjects.size() <= uid.Get()) fObjects.resize(static_cast<size_t>(uid.Get()) + 1, nullptr);
  fObjects[uid.Get()] = boss;
  return uid;
}

void IDataBase::DeleteUID(UID uid) {
  host::Boss* boss = GetBoss(uid);
  if (!boss) return;
  fObjects[uid.Get()] = nullptr;
  boss->Discard();
}

bool16 IDataBase::IsValidUID(UID uid) const { return GetBoss(uid) ? kTrue : kFalse; }

ClassID IDataBase::GetClass(UID uid) const {
  const host::Boss* boss = GetBoss(uid);
  return boss ? boss->GetClass() : kInvalidClass;
}

std::vector<UID> IDataBase::GetUIDs() const {
  std::vector<UID> result;
  for (size_t i = 0; i < fObjects.size(); ++i)
    if (fObjects[i]) result.push_back(UID(static_cast<uint32>(i)));
  return result;
}

UID IDataBase::GetRootUID() const {
  if (fRoot != kInvalidUID) return fRoot;
  for (size_t i = 0; i < fObjects.size(); ++i)
    if (fObjects[i]) return UID(static_cast<uint32>(i));
  return kInvalidUID;
}

IPMUnknown* IDataBase::Instantiate(UID uid, PMIID interfaceID) const {
  host::Boss* boss = GetBoss(uid);
  return boss ? boss->QueryInterface(interfaceID) : nullptr;
}

void IDataBase::ClearModified() {
  fModified = false;
  for (host::Boss* boss : fObjects)
    if (boss) boss->ClearDirty();
}
