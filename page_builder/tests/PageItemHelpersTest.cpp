// The stateless page-item helpers and the appliers the shape builders do not reach.
#include <gtest/gtest.h>

#include <vector>

#include "BuilderFixture.h"
#include "document_helpers/UnitHelpers.h"
#include "CmdUtils.h"
#include "ICommand.h"
#include "IGraphicAttributeUtils.h"
#include "IDataBase.h"
#include "IHierarchy.h"
#include "ITextModel.h"
#include "ITextWrap.h"
#include "host/Faults.h"
#include "page_builder/ItemAppliers.h"
#include "page_builder/PageContentBuilder.h"
#include "page_builder/PageItemHelpers.h"
#include "page_builder/TextFrameOptions.h"
#include "PageContentBuilderTestAccess.h"

using Access = PageContentBuilderTestAccess;

namespace {

constexpr double kMm = 72.0 / 25.4;

// Most tests here note the journal's size, call a helper, then filter the entries from that index
// on. This shows both the value an item ends up with and whether a command or change was issued to
// get there. The index must be taken after the setup, or the commands that create the items are
// counted too.
class PageItemHelpersTest : public BuilderFixture {
 protected:
  // Bounds are given as left, top, right, bottom, so the default is 20 wide and 10 high.
  UIDRef Rectangle(const PMRect& bounds = PMRect(0, 0, 20, 10)) {
    InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
    return items->CreateRectangle(fDoc.layer, bounds);
  }
  UIDRef TextFrame(int32 columns = 1, PMReal gutter = 12.0) {
    return CreateTextFrameInBounds(fDoc.layer, PMRect(0, 0, 100, 40), columns, kFalse, gutter);
  }
  // The column options and the story's UID are not read from the frame item itself but from its
  // first child in the hierarchy. Use this only on text frames: a plain rectangle has nothing
  // inside, and the hierarchy is not checked for null.
  static InterfacePtr<ITextFrameColumn> Column(const UIDRef& frame) {
    InterfacePtr<IHierarchy> hierarchy(frame, kHierarchyIID);
    return InterfacePtr<ITextFrameColumn>(UIDRef(frame.GetDataBase(), hierarchy->GetChildUID(0)), kTextFrameColumnIID);
  }
  // The text of the journal's fitting commands since the index, one per command.
  static std::vector<std::string> Fittings(size_t from) {
    // The entry's text and its details are joined with spaces, so a caller can search one string
    // for the operation's name wherever the journal put it.
    std::vector<std::string> names;
    const auto& entries = host::GetJournal().Entries();
    for (size_t i = from; i < entries.size(); ++i)
      if (entries[i].kind == host::JournalKind::kCommand && entries[i].id == kFitFrameCmdBoss.Get()) {
        std::string text = entries[i].text;
        for (const std::string& detail : entries[i].details) text += " " + detail;
        names.push_back(text);
      }
    return names;
  }
  // The class ids of the journal's commands since the index, in order, less the imports of the
  // elements themselves.
  static std::vector<uint32> Commands(size_t from) {
    // Imports are left out because many tests call ImportChild inside the measured call, after the
    // index was taken. Without the filter an import would stand among the ids and break the exact
    // comparisons.
    std::vector<uint32> ids;
    const auto& entries = host::GetJournal().Entries();
    for (size_t i = from; i < entries.size(); ++i)
      if (entries[i].kind == host::JournalKind::kCommand && entries[i].id != kXMLImportCmdBoss.Get())
        ids.push_back(entries[i].id);
    return ids;
  }
  // The direct changes of text-frame columns told since the index.
  static size_t ColumnChanges(size_t from) {
    // Insets, column balance and vertical alignment are set straight on the column's interface, so
    // they show up as notifications and not as commands. The protocol check keeps direct changes
    // of other interfaces out of the count.
    size_t count = 0;
    const auto& entries = host::GetJournal().Entries();
    for (size_t i = from; i < entries.size(); ++i)
      if (entries[i].kind == host::JournalKind::kNotification && entries[i].id == kDirectChange.Get() &&
          entries[i].protocol == kTextFrameColumnIID.Get())
        ++count;
    return count;
  }
};

TEST_F(PageItemHelpersTest, GroupPageItemsAnswersTheGroupTheItemOrNull) {
  // An empty list gives an invalid reference, and a single item is returned as it is, without a
  // group around it.
  const UIDRef a = Rectangle(), b = Rectangle(PMRect(30, 0, 40, 10));
  EXPECT_FALSE(GroupPageItems(UIDList(fDoc.document.GetDataBase())).IsValid());
  EXPECT_EQ(GroupPageItems(UIDList(a)), a);

  UIDList both(a);
  both.Append(b.GetUID());
  // With two items the group command is really needed, so its failure must reach the caller as an
  // invalid reference. The item's parent is then still the layer, which shows that nothing was
  // moved half way.
  host::FailCommand(kGroupCmdBoss);
  EXPECT_FALSE(GroupPageItems(both).IsValid());
  InterfacePtr<IHierarchy> first(a, kHierarchyIID);
  EXPECT_EQ(first->GetParentUID(), fDoc.layer.GetUID());
}

TEST_F(PageItemHelpersTest, GroupPageItemsGroupsTwoOrMore) {
  const UIDRef a = Rectangle(), b = Rectangle(PMRect(30, 0, 40, 10));
  UIDList both(a);
  both.Append(b.GetUID());
  const UIDRef group = GroupPageItems(both);
  InterfacePtr<IPageItemKind> kind(group, kPageItemKindIID);
  // ASSERT rather than EXPECT, because the next line dereferences the pointer.
  ASSERT_TRUE(kind);
  EXPECT_EQ(kind->GetKind(), IPageItemKind::kGroup);
}

// A name must match a table entry over its whole length, but upper and lower case do not matter.
// The names ending in "and Center" stand for two operations run in order, first the proportional
// fit and then the centring. An unknown or empty name runs nothing.
TEST_F(PageItemHelpersTest, FittingNames) {
  // One frame serves all the cases. They stay apart because each counts only the fittings after
  // its own journal index.
  const UIDRef frame = TextFrame();
  const struct { const char* name; std::vector<std::string> operations; } cases[] = {
      {"Fit Frame to Content", {"fit frame to content"}},
      {"fit frame to content", {"fit frame to content"}},
      {"Fit Content Proportionally and Center", {"fit content proportionally", "center content"}},
      {"Fill Frame Proportionally and Center", {"fill frame proportionally", "center content"}},
      {"Center Content", {"center content"}},
      {"Fit", {}},
      {"", {}},
      {"FIT CONTENT TO FRAME", {"fit content to frame"}},
      {"Fit Content Proportionally", {"fit content proportionally"}},
      {"fill frame PROPORTIONALLY", {"fill frame proportionally"}},
      // Names of the same length as one of the table, and names one character longer or shorter.
      {"Fit Content to Framx", {}},
      {"Center Contenx", {}},
      {"Fit Frame to Content ", {}},
      {"Center Conten", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t from = host::GetJournal().Size();
    ApplyFittingByName(frame, PMString(c.name));
    const std::vector<std::string> ran = Fittings(from);
    // The counts must agree before the loop runs, since it uses the same index for both lists.
    ASSERT_EQ(ran.size(), c.operations.size());
    for (size_t i = 0; i < ran.size(); ++i) EXPECT_NE(ran[i].find(c.operations[i]), std::string::npos) << ran[i];
  }
}

// A fitting runs only when the frame has something inside and the element carries a Scaling value.
// Each of the other rows takes away one of these: the content, the element or the attribute.
TEST_F(PageItemHelpersTest, FrameFittingNeedsContent) {
  PageContentBuilder builder(kFalse, kFalse, PMString(fPublishFolder));
  const XMLReference element = ImportChild("<P><ImageFrame Scaling='Fit Frame to Content'/></P>");
  const struct { UIDRef frame; XMLReference element; size_t fittings; } cases[] = {
      {TextFrame(), element, 1},                 // a text frame holds its text frame
      {Rectangle(), element, 0},                 // nothing inside
      {TextFrame(), kInvalidXMLReference, 0},
      {TextFrame(), ImportChild("<P><ImageFrame/></P>"), 0},
  };
  for (const auto& c : cases) {
    const size_t from = host::GetJournal().Size();
    Access::ApplyFrameFitting(builder, c.frame, c.element);
    EXPECT_EQ(Fittings(from).size(), c.fittings);
  }
}

TEST_F(PageItemHelpersTest, TagsAndLabels) {
  const UIDRef item = Rectangle();
  // The value comes before the key in SetItemTag, while GetItemTag takes the key alone.
  SetItemTag(item, PMString("v"), PMString("k"));
  EXPECT_EQ(GetItemTag(item, PMString("k")), PMString("v"));
  // Setting "" replaces the earlier "v". It reads back just like a key that was never set, so a
  // caller cannot tell the two apart by the answer.
  SetItemTag(item, PMString(""), PMString("k"));
  EXPECT_EQ(GetItemTag(item, PMString("k")), PMString(""));
  EXPECT_EQ(GetItemTag(item, PMString("never")), PMString(""));
  SetItemLabel(item, PMString("label"));
  InterfacePtr<ITagStore> tags(item, kTagStoreIID);
  EXPECT_EQ(tags->GetLabel(), PMString("label"));
  // The helpers must leave no transaction open on the database once they return.
  EXPECT_EQ(fDoc.document.GetDataBase()->GetTransactionDepth(), 0);
  // A document is tagged like a page item; an object without a tag store reads "".
  SetItemTag(fDoc.document, PMString("doc"), PMString("QuorvaneID"));
  EXPECT_EQ(GetItemTag(fDoc.document, PMString("QuorvaneID")), PMString("doc"));
  EXPECT_EQ(GetItemTag(kInvalidUIDRef, PMString("k")), PMString(""));
}

// Margins map to left, top, right and bottom, and a margin the element does not name becomes 0.
// With the millimetre setting a margin-top of 4 becomes about 11.34 points, without it the number
// is taken as points.
TEST_F(PageItemHelpersTest, FrameInsets) {
  const struct { const char* attributes; bool16 mm; PMRect insets; } cases[] = {
      {"margin-top='4'", kFalse, PMRect(0, 4, 0, 0)},
      {"margin-top='4'", kTrue, PMRect(0, 4 * kMm, 0, 0)},
      {"margin-left='1' margin-right='2' margin-bottom='3'", kFalse, PMRect(1, 0, 2, 3)},
      {"", kFalse, PMRect(0, 0, 0, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attributes);
    const UIDRef frame = TextFrame();
    // Starting from 9 on every side proves that missing attributes are written as 0. With a new
    // frame's zero insets, a helper that skipped them would pass as well.
    Column(frame)->SetInsets(PMRect(9, 9, 9, 9));
    // The builder serves here as the attribute reader, and its first argument chooses whether
    // lengths are read as millimetres.
    PageContentBuilder builder(c.mm, kFalse, PMString());
    ApplyFrameInsets(Access::Reader(builder), frame,
                     ImportChild(std::string("<P><TextFrame ") + c.attributes + "/></P>"));
    const PMRect insets = Column(frame)->GetInsets();
    EXPECT_NEAR(insets.Left(), c.insets.Left(), 1e-9);
    EXPECT_NEAR(insets.Top(), c.insets.Top(), 1e-9);
    EXPECT_NEAR(insets.Right(), c.insets.Right(), 1e-9);
    EXPECT_NEAR(insets.Bottom(), c.insets.Bottom(), 1e-9);
  }
}

TEST_F(PageItemHelpersTest, TextFrameColumnsAndGutter) {
  // The gutter asked for is 30 but 12 is expected: with a single column the argument is not
  // applied. With three columns, below, the 20 is kept.
  const UIDRef one = TextFrame(1, 30.0);
  EXPECT_EQ(Column(one)->GetColumnCount(), 1);
  EXPECT_DOUBLE_EQ(Column(one)->GetGutter(), 12.0);
  const UIDRef three = TextFrame(3, 20.0);
  EXPECT_EQ(Column(three)->GetColumnCount(), 3);
  EXPECT_DOUBLE_EQ(Column(three)->GetGutter(), 20.0);
  // When the frame cannot be created the caller gets an invalid reference, so the result has to be
  // checked before use.
  host::FailCommand(kCreatePageItemCmdBoss);
  EXPECT_FALSE(TextFrame().IsValid());
}

TEST_F(PageItemHelpersTest, OverflowQueries) {
  const UIDRef frame = TextFrame();
  EXPECT_FALSE(TextFrameOverflows(frame));
  EXPECT_EQ(GetFrameOverflowCount(frame), 0);
  // Text is inserted through the story, which is found by the text model UID that the column
  // holds.
  InterfacePtr<ITextModelCmds> edit(UIDRef(frame.GetDataBase(), Column(frame)->GetTextModelUID()), kTextModelCmdsIID);
  // The length is taken from the frame's own capacity, so the overflow is 25 characters whatever
  // the frame can hold.
  InterfacePtr<ICommand> insert(edit->InsertCmd(0, WideString(std::string(Column(frame)->GetCapacity() + 25, 'x'))));
  ASSERT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
  EXPECT_TRUE(TextFrameOverflows(frame));
  EXPECT_EQ(GetFrameOverflowCount(frame), 25);
  // Not a text frame item.
  const UIDRef shape = Rectangle();
  EXPECT_FALSE(TextFrameOverflows(shape));
  EXPECT_EQ(GetFrameOverflowCount(shape), 0);
}

// Only WIgnore='1' turns the flag on; '0', 'yes' and a missing attribute leave it off. An empty or
// unaccepted contour such as 9 leaves -1.
TEST_F(PageItemHelpersTest, WrapIgnoreContourAndInsertLock) {
  const struct { const char* attributes; bool ignore; int32 contour; } cases[] = {
      {"WIgnore='1' WCont='3'", true, 3}, {"WIgnore='0' WCont=''", false, -1},
      {"WIgnore='yes' WCont='9'", false, -1}, {"WCont='5'", false, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attributes);
    // A new item for each case, so that a contour set by one row cannot be mistaken for the result
    // of the next.
    const UIDRef item = Rectangle();
    const XMLReference element = ImportChild(std::string("<P><ImageFrame ") + c.attributes + "/></P>");
    ApplyWrapIgnore(Appliers(), item, element);
    ApplyWrapContour(item, element);
    InterfacePtr<ITextWrapData> wrap(item, kTextWrapDataIID);
    EXPECT_EQ(wrap->GetIgnoreWrap() != kFalse, c.ignore);
    EXPECT_EQ(wrap->GetContour(), c.contour);
  }
  // The lock value is matched by case but not as a whole: True with other letters around it locks,
  // lower-case true does not.
  const struct { const char* value; bool locked; } locks[] = {{"XTrueX", true}, {"true", false}};
  for (const auto& l : locks) {
    const UIDRef frame = TextFrame();
    // The insert lock belongs to the story, not to the frame that shows it, so both the applier
    // and the check use the story's reference.
    const UIDRef story(frame.GetDataBase(), Column(frame)->GetTextModelUID());
    ApplyInsLckAttribute(Appliers(), story, ImportChild(std::string("<P><Text InsLck='") + l.value + "'/></P>"));
    InterfacePtr<IItemLockData> lock(story, kItemLockDataIID);
    EXPECT_EQ(lock->GetInsertLock() != kFalse, l.locked) << l.value;
  }
}

TEST_F(PageItemHelpersTest, ResizeAboutTheCentreAndStrokeColourText) {
  const UIDRef item = Rectangle(PMRect(100, 100, 120, 110));
  const PMRect before = Bounds(item);
  ResizeItemAboutCenter(item, 40, 30);
  const PMRect after = Bounds(item);
  EXPECT_NEAR(after.Width(), 40, 1e-9);
  EXPECT_NEAR(after.Height(), 30, 1e-9);
  // Left plus right is twice the centre, so equal sums mean the centre has not moved. Going from
  // 20 to 40 wide about the centre of 100 to 120 gives 90 to 130, and both sums are 220.
  EXPECT_NEAR(after.Left() + after.Right(), before.Left() + before.Right(), 1e-9);
  EXPECT_NEAR(after.Top() + after.Bottom(), before.Top() + before.Bottom(), 1e-9);

  ApplyStrokeColorText(fDoc.document, item, WideString("OverFlow"));
  InterfacePtr<IGraphicStyleAttributes> style(item, kGraphicStyleIID);
  EXPECT_EQ(style->GetStrokeSwatch(), PMString("OverFlow"));
}

// ---- Values the item already holds -------------------------------------------------------------

TEST_F(PageItemHelpersTest, ResizeToTheSizeTheItemHasIsNoCommand) {
  const UIDRef item = Rectangle(PMRect(100, 100, 120, 110));
  const PMRect before = Bounds(item);
  size_t from = host::GetJournal().Size();
  // The measured size is passed back instead of 20 and 10, so the test compares with what the item
  // really reports.
  ResizeItemAboutCenter(item, before.Width(), before.Height());
  EXPECT_TRUE(Commands(from).empty());
  EXPECT_EQ(Bounds(item), before);
  // Either side another size: resized about the centre.
  for (const auto& size : {std::make_pair(20.0, 12.0), std::make_pair(24.0, 12.0)}) {
    // Each step changes one side only: 20 x 10 becomes 20 x 12, then 24 x 12. A comparison that
    // looked at just the width or just the height would miss one of them.
    from = host::GetJournal().Size();
    ResizeItemAboutCenter(item, size.first, size.second);
    EXPECT_EQ(Commands(from), std::vector<uint32>{kResizeCmdBoss.Get()}) << size.first;
    const PMRect after = Bounds(item);
    EXPECT_NEAR(after.Width(), size.first, 1e-9);
    EXPECT_NEAR(after.Height(), size.second, 1e-9);
    EXPECT_NEAR(after.Left() + after.Right(), before.Left() + before.Right(), 1e-9);
  }
  // A size that is no size is the host's to refuse.
  from = host::GetJournal().Size();
  // The item is 24 wide by now, and -24 is not equal to that, so the command is still issued. The
  // width stays 24 afterwards.
  ResizeItemAboutCenter(item, -24.0, 12.0);
  EXPECT_EQ(Commands(from), std::vector<uint32>{kResizeCmdBoss.Get()});
  EXPECT_NEAR(Bounds(item).Width(), 24.0, 1e-9);
}

TEST_F(PageItemHelpersTest, StrokeEndsSetEveryValueANewItemDoesNotHave) {
  const UIDRef item = Rectangle();
  const size_t from = host::GetJournal().Size();
  ApplyStrokeEnds(Appliers(), item, ImportChild("<P><Rectangle LCap='1' JType='2' MLim='6' SAlign='1' LEnd='Bar' LStart='Simple'/></P>"));
  // The order matters as well as the set: cap, join, miter limit, alignment, then the line's end
  // before its start. A command that cannot be made cuts the sequence short, so the order decides
  // which values are already set.
  EXPECT_EQ(Commands(from), (std::vector<uint32>{kLineCapCmdBoss.Get(), kLineJoinCmdBoss.Get(), kMiterLimitCmdBoss.Get(),
                                                 kStrokeAlignmentCmdBoss.Get(), kLineEndEndCmdBoss.Get(),
                                                 kLineEndStartCmdBoss.Get()}));
  InterfacePtr<IGraphicStyleAttributes> style(item, kGraphicStyleIID);
  EXPECT_EQ(style->GetLineCap(), 1);
  EXPECT_EQ(style->GetLineJoin(), 2);
  EXPECT_DOUBLE_EQ(style->GetMiterLimit(), 6.0);
  EXPECT_EQ(style->GetStrokeAlignment(), 1);
  EXPECT_EQ(style->GetLineEndEnd(), kArrowBarBoss);
  EXPECT_EQ(style->GetLineEndStart(), kArrowSimpleBoss);

  // An element that names none of them still sets the miter limit 0, which a new item (4) lacks;
  // the other five are a new item's own values.
  const UIDRef fresh = Rectangle();
  InterfacePtr<IGraphicStyleAttributes> freshStyle(fresh, kGraphicStyleIID);
  // Checks the starting value first. If a new item had a miter limit of 0, the single command
  // expected below would not be issued.
  ASSERT_DOUBLE_EQ(freshStyle->GetMiterLimit(), 4.0);
  const size_t bare = host::GetJournal().Size();
  ApplyStrokeEnds(Appliers(), fresh, ImportChild("<P><Rectangle/></P>"));
  EXPECT_EQ(Commands(bare), std::vector<uint32>{kMiterLimitCmdBoss.Get()});
  EXPECT_DOUBLE_EQ(freshStyle->GetMiterLimit(), 0.0);
  EXPECT_EQ(freshStyle->GetLineCap(), 0);
  EXPECT_EQ(freshStyle->GetLineEndEnd(), kInvalidClass);
}

// Applying the same element twice must issue commands the first time only, because each value is
// compared with the one the item holds.
TEST_F(PageItemHelpersTest, StrokeEndsTheItemAlreadyHoldsIssueNoCommand) {
  const UIDRef item = Rectangle();
  const XMLReference ends =
      ImportChild("<P><Rectangle LCap='2' JType='1' MLim='7.5' SAlign='2' LEnd='Circle' LStart='Bar'/></P>");
  ApplyStrokeEnds(Appliers(), item, ends);
  size_t from = host::GetJournal().Size();
  ApplyStrokeEnds(Appliers(), item, ends);
  EXPECT_TRUE(Commands(from).empty());
  InterfacePtr<IGraphicStyleAttributes> style(item, kGraphicStyleIID);
  EXPECT_EQ(style->GetLineCap(), 2);
  EXPECT_EQ(style->GetLineJoin(), 1);
  EXPECT_DOUBLE_EQ(style->GetMiterLimit(), 7.5);
  EXPECT_EQ(style->GetStrokeAlignment(), 2);
  EXPECT_EQ(style->GetLineEndEnd(), kArrowCircleBoss);
  EXPECT_EQ(style->GetLineEndStart(), kArrowBarBoss);

  // One value changed: only its command, the others stay.
  from = host::GetJournal().Size();
  // Only SAlign really differs, 2 against 0. LEnd is written in lower case here but names the same
  // arrow class, so it must not count as a change.
  ApplyStrokeEnds(Appliers(), item, ImportChild("<P><Rectangle LCap='2' JType='1' MLim='7.5' SAlign='0' LEnd='circle' LStart='Bar'/></P>"));
  EXPECT_EQ(Commands(from), std::vector<uint32>{kStrokeAlignmentCmdBoss.Get()});
  EXPECT_EQ(style->GetStrokeAlignment(), 0);
  EXPECT_EQ(style->GetLineEndEnd(), kArrowCircleBoss);

}

TEST_F(PageItemHelpersTest, StrokeEndsOfAnItemWhoseValuesCannotBeReadAreAllSet) {
  const UIDRef item = Rectangle();
  // Without this interface there are no current values to compare with, so nothing can be skipped.
  // All six commands are issued, even for an element that names none of the attributes.
  host::RemoveInterface(item, kGraphicStyleIID);
  const size_t from = host::GetJournal().Size();
  ApplyStrokeEnds(Appliers(), item, ImportChild("<P><Rectangle/></P>"));
  EXPECT_EQ(Commands(from), (std::vector<uint32>{kLineCapCmdBoss.Get(), kLineJoinCmdBoss.Get(), kMiterLimitCmdBoss.Get(),
                                                 kStrokeAlignmentCmdBoss.Get(), kLineEndEndCmdBoss.Get(),
                                                 kLineEndStartCmdBoss.Get()}));
}

TEST_F(PageItemHelpersTest, StrokeEndsStopAtACommandThatCannotBeMade) {
  const UIDRef item = Rectangle();
  // Here the command object itself cannot be made, and the applier gives up at that point. The cap
  // set before it stays, as nothing is rolled back, and the values after the join keep those of a
  // new item.
  host::FailCommandCreation(kLineJoinCmdBoss);
  const size_t from = host::GetJournal().Size();
  ApplyStrokeEnds(Appliers(), item, ImportChild("<P><Rectangle LCap='1' JType='2' MLim='6' SAlign='1' LEnd='Bar' LStart='Bar'/></P>"));
  EXPECT_EQ(Commands(from), std::vector<uint32>{kLineCapCmdBoss.Get()});
  InterfacePtr<IGraphicStyleAttributes> style(item, kGraphicStyleIID);
  EXPECT_EQ(style->GetLineCap(), 1);
  EXPECT_DOUBLE_EQ(style->GetMiterLimit(), 4.0) << "nothing after the join";
  EXPECT_EQ(style->GetLineEndStart(), kInvalidClass);
}

TEST_F(PageItemHelpersTest, TextWrapTheItemAlreadyHasIssuesNoCommand) {
  const UIDRef item = Rectangle();
  const XMLReference wrap =
      ImportChild("<P><Rectangle WMode='2' WInvert='1' WOffset='1;2;3;4' WIgnore='1' WSide='3' WCont='4'/></P>");
  size_t from = host::GetJournal().Size();
  ApplyTextWrap(Appliers(), item, wrap);
  ApplyWrapContour(item, wrap);
  // One command for each part: mode, invert, offsets, ignore, side and contour. The four offsets
  // go together in one.
  EXPECT_EQ(Commands(from).size(), 6u);
  from = host::GetJournal().Size();
  ApplyTextWrap(Appliers(), item, wrap);
  // ApplyTextWrap has already handled WIgnore, so applying it on its own afterwards finds nothing
  // to change.
  ApplyWrapIgnore(Appliers(), item, wrap);
  ApplyWrapContour(item, wrap);
  EXPECT_TRUE(Commands(from).empty());
  InterfacePtr<ITextWrapData> data(item, kTextWrapDataIID);
  EXPECT_EQ(data->GetMode(), 2);
  EXPECT_TRUE(data->GetInvert());
  // Wrap offsets are read as millimetres here, so the fourth value of 4 is held as about 11.34
  // points. The margin test below uses the same Appliers() reader, yet there a margin of 4 stays
  // 4.
  EXPECT_NEAR(data->GetOffset(3), 4 * kMm, 1e-9);
  EXPECT_TRUE(data->GetIgnoreWrap());
  EXPECT_EQ(data->GetSide(), 3);
  EXPECT_EQ(data->GetContour(), 4);

  // Only the parts that differ: the offsets and the side.
  from = host::GetJournal().Size();
  // The list has only three offsets, so the fourth is read as 0 and no longer equals the 4 mm
  // held. That alone makes the offsets differ, and the side goes from 3 to 1.
  ApplyTextWrap(Appliers(), item, ImportChild("<P><Rectangle WMode='2' WInvert='1' WOffset='1;2;3' WIgnore='1' WSide='1'/></P>"));
  EXPECT_EQ(Commands(from), (std::vector<uint32>{kTextWrapCmdBoss.Get(), kTextWrapCmdBoss.Get()}));
  EXPECT_EQ(data->GetOffset(3), 0.0);
  EXPECT_EQ(data->GetSide(), 1);
  from = host::GetJournal().Size();
  ApplyWrapIgnore(Appliers(), item, ImportChild("<P><Rectangle WIgnore='0'/></P>"));
  EXPECT_EQ(Commands(from), std::vector<uint32>{kTextWrapCmdBoss.Get()});
  EXPECT_FALSE(data->GetIgnoreWrap());
}

TEST_F(PageItemHelpersTest, InsetsAndColumnOptionsTheFrameAlreadyHasAreLeftAsTheyAre) {
  const UIDRef frame = TextFrame();
  size_t from = host::GetJournal().Size();
  ApplyFrameInsets(Appliers(), frame, ImportChild("<P><TextFrame/></P>"));
  EXPECT_EQ(ColumnChanges(from), 0u) << "a new frame has no insets";
  ApplyFrameInsets(Appliers(), frame, ImportChild("<P><TextFrame margin-top='4'/></P>"));
  // The index was not renewed since the call before, but that one added nothing, so the single
  // change belongs to the margin.
  EXPECT_EQ(ColumnChanges(from), 1u);
  EXPECT_EQ(Column(frame)->GetInsets(), PMRect(0, 4, 0, 0));
  from = host::GetJournal().Size();
  ApplyFrameInsets(Appliers(), frame, ImportChild("<P><TextFrame margin-top='4'/></P>"));
  EXPECT_EQ(ColumnChanges(from), 0u);
  EXPECT_EQ(Column(frame)->GetInsets(), PMRect(0, 4, 0, 0));

  const XMLReference options = ImportChild("<P><TextFrame BalCols='True' VerticalAlignment='Bottom'/></P>");
  from = host::GetJournal().Size();
  ApplyBalanceColumns(Appliers(), frame, options);
  ApplyVerticalAlignment(Appliers(), frame, options);
  // One change for the column balance and one for the vertical alignment; the second pass with the
  // same element adds none.
  EXPECT_EQ(ColumnChanges(from), 2u);
  from = host::GetJournal().Size();
  ApplyBalanceColumns(Appliers(), frame, options);
  ApplyVerticalAlignment(Appliers(), frame, options);
  EXPECT_EQ(ColumnChanges(from), 0u);
  EXPECT_TRUE(Column(frame)->GetBalanceColumns());
  // Bottom is stored as the number 2.
  EXPECT_EQ(Column(frame)->GetVerticalJustification(), 2);
  from = host::GetJournal().Size();
  // An empty BalCols means off. It counts as a change only because the frame was balanced by the
  // steps above.
  ApplyBalanceColumns(Appliers(), frame, ImportChild("<P><TextFrame BalCols=''/></P>"));
  EXPECT_EQ(ColumnChanges(from), 1u);
  EXPECT_FALSE(Column(frame)->GetBalanceColumns());
}

}  // namespace
