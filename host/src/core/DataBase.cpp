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

IDataBase::IDataBase(host::ObjectModel* model, std::string name) : fModel(model), fName(std::move(name)) {
  AllDataBases().insert(this);
}

IDataBase::~IDataBase() {
  AllDataBases().erase(this);
  // Taken out first: destructors of the objects' implementations may still look into the database.
  std::map<UID, host::Boss*> objects;
  objects.swap(fObjects);
  for (auto& entry : objects) entry.second->Discard();
}

UID IDataBase::NewUID(ClassID classID) {
  if (!fModel) return kInvalidUID;
  UID uid(fNextUID);
  host::Boss* boss = fModel->NewOwnedBoss(classID, this, uid);
  if (!boss) return kInvalidUID;
  ++fNextUID;
  fObjects.emplace(uid, boss);
  return uid;
}

void IDataBase::DeleteUID(UID uid) {
  auto it = fObjects.find(uid);
  if (it == fObjects.end()) return;
  host::Boss* boss = it->second;
  fObjects.erase(it);
  boss->Discard();
}

bool16 IDataBase::IsValidUID(UID uid) const { return fObjects.count(uid) ? kTrue : kFalse; }

ClassID IDataBase::GetClass(UID uid) const {
  auto it = fObjects.find(uid);
  return it == fObjects.end() ? kInvalidClass : it->second->GetClass();
}

std::vector<UID> IDataBase::GetUIDs() const {
  std::vector<UID> result;
  for (const auto& entry : fObjects) result.push_back(entry.first);
  return result;
}

IPMUnknown* IDataBase::Instantiate(UID uid, PMIID interfaceID) const {
  host::Boss* boss = GetBoss(uid);
  return boss ? boss->QueryInterface(interfaceID) : nullptr;
}

host::Boss* IDataBase::GetBoss(UID uid) const {
  auto it = fObjects.find(uid);
  return it == fObjects.end() ? nullptr : it->second;
}

void IDataBase::ClearModified() {
  fModified = false;
  for (auto& entry : fObjects) entry.second->ClearDirty();
}
