// Helpers of the document model's implementations: each implementation is a view over the node of
// its object in the document's Model.
#pragma once

#include <string>
#include <utility>

#include "CPMUnknown.h"
#include "DocModel.h"
#include "HostIds.h"
#include "ISubject.h"
#include "InterfacePtr.h"
#include "LazyNotificationData.h"
#include "PMString.h"
#include "WideString.h"
#include "host/ObjectModel.h"

namespace host::doc {

template <class I>
class DocImpl : public CPMUnknown<I> {
 public:
  explicit DocImpl(IPMUnknown* boss) : CPMUnknown<I>(boss) {}

 protected:
  // The object this implementation was built on: its boss, found without a query.
  const Boss* Object() const {
    const Boss* boss = AsBoss(this->GetBoss());
    return boss ? boss : BossOf(this);
  }
  UIDRef Ref() const {
    const Boss* boss = Object();
    return boss ? boss->GetUIDRef() : kInvalidUIDRef;
  }
  UID Self() const {
    const Boss* boss = Object();
    return boss ? boss->GetUID() : kInvalidUID;
  }
  IDataBase* DB() const {
    const Boss* boss = Object();
    return boss ? boss->GetDataBase() : nullptr;
  }
  Model* M() const { return ModelOf(DB()); }
  // The object's node, read-only in a const call: a part never written reads as its defaults
  // there, and the read makes none.
  const Node* N() const { return FindNode(); }
  Node* N() { return FindNode(); }

 private:
  Node* FindNode() const {
    const Boss* boss = Object();
    if (!boss) return nullptr;
    Model* m = ModelOf(boss->GetDataBase());
    return m ? m->Get(boss->GetUID()) : nullptr;
  }
};

// An attribute value that holds one value of type T behind interface I (its Set and Get).
template <class I, class T>
class ValueImpl : public CPMUnknown<I> {
 public:
  using CPMUnknown<I>::CPMUnknown;
  void Set(T value) override { fValue = value; }
  T Get() const override { return fValue; }

 protected:
  T fValue{};
};

inline PMString ToPM(const std::u16string& text) { return PMString(text); }
inline PMString ToPM(std::u16string&& text) { return PMString(std::move(text)); }
inline std::u16string FromPM(const PMString& text) { return text.GetUTF16(); }
std::string Utf8(const std::u16string& text);

// Tells the object's subject of a change (when it has one).
void NotifySubject(const UIDRef& object, ClassID change, PMIID protocol, void* changedBy = nullptr,
                   LazyNotificationData* data = nullptr);
// Tells the document's subject of a hierarchy change made by a command: change kHierarchyChange,
// protocol kDocumentHierarchyProtocol, lazy data listing the items added, changed and deleted.
void NotifyHierarchy(IDataBase* db, void* command, const std::vector<UID>& added, const std::vector<UID>& changed,
                     const std::vector<UID>& deleted);

}  // namespace host::doc
