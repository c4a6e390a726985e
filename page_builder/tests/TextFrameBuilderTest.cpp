// Text frames from publish XML: columns and gutter, frame options, flow registration and
// threading, the overflow marker and the overflow script.
#include <gtest/gtest.h>

#include <fstream>

#include "BuilderFixture.h"
#include "CmdUtils.h"
#include "ICommand.h"
#include "IDocument.h"
#include "IDataBase.h"
#include "IHierarchy.h"
#include "IScriptArgs.h"
#include "ITextModel.h"
#include "host/Journal.h"
#include "host/Locale.h"
#include "host/Scripts.h"
#include "page_builder/PageContentBuilder.h"
#include "page_builder/PageItemHelpers.h"
#include "page_builder/TextFrameOptions.h"
#include "document_helpers/LayerHelpers.h"
#include "tests/InstalledScripts.h"
#include "PageContentBuilderTestAccess.h"

using Access = PageContentBuilderTestAccess;

namespace {

// Points per millimetre: an inch is 72 points or 25.4 mm, so the factor is about 2.835. Bounds and
// gutters are compared in points, so an expected value given in millimetres is multiplied by it; 5
// mm come to about 14.17 points.
constexpr double kMm = 72.0 / 25.4;
// 60 x 24 points hold 20 characters under the text rule.
constexpr const char* kLongText = "abcdefghijklmnopqrstuvwxyz0123";  // 30: overflows by 10
// Five characters, well under the 20 that the default frame holds. It is the default text of
// Frame, so a test gets an overflowing frame only by asking for one.
constexpr const char* kShortText = "short";

// Helpers shared by the tests below. gtest makes a new fixture object for each test, but the rows
// of a case table inside one test share its document, and what earlier rows built is still there.
// That is why counts in those loops are compared as differences taken around the build.
class TextFrameBuilderTest : public BuilderFixture {
 protected:
  // A TextFrame element of 60 x 24 points at (100, 100) with the attributes and one paragraph.
  static std::string Frame(const std::string& attributes, const char* text = kShortText) {
    // The attributes are pasted into the markup as they are, so their values must use single
    // quotes and hold no quote or markup character. X, Y, Width and Height are already given;
    // repeating one of them would make the XML malformed.
    return "<TextFrame X='100' Y='100' Width='60' Height='24' " + attributes + "><ParagraphStyle>" + text +
           "</ParagraphStyle></TextFrame>";
  }
  XMLReference Element(const std::string& element) { return ImportChild("<Page>" + element + "</Page>"); }
  // Each call imports its own new element. A test that needs the reference afterwards, or must
  // build the same element twice, calls Element itself and passes the result to BuildPageItem.
  UIDRef Build(PageContentBuilder& builder, const std::string& element) {
    return builder.BuildPageItem(fDoc.document, Page(), Element(element));
  }

  // Queries the column settings, which also carry the balance, vertical justification and insets
  // the tests read. The table tests assert the pointer before using it, because a null one would
  // end the whole test program and not just one check.
  static InterfacePtr<ITextFrameColumn> Column(const UIDRef& frame) {
    return InterfacePtr<ITextFrameColumn>(QueryFrameColumnItem(frame));
  }
  // Text frame items on the document's first spread, in UID order.
  std::vector<UIDRef> TextFrames() const {
    // Only spread 0 is searched, so a frame placed on another spread would not be counted.
    // Overflow markers are text frames themselves and are included; a test that expects a marker
    // has to count it.
    std::vector<UIDRef> frames;
    InterfacePtr<ISpreadList> spreads(fDoc.document, kSpreadListIID);
    InterfacePtr<IHierarchy> spread(UIDRef(fDoc.document.GetDataBase(), spreads->GetNthSpreadUID(0)), kHierarchyIID);
    UIDList all(fDoc.document.GetDataBase());
    // The interface ID limits the list to descendants that carry IPageItemKind, so the query in
    // the loop below can be used without a null check.
    spread->GetDescendents(&all, kPageItemKindIID);
    for (int32 i = 0; i < all.Length(); ++i) {
      InterfacePtr<IPageItemKind> kind(all.GetRef(i), kPageItemKindIID);
      if (kind->GetKind() == IPageItemKind::kTextFrame) frames.push_back(all.GetRef(i));
    }
    // UIDs rise as items are created, so this order puts the newest frame last. The marker test
    // relies on it when it takes the last frame of the layer as the one just built.
    std::sort(frames.begin(), frames.end(), [](const UIDRef& a, const UIDRef& b) { return a.GetUID() < b.GetUID(); });
    return frames;
  }
  std::vector<UIDRef> FramesOnLayer(const char* layer) const {
    std::vector<UIDRef> found;
    for (const UIDRef& frame : TextFrames())
      if (GetPageItemLayerName(frame) == PMString(layer)) found.push_back(frame);
    return found;
  }
  // Returns the text of the whole story, including what does not fit: a frame that shows 20 of 30
  // characters still answers all 30. The last character of the model is left out, as it is the
  // closing paragraph end. A missing story gives a readable text in the failure message.
  static std::string StoryText(const UIDRef& frame) {
    InterfacePtr<ITextUtils> text(UtilsBoss::QueryUtils<ITextUtils>());
    InterfacePtr<ITextModel> model(text->GetStory(frame), kTextModelIID);
    return model ? model->GetText(0, model->TotalLength() - 1).GetUTF8String() : "<no story>";
  }
  // A UIDRef stays valid in itself after its item is deleted, so the database has to be asked too.
  // The validity check comes first, since an invalid reference may have no database to call.
  bool Exists(const UIDRef& item) const { return item.IsValid() && item.GetDataBase()->IsValidUID(item.GetUID()); }
  // The arguments live on the utilities boss, not on a builder. A script callback and the test
  // body therefore see the same set, and values from an earlier run can still be read afterwards.
  static InterfacePtr<IScriptArgs> Arguments() { return InterfacePtr<IScriptArgs>(UtilsBoss::QueryUtils<IScriptArgs>()); }
};

// ---- Columns, gutter and frame options ---------------------------------------------------------

TEST_F(TextFrameBuilderTest, ColumnsAndGutter) {
  // Rows whose gutter is not taken expect the host's 12 points. The row with 5 in millimetre mode
  // expects 5 * 72 / 25.4, about 14.17 points, so it fails if the unit flag is ignored. 1e999 is
  // beyond the range of a double, which is how a gutter that is not finite gets in.
  const struct {
    const char* attributes;
    bool16 mm;
    int32 columns;
    double gutter;
  } cases[] = {
      {"", kFalse, 1, 12.0},                                         // absent: one column
      {"NrOfColumns='0'", kFalse, 1, 12.0},                          // 0 counts as 1
      {"NrOfColumns='-2' ColumnGutter='3'", kFalse, 1, 12.0},        // negative: host default
      {"NrOfColumns='3'", kFalse, 3, 12.0},                          // gutter absent: 12 pt
      {"NrOfColumns='3' ColumnGutter=''", kFalse, 3, 12.0},          // empty: 12 pt
      {"NrOfColumns='3' ColumnGutter='5'", kFalse, 3, 5.0},          // points
      {"NrOfColumns='3' ColumnGutter='5'", kTrue, 3, 5.0 * kMm},     // millimetres
      {"NrOfColumns='1' ColumnGutter='5'", kFalse, 1, 12.0},         // one column: gutter not set
      {"NrOfColumns='2' ColumnGutter='1e999'", kTrue, 2, 12.0},      // no finite gutter: not taken
  };
  for (const auto& c : cases) {
    // The first constructor argument chooses millimetres or points and holds for the whole
    // builder, so each row needs a builder of its own.
    PageContentBuilder builder(c.mm, kFalse, PMString(fPublishFolder));
    const UIDRef frame = Build(builder, Frame(c.attributes));
    InterfacePtr<ITextFrameColumn> column(Column(frame));
    ASSERT_TRUE(column) << c.attributes;
    EXPECT_EQ(column->GetColumnCount(), c.columns) << c.attributes;
    // A tolerance is used because the millimetre gutter is a product of doubles, and another order
    // of multiplying and dividing can change its last bits.
    EXPECT_NEAR(double(column->GetGutter()), c.gutter, 1e-9) << c.attributes << " mm=" << c.mm;
  }
}

TEST_F(TextFrameBuilderTest, BalanceAndVerticalAlignment) {
  // Letter case does not matter here: 'TRUE' balances and 'justify' gives 3. Middle is 1, Bottom
  // 2, and an absent value leaves a new frame at 0. 'yes' is no accepted value, so the new frame
  // stays unbalanced, while 'Invalid' and 'NUMVALUES' are taken as texts with the numbers 15 and
  // 16.
  const struct {
    const char* attributes;
    bool balance;
    int32 justification;
  } cases[] = {
      {"", false, 0},
      {"BalCols='TRUE' VerticalAlignment='justify'", true, 3},
      {"BalCols='' VerticalAlignment='Middle'", false, 1},
      {"BalCols='yes' VerticalAlignment='Bottom'", false, 2},
      {"VerticalAlignment='Invalid'", false, 15},
      {"VerticalAlignment='NUMVALUES'", false, 16},
  };
  PageContentBuilder builder(kFalse, kFalse, PMString(fPublishFolder));
  for (const auto& c : cases) {
    InterfacePtr<ITextFrameColumn> column(Column(Build(builder, Frame(c.attributes))));
    ASSERT_TRUE(column) << c.attributes;
    EXPECT_EQ(bool(column->GetBalanceColumns()), c.balance) << c.attributes;
    EXPECT_EQ(column->GetVerticalJustification(), c.justification) << c.attributes;
  }
  // Applied to a frame that has settings already: an empty value resets them, an unknown text or
  // an absent attribute leaves them.
  const UIDRef frame = Build(builder, Frame("BalCols='True' VerticalAlignment='Bottom'"));
  InterfacePtr<ITextFrameColumn> column(Column(frame));
  // A second builder starts with an empty substitution list. The count of two below then covers
  // just the calls made through its reader, and not the 'yes' row that went through the first
  // builder.
  PageContentBuilder applier(kFalse, kFalse, PMString(fPublishFolder));
  ApplyVerticalAlignment(Access::Reader(applier), frame, Element("<TextFrame VerticalAlignment='Sideways'/>"));
  ApplyBalanceColumns(Access::Reader(applier), frame, Element("<TextFrame BalCols='maybe'/>"));
  ApplyBalanceColumns(Access::Reader(applier), frame, Element("<TextFrame/>"));
  EXPECT_EQ(column->GetVerticalJustification(), 2);
  EXPECT_TRUE(column->GetBalanceColumns());
  // The unknown texts are said.
  ASSERT_EQ(applier.Substitutions().size(), 2u);
  EXPECT_EQ(applier.Substitutions()[0].GetUTF8String(),
            "VerticalAlignment: TextFrame VerticalAlignment=\"Sideways\" is none of Top, Middle, Bottom and Justify; the "
            "frame keeps its vertical justification");
  EXPECT_EQ(applier.Substitutions()[1].GetUTF8String(),
            "BalCols: TextFrame BalCols=\"maybe\" is neither True nor False; the frame's columns stay as they are");
  // The frame now goes from 2 to 0 and from balanced to not balanced, which shows that an empty
  // value differs from an absent one. The column pointer was queried before these calls and reads
  // the frame's current settings, so it need not be queried again.
  ApplyVerticalAlignment(Access::Reader(applier), frame, Element("<TextFrame VerticalAlignment=''/>"));
  ApplyBalanceColumns(Access::Reader(applier), frame, Element("<TextFrame BalCols=''/>"));
  EXPECT_EQ(column->GetVerticalJustification(), 0);
  EXPECT_FALSE(column->GetBalanceColumns());
}

TEST_F(TextFrameBuilderTest, SetFrameColumnsUsesTheColumnSettings) {
  PageContentBuilder builder(kFalse, kFalse, PMString(fPublishFolder));
  const UIDRef frame = Build(builder, Frame(""));
  // The gutter is given in points and comes back unchanged. No builder takes part in this call, so
  // no unit conversion applies.
  SetFrameColumns(frame, 4, 7.5);
  InterfacePtr<ITextFrameColumn> column(Column(frame));
  EXPECT_EQ(column->GetColumnCount(), 4);
  EXPECT_DOUBLE_EQ(double(column->GetGutter()), 7.5);
  // An item without a text frame is left alone.
  const UIDRef rectangle = Build(builder, "<Rectangle X='10' Y='10' Width='10' Height='10'/>");
  SetFrameColumns(rectangle, 4, 7.5);
  EXPECT_TRUE(Exists(rectangle));
}

TEST_F(TextFrameBuilderTest, StoryTagsAndInsets) {
  PageContentBuilder builder(kFalse, kFalse, PMString(fPublishFolder));
  const UIDRef frame = Build(
      builder, "<TextFrame X='100' Y='100' Width='60' Height='24' margin-left='2' margin-top='3' QuorvaneFieldname='f'"
               " ItemReferenceID='r' RenderingID='7' ItemReferenceDisplayName='d' QuorvaneID='q'>"
               "<ParagraphStyle>one</ParagraphStyle><ParagraphStyle>two</ParagraphStyle></TextFrame>");
  ASSERT_TRUE(frame.IsValid());
  EXPECT_EQ(StoryText(frame), "one\rtwo");
  // The last two keys are not on the element. They are listed to show that an absent FlowName, and
  // an absent FitFrame outside a flow, read back as empty tags.
  const struct { const char* key; const char* value; } tags[] = {
      {"QuorvaneFieldname", "f"}, {"ItemReferenceID", "r"}, {"RenderingID", "7"},
      {"ItemReferenceDisplayName", "d"}, {"QuorvaneID", "q"}, {"FlowName", ""}, {"FitFrame", ""}};
  for (const auto& tag : tags) EXPECT_EQ(Tag(frame, tag.key), PMString(tag.value)) << tag.key;
  InterfacePtr<ITextFrameColumn> column(Column(frame));
  // The rectangle holds the insets as left, top, right and bottom. The element gives margin-left 2
  // and margin-top 3; the two absent margins count as 0.
  EXPECT_EQ(column->GetInsets(), PMRect(2, 3, 0, 0));
  // Placed page-relative, like the shapes.
  const PMRect page = PageBounds();
  // X and Y name the centre of the frame, not its corner. With a width of 60 and a height of 24,
  // the centre (100, 100) gives 100 - 30 = 70 and 100 - 12 = 88 for the top left corner, and 130
  // and 112 for the bottom right one, all counted from the page's corner.
  EXPECT_EQ(Bounds(frame), PMRect(page.Left() + 70, page.Top() + 88, page.Left() + 130, page.Top() + 112));
}

TEST_F(TextFrameBuilderTest, AttributesApplyInTheTextFrameOrder) {
  const std::string element =
      "<TextFrame X='100' Y='100' Width='60' Height='24' Rotation='10' HorizontalScale='1.5' VerticalScale='1'"
      " Skew='5' VerticalAlignment='Middle' StrokeThickness='2' Stroke='Black' Background='Black'"
      " margin-left='1' Opacity='80' Transparency='Hue' CornerType='Rounded' CornerRadius='3' Name='n'"
      " ScriptLabel='l' WMode='1' WIgnore='1' BalCols='True' ObjectStyle='' QuorvaneFieldname='f'"
      " ItemReferenceID='i' RenderingID='r' ItemReferenceDisplayName='d' FlowName='F' FlowOrder='2'"
      " QuorvaneID='q' FitFrame='True' Lock='True'><ParagraphStyle>text</ParagraphStyle></TextFrame>";
  const XMLReference ref = Element(element);
  PageContentBuilder builder(kFalse, kFalse, PMString(fPublishFolder));
  // The journal position is taken after the import, so whatever the import wrote stays out of the
  // trace and the loop below starts with the build's own entries.
  const size_t from = host::GetJournal().Size();
  const UIDRef frame = builder.BuildPageItem(fDoc.document, Page(), ref);
  ASSERT_TRUE(frame.IsValid());
  // Commands, tag writes, direct changes of the text frame and the position lock, in order.
  const uint32 column = 1;
  std::vector<uint32> trace;
  const auto& entries = host::GetJournal().Entries();
  for (size_t i = from; i < entries.size(); ++i) {
    const host::JournalEntry& e = entries[i];
    if (e.kind == host::JournalKind::kCommand) trace.push_back(e.id);
    // Commands are recorded by their boss ID whatever they change. Of the notifications, just
    // three kinds pass the checks that follow, so other side effects of the build do not disturb
    // the comparison.
    if (e.kind != host::JournalKind::kNotification) continue;
    if (e.id == kSetTagChange.Get()) trace.push_back(e.id);
    if (e.id == kSetItemLockChange.Get() && e.protocol == kPositionLockIID.Get()) trace.push_back(e.id);
    // Direct changes share one change ID and are told apart by protocol. Those of the text frame's
    // column settings are traced as the local number 1; direct changes under another protocol are
    // dropped.
    if (e.id == kDirectChange.Get() && e.protocol == kTextFrameColumnIID.Get()) trace.push_back(column);
  }
  const auto created = std::find(trace.begin(), trace.end(), kCreatePageItemCmdBoss.Get());
  ASSERT_NE(created, trace.end());
  // Drops the creation command and what came before it, so the expected list starts with the first
  // attribute. The assert above must come first, because stepping past the end iterator would be
  // undefined.
  trace.erase(trace.begin(), created + 1);
  const uint32 tag = kSetTagChange.Get(), transform = kTransformCmdBoss.Get(), wrap = kTextWrapCmdBoss.Get(),
               corners = kApplyGraphicAttrsCmdBoss.Get();
  // The lists are compared whole, so a missing, extra or swapped step fails. The six tags after
  // the story text are the field name, item reference, rendering ID, display name, FlowName and
  // FlowOrder; QuorvaneID and FitFrame add one each. Anyone who adds or moves a build step must
  // change this list at the same place.
  const std::vector<uint32> expected{
      transform, transform, transform,                                       // rotation, scale, skew
      column,                                                                // vertical alignment
      kStrokeWeightCmdBoss.Get(), kStrokeSwatchCmdBoss.Get(), kFillSwatchCmdBoss.Get(),
      column,                                                                // insets
      kSetItemAttrCmdBoss.Get(), kBlendModeCmdBoss.Get(), corners, corners,  // opacity, blend, corners
      tag, tag,                                                              // name tag, script label
      wrap, wrap,                                                            // wrap mode, ignore wrap
      column,                                                                // balance columns
      kMiterLimitCmdBoss.Get(),  // of the stroke ends only the miter limit 0 is not the new frame's
      kApplyObjectStyleCmdBoss.Get(),                                        // object style
      kCreateParaStyleCmdBoss.Get(), kInsertTextCmdBoss.Get(),               // story text: its style
      kApplyTextStyleCmdBoss.Get(), kApplyTextStyleCmdBoss.Get(),            // "Default" made, then applied
      tag, tag, tag, tag, tag, tag,                                          // field .. FlowOrder tags
      tag,                                                                   // server id
      tag,                                                                   // FitFrame kept for the flow
      kSetItemLockChange.Get()};                                             // lock, last
  EXPECT_EQ(trace, expected);
  EXPECT_EQ(Tag(frame, "FitFrame"), PMString("True"));
  EXPECT_EQ(Tag(frame, "FlowOrder"), PMString("2"));
  ASSERT_EQ(Access::FlowOrders(builder).size(), 1u);
  // The order is kept as a number next to the frame, besides the text '2' in the tag, so that
  // threading can sort by value.
  EXPECT_EQ(Access::FlowOrders(builder)[0].first, 2);
}

// ---- Flows -------------------------------------------------------------------------------------

TEST_F(TextFrameBuilderTest, FlowsThreadByOrderThenUid) {
  // In the first row the orders 10, 2 and none count as 10, 2 and 0, so the thread runs through
  // frames 2, 1, 0. Sorted as text, '10' would come before '2', and the row would fail.
  const struct {
    const char* name;
    std::vector<std::string> frames;  // built in this order (rising UIDs)
    std::vector<size_t> thread;       // indexes of the frames in thread order, per head
    size_t heads;
  } cases[] = {
      {"orders 10, 2 and none", {"FlowName='A' FlowOrder='10'", "FlowName='A' FlowOrder='2'", "FlowName='A'"}, {2, 1, 0}, 1},
      {"empty order counts 0", {"FlowName='A' FlowOrder='1'", "FlowName='A' FlowOrder=''"}, {1, 0}, 1},
      {"equal orders by UID", {"FlowName='A' FlowOrder='5'", "FlowName='A' FlowOrder='5'"}, {0, 1}, 1},
      {"negative first", {"FlowName='A' FlowOrder='0'", "FlowName='A' FlowOrder='-3'"}, {1, 0}, 1},
      {"no number reads as 0", {"FlowName='A' FlowOrder='1'", "FlowName='A' FlowOrder='x'"}, {1, 0}, 1},
  };
  for (const auto& c : cases) {
    PageContentBuilder builder(kFalse, kFalse, PMString(fPublishFolder));
    std::vector<UIDRef> frames;
    for (const std::string& attributes : c.frames) frames.push_back(Build(builder, Frame(attributes)));
    Access::ThreadFlows(builder);
    std::vector<UID> expected;
    for (size_t index : c.thread) expected.push_back(frames[index].GetUID());
    // The thread is asked from frame 0, which in several rows is not the head. The answer must
    // still list the whole thread from its first frame on.
    EXPECT_EQ(Thread(frames[0]), expected) << c.name;
    ASSERT_EQ(Access::ThreadHeads(builder).size(), c.heads) << c.name;
    EXPECT_EQ(Access::ThreadHeads(builder)[0], frames[c.thread[0]]) << c.name;
  }
}

TEST_F(TextFrameBuilderTest, EqualOrdersFollowUidNotRegistration) {
  PageContentBuilder builder(kFalse, kFalse, PMString(fPublishFolder));
  // These frames have no FlowName, so building them registers nothing. The entries are then added
  // by hand with the higher UID first, an order that plain building cannot give because UIDs rise
  // with each frame built.
  const UIDRef low = Build(builder, Frame(""));
  const UIDRef high = Build(builder, Frame(""));
  Access::AddFlowEntry(builder, PMString("F"), PMString("3"), high);
  Access::AddFlowEntry(builder, PMString("F"), PMString("3"), low);
  Access::ThreadFlows(builder);
  EXPECT_EQ(Thread(high), (std::vector<UID>{low.GetUID(), high.GetUID()}));
  ASSERT_EQ(Access::ThreadHeads(builder).size(), 1u);
  EXPECT_EQ(Access::ThreadHeads(builder)[0], low);
}

TEST_F(TextFrameBuilderTest, NamesDifferingInCaseAreTwoFlowsAndALoneFrameIsAHead) {
  PageContentBuilder builder(kFalse, kFalse, PMString(fPublishFolder));
  const UIDRef upper = Build(builder, Frame("FlowName='Main'"));
  const UIDRef lower = Build(builder, Frame("FlowName='main'"));
  const UIDRef unnamed = Build(builder, Frame("FlowName=''"));
  // The third frame has an empty FlowName and so starts no flow: it appears neither here nor among
  // the thread heads, though its tag can still be read.
  EXPECT_EQ(builder.FlowNames(), (std::vector<PMString>{PMString("Main"), PMString("main")}));
  Access::ThreadFlows(builder);
  EXPECT_EQ(Thread(upper), std::vector<UID>{upper.GetUID()});
  EXPECT_EQ(Thread(lower), std::vector<UID>{lower.GetUID()});
  EXPECT_EQ(Access::ThreadHeads(builder), (std::vector<UIDRef>{upper, lower}));
  EXPECT_EQ(Tag(upper, "FlowName"), PMString("Main"));
  EXPECT_EQ(Tag(unnamed, "FlowName"), PMString(""));
  // Clearing empties the flow names and the thread heads together.
  Access::ClearFlowTables(builder);
  EXPECT_TRUE(builder.FlowNames().empty());
  EXPECT_TRUE(Access::ThreadHeads(builder).empty());
}

TEST_F(TextFrameBuilderTest, FitFrameInsideAndOutsideAFlow) {
  // Fitted, the 60-point frame holding 5 characters keeps one 12-point line.
  const struct {
    const char* attributes;
    const char* tag;        // the FitFrame tag written
    bool fittedAtBuild;
    bool fittedByThreading;
  } cases[] = {
      {"FitFrame='true'", "", true, true},
      {"FitFrame='True' FlowName='F'", "True", false, true},
      {"FitFrame='true' FlowName='F'", "true", false, false},
      {"FlowName='F'", "False", false, false},
      {"FitFrame='False'", "", false, false},
  };
  // Outside a flow the frame is fitted while it is built, 'true' in lower case is enough, and no
  // tag is kept. Inside a flow the attribute's text is kept in the tag and fitting waits for
  // ThreadFlows, which accepts the exact text 'True' only. So 'true' with a FlowName stays 24
  // points high.
  for (const auto& c : cases) {
    PageContentBuilder builder(kFalse, kFalse, PMString(fPublishFolder));
    const UIDRef frame = Build(builder, Frame(c.attributes));
    EXPECT_EQ(Tag(frame, "FitFrame"), PMString(c.tag)) << c.attributes;
    EXPECT_DOUBLE_EQ(double(Bounds(frame).Height()), c.fittedAtBuild ? 12.0 : 24.0) << c.attributes;
    Access::ThreadFlows(builder);
    EXPECT_DOUBLE_EQ(double(Bounds(frame).Height()), c.fittedByThreading ? 12.0 : 24.0) << c.attributes;
  }
}

// ---- Overflow marker ---------------------------------------------------------------------------

TEST_F(TextFrameBuilderTest, ShowOverflowMatrix) {
  const struct {
    // The three values that give a marker have the bit 0x0400 in common; 0x0100 and 0x0200 do not
    // have it.
    uint16 locale;
    const char* attributes;
    const char* text;
    bool marker;
  } cases[] = {
      {0x0400, "ShowOverflow='True'", kLongText, true},
      {0xFF00, "ShowOverflow='True'", kLongText, true},
      {0x04FF, "ShowOverflow='True'", kLongText, true},
      {0x0100, "ShowOverflow='True'", kLongText, false},       // the layout host's locale
      {0x0200, "ShowOverflow='True'", kLongText, false},
      {0x0400, "ShowOverflow='true'", kLongText, false},       // exact case only
      {0x0400, "ShowOverflow='True' FlowName='F'", kLongText, false},
      {0x0400, "ShowOverflow='True' FlowName=''", kLongText, true},
      {0x0400, "", kLongText, false},                          // default "False"
      {0x0400, "ShowOverflow='True'", kShortText, false},      // no overflow
  };
  for (const auto& c : cases) {
    // The feature set belongs to the host and not to the builder, so it stays in force until the
    // next row sets it again. It is set before the builder is made.
    host::SetLocaleFeatureSet(c.locale);
    // Markers of earlier rows remain on the layer, so the number before the build is subtracted
    // from the number after it.
    const size_t before = FramesOnLayer("OverFlow").size();
    PageContentBuilder builder(kFalse, kFalse, PMString(fPublishFolder));
    const UIDRef frame = Build(builder, Frame(c.attributes, c.text));
    ASSERT_TRUE(Exists(frame)) << c.attributes;
    EXPECT_EQ(FramesOnLayer("OverFlow").size() - before, c.marker ? 1u : 0u)
        << std::hex << c.locale << " " << c.attributes << " " << c.text;
    InterfacePtr<IGraphicStyleAttributes> style(frame, kGraphicStyleIID);
    // The marker and the frame's own stroke go together: a frame that gets a marker is also
    // stroked with the swatch 'OverFlow', and one without a marker is not.
    EXPECT_EQ(style->GetStrokeSwatch() == PMString("OverFlow"), c.marker) << c.attributes;
  }
}

TEST_F(TextFrameBuilderTest, MarkerSitsOnTheFrameCornerAndHoldsTheOverflowCount) {
  host::SetLocaleFeatureSet(0x0400);
  const struct {
    bool16 mm;
    const char* geometry;
    // The second row in millimetres: centre (100, 50) and size 40 x 20 give 100 - 20 = 80, 50 - 10
    // = 40, 120 and 60, each then turned into points.
    PMRect frame;  // page-relative, points
  } cases[] = {
      {kFalse, "X='100' Y='100' Width='60' Height='24'", PMRect(70, 88, 130, 112)},
      {kTrue, "X='100' Y='50' Width='40' Height='20'", PMRect(80 * kMm, 40 * kMm, 120 * kMm, 60 * kMm)},
  };
  for (const auto& c : cases) {
    PageContentBuilder builder(c.mm, kFalse, PMString(fPublishFolder));
    // The millimetre frame is about 113 x 57 points, more than four times the area of the frame
    // that holds 20 characters. The 30 characters of kLongText might fit there, so a much longer
    // text makes both rows overflow.
    const std::string element = std::string("<TextFrame ") + c.geometry + " ShowOverflow='True'><ParagraphStyle>" +
                                std::string(2000, 'x') + "</ParagraphStyle></TextFrame>";
    const UIDRef frame = Build(builder, element);
    const std::vector<UIDRef> markers = FramesOnLayer("OverFlow");
    ASSERT_FALSE(markers.empty());
    // The second row finds two markers on the layer, its own and the first row's. The list is in
    // UID order, so the last one belongs to the frame just built.
    const UIDRef marker = markers.back();
    const PMRect page = PageBounds();
    PMRect expectedFrame = c.frame;
    expectedFrame.MoveRel(page.Left(), page.Top());
    const PMRect frameBounds = Bounds(frame), markerBounds = Bounds(marker);
    EXPECT_NEAR(double(frameBounds.Right()), double(expectedFrame.Right()), 1e-6);
    EXPECT_NEAR(double(frameBounds.Bottom()), double(expectedFrame.Bottom()), 1e-6);
    EXPECT_NEAR(double(markerBounds.Left()), double(frameBounds.Right()), 1e-6) << "mm=" << c.mm;
    EXPECT_NEAR(double(markerBounds.Top()), double(frameBounds.Bottom()), 1e-6) << "mm=" << c.mm;
    // The marker measures 14 x 6 mm, about 39.7 x 17 points, in both rows. Its size does not
    // follow the builder's unit.
    EXPECT_NEAR(double(markerBounds.Width()), 14 * kMm, 1e-6);
    EXPECT_NEAR(double(markerBounds.Height()), 6 * kMm, 1e-6);
    // The marker's text is the frame's overflow count, in the paragraph style "OverFlow".
    InterfacePtr<ITextUtils> text(UtilsBoss::QueryUtils<ITextUtils>());
    const int32 overflow = text->GetOversetCount(frame);
    ASSERT_GT(overflow, 0);
    EXPECT_EQ(StoryText(marker), std::to_string(overflow));
    InterfacePtr<ITextModel> markerStory(text->GetStory(marker), kTextModelIID);
    EXPECT_EQ(markerStory->GetParagraphStyleAt(0), PMString("OverFlow"));
  }
  // The marker rectangle itself, before the page offset: 14 x 6 mm centred 7 and 3 mm beyond the
  // frame's corner at (120, 60) mm.
  PageContentBuilder mm(kTrue, kFalse, PMString(fPublishFolder));
  const PMRect r = Access::ReadTextFrameSize(mm, Element("<TextFrame X='100' Y='50' Width='40' Height='20'/>"));
  // The frame's corner comes from 100 + 20 = 120 and 50 + 10 = 60. The marker spans 120 to 134 mm
  // across and 60 to 66 mm down, so its centre lies at 127 and 63 mm.
  EXPECT_NEAR(double((r.Left() + r.Right()) / 2.0), 127 * kMm, 1e-6);
  EXPECT_NEAR(double((r.Top() + r.Bottom()) / 2.0), 63 * kMm, 1e-6);
}

// ---- Overflow script ---------------------------------------------------------------------------

// The overflow script is installed in the scripts folder and named by its file name.
class OverflowScriptTest : public TextFrameBuilderTest {
 protected:
  void SetUp() override {
    TextFrameBuilderTest::SetUp();
    // Keeps the installed path, which RegisterScript and Runs both use as the key. A test that
    // installs the script again must assign this field again, or Runs counts runs of the old path.
    fScript = qvtest::InstallScript("over.jsx");
  }
  // Counts over the host's whole run list, so loops take the value before a build and compare the
  // difference.
  int Runs() const {
    int runs = 0;
    for (const auto& run : host::ScriptRuns())
      if (run.path == fScript) ++runs;
    return runs;
  }
  std::string fScript;
};

TEST_F(OverflowScriptTest, RunsOnlyForAnOverflowingFrameAndDeletesIt) {
  // The callback plays the script's part. It reports success and touches nothing, so when the
  // frame is gone afterwards it was the builder that deleted it.
  host::RegisterScript(fScript, [](const RunScriptParams&) { return ErrorCode(kSuccess); });
  const struct {
    // A string and not a pointer, because two rows are joined at run time from the folder and
    // script paths; a pointer into such a temporary would dangle.
    std::string attributes;
    const char* text;
    int runs;
    bool frameStays;
  } cases[] = {
      {"ScriptOverflow='over.jsx'", kLongText, 1, false},
      {"ScriptOverflow='over.jsx'", kShortText, 0, true},           // no overflow
      {"", kLongText, 0, true},                                     // no script
      {"ScriptOverflow=''", kLongText, 0, true},
      {"ScriptOverflow='" + fPublishFolder + "/missing/over.jsx'", kLongText, 0, true},  // a path: refused
      {"ScriptOverflow='" + fScript + "'", kLongText, 0, true},     // a path, even the installed one
  };
  for (const auto& c : cases) {
    const int before = Runs();
    PageContentBuilder builder(kFalse, kFalse, PMString(fPublishFolder));
    const XMLReference element = Element(Frame(c.attributes, c.text));
    const size_t framesBefore = TextFrames().size();
    const UIDRef result = builder.BuildPageItem(fDoc.document, Page(), element);
    EXPECT_EQ(Runs() - before, c.runs) << c.attributes << " " << c.text;
    EXPECT_EQ(TextFrames().size() - framesBefore, c.frameStays ? 1u : 0u) << c.attributes;
    // The answer is the frame that stands, or nothing.
    EXPECT_EQ(result.IsValid(), c.frameStays) << c.attributes;
    if (result.IsValid()) {
      EXPECT_TRUE(Exists(result));
    }
  }
}

TEST_F(OverflowScriptTest, ScriptGetsTheFrameAndElementAndFailureKeepsTheFrame) {
  std::vector<std::string> seen;
  ErrorCode answer = kSuccess;
  // The lambda holds references to seen and answer, so the result can be changed after
  // registration, and both must outlive the builds in this test.
  host::RegisterScript(fScript, [&](const RunScriptParams&) {
    for (const char* name : {"arg1", "arg2", "arg3"}) seen.push_back(Arguments()->Get(PMString(name)).GetUTF8String());
    return answer;
  });
  InterfacePtr<IDocument> doc(fDoc.document, kDocumentIID);
  PageContentBuilder builder(kFalse, kFalse, PMString(fPublishFolder));
  const XMLReference element = Element(Frame("ScriptOverflow='over.jsx' Lock='True'", kLongText));

  answer = kFailure;
  const UIDRef kept = builder.BuildPageItem(fDoc.document, Page(), element);
  ASSERT_TRUE(Exists(kept));
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], doc->GetName().GetUTF8String());
  // The script receives the document's name, then the UID of the XML element and the UID of the
  // frame, both as decimal text.
  EXPECT_EQ(seen[1], std::to_string(element.GetUID().Get()));
  EXPECT_EQ(seen[2], std::to_string(kept.GetUID().Get()));
  // A failed run leaves the arguments set and the frame locked as the element asks.
  EXPECT_EQ(Arguments()->Get(PMString("arg3")), PMString(seen[2]));
  InterfacePtr<IPositionLock> lock(kept, kPositionLockIID);
  EXPECT_TRUE(lock->IsLocked());
  EXPECT_EQ(host::ScriptRuns().back().result, kFailure);
}

TEST_F(OverflowScriptTest, RunOnceValues) {
  host::RegisterScript(fScript, [](const RunScriptParams&) { return ErrorCode(kSuccess); });
  const struct {
    // A null pointer leaves the attribute out, while an empty string writes it with no value; the
    // two are separate rows. Just the exact text 'False' asks for a rebuild, so 'false' and
    // 'FALSE' behave like 'True'.
    const char* runOnce;
    bool rebuilt;
  } cases[] = {{nullptr, false}, {"True", false}, {"false", false}, {"FALSE", false}, {"", false}, {"False", true}};
  for (const auto& c : cases) {
    std::string attributes = "ScriptOverflow='over.jsx'";
    if (c.runOnce) attributes += std::string(" RunOnce='") + c.runOnce + "'";
    const int before = Runs();
    const size_t framesBefore = TextFrames().size();
    PageContentBuilder builder(kFalse, kFalse, PMString(fPublishFolder));
    const UIDRef result = Build(builder, Frame(attributes, kLongText));
    const char* label = c.runOnce ? c.runOnce : "(absent)";
    // The script runs once either way: a rebuilt frame that still overflows is not run again.
    EXPECT_EQ(Runs() - before, 1) << label;
    // With a rebuild the first frame goes and a new one comes, a net gain of one. Without it the
    // frame is deleted and the count returns to where it was.
    EXPECT_EQ(TextFrames().size() - framesBefore, c.rebuilt ? 1u : 0u) << label;
    EXPECT_EQ(result.IsValid(), c.rebuilt) << label;
    if (c.rebuilt) {
      EXPECT_TRUE(Exists(result)) << label;
      EXPECT_EQ(StoryText(result), kLongText);
    }
  }
}

TEST_F(OverflowScriptTest, ScriptThatShortensTheTextEndsTheOverflow) {
  XMLReference element;
  // The callback needs the element that is built, but that is imported further down. It therefore
  // captures the variable by reference, and the variable has to be assigned before the build
  // starts.
  host::RegisterScript(fScript, [&](const RunScriptParams&) {
    // The script cuts the paragraph of the element to its first five characters.
    InterfacePtr<IIDXMLElement> frame(element.Instantiate());
    InterfacePtr<IIDXMLElement> paragraph(frame->GetNthChild(0).Instantiate());
    InterfacePtr<ITextModelCmds> commands(paragraph->GetTextModelRef(), kTextModelCmdsIID);
    // The arguments are a start position and a length. For 30 characters the cut begins after the
    // fifth and removes 30 - 5 = 25, leaving 'abcde'. The paragraph must have at least five
    // characters, or the length would be negative.
    InterfacePtr<ICommand> cut(commands->DeleteCmd(paragraph->GetTextStart() + 5,
                                                    paragraph->GetTextEnd() - paragraph->GetTextStart() - 5));
    return ErrorCode(CmdUtils::ProcessCommand(cut));
  });
  PageContentBuilder builder(kFalse, kFalse, PMString(fPublishFolder));
  element = Element(Frame("ScriptOverflow='over.jsx' RunOnce='False' FlowName='F' GroupID='g'", kLongText));
  const UIDRef result = builder.BuildPageItem(fDoc.document, Page(), element);
  EXPECT_EQ(Runs(), 1);
  ASSERT_TRUE(Exists(result));
  EXPECT_EQ(StoryText(result), "abcde");
  EXPECT_FALSE(TextFrameOverflows(result));
  ASSERT_EQ(TextFrames().size(), 1u);
  EXPECT_EQ(TextFrames()[0], result);
  // Only the rebuilt frame is left in the flow tables and the group map.
  ASSERT_EQ(builder.FlowEntries().size(), 1u);
  EXPECT_EQ(builder.FlowEntries()[0].second, result);
  ASSERT_EQ(Access::FlowOrders(builder).size(), 1u);
  EXPECT_EQ(Access::FlowOrders(builder)[0].second, result);
  // The deleted first frame must leave the group as well as the flow tables; a reference left
  // behind would make this list two long.
  const UIDList& group = builder.GroupMap().begin()->second.at(PMString("g"));
  ASSERT_EQ(group.Length(), 1);
  EXPECT_EQ(group.GetRef(0), result);
  Access::ThreadFlows(builder);
  EXPECT_EQ(Access::ThreadHeads(builder), std::vector<UIDRef>{result});
}

TEST_F(OverflowScriptTest, ScriptThatNeverClearsTheOverflowRebuildsOnce) {
  // The locale comes before the second installation, because the scripts folder depends on the
  // host in force. SetUp had already installed the script under the earlier setting.
  host::SetLocaleFeatureSet(0x0400);
  // The copy-editing host's scripts folder is beside its own config.ini.
  fScript = qvtest::InstallScript("over.jsx");
  host::RegisterScript(fScript, [](const RunScriptParams&) { return ErrorCode(kSuccess); });
  PageContentBuilder builder(kFalse, kFalse, PMString(fPublishFolder));
  const XMLReference element =
      Element(Frame("ScriptOverflow='over.jsx' RunOnce='False' ShowOverflow='True' Lock='True'", kLongText));
  const UIDRef result = builder.BuildPageItem(fDoc.document, Page(), element);
  EXPECT_EQ(Runs(), 1);
  ASSERT_TRUE(Exists(result));
  EXPECT_TRUE(TextFrameOverflows(result));
  InterfacePtr<IPositionLock> lock(result, kPositionLockIID);
  EXPECT_TRUE(lock->IsLocked());
  // The first frame and its marker went; the rebuilt frame and its own marker stand.
  EXPECT_EQ(FramesOnLayer("OverFlow").size(), 1u);
  // The two are the rebuilt frame and its marker, which is a text frame too. If the first pair had
  // stayed behind there would be four.
  EXPECT_EQ(TextFrames().size(), 2u);
  // The same element built again by the same builder is not rebuilt a second time.
  const UIDRef again = builder.BuildPageItem(fDoc.document, Page(), element);
  EXPECT_EQ(Runs(), 1);
  EXPECT_TRUE(Exists(again));
}

TEST_F(OverflowScriptTest, FrameTheScriptDeletesItselfIsNeverAnswered) {
  ErrorCode answer = kSuccess;
  host::RegisterScript(fScript, [&](const RunScriptParams&) {
    InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
    // Finds the frame as a real script would, from the decimal UID in arg3, and deletes it before
    // the builder gets control back.
    const UID frame(static_cast<uint32>(Arguments()->Get(PMString("arg3")).GetAsNumber()));
    items->Delete(UIDList(UIDRef(fDoc.document.GetDataBase(), frame)));
    return answer;
  });
  const struct {
    ErrorCode answer;
    const char* runOnce;
    // After a success, RunOnce 'False' builds a new frame, which is the answer. In the other two
    // rows no frame is left, and the failed run is the critical one: a failure normally keeps the
    // frame, but here the answer must be invalid and not a reference to a deleted item.
    bool rebuilt;
  } cases[] = {{kSuccess, "True", false}, {kSuccess, "False", true}, {kFailure, "False", false}};
  for (const auto& c : cases) {
    answer = c.answer;
    PageContentBuilder builder(kFalse, kFalse, PMString(fPublishFolder));
    const UIDRef result = Build(builder, Frame("ScriptOverflow='over.jsx' FlowName='F' RunOnce='" +
                                               std::string(c.runOnce) + "'", kLongText));
    EXPECT_EQ(result.IsValid(), c.rebuilt) << c.answer << c.runOnce;
    if (result.IsValid()) {
      EXPECT_TRUE(Exists(result));
    }
    // The flow tables hold only frames that stand.
    for (const auto& entry : builder.FlowEntries()) EXPECT_TRUE(Exists(entry.second)) << c.answer << c.runOnce;
    EXPECT_EQ(builder.FlowEntries().size(), c.rebuilt ? 1u : 0u);
  }
}

TEST_F(OverflowScriptTest, PathOutsideTheFoldersIsRefusedAndNoted) {
  const std::string elsewhere = FileRootPath() + "/elsewhere";
  std::filesystem::create_directories(elsewhere);
  const std::string outside = elsewhere + "/over.jsx";
  // The temporary stream closes at the end of the statement, so the file is on disk before the
  // first build. The refusal then cannot come from a missing file.
  std::ofstream(outside) << "//";
  int outsideRuns = 0;
  // The outside script is registered as well, so it would run and be counted if the builder let
  // the path through.
  host::RegisterScript(outside, [&](const RunScriptParams&) { ++outsideRuns; return ErrorCode(kSuccess); });
  // Three ways to leave the folders: an absolute path, a relative one that climbs up, and one with
  // a drive letter.
  for (const std::string& path : {outside, std::string("../elsewhere/over.jsx"), std::string("C:\\\\over.jsx")}) {
    PageContentBuilder builder(kFalse, kFalse, PMString(fPublishFolder));
    const UIDRef frame = Build(builder, Frame("ScriptOverflow='" + path + "'", kLongText));
    EXPECT_TRUE(Exists(frame)) << path;
    ASSERT_EQ(builder.PublishErrors().size(), 1u) << path;
    // Searching backwards from position 0 can match only at the start, so this tests that the note
    // begins with the attribute's name. The rest of the wording is left free.
    EXPECT_EQ(builder.PublishErrors()[0].GetUTF8String().rfind("ScriptOverflow: ", 0), 0u) << path;
  }
  EXPECT_EQ(outsideRuns, 0);
}

}  // namespace
