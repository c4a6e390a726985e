// The text rule: what a text frame shows of its story, line by line, each character measured in
// its face. Frames, stories, styles, variables and tables come from hand-written document files.
// Most stories are set in DejaVu Sans Mono (a local attribute over all their text), whose every
// character advances 0.602 of its size: ten characters of 10 points fit a 61-point line, five of
// 20 points.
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

// Styles: "Title" sets 20 points, "Sub" is based on it, "Body" sets 10, "Wide" sets a leading of
// 13 points, "Sans" the family DejaVu Sans, "Strong" (a character style) the face Bold; a variable
// "V" of "12345".
constexpr const char* kResources =
    R"(<TextResource uid="300" kind="ParagraphStyle" name="Title"><Attribute class="6915" real="20"/></TextResource>)"
    R"(<TextResource uid="301" kind="ParagraphStyle" name="Sub" basedOn="300"/>)"
    R"(<TextResource uid="302" kind="ParagraphStyle" name="Body"><Attribute class="6915" real="10"/></TextResource>)"
    R"(<TextResource uid="303" kind="ParagraphStyle" name="Wide"><Attribute class="6939" real="13"/></TextResource>)"
    R"(<TextResource uid="304" kind="ParagraphStyle" name="Sans"><Attribute class="6955" uid="370"/></TextResource>)"
    R"(<TextResource uid="310" kind="CharacterStyle" name="Strong"><Attribute class="6914" text="Bold"/></TextResource>)"
    R"(<TextResource uid="320" kind="CellStyle" name="Roomy"><Attribute class="46635" real="0"/>)"
    R"(<Attribute class="46636" real="10"/><Attribute class="46637" real="0"/><Attribute class="46638" real="10"/></TextResource>)"
    R"(<TextResource uid="370" kind="FontFamily" name="DejaVu Sans"/>)"
    R"(<TextResource uid="380" kind="TextVariable" name="V" contents="12345" type="51875"/>)";

// The count of characters of a story's text as the file writes it (an escaped unit is one).
size_t Length(const std::string& text) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); ++count) i += text.compare(i, 2, "\\u") == 0 ? 6 : 1;
  return count;
}

// A story of the text in the frames given, all of it set in DejaVu Sans Mono, with the runs and
// anchors given.
std::string MonoStory(int uid, const std::string& text, const std::string& frames, const std::string& inner = "") {
  std::string story = R"(<Story uid=")" + std::to_string(uid) + R"(" text=")" + text + R"(" frames=")" + frames + "\">";
  if (!text.empty())
    story += R"(<AttrRun start="0" length=")" + std::to_string(Length(text)) +
             R"("><Attr id="40080" value="DejaVu Sans Mono"/></AttrRun>)";
  return story + inner + "</Story>";
}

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
      {"a return ends the line", 61, 12, R"(Hello\u000Dworld)", "", 6},
      {"two lines for two paragraphs", 61, 24, R"(Hello\u000Dworld)", "", 11},
      {"a line wraps after its last blank that fits", 61, 12, "aaa bbb ccc", "", 8},
      {"a blank that does not fit ends the line", 61, 12, "aaaaaaaaaa bb", "", 11},
      {"a word longer than a line breaks where the line ends", 61, 24, "abcdefghijklmno", "", 15},
      {"a 20-point paragraph: five characters a line, lines of 24", 61, 24, "Hello world",
       R"(<ParagraphRun start="0" length="11" style="Title"/>)", 6},
      {"the size of the style it is based on", 61, 24, "Hello world", R"(<ParagraphRun start="0" length="11" style="Sub"/>)",
       6},
      {"a paragraph of each size", 61, 36, R"(Big\u000Dsmall text)",
       R"(<ParagraphRun start="0" length="4" style="Title"/><ParagraphRun start="4" length="10" style="Body"/>)", 14},
      {"a column break ends the column", 132, 12, R"(ab\u001Dcdefghijklmn)", "", 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string frameAttributes;
    if (c.width > 100) frameAttributes = R"( columns="2" gutter="10")";
    const UIDRef doc = Open(Frame(10, c.width, c.height, 12, frameAttributes), MonoStory(12, c.text, "11", c.runs));
    ASSERT_TRUE(doc.IsValid());
    InterfacePtr<ITextFrameColumn> column(Column(doc, 11));
    EXPECT_EQ(column->TextStart(), 0);
    EXPECT_EQ(column->TextSpan(), c.shows);
  }
}

TEST_F(TextLayoutTest, AVariableTakesTheWidthOfItsTextAndATableTheHeightOfItsRows) {
  // "Total " and the variable's five characters do not fit ten characters: the line wraps before it.
  const UIDRef variable =
      Open(Frame(10, 61, 24, 12),
           MonoStory(12, R"(Total \uFFFC)", "11", R"(<Anchor position="6"><VariableInstance uid="90" variable="380"/></Anchor>)"));
  ASSERT_TRUE(variable.IsValid());
  InterfacePtr<ITextModel> text(UIDRef(variable.GetDataBase(), UID(12)), kTextModelIID);
  ASSERT_EQ(text->TotalLength(), 8);
  EXPECT_EQ(Column(variable, 11)->TextSpan(), 7);
  InterfacePtr<IFrameContentUtils> fit(UtilsBoss::QueryUtils<IFrameContentUtils>());

  // A table of one column 40 points wide: a cell of "a" (one line and its insets, 18 points) and
  // one whose text wraps onto four lines of five characters (54 points): 72 points below the line
  // before it. The first frame is too short for it; the second takes nothing of what is left,
  // and the third, tall enough, takes it: fitted to what it shows, it is as high as the table.
  const std::string table = R"(<Anchor position="2"><Table uid="40" rows="2" columns="1" widths="40">)"
                            "<Cell>" + MonoStory(41, "a", "") + "</Cell>" +
                            "<Cell>" + MonoStory(42, "two lines of text", "") + "</Cell></Table></Anchor>";
  const UIDRef tables = Open(Frame(10, 61, 60, 12) + Frame(20, 61, 60, 12) + Frame(30, 61, 100, 12),
                             MonoStory(12, R"(x\u000D\u0016)", "11 21 31", table));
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
  const UIDRef doc = Open(Frame(10, 61, 20, 12) + Frame(20, 61, 11, 22),
                          MonoStory(12, "Big", "11", R"(<ParagraphRun start="0" length="3" style="Title"/>)") +
                              MonoStory(22, "", "21"));
  ASSERT_TRUE(doc.IsValid());
  EXPECT_TRUE(Column(doc, 11)->TakesNoText());
  EXPECT_EQ(Column(doc, 11)->TextSpan(), 0);
  EXPECT_TRUE(Column(doc, 21)->TakesNoText());  // 11 points: no line of body text
  const UIDRef roomy = Open(Frame(10, 61, 24, 12), MonoStory(12, "", "11"));
  ASSERT_TRUE(roomy.IsValid());
  EXPECT_FALSE(Column(roomy, 11)->TakesNoText());
}

// A thread of three frames keeps what it set between questions; each change of what the lines are
// set from shows in every frame it moves, and the frames before it keep their share.
TEST_F(TextLayoutTest, AThreadFollowsEveryChangeOfItsTextStylesFramesAndThread) {
  // Frames of ten characters by two lines: twenty characters each.
  const UIDRef doc = Open(Frame(10, 61, 24, 12) + Frame(20, 61, 24, 12) + Frame(30, 61, 24, 12),
                          MonoStory(12, "abcdefghijabcdefghijabcdefghijabcdefghijabcdefghij", "11 21 31"));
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

  // A style of 20 points on all of it: one line of five characters a frame.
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

  // The first frame's text area narrowed to five characters: ten characters, the rest move on.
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

  // The first frame resized to half its width (five characters a line: ten) and back, each between
  // questions: its box is measured again after each geometry write.
  InterfacePtr<IGeometryUtils> geometry(UtilsBoss::QueryUtils<IGeometryUtils>());
  const UIDList firstItem(UIDRef(db, UID(10)));
  const PMPoint corner = InterfacePtr<IGeometry>(db, UID(10), kGeometryIID)->GetBoundsInPasteboard().LeftTop();
  ASSERT_EQ(geometry->ResizeItems(firstItem, kPasteboardSpace, corner, 31, 24), kSuccess);
  EXPECT_EQ(shares({11, 21, 31}), (std::vector<int32>{0, 10, 10, 20, 30, 20, 0}));
  ASSERT_EQ(geometry->ResizeItems(firstItem, kPasteboardSpace, corner, 61, 24), kSuccess);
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
      {"the first frame narrowed to five characters", [](const UIDRef& doc) { resize(doc, 10, 31); },
       {0, 10, 10, 20, 30, 20, 50, 20, 10}},
      {"the second frame's text area narrowed to five characters",
       [](const UIDRef& doc) { Column(doc, 21)->SetInsets(PMRect(30, 0, 0, 0)); }, {0, 20, 20, 10, 30, 20, 50, 20, 10}},
      {"the first frame narrowed, then other items moved many times",
       [](const UIDRef& doc) {
         resize(doc, 10, 31);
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
    // Frames of ten characters by two lines: twenty characters each; 41 has a story of its own.
    const UIDRef doc = Open(Frame(10, 61, 24, 12) + Frame(20, 61, 24, 12) + Frame(30, 61, 24, 12) + Frame(40, 61, 24, 42) +
                                Frame(50, 61, 24, 52) + Frame(60, 61, 24, 62),
                            MonoStory(12, "abcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghijabcdefghij",
                                      "11 21 31") +
                                MonoStory(42, "", "41") + MonoStory(52, "", "51") + MonoStory(62, "", "61"));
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
// text of a table's cell, also when the table fits no frame. A frame added to a thread is set
// alone, and its lines follow the styles they read as those of the frames before it do.
TEST_F(TextLayoutTest, LinesFollowTheStylesVariablesAndTablesTheyReadBetweenQuestions) {
  // "Sub" is based on "Title" (20 points): five characters a line; "New" names no style yet. The
  // table (72 points high, as in the test above) fits neither frame of its thread after the first
  // line.
  const std::string table = R"(<Anchor position="2"><Table uid="60" rows="2" columns="1" widths="40">)"
                            "<Cell>" + MonoStory(61, "a", "") + "</Cell>" +
                            "<Cell>" + MonoStory(62, "two lines of text", "") + "</Cell></Table></Anchor>";
  const UIDRef doc =
      Open(Frame(10, 61, 24, 12) + Frame(20, 61, 12, 22) + Frame(30, 61, 24, 32) + Frame(40, 61, 60, 42) +
               Frame(50, 61, 60, 42) + Frame(70, 61, 12, 72) + Frame(80, 61, 36, 82),
           MonoStory(12, "abcdefghijabcdefghij", "11", R"(<ParagraphRun start="0" length="20" style="Sub"/>)") +
               MonoStory(22, R"(Total \uFFFC)", "21", R"(<Anchor position="6"><VariableInstance uid="90" variable="380"/></Anchor>)") +
               MonoStory(32, "abcdefghijabcdefghij", "31", R"(<ParagraphRun start="0" length="20" style="New"/>)") +
               MonoStory(42, R"(x\u000D\u0016)", "41 51", table) +
               MonoStory(72, R"(abcde\u000Dabcde\u000Dabcdefghijabcdefghij)", "71",
                         R"(<ParagraphRun start="0" length="12" style="Body"/><ParagraphRun start="12" length="20" style="Sub"/>)") +
               MonoStory(82, "", "81"));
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
  EXPECT_EQ(Column(doc, 11)->TextSpan(), 5);   // one line of five characters
  EXPECT_EQ(Column(doc, 21)->TextSpan(), 6);   // "Total 12345" does not fit one line of ten characters
  EXPECT_EQ(Column(doc, 31)->TextSpan(), 20);  // body text
  // The first body paragraph fills its frame; the frame linked after it, set alone, takes the
  // second and one line of "Sub", which no line of the first frame reads.
  EXPECT_EQ(Column(doc, 71)->TextSpan(), 6);
  InterfacePtr<ITextUtils> threads(UtilsBoss::QueryUtils<ITextUtils>());
  ASSERT_EQ(threads->LinkFrames(UIDRef(db, UID(70)), UIDRef(db, UID(80))), kSuccess);
  EXPECT_EQ(Column(doc, 81)->TextSpan(), 11);
  // The style "Sub" is based on set to 10 points: two lines of ten characters.
  ASSERT_EQ(style(UID(300), "Title", 10), kSuccess);
  EXPECT_EQ(Column(doc, 11)->TextSpan(), 20);
  EXPECT_EQ(Column(doc, 71)->TextSpan(), 6);
  EXPECT_EQ(Column(doc, 81)->TextSpan(), 26);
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

// Each character takes its face's advance at its size (DejaVu Sans: "i" 0.278 of the size, "m"
// 0.974, and 1.042 in bold), the face named by its local attributes, its character style and its
// paragraph style, the first of them that names one.
TEST_F(TextLayoutTest, EachCharacterIsAsWideAsItsFacesAdvance) {
  const std::string sans = R"(<ParagraphRun start="0" length="22" style="Sans"/>)";
  const std::string m10 = "mmmmmmmmmm";
  struct Case {
    const char* what;
    std::string text;
    std::string runs;
    int32 shows;  // in a 61-point line
  } cases[] = {
      {"twenty-one narrow letters of 2.78 points fit, the twenty-second does not", std::string(22, 'i'), sans, 21},
      {"six wide letters of 9.74 points fit", m10, R"(<ParagraphRun start="0" length="10" style="Sans"/>)", 6},
      {"a character style's bold face: five of 10.42 points",
       m10, R"(<ParagraphRun start="0" length="10" style="Sans"/><CharacterRun start="0" length="10" style="Strong"/>)", 5},
      {"local attributes name the family and the face",
       m10, R"(<AttrRun start="0" length="10"><Attr id="40080" value="DejaVu Sans"/><Attr id="40081" value="Bold"/></AttrRun>)", 5},
      {"local attributes name the family by its UID",
       m10, R"(<AttrRun start="0" length="10"><Attr id="40080" value="370"/></AttrRun>)", 6},
      {"a local family goes before the paragraph style's",
       m10, R"(<ParagraphRun start="0" length="10" style="Sans"/><AttrRun start="0" length="10"><Attr id="40080" value="DejaVu Sans Mono"/></AttrRun>)", 10},
      {"the wide letters after two narrow words wrap after the last blank that fits",
       "ii ii mmmmmm", R"(<ParagraphRun start="0" length="12" style="Sans"/>)", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const UIDRef doc = Open(Frame(10, 61, 12, 12),
                            R"(<Story uid="12" text=")" + c.text + R"(" frames="11">)" + c.runs + "</Story>");
    ASSERT_TRUE(doc.IsValid());
    EXPECT_EQ(Column(doc, 11)->TextSpan(), c.shows);
  }

  // A family the machine lacks is set in the face fontconfig matches for it: here, as text that
  // names no family.
  auto shows = [&](const std::string& attributes) {
    const UIDRef doc = Open(Frame(10, 61, 12, 12), R"(<Story uid="12" text="mmmmmmmmmmiiii" frames="11">)" + attributes + "</Story>");
    return Column(doc, 11)->TextSpan();
  };
  EXPECT_EQ(shows(R"(<AttrRun start="0" length="14"><Attr id="40080" value="Nowhere Sans"/></AttrRun>)"), shows(""));
}

// A line is as high as the largest leading of its characters: a style's leading, else 1.2 of the
// size.
TEST_F(TextLayoutTest, ALineIsAsHighAsTheLargestLeadingOfItsCharacters) {
  struct Case {
    const char* what;
    double height;
    std::string runs;
    int32 shows;  // of "aaaa", a return, "bbbb"
  } cases[] = {
      {"two lines of 12 points in 25", 25, "", 9},
      {"a leading of 13: one line in 25", 25, R"(<ParagraphRun start="0" length="9" style="Wide"/>)", 5},
      {"a leading of 13: two lines in 26", 26, R"(<ParagraphRun start="0" length="9" style="Wide"/>)", 9},
      {"one character of 20 points makes its line 24 high", 35,
       R"(<AttrRun start="1" length="1"><Attr id="40082" value="20"/></AttrRun>)", 5},
      {"a local leading goes before the style's", 25,
       R"(<ParagraphRun start="0" length="9" style="Wide"/><AttrRun start="0" length="9"><Attr id="40089" value="12"/></AttrRun>)",
       9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const UIDRef doc = Open(Frame(10, 61, c.height, 12), MonoStory(12, R"(aaaa\u000Dbbbb)", "11", c.runs));
    ASSERT_TRUE(doc.IsValid());
    EXPECT_EQ(Column(doc, 11)->TextSpan(), c.shows);
  }
}

// The lines follow a change of the character style they are set in.
TEST_F(TextLayoutTest, LinesFollowTheirCharacterStyle) {
  const UIDRef doc = Open(Frame(10, 61, 12, 12),
                          R"(<Story uid="12" text="mmmmmmmmmm" frames="11"><ParagraphRun start="0" length="10" style="Sans"/>)"
                          R"(<CharacterRun start="0" length="10" style="Strong"/></Story>)");
  ASSERT_TRUE(doc.IsValid());
  EXPECT_EQ(Column(doc, 11)->TextSpan(), 5);  // bold
  InterfacePtr<IDocument> document(doc, kDocumentIID);
  InterfacePtr<ICommand> edit(CmdUtils::CreateCommand(kEditTextStyleCmdBoss));
  InterfacePtr<IUIDData>(edit, kUIDDataIID)->Set(UIDRef(doc.GetDataBase(), UID(310)));
  InterfacePtr<INewStyleCmdData>(edit, kNewStyleCmdDataIID)->SetStyleInfo(kInvalidUID, kInvalidUID, "Strong", 0, 0);
  IPMUnknown* face = CreateObject(ClassID(0x1B02), kAttrFontStyleValueIID);
  static_cast<ITextAttrString*>(face)->Set(PMString("Regular"));
  AttributeBossList list;
  list.ApplyAttribute(face);
  face->Release();
  InterfacePtr<IStyleAttributeList>(edit, kTextStyleAttributesIID)->ApplyAttributes(&list);
  edit->SetItemList(UIDList(document->GetDocWorkSpace()));
  ASSERT_EQ(CmdUtils::ProcessCommand(edit), kSuccess);
  EXPECT_EQ(Column(doc, 11)->TextSpan(), 6);  // regular
}

// A cell's text area lies inside the insets its cell style sets (3 points each it does not set),
// and its row is as high as its text and its top and bottom insets.
TEST_F(TextLayoutTest, ACellsInsetsAreItsCellStyles) {
  InterfacePtr<IFrameContentUtils> fit(UtilsBoss::QueryUtils<IFrameContentUtils>());
  struct Case {
    const char* what;
    std::string style;
    double height;  // of the frame fitted to a line and the table
  } cases[] = {
      // "abcdefghijkl" in 34 points: three lines of five characters and 6 points of insets.
      {"no cell style", "", 12 + 36 + 6},
      // In 40 points: two lines of six characters and 20 points of insets.
      {"a cell style", R"( style="320")", 12 + 24 + 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string table = R"(<Anchor position="2"><Table uid="40" rows="1" columns="1" widths="40"><Cell)" + c.style +
                              ">" + MonoStory(41, "abcdefghijkl", "") + "</Cell></Table></Anchor>";
    const UIDRef doc = Open(Frame(10, 61, 200, 12), MonoStory(12, R"(x\u000D\u0016)", "11", table));
    ASSERT_TRUE(doc.IsValid());
    ASSERT_EQ(fit->FitFrameToContent(UIDList(UIDRef(doc.GetDataBase(), UID(10)))), kSuccess);
    InterfacePtr<IGeometry> geometry(doc.GetDataBase(), UID(10), kGeometryIID);
    EXPECT_DOUBLE_EQ(double(geometry->GetPathBoundingBox().Height()), c.height);
  }
}

}  // namespace
