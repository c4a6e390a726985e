// A text frame's settings beside the text rule: column balancing, vertical justification, the
// column settings interface and the "takes no text" query.
#include <gtest/gtest.h>

#include <limits>

#include "CmdUtils.h"
#include "HostIds.h"
#include "HostTest.h"
#include "IPageItem.h"
#include "IDFile.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "ITextModel.h"
#include "InterfacePtr.h"
#include "TestSupport.h"
#include "UtilsBoss.h"
#include "host/Faults.h"
#include "host/Journal.h"

namespace {

// Runs a small text frame's column settings through direct setters, a second interface on the same
// object, and a save and reopen. SetUp gives each test its own document and frame, and most tests
// reach the column by querying fColumn for the interface they need. Where a test counts
// notifications or commands, it clears the host's journal just before the calls it measures. The
// capacities expected follow from the 60 x 24 frame: characters per line, times lines, times
// columns.
class TextFrameSettingsTest : public host::HostTest {
 protected:
  // The base class is set up first, before the document and its frame are made.
  void SetUp() override {
    host::HostTest::SetUp();
    fDoc = host::NewTestDocument("Settings", 1, 1).document;
    InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
    // 60 x 24 points: 10 characters per line, 2 lines.
    fFrame = items->CreateTextFrame(host::SpreadLayerOf(fDoc, 0), PMRect(0, 0, 60, 24));
    InterfacePtr<IGraphicFrameData> data(fFrame, kGraphicFrameDataIID);
    // The column interfaces are queried on the text content inside the frame, not on the frame
    // item, so its UID is read from the frame's data and paired with the same database.
    fColumn = UIDRef(fDoc.GetDataBase(), data->GetTextContentUID());
  }
  UIDRef fDoc;
  UIDRef fFrame;
  UIDRef fColumn;
};

TEST_F(TextFrameSettingsTest, BalanceAndJustificationAreKeptAndToldWithoutChangingCapacity) {
  InterfacePtr<ITextFrameColumn> column(fColumn, kTextFrameColumnIID);
  ASSERT_TRUE(column);
  EXPECT_FALSE(column->GetBalanceColumns());
  EXPECT_EQ(column->GetVerticalJustification(), 0);
  const int32 capacity = column->GetCapacity();
  // Cleared after the frame exists, so that what creating it recorded is not counted below.
  host::GetJournal().Clear();
  column->SetBalanceColumns(kTrue);
  column->SetVerticalJustification(3);
  EXPECT_TRUE(column->GetBalanceColumns());
  EXPECT_EQ(column->GetVerticalJustification(), 3);
  EXPECT_EQ(column->GetCapacity(), capacity);
  // One notification for each of the two setters. The setters write directly, so no command is
  // recorded; the later reset to kFalse comes after this count.
  EXPECT_EQ(host::GetJournal().OfKind(host::JournalKind::kNotification).size(), 2u);
  EXPECT_TRUE(host::GetJournal().OfKind(host::JournalKind::kCommand).empty());
  column->SetBalanceColumns(kFalse);
  EXPECT_FALSE(column->GetBalanceColumns());
}

// Both interfaces sit on the same object: what the sizer writes is read back through the column,
// and the capacity follows at once.
TEST_F(TextFrameSettingsTest, ColumnSizerSetsCountAndGutterOfTheRule) {
  InterfacePtr<ITextFrameColumn> column(fColumn, kTextFrameColumnIID);
  InterfacePtr<ITextColumnSizer> sizer(fColumn, kTextColumnSizerIID);
  ASSERT_TRUE(sizer);
  EXPECT_EQ(sizer->GetNumberOfColumns(), 1);
  EXPECT_EQ(column->GetCapacity(), 20);
  // Two columns with gutter 0: 30 wide, 5 characters per line, 2 lines, 2 columns.
  sizer->SetNumberOfColumns(2);
  sizer->SetGutter(0.0);
  EXPECT_EQ(column->GetColumnCount(), 2);
  EXPECT_DOUBLE_EQ(double(column->GetGutter()), 0.0);
  EXPECT_EQ(column->GetCapacity(), 20);
  // Gutter 12: (60 - 12) / 2 = 24 wide, 4 per line.
  sizer->SetGutter(12.0);
  EXPECT_DOUBLE_EQ(double(sizer->GetGutter()), 12.0);
  // 4 characters x 2 lines x 2 columns = 16.
  EXPECT_EQ(column->GetCapacity(), 16);
  // A count below one is not kept: zero columns reads back as one.
  sizer->SetNumberOfColumns(0);
  EXPECT_EQ(sizer->GetNumberOfColumns(), 1);
}

// A text frame (and any item the utilities make) is the one its create command made, with the
// columns and gutter asked for; a create command that fails or cannot be made makes none, and the
// utilities answer kInvalidUIDRef.
TEST_F(TextFrameSettingsTest, TheUtilitiesAnswerTheItemTheirCreateCommandMadeOrNone) {
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  const UIDRef layer = host::SpreadLayerOf(fDoc, 0);
  host::GetJournal().Clear();
  const UIDRef frame = items->CreateTextFrame(layer, PMRect(0, 100, 120, 160), 3, 6.0);
  ASSERT_TRUE(frame.IsValid());
  // Exactly one create command stands behind the call, although columns and gutter were asked for
  // too.
  const auto creates = host::GetJournal().OfClass(kCreatePageItemCmdBoss);
  ASSERT_EQ(creates.size(), 1u);
  EXPECT_EQ(creates[0].result, kSuccess);
  InterfacePtr<IPageItemTypeUtils> types(UtilsBoss::QueryUtils<IPageItemTypeUtils>());
  EXPECT_TRUE(types->IsTextFrame(frame));
  InterfacePtr<IGraphicFrameData> data(frame, kGraphicFrameDataIID);
  InterfacePtr<ITextFrameColumn> column(UIDRef(fDoc.GetDataBase(), data->GetTextContentUID()), kTextFrameColumnIID);
  ASSERT_TRUE(column);
  EXPECT_EQ(column->GetColumnCount(), 3);
  EXPECT_EQ(double(column->GetGutter()), 6.0);
  const UIDRef rectangle = items->CreateRectangle(layer, PMRect(0, 200, 10, 210));
  EXPECT_TRUE(rectangle.IsValid());
  EXPECT_NE(rectangle, frame);

  // The forced failure lasts over both calls below, until it is set back to kSuccess.
  host::FailCommand(kCreatePageItemCmdBoss);
  EXPECT_EQ(items->CreateTextFrame(layer, PMRect(0, 300, 60, 324)), kInvalidUIDRef);
  EXPECT_EQ(items->CreateRectangle(layer, PMRect(0, 300, 10, 310)), kInvalidUIDRef);
  // Lifted first, so that the next two refusals come from the command not being made rather than
  // from its failing.
  host::FailCommand(kCreatePageItemCmdBoss, kSuccess);
  host::FailCommandCreation(kCreatePageItemCmdBoss);
  EXPECT_EQ(items->CreateTextFrame(layer, PMRect(0, 300, 60, 324)), kInvalidUIDRef);
  EXPECT_EQ(items->CreateGraphicFrame(layer, PMRect(0, 300, 10, 310)), kInvalidUIDRef);
}

TEST_F(TextFrameSettingsTest, FrameTakesNoTextWhenItsCapacityIsZero) {
  InterfacePtr<ITextFrameColumn> column(fColumn, kTextFrameColumnIID);
  EXPECT_FALSE(column->TakesNoText());
  column->SetCapacityOverride(0);
  EXPECT_TRUE(column->TakesNoText());
  // -1 gives the capacity back to the rule. With the override still 0, the last check would hold
  // whatever the insets were.
  column->SetCapacityOverride(-1);
  // Insets that leave no line: the rule gives 0.
  column->SetInsets(PMRect(0, 13, 0, 0));
  // A top inset of 13 leaves 24 - 13 = 11 points, less than the 12 a line takes.
  EXPECT_TRUE(column->TakesNoText());
}

TEST_F(TextFrameSettingsTest, DocumentFileKeepsBalanceAndJustification) {
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  // A second frame left at its defaults shows that the settings are stored per frame and not
  // spread to others.
  const UIDRef plain = items->CreateTextFrame(host::SpreadLayerOf(fDoc, 0), PMRect(0, 100, 60, 124));
  InterfacePtr<ITextFrameColumn> column(fColumn, kTextFrameColumnIID);
  column->SetBalanceColumns(kTrue);
  column->SetVerticalJustification(16);
  InterfacePtr<IDocumentUtils> docs(UtilsBoss::QueryUtils<IDocumentUtils>());
  const IDFile file(PMString((FileRootPath() + "/settings.xml").c_str()));
  ASSERT_EQ(docs->SaveDocument(fDoc, file), kSuccess);
  const UIDRef copy = docs->OpenDocument(file);
  ASSERT_TRUE(copy.IsValid());
  const struct { UIDRef frame; bool balance; int32 justification; } cases[] = {
      {fFrame, true, 16}, {plain, false, 0}};
  for (const auto& c : cases) {
    // The original's UIDs are looked up in the copy's database, so this also relies on the file
    // keeping each item's UID.
    InterfacePtr<IGraphicFrameData> data(copy.GetDataBase(), c.frame.GetUID(), kGraphicFrameDataIID);
    ASSERT_TRUE(data);
    InterfacePtr<ITextFrameColumn> reopened(copy.GetDataBase(), data->GetTextContentUID(), kTextFrameColumnIID);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(bool(reopened->GetBalanceColumns()), c.balance);
    EXPECT_EQ(reopened->GetVerticalJustification(), c.justification);
  }
}

TEST_F(TextFrameSettingsTest, NonFiniteGutterAndInsetsAreNotTakenSoTheFileOpensAgain) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  InterfacePtr<ITextFrameColumn> column(fColumn, kTextFrameColumnIID);
  InterfacePtr<ITextColumnSizer> sizer(fColumn, kTextColumnSizerIID);
  // Finite values unlike the ones tried below, so that a kept value can be told from an
  // overwritten one.
  column->SetColumns(2, 6.0);
  column->SetInsets(PMRect(1, 2, 3, 4));
  for (double bad : {inf, -inf, nan}) {
    // The two arguments are judged apart: the count of 3 is taken while the gutter stays 6.
    column->SetColumns(3, bad);
    sizer->SetGutter(bad);
    // One bad side refuses the whole rectangle: the left inset stays 1 and does not become 0.
    column->SetInsets(PMRect(0, bad, 0, 0));
    EXPECT_EQ(column->GetColumnCount(), 3) << bad;
    EXPECT_DOUBLE_EQ(double(column->GetGutter()), 6.0) << bad;
    EXPECT_EQ(column->GetInsets(), PMRect(1, 2, 3, 4)) << bad;
  }
  InterfacePtr<IDocumentUtils> docs(UtilsBoss::QueryUtils<IDocumentUtils>());
  const IDFile file(PMString((FileRootPath() + "/finite.xml").c_str()));
  ASSERT_EQ(docs->SaveDocument(fDoc, file), kSuccess);
  EXPECT_TRUE(docs->OpenDocument(file).IsValid());
}

}  // namespace
