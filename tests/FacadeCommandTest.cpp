// The option facade and the change-options command.
#include <vector>

#include "CObserver.h"
#include "CmdUtils.h"
#include "ErrorUtils.h"
#include "FolionetTest.h"
#include "ICommand.h"
#include "ISubject.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "host/Faults.h"
#include "host/Journal.h"
#include "host/ObjectModel.h"
#include "host/Session.h"
#include "plugin_frame/IMTFacade.h"
#include "plugin_frame/IMTOptions.h"
#include "plugin_frame/MTFacade.h"

namespace {

// What an observer of the workspace's option protocol heard: change, protocol and the creator
// id of the command that changed the store.
struct Heard {
  // In this test's expectations every change arrives under the same class id, whichever key was
  // set, so it says that options changed but not which one.
  ClassID change;
  PMIID protocol;
  // Holds -1 when the notification came with no command; the ids expected below start at 0, so the
  // two cannot be confused.
  int32 creator;
};
// Global because the host creates the observer from its registered implementation, so the tests
// never hold the concrete type to ask it. It outlives each test, and SetUp has to empty it.
std::vector<Heard> gHeard;

class OptionsProtocolObserver : public CObserver {
 public:
  explicit OptionsProtocolObserver(IPMUnknown* boss) : CObserver(boss) {}
  void Update(ClassID change, ISubject*, PMIID protocol, void* changedBy) override {
    // The cast from void* is unchecked: it holds only as long as whoever changes the store passes
    // an ICommand pointer or null.
    auto* command = static_cast<ICommand*>(changedBy);
    gHeard.push_back({change, protocol, command ? command->GetCreatorID() : -1});
  }
};

constexpr ClassID kTestObserverBoss{0x7E0001};
constexpr ImplementationID kTestObserverImpl{0x7E0001};

class FacadeCommandTest : public FolionetTest {
 protected:
  // The order matters: the base fixture comes first because the object model and workspace are
  // used right after it, and the implementation and its class must be known before CreateObject
  // can make the observer.
  void SetUp() override {
    FolionetTest::SetUp();
    gHeard.clear();
    host::ObjectModel& model = *host::CurrentObjectModel();
    host::RegisterHostImpl<OptionsProtocolObserver>(model, kTestObserverImpl);
    model.DefineClass({kTestObserverBoss, kInvalidClass, {{kObserverIID, kTestObserverImpl}}});
    fObserver.reset(static_cast<IObserver*>(::CreateObject(kTestObserverBoss, kObserverIID)));
    InterfacePtr<ISubject> subject(host::WorkspaceBoss(), kSubjectIID);
    // Attached for the IID_IMTOPTIONS protocol only. TearDown repeats the same four arguments to
    // detach it.
    subject->AttachObserver(ISubject::kRegularAttachment, fObserver, IID_IMTOPTIONS, kObserverIID);
  }
  void TearDown() override {
    {
      // The inner block releases the subject before the observer is dropped and before the base
      // fixture tears down. Detaching comes first so that the workspace does not keep an observer
      // the test has given up.
      InterfacePtr<ISubject> subject(host::WorkspaceBoss(), kSubjectIID);
      subject->DetachObserver(ISubject::kRegularAttachment, fObserver, IID_IMTOPTIONS, kObserverIID);
    }
    fObserver.reset();
    FolionetTest::TearDown();
  }

  // Queries afresh on each call, so a test that has just removed an interface or utility sees the
  // present state. The result can be null.
  InterfacePtr<IMTFacade> Facade() { return InterfacePtr<IMTFacade>(UtilsBoss::QueryUtils<IMTFacade>()); }
  InterfacePtr<IMTOptions> Store() { return InterfacePtr<IMTOptions>(host::WorkspaceBoss(), IID_IMTOPTIONS); }
  static size_t CommandsProcessed() { return host::GetJournal().OfKind(host::JournalKind::kCommand).size(); }

  InterfacePtr<IObserver> fObserver;
};

TEST_F(FacadeCommandTest, SetValueWritesThroughOneCommandAndGetValueReadsTheStore) {
  InterfacePtr<IMTFacade> facade = Facade();
  ASSERT_TRUE(facade);
  EXPECT_EQ(facade->SetValue(PMString("UseHighRes"), PMString("true")), kSuccess);
  EXPECT_EQ(facade->GetValue(PMString("UseHighRes")), PMString("true"));
  EXPECT_EQ(Store()->GetValue(PMString("UseHighRes")), PMString("true"));
  std::vector<host::JournalEntry> commands = host::GetJournal().OfKind(host::JournalKind::kCommand);
  // The two reads above came after the write, so a count of exactly one also shows that reading
  // processes no command.
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].id, kMTChangeOptionsCmdBoss.Get());
  ASSERT_EQ(commands[0].items.size(), 1u);
  EXPECT_EQ(commands[0].items[0], host::WorkspaceBoss()->GetUIDRef());
  EXPECT_EQ(commands[0].result, kSuccess);
}

TEST_F(FacadeCommandTest, CreatorIdsCountUpAndEveryCommandNotifiesOnce) {
  InterfacePtr<IMTFacade> facade = Facade();
  facade->SetValue(PMString("a"), PMString("1"));
  facade->SetValue(PMString("b"), PMString("2"));
  facade->SetValue(PMString("c"), PMString("3"));
  ASSERT_EQ(gHeard.size(), 3u);
  for (int32 i = 0; i < 3; ++i) {
    // Expects 0, 1, 2, so the count has to start at 0 for this test, whatever ran earlier in the
    // same process.
    EXPECT_EQ(gHeard[i].creator, i);
    EXPECT_EQ(gHeard[i].change, ClassID(0x149705));
    EXPECT_EQ(gHeard[i].protocol, PMIID(0x149702));
  }
}

TEST_F(FacadeCommandTest, EmptyKeyStillProcessesOneCommandThatCopiesNothing) {
  InterfacePtr<IMTFacade> facade = Facade();
  // Success here does not mean that something was stored: the command runs and is journaled, yet
  // the store stays empty.
  EXPECT_EQ(facade->SetValue(PMString(""), PMString("true")), kSuccess);
  EXPECT_EQ(CommandsProcessed(), 1u);
  EXPECT_EQ(Store()->Count(), 0);
}

// Every failure path of SetValue answers 1 and writes nothing.
void ExpectFacadeFailure(IMTFacade* facade, size_t commandsProcessed) {
  // A fatal assertion returns from this helper only, not from the calling test, and it needs the
  // helper to return void.
  ASSERT_TRUE(facade);
  // Cleared so that the count below covers this one SetValue and no earlier work.
  host::GetJournal().Clear();
  EXPECT_EQ(facade->SetValue(PMString("Username"), PMString("anna")), kFailure);
  EXPECT_EQ(host::GetJournal().OfKind(host::JournalKind::kCommand).size(), commandsProcessed);
  EXPECT_TRUE(facade->GetValue(PMString("Username")).IsEmpty());
  EXPECT_TRUE(gHeard.empty());
}

TEST_F(FacadeCommandTest, FailsWhenTheCommandCannotBeMade) {
  host::FailCommandCreation(kMTChangeOptionsCmdBoss);
  // Zero commands, as SetValue gives up before there is anything to process. The temporary facade
  // lives until the call ends, so the raw pointer stays valid.
  ExpectFacadeFailure(Facade(), 0);
}

TEST_F(FacadeCommandTest, FailsWhenTheCommandHasNoData) {
  // Taken from the class, so the command is still created but without the interface that carries
  // its key and value; SetValue must notice before processing, hence 0.
  host::RemoveInterfaceFromClass(kMTChangeOptionsCmdBoss, IID_IMTOPTIONS);
  ExpectFacadeFailure(Facade(), 0);
}

TEST_F(FacadeCommandTest, FailsWithTheCommandsResult) {
  host::FailCommand(kMTChangeOptionsCmdBoss);
  // One command this time: it was processed and journaled, and its own failure is what SetValue
  // answers.
  ExpectFacadeFailure(Facade(), 1);
}

TEST_F(FacadeCommandTest, CommandFailsWithCodeOneWhenItsTargetHasNoStore) {
  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kMTChangeOptionsCmdBoss));
  ASSERT_TRUE(command);
  // The command carries its data under the same interface id as the workspace's store, so this
  // SetValue fills the command and leaves the workspace untouched until processing.
  InterfacePtr<IMTOptions> data(command, IID_IMTOPTIONS);
  data->SetValue(PMString("Username"), PMString("anna"));
  // No item at all.
  EXPECT_EQ(CmdUtils::ProcessCommand(command), kFailure);
  // An item without an option store.
  host::RemoveInterface(host::WorkspaceBoss(), IID_IMTOPTIONS);
  command->SetItemList(UIDList(host::WorkspaceBoss()->GetUIDRef()));
  EXPECT_EQ(CmdUtils::ProcessCommand(command), kFailure);
  // The failure is also left in the global error code, besides being returned.
  EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kFailure);
  EXPECT_TRUE(gHeard.empty());
}

TEST_F(FacadeCommandTest, CommandWritesOnlyTheFirstItemAndIsUndoableWithAnEmptyName) {
  InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kMTChangeOptionsCmdBoss));
  ASSERT_TRUE(command);
  EXPECT_EQ(command->GetUndoability(), ICommand::kRegularUndo);
  InterfacePtr<IMTOptions> data(command, IID_IMTOPTIONS);
  data->SetValue(PMString("URL"), PMString("http://localhost/"));
  data->SetValue(PMString("LanguageIndex"), PMString("2"));
  command->SetItemList(UIDList(host::WorkspaceBoss()->GetUIDRef()));
  EXPECT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
  // Both keys set on the command's data arrive through a single processing.
  EXPECT_EQ(Store()->Count(), 2);
  EXPECT_EQ(Store()->GetValue(PMString("LanguageIndex")), PMString("2"));
  std::vector<host::JournalEntry> commands = host::GetJournal().OfKind(host::JournalKind::kCommand);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].text, "");
  // One notification for the command, not one for each of its two keys.
  EXPECT_EQ(gHeard.size(), 1u);
}

TEST_F(FacadeCommandTest, GetValueIsEmptyWhenTheStoreIsMissing) {
  // Stored first, so the empty answer below comes from the missing store and not from an option
  // never set.
  Facade()->SetValue(PMString("Username"), PMString("anna"));
  host::RemoveInterface(host::WorkspaceBoss(), IID_IMTOPTIONS);
  EXPECT_TRUE(Facade()->GetValue(PMString("Username")).IsEmpty());
  EXPECT_EQ(Facade()->SetValue(PMString("Username"), PMString("bob")), kFailure);
}

// The one reader of options: what the facade holds, "" for an option never set, and "" with no
// facade to ask rather than a failure.
TEST_F(FacadeCommandTest, OptionValueReadsTheStoreThroughTheFacade) {
  Facade()->SetValue(PMString("SelectedItemID"), PMString("page-2"));
  EXPECT_EQ(OptionValue("SelectedItemID"), PMString("page-2"));
  EXPECT_TRUE(OptionValue("ServerHost").IsEmpty());
  // The stored value is untouched here; only the way to it is gone, so the same key that answered
  // "page-2" now answers empty.
  host::MakeUtilityMissing(IID_IMTFACADE);
  EXPECT_TRUE(OptionValue("SelectedItemID").IsEmpty());
}

}  // namespace
