// Graphic attributes of page items: every attribute command sets its value and refuses one out of
// range; corners, blend mode, text wrap, stroke styles, object styles, convert shape and prevent
// manual positioning keep real state; faults reach them; the document file keeps them; the
// script-argument store saves, sets and restores.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "CmdUtils.h"
#include "HostIds.h"
#include "HostTest.h"
#include "IColor.h"
#include "ICommand.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "IGraphicAttributeUtils.h"
#include "IObjectStyles.h"
#include "IPageItem.h"
#include "IScriptArgs.h"
#include "IScriptUtils.h"
#include "ITextWrap.h"
#include "InterfacePtr.h"
#include "TestSupport.h"
#include "UtilsBoss.h"
#include "host/Documents.h"
#include "host/Faults.h"
#include "host/Journal.h"
#include "host/Scripts.h"
#include "host/Session.h"

namespace {

// NaN fails every ordered comparison, so a range check written as "below the least or above the
// greatest" would let it through. That is why it stands among the refused values of the
// real-valued attributes.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Gives each test a fresh document with one rectangle in it. The tests change that rectangle
// through commands, made by the utilities or by class, and then look at three places: the item's
// interfaces, the journal of processed commands, and the text that DescribeDocument writes. A
// refusal is checked by reading the old value back, not just by its error code, so a command that
// fails after a partial change is caught.
class GraphicAttributesTest : public host::HostTest {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so the tests can use the item
  // without checking it again.
  void SetUp() override {
    HostTest::SetUp();
    made = host::NewTestDocument("Attributes");
    InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
    // DescribeDocument gives this rectangle as [0 400 100 450] in
    // TheDocumentFileKeepsEveryAttribute: the vertical values there are 400 more than the ones
    // passed here.
    item = items->CreateRectangle(made.layer, PMRect(0, 0, 100, 50));
    ASSERT_TRUE(item.IsValid());
  }
  // Queries the interface anew at each call. The tests use the result without a null check, so the
  // item passed must have the interface.
  InterfacePtr<IGraphicStyleAttributes> Style(const UIDRef& of) const {
    return InterfacePtr<IGraphicStyleAttributes>(of, kGraphicStyleIID);
  }
  InterfacePtr<IGraphicStyleAttributes> Style() const { return Style(item); }
  UIDList Items() const { return UIDList(item); }
  // Processes a command a utility made (null: not made); kFailure when there is none.
  static ErrorCode Process(ICommand* command) {
    // A utility that answers null and a command that refuses its value both end as kFailure here.
    // Where the difference matters, a test counts journal entries or looks at the pointer itself.
    if (!command) return kFailure;
    const ErrorCode result = CmdUtils::ProcessCommand(command);
    // The utilities hand over a raw pointer with a reference the caller owns. Process gives that
    // reference up, so a command passed to it must not be used afterwards; the result is taken
    // first for the same reason.
    command->Release();
    return result;
  }
  // Makes a colour in the document's workspace and answers its UID, or kInvalidUID when the
  // command fails. With a null name the string data is left unset, which gives an unnamed colour.
  // The callers pass three components with space 5 and four with space 6.
  UID NewColor(const char* name, int32 space, K2Vector<PMReal> components) const {
    InterfacePtr<IDocument> document(made.document, kDocumentIID);
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kNewColorCmdBoss));
    // The workspace goes in as UID data because the item list is where the command leaves the
    // colour it made.
    InterfacePtr<IUIDData>(command, kUIDDataIID)->Set(document->GetDocWorkSpace());
    if (name) InterfacePtr<IStringData>(command, kStringDataIID)->Set(name);
    InterfacePtr<IColorData>(command, kColorDataIID)->SetColorData(space, components);
    if (CmdUtils::ProcessCommand(command) != kSuccess) return kInvalidUID;
    // The list has the new colour once the command has succeeded; this line must stay behind the
    // check above.
    return command->GetItemList()->At(0);
  }
  UIDRef Workspace() const {
    InterfacePtr<IDocument> document(made.document, kDocumentIID);
    return document->GetDocWorkSpace();
  }

  host::TestDocument made;
  // Held as a reference by UID and not as an interface pointer, so its UID can still find the item
  // in the reopened document of the file test.
  UIDRef item;
};

// One attribute command: how the utility makes it for a value, and how the item reads it back.
struct AttributeCase {
  const char* what;
  // Used to count the journal entries the case has left behind.
  ClassID command;
  // The value comes as a double for all attributes, so one table can hold them; the rows for
  // whole-number attributes cast it back.
  std::function<ICommand*(IGraphicAttributeUtils*, const UIDList&, double)> make;
  // Whole numbers of 32 bits fit a double exactly, and the real values in the table are read back
  // unchanged, so the test can compare with plain equality.
  std::function<double(IGraphicStyleAttributes*)> read;
  double made;                  // the value of a new item
  std::vector<double> taken;    // values the command sets
  std::vector<double> refused;  // values it refuses, the item unchanged
};

TEST_F(GraphicAttributesTest, EachAttributeCommandSetsItsValueAndRefusesOneOutOfRange) {
  using U = IGraphicAttributeUtils;
  using S = IGraphicStyleAttributes;
  // The lists sit on the limits: a stroke weight of 1000 is taken and 1000.5 refused, arrowheads
  // 23043 and 23053 are taken and 23042 and 23054 refused, with 0 as the value for no arrowhead
  // class. NaN stands just in rows that pass the double through, and negative values are kept out
  // of the uint32 rows, since casting either to such a type is undefined in C++.
  const std::vector<AttributeCase> cases = {
      {"fill tint", kFillTintCmdBoss, [](U* u, const UIDList& l, double v) { return u->CreateFillTintCommand(l, v); },
       [](S* s) { return s->GetFillTint(); }, 100, {50, 0, 100}, {-1, 100.5, kNaN}},
      {"stroke tint", kStrokeTintCmdBoss, [](U* u, const UIDList& l, double v) { return u->CreateStrokeTintCommand(l, v); },
       [](S* s) { return s->GetStrokeTint(); }, 100, {25, 0}, {101, -0.1}},
      {"stroke weight", kStrokeWeightCmdBoss,
       [](U* u, const UIDList& l, double v) { return u->CreateStrokeWeightCommand(l, v); },
       [](S* s) { return s->GetStrokeWeight(); }, 1, {0.5, 0, 1000}, {-2, 1000.5, kNaN}},
      {"line cap", kLineCapCmdBoss,
       [](U* u, const UIDList& l, double v) { return u->CreateLineCapCommand(l, static_cast<int32>(v)); },
       [](S* s) { return s->GetLineCap(); }, 0, {1, 2, 0}, {3, -1}},
      {"line join", kLineJoinCmdBoss,
       [](U* u, const UIDList& l, double v) { return u->CreateLineJoinCommand(l, static_cast<int32>(v)); },
       [](S* s) { return s->GetLineJoin(); }, 0, {2, 1}, {3, -1}},
      {"miter limit", kMiterLimitCmdBoss,
       [](U* u, const UIDList& l, double v) { return u->CreateMiterLimitCommand(l, v); },
       [](S* s) { return s->GetMiterLimit(); }, 4, {0, 10.5, 500}, {-1, 501, kNaN}},
      {"stroke alignment", kStrokeAlignmentCmdBoss,
       [](U* u, const UIDList& l, double v) { return u->CreateStrokeAlignmentCommand(l, static_cast<int32>(v)); },
       [](S* s) { return s->GetStrokeAlignment(); }, 0, {1, 2}, {3, -5}},
      {"start arrowhead", kLineEndStartCmdBoss,
       [](U* u, const UIDList& l, double v) { return u->CreateLineEndStartCommand(l, static_cast<uint32>(v)); },
       [](S* s) { return s->GetLineEndStart().Get(); }, 0, {23043, 23053, 0}, {23042, 23054, 1}},
      {"end arrowhead", kLineEndEndCmdBoss,
       [](U* u, const UIDList& l, double v) { return u->CreateLineEndEndCommand(l, static_cast<uint32>(v)); },
       [](S* s) { return s->GetLineEndEnd().Get(); }, 0, {23050}, {23060}},
  };
  InterfacePtr<IGraphicAttributeUtils> utils(UtilsBoss::QueryUtils<IGraphicAttributeUtils>());
  ASSERT_TRUE(utils);
  for (const AttributeCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.read(Style()), c.made);
    // Follows the last value that was taken, which is what each refused command has to leave in
    // place.
    double now = c.made;
    for (double v : c.taken) {
      EXPECT_EQ(Process(c.make(utils, Items(), v)), kSuccess) << v;
      EXPECT_EQ(c.read(Style()), v);
      now = v;
    }
    // Move away from the default so that a refusal that reset the value would show.
    for (double v : c.refused) {
      // A null command would give kFailure as well; the journal count at the end of the loop tells
      // the two apart.
      EXPECT_EQ(Process(c.make(utils, Items(), v)), kFailure) << v;
      EXPECT_EQ(c.read(Style()), now) << v;
    }
    // Refused commands are journalled too. Fill tint has three taken and three refused values, so
    // six entries must be there; fewer would mean that the utility had refused to make a command
    // instead of the command refusing its value.
    const size_t processed = host::GetJournal().OfClass(c.command).size();
    EXPECT_EQ(processed, c.taken.size() + c.refused.size());
  }
}

// A real-valued attribute command shows its value in the journal as a stream writes the number
// by default, taken or refused: whole numbers, negative zero, fractions cut to six significant
// digits, exponents, and values that are not finite.
TEST_F(GraphicAttributesTest, RealAttributeCommandsJournalTheValueAsAStreamWritesIt) {
  InterfacePtr<IGraphicAttributeUtils> utils(UtilsBoss::QueryUtils<IGraphicAttributeUtils>());
  ASSERT_TRUE(utils);
  // The values sit where the default format changes its shape: 999999 stays as it is and 1000000
  // becomes 1e+06, 0.0001 stays and 1e-5 becomes 1e-05, 123456.7 is cut to 123457, and 1.0 / 3 to
  // 0.333333.
  const double values[] = {0.0,     -0.0,   4.0,       -3.0,     999999.0,  1000000.0, -2000000.0, 10.5,
                           1.0 / 3, 2.0 / 3, 123456.7, 999999.5, 1e-5,      0.0001,    2.5e17,     -7e-12,
                           std::numeric_limits<double>::infinity(), kNaN};
  for (double v : values) {
    // A new stream for each value keeps the format at its defaults and the text free of the value
    // before.
    std::ostringstream streamed;
    streamed << v;
    // The result is left unchecked on purpose: many of these values lie outside 0 to 500 and are
    // refused, yet their journal line must show them all the same.
    Process(utils->CreateMiterLimitCommand(Items(), v));
    // The journal grows with each round, so the entry of this value is the last one.
    const auto entries = host::GetJournal().OfClass(kMiterLimitCmdBoss);
    ASSERT_FALSE(entries.empty());
    const std::string line = entries.back().Line();
    // The arrow after the value closes it off. Without it the text for 0 would also be found in a
    // line that shows 0.0001.
    EXPECT_NE(line.find("miter limit value=" + streamed.str() + " -> "), std::string::npos) << line << " / " << streamed.str();
  }
}

// The command checks its whole list before it changes anything, so one unfit item refuses the
// command for the fit ones as well.
TEST_F(GraphicAttributesTest, AttributeCommandsGoOnlyToDrawingItems) {
  InterfacePtr<IGraphicAttributeUtils> utils(UtilsBoss::QueryUtils<IGraphicAttributeUtils>());
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  const UIDRef frame = items->CreateTextFrame(made.layer, PMRect(0, 100, 100, 200));
  InterfacePtr<IGraphicFrameData> data(frame, kGraphicFrameDataIID);
  // The column is an object inside the text frame with a UID of its own. The frame counts as a
  // drawing item, its column does not.
  const UIDRef column(frame.GetDataBase(), data->GetTextContentUID());
  // A list that holds a text frame's column, a page or nothing changes no item of it.
  UIDList mixed(item);
  // The rectangle comes first in the list, so a command that set items as it went would already
  // have changed it when it met the column.
  mixed.Append(column.GetUID());
  EXPECT_EQ(Process(utils->CreateLineCapCommand(mixed, 1)), kFailure);
  EXPECT_EQ(Style()->GetLineCap(), 0);
  EXPECT_EQ(Process(utils->CreateLineCapCommand(UIDList(made.page), 1)), kFailure);
  // A list made from a database alone is empty, and an empty list is a failure, not a success with
  // nothing to do.
  EXPECT_EQ(Process(utils->CreateLineCapCommand(UIDList(item.GetDataBase()), 1)), kFailure);
  // The frame itself takes it.
  UIDList both(item);
  both.Append(frame.GetUID());
  EXPECT_EQ(Process(utils->CreateLineCapCommand(both, 2)), kSuccess);
  EXPECT_EQ(Style()->GetLineCap(), 2);
  EXPECT_EQ(Style(frame)->GetLineCap(), 2);
}

// A fill or stroke reads back in two ways: by swatch name and by colour UID. For a colour without
// a name the first is an empty string, so the UID is what tells an unnamed colour from another.
TEST_F(GraphicAttributesTest, SwatchCommandsTakeSwatchesAndUnnamedColoursOfTheDocument) {
  InterfacePtr<IGraphicAttributeUtils> utils(UtilsBoss::QueryUtils<IGraphicAttributeUtils>());
  InterfacePtr<ISwatchList> swatches(Workspace(), kSwatchListIID);
  // A new document already has the swatches Black and Paper, so the test need not make them.
  const UID black = swatches->FindSwatch("Black");
  const UID unnamed = NewColor(nullptr, 5, {1, 0.5, 0});
  ASSERT_NE(unnamed, kInvalidUID);

  EXPECT_EQ(Process(utils->CreateFillSwatchCommand(Items(), black)), kSuccess);
  EXPECT_EQ(Style()->GetFillSwatch(), PMString("Black"));
  EXPECT_EQ(Style()->GetFillColor(), black);
  EXPECT_EQ(Process(utils->CreateFillSwatchCommand(Items(), unnamed)), kSuccess);
  EXPECT_EQ(Style()->GetFillSwatch(), PMString(""));
  EXPECT_EQ(Style()->GetFillColor(), unnamed);
  EXPECT_EQ(Process(utils->CreateStrokeSwatchCommand(Items(), unnamed)), kSuccess);
  EXPECT_EQ(Style()->GetStrokeColor(), unnamed);
  // A fill by name replaces the unnamed colour.
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  // SetFill goes by name while the commands above go by UID. Both must end in the same place, or
  // the unnamed colour would still be read back here.
  ASSERT_EQ(items->SetFill(Items(), "Paper"), kSuccess);
  EXPECT_EQ(Style()->GetFillColor(), swatches->FindSwatch("Paper"));

  // No colour: the page, the item itself, an invalid UID.
  for (UID notAColor : {made.page.GetUID(), item.GetUID(), kInvalidUID}) {
    EXPECT_EQ(Process(utils->CreateStrokeSwatchCommand(Items(), notAColor)), kFailure);
    // The stroke was given the unnamed colour above and has to keep it through all three refusals.
    EXPECT_EQ(Style()->GetStrokeColor(), unnamed);
  }
  const std::string picture = host::DescribeDocument(made.document);
  // The description writes a swatch by its name and an unnamed colour as the word colour with its
  // UID, so one line shows both forms.
  EXPECT_NE(picture.find("fill=Paper stroke=colour " + std::to_string(unnamed.Get())), std::string::npos) << picture;
}

// An attribute command over several items gives each of them the value: a named swatch, an
// unnamed colour and a number alike.
TEST_F(GraphicAttributesTest, AnAttributeCommandSetsEveryItemOfItsList) {
  InterfacePtr<IGraphicAttributeUtils> utils(UtilsBoss::QueryUtils<IGraphicAttributeUtils>());
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  InterfacePtr<ISwatchList> swatches(Workspace(), kSwatchListIID);
  // An ellipse beside the rectangle, so the list holds two kinds of drawing item.
  const UIDRef second = items->CreateEllipse(made.layer, PMRect(200, 0, 300, 80));
  ASSERT_TRUE(second.IsValid());
  UIDList both(item);
  both.Append(second.GetUID());
  const UID black = swatches->FindSwatch("Black");
  const UID unnamed = NewColor(nullptr, 5, {0, 1, 0.5});
  ASSERT_NE(unnamed, kInvalidUID);

  EXPECT_EQ(Process(utils->CreateFillSwatchCommand(both, black)), kSuccess);
  EXPECT_EQ(Process(utils->CreateStrokeSwatchCommand(both, unnamed)), kSuccess);
  EXPECT_EQ(Process(utils->CreateMiterLimitCommand(both, 7.5)), kSuccess);
  EXPECT_EQ(Process(utils->CreateLineJoinCommand(both, 2)), kSuccess);
  // Each value is read from both items, so a command that stopped after the first item of its list
  // would show here.
  for (const UIDRef& of : {item, second}) {
    EXPECT_EQ(Style(of)->GetFillSwatch(), PMString("Black"));
    EXPECT_EQ(Style(of)->GetFillColor(), black);
    EXPECT_EQ(Style(of)->GetStrokeSwatch(), PMString(""));
    EXPECT_EQ(Style(of)->GetStrokeColor(), unnamed);
    EXPECT_EQ(Style(of)->GetMiterLimit(), 7.5);
    EXPECT_EQ(Style(of)->GetLineJoin(), 2);
  }
  // A value out of range changes neither item.
  EXPECT_EQ(Process(utils->CreateLineJoinCommand(both, 3)), kFailure);
  EXPECT_EQ(Style(item)->GetLineJoin(), 2);
  EXPECT_EQ(Style(second)->GetLineJoin(), 2);
}

// Adding a swatch gives the colour a name and a place in the list but keeps its UID, so items that
// already use the colour need no change of their own.
TEST_F(GraphicAttributesTest, AddSwatchesPutsUnnamedColoursIntoTheListUnderANewName) {
  InterfacePtr<ISwatchList> swatches(Workspace(), kSwatchListIID);
  const UID unnamed = NewColor(nullptr, 6, {0, 1, 0, 0});
  InterfacePtr<IGraphicAttributeUtils> utils(UtilsBoss::QueryUtils<IGraphicAttributeUtils>());
  // The item is filled before the colour has a name, so that the later check sees the name arrive
  // through the UID.
  ASSERT_EQ(Process(utils->CreateFillSwatchCommand(Items(), unnamed)), kSuccess);
  // Here the colours to add go in as the item list and the workspace as UID data. The answer is
  // the command's error code.
  auto add = [&](UIDList colours) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kAddSwatchesCmdBoss));
    InterfacePtr<IUIDData>(command, kUIDDataIID)->Set(Workspace());
    command->SetItemList(colours);
    return CmdUtils::ProcessCommand(command);
  };
  // Counts are compared with this one, so the test does not depend on how many swatches a new
  // document starts with.
  const int32 before = swatches->GetSwatchCount();
  // What is no colour of the document adds nothing, not even the colour beside it.
  UIDList withPage(made.document.GetDataBase());
  withPage.Append(unnamed);
  withPage.Append(made.page.GetUID());
  EXPECT_EQ(add(withPage), kFailure);
  EXPECT_EQ(swatches->GetSwatchCount(), before);

  EXPECT_EQ(add(UIDList(UIDRef(made.document.GetDataBase(), unnamed))), kSuccess);
  // The name is made from the UID: a colour with UID 210 would become "Colour 210".
  const std::string name = "Colour " + std::to_string(unnamed.Get());
  EXPECT_EQ(swatches->GetSwatchCount(), before + 1);
  EXPECT_EQ(swatches->FindSwatch(PMString(name.c_str())), unnamed);
  // The item filled with the colour now names the swatch.
  EXPECT_EQ(Style()->GetFillSwatch(), PMString(name.c_str()));
  EXPECT_EQ(Style()->GetFillColor(), unnamed);
  // A swatch already in the list stays as it is.
  EXPECT_EQ(add(UIDList(UIDRef(made.document.GetDataBase(), swatches->FindSwatch("Black")))), kSuccess);
  EXPECT_EQ(swatches->GetSwatchCount(), before + 1);
  // The name another swatch already has is not taken twice.
  const UID second = NewColor(nullptr, 5, {0, 0, 1});
  InterfacePtr<ICommand> rename(CmdUtils::CreateCommand(kEditSwatchCmdBoss));
  // The edit command gets colour data together with the name. These are the components the colour
  // was made with, so the name is the one thing that changes.
  InterfacePtr<IColorData>(rename, kColorDataIID)->SetColorData(6, {0, 1, 0, 0});
  InterfacePtr<IStringData>(rename, kStringDataIID)->Set(PMString(("Colour " + std::to_string(second.Get())).c_str()));
  rename->SetItemList(UIDList(UIDRef(made.document.GetDataBase(), unnamed)));
  ASSERT_EQ(CmdUtils::ProcessCommand(rename), kSuccess);
  // The refused colour stays out of the list altogether; it is not given some other free name.
  EXPECT_EQ(add(UIDList(UIDRef(made.document.GetDataBase(), second))), kFailure);
  EXPECT_EQ(swatches->GetSwatchCount(), before + 1);
}

// Items hold a swatch by UID, so a rename shows in them at once. A name that another swatch has is
// refused, because lookup by name could then no longer tell the two apart.
TEST_F(GraphicAttributesTest, RenamingASwatchKeepsTheItemsThatUseItAndItsNameUnique) {
  InterfacePtr<ISwatchList> swatches(Workspace(), kSwatchListIID);
  const UID red = NewColor("Red", 5, {1, 0, 0});
  // The UID is not needed: this swatch is there to occupy its name.
  NewColor("Blue", 5, {0, 0, 1});
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  ASSERT_EQ(items->SetFill(Items(), "Red"), kSuccess);
  ASSERT_EQ(items->SetStroke(Items(), "Red"), kSuccess);
  // Each call sends new colour data along with the name, aimed at the UID of the red swatch and
  // not at its present name, so it works before and after a rename.
  auto rename = [&](const char* name) {
    InterfacePtr<ICommand> edit(CmdUtils::CreateCommand(kEditSwatchCmdBoss));
    InterfacePtr<IColorData>(edit, kColorDataIID)->SetColorData(5, {0.5, 0, 0});
    InterfacePtr<IStringData>(edit, kStringDataIID)->Set(name);
    edit->SetItemList(UIDList(UIDRef(made.document.GetDataBase(), red)));
    return CmdUtils::ProcessCommand(edit);
  };
  EXPECT_EQ(rename("Blue"), kFailure);
  // A refused edit must leave the old name, or Red could no longer be found by the items that were
  // filled by name.
  EXPECT_EQ(swatches->GetSwatchName(red), PMString("Red"));
  EXPECT_EQ(rename("Dark Red"), kSuccess);
  EXPECT_EQ(swatches->FindSwatch("Dark Red"), red);
  // The fill was set as "Red" and reads back as "Dark Red" with no command on the item in between.
  EXPECT_EQ(Style()->GetFillSwatch(), PMString("Dark Red"));
  EXPECT_EQ(Style()->GetStrokeColor(), red);
}

// A stroke type is given as a pair, the class and the UID of the style in the document's list. The
// command takes it when the two belong together.
TEST_F(GraphicAttributesTest, StrokeTypesComeFromTheDocumentsStrokeStyleList) {
  InterfacePtr<IStrokeStyleUtils> styleUtils(UtilsBoss::QueryUtils<IStrokeStyleUtils>());
  InterfacePtr<IStrokeStyleList> list(styleUtils->QueryStrokeStyleList(made.document.GetDataBase()));
  ASSERT_TRUE(list);
  std::vector<std::string> names;
  for (int32 i = 0; i < list->GetStrokeStyleCount(); ++i)
    names.push_back(list->GetStrokeStyleName(list->GetNthStrokeStyleUID(i)).GetUTF8String());
  // Comparing the whole vector checks count, order and spelling at once.
  EXPECT_EQ(names, (std::vector<std::string>{"Solid", "Dashed", "Dotted", "Double"}));
  const UID dashed = list->FindStrokeStyle("Dashed");
  ASSERT_NE(dashed, kInvalidUID);
  EXPECT_EQ(list->GetStrokeTypeClass(dashed), kDashedStrokeTypeBoss);
  EXPECT_EQ(list->FindStrokeStyle("dashed"), kInvalidUID);  // names are exact
  // The rectangle has a valid UID but is no stroke style, so the list answers with the invalid
  // class.
  EXPECT_EQ(list->GetStrokeTypeClass(item.GetUID()), kInvalidClass);

  InterfacePtr<IGraphicAttributeUtils> utils(UtilsBoss::QueryUtils<IGraphicAttributeUtils>());
  // A new item names no stroke style at all; it does not start with the UID of Solid.
  EXPECT_EQ(Style()->GetStrokeStyle(), kInvalidUID);
  EXPECT_EQ(Process(utils->CreateStrokeTypeCommand(Items(), kDashedStrokeTypeBoss, dashed)), kSuccess);
  EXPECT_EQ(Style()->GetStrokeStyle(), dashed);
  EXPECT_EQ(Style()->GetStrokeType(), kDashedStrokeTypeBoss);
  // A class that is not the style's, or a style that is none, changes nothing.
  EXPECT_EQ(Process(utils->CreateStrokeTypeCommand(Items(), kDottedStrokeTypeBoss, dashed)), kFailure);
  EXPECT_EQ(Process(utils->CreateStrokeTypeCommand(Items(), kDashedStrokeTypeBoss, item.GetUID())), kFailure);
  EXPECT_EQ(Style()->GetStrokeType(), kDashedStrokeTypeBoss);
  EXPECT_NE(host::DescribeDocument(made.document).find("stroke-type=\"Dashed\""), std::string::npos);
  // A database that is no document has no list.
  EXPECT_EQ(styleUtils->QueryStrokeStyleList(nullptr), nullptr);
}

// Corners are numbered from 1 to 4. Checks are made twice: by the utilities when they make an
// attribute, and by the command when it applies a list, since a list can also hold attributes
// filled in by hand.
TEST_F(GraphicAttributesTest, CornerAttributesApplyAllFourOrNothing) {
  InterfacePtr<IGraphicAttributeUtils> utils(UtilsBoss::QueryUtils<IGraphicAttributeUtils>());
  // What the utilities make and refuse to make.
  struct Made {
    const char* what;
    // Chooses the utility to call: true uses cls and leaves radius aside, false the reverse.
    bool shape;
    int32 corner;
    uint32 cls;
    double radius;
    // Whether the utility is expected to make the attribute.
    bool made;
  };
  // Class 0 is taken as the plain corner, 23061 and 23065 are taken, and 23066 and 23043 are
  // refused although the second is a valid class for arrowheads. A radius may be 0 or 10000, both
  // ends included.
  const std::vector<Made> cases = {
      {"rounded corner 1", true, 1, 23061, 0, true},  {"fancy corner 4", true, 4, 23065, 0, true},
      {"plain corner", true, 2, 0, 0, true},          {"corner 0", true, 0, 23061, 0, false},
      {"corner 5", true, 5, 23061, 0, false},         {"no corner class", true, 1, 23066, 0, false},
      {"an arrowhead class", true, 1, 23043, 0, false}, {"radius 0", false, 3, 0, 0, true},
      {"radius 10000", false, 3, 0, 10000, true},     {"negative radius", false, 3, 0, -1, false},
      {"radius beyond", false, 3, 0, 10000.5, false}, {"radius not a number", false, 3, 0, kNaN, false},
  };
  for (const Made& c : cases) {
    SCOPED_TRACE(c.what);
    GraphicAttribute a;
    const bool16 ok = c.shape ? utils->CreateCornerShapeAttribute(c.corner, c.cls, &a)
                              : utils->CreateCornerRadiusAttribute(c.corner, c.radius, &a);
    EXPECT_EQ(ok != kFalse, c.made);
    if (c.made) {
      // The attribute is looked at just after a success; what a refusal leaves in it is not part
      // of the check.
      EXPECT_EQ(a.corner, c.corner);
    }
  }

  // Four shapes and four radii in one command.
  InterfacePtr<ICommand> apply(CmdUtils::CreateCommand(kApplyGraphicAttrsCmdBoss));
  InterfacePtr<IGraphicAttrListData> list(apply, kGraphicAttrListDataIID);
  ASSERT_TRUE(list);
  // Four different classes, and below four different radii (2.5, 5, 7.5 and 10), so that values
  // landing on the wrong corner would show.
  const ClassID shapes[4] = {kRoundedCornerBoss, kBevelCornerBoss, kFancyCornerBoss, kInsetCornerBoss};
  for (int32 corner = 1; corner <= 4; ++corner) {
    GraphicAttribute shape, radius;
    // The assertion stops the test here, so that no attribute is added that was not made.
    ASSERT_TRUE(utils->CreateCornerShapeAttribute(corner, shapes[corner - 1], &shape));
    ASSERT_TRUE(utils->CreateCornerRadiusAttribute(corner, 2.5 * corner, &radius));
    list->Add(shape);
    list->Add(radius);
  }
  apply->SetItemList(Items());
  EXPECT_EQ(CmdUtils::ProcessCommand(apply), kSuccess);
  for (int32 corner = 1; corner <= 4; ++corner) {
    EXPECT_EQ(Style()->GetCornerShape(corner), shapes[corner - 1]);
    EXPECT_EQ(Style()->GetCornerRadius(corner), 2.5 * corner);
  }
  // Corner 0 is outside the range and reads as the invalid class, the same answer a plain corner
  // gives.
  EXPECT_EQ(Style()->GetCornerShape(0), kInvalidClass);
  EXPECT_NE(host::DescribeDocument(made.document).find("corners=Rounded 2.5/Bevel 5/Fancy 7.5/Inset 10"), std::string::npos)
      << host::DescribeDocument(made.document);
  const std::vector<host::JournalEntry> entries = host::GetJournal().OfClass(kApplyGraphicAttrsCmdBoss);
  ASSERT_EQ(entries.size(), 1u);
  // Eight attributes make one journal entry, and its line lists them in the order they were added:
  // the shape of corner 1, then its radius.
  EXPECT_NE(entries[0].Line().find("corner1 shape=23061 corner1 radius=2.5"), std::string::npos) << entries[0].Line();
  // A copy of the item has the same corners; an item never given corners has plain ones.
  InterfacePtr<IPageItemUtils> pageItems(UtilsBoss::QueryUtils<IPageItemUtils>());
  const UIDList copies = pageItems->Duplicate(Items(), PMPoint(10, 0));
  ASSERT_EQ(copies.Length(), 1);
  InterfacePtr<IGraphicStyleAttributes> copied(copies.GetRef(0), kGraphicStyleIID);
  // Made after the command ran, so its plain corners also show that the values belong to the item
  // and not to some shared default.
  InterfacePtr<IGraphicStyleAttributes> plain(pageItems->CreateRectangle(made.layer, PMRect(0, 0, 5, 5)), kGraphicStyleIID);
  ASSERT_TRUE(copied && plain);
  for (int32 corner = 1; corner <= 4; ++corner) {
    EXPECT_EQ(copied->GetCornerShape(corner), shapes[corner - 1]);
    EXPECT_EQ(copied->GetCornerRadius(corner), 2.5 * corner);
    EXPECT_EQ(plain->GetCornerShape(corner), kInvalidClass);
    EXPECT_EQ(plain->GetCornerRadius(corner), 0.0);
  }

  // A list that holds one attribute the utilities would not make changes no corner.
  InterfacePtr<ICommand> bad(CmdUtils::CreateCommand(kApplyGraphicAttrsCmdBoss));
  InterfacePtr<IGraphicAttrListData> badList(bad, kGraphicAttrListDataIID);
  GraphicAttribute good, wrong;
  ASSERT_TRUE(utils->CreateCornerRadiusAttribute(1, 1, &good));
  // Filled in by hand because CreateCornerRadiusAttribute would refuse the radius of -3.
  wrong.kind = GraphicAttribute::kCornerRadius;
  wrong.corner = 2;
  wrong.radius = -3;
  // The good attribute comes first: a command that applied the list step by step would set corner
  // 1 to radius 1 before it met the bad one.
  badList->Add(good);
  badList->Add(wrong);
  bad->SetItemList(Items());
  EXPECT_EQ(CmdUtils::ProcessCommand(bad), kFailure);
  // 2.5 and 5 are the radii from the first command, still in place.
  EXPECT_EQ(Style()->GetCornerRadius(1), 2.5);
  EXPECT_EQ(Style()->GetCornerRadius(2), 5.0);
}

TEST_F(GraphicAttributesTest, TransparencyUtilitiesSetOpacityAndTheEighteenBlendModes) {
  InterfacePtr<ITransparencyUtils> utils(UtilsBoss::QueryUtils<ITransparencyUtils>());
  ASSERT_TRUE(utils);
  EXPECT_EQ(utils->SetOpacity(Items(), 40), kSuccess);
  EXPECT_EQ(Style()->GetOpacity(), 40.0);
  // The first, one from the middle and the last of the modes 0 to 17.
  for (int32 mode : {0, 12, 17}) {
    EXPECT_EQ(utils->SetBlendMode(Items(), mode), kSuccess);
    EXPECT_EQ(Style()->GetBlendMode(), mode);
  }
  for (int32 mode : {18, -1}) {
    EXPECT_EQ(utils->SetBlendMode(Items(), mode), kFailure);
    // Mode 17 was the last one taken, so both refusals have to leave it.
    EXPECT_EQ(Style()->GetBlendMode(), 17);
  }
  // Three taken and two refused: a refused mode still reaches a command and leaves its entry.
  EXPECT_EQ(host::GetJournal().OfClass(kBlendModeCmdBoss).size(), 5u);
  EXPECT_NE(host::DescribeDocument(made.document).find("opacity=40 blend=17"), std::string::npos);
}

TEST_F(GraphicAttributesTest, TextWrapRecordIsKeptAndOutOfRangeValuesAreRefused) {
  InterfacePtr<ITextWrapUtils> utils(UtilsBoss::QueryUtils<ITextWrapUtils>());
  // Held through the whole test. The reads after each command show that the interface gives the
  // present state of the item and not a copy from the time of the query.
  InterfacePtr<ITextWrapData> wrap(item, kTextWrapDataIID);
  ASSERT_TRUE(utils && wrap);
  EXPECT_EQ(wrap->GetMode(), 0);
  // -1 means that no contour is set. It is the default and, as the end of the test shows, also a
  // value that can be set.
  EXPECT_EQ(wrap->GetContour(), -1);
  EXPECT_EQ(utils->SetMode(Items(), 3), kSuccess);
  EXPECT_EQ(utils->SetInvert(Items(), kTrue), kSuccess);
  // The four values are read back by index, 0 to 3, in the order given here. Negative offsets are
  // allowed.
  EXPECT_EQ(utils->SetOffsets(Items(), 1, -2, 3.5, 4), kSuccess);
  EXPECT_EQ(utils->SetIgnoreWrap(Items(), kTrue), kSuccess);
  EXPECT_EQ(utils->SetSide(Items(), 5), kSuccess);
  EXPECT_EQ(utils->SetContour(Items(), 2), kSuccess);
  EXPECT_EQ(wrap->GetMode(), 3);
  EXPECT_TRUE(wrap->GetInvert());
  EXPECT_EQ(std::vector<double>({wrap->GetOffset(0), wrap->GetOffset(1), wrap->GetOffset(2), wrap->GetOffset(3)}),
            std::vector<double>({1, -2, 3.5, 4}));
  EXPECT_TRUE(wrap->GetIgnoreWrap());
  EXPECT_EQ(wrap->GetSide(), 5);
  EXPECT_EQ(wrap->GetContour(), 2);
  // Each of the six setters above runs one command of the same class.
  EXPECT_EQ(host::GetJournal().OfClass(kTextWrapCmdBoss).size(), 6u);
  // A copy of the item has a wrap record of its own, the same until one of them is changed; an
  // item never wrapped reads the defaults.
  InterfacePtr<IPageItemUtils> pageItems(UtilsBoss::QueryUtils<IPageItemUtils>());
  const UIDList copies = pageItems->Duplicate(Items(), PMPoint(10, 0));
  ASSERT_EQ(copies.Length(), 1);
  InterfacePtr<ITextWrapData> copied(copies.GetRef(0), kTextWrapDataIID);
  ASSERT_TRUE(copied);
  EXPECT_EQ(copied->GetMode(), 3);
  EXPECT_EQ(copied->GetOffset(2), 3.5);
  // Changes the copy alone. Were the record shared with the original, the original's mode would
  // turn from 3 to 1 as well.
  EXPECT_EQ(utils->SetMode(copies, 1), kSuccess);
  EXPECT_EQ(copied->GetMode(), 1);
  EXPECT_EQ(wrap->GetMode(), 3);
  InterfacePtr<ITextWrapData> plain(pageItems->CreateRectangle(made.layer, PMRect(0, 0, 5, 5)), kTextWrapDataIID);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->GetMode(), 0);
  EXPECT_EQ(plain->GetOffset(1), 0.0);
  EXPECT_EQ(plain->GetContour(), -1);

  struct Refused {
    const char* what;
    std::function<ErrorCode()> set;
  };
  // The lambdas below capture this list by reference, so it has to live as long as they do.
  const UIDList items = Items();
  // Each case breaks one limit while the rest of the call is in range: side 6 is one past the 5
  // set above, and offset 10001 is one past the 10000 that the file test stores.
  const std::vector<Refused> refused = {
      {"mode 9", [&] { return utils->SetMode(items, 9); }},
      {"mode -1", [&] { return utils->SetMode(items, -1); }},
      {"side 6", [&] { return utils->SetSide(items, 6); }},
      {"contour -2", [&] { return utils->SetContour(items, -2); }},
      {"contour 6", [&] { return utils->SetContour(items, 6); }},
      {"offset beyond", [&] { return utils->SetOffsets(items, 0, 0, 10001, 0); }},
      {"offset not a number", [&] { return utils->SetOffsets(items, kNaN, 0, 0, 0); }},
  };
  for (const Refused& r : refused) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(r.set(), kFailure);
  }
  EXPECT_EQ(wrap->GetMode(), 3);
  EXPECT_EQ(wrap->GetSide(), 5);
  EXPECT_EQ(wrap->GetContour(), 2);
  // The refused calls passed 0 and NaN for this offset, so a 1 here shows that no part of them was
  // stored.
  EXPECT_EQ(wrap->GetOffset(0), 1.0);
  // There are four offsets, 0 to 3. An index past the last reads as 0.
  EXPECT_EQ(wrap->GetOffset(4), 0.0);
  // Contour -1 (not set) is a value the host takes.
  EXPECT_EQ(utils->SetContour(Items(), -1), kSuccess);
  EXPECT_NE(host::DescribeDocument(made.document).find("wrap=mode 3 inverted offsets 1 -2 3.5 4 ignored side 5 contour -1"),
            std::string::npos)
      << host::DescribeDocument(made.document);
}

// Style names are matched letter for letter, brackets included. The root style and the default
// style are two different styles, and a new item has neither of them applied.
TEST_F(GraphicAttributesTest, ObjectStylesAreFoundByExactNameAndApplied) {
  InterfacePtr<IStyleGroupManager> styles(Workspace(), kObjectStyleGroupManagerIID);
  ASSERT_TRUE(styles);
  EXPECT_EQ(styles->GetStyleCount(), 3);
  EXPECT_EQ(styles->GetStyleName(styles->GetRootStyleUID()), PMString("[None]"));
  const UID basic = styles->FindByName("[Basic Graphics Frame]");
  ASSERT_NE(basic, kInvalidUID);
  EXPECT_EQ(styles->GetDefaultStyleUID(), basic) << "the default is the basic graphics frame, not the root";
  EXPECT_EQ(styles->FindByName("[basic graphics frame]"), kInvalidUID);
  // An empty name finds nothing, so a caller that passes an unset name does not get some style by
  // accident.
  EXPECT_EQ(styles->FindByName(""), kInvalidUID);

  InterfacePtr<IObjectStylesUtils> utils(UtilsBoss::QueryUtils<IObjectStylesUtils>());
  InterfacePtr<IObjectStyleData> applied(item, kObjectStyleDataIID);
  EXPECT_EQ(applied->GetAppliedStyle(), kInvalidUID);
  EXPECT_EQ(utils->ApplyObjectStyle(Items(), basic, K2Vector<ClassID>(), kFalse), kSuccess);
  EXPECT_EQ(applied->GetAppliedStyle(), basic);
  // A style that is no object style of the document changes nothing.
  for (UID none : {kInvalidUID, made.page.GetUID(), UID(999)}) {
    EXPECT_EQ(utils->ApplyObjectStyle(Items(), none, K2Vector<ClassID>(), kFalse), kFailure);
    EXPECT_EQ(applied->GetAppliedStyle(), basic);
  }
  const std::vector<host::JournalEntry> entries = host::GetJournal().OfClass(kApplyObjectStyleCmdBoss);
  // One apply that was taken and three that were refused; the first entry is the one that was
  // taken.
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_NE(entries[0].Line().find("text=\"[Basic Graphics Frame]\""), std::string::npos) << entries[0].Line();
  EXPECT_NE(host::DescribeDocument(made.document).find("object-style=\"[Basic Graphics Frame]\""), std::string::npos);
}

TEST_F(GraphicAttributesTest, ConvertShapeGivesRectangleEllipseOrPathOverTheSameBounds) {
  struct Case {
    int32 kind;
    bool taken;
    // The kind the item has afterwards. In a refused row this is the kind the row before it left.
    IPageItemKind::Kind result;
  };
  // The rows depend on their order: the item goes from rectangle to ellipse to path and back to
  // rectangle, and the two refused kinds must then leave it a rectangle.
  const std::vector<Case> cases = {{IConvertShapeCmdData::kEllipse, true, IPageItemKind::kEllipse},
                                   {IConvertShapeCmdData::kPath, true, IPageItemKind::kPath},
                                   {IConvertShapeCmdData::kRectangle, true, IPageItemKind::kRectangle},
                                   {5, false, IPageItemKind::kRectangle},
                                   {-1, false, IPageItemKind::kRectangle}};
  InterfacePtr<IGeometry> geometry(item, kGeometryIID);
  // Taken before any conversion, and compared after each one, so small shifts could not add up
  // unseen over the rows.
  const PMRect before = geometry->GetPathBoundingBox();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    InterfacePtr<ICommand> convert(CmdUtils::CreateCommand(kConvertShapeCmdBoss));
    InterfacePtr<IConvertShapeCmdData> data(convert, kConvertShapeCmdDataIID);
    ASSERT_TRUE(data);
    // The size 12 and the six sides are there to be found in the journal line checked at the end.
    data->Set(c.kind, kInvalidClass, 12.0, 6, 0);
    convert->SetItemList(Items());
    EXPECT_EQ(CmdUtils::ProcessCommand(convert), c.taken ? kSuccess : kFailure);
    EXPECT_EQ(InterfacePtr<IPageItemKind>(item, kPageItemKindIID)->GetKind(), c.result);
    const PMRect after = geometry->GetPathBoundingBox();
    // Exact equality is meant: a conversion keeps the bounds as they are and does not compute them
    // again from the new path.
    EXPECT_EQ(std::vector<double>({after.Left(), after.Top(), after.Right(), after.Bottom()}),
              std::vector<double>({before.Left(), before.Top(), before.Right(), before.Bottom()}));
  }
  const std::vector<host::JournalEntry> entries = host::GetJournal().OfClass(kConvertShapeCmdBoss);
  ASSERT_EQ(entries.size(), cases.size());
  EXPECT_NE(entries[0].Line().find("convert shape 3 corner=0 size=12 sides=6"), std::string::npos) << entries[0].Line();
}

TEST_F(GraphicAttributesTest, PreventManualPositioningIsAFlagOfThePositionLock) {
  InterfacePtr<IPositionLock> lock(item, kPositionLockIID);
  ASSERT_TRUE(lock);
  EXPECT_FALSE(lock->IsManualPositioningPrevented());
  // On, off and on again: the flag must follow the value and not merely be switched by the
  // command. It ends on, which the description below needs.
  for (bool16 flag : {kTrue, kFalse, kTrue}) {
    InterfacePtr<ICommand> prevent(CmdUtils::CreateCommand(kPreventManualPositioningCmdBoss));
    InterfacePtr<IBoolData>(prevent, kBoolDataIID)->Set(flag);
    prevent->SetItemList(Items());
    EXPECT_EQ(CmdUtils::ProcessCommand(prevent), kSuccess);
    EXPECT_EQ(lock->IsManualPositioningPrevented(), flag);
  }
  EXPECT_FALSE(lock->IsLocked());  // the position lock itself is another flag
  EXPECT_NE(host::DescribeDocument(made.document).find("no-manual-positioning"), std::string::npos);
}

// A successful command also leaves a notification in the journal, under the same command class but
// as another kind of entry. It names the interface that changed and the items it changed on.
TEST_F(GraphicAttributesTest, ChangesAreToldToTheItemsSubject) {
  InterfacePtr<IGraphicAttributeUtils> utils(UtilsBoss::QueryUtils<IGraphicAttributeUtils>());
  ASSERT_EQ(Process(utils->CreateLineJoinCommand(Items(), 1)), kSuccess);
  InterfacePtr<ITextWrapUtils> wrap(UtilsBoss::QueryUtils<ITextWrapUtils>());
  ASSERT_EQ(wrap->SetMode(Items(), 1), kSuccess);
  const std::vector<host::JournalEntry> joins = host::GetJournal().OfClass(kLineJoinCmdBoss, host::JournalKind::kNotification);
  // Has to be an assertion, as the lines below index into the vector.
  ASSERT_EQ(joins.size(), 1u);
  EXPECT_EQ(joins[0].protocol, kGraphicStyleIID.Get());
  ASSERT_EQ(joins[0].items.size(), 1u);
  EXPECT_EQ(joins[0].items[0], item);
  const std::vector<host::JournalEntry> wraps = host::GetJournal().OfClass(kTextWrapCmdBoss, host::JournalKind::kNotification);
  ASSERT_EQ(wraps.size(), 1u);
  // Wrap changes are told under the wrap data's own interface ID, not under that of the graphic
  // style, so an observer of one does not hear of the other by this entry.
  EXPECT_EQ(wraps[0].protocol, kTextWrapDataIID.Get());
}

// The faults work at different depths: a command that cannot be made, one that is made but fails
// when processed, a utility that is absent, and an interface that is absent on one object.
TEST_F(GraphicAttributesTest, FaultsReachTheNewUtilitiesCommandsAndInterfaces) {
  // A command that cannot be made: the utility answers null; the others are made.
  host::FailCommandCreation(kLineJoinCmdBoss);
  InterfacePtr<IGraphicAttributeUtils> utils(UtilsBoss::QueryUtils<IGraphicAttributeUtils>());
  // The raw pointer is compared directly, because Process would turn null into kFailure and hide
  // which of the two faults happened.
  EXPECT_EQ(utils->CreateLineJoinCommand(Items(), 1), nullptr);
  EXPECT_EQ(Process(utils->CreateLineCapCommand(Items(), 1)), kSuccess);
  // A command that fails: the item keeps its value.
  host::FailCommand(kMiterLimitCmdBoss);
  EXPECT_EQ(Process(utils->CreateMiterLimitCommand(Items(), 9)), kFailure);
  // 4 is the miter limit of a new item, which the failed command had to leave.
  EXPECT_EQ(Style()->GetMiterLimit(), 4.0);
  host::FailCommand(kTextWrapCmdBoss);
  InterfacePtr<ITextWrapUtils> wrap(UtilsBoss::QueryUtils<ITextWrapUtils>());
  EXPECT_EQ(wrap->SetMode(Items(), 2), kFailure);
  EXPECT_EQ(InterfacePtr<ITextWrapData>(item, kTextWrapDataIID)->GetMode(), 0);
  // Missing utilities and interfaces.
  for (PMIID utility : {kGraphicAttributeUtilsIID, kTransparencyUtilsIID, kStrokeStyleUtilsIID, kTextWrapUtilsIID,
                        kObjectStylesUtilsIID, kScriptArgsIID}) {
    // The utility must be there first, or its absence below would prove nothing. The InterfacePtr
    // takes over the reference that the query returns and releases it at the end of the statement.
    EXPECT_TRUE(InterfacePtr<IPMUnknown>(host::QueryUtilsInterface(utility))) << utility.Get();
    host::MakeUtilityMissing(utility);
    EXPECT_FALSE(InterfacePtr<IPMUnknown>(host::QueryUtilsInterface(utility))) << utility.Get();
  }
  host::RemoveInterface(item, kTextWrapDataIID);
  EXPECT_FALSE(InterfacePtr<ITextWrapData>(item, kTextWrapDataIID));
  host::RemoveInterface(Workspace(), kObjectStyleGroupManagerIID);
  EXPECT_FALSE(InterfacePtr<IStyleGroupManager>(Workspace(), kObjectStyleGroupManagerIID));
}

// Gives the item values that differ from its defaults, writes the document, closes it and reads it
// again. A value lost in the file would come back as its default and show in the comparison.
TEST_F(GraphicAttributesTest, TheDocumentFileKeepsEveryAttribute) {
  InterfacePtr<IGraphicAttributeUtils> utils(UtilsBoss::QueryUtils<IGraphicAttributeUtils>());
  InterfacePtr<IStrokeStyleUtils> styleUtils(UtilsBoss::QueryUtils<IStrokeStyleUtils>());
  InterfacePtr<IStrokeStyleList> strokeStyles(styleUtils->QueryStrokeStyleList(made.document.GetDataBase()));
  const UID dotted = strokeStyles->FindStrokeStyle("Dotted");
  const UID unnamed = NewColor(nullptr, 6, {0, 1, 0, 0});
  ASSERT_EQ(Process(utils->CreateFillSwatchCommand(Items(), unnamed)), kSuccess);
  ASSERT_EQ(Process(utils->CreateFillTintCommand(Items(), 30)), kSuccess);
  ASSERT_EQ(Process(utils->CreateStrokeTintCommand(Items(), 70)), kSuccess);
  ASSERT_EQ(Process(utils->CreateStrokeWeightCommand(Items(), 2.25)), kSuccess);
  ASSERT_EQ(Process(utils->CreateStrokeTypeCommand(Items(), kDottedStrokeTypeBoss, dotted)), kSuccess);
  ASSERT_EQ(Process(utils->CreateLineCapCommand(Items(), 1)), kSuccess);
  ASSERT_EQ(Process(utils->CreateLineJoinCommand(Items(), 2)), kSuccess);
  // A limit of 0 is a set value and differs from the default of 4, so it also shows that zero is
  // not mistaken for "not set".
  ASSERT_EQ(Process(utils->CreateMiterLimitCommand(Items(), 0)), kSuccess);
  ASSERT_EQ(Process(utils->CreateStrokeAlignmentCommand(Items(), 2)), kSuccess);
  ASSERT_EQ(Process(utils->CreateLineEndStartCommand(Items(), kArrowCircleSolidBoss)), kSuccess);
  ASSERT_EQ(Process(utils->CreateLineEndEndCommand(Items(), kArrowBarBoss)), kSuccess);
  InterfacePtr<ITransparencyUtils>(UtilsBoss::QueryUtils<ITransparencyUtils>())->SetBlendMode(Items(), 9);
  InterfacePtr<ICommand> apply(CmdUtils::CreateCommand(kApplyGraphicAttrsCmdBoss));
  GraphicAttribute corner;
  utils->CreateCornerShapeAttribute(3, kInverseRoundedCornerBoss, &corner);
  InterfacePtr<IGraphicAttrListData>(apply, kGraphicAttrListDataIID)->Add(corner);
  // The same variable is filled a second time after it was added. Both attributes turn up in the
  // expected line, so the list keeps its own copy of the first.
  utils->CreateCornerRadiusAttribute(2, 7.5, &corner);
  InterfacePtr<IGraphicAttrListData>(apply, kGraphicAttrListDataIID)->Add(corner);
  apply->SetItemList(Items());
  ASSERT_EQ(CmdUtils::ProcessCommand(apply), kSuccess);
  InterfacePtr<ITextWrapUtils> wrap(UtilsBoss::QueryUtils<ITextWrapUtils>());
  wrap->SetMode(Items(), 8);
  // The two ends of the allowed range, and a fraction with more decimals than the description
  // prints.
  wrap->SetOffsets(Items(), -10000, 0.125, 3, 10000);
  wrap->SetContour(Items(), 5);
  InterfacePtr<IStyleGroupManager> styles(Workspace(), kObjectStyleGroupManagerIID);
  InterfacePtr<IObjectStylesUtils>(UtilsBoss::QueryUtils<IObjectStylesUtils>())
      ->ApplyObjectStyle(Items(), styles->FindByName("[Basic Text Frame]"), K2Vector<ClassID>(), kFalse);
  InterfacePtr<ICommand> prevent(CmdUtils::CreateCommand(kPreventManualPositioningCmdBoss));
  InterfacePtr<IBoolData>(prevent, kBoolDataIID)->Set(kTrue);
  prevent->SetItemList(Items());
  ASSERT_EQ(CmdUtils::ProcessCommand(prevent), kSuccess);

  const std::string before = host::DescribeDocument(made.document);
  // Cuts out the item's own line, from the word rectangle up to the end of that line.
  const std::string line = before.substr(before.find("rectangle"), before.find('\n', before.find("rectangle")) -
                                                                        before.find("rectangle"));
  // Corner 2 has a radius without a shape and corner 3 a shape without a radius, which gives
  // "plain 7.5" and "Inverse Rounded 0". The offset 0.125 is printed as 0.13, so this text alone
  // cannot show that the full value is kept.
  EXPECT_EQ(line, "rectangle " + std::to_string(item.GetUID().Get()) +
                      " [0 400 100 450] fill=colour " + std::to_string(unnamed.Get()) +
                      " fill-tint=30 stroke-tint=70 weight=2.25 stroke-type=\"Dotted\" cap=1 join=2 miter=0"
                      " stroke-alignment=2 start-arrow=CircleSolid end-arrow=Bar blend=9"
                      " corners=plain 0/plain 7.5/Inverse Rounded 0/plain 0"
                      " wrap=mode 8 offsets -10000 0.13 3 10000 side 0 contour 5 object-style=\"[Basic Text Frame]\""
                      " no-manual-positioning");

  InterfacePtr<IDocumentUtils> docs(UtilsBoss::QueryUtils<IDocumentUtils>());
  const IDFile file(PMString((FileRootPath() + "/attributes.xml").c_str()));
  ASSERT_EQ(docs->SaveDocument(made.document, file), kSuccess);
  // The document is closed before it is opened again, so what is read afterwards comes from the
  // file.
  ASSERT_EQ(docs->CloseDocument(made.document), kSuccess);
  const UIDRef reopened = docs->OpenDocument(file);
  ASSERT_TRUE(reopened.IsValid());
  const std::string after = host::DescribeDocument(reopened);
  // Compares from the first line break on, which leaves the first line of both descriptions out of
  // the comparison.
  EXPECT_EQ(after.substr(after.find('\n')), before.substr(before.find('\n')));
  // The file keeps UIDs, so the old UID finds the same item in the new database. The old UIDRef
  // would still point to the closed one.
  const UIDRef again(reopened.GetDataBase(), item.GetUID());
  EXPECT_EQ(Style(again)->GetStrokeType(), kDottedStrokeTypeBoss);
  EXPECT_EQ(Style(again)->GetFillColor(), unnamed);
  // Reads the number itself, which the description had rounded.
  EXPECT_EQ(InterfacePtr<ITextWrapData>(again, kTextWrapDataIID)->GetOffset(1), 0.125);
  InterfacePtr<IStrokeStyleList> reread(styleUtils->QueryStrokeStyleList(reopened.GetDataBase()));
  EXPECT_EQ(reread->GetStrokeStyleCount(), 4);
  // The style must come back under the same UID, since the item's stroke refers to it by UID.
  EXPECT_EQ(reread->FindStrokeStyle("Dotted"), dotted);
  EXPECT_EQ(docs->CloseDocument(reopened), kSuccess);
}

// Needs no document: the argument store belongs to the session and is reached through the
// utilities.
class ScriptArgsTest : public host::HostTest {};

TEST_F(ScriptArgsTest, SaveSetRunRestore) {
  InterfacePtr<IScriptArgs> args(UtilsBoss::QueryUtils<IScriptArgs>());
  ASSERT_TRUE(args);
  args->Set("arg1", "kept");
  // An argument without a name is dropped without an error, so the count stays at 1.
  args->Set("", "ignored");
  EXPECT_EQ(args->GetCount(), 1);
  // Puts the present arguments aside; the sets that follow, also the one that overwrites arg1, do
  // not touch what was saved.
  ASSERT_TRUE(args->Save());
  args->Set("arg1", "Doc.indd");
  args->Set("arg2", "7");
  args->Set("arg3", "42");
  EXPECT_EQ(args->Get("arg2"), PMString("7"));
  EXPECT_FALSE(args->IsDefined("arg4"));
  // An undefined argument reads as an empty string, so only IsDefined can tell it from one that
  // was set to an empty value.
  EXPECT_EQ(args->Get("arg4"), PMString(""));

  // A run sees the arguments set before it.
  std::string seen;
  // The handler stands in for a script under this path and runs inside RunFile. It writes to a
  // local of the test, so it must not be called after the test has ended.
  host::RegisterScript("/scripts/a.jsx", [&](const RunScriptParams&) {
    // Queried again inside the run, to show that a script reaches the same store without being
    // handed a pointer.
    InterfacePtr<IScriptArgs> inside(UtilsBoss::QueryUtils<IScriptArgs>());
    seen = inside->Get("arg1").GetUTF8String() + "|" + inside->Get("arg3").GetUTF8String();
    return kSuccess;
  });
  InterfacePtr<IScriptUtils> scripts(UtilsBoss::QueryUtils<IScriptUtils>());
  InterfacePtr<IScriptRunner> runner(scripts->QueryScriptRunner(IScriptUtils::kJavaScriptManagerID));
  RunScriptParams params(runner);
  ASSERT_EQ(runner->RunFile(IDFile(PMString("/scripts/a.jsx")), params), kSuccess);
  EXPECT_EQ(seen, "Doc.indd|42");
  ASSERT_EQ(host::ScriptRuns().size(), 1u);
  // The run keeps a record of the arguments it started with, so they can still be checked after
  // Restore has changed the store.
  EXPECT_EQ(host::ScriptRuns()[0].arguments,
            (std::vector<std::pair<std::string, std::string>>{{"arg1", "Doc.indd"}, {"arg2", "7"}, {"arg3", "42"}}));

  ASSERT_TRUE(args->Restore());
  // Restore replaces the store as a whole: arg2 and arg3, set after the save, are gone, and not
  // merely arg1 put back.
  EXPECT_EQ(args->GetCount(), 1);
  EXPECT_EQ(args->Get("arg1"), PMString("kept"));
  EXPECT_FALSE(args->Restore());  // nothing saved any more
  // A failed Restore leaves the arguments alone; it does not empty the store.
  EXPECT_EQ(args->Get("arg1"), PMString("kept"));
}

// Saves form a stack of at most 64. A caller has to check the answer of Save, because a Restore
// after a refused one would bring back an older state.
TEST_F(ScriptArgsTest, SavesNestAndStopAtTheirDepth) {
  InterfacePtr<IScriptArgs> args(UtilsBoss::QueryUtils<IScriptArgs>());
  // Each level stores its own number, so a Restore that gave back the wrong level would show by
  // its value.
  for (int i = 0; i < 64; ++i) {
    args->Set("depth", PMString(std::to_string(i)));
    ASSERT_TRUE(args->Save()) << i;
  }
  args->Set("depth", "64");
  // 64 states, 0 to 63, are already saved, so this one is refused and the value "64" is not kept
  // on the stack.
  EXPECT_FALSE(args->Save());
  // Counts down because the last state saved comes back first: 63, then 62, down to 0.
  for (int i = 63; i >= 0; --i) {
    ASSERT_TRUE(args->Restore());
    EXPECT_EQ(args->Get("depth"), PMString(std::to_string(i)));
  }
  EXPECT_FALSE(args->Restore());
  args->Clear();
  EXPECT_EQ(args->GetCount(), 0);
}

TEST_F(ScriptArgsTest, ANewSessionStartsWithAnEmptyStore) {
  {
    // The inner block lets the pointer go before the session that it came from ends.
    InterfacePtr<IScriptArgs> args(UtilsBoss::QueryUtils<IScriptArgs>());
    args->Set("arg1", "x");
    // Leaves a saved state behind as well, so that the new session is tested for both the
    // arguments and the stack of saves.
    args->Save();
  }
  host::EndSession();
  host::StartSession();
  InterfacePtr<IScriptArgs> args(UtilsBoss::QueryUtils<IScriptArgs>());
  EXPECT_EQ(args->GetCount(), 0);
  // Were the stack carried over, this would succeed and bring arg1 back.
  EXPECT_FALSE(args->Restore());
}

}  // namespace
