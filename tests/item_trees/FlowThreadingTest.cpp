// Threading the frames of a flow by their positions and fitting those that ask for it.
#include <string>
#include <vector>

#include "host/Journal.h"
#include "item_trees/FlowThreading.h"
#include "item_trees/PageItemCollections.h"
#include "tests/item_trees/CollectionsFixture.h"

namespace {

// Tests LinkFlowTextFrames, which takes a server id and threads the frames that share the named
// frame's flow. A test builds tagged frames with FlowFrame, makes the call on the fixture's
// document and reads the outcome back as UIDs: Thread follows the frame list of a story, while
// Processed and Fitted read the command journal. The journal also records what the setup runs, so
// a test that checks commands clears it between setup and call.
class FlowThreadingTest : public CollectionsFixture {
 protected:
  // A text frame of flow "A" at the position, with its own server id.
  UIDRef FlowFrame(const UIDRef& layer, const char* position, const char* serverId, const char* flow = "A") {
    // The remainder spreads the frames over eight slots, 50 wide with a gap of 10: the first
    // starts at -250, the second at -190, the eighth at 170, and a ninth would land on the first
    // again.
    const PMReal left = -250 + 60 * static_cast<double>(fMade++ % 8);
    const UIDRef frame = Items()->CreateTextFrame(layer, PMRect(left, 0, left + 50, 100));
    SetTag(frame, "FlowName", flow);
    SetTag(frame, "FlowOrder", position);
    SetTag(frame, "QuorvaneID", serverId);
    return frame;
  }
  // The frame items of the thread that the frame is in, in order.
  static std::vector<UID> Thread(const UIDRef& frame) {
    InterfacePtr<ITextUtils> text(UtilsBoss::QueryUtils<ITextUtils>());
    InterfacePtr<IFrameList> frames(text->GetStory(frame), kFrameListIID);
    std::vector<UID> items;
    for (int32 i = 0; i < frames->GetFrameCount(); ++i) {
      // The frame list gives columns, so each one is traced to its frame item, whose UID can be
      // compared with what FlowFrame returned.
      InterfacePtr<ITextFrameColumn> column(frame.GetDataBase(), frames->GetNthFrameUID(i), kTextFrameColumnIID);
      items.push_back(column->GetFrameItemUID());
    }
    return items;
  }
  static std::vector<UID> UIDs(std::initializer_list<UIDRef> refs) {
    std::vector<UID> uids;
    for (const UIDRef& r : refs) uids.push_back(r.GetUID());
    return uids;
  }
  // The commands processed since the journal was cleared: class and first item.
  static std::vector<std::pair<uint32, UID>> Processed() {
    std::vector<std::pair<uint32, UID>> commands;
    for (const auto& entry : host::GetJournal().OfKind(host::JournalKind::kCommand))
      commands.push_back({entry.id, entry.items.empty() ? kInvalidUID : entry.items[0].GetUID()});
    return commands;
  }
  static std::vector<UID> Fitted() {
    std::vector<UID> fitted;
    for (const auto& entry : host::GetJournal().OfClass(kFitFrameCmdBoss))
      for (const UIDRef& item : entry.items) fitted.push_back(item.GetUID());
    return fitted;
  }
  // A link command is journalled with the text content of a frame and a fit command with the frame
  // item itself, so the expected lists need both UIDs.
  static UID TextFrameOf(const UIDRef& frame) {
    InterfacePtr<IGraphicFrameData> data(frame, kGraphicFrameDataIID);
    return data->GetTextContentUID();
  }

  int32 fMade = 0;
};

// The frames are made in the order 3, 1, 2, so creation order cannot pass for flow order. The
// second and third calls meet frames that are already threaded and must give the same thread
// again.
TEST_F(FlowThreadingTest, FramesAreThreadedByPositionWhicheverFrameIsNamed) {
  const UIDRef third = FlowFrame(fLayer1, "3", "a3");
  const UIDRef first = FlowFrame(fLayer1, "1", "a1");
  const UIDRef second = FlowFrame(fLayer2, "2", "a2");
  for (const char* id : {"a1", "a2", "a3"}) {
    LinkFlowTextFrames(id, Document());
    EXPECT_EQ(Thread(first), UIDs({first, second, third})) << id;
  }
}

TEST_F(FlowThreadingTest, EqualPositionsGoInUIDOrderAndTheNextPositionFollowsBoth) {
  const UIDRef two = FlowFrame(fLayer1, "2", "b2");
  const UIDRef oneA = FlowFrame(fLayer1, "1", "b1a");
  const UIDRef oneB = FlowFrame(fLayer2, "1", "b1b");
  // The tie at position 1 is settled by UID, so the expectation rests on oneA having the lower
  // one. The frame at position 2 was made before both and still comes last, because position
  // counts before UID.
  ASSERT_LT(oneA.GetUID().Get(), oneB.GetUID().Get());
  LinkFlowTextFrames("b2", Document());
  EXPECT_EQ(Thread(oneA), UIDs({oneA, oneB, two}));
}

// Compared as text, "10" would come before "9". The word reads as 0 and ties with the frame at 0,
// which it follows because it was made later.
TEST_F(FlowThreadingTest, PositionsAreNumbersNegativeFirstAndTextThatIsNoNumberCountsAsZero) {
  const UIDRef ten = FlowFrame(fLayer1, "10", "c10");
  const UIDRef nine = FlowFrame(fLayer1, "9", "c9");
  const UIDRef minus = FlowFrame(fLayer2, "-1", "cm");
  const UIDRef zero = FlowFrame(fLayer2, "0", "c0");
  const UIDRef word = FlowFrame(fLayer2, "first", "cw");
  LinkFlowTextFrames("c9", Document());
  EXPECT_EQ(Thread(minus), UIDs({minus, zero, word, nine, ten}));
}

TEST_F(FlowThreadingTest, EachFrameIsLinkedToItsSuccessorAndThenFitted) {
  const UIDRef b = FlowFrame(fLayer1, "2", "d2");
  const UIDRef a = FlowFrame(fLayer1, "1", "d1");
  const UIDRef c = FlowFrame(fLayer1, "3", "d3");
  for (const UIDRef& frame : {a, b, c}) SetTag(frame, "FitFrame", "True");
  host::GetJournal().Clear();
  LinkFlowTextFrames("d3", Document());
  // Three frames give two links and three fits. A frame is linked to its successor before it is
  // fitted, and the last one has no successor, so it is only fitted. The call names d3, yet the
  // work begins at the first position.
  const std::vector<std::pair<uint32, UID>> expected{
      {kLinkTextFramesCmdBoss.Get(), TextFrameOf(a)}, {kFitFrameCmdBoss.Get(), a.GetUID()},
      {kLinkTextFramesCmdBoss.Get(), TextFrameOf(b)}, {kFitFrameCmdBoss.Get(), b.GetUID()},
      {kFitFrameCmdBoss.Get(), c.GetUID()}};
  EXPECT_EQ(Processed(), expected);
}

TEST_F(FlowThreadingTest, OnlyTrueInAnyCaseAsksForFitting) {
  const std::pair<const char*, bool> table[] = {{"True", true}, {"true", true}, {"TRUE", true},
                                                {"Yes", false}, {"1", false},   {"", false}};
  std::vector<UID> expected;
  int32 position = 0;
  // The rows become positions 0 to 5 of one flow, so the fits are expected in table order.
  for (const auto& [value, fits] : table) {
    const std::string id = "e" + std::to_string(position);
    const UIDRef frame = FlowFrame(position < 3 ? fLayer1 : fLayer2, std::to_string(position).c_str(), id.c_str());
    SetTag(frame, "FitFrame", value);
    if (fits) expected.push_back(frame.GetUID());
    ++position;
  }
  host::GetJournal().Clear();
  LinkFlowTextFrames("e0", Document());
  EXPECT_EQ(Fitted(), expected);
}

TEST_F(FlowThreadingTest, AFlowOfOneFrameIsNeitherThreadedNorFitted) {
  const UIDRef alone = FlowFrame(fLayer1, "1", "f1");
  SetTag(alone, "FitFrame", "True");
  // This frame is in another flow, which leaves flow "A" with a single frame. The named frame is
  // still selected, although its request for fitting is not carried out.
  FlowFrame(fLayer1, "2", "f2", "Other");
  host::GetJournal().Clear();
  LinkFlowTextFrames("f1", Document());
  EXPECT_TRUE(Processed().empty());
  EXPECT_EQ(UIDsOf(GetSelectedPageItems()), UIDsOf({alone}));
}

TEST_F(FlowThreadingTest, AnIdOnTwoFramesThreadsNothingAndLeavesBothSelected) {
  const UIDRef a = FlowFrame(fLayer1, "1", "same");
  const UIDRef b = FlowFrame(fLayer1, "2", "same");
  host::GetJournal().Clear();
  LinkFlowTextFrames("same", Document());
  EXPECT_TRUE(Processed().empty());
  EXPECT_EQ(UIDsOf(GetSelectedPageItems()), UIDsOf({a, b}));
  // Both frames are in flow "A" and have positions, so it is the ambiguous id that keeps them
  // apart.
  EXPECT_EQ(Thread(a), UIDs({a}));
}

TEST_F(FlowThreadingTest, AFrameWithoutFlowNameOrAnUnknownIdThreadsNothing) {
  FlowFrame(fLayer1, "1", "g1");
  FlowFrame(fLayer1, "2", "g2");
  host::GetJournal().Clear();
  LinkFlowTextFrames("t1", Document());  // tagged, but in no flow
  LinkFlowTextFrames("nobody", Document());
  EXPECT_TRUE(Processed().empty());
  EXPECT_TRUE(GetSelectedPageItems().IsEmpty());
}

TEST_F(FlowThreadingTest, AFrameOnAHiddenLayerIsLeftOutAndItsNeighboursAreThreadedDirectly) {
  const UIDRef a = FlowFrame(fLayer1, "1", "h1x");
  const UIDRef hidden = FlowFrame(fHiddenLayer1, "2", "h2x");
  const UIDRef c = FlowFrame(fLayer2, "3", "h3x");
  LinkFlowTextFrames("h1x", Document());
  EXPECT_EQ(Thread(a), UIDs({a, c}));
  // The hidden frame keeps a thread of its own, although its flow name and position would place it
  // between the other two.
  EXPECT_EQ(Thread(hidden), UIDs({hidden}));
}

TEST_F(FlowThreadingTest, TextOfTheFramesStaysInFlowOrder) {
  const UIDRef second = FlowFrame(fLayer1, "2", "i2");
  const UIDRef first = FlowFrame(fLayer1, "1", "i1");
  // The text goes in while the frames still have separate stories; after linking, the first
  // frame's story holds both.
  InsertText(first, "one ");
  InsertText(second, "two");
  LinkFlowTextFrames("i2", Document());
  // Each frame's text stays a paragraph of its own.
  EXPECT_EQ(StoryText(first), "one \rtwo");
}

}  // namespace
