// Text resources: the style managers with their root styles, the create-style commands and what
// they refuse, font families and the font tests, text variables with their instances, and the
// document file keeping them all.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "CmdUtils.h"
#include "HostIds.h"
#include "HostTest.h"
#include "ICommand.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "IExport.h"
#include "IObjectStyles.h"
#include "IPageItem.h"
#include "ITextModel.h"
#include "ITextStyles.h"
#include "ITextVariables.h"
#include "InterfacePtr.h"
#include "TestSupport.h"
#include "UtilsBoss.h"
#include "host/Documents.h"

namespace {

// A kind of style: its manager, the command that makes one, its type and its root style's name.
struct StyleKind {
  // Asked of the document's workspace, which carries one style manager for each kind.
  PMIID manager;
  // Also says whether a kind can be created here: kInvalidClass marks one whose root style is
  // checked and nothing more.
  ClassID command;
  // Goes into SetStyleInfo and has to agree with the command's class, since a command given
  // another kind's type refuses.
  int32 type;
  // Compared exactly, brackets included. It also labels the loop's failures, where "[None]" alone
  // does not tell character styles from cell styles.
  const char* root;
};
const std::vector<StyleKind> kTextStyleKinds = {
    {kParaStyleGroupManagerIID, kCreateParaStyleCmdBoss, 1, "[No Paragraph Style]"},
    {kCharStyleGroupManagerIID, kCreateCharStyleCmdBoss, 0, "[None]"},
    {kCellStyleGroupManagerIID, kCreateCellStyleCmdBoss, 3, "[None]"},
    {kTableStyleGroupManagerIID, kCreateTableStyleCmdBoss, 2, "[Basic Table]"}};

// Gives each test a new document with one text frame and a short text in its story. The helpers
// work on that document's workspace only, so a test that opens a document of its own has to build
// its commands itself.
class TextResourcesTest : public host::HostTest {
 protected:
  // The order matters: the frame needs the document's layer, the story is found through the frame,
  // and the text goes into the story.
  void SetUp() override {
    HostTest::SetUp();
    made = host::NewTestDocument("Resources");
    InterfacePtr<IDocument> document(made.document, kDocumentIID);
    workspace = document->GetDocWorkSpace();
    InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
    const UIDRef frame = items->CreateTextFrame(made.layer, PMRect(0, 0, 200, 100));
    story = InterfacePtr<ITextUtils>(UtilsBoss::QueryUtils<ITextUtils>())->GetStory(frame);
    InterfacePtr<ITextModelCmds> commands(story, kTextModelCmdsIID);
    // "Total: " takes indexes 0 to 6, so index 7 is the place right after it, where the variable
    // tests insert.
    InterfacePtr<ICommand> insert(commands->InsertCmd(0, WideString("Total: ")));
    // A fatal failure here keeps the test body from running, so the tests can rely on the story
    // and its seven characters.
    ASSERT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
  }
  // Processes a create-style command of the class; the new style, or kInvalidUID.
  UID CreateStyle(ClassID cls, const char* name, int32 type, UID basedOn = kInvalidUID, UID next = kInvalidUID) const {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(cls));
    // With the defaults the style is based on nothing and followed by nothing. The values have to
    // be in place before the command is processed.
    InterfacePtr<INewStyleCmdData>(command, kNewStyleCmdDataIID)->SetStyleInfo(basedOn, next, name, type, 0);
    // The item list has two uses: it goes in holding the workspace that receives the style and,
    // after success, comes out holding the new style.
    command->SetItemList(UIDList(workspace));
    // A refusal becomes kInvalidUID, so a test can check for it by comparing the returned UID.
    if (CmdUtils::ProcessCommand(command) != kSuccess) return kInvalidUID;
    return command->GetItemList()->At(0);
  }
  InterfacePtr<IStyleGroupManager> Manager(PMIID iid) const { return InterfacePtr<IStyleGroupManager>(workspace, iid); }

  host::TestDocument made;
  UIDRef workspace, story;
};

TEST_F(TextResourcesTest, EachStyleKindHasItsRootStyleAndMakesStylesOfItsOwnKind) {
  // The loop runs the same checks on every kind, each on its own manager, so "Body" and "Next" can
  // be used again without clashing between kinds.
  const std::vector<StyleKind> kinds = kTextStyleKinds;
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.root);
    InterfacePtr<IStyleGroupManager> styles(Manager(kind.manager));
    ASSERT_TRUE(styles);
    EXPECT_EQ(styles->GetStyleName(styles->GetRootStyleUID()), PMString(kind.root));
    // Nothing has chosen another default in this new document, so the default is still the root.
    EXPECT_EQ(styles->GetDefaultStyleUID(), styles->GetRootStyleUID());
    const UID body = CreateStyle(kind.command, "Body", kind.type, styles->GetRootStyleUID());
    ASSERT_NE(body, kInvalidUID);
    // Based on nothing but followed by Body, so the two UID arguments would show up if they were
    // swapped.
    const UID next = CreateStyle(kind.command, "Next", kind.type, kInvalidUID, body);
    EXPECT_EQ(styles->FindByName("Body"), body);
    EXPECT_EQ(styles->FindByName("body"), kInvalidUID) << "names are exact";
    InterfacePtr<IStyleInfo> info(UIDRef(workspace.GetDataBase(), next), kStyleInfoIID);
    EXPECT_EQ(info->GetNextStyle(), body);
    // Refused: a name in use, an empty name, a type of another kind, a style of another kind.
    EXPECT_EQ(CreateStyle(kind.command, "Body", kind.type), kInvalidUID);
    EXPECT_EQ(CreateStyle(kind.command, "", kind.type), kInvalidUID);
    // Picks a type that is wrong for every kind: paragraph styles, type 1, try 0, and the types 0,
    // 2 and 3 try 1.
    EXPECT_EQ(CreateStyle(kind.command, "Other", kind.type == 1 ? 0 : 1), kInvalidUID);
    // The workspace's UID is a real object in the same database but not a style, so being valid is
    // not enough for a based-on UID.
    EXPECT_EQ(CreateStyle(kind.command, "Other", kind.type, workspace.GetUID()), kInvalidUID);
    // The root, Body and Next. The four refused requests left nothing behind.
    EXPECT_EQ(styles->GetStyleCount(), 3);
  }
  InterfacePtr<ITableStyleUtils> tables(UtilsBoss::QueryUtils<ITableStyleUtils>());
  EXPECT_EQ(tables->CreateTableStyle(workspace, "Grid", "[Basic Table]"), kSuccess);
  // A name in use gives the plain result 1 instead of kSuccess.
  EXPECT_EQ(tables->CreateTableStyle(workspace, "Grid", "[Basic Table]"), 1);
  InterfacePtr<IStyleInfo> grid(UIDRef(workspace.GetDataBase(), Manager(kTableStyleGroupManagerIID)->FindByName("Grid")),
                                kStyleInfoIID);
  // The utility takes the based-on style by name, and the style stores the UID found for it.
  EXPECT_EQ(grid->GetBasedOn(), Manager(kTableStyleGroupManagerIID)->GetRootStyleUID());
}

TEST_F(TextResourcesTest, FontFamiliesAreAddedOnRequestAndFaceTestsReadTheName) {
  InterfacePtr<IFontFamilyList> families(workspace, kFontFamilyListIID);
  // With kFalse the list is only searched, so an unknown family stays unknown; kTrue adds it when
  // it is absent.
  EXPECT_EQ(families->QueryFamily("Minion", kFalse), kInvalidUID);
  const UID minion = families->QueryFamily("Minion", kTrue);
  ASSERT_NE(minion, kInvalidUID);
  // The search now finds the family just added, under the same UID.
  EXPECT_EQ(families->QueryFamily("Minion", kFalse), minion);
  EXPECT_EQ(families->GetFamilyName(minion), PMString("Minion"));
  InterfacePtr<IFontUtils> fonts(UtilsBoss::QueryUtils<IFontUtils>());
  // A face can pass several tests: "Bold Italic" counts as bold, as italic and as both. "Black"
  // and "Heavy" count as bold and "Oblique" as italic, while lower-case "bold" matches nothing
  // because case counts.
  const struct {
    const char* face;
    bool bold, italic, boldItalic;
  } faces[] = {{"Bold", true, false, false},       {"Black", true, false, false},      {"Heavy", true, false, false},
               {"Italic", false, true, false},     {"Oblique", false, true, false},    {"Bold Italic", true, true, true},
               {"bold", false, false, false},      {"Regular", false, false, false}};
  for (const auto& f : faces) {
    EXPECT_EQ(fonts->IsBoldFace(f.face) != kFalse, f.bold) << f.face;
    EXPECT_EQ(fonts->IsItalicFace(f.face) != kFalse, f.italic) << f.face;
    EXPECT_EQ(fonts->IsBoldItalicFace(f.face) != kFalse, f.boldItalic) << f.face;
  }
}

TEST_F(TextResourcesTest, AVariableInstanceIsOneCharacterNamingItsVariable) {
  InterfacePtr<ITextVariableTable> table(workspace, kTextVariableTableIID);
  InterfacePtr<ITextVariableUtils> utils(UtilsBoss::QueryUtils<ITextVariableUtils>());
  AddVariableInfo info(kCustomTextVariableType);
  info.SetName("Price");
  info.SetContents("12 EUR");
  const UID price = utils->AddVariable(table, info);
  ASSERT_NE(price, kInvalidUID);
  // Only the contents change. The name stays "Price", so the next call meets the existing
  // variable.
  info.SetContents("13 EUR");
  EXPECT_EQ(utils->AddVariable(table, info), price) << "a name in use keeps its variable";
  // The second call returned the old UID yet replaced the text, so adding under a used name
  // updates the variable.
  EXPECT_EQ(InterfacePtr<ITextVariableText>(UIDRef(workspace.GetDataBase(), price), kTextVariableTextIID)->GetText(),
            PMString("13 EUR"));
  EXPECT_EQ(table->GetVariableType(price), kCustomTextVariableType);
  AddVariableInfo unnamed(kCustomTextVariableType);
  // Without a name there is nothing to find the variable by, and none is made.
  EXPECT_EQ(utils->AddVariable(table, unnamed), kInvalidUID);

  // Start and end are equal, so the instance is inserted at 7 and replaces no text.
  ASSERT_EQ(utils->InsertInstance(story, 7, 7, "Price"), kSuccess);
  // No variable is called "Cost", and in the next call the end 99 lies far beyond the story. Both
  // must fail without touching the text.
  EXPECT_NE(utils->InsertInstance(story, 0, 0, "Cost"), kSuccess);
  EXPECT_NE(utils->InsertInstance(story, 0, 99, "Price"), kSuccess);
  InterfacePtr<ITextModel> model(story, kTextModelIID);
  // Seven characters of text, one for the instance and the one the story already ends with: 7 + 1
  // + 1 = 9.
  EXPECT_EQ(model->TotalLength(), 9);
  // U+FFFC is Unicode's object replacement character. It only holds the place; the instance itself
  // is the item anchored at that index.
  EXPECT_EQ(model->GetText(7, 1), WideString(std::u16string(1, 0xFFFC)));
  InterfacePtr<ITextVariableInstance> instance(UIDRef(story.GetDataBase(), model->GetAnchoredItem(7)),
                                               kTextVariableInstanceIID);
  ASSERT_TRUE(instance);
  EXPECT_EQ(instance->GetVariable(), price);
  EXPECT_EQ(instance->GetVariableName(), PMString("Price"));
}

TEST_F(TextResourcesTest, TheDocumentFileKeepsStylesFamiliesVariablesAndInstances) {
  const UID body = CreateStyle(kCreateParaStyleCmdBoss, "Body", 1);
  // Has to follow Body directly, because the description is searched for Head under Body's UID
  // plus one.
  CreateStyle(kCreateParaStyleCmdBoss, "Head", 1, body, body);
  // The quotes in the name make the file's escaping part of the round trip.
  CreateStyle(kCreateCharStyleCmdBoss, "Emphasis \"quoted\"", 0);
  InterfacePtr<IFontFamilyList>(workspace, kFontFamilyListIID)->QueryFamily("Minion", kTrue);
  InterfacePtr<ITextVariableTable> table(workspace, kTextVariableTableIID);
  InterfacePtr<ITextVariableUtils> utils(UtilsBoss::QueryUtils<ITextVariableUtils>());
  AddVariableInfo info(kCustomTextVariableType);
  info.SetName("Price");
  info.SetContents("12\tEUR");
  const UID price = utils->AddVariable(table, info);
  ASSERT_EQ(utils->InsertInstance(story, 7, 7, "Price"), kSuccess);
  // Taken while the document is still open, as the state the reopened one is compared with.
  const std::string before = host::DescribeDocument(made.document);
  // The styles it is based on and followed by are named, their UIDs beside the names.
  const std::string bodyNamed = "\"Body\" (" + std::to_string(body.Get()) + ")";
  EXPECT_NE(before.find("paragraph style " + std::to_string(body.Get() + 1) + " \"Head\" based-on " + bodyNamed +
                        " next " + bodyNamed),
            std::string::npos)
      << before;
  EXPECT_NE(before.find("text variable " + std::to_string(price.Get()) + " \"Price\" type custom text \"12\\u0009EUR\""),
            std::string::npos)
      << before;

  const UIDRef reopened = host::SaveCloseAndReopen(made.document, FileRootPath() + "/resources.xml");
  ASSERT_TRUE(reopened.IsValid());
  // The first line is left out and the rest has to match, from the first line break on.
  EXPECT_EQ(host::PictureBody(reopened), before.substr(before.find('\n')));
  // UIDs survive the file, so the story's old UID is valid again, but only together with the
  // reopened document's database.
  InterfacePtr<ITextModel> model(UIDRef(reopened.GetDataBase(), story.GetUID()), kTextModelIID);
  InterfacePtr<ITextVariableInstance> instance(UIDRef(reopened.GetDataBase(), model->GetAnchoredItem(7)),
                                               kTextVariableInstanceIID);
  ASSERT_TRUE(instance);
  EXPECT_EQ(instance->GetVariableName(), PMString("Price"));
  EXPECT_EQ(InterfacePtr<IDocumentUtils>(UtilsBoss::QueryUtils<IDocumentUtils>())->CloseDocument(reopened), kSuccess);
}

// A document opened from a file that lists no styles has the root style of every kind from the
// moment it is open, so the first style made afterwards is based on the root, never the root
// itself; a file that lists its root elsewhere gets it first again.
TEST_F(TextResourcesTest, ADocumentOpenedFromAFileHasItsRootStylesAlsoWhenTheFileListsNone) {
  const std::string path = FileRootPath() + "/plain.xml";
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before it is opened. Cell styles are the only kind listed, with their root after another
  // style.
  std::ofstream(path) << R"(<HostDocument version="1"><Layer uid="3" name="L"/><Spread uid="4"><Page uid="5"/>)"
                         R"(<SpreadLayer uid="6" layer="3"/></Spread>)"
                         R"(<TextResource uid="20" kind="CellStyle" name="Head cell"/>)"
                         R"(<TextResource uid="21" kind="CellStyle" name="[None]"/></HostDocument>)";
  InterfacePtr<IDocumentUtils> documents(UtilsBoss::QueryUtils<IDocumentUtils>());
  const UIDRef opened = documents->OpenDocument(IDFile(PMString(path.c_str())));
  ASSERT_TRUE(opened.IsValid());
  const UIDRef openedWorkspace = InterfacePtr<IDocument>(opened, kDocumentIID)->GetDocWorkSpace();
  std::vector<StyleKind> kinds = kTextStyleKinds;
  // Object styles join for the root check only; they have no command or type here.
  kinds.push_back({kObjectStyleGroupManagerIID, kInvalidClass, -1, "[None]"});
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.root);
    InterfacePtr<IStyleGroupManager> styles(openedWorkspace, kind.manager);
    ASSERT_TRUE(styles);
    const UID root = styles->GetRootStyleUID();
    EXPECT_EQ(styles->GetStyleName(root), PMString(kind.root));
    if (kind.command == kInvalidClass) continue;
    // Built by hand because CreateStyle would put the style into the fixture's document.
    InterfacePtr<ICommand> create(CmdUtils::CreateCommand(kind.command));
    InterfacePtr<INewStyleCmdData>(create, kNewStyleCmdDataIID)->SetStyleInfo(root, kInvalidUID, "Heading", kind.type, 0);
    create->SetItemList(UIDList(openedWorkspace));
    ASSERT_EQ(CmdUtils::ProcessCommand(create), kSuccess);
    // Read again after the command, since a manager without a root of its own could take the first
    // style made for it.
    EXPECT_EQ(styles->GetRootStyleUID(), root) << "the style made first does not become the root";
    InterfacePtr<IStyleInfo> heading(UIDRef(opened.GetDataBase(), styles->FindByName("Heading")), kStyleInfoIID);
    EXPECT_EQ(heading->GetBasedOn(), root);
  }
  // The cell styles keep the file's root, first now; the saved file names the root as based-on.
  InterfacePtr<IStyleGroupManager> cells(openedWorkspace, kCellStyleGroupManagerIID);
  // UID 21 came second in the file but is the root, and "Head cell", UID 20, has moved to index 1.
  EXPECT_EQ(cells->GetRootStyleUID(), UID(21));
  EXPECT_EQ(cells->GetNthStyleUID(1), UID(20));
  const UIDRef reopened = host::SaveCloseAndReopen(opened, FileRootPath() + "/saved.xml");
  ASSERT_TRUE(reopened.IsValid());
  const UIDRef reopenedWorkspace = InterfacePtr<IDocument>(reopened, kDocumentIID)->GetDocWorkSpace();
  InterfacePtr<IStyleGroupManager> paragraphs(reopenedWorkspace, kParaStyleGroupManagerIID);
  InterfacePtr<IStyleInfo> heading(UIDRef(reopened.GetDataBase(), paragraphs->FindByName("Heading")), kStyleInfoIID);
  ASSERT_TRUE(heading);
  // Looked up by name after saving, which shows that the based-on link still leads to the root
  // style.
  EXPECT_EQ(paragraphs->GetStyleName(heading->GetBasedOn()), PMString("[No Paragraph Style]"));
  EXPECT_EQ(paragraphs->GetRootStyleUID(), heading->GetBasedOn());
  EXPECT_EQ(documents->CloseDocument(reopened), kSuccess);
}

// The fonts a document uses are those its paragraph and character styles and its text's local
// formatting name, each family and face once, with the family's missing flag.
TEST_F(TextResourcesTest, TheUsedFontsAreTheFamiliesTheStylesAndTheTextName) {
  const std::string path = FileRootPath() + "/fonts.xml";
  // Body and Quote both name family 20 without a face, Strong names 21 with "Bold", and the first
  // five characters of the story name 22 with "Light". Nothing names family 23.
  std::ofstream(path) << R"(<HostDocument version="1"><Layer uid="3" name="L"/><Spread uid="4"><Page uid="5"/>)"
                         R"(<SpreadLayer uid="6" layer="3"/></Spread>)"
                         R"(<TextResource uid="20" kind="FontFamily" name="Minion" missing="true"/>)"
                         R"(<TextResource uid="21" kind="FontFamily" name="Arial"/>)"
                         R"(<TextResource uid="22" kind="FontFamily" name="Frutiger" missing="true"/>)"
                         R"(<TextResource uid="23" kind="FontFamily" name="Unused" missing="true"/>)"
                         R"(<TextResource uid="30" kind="ParagraphStyle" name="Body"><Attribute class="6955" uid="20"/></TextResource>)"
                         R"(<TextResource uid="31" kind="ParagraphStyle" name="Quote"><Attribute class="6955" uid="20"/></TextResource>)"
                         R"(<TextResource uid="32" kind="CharacterStyle" name="Strong"><Attribute class="6955" uid="21"/>)"
                         R"(<Attribute class="6914" text="Bold"/></TextResource>)"
                         R"(<Story uid="40" text="Hello world" frames=""><AttrRun start="0" length="5">)"
                         R"(<Attr id="40080" value="22"/><Attr id="40081" value="Light"/></AttrRun></Story></HostDocument>)";
  InterfacePtr<IDocumentUtils> documents(UtilsBoss::QueryUtils<IDocumentUtils>());
  const UIDRef opened = documents->OpenDocument(IDFile(PMString(path.c_str())));
  ASSERT_TRUE(opened.IsValid());
  InterfacePtr<IUsedFontList> used(opened, kUsedFontListIID);
  InterfacePtr<IDocFontList> fonts(opened, kDocFontListIID);
  ASSERT_TRUE(used && fonts);
  // Minion and Frutiger. Arial is used but not missing, and Unused is missing but not used.
  EXPECT_EQ(used->GetMissingFontCount(1), 2);
  std::vector<std::string> listed;
  for (int32 i = 0; i < fonts->GetFontCount(); ++i)
    listed.push_back(fonts->GetNthFontName(i).GetUTF8String() + " " + fonts->GetNthFontFace(i).GetUTF8String() +
                     (fonts->IsNthFontMissing(i) ? " missing" : ""));
  // Paragraph styles come first, then character styles, then the text. Minion appears once for its
  // two styles, and a style without a face counts as "Regular".
  EXPECT_EQ(listed, (std::vector<std::string>{"Minion Regular missing", "Arial Bold", "Frutiger Light missing"}));
  EXPECT_EQ(documents->CloseDocument(opened), kSuccess);
  // A new document names no font.
  EXPECT_EQ(InterfacePtr<IUsedFontList>(made.document, kUsedFontListIID)->GetMissingFontCount(1), 0);
}

}  // namespace
