// The text rule: what a text frame shows of its story, line by line. Frames, stories, styles,
// variables and tables come from hand-written document files.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "CmdUtils.h"
#include "HostIds.h"
#include "ICommand.h"
#include "HostTest.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "IGeometry.h"
#include "IObjectModel.h"
#include "IPageItem.h"
#include "ITextModel.h"
#include "IStyleAttributes.h"
#include "ITextAttributes.h"
#include "ITextStyles.h"
#include "ITextVariables.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"

namespace {

// A text frame item (uid) of width x height points with its text frame (uid + 1) of the story.
std::string Frame(int uid, double width, double height, int story, const std::string& frameAttributes = "") {
  const std::string w = std::to_string(width), h = std::to_string(height);
  return R"(<Item uid=")" + std::to_string(uid) + R"(" kind="spline" frame="text"><Point anchor="0 0"/><Point anchor=")" + w +
         R"( 0"/><Point anchor=")" + w + " " + h + R"("/><Point anchor="0 )" + h + R"("/><Item uid=")" +
         std::to_string(uid + 1) + R"(" kind="textframe" story=")" + std::to_string(story) + "\"" + frameAttributes +
         "/></Item>";
}

// Styles: "Title" sets 20 points, "Sub" is based on it, "Body" sets 10; a variable "V" of "12345".
constexpr const char* kResources =
    R"(<TextResource uid="300" kind="ParagraphStyle" name="Title"><Attribute class="6915" real="20"/></TextResource>)"
    R"(<TextResource uid="301" kind="ParagraphStyle" name="Sub" basedOn="300"/>)"
    R"(<TextResource uid="302" kind="ParagraphStyle" name="Body"><Attribute class="6915" real="10"/></TextResource>)"
    R"(<TextResource uid="380" kind="TextVariable" name="V" contents="12345" type="51875"/>)";

class TextLayoutTest : public host::HostTest {
 protected:
  // Opens a document of the items and stories given.
  UIDRef Open(const std::string& items, const std::string& stories) {
    const std::string path = FileRootPath() + "/layout" + std::to_string(++fFiles) + ".xml";
    std::ofstream(path) << R"(<HostDocument version="1"><Layer uid="3" name="L"/><Spread uid="4"><Page uid="5" bounds="0 0 600 800"/>)"
                        << R"(<SpreadLayer uid="6" layer="3">)" << items << "</SpreadLayer></Spread>" << kResources
                        << stories << "</HostDocument>";
    InterfacePtr<IDocumentUtils> documents(UtilsBoss::QueryUtils<IDocumentUtils>());
    return documents->OpenDocument(IDFile(PMString(path.c_str())));
  }
  static InterfacePtr<ITextFrameColumn> Column(const UIDRef& document, int uid) {
    return InterfacePtr<ITextFrameColumn>(document.GetDataBase(), UID(static_cast<uint32>(uid)), kTextFrameColumnIID);
  }
  int fFiles = 0;
};

TEST_F(TextLayoutTest, LinesEndAtReturnsWrapAtBlanksAndTakeTheParagraphsSize) {
  struct Case {
    const char* what;
    double width, height;
    std::string text;  // the story's text as the file writes it
    std::string runs;
    int32 shows;
  };
  const std::vector<Case> cases = {
      {"a return ends the line", 60, 12, R"(Hello\u000Dworld)", "", 6},
      {"two lines for two paragraphs", 60, 24, R"(Hello\u000Dworld)", "", 11},
      {"a line wraps after its last blank that fits", 60, 12, "aaa bbb ccc", "", 8},
      {"a blank that does not fit ends the line", 60, 12, "aaaaaaaaaa bb", "", 11},
      {"a word longer than a line breaks where the line ends", 60, 24, "abcdefghijklmno", "", 15},
      {"a 20-point paragraph: cells of 12 points, lines of 24", 60, 24, "Hello world",
       R"(<ParagraphRun start="0" length="11" style="Title"/>)", 6},
      {"the size of the style it is based on", 60, 24, "Hello world", R"(<ParagraphRun start="0" length="11" style="Sub"/>)",
       6},
      {"a paragraph of each size", 60, 36, R"(Big\u000Dsmall text)",
       R"(<ParagraphRun start="0" length="4" style="Title"/><ParagraphRun start="4" length="10" style="Body"/>)", 14},
      {"a column break ends the column", 130, 12, R"(ab\u001Dcdefghijklmn)", "", 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string frameAttributes;
    if (c.width > 100) frameAttributes = R"( columns="2" gutter="10")";
    const UIDRef doc = Open(Frame(10, c.width, c.height, 12, frameAttributes),
                            R"(<Story uid="12" text=")" + c.text + R"(" frames="11">)" + c.runs + "</Story>");
    ASSERT_TRUE(doc.IsValid());
    InterfacePtr<ITextFrameColumn> column(Column(doc, 11));
    EXPECT_EQ(column->TextStart(), 0);
    EXPECT_EQ(column->TextSpan(), c.shows);
  }
}

TEST_F(TextLayoutTest, AVariableTakesTheWidthOfItsTextAndATableTheHeightOfItsRows) {
  // "Total " and the variable's five characters do not fit ten cells: the line wraps before it.
  const UIDRef variable = Open(Frame(10, 60, 24, 12), R"(<Story uid="12" text="Total \uFFFC" frames="11">)"
                                                      R"(<Anchor position="6"><VariableInstance uid="90" variable="380"/></Anchor></Story>)");
  ASSERT_TRUE(variable.IsValid());
  InterfacePtr<ITextModel> text(UIDRef(variable.GetDataBase(), UID(12)), kTextModelIID);
  ASSERT_EQ(text->TotalLength(), 8);
  EXPECT_EQ(Column(variable, 11)->TextSpan(), 7);
  InterfacePtr<IFrameContentUtils> fit(UtilsBoss::QueryUtils<IFrameContentUtils>());

  // A table of one column 40 points wide: a cell of "a" (one line and its insets, 18 points) and
  // one whose text wraps onto four lines of five cells (54 points): 72 points below the line
  // before it. The first frame is too short for it; the second takes nothing of what is left,
  // and the third, tall enough, takes it: fitted to what it shows, it is as high as the table.
  const std::string table = R"(<Anchor position="2"><Table uid="40" rows="2" columns="1" widths="40">)"
                            R"(<Cell><Story uid="41" text="a" frames=""/></Cell>)"
                            R"(<Cell><Story uid="42" text="two lines of text" frames=""/></Cell></Table></Anchor>)";
  const UIDRef tables = Open(Frame(10, 60, 60, 12) + Frame(20, 60, 60, 12) + Frame(30, 60, 100, 12),
                             R"(<Story uid="12" text="x\u000D\u0016" frames="11 21 31">)" + table + "</Story>");
  ASSERT_TRUE(tables.IsValid());
  EXPECT_EQ(Column(tables, 11)->TextSpan(), 2);
  EXPECT_TRUE(Column(tables, 21)->TakesNoText());
  EXPECT_EQ(Column(tables, 21)->TextSpan(), 0);
  EXPECT_FALSE(Column(tables, 31)->TakesNoText());
  EXPECT_EQ(Column(tables, 31)->TextStart(), 2);
  EXPECT_EQ(Column(tables, 31)->TextSpan(), 1);
  InterfacePtr<ITextUtils> utils(UtilsBoss::QueryUtils<ITextUtils>());
  EXPECT_EQ(utils->GetOversetCount(UIDRef(tables.GetDataBase(), UID(10))), 0);
  ASSERT_EQ(fit->FitFrameToContent(UIDList(UIDRef(tables.GetDataBase(), UID(30)))), kSuccess);
  InterfacePtr<IGeometry> geometry(tables.GetDataBase(), UID(30), kGeometryIID);
  EXPECT_DOUBLE_EQ(double(geometry->GetPathBoundingBox().Height()), 72.0);
}

TEST_F(TextLayoutTest, AFrameTakesNoTextWhenNoLineOfWhatReachesItFits) {
  // A 20-point paragraph needs 24 points: a frame 20 points high takes none of it, although a
  // line of body text would fit; a frame that nothing reaches is asked whether body text fits.
  const UIDRef doc = Open(Frame(10, 60, 20, 12) + Frame(20, 60, 11, 22),
                          R"(<Story uid="12" text="Big" frames="11"><ParagraphRun start="0" length="3" style="Title"/></Story>)"
                          R"(<Story uid="22" text="" frames="21"/>)");
  ASSERT_TRUE(doc.IsValid());
  EXPECT_TRUE(Column(doc, 11)->TakesNoText());
  EXPECT_EQ(Column(doc, 11)->TextSpan(), 0);
  EXPECT_TRUE(Column(doc, 21)->TakesNoText());  // 11 points: no line of body text
  const UIDRef roomy = Open(Frame(10, 60, 24, 12), R"(<Story uid="12" text="" frames="11"/>)");
  ASSERT_TRUE(roomy.IsValid());
  EXPECT_FALSE(Column(roomy, 11)->TakesNoText());
}

// A thread of three frames keeps what it set between questions; each change of what the lines are
// set from shows in every frame it moves, and the frames before it keep their share.
TEST_F(TextLayoutTest, AThreadFollowsEveryChangeOfItsTextStylesFramesAndThread) {
  // Frames of ten cells by two lines: twenty characters each.
  const UIDRef doc = Open(Frame(10, 60, 24, 12) + Frame(20, 60, 24, 12) + Frame(30, 60, 24, 12),
                          R"(<Story uid="12" text="abcdefghijabcdefghijabcdefghijabcdefghijabcdefghij" frames="11 21 31"/>)");
  ASSERT_TRUE(doc.IsValid());
  IDataBase* db = doc.GetDataBase();
  const UIDRef story(db, UID(12));
  InterfacePtr<ITextModel> text(story, kTextModelIID);
  InterfacePtr<ITextModelCmds> edits(story, kTextModelCmdsIID);
  InterfacePtr<ITextUtils> utils(UtilsBoss::QueryUtils<ITextUtils>());
  auto process = [](ICommand* command) {
    InterfacePtr<ICommand> owned(command);
    return CmdUtils::ProcessCommand(owned);
  };
  // Each frame's start and span, then the overset count.
  auto shares = [&](std::vector<int> frames) {
    std::vector<int32> got;
    for (int uid : frames) {
      InterfacePtr<ITextFrameColumn> column(Column(doc, uid));
      got.push_back(column->TextStart());
      got.push_back(column->TextSpan());
    }
    got.push_back(text->GetOversetCount());
    return got;
  };
  EXPECT_EQ(shares({11, 21, 31}), (std::vector<int32>{0, 20, 20, 20, 40, 10, 0}));

  // Text: five characters in front move every frame's share.
  ASSERT_EQ(process(edits->InsertCmd(0, WideString("12345"))), kSuccess);
  EXPECT_EQ(shares({11, 21, 31}), (std::vector<int32>{0, 20, 20, 20, 40, 15, 0}));
  ASSERT_EQ(process(edits->DeleteCmd(0, 5)), kSuccess);
  EXPECT_EQ(shares({11, 21, 31}), (std::vector<int32>{0, 20, 20, 20, 40, 10, 0}));

  // A style of 20 points on all of it: one line of five cells a frame.
  ASSERT_EQ(process(edits->ApplyParagraphStyleCmd(0, 50, PMString("Title"))), kSuccess);
  EXPECT_EQ(shares({11, 21, 31}), (std::vector<int32>{0, 5, 5, 5, 10, 5, 35}));
  // The style renamed: no style of the paragraph's name is left, and body text comes back.
  InterfacePtr<ICommand> rename(CmdUtils::CreateCommand(kEditTextStyleCmdBoss));
  InterfacePtr<IUIDData>(rename, kUIDDataIID)->Set(UIDRef(db, UID(300)));
  InterfacePtr<INewStyleCmdData>(rename, kNewStyleCmdDataIID)->SetStyleInfo(kInvalidUID, kInvalidUID, "Heading", 1, 0);
  InterfacePtr<IDocument> document(doc, kDocumentIID);
  rename->SetItemList(UIDList(document->GetDocWorkSpace()));
  ASSERT_EQ(CmdUtils::ProcessCommand(rename), kSuccess);
  EXPECT_EQ(shares({11, 21, 31}), (std::vector<int32>{0, 20, 20, 20, 40, 10, 0}));

  // The first frame's text area narrowed to five cells: ten characters, the rest move on.
  InterfacePtr<ITextFrameColumn> first(Column(doc, 11));
  first->SetInsets(PMRect(30, 0, 0, 0));
  EXPECT_EQ(shares({11, 21, 31}), (std::vector<int32>{0, 10, 10, 20, 30, 20, 0}));
  // A fixed capacity on the second frame.
  InterfacePtr<ITextFrameColumn> second(Column(doc, 21));
  second->SetCapacityOverride(3);
  EXPECT_EQ(shares({11, 21, 31}), (std::vector<int32>{0, 10, 10, 3, 13, 20, 17}));
  second->SetCapacityOverride(-1);
  first->SetInsets(PMRect(0, 0, 0, 0));
  EXPECT_EQ(shares({11, 21, 31}), (std::vector<int32>{0, 20, 20, 20, 40, 10, 0}));

  // The first frame resized to half its width (five cells: ten characters) and back, each between
  // questions: its box is measured again after each geometry write.
  InterfacePtr<IGeometryUtils> geometry(UtilsBoss::QueryUtils<IGeometryUtils>());
  const UIDList firstItem(UIDRef(db, UID(10)));
  const PMPoint corner = InterfacePtr<IGeometry>(db, UID(10), kGeometryIID)->GetBoundsInPasteboard().LeftTop();
  ASSERT_EQ(geometry->ResizeItems(firstItem, kPasteboardSpace, corner, 30, 24), kSuccess);
  EXPECT_EQ(shares({11, 21, 31}), (std::vector<int32>{0, 10, 10, 20, 30, 20, 0}));
  ASSERT_EQ(geometry->ResizeItems(firstItem, kPasteboardSpace, corner, 60, 24), kSuccess);
  EXPECT_EQ(shares({11, 21, 31}), (std::vector<int32>{0, 20, 20, 20, 40, 10, 0}));

  // The thread: the middle frame taken out, then put back at the end.
  ASSERT_EQ(utils->UnlinkFrame(UIDRef(db, UID(20))), kSuccess);
  EXPECT_EQ(shares({11, 31}), (std::vector<int32>{0, 20, 20, 20, 10}));
  ASSERT_EQ(utils->LinkFrames(UIDRef(db, UID(30)), UIDRef(db, UID(20))), kSuccess);
  EXPECT_EQ(shares({11, 31, 21}), (std::vector<int32>{0, 20, 20, 20, 40, 10, 0}));
}

// A thread that grows by a frame at its end between questions, as a flow does, while a frame before
// the new one changes: the frames from the changed one on take their new shares, whatever else was
// written between.
TEST_F(TextLayoutTest, AGrowingThreadFollowsAChangeOfAFrameBeforeTheNewOne) {
  struct Case {
    const char* what;
    // The change, made between the questions (the document, its database).
    void (*change)(const UIDRef& document);
    std::vector<int32> shares;  // start and span of frames 11, 21, 31 and 41, then the overset
  };
  static auto resize = [](const UIDRef& doc, uint32 item, double width) {
    IDataBase* db = doc.GetDataBase();
    InterfacePtr<IGeometryUtils> geometry(UtilsBoss::QueryUtils<IGeometryUtils>());
    const PMPoint corner = InterfacePtr<IGeometry>(db, UID(item), kGeometryIID)->GetBoundsInPasteboard().LeftTop();
    ASSERT_EQ(geometry->ResizeItems(UIDList(UIDRef(db, UID(item))), kPasteboardSpace, corner, width, 24), kSuccess);
  };
  const std::vector<Case> cases = {
      {"the first frame narrowed to five cells", [](const UIDRef& doc) { resize(doc, 10, 30); },
       {0, 10, 10, 20, 30, 20, 50, 20, 10}},
      {"the second frame's text area narrowed to five cells",
       [](const UIDRef& doc) { Column(doc, 21)->SetInsets(PMRect(30, 0, 0, 0)); }, {0, 20, 20, 10, 30, 20, 50, 20, 10}},
      {"the first frame narrowed, then other items moved many times",
       [](const UIDRef& doc) {
         resize(doc, 10, 30);
         InterfacePtr<ITransformUtils> transform(UtilsBoss::QueryUtils<ITransformUtils>());
         UIDList others(doc.GetDataBase());
         others.Append(UID(50));
         others.Append(UID(60));
         for (int i = 0; i < 2000; ++i) ASSERT_EQ(transform->MoveItems(others, PMPoint(i % 2 ? 1 : -1, 0)), kSuccess);
       },
       {0, 10, 10, 20, 30, 20, 50, 20, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Frames of ten cells by two lines: twenty characters each; 41 has a story of its own.
    const UIDRef doc = Open(Frame(10, 60, 24, 12) + Frame(20, 60, 24, 12) + Frame(30, 60, 24, 12) + Frame(40, 60, 24, 42) +
                                Frame(50, 60, 24, 52) + Frame(60, 60, 24, 62),
                            R"(<Story uid="12" text="abcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghij" frames="11 21 31"/>)"
                            R"(<Story uid="42" text="" frames="41"/><Story uid="52" text="" frames="51"/>)"
                            R"(<Story uid="62" text="" frames="61"/>)");
    ASSERT_TRUE(doc.IsValid());
    IDataBase* db = doc.GetDataBase();
    InterfacePtr<ITextModel> text(UIDRef(db, UID(12)), kTextModelIID);
    auto shares = [&] {
      std::vector<int32> got;
      for (int uid : {11, 21, 31, 41}) {
        got.push_back(Column(doc, uid)->TextStart());
        got.push_back(Column(doc, uid)->TextSpan());
      }
      got.push_back(text->GetOversetCount());
      return got;
    };
    EXPECT_EQ(text->GetOversetCount(), 20);
    c.change(doc);
    InterfacePtr<ITextUtils> utils(UtilsBoss::QueryUtils<ITextUtils>());
    ASSERT_EQ(utils->LinkFrames(UIDRef(db, UID(30)), UIDRef(db, UID(40))), kSuccess);
    EXPECT_FALSE(Column(doc, 41)->TakesNoText());
    EXPECT_EQ(shares(), c.shares);
  }
}

// What a story's lines read from other objects, changed between questions: the lines follow a
// style they are based on, a variable's text, a style that comes under their style name, and the
// text of a table's cell, also when the table fits no frame.
TEST_F(TextLayoutTest, LinesFollowTheStylesVariablesAndTablesTheyReadBetweenQuestions) {
  // "Sub" is based on "Title" (20 points): five cells a line; "New" names no style yet. The table
  // (72 points high, as in the test above) fits neither frame of its thread after the first line.
  const std::string table = R"(<Anchor position="2"><Table uid="60" rows="2" columns="1" widths="40">)"
                            R"(<Cell><Story uid="61" text="a" frames=""/></Cell>)"
                            R"(<Cell><Story uid="62" text="two lines of text" frames=""/></Cell></Table></Anchor>)";
  const UIDRef doc = Open(Frame(10, 60, 24, 12) + Frame(20, 60, 12, 22) + Frame(30, 60, 24, 32) + Frame(40, 60, 60, 42) +
                              Frame(50, 60, 60, 42),
                          R"(<Story uid="12" text="abcdefghijabcdefghij" frames="11"><ParagraphRun start="0" length="20" style="Sub"/></Story>)"
                          R"(<Story uid="22" text="Total \uFFFC" frames="21">)"
                          R"(<Anchor position="6"><VariableInstance uid="90" variable="380"/></Anchor></Story>)"
                          R"(<Story uid="32" text="abcdefghijabcdefghij" frames="31"><ParagraphRun start="0" length="20" style="New"/></Story>)"
                          R"(<Story uid="42" text="x\u000D\u0016" frames="41 51">)" + table + "</Story>");
  ASSERT_TRUE(doc.IsValid());
  IDataBase* db = doc.GetDataBase();
  InterfacePtr<IDocument> document(doc, kDocumentIID);
  const UIDRef workspace = document->GetDocWorkSpace();
  // Edits the paragraph style (kInvalidUID: makes one) under the name, with a point size.
  auto style = [&](UID edited, const char* name, double size) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(edited == kInvalidUID ? kCreateParaStyleCmdBoss : kEditTextStyleCmdBoss));
    if (edited != kInvalidUID) InterfacePtr<IUIDData>(command, kUIDDataIID)->Set(UIDRef(db, edited));
    InterfacePtr<INewStyleCmdData>(command, kNewStyleCmdDataIID)->SetStyleInfo(kInvalidUID, kInvalidUID, name, 1, 0);
    IPMUnknown* attribute = CreateObject(ClassID(0x1B03), kAttrRealValueIID);
    static_cast<ITextAttrReal*>(attribute)->Set(size);
    AttributeBossList list;
    list.ApplyAttribute(attribute);
    attribute->Release();
    InterfacePtr<IStyleAttributeList>(command, kTextStyleAttributesIID)->ApplyAttributes(&list);
    command->SetItemList(UIDList(workspace));
    return CmdUtils::ProcessCommand(command);
  };
  EXPECT_EQ(Column(doc, 11)->TextSpan(), 5);   // one line of five cells
  EXPECT_EQ(Column(doc, 21)->TextSpan(), 6);   // "Total 12345" does not fit one line of ten cells
  EXPECT_EQ(Column(doc, 31)->TextSpan(), 20);  // body text
  // The style "Sub" is based on set to 10 points: two lines of ten cells.
  ASSERT_EQ(style(UID(300), "Title", 10), kSuccess);
  EXPECT_EQ(Column(doc, 11)->TextSpan(), 20);
  // The variable's text shortened: "Total 1234" fits.
  InterfacePtr<ITextVariableText>(db, UID(380), kTextVariableTextIID)->SetText(PMString("1234"));
  EXPECT_EQ(Column(doc, 21)->TextSpan(), 7);
  // A style of 20 points made under the name the third story's paragraph names.
  ASSERT_EQ(style(kInvalidUID, "New", 20), kSuccess);
  EXPECT_EQ(Column(doc, 31)->TextSpan(), 5);
  // The long cell cut to "two": one line, and the table (36 points) fits below the first line.
  EXPECT_EQ(Column(doc, 41)->TextSpan(), 2);
  EXPECT_EQ(Column(doc, 51)->TextSpan(), 0);
  InterfacePtr<ITextModelCmds> cell(UIDRef(db, UID(62)), kTextModelCmdsIID);
  InterfacePtr<ICommand> cut(cell->DeleteCmd(3, 14));
  ASSERT_EQ(CmdUtils::ProcessCommand(cut), kSuccess);
  EXPECT_EQ(Column(doc, 41)->TextSpan(), 3);
}

}  // namespace
