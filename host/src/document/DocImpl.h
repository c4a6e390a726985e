// Helpers of the document model's implementations: each implementation is a view over the node of
// its object in the document's Model.
#pragma once

#include <string>

#include "CPMUnknown.h"
#include "DocModel.h"
#include "HostIds.h"
#include "ISubject.h"
#include "InterfacePtr.h"
#include "LazyNotificationData.h"
#include "PMString.h"
#include "WideString.h"

namespace host::doc {

template <class I>
class DocImpl : public CPMUnknown<I> {
 public:
  explicit DocImpl(IPMUnknown* boss) : CPMUnknown<I>(boss) {}

 protected:
  UIDRef Ref() const { return ::GetUIDRef(this); }
  UID Self() const { return ::GetUID(this); }
  IDataBase* DB() const { return ::GetDataBase(this); }
  Model* M() const { return ModelOf(::GetDataBase(this)); }
  Node* N() const {
    Model* m = M();
    return m ? m->Get(Self()) : nullptr;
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
