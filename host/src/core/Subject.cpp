// Subjects and the delivery of regular and lazy notifications.
#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "CPMUnknown.h"
#include "HostIds.h"
#include "IObserver.h"
#include "ISubject.h"
#include "LazyNotificationData.h"
#include "host/Journal.h"
#include "host/ObjectModel.h"

namespace {

constexpr int kRegularBit = 1;
constexpr int kLazyBit = 2;

int BitsOf(ISubject::AttachmentType type) {
  switch (type) {
    case ISubject::kRegularAttachment: return kRegularBit;
    case ISubject::kLazyAttachment: return kLazyBit;
    case ISubject::kRegularAndLazyAttachment: return kRegularBit | kLazyBit;
  }
  return 0;
}

// One attachment: the observer's boss and attach id (or, for an observer on no boss, the
// observer itself), the protocol and the kinds.
struct Attachment {
  const host::Boss* boss;
  IObserver* direct;
  PMIID attachIID;
  PMIID protocol;
  int bits;
};

class SubjectImpl;

struct PendingLazy {
  SubjectImpl* subject;
  PMIID protocol;
  std::unique_ptr<LazyNotificationData> data;
};

// For every observer boss, the subjects it is attached to, so that a boss that goes is taken out
// of those subjects alone: going through every subject of the process for every object that goes
// made destroying objects cost the number of subjects alive.
std::unordered_map<const host::Boss*, std::unordered_set<SubjectImpl*>>& SubjectsObservedBy() {
  static std::unordered_map<const host::Boss*, std::unordered_set<SubjectImpl*>> index;
  return index;
}

// The lazy notifications waiting, in the order they came, from first on: those before first are
// being delivered. The entries' room is used again once every one was taken, so that queueing a
// change allocates nothing in the steady state.
class PendingList {
 public:
  using iterator = std::vector<PendingLazy>::iterator;
  iterator begin() { return fEntries.begin() + static_cast<std::ptrdiff_t>(fFirst); }
  iterator end() { return fEntries.end(); }
  bool empty() const { return fFirst == fEntries.size(); }
  size_t size() const { return fEntries.size() - fFirst; }
  void push_back(PendingLazy pending) { fEntries.push_back(std::move(pending)); }
  void erase(iterator from, iterator to) {
    fEntries.erase(from, to);
    if (empty()) Clear();
  }
  // The first waiting; the list must not be empty.
  PendingLazy TakeFirst() {
    PendingLazy first = std::move(fEntries[fFirst++]);
    if (empty()) Clear();
    return first;
  }

 private:
  void Clear() {
    fEntries.clear();
    fFirst = 0;
  }

  std::vector<PendingLazy> fEntries;
  size_t fFirst = 0;
};

PendingList& PendingQueue() {
  static PendingList queue;
  return queue;
}

class SubjectImpl : public CPMUnknown<ISubject> {
 public:
  explicit SubjectImpl(IPMUnknown* boss) : CPMUnknown(boss) {}
  ~SubjectImpl() override {
    for (const Attachment& a : fAttachments)
      if (a.boss && !IsOwn(a.boss)) Unindex(a.boss);
    auto& queue = PendingQueue();
    queue.erase(std::remove_if(queue.begin(), queue.end(), [this](const PendingLazy& p) { return p.subject == this; }),
                queue.end());
  }

  void AttachObserver(AttachmentType type, IObserver* observer, PMIID protocol, PMIID attachIID) override {
    if (!observer) return;
    // The attachment lives in this object: one made only when asked for stays from now on.
    if (const host::Boss* own = host::AsBoss(GetBoss())) own->Keep();
    if (Attachment* found = Find(observer, protocol, attachIID)) {
      found->bits |= BitsOf(type);
      return;
    }
    const host::Boss* boss = host::BossOf(observer);
    fAttachments.push_back(Attachment{boss, boss ? nullptr : observer, attachIID, protocol, BitsOf(type)});
    // An observer on the subject's own object goes with the subject, so only an observer on another
    // object is indexed (most observers watch their own object: a page item, a document).
    if (boss && !IsOwn(boss)) {
      SubjectsObservedBy()[boss].insert(this);
      boss->NoteObserving();
    }
  }

  void DetachObserver(AttachmentType type, IObserver* observer, PMIID protocol, PMIID attachIID) override {
    Attachment* found = observer ? Find(observer, protocol, attachIID) : nullptr;
    if (!found) return;
    found->bits &= ~BitsOf(type);
    if (found->bits != 0) return;
    const host::Boss* boss = found->boss;
    fAttachments.erase(fAttachments.begin() + (found - fAttachments.data()));
    if (boss && !IsOwn(boss) && std::none_of(fAttachments.begin(), fAttachments.end(), [boss](const Attachment& a) { return a.boss == boss; }))
      Unindex(boss);
  }

  bool16 IsAttached(AttachmentType type, IObserver* observer, PMIID protocol, PMIID attachIID) const override {
    const Attachment* found = observer ? const_cast<SubjectImpl*>(this)->Find(observer, protocol, attachIID) : nullptr;
    return (found && (found->bits & BitsOf(type)) == BitsOf(type)) ? kTrue : kFalse;
  }

  void ModelChange(ClassID theChange, PMIID protocol, void* changedBy, LazyNotificationData* data) override {
    std::unique_ptr<LazyNotificationData> owned(data);
    host::Journal& journal = host::GetJournal();
    if (journal.IsRecording(host::JournalKind::kNotification)) {
      host::JournalEntry entry;
      entry.kind = host::JournalKind::kNotification;
      entry.id = theChange.Get();
      entry.protocol = protocol.Get();
      entry.items.push_back(::GetUIDRef(this));
      journal.Add(std::move(entry));
    }

    Tell(protocol, kRegularBit, [&](IObserver* observer) { observer->Update(theChange, this, protocol, changedBy); });
    Queue(protocol, std::move(owned));
  }

  void DeliverLazy(PMIID protocol, const LazyNotificationData* data) {
    Tell(protocol, kLazyBit, [&](IObserver* observer) { observer->LazyUpdate(this, protocol, data); });
  }

  // Called for a boss that goes, after it was taken out of the index.
  void ForgetBoss(const host::Boss* boss) {
    fAttachments.erase(std::remove_if(fAttachments.begin(), fAttachments.end(),
                                      [boss](const Attachment& a) { return a.boss == boss; }),
                       fAttachments.end());
  }

 private:
  // Whether the observer's boss is the subject's own object.
  bool IsOwn(const host::Boss* boss) const { return boss == GetBoss(); }
  void Unindex(const host::Boss* boss) {
    auto& index = SubjectsObservedBy();
    const auto entry = index.find(boss);
    if (entry == index.end()) return;
    entry->second.erase(this);
    if (entry->second.empty()) index.erase(entry);
  }
  Attachment* Find(IObserver* observer, PMIID protocol, PMIID attachIID) {
    const host::Boss* boss = host::BossOf(observer);
    for (Attachment& a : fAttachments) {
      bool same = boss ? a.boss == boss : a.direct == observer;
      if (same && a.protocol == protocol && a.attachIID == attachIID) return &a;
    }
    return nullptr;
  }
  // Tells each enabled observer attached for the protocol and kind. The observers may attach and
  // detach while they are told: those to tell are taken first (on the stack when they are few, as
  // they nearly always are) and each is looked up again before it is told.
  template <class TellOne>
  void Tell(PMIID protocol, int bit, TellOne tellOne) {
    if (fAttachments.empty()) return;
    constexpr size_t kFew = 4;
    Attachment few[kFew];
    std::vector<Attachment> many;
    size_t count = 0;
    for (const Attachment& a : fAttachments) {
      if (a.protocol != protocol || !(a.bits & bit)) continue;
      if (count < kFew) {
        few[count] = a;
      } else {
        if (count == kFew) many.assign(few, few + kFew);
        many.push_back(a);
      }
      ++count;
    }
    const Attachment* told = count > kFew ? many.data() : few;
    for (size_t i = 0; i < count; ++i) {
      const Attachment& attachment = told[i];
      if (!StillAttached(attachment, bit)) continue;
      if (IObserver* observer = Resolve(attachment)) {
        if (observer->IsEnabled()) tellOne(observer);
        ReleaseResolved(attachment, observer);
      }
    }
  }
  bool StillAttached(const Attachment& wanted, int bit) const {
    return std::any_of(fAttachments.begin(), fAttachments.end(), [&](const Attachment& a) {
      return a.boss == wanted.boss && a.direct == wanted.direct && a.protocol == wanted.protocol &&
             a.attachIID == wanted.attachIID && (a.bits & bit);
    });
  }
  static IObserver* Resolve(const Attachment& a) {
    if (a.direct) return a.direct;
    return static_cast<IObserver*>(a.boss->QueryInterface(a.attachIID));
  }
  static void ReleaseResolved(const Attachment& a, IObserver* observer) {
    if (!a.direct) observer->Release();
  }
  void Queue(PMIID protocol, std::unique_ptr<LazyNotificationData> data) {
    for (PendingLazy& pending : PendingQueue()) {
      if (pending.subject != this || pending.protocol != protocol) continue;
      if (!data) return;
      if (!pending.data) {
        pending.data = std::move(data);
        return;
      }
      if (pending.data->Merge(*data)) return;
    }
    PendingQueue().push_back(PendingLazy{this, protocol, std::move(data)});
  }

  std::vector<Attachment> fAttachments;
};

}  // namespace

namespace host {

namespace detail {
void ForgetObserverBoss(const Boss* boss) {
  auto& index = SubjectsObservedBy();
  const auto entry = index.find(boss);
  if (entry == index.end()) return;
  const std::unordered_set<SubjectImpl*> subjects = std::move(entry->second);
  index.erase(entry);
  for (SubjectImpl* subject : subjects) subject->ForgetBoss(boss);
}
}  // namespace detail

void DeliverLazyNotifications() {
  auto& queue = PendingQueue();
  while (!queue.empty()) {
    PendingLazy pending = queue.TakeFirst();
    // Keep the subject's object alive while its observers are told.
    pending.subject->AddRef();
    pending.subject->DeliverLazy(pending.protocol, pending.data.get());
    pending.subject->Release();
  }
}

int32 PendingLazyNotifications() { return static_cast<int32>(PendingQueue().size()); }

void RegisterCoreImplementations(ObjectModel& model) { RegisterHostImpl<SubjectImpl>(model, kSubjectImpl); }

}  // namespace host
