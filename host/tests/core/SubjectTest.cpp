/*
 * Checks how changes to a subject reach its observers, at once as regular updates or later as
 * merged lazy ones. Most tests attach a TestObserver, run a command that sets a counter, and
 * compare the lines in TestObserver::Heard(). The command's notify step calls ModelChange on the
 * subject of its first item, which starts both kinds of delivery. Other tests work on the lazy
 * data lists directly, delete observers that are still attached, or watch the session's active
 * context.
 */
#include "CmdUtils.h"
#include "HostTest.h"
#include "IDataBase.h"
#include "IObserver.h"
#include "ISubject.h"
#include "InterfacePtr.h"
#include "LazyNotificationData.h"
#include "TestImplementations.h"
#include "ISession.h"
#include "host/Journal.h"
#include "host/Session.h"

using namespace coretest;

class SubjectTest : public host::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    RegisterTestClasses();
    // Heard() is static and keeps its lines from test to test.
    TestObserver::Heard().clear();
    db = std::make_unique<IDataBase>("doc");
    watched = db->NewUID(kObservedThingBoss);
  }
  void TearDown() override {
    // Takes things down in the reverse order of SetUp: the database first, then the host.
    db.reset();
    HostTest::TearDown();
  }
  // Makes the watched object its own observer, since kObservedThingBoss carries both the subject
  // and the observer interface.
  void Attach(ISubject::AttachmentType type) {
    InterfacePtr<ISubject> subject(UIDRef(db.get(), watched), kSubjectIID);
    InterfacePtr<IObserver> observer(UIDRef(db.get(), watched), kTestObserverIID);
    subject->AttachObserver(type, observer, kCounterProtocol, kTestObserverIID);
  }
  ErrorCode SetCounter(int32 value) { return SetCounterOf(watched, value); }
  // The command boss has a counter of its own, which holds the value to set. Processing copies
  // that value to the item and then notifies the item's subject, so one call here means one
  // change.
  ErrorCode SetCounterOf(UID thing, int32 value) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetCounterCmdBoss));
    InterfacePtr<ICounter>(command, kCounterIID)->Set(value);
    command->SetItemList(UIDList(UIDRef(db.get(), thing)));
    return CmdUtils::ProcessCommand(command);
  }
  // Like Attach, but subject and observer may belong to different objects.
  void AttachTo(UID thing, UID watcher, ISubject::AttachmentType type) {
    InterfacePtr<ISubject> subject(UIDRef(db.get(), thing), kSubjectIID);
    InterfacePtr<IObserver> observer(UIDRef(db.get(), watcher), kTestObserverIID);
    subject->AttachObserver(type, observer, kCounterProtocol, kTestObserverIID);
  }

  std::unique_ptr<IDataBase> db;
  UID watched;
};

TEST_F(SubjectTest, RegularAndLazyDeliveryBothReachAnObserverAttachedForBoth) {
  Attach(ISubject::kRegularAndLazyAttachment);
  ASSERT_EQ(SetCounter(1), kSuccess);
  // 0x7203 is the command class and 7001 the protocol in hex. The regular update comes first, the
  // lazy one after it.
  EXPECT_EQ(TestObserver::Heard(), (std::vector<std::string>{"update 0x7203 on 7001", "lazy on 7001 added 0x7203 changed"}));
  auto notes = host::GetJournal().OfKind(host::JournalKind::kNotification);
  ASSERT_EQ(notes.size(), 1u);
  // The journal writes the protocol in decimal, 28673 for 0x7001. It holds one entry for the
  // change although the observer was told twice.
  EXPECT_EQ(notes[0].Line(), "notification 0x7203 protocol 28673 [doc#1]");
}

TEST_F(SubjectTest, LazyDeliveryWaitsForTheEndOfTheSequenceAndMergesInOrder) {
  Attach(ISubject::kLazyAttachment);
  {
    // Holds lazy delivery back until the closing brace destroys it, which is why the merged line
    // is checked after the block.
    CmdUtils::SequenceContext sequence;
    SetCounter(1);
    SetCounter(2);
    EXPECT_TRUE(TestObserver::Heard().empty());  // nothing yet, and no regular update at all
  }
  // The two changes arrive as one update. Merging keeps duplicates, so the command class is listed
  // twice.
  EXPECT_EQ(TestObserver::Heard(), std::vector<std::string>{"lazy on 7001 added 0x7203 0x7203 changed"});
}

TEST_F(SubjectTest, ChangesOutsideCommandsAreDeliveredWhenAsked) {
  Attach(ISubject::kLazyAttachment);
  InterfacePtr<ISubject> subject(UIDRef(db.get(), watched), kSubjectIID);
  auto* data = new ListLazyNotificationData<ClassID>;
  data->ItemChanged(ClassID(0x55));
  // No command is running, so changedBy is null and nothing delivers the lazy data until
  // DeliverLazyNotifications is called.
  subject->ModelChange(ClassID(0x55), kCounterProtocol, nullptr, data);
  subject->ModelChange(ClassID(0x56), kCounterProtocol);
  // Two changes to the same subject and protocol wait as a single notification. The second brought
  // no data, and 0x55 from the first is still delivered.
  EXPECT_EQ(host::PendingLazyNotifications(), 1);
  host::DeliverLazyNotifications();
  EXPECT_EQ(TestObserver::Heard(), std::vector<std::string>{"lazy on 7001 added changed 0x55"});
}

TEST(ListLazyNotificationDataTest, ListsGivenAtOnceMatchItemsReportedOneByOneAndMergeAfter) {
  // UID 3 appears twice and the deleted UIDs are not in ascending order, so lists that dropped
  // duplicates or sorted would fail.
  const std::vector<UID> added{UID(3), UID(5), UID(3)};
  const std::vector<UID> changed;
  const std::vector<UID> deleted{UID(9), UID(2)};
  ListLazyNotificationData<UID> atOnce(added, changed, deleted);
  ListLazyNotificationData<UID> oneByOne;
  for (UID uid : added) oneByOne.ItemAdded(uid);
  for (UID uid : deleted) oneByOne.ItemDeleted(uid);

  K2Vector<UID> a1, c1, d1, a2, c2, d2;
  atOnce.BreakoutChanges(&a1, &c1, &d1);
  oneByOne.BreakoutChanges(&a2, &c2, &d2);
  EXPECT_EQ(a1, (K2Vector<UID>{UID(3), UID(5), UID(3)}));
  EXPECT_TRUE(c1.empty());
  EXPECT_EQ(d1, (K2Vector<UID>{UID(9), UID(2)}));
  EXPECT_EQ(a1, a2);
  EXPECT_EQ(c1, c2);
  EXPECT_EQ(d1, d2);

  // Data merged later follows the lists given at once, in each list.
  ListLazyNotificationData<UID> later(std::vector<UID>{UID(7)}, std::vector<UID>{UID(8)}, std::vector<UID>{});
  ASSERT_TRUE(atOnce.Merge(later));
  // Reuses vectors that are already filled. The lists below hold only if BreakoutChanges replaces
  // their contents: appending would give a1 seven items, not four.
  atOnce.BreakoutChanges(&a1, &c1, &d1);
  EXPECT_EQ(a1, (K2Vector<UID>{UID(3), UID(5), UID(3), UID(7)}));
  EXPECT_EQ(c1, (K2Vector<UID>{UID(8)}));
  EXPECT_EQ(d1, (K2Vector<UID>{UID(9), UID(2)}));

  // Lists broken out replace what the vectors held: nothing of an earlier notification is left.
  later.BreakoutChanges(&a2, &c2, &d2);
  EXPECT_EQ(a2, (K2Vector<UID>{UID(7)}));
  EXPECT_EQ(c2, (K2Vector<UID>{UID(8)}));
  EXPECT_TRUE(d2.empty());
}

TEST(ListLazyNotificationDataTest, ManyMergesKeepEveryItemInOrder) {
  ListLazyNotificationData<UID> first;
  std::vector<UID> expected;
  // Round n merges n items starting at n * 10: 10, then 20 and 21, up to 50 to 54. That makes 15
  // items, whose order must survive five merges.
  for (uint32 round = 1; round <= 5; ++round) {
    ListLazyNotificationData<UID> later;
    for (uint32 i = 0; i < round; ++i) {
      later.ItemChanged(UID(round * 10 + i));
      expected.push_back(UID(round * 10 + i));
    }
    ASSERT_TRUE(first.Merge(later));
  }
  // The filled vectors show that an empty list clears its target too.
  K2Vector<UID> added{UID(1)}, changed, deleted{UID(2)};
  first.BreakoutChanges(&added, &changed, &deleted);
  EXPECT_TRUE(added.empty());
  EXPECT_EQ(std::vector<UID>(changed.begin(), changed.end()), expected);
  EXPECT_TRUE(deleted.empty());
  // A null list is skipped.
  first.BreakoutChanges(nullptr, &changed, nullptr);
  EXPECT_EQ(changed.size(), expected.size());
}

TEST_F(SubjectTest, AttachmentKindsAreTrackedAndDetachStopsDelivery) {
  InterfacePtr<ISubject> subject(UIDRef(db.get(), watched), kSubjectIID);
  InterfacePtr<IObserver> observer(UIDRef(db.get(), watched), kTestObserverIID);
  subject->AttachObserver(ISubject::kRegularAttachment, observer, kCounterProtocol, kTestObserverIID);
  EXPECT_TRUE(subject->IsAttached(ISubject::kRegularAttachment, observer, kCounterProtocol, kTestObserverIID));
  // Asking for both kinds is true only when both are attached; regular alone is not enough.
  EXPECT_FALSE(subject->IsAttached(ISubject::kRegularAndLazyAttachment, observer, kCounterProtocol, kTestObserverIID));
  // The protocol is part of an attachment's identity, so the same observer under another protocol
  // does not count.
  EXPECT_FALSE(subject->IsAttached(ISubject::kRegularAttachment, observer, kSubjectIID, kTestObserverIID));
  // Adds the lazy kind next to the regular one. Two separate attachments then answer like one made
  // for both.
  subject->AttachObserver(ISubject::kLazyAttachment, observer, kCounterProtocol, kTestObserverIID);
  EXPECT_TRUE(subject->IsAttached(ISubject::kRegularAndLazyAttachment, observer, kCounterProtocol, kTestObserverIID));

  // One call removes both kinds, although they were attached one at a time.
  subject->DetachObserver(ISubject::kRegularAndLazyAttachment, observer, kCounterProtocol, kTestObserverIID);
  EXPECT_FALSE(subject->IsAttached(ISubject::kLazyAttachment, observer, kCounterProtocol, kTestObserverIID));
  SetCounter(1);
  EXPECT_TRUE(TestObserver::Heard().empty());
}

TEST_F(SubjectTest, DisabledObserverHearsNothing) {
  Attach(ISubject::kRegularAndLazyAttachment);
  // The attachment stays; the observer's own switch is what silences both regular and lazy
  // delivery.
  InterfacePtr<IObserver>(UIDRef(db.get(), watched), kTestObserverIID)->SetEnabled(kFalse);
  SetCounter(1);
  EXPECT_TRUE(TestObserver::Heard().empty());
}

TEST_F(SubjectTest, ObserverThatGoesAwayIsForgotten) {
  UID other = db->NewUID(kObservedThingBoss);
  {
    InterfacePtr<ISubject> subject(UIDRef(db.get(), watched), kSubjectIID);
    InterfacePtr<IObserver> observer(UIDRef(db.get(), other), kTestObserverIID);
    subject->AttachObserver(ISubject::kRegularAttachment, observer, kCounterProtocol, kTestObserverIID);
  }
  db->DeleteUID(other);
  SetCounter(1);  // must not reach the deleted observer
  EXPECT_TRUE(TestObserver::Heard().empty());
}

TEST_F(SubjectTest, AnObserverDetachedAndAttachedAgainIsForgottenByEverySubjectItWatchesWhenItGoes) {
  const UID second = db->NewUID(kObservedThingBoss);
  const UID watcher = db->NewUID(kObservedThingBoss);
  {
    InterfacePtr<IObserver> observer(UIDRef(db.get(), watcher), kTestObserverIID);
    // One observer watches two subjects. Detaching it from the first and attaching it again must
    // not lose the record of either, because deletion relies on both being found.
    for (UID watchedThing : {watched, second}) {
      InterfacePtr<ISubject> subject(UIDRef(db.get(), watchedThing), kSubjectIID);
      subject->AttachObserver(ISubject::kRegularAttachment, observer, kCounterProtocol, kTestObserverIID);
    }
    InterfacePtr<ISubject> subject(UIDRef(db.get(), watched), kSubjectIID);
    subject->DetachObserver(ISubject::kRegularAttachment, observer, kCounterProtocol, kTestObserverIID);
    subject->AttachObserver(ISubject::kRegularAttachment, observer, kCounterProtocol, kTestObserverIID);
  }
  ASSERT_EQ(SetCounter(1), kSuccess);
  // A single line shows that attaching again did not leave a second attachment behind.
  EXPECT_EQ(TestObserver::Heard(), std::vector<std::string>{"update 0x7203 on 7001"});
  TestObserver::Heard().clear();
  db->DeleteUID(watcher);
  ASSERT_EQ(SetCounter(2), kSuccess);  // reaches no deleted observer
  // Changes the second subject as well; its attachment was never renewed and must have been
  // forgotten all the same.
  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetCounterCmdBoss));
  InterfacePtr<ICounter>(command, kCounterIID)->Set(3);
  command->SetItemList(UIDList(UIDRef(db.get(), second)));
  ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
  EXPECT_TRUE(TestObserver::Heard().empty());
}

TEST_F(SubjectTest, EveryOneOfManyObserversIsToldOnceOfEachKind) {
  std::vector<UID> watchers;
  for (int i = 0; i < 9; ++i) watchers.push_back(db->NewUID(kObservedThingBoss));
  for (UID watcher : watchers) AttachTo(watched, watcher, ISubject::kRegularAndLazyAttachment);
  AttachTo(watched, watchers[0], ISubject::kRegularAndLazyAttachment);  // once more: still one attachment
  ASSERT_EQ(SetCounter(1), kSuccess);
  // All nine regular updates come before the first lazy one. The lines are identical, so this
  // checks counts and kinds, not the order among observers.
  std::vector<std::string> expected(9, "update 0x7203 on 7001");
  expected.insert(expected.end(), 9, "lazy on 7001 added 0x7203 changed");
  EXPECT_EQ(TestObserver::Heard(), expected);

  TestObserver::Heard().clear();
  // Removes one observer from the middle and the last one, leaving seven that must each still be
  // told once of each kind.
  db->DeleteUID(watchers[4]);
  db->DeleteUID(watchers[8]);
  ASSERT_EQ(SetCounter(2), kSuccess);
  expected.assign(7, "update 0x7203 on 7001");
  expected.insert(expected.end(), 7, "lazy on 7001 added 0x7203 changed");
  EXPECT_EQ(TestObserver::Heard(), expected);
}

TEST_F(SubjectTest, AnObjectWatchingItselfAndAnotherHearsBothAndIsForgottenByTheOtherWhenItGoes) {
  const UID watcher = db->NewUID(kObservedThingBoss);
  AttachTo(watcher, watcher, ISubject::kRegularAttachment);
  AttachTo(watched, watcher, ISubject::kRegularAttachment);
  ASSERT_EQ(SetCounterOf(watcher, 1), kSuccess);
  ASSERT_EQ(SetCounter(1), kSuccess);
  // The lines look the same but come from two subjects: the first from the watcher's own change,
  // the second from the other object's.
  EXPECT_EQ(TestObserver::Heard(), (std::vector<std::string>{"update 0x7203 on 7001", "update 0x7203 on 7001"}));

  // Detached from itself and attached again, it still hears its own changes and the other's.
  {
    InterfacePtr<ISubject> own(UIDRef(db.get(), watcher), kSubjectIID);
    InterfacePtr<IObserver> observer(UIDRef(db.get(), watcher), kTestObserverIID);
    own->DetachObserver(ISubject::kRegularAttachment, observer, kCounterProtocol, kTestObserverIID);
    EXPECT_FALSE(own->IsAttached(ISubject::kRegularAttachment, observer, kCounterProtocol, kTestObserverIID));
    TestObserver::Heard().clear();
    ASSERT_EQ(SetCounterOf(watcher, 2), kSuccess);
    EXPECT_TRUE(TestObserver::Heard().empty());
    own->AttachObserver(ISubject::kRegularAttachment, observer, kCounterProtocol, kTestObserverIID);
  }
  ASSERT_EQ(SetCounterOf(watcher, 3), kSuccess);
  ASSERT_EQ(SetCounter(2), kSuccess);
  // Heard() was last cleared while the observer was detached from itself, so these two lines come
  // from the two commands just run.
  EXPECT_EQ(TestObserver::Heard(), (std::vector<std::string>{"update 0x7203 on 7001", "update 0x7203 on 7001"}));

  TestObserver::Heard().clear();
  db->DeleteUID(watcher);
  ASSERT_EQ(SetCounter(3), kSuccess);  // reaches no deleted observer
  EXPECT_TRUE(TestObserver::Heard().empty());
}

// Hears the active context's changes: what changed, as changedBy points to it.
class ContextObserver : public CObserver {
 public:
  explicit ContextObserver(IPMUnknown* boss) : CObserver(boss, kTestObserverIID) {}
  // The cast holds only for a sender that passes a PMIID pointer as changedBy, so this observer
  // must be attached under no protocol that passes something else, such as kCounterProtocol with
  // its command pointer.
  void Update(ClassID theChange, ISubject*, PMIID protocol, void* changedBy) override {
    TestObserver::Heard().push_back("context " + TestObserver::Hex(theChange.Get()) + " " +
                                    std::to_string(protocol.Get()) + " " +
                                    std::to_string(static_cast<PMIID*>(changedBy)->Get()));
  }
};

TEST_F(SubjectTest, FrontDocumentChangeIsToldOnTheSessionSubject) {
  constexpr ImplementationID kContextObserverImpl{0x7120};
  constexpr ClassID kContextWatcherBoss{0x7220};
  host::RegisterHostImpl<ContextObserver>(*host::CurrentObjectModel(), kContextObserverImpl);
  // This boss has an observer interface but no subject, because it only listens to the context.
  host::CurrentObjectModel()->DefineClass({kContextWatcherBoss, kInvalidClass, {{kTestObserverIID, kContextObserverImpl}}});
  UID watcher = db->NewUID(kContextWatcherBoss);
  InterfacePtr<IObserver> observer(UIDRef(db.get(), watcher), kTestObserverIID);
  // The subject is queried from the active context object, not from a document object as in the
  // other tests.
  InterfacePtr<ISubject> subject(GetExecutionContextSession()->GetActiveContext(), kSubjectIID);
  ASSERT_TRUE(subject);
  subject->AttachObserver(ISubject::kRegularAttachment, observer, kActiveContextProtocol, kTestObserverIID);

  IDocument* someDocument = reinterpret_cast<IDocument*>(observer.get());  // only compared, never used
  host::SetActiveContext(someDocument, nullptr);
  host::SetActiveContext(someDocument, nullptr);  // no change, nothing told
  host::SetActiveContext(nullptr, nullptr);
  // Setting and clearing the document give one line each; the repeated call gives none. 806 is in
  // hex, the other two numbers in decimal.
  EXPECT_EQ(TestObserver::Heard(), (std::vector<std::string>{"context 806 290 3586", "context 806 290 3586"}));
  EXPECT_EQ(GetExecutionContextSession()->GetActiveContext()->GetContextDocument(), nullptr);
}
