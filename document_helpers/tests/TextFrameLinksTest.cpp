// Threading text frame items into each other and taking them out of their thread.
#include <string>
#include <vector>

#include "CmdUtils.h"
#include "HostIds.h"
#include "HostTest.h"
#include "TestSupport.h"
#include "IDocumentCommands.h"
#include "ILayer.h"
#include "IPageItem.h"
#include "ISpread.h"
#include "ITextModel.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "document_helpers/TextFrameLinks.h"
#include "document_helpers/TextFrameThreads.h"
#include "host/Faults.h"
#include "host/Journal.h"

namespace {

// Every test starts from a fresh document with three text frames on one layer, each 100 wide and
// side by side with gaps of 50: fA from -250, fB from -100 and fC from 50. None is threaded yet,
// so a test makes the links it needs. The static helpers take a frame, not a story, and look the
// story up themselves.
class TextFrameLinksTest : public host::HostTest {
 protected:
  void SetUp() override {
    host::HostTest::SetUp();
    const host::TestDocument made = host::NewTestDocument("Threads");
    fDoc = made.document;
    fLayer = made.layer;
    fA = Frame(-250);
    fB = Frame(-100);
    fC = Frame(50);
  }
  UIDRef Frame(PMReal left) {
    InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
    return items->CreateTextFrame(fLayer, PMRect(left, -300, left + 100, -200));
  }
  // The story is looked up on each call and must not be kept across a link or unlink, because
  // those change which story a frame shows.
  static UIDRef Story(const UIDRef& frame) {
    InterfacePtr<ITextUtils> text(UtilsBoss::QueryUtils<ITextUtils>());
    return text->GetStory(frame);
  }
  static std::string Text(const UIDRef& frame) {
    InterfacePtr<ITextModel> model(Story(frame), kTextModelIID);
    // TotalLength counts the story's final character, so one is taken off: "first \rsecond" has 13
    // characters in a story of length 14, and an empty story of length 1 reads as "".
    return PMString(model->GetText(0, model->TotalLength() - 1)).GetUTF8String();
  }
  // Text goes in at position 0, so a second insert into the same story would land before the
  // first. A failed ASSERT_EQ leaves only this helper; the calling test runs on.
  static void Insert(const UIDRef& frame, const char* text) {
    InterfacePtr<ITextModelCmds> commands(Story(frame), kTextModelCmdsIID);
    InterfacePtr<ICommand> insert(commands->InsertCmd(0, WideString(PMString(text))));
    ASSERT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
  }
  // The frame items of the story's thread, in order.
  static std::vector<UID> Thread(const UIDRef& frame) {
    InterfacePtr<IFrameList> frames(Story(frame), kFrameListIID);
    std::vector<UID> items;
    for (int32 i = 0; i < frames->GetFrameCount(); ++i) {
      // The frame list holds the UIDs of text columns, not of page items, so each column is asked
      // for its frame item before the result can be compared with fA, fB or fC.
      InterfacePtr<ITextFrameColumn> column(frame.GetDataBase(), frames->GetNthFrameUID(i), kTextFrameColumnIID);
      items.push_back(column->GetFrameItemUID());
    }
    return items;
  }
  static std::vector<uint32> Classes(const std::vector<host::JournalEntry>& entries) {
    std::vector<uint32> ids;
    for (const auto& entry : entries) ids.push_back(entry.id);
    return ids;
  }

  UIDRef fDoc, fLayer, fA, fB, fC;
};

// The second frame's text goes to the end of the first story first, its paragraphs their own: a
// paragraph end between the two texts, never one word of the last and the first.
TEST_F(TextFrameLinksTest, LinkingToAFrameWithTextMovesItsTextFirstAsParagraphsOfItsOwn) {
  Insert(fA, "first ");
  Insert(fB, "second");
  // The two inserts are commands too. Without this clearing they would stand in front of the
  // link's own commands in the comparison below.
  host::GetJournal().Clear();
  LinkTextFrames(fA, fB);
  // The order matters as much as the set: the paragraph end is inserted, then the stories are
  // merged, and only then are the frames linked.
  EXPECT_EQ(Classes(host::GetJournal().OfKind(host::JournalKind::kCommand)),
            (std::vector<uint32>{kInsertTextCmdBoss.Get(), kMergeStoriesCmdBoss.Get(), kLinkTextFramesCmdBoss.Get()}));
  EXPECT_EQ(Thread(fA), (std::vector<UID>{fA.GetUID(), fB.GetUID()}));
  EXPECT_EQ(Text(fA), "first \rsecond");
}

// Each text keeps its paragraphs' styles, the second's last paragraph too (which the first
// story's end-of-story character ends once it is moved); into an empty story the text goes as it
// is.
TEST_F(TextFrameLinksTest, EachTextKeepsItsParagraphStyles) {
  Insert(fA, "a1\ra2");
  Insert(fB, "b1\rb2");
  const auto style = [](const UIDRef& frame, int32 start, int32 length, const char* name) {
    InterfacePtr<ITextModelCmds> commands(Story(frame), kTextModelCmdsIID);
    InterfacePtr<ICommand> apply(commands->ApplyParagraphStyleCmd(start, length, PMString(name)));
    ASSERT_EQ(CmdUtils::ProcessCommand(apply), kSuccess);
  };
  // Each range reaches one past its text to take in the final character: "a1\ra2" has 5 characters
  // and gets 6. In fB, 0 to 2 is "b1\r" and 3 to 5 is "b2" with its final character.
  style(fA, 0, 6, "A");
  style(fB, 0, 3, "B1");
  style(fB, 3, 3, "B2");
  LinkTextFrames(fA, fB);
  EXPECT_EQ(Text(fA), "a1\ra2\rb1\rb2");
  InterfacePtr<ITextModel> model(Story(fA), kTextModelIID);
  std::string styles;
  for (int32 at = 0; at < model->TotalLength(); ++at) styles += model->GetParagraphStyleAt(at).GetUTF8String() + " ";
  // Twelve positions: 0 to 5 are "a1\ra2" and the inserted paragraph end, all in A; 6 to 8 are
  // "b1\r" in B1; 9 to 11 are "b2" and the merged story's final character, which must have changed
  // from A to B2.
  EXPECT_EQ(styles, "A A A A A A B1 B1 B1 B2 B2 B2 ");

  Insert(fC, "c");
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  const UIDRef empty = items->CreateTextFrame(fLayer, PMRect(200, -300, 300, -200));
  LinkTextFrames(empty, fC);
  // A paragraph end inserted here as well would give "\rc", an empty first paragraph.
  EXPECT_EQ(Text(empty), "c");
}

// With no text to move, neither the insert nor the merge command may appear; the link command
// alone brings both frames into one story.
TEST_F(TextFrameLinksTest, LinkingToAnEmptyFrameOnlyLinks) {
  Insert(fA, "text");
  host::GetJournal().Clear();
  LinkTextFrames(fA, fB);
  EXPECT_EQ(Classes(host::GetJournal().OfKind(host::JournalKind::kCommand)),
            (std::vector<uint32>{kLinkTextFramesCmdBoss.Get()}));
  EXPECT_EQ(Story(fA), Story(fB));
}

// Both frames already share a story, so its text must not be merged into itself. The thread A, B,
// C becomes A, C, B, and B stays in it.
TEST_F(TextFrameLinksTest, FramesOfOneThreadAreRelinkedWithoutMovingText) {
  Insert(fA, "all the text");
  LinkTextFrames(fA, fB);
  LinkTextFrames(fB, fC);
  host::GetJournal().Clear();
  LinkTextFrames(fA, fC);  // C now follows A directly
  EXPECT_EQ(Classes(host::GetJournal().OfKind(host::JournalKind::kCommand)),
            (std::vector<uint32>{kLinkTextFramesCmdBoss.Get()}));
  EXPECT_EQ(Thread(fA), (std::vector<UID>{fA.GetUID(), fC.GetUID(), fB.GetUID()}));
  EXPECT_EQ(Text(fA), "all the text");
}

// A refused link must leave the document untouched, so the tests look for an empty journal and not
// just for separate stories.
TEST_F(TextFrameLinksTest, NothingIsLinkedWithoutTextFramesOrAMergeCommand) {
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  const UIDRef shape = items->CreateRectangle(fLayer, PMRect(0, 0, 10, 10));
  host::GetJournal().Clear();
  LinkTextFrames(fA, shape);
  LinkTextFrames(shape, fA);
  EXPECT_TRUE(host::GetJournal().OfKind(host::JournalKind::kCommand).empty());

  Insert(fB, "text");
  // fB holds text, so this link needs the merge command. When that cannot be created, the link
  // command must not run either, or fB's text would be left without its frame.
  host::FailCommandCreation(kMergeStoriesCmdBoss);
  host::GetJournal().Clear();
  LinkTextFrames(fA, fB);
  EXPECT_TRUE(host::GetJournal().OfKind(host::JournalKind::kCommand).empty());
  EXPECT_NE(Story(fA), Story(fB));
}

// Both ends of a thread count as linked, while a lone frame and an invalid reference do not.
TEST_F(TextFrameLinksTest, OnlyAFrameInAThreadCanBeUnlinked) {
  EXPECT_FALSE(CanUnlinkTextFrame(fA));
  LinkTextFrames(fA, fB);
  EXPECT_TRUE(CanUnlinkTextFrame(fA));
  EXPECT_TRUE(CanUnlinkTextFrame(fB));
  EXPECT_FALSE(CanUnlinkTextFrame(fC));
  EXPECT_FALSE(CanUnlinkTextFrame(kInvalidUIDRef));
  // fB is still in the thread here; the answer turns false because its graphic frame data can no
  // longer be read.
  host::RemoveInterface(fB, kGraphicFrameDataIID);
  EXPECT_FALSE(CanUnlinkTextFrame(fB));
}

// fB is taken from the middle, so its neighbours must be joined again: A, B, C becomes A, C. fB
// ends up with an empty story of its own.
TEST_F(TextFrameLinksTest, UnlinkingTakesTheFrameOutAndLeavesTheTextWithTheThread) {
  Insert(fA, "kept");
  LinkTextFrames(fA, fB);
  LinkTextFrames(fB, fC);
  UnlinkTextFrame(fB);
  EXPECT_EQ(Thread(fA), (std::vector<UID>{fA.GetUID(), fC.GetUID()}));
  EXPECT_EQ(Thread(fB), (std::vector<UID>{fB.GetUID()}));
  EXPECT_EQ(Text(fA), "kept");
  EXPECT_EQ(Text(fB), "");
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  host::GetJournal().Clear();
  // The argument is evaluated after the journal is cleared, so the command that creates the
  // rectangle is counted and the unlink must add none.
  UnlinkTextFrame(items->CreateRectangle(fLayer, PMRect(0, 0, 10, 10)));
  EXPECT_EQ(host::GetJournal().OfKind(host::JournalKind::kCommand).size(), 1u);  // the rectangle only
}

TEST_F(TextFrameLinksTest, ThreadQueriesNameTheFrameItems) {
  LinkTextFrames(fA, fB);
  LinkTextFrames(fB, fC);
  struct Case {
    UIDRef item;
    UIDRef first;
    UIDRef previous;
  };
  // The head of a thread has no previous frame and answers an empty UIDRef, not itself.
  const std::vector<Case> cases = {{fA, fA, UIDRef()}, {fB, fA, fA}, {fC, fA, fB}};
  for (const Case& c : cases) {
    EXPECT_EQ(GetFirstFrameOfStory(c.item), c.first) << c.item.GetUID().Get();
    EXPECT_EQ(GetPreviousFrameInThread(c.item), c.previous) << c.item.GetUID().Get();
    EXPECT_TRUE(StorySpansSeveralFrames(c.item));
  }
  UnlinkTextFrame(fC);
  // Once unlinked, fC is a thread of one: its story spans a single frame and fC is its own first
  // frame.
  EXPECT_FALSE(StorySpansSeveralFrames(fC));
  EXPECT_EQ(GetFirstFrameOfStory(fC), fC);
  // A plain rectangle has no text frame.
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  const UIDRef box = items->CreateRectangle(fLayer, PMRect(0, 0, 10, 10));
  EXPECT_EQ(GetFirstFrameOfStory(box), UIDRef());
  EXPECT_FALSE(DeleteFrameStoryText(box));
}

// The call names the second frame, yet the whole shared story is emptied: "some text" with its
// final character has length 10, and 1 is left. The link between the frames survives.
TEST_F(TextFrameLinksTest, DeletingTheStoryTextKeepsItsFinalCharacter) {
  Insert(fA, "some text");
  LinkTextFrames(fA, fB);
  EXPECT_TRUE(DeleteFrameStoryText(fB));
  InterfacePtr<ITextModel> model(Story(fA), kTextModelIID);
  EXPECT_EQ(model->TotalLength(), 1);
  EXPECT_EQ(Thread(fA), (std::vector<UID>{fA.GetUID(), fB.GetUID()}));
}

}  // namespace
