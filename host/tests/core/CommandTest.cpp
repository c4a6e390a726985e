/*
 * Runs commands through CmdUtils and checks what they leave in three places: the counters of the
 * items, the global error code and the host's journal. SetCounters carries most tests: it makes a
 * command, gives it a value and items, and processes it. An item list with no UIDs makes the do
 * step fail, which the tests use wherever they need an ordinary failure. Other tests inject
 * faults, group commands in sequences, or change what the journal records. Objects live in a
 * database made anew for each test, so their counters start at 0.
 */
#include <new>
#include <sstream>
#include <utility>

#include "CAlert.h"
#include "CmdUtils.h"
#include "ErrorUtils.h"
#include "HostTest.h"
#include "IDataBase.h"
#include "IObserver.h"
#include "ISubject.h"
#include "InterfacePtr.h"
#include "TestImplementations.h"
#include "host/Faults.h"
#include "host/Journal.h"

using namespace coretest;

class CommandTest : public host::HostTest {
 protected:
  // The order matters: the base fixture comes first, then the test classes are registered, and
  // only then can the database make objects of kThingBoss.
  void SetUp() override {
    HostTest::SetUp();
    RegisterTestClasses();
    db = std::make_unique<IDataBase>("doc");
    first = db->NewUID(kThingBoss);
    second = db->NewUID(kThingBoss);
  }
  // Undoes SetUp in reverse, so the database goes before the base fixture tears down. A test may
  // have reset db already; a second reset does nothing.
  void TearDown() override {
    db.reset();
    HostTest::TearDown();
  }
  // A set-counter command with the value and items, made and processed; answers its result.
  ErrorCode SetCounters(int32 value, const UIDList& items) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetCounterCmdBoss));
    // -1 is neither kSuccess (0) nor kFailure (1), so a command that could not be made is not
    // mistaken for one that ran and failed.
    if (!command) return -1;
    InterfacePtr<ICounter>(command, kCounterIID)->Set(value);
    command->SetItemList(items);
    return CmdUtils::ProcessCommand(command);
  }
  int32 CounterOf(UID uid) { return InterfacePtr<ICounter>(UIDRef(db.get(), uid), kCounterIID)->Get(); }
  // The order, first then second, shows in the journal's item list, and the comparisons there rely
  // on it.
  UIDList Both() {
    // The list needs its database from the start: appending a bare UID to a list without one is
    // refused.
    UIDList list(db.get());
    list.Append(first);
    list.Append(second);
    return list;
  }

  std::unique_ptr<IDataBase> db;
  UID first, second;
};

TEST_F(CommandTest, ProcessedCommandIsJournaledWithClassItemsDataNameAndResult) {
  // The describer turns the command's data interface into text for the entry's details. It is
  // called for kCounterIID only, which is why the cast to ICounter holds.
  host::SetDataDescriber(kCounterIID, [](IPMUnknown* data) {
    return "counter " + std::to_string(static_cast<ICounter*>(data)->Get());
  });
  EXPECT_EQ(SetCounters(5, Both()), kSuccess);
  EXPECT_EQ(CounterOf(first), 5);
  EXPECT_EQ(CounterOf(second), 5);

  auto commands = host::GetJournal().OfKind(host::JournalKind::kCommand);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].id, kSetCounterCmdBoss.Get());
  EXPECT_EQ(commands[0].items, (std::vector<UIDRef>{UIDRef(db.get(), first), UIDRef(db.get(), second)}));
  EXPECT_EQ(commands[0].details, std::vector<std::string>{"counter 5"});
  EXPECT_EQ(commands[0].text, "Set Counter");
  EXPECT_EQ(commands[0].result, kSuccess);
  // The whole line in one: class id, items as database name and UID, command name, described data,
  // then the result, where 0 is kSuccess.
  EXPECT_EQ(commands[0].Line(), "command 0x7203 [doc#1 doc#2] \"Set Counter\" | counter 5 -> 0");
}

TEST_F(CommandTest, WithoutRecordingCommandsStillRunAndAnswerButNothingIsKept) {
  host::GetJournal().SetRecording(false);
  EXPECT_EQ(SetCounters(7, Both()), kSuccess);
  EXPECT_EQ(CounterOf(first), 7);
  // A failure is tried as well, since its result must reach the caller even when no entry is there
  // to hold it.
  EXPECT_EQ(SetCounters(5, UIDList(db.get())), kFailure);
  EXPECT_EQ(host::GetJournal().Size(), 0u);
  host::GetJournal().SetRecording(true);
  EXPECT_EQ(SetCounters(8, Both()), kSuccess);
  // One entry, for the value 8 only: commands run while recording was off are not added later.
  EXPECT_EQ(host::GetJournal().OfKind(host::JournalKind::kCommand).size(), 1u);
}

TEST_F(CommandTest, FailedDoSetsGlobalErrorSkipsNotifyAndIsJournaled) {
  EXPECT_EQ(SetCounters(5, UIDList(db.get())), kFailure);
  EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kFailure);
  EXPECT_TRUE(host::GetJournal().OfKind(host::JournalKind::kNotification).empty());
  EXPECT_EQ(host::GetJournal().OfKind(host::JournalKind::kCommand).at(0).result, kFailure);
  // The next top-level command starts clean.
  EXPECT_EQ(SetCounters(6, Both()), kSuccess);
  // The failure's code does not linger: had it stayed, the command before this line would have
  // been skipped, as happens inside a sequence.
  EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
}

// A do step that throws (the machine ran out of memory) leaves command processing as it was: the
// command's reference is given back, and the next command is a top-level one again, which starts
// from no error.
TEST_F(CommandTest, ACommandThatThrowsLeavesProcessingAsItWas) {
  EXPECT_THROW(SetCounters(kOutOfMemoryCounter, Both()), std::bad_alloc);
  // The failing command stands between the throw and the success on purpose. If processing still
  // counted the thrown command as under way, this error would stay set, and the next command would
  // answer kFailure without running.
  EXPECT_EQ(SetCounters(5, UIDList(db.get())), kFailure);
  EXPECT_EQ(SetCounters(6, Both()), kSuccess);
  EXPECT_EQ(CounterOf(first), 6);
}

TEST_F(CommandTest, InjectedCommandFailureRunsNothingAndAnswersTheCode) {
  // 42 differs from both kSuccess and kFailure, so a result of 42 can only come from the fault.
  host::FailCommand(kSetCounterCmdBoss, 42);
  EXPECT_EQ(SetCounters(5, Both()), 42);
  EXPECT_EQ(CounterOf(first), 0);
  auto entry = host::GetJournal().OfKind(host::JournalKind::kCommand).at(0);
  EXPECT_EQ(entry.result, 42);
  EXPECT_EQ(entry.what, "failed by fault");
}

TEST_F(CommandTest, InjectedCommandFailureHoldsWithoutRecordingToo) {
  host::GetJournal().SetRecording(false);
  host::FailCommand(kSetCounterCmdBoss, 42);
  EXPECT_EQ(SetCounters(5, Both()), 42);
  EXPECT_EQ(CounterOf(first), 0);
  // The injected code reaches the global error too, so callers that look only there see the
  // failure without a journal.
  EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), 42);
  EXPECT_EQ(host::GetJournal().Size(), 0u);
}

TEST_F(CommandTest, ItemListCopiedLeavesTheCallersListAndMovedListIsTakenOver) {
  InterfacePtr<ICommand> copied(CmdUtils::CreateCommand(kSetCounterCmdBoss));
  ASSERT_TRUE(copied);
  // Being const, this list cannot be moved from, so SetItemList has to copy it.
  const UIDList kept = Both();
  copied->SetItemList(kept);
  EXPECT_EQ(*copied->GetItemList(), Both());
  EXPECT_EQ(kept, Both());

  InterfacePtr<ICommand> moved(CmdUtils::CreateCommand(kSetCounterCmdBoss));
  ASSERT_TRUE(moved);
  UIDList given = Both();
  moved->SetItemList(std::move(given));
  EXPECT_EQ(*moved->GetItemList(), Both());
  // The list moved from is used again after it was cleared.
  given.Clear();
  // Assigning a new list gives it a database again, so that Append takes the UID. The command's
  // own list must stay at two items, which shows that the two share nothing.
  given = UIDList(db.get());
  given.Append(first);
  EXPECT_EQ(given.Length(), 1);
  EXPECT_EQ(moved->GetItemList()->Length(), 2);
  InterfacePtr<ICounter>(moved, kCounterIID)->Set(4);
  EXPECT_EQ(CmdUtils::ProcessCommand(moved), kSuccess);
  EXPECT_EQ(CounterOf(first), 4);
  EXPECT_EQ(CounterOf(second), 4);
}

TEST_F(CommandTest, InjectedCreationFailureGivesNoCommand) {
  host::FailCommandCreation(kSetCounterCmdBoss);
  EXPECT_EQ(CmdUtils::CreateCommand(kSetCounterCmdBoss), nullptr);
  // A class that was never registered gives the same null as the injected fault, so one null check
  // covers both.
  EXPECT_EQ(CmdUtils::CreateCommand(ClassID(0x9999)), nullptr);
}

TEST_F(CommandTest, RemovedDataInterfaceIsMissingOnNewCommands) {
  host::RemoveInterfaceFromClass(kSetCounterCmdBoss, kCounterIID);
  // Made by hand because SetCounters uses the counter without checking it, and here that pointer
  // is null.
  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetCounterCmdBoss));
  ASSERT_TRUE(command);
  EXPECT_FALSE(InterfacePtr<ICounter>(command, kCounterIID));
  command->SetItemList(Both());
  EXPECT_EQ(CmdUtils::ProcessCommand(command), kFailure);
}

TEST_F(CommandTest, FailureInsideSequenceSkipsTheRestAndEndReportsIt) {
  // Between begin and end, commands are no longer top-level ones, so an error set by one stays for
  // the next instead of being cleared.
  ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
  ASSERT_NE(sequence, nullptr);
  sequence->SetName("two steps");
  EXPECT_EQ(SetCounters(1, UIDList(db.get())), kFailure);
  EXPECT_EQ(SetCounters(2, Both()), kFailure);  // not run
  EXPECT_EQ(CounterOf(first), 0);
  EXPECT_EQ(CmdUtils::EndCommandSequence(sequence), kFailure);

  const auto& entries = host::GetJournal().Entries();
  // Four entries: begin, the failed command, the skipped command and the end. The begin line
  // carries no name because SetName is called after it; the end line does.
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].Line(), "sequence begin");
  EXPECT_EQ(entries[2].what, "skipped");
  EXPECT_EQ(entries[3].Line(), "sequence end \"two steps\" -> 1");
  EXPECT_EQ(entries[3].result, kFailure);
}

TEST_F(CommandTest, SequenceContextEndsItsSequence) {
  {
    // The inner block matters: the sequence ends when the context is destroyed, and the end entry
    // must exist before the journal is read.
    CmdUtils::SequenceContext context(PMString("grouped"));
    EXPECT_EQ(SetCounters(3, Both()), kSuccess);
  }
  auto sequences = host::GetJournal().OfKind(host::JournalKind::kSequence);
  ASSERT_EQ(sequences.size(), 2u);
  EXPECT_EQ(sequences[1].text, "grouped");
}

TEST_F(CommandTest, JournalLinesOutliveTheDatabaseOfTheirItems) {
  // With the first test's describer still in place the line would read "counter 2"; without one
  // the data shows as its interface id, 0x7001.
  host::SetDataDescriber(kCounterIID, nullptr);  // describers stay set for the process
  EXPECT_EQ(SetCounters(2, Both()), kSuccess);
  // The database goes before printing, so the name "doc" must already be held by the entry and not
  // be read through the items' database.
  db.reset();
  std::ostringstream printed;
  host::GetJournal().Print(printed);
  EXPECT_EQ(printed.str(), "command 0x7203 [doc#1 doc#2] \"Set Counter\" | 0x7001 -> 0\n");
}

// Only the kinds asked for are kept: a program that reads alerts only keeps no commands or
// notifications, however many it processes.
TEST_F(CommandTest, OnlyTheKindsAskedForAreKept) {
  host::Journal& journal = host::GetJournal();
  journal.SetRecordedKinds({host::JournalKind::kAlert});
  // Without an argument IsRecording asks whether anything is kept; with a kind it asks about that
  // kind.
  EXPECT_TRUE(journal.IsRecording());
  EXPECT_FALSE(journal.IsRecording(host::JournalKind::kCommand));
  EXPECT_EQ(SetCounters(3, Both()), kSuccess);
  EXPECT_EQ(CounterOf(second), 3);
  CAlert::InformationAlert("kItemCheckedOutKey");
  ASSERT_EQ(journal.Size(), 1u);
  EXPECT_EQ(journal.Entries()[0].Line(), "alert information \"kItemCheckedOutKey\" -> 0");
  host::JournalEntry command;
  command.kind = host::JournalKind::kCommand;
  // The filter holds for entries added directly too. Add answers kNotKept instead of a number, and
  // looking that up gives null, so a caller can pass it on and test the pointer.
  EXPECT_EQ(journal.Add(command), host::Journal::kNotKept);
  EXPECT_EQ(journal.Numbered(host::Journal::kNotKept), nullptr);
  journal.SetRecording(true);
  EXPECT_EQ(SetCounters(4, Both()), kSuccess);
  EXPECT_EQ(journal.OfKind(host::JournalKind::kCommand).size(), 1u);
}

// A journal cleared while a command runs (the host shell clears what it has shown, and shows
// alerts while a command is under way) keeps what came after: the command's end completes its own
// entry, which is gone, and no other.
TEST_F(CommandTest, AJournalClearedWhileACommandRunsKeepsWhatCameAfter) {
  const UID watched = db->NewUID(kObservedThingBoss);
  InterfacePtr<ISubject> subject(UIDRef(db.get(), watched), kSubjectIID);
  InterfacePtr<IObserver> observer(UIDRef(db.get(), watched), kTestObserverIID);
  subject->AttachObserver(ISubject::kRegularAttachment, observer, kCounterProtocol, kTestObserverIID);
  // Runs in the command's notify step, when its entry is already in the journal: the entry is
  // cleared and the alert becomes the only one. Completing the command by position would then
  // write its result into the alert.
  TestObserver::Reacting() = [] {
    host::GetJournal().Clear();
    CAlert::InformationAlert("kItemCheckedOutKey");
  };
  const ErrorCode result = SetCounters(9, UIDList(UIDRef(db.get(), watched)));
  // The hook is static and would react in later tests too, so it is cleared before anything is
  // checked.
  TestObserver::Reacting() = nullptr;
  subject->DetachObserver(ISubject::kRegularAttachment, observer, kCounterProtocol, kTestObserverIID);
  EXPECT_EQ(result, kSuccess);
  std::ostringstream printed;
  host::GetJournal().Print(printed);
  EXPECT_EQ(printed.str(), "alert information \"kItemCheckedOutKey\" -> 0\n");
}
