// The set-tag command: keys in key order over the items in list order, one notification to the
// first item's subject, error code 1 without data or items.
#include <gtest/gtest.h>

#include "CmdUtils.h"
#include "ErrorUtils.h"
#include "ICommand.h"
#include "host/Faults.h"
#include "host/Journal.h"
#include "plugin_frame/IMTOptions.h"
#include "document_helpers/tests/TagObserver.h"
#include "tests/plugin_frame/TagsFixture.h"

namespace {

// Runs the set-tag command through the host's command processing and checks what reaches the
// items, their observers and the journal. SetTags creates the command, fills its IMTOptions data,
// sets the item list and processes it. Tag reads stored values back, TagWatch records the changes
// as the items announce them, and CommandNotifications picks the command's own notifications out
// of the journal. Some tests first take an interface away from an item or from the command class,
// so that the command has to cope without it.
class SetScriptTagCmdTest : public TagsFixture {
 protected:
  // Creates, fills and processes a set-tag command; answers its error code.
  static ErrorCode SetTags(const std::vector<std::pair<const char*, const char*>>& pairs, const UIDList& items) {
    InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kMTSetScriptTagCmdBoss));
    // Keeps a command that could not be created apart from kSuccess and kFailure, the two codes
    // the tests expect.
    if (!cmd) return -1;
    InterfacePtr<IMTOptions> data(cmd, IID_IMTOPTIONS);
    // Without the data interface the pairs are dropped and the command is still processed, which
    // the test of a command without data relies on.
    for (const auto& p : pairs)
      if (data) data->SetValue(p.first, p.second);
    cmd->SetItemList(items);
    return CmdUtils::ProcessCommand(cmd);
  }
  static std::vector<host::JournalEntry> CommandNotifications() {
    return host::GetJournal().OfClass(kMTSetScriptTagCmdBoss, host::JournalKind::kNotification);
  }
};

TEST_F(SetScriptTagCmdTest, WritesEveryKeyInKeyOrderToEveryItemAndNotifiesTheFirstOnce) {
  const UIDRef a = Rectangle(), b = GraphicFrame(), c = TextFrame();
  // Has to be watching before the command runs, since it records the writes as they happen.
  TagWatch watch({a, b, c});
  // The pairs go in with "RenderingID" first, the reverse of key order, so the order checked below
  // cannot come from the order of insertion.
  ASSERT_EQ(SetTags({{"RenderingID", "r7"}, {"QuorvaneID", "q1"}}, ListOf({a, b, c})), kSuccess);

  for (const UIDRef& item : {a, b, c}) {
    EXPECT_EQ(Tag(item, "QuorvaneID"), PMString("q1"));
    EXPECT_EQ(Tag(item, "RenderingID"), PMString("r7"));
  }
  // The writes as the items heard them: "QuorvaneID" to all three first, then "RenderingID".
  const std::vector<HeardTag> writes = watch.Regular(kSetTagChange.Get());
  ASSERT_EQ(writes.size(), 6u);
  const UID order[] = {a.GetUID(), b.GetUID(), c.GetUID(), a.GetUID(), b.GetUID(), c.GetUID()};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(writes[i].subject, order[i]) << i;
    // Each write is heard with the tags the item holds at that moment. Writes 0 to 2 show one key
    // and writes 3 to 5 show both; going item by item instead would make write 1 a second one for
    // item a, already with both keys.
    EXPECT_EQ(writes[i].tags, i < 3 ? "QuorvaneID=q1;" : "QuorvaneID=q1;RenderingID=r7;") << i;
  }

  // One notification of the command, on the tag-store protocol, to the first item only.
  const auto told = CommandNotifications();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].protocol, kTagStoreIID.Get());
  ASSERT_EQ(told[0].items.size(), 1u);
  EXPECT_EQ(told[0].items[0], a);
  // Its lazy data heads the added class ids with the command's class.
  std::vector<HeardTag> lazy;
  for (const HeardTag& h : watch.Lazy())
    if (!h.added.empty()) lazy.push_back(h);
  ASSERT_EQ(lazy.size(), 1u);
  EXPECT_EQ(lazy[0].subject, a.GetUID());
  EXPECT_EQ(lazy[0].added, std::vector<uint32>{kMTSetScriptTagCmdBoss.Get()});
  EXPECT_TRUE(lazy[0].changed.empty());

  // The command's journal entry: its class, its three items, success.
  const auto commands = host::GetJournal().OfKind(host::JournalKind::kCommand);
  ASSERT_EQ(commands.size() >= 1, true);
  // Only the last entry is checked, because creating the page items may have put commands of its
  // own into the journal.
  EXPECT_EQ(commands.back().id, kMTSetScriptTagCmdBoss.Get());
  EXPECT_EQ(commands.back().items.size(), 3u);
  EXPECT_EQ(commands.back().result, kSuccess);
}

TEST_F(SetScriptTagCmdTest, AnItemWithoutTagStoreIsSkippedAndTheLaterItemsGetEveryKey) {
  const UIDRef a = Rectangle(), b = Rectangle(), c = Rectangle();
  // The item without a store sits in the middle, so the tags on c prove that the loop goes on past
  // it.
  host::RemoveInterface(b, kTagStoreIID);
  EXPECT_EQ(SetTags({{"QuorvaneID", "q1"}, {"RenderingID", "r7"}}, ListOf({a, b, c})), kSuccess);
  for (const UIDRef& item : {a, c}) {
    EXPECT_EQ(Tag(item, "QuorvaneID"), PMString("q1")) << item.GetUID().Get();
    EXPECT_EQ(Tag(item, "RenderingID"), PMString("r7")) << item.GetUID().Get();
  }
  // This text is what the fixture's Tag answers when an item has no tag store; it is not a stored
  // value.
  EXPECT_EQ(Tag(b, "QuorvaneID"), PMString("<no store>"));
  EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
  EXPECT_EQ(CommandNotifications().size(), 1u);
}

TEST_F(SetScriptTagCmdTest, AnEmptyStoreWritesNothingAndSucceeds) {
  const UIDRef a = Rectangle();
  TagWatch watch({a});
  EXPECT_EQ(SetTags({}, ListOf({a})), kSuccess);
  EXPECT_TRUE(watch.Regular(kSetTagChange.Get()).empty());
  InterfacePtr<ITagStore> tags(a, kTagStoreIID);
  EXPECT_EQ(tags->GetTagCount(), 0);
}

TEST_F(SetScriptTagCmdTest, AnEmptyItemListFailsWithCodeOne) {
  EXPECT_EQ(SetTags({{"QuorvaneID", "q1"}}, UIDList(fDoc.GetDataBase())), kFailure);
  // The first list has a database but no items, the second has neither, and both count as empty.
  EXPECT_EQ(SetTags({{"QuorvaneID", "q1"}}, UIDList()), kFailure);
  EXPECT_TRUE(CommandNotifications().empty());
}

TEST_F(SetScriptTagCmdTest, ACommandWithoutDataFailsWithCodeOneAndWritesNothing) {
  // Must come before SetTags, because the interface is removed from the class and so is lacking in
  // the command created afterwards.
  host::RemoveInterfaceFromClass(kMTSetScriptTagCmdBoss, IID_IMTOPTIONS);
  const UIDRef a = Rectangle();
  TagWatch watch({a});
  EXPECT_EQ(SetTags({{"QuorvaneID", "q1"}}, ListOf({a})), kFailure);
  EXPECT_TRUE(watch.Regular(kSetTagChange.Get()).empty());
  EXPECT_TRUE(CommandNotifications().empty());
}

TEST_F(SetScriptTagCmdTest, NoNotificationWhenTheFirstItemHasNoSubject) {
  const UIDRef a = Rectangle(), b = Rectangle();
  host::RemoveInterface(a, kSubjectIID);
  EXPECT_EQ(SetTags({{"QuorvaneID", "q1"}}, ListOf({a, b})), kSuccess);
  EXPECT_EQ(Tag(b, "QuorvaneID"), PMString("q1"));
  // Item b still has its subject, so the empty journal shows that the command does not fall back
  // to the next item.
  EXPECT_TRUE(CommandNotifications().empty());
}

TEST_F(SetScriptTagCmdTest, IsItsOwnUndoStepAndHasNoName) {
  InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kMTSetScriptTagCmdBoss));
  ASSERT_TRUE(cmd);
  EXPECT_EQ(cmd->GetUndoability(), ICommand::kRegularUndo);
  PMString* name = cmd->ProcessCreateName();
  ASSERT_NE(name, nullptr);
  EXPECT_TRUE(name->IsEmpty());
  // The returned name belongs to the caller, even when it is empty.
  delete name;
}

}  // namespace
