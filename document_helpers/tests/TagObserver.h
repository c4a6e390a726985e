// A test observer of the tag-store protocol: records what each notification said and the tags
// the subject held at that moment, with the transaction depth of its database.
#pragma once

#include <string>
#include <vector>

#include "CObserver.h"
#include "HostIds.h"
#include "IDataBase.h"
#include "IPageItem.h"
#include "ISubject.h"
#include "InterfacePtr.h"
#include "LazyNotificationData.h"
#include "host/ObjectModel.h"
#include "host/Session.h"

struct HeardTag {
  bool lazy = false;
  uint32 change = 0;       // regular only
  UID subject = kInvalidUID;
  std::string tags;        // "key=value;" of the subject's tags, in key order
  std::vector<uint32> added;    // lazy only: the class ids of the data
  std::vector<uint32> changed;
  int32 transactionDepth = 0;   // of the subject's database when it was heard
};

inline std::vector<HeardTag>& HeardTags() {
  static std::vector<HeardTag> heard;
  return heard;
}

class TagObserver : public CObserver {
 public:
  explicit TagObserver(IPMUnknown* boss) : CObserver(boss) {}
  void Update(ClassID change, ISubject* subject, PMIID, void*) override {
    HeardTag h;
    h.change = change.Get();
    Describe(subject, &h);
    HeardTags().push_back(h);
  }
  void LazyUpdate(ISubject* subject, PMIID, const LazyNotificationData* data) override {
    HeardTag h;
    h.lazy = true;
    Describe(subject, &h);
    if (const auto* list = dynamic_cast<const ListLazyNotificationData<ClassID>*>(data)) {
      K2Vector<ClassID> added, changed;
      list->BreakoutChanges(&added, &changed, nullptr);
      for (ClassID c : added) h.added.push_back(c.Get());
      for (ClassID c : changed) h.changed.push_back(c.Get());
    }
    HeardTags().push_back(h);
  }

 private:
  static void Describe(ISubject* subject, HeardTag* h) {
    const UIDRef ref = ::GetUIDRef(subject);
    h->subject = ref.GetUID();
    if (ref.GetDataBase()) h->transactionDepth = ref.GetDataBase()->GetTransactionDepth();
    InterfacePtr<ITagStore> tags(ref, kTagStoreIID);
    if (!tags) return;
    for (int32 i = 0; i < tags->GetTagCount(); ++i) {
      const PMString key = tags->GetNthTagKey(i);
      h->tags += key.GetUTF8String() + "=" + tags->GetTag(key).GetUTF8String() + ";";
    }
  }
};

constexpr ClassID kTagObserverBoss{0x7E0101};
constexpr ImplementationID kTagObserverImpl{0x7E0101};

// Observes the tag store protocol of some page items, regular and lazy, while it lives.
class TagWatch {
 public:
  explicit TagWatch(const std::vector<UIDRef>& items) : fItems(items) {
    host::ObjectModel& model = *host::CurrentObjectModel();
    host::RegisterHostImpl<TagObserver>(model, kTagObserverImpl);
    model.DefineClass({kTagObserverBoss, kInvalidClass, {{kObserverIID, kTagObserverImpl}}});
    fObserver.reset(static_cast<IObserver*>(::CreateObject(kTagObserverBoss, kObserverIID)));
    HeardTags().clear();
    for (const UIDRef& item : fItems) {
      InterfacePtr<ISubject> subject(item, kSubjectIID);
      if (subject)
        subject->AttachObserver(ISubject::kRegularAndLazyAttachment, fObserver, kTagStoreProtocol, kObserverIID);
    }
  }
  ~TagWatch() {
    for (const UIDRef& item : fItems) {
      InterfacePtr<ISubject> subject(item, kSubjectIID);
      if (subject)
        subject->DetachObserver(ISubject::kRegularAndLazyAttachment, fObserver, kTagStoreProtocol, kObserverIID);
    }
  }
  std::vector<HeardTag> Lazy() const {
    std::vector<HeardTag> out;
    for (const HeardTag& h : HeardTags())
      if (h.lazy) out.push_back(h);
    return out;
  }
  std::vector<HeardTag> Regular(uint32 change) const {
    std::vector<HeardTag> out;
    for (const HeardTag& h : HeardTags())
      if (!h.lazy && h.change == change) out.push_back(h);
    return out;
  }

 private:
  std::vector<UIDRef> fItems;
  InterfacePtr<IObserver> fObserver;
};
