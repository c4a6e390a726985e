// Styles elements read into a document's character, paragraph, cell and table styles.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CmdUtils.h"
#include "ICommand.h"
#include "IDocumentCommands.h"
#include "IObjectStyles.h"
#include "ITextStyles.h"
#include "ReaderFixture.h"
#include "document_builder/StylesReader.h"

namespace {

// A name alone does not identify a style, since "[None]" is the root of both character and cell
// styles. Character and paragraph styles share one attribute interface, and cell and table styles
// share another, so within each pair only the manager tells the two apart.
struct Kind {
  const char* group;
  PMIID manager;
  PMIID attributes;
  const char* root;
};
const Kind kCharacter{"CharacterStyles", kCharStyleGroupManagerIID, kTextStyleAttributesIID, "[None]"};
const Kind kParagraph{"ParagraphStyles", kParaStyleGroupManagerIID, kTextStyleAttributesIID, "[No Paragraph Style]"};
const Kind kCell{"CellStyles", kCellStyleGroupManagerIID, kTableStyleAttributesIID, "[None]"};
const Kind kTable{"TableStyles", kTableStyleGroupManagerIID, kTableStyleAttributesIID, "[Basic Table]"};

class StylesReaderTest : public ReaderFixture {
 protected:
  // Queried from the workspace on each call, so the helpers keep working after a test puts a
  // reopened document into the fixture.
  InterfacePtr<IStyleGroupManager> Manager(const Kind& kind) const {
    return InterfacePtr<IStyleGroupManager>(Workspace(), kind.manager);
  }
  // Gives kInvalidUID for a name the manager lacks, which the tests use to prove that a style was
  // not made.
  UID Find(const Kind& kind, const char* name) const { return Manager(kind)->FindByName(PMString(name)); }
  // Keyed by attribute class, with the value at the end of the text: a FontSize of 11 appears as
  // 0x1B03 with "1B06:11". Comparing the whole map therefore also catches an attribute nobody
  // asked for.
  std::map<uint32, std::string> Attributes(const Kind& kind, const char* name) const {
    return StyleAttributeValues(UIDRef(DB(), Find(kind, name)), kind.attributes);
  }
  InterfacePtr<IStyleInfo> Info(const Kind& kind, const char* name) const {
    return InterfacePtr<IStyleInfo>(UIDRef(DB(), Find(kind, name)), kStyleInfoIID);
  }
  void Read(const std::string& xml) { ReadStyles(fDoc.document, Root(xml)); }
};

TEST_F(StylesReaderTest, EachKindIsMadeBasedOnItsRootWithItsAttributes) {
  Read(
      "<Document><Styles>"
      "<CharacterStyles><Style Stylename='Emphasis'><FontSize>11</FontSize></Style></CharacterStyles>"
      "<ParagraphStyles><Style Stylename='Body'><LeftIndent>4</LeftIndent></Style></ParagraphStyles>"
      "<CellStyles><Style Stylename='Cell'><InsetTop>2</InsetTop></Style></CellStyles>"
      "<TableStyles><Style Stylename='Grid'><SpaceBefore>6</SpaceBefore></Style></TableStyles>"
      "</Styles></Document>");
  const struct {
    const Kind* kind;
    const char* name;
    uint32 attributeClass;
    const char* value;
  } expected[] = {{&kCharacter, "Emphasis", 0x1B03, "1B06:11"},
                  {&kParagraph, "Body", 0x1B16, "1B06:4"},
                  {&kCell, "Cell", 0xB62C, "B614:2"},
                  {&kTable, "Grid", 0xB662, "B614:6"}};
  for (const auto& e : expected) {
    SCOPED_TRACE(e.name);
    // Stops the test here if the style is missing, because the next lines dereference what Info
    // returns for it.
    ASSERT_NE(Find(*e.kind, e.name), kInvalidUID);
    EXPECT_EQ(Info(*e.kind, e.name)->GetBasedOn(), Manager(*e.kind)->GetRootStyleUID());
    // A new style has no next style. The edit test below relies on this default and on the root as
    // based-on to recognise values that were kept.
    EXPECT_EQ(Info(*e.kind, e.name)->GetNextStyle(), kInvalidUID);
    EXPECT_EQ(Attributes(*e.kind, e.name), (std::map<uint32, std::string>{{e.attributeClass, e.value}}));
  }
}

TEST_F(StylesReaderTest, StylesArePlacedByTheirGroups) {
  // Counted before reading, because a document already holds styles such as the root.
  const int32 paragraphs = Manager(kParagraph)->GetStyleCount();
  Read(
      "<Document><Pages><Styles>"
      // Directly in Styles: ignored. Nested inside a non-Style element of a group: read.
      "<Style Stylename='Loose'/>"
      "<ParagraphStyles><Group><Style Stylename='Nested'/></Group>"
      // A Style inside a Style is not read, nor is a Style without Stylename.
      "<Style Stylename='Outer'><Style Stylename='Inner'/></Style><Style><Style Stylename='Hidden'/></Style></ParagraphStyles>"
      // A Styles element inside a Styles element is not read.
      "<Styles><ParagraphStyles><Style Stylename='Deeper'/></ParagraphStyles></Styles>"
      "</Styles></Pages></Document>");
  for (const char* absent : {"Loose", "Inner", "Hidden", "Deeper"}) EXPECT_EQ(Find(kParagraph, absent), kInvalidUID) << absent;
  for (const char* present : {"Nested", "Outer"}) EXPECT_NE(Find(kParagraph, present), kInvalidUID) << present;
  // The two are Nested and Outer. The count also catches a style made under an unforeseen name,
  // for instance from the Style without Stylename, which the lookups above would miss.
  EXPECT_EQ(Manager(kParagraph)->GetStyleCount(), paragraphs + 2);
}

// The elements stand in the order table, paragraph, cell, character, so creating styles in
// document order would fail.
TEST_F(StylesReaderTest, CharacterStylesAreMadeBeforeParagraphStylesThenCellThenTable) {
  Read(
      "<Styles><TableStyles><Style Stylename='T'/></TableStyles>"
      "<ParagraphStyles><Style Stylename='P'><Bullets CharStyle='Later'>Bulleted</Bullets></Style></ParagraphStyles>"
      "<CellStyles><Style Stylename='C'/></CellStyles>"
      "<CharacterStyles><Style Stylename='Later'/></CharacterStyles></Styles>");
  // Serves both as the filter for the journal and as the expected order, so its sequence matters.
  const std::vector<ClassID> creates = {kCreateCharStyleCmdBoss, kCreateParaStyleCmdBoss, kCreateCellStyleCmdBoss,
                                        kNewTableStyleCmdBoss};
  std::vector<ClassID> order;
  // Other commands in the journal are skipped. Each kind has one style here, so a second create
  // command of any kind would also break the comparison.
  for (const auto& entry : host::GetJournal().OfKind(host::JournalKind::kCommand))
    if (std::find(creates.begin(), creates.end(), entry.id) != creates.end()) order.push_back(entry.id);
  EXPECT_EQ(order, creates);
  // The paragraph style names the character style made before it, not the root.
  EXPECT_EQ(Attributes(kParagraph, "P").at(0x1A41F), "1B01:uid " + std::to_string(Find(kCharacter, "Later").Get()));
}

TEST_F(StylesReaderTest, AnExistingStyleIsEditedKeepingWhatTheElementDoesNotMention) {
  Read(
      "<Styles><ParagraphStyles><Style Stylename='Base'/>"
      "<Style Stylename='Body'><FontSize>10</FontSize><LeftIndent>3</LeftIndent></Style></ParagraphStyles></Styles>");
  // Remembered so that the second read can be shown to change this very style rather than replace
  // it under the same name.
  const UID body = Find(kParagraph, "Body");
  // Give Body a based-on and next style of its own through the host's edit command.
  {
    InterfacePtr<ICommand> edit(CmdUtils::CreateCommand(kEditTextStyleCmdBoss));
    InterfacePtr<IUIDData> target(edit, kUIDDataIID);
    InterfacePtr<INewStyleCmdData> info(edit, kNewStyleCmdDataIID);
    InterfacePtr<IStyleAttributeList> attributes(edit, kTextStyleAttributesIID);
    InterfacePtr<IStyleAttributeList> present(UIDRef(DB(), body), kTextStyleAttributesIID);
    // The list made from the style is owned here and must live until ApplyAttributes has used it.
    // Handing the present attributes to the command keeps LeftIndent 3 in the style for the later
    // check.
    std::unique_ptr<AttributeBossList> kept(present->CreateAttributeList());
    attributes->ApplyAttributes(kept.get());
    target->Set(UIDRef(DB(), body));
    // Base serves as both based-on and next style. Both differ from what a newly made style gets,
    // so a reader that reset either would be noticed.
    info->SetStyleInfo(Find(kParagraph, "Base"), Find(kParagraph, "Base"), PMString("Body"), 1, 0);
    edit->SetItemList(UIDList(Workspace()));
    ASSERT_EQ(CmdUtils::ProcessCommand(edit), kSuccess);
  }
  const int32 count = Manager(kParagraph)->GetStyleCount();
  // Mentions FontSize only; LeftIndent, based-on and next style are left out on purpose.
  Read("<Styles><ParagraphStyles><Style Stylename='Body'><FontSize>12</FontSize></Style></ParagraphStyles></Styles>");
  EXPECT_EQ(Manager(kParagraph)->GetStyleCount(), count);
  EXPECT_EQ(Find(kParagraph, "Body"), body);
  // FontSize goes from 10 to 12, while LeftIndent stays at the 3 of the first read.
  EXPECT_EQ(Attributes(kParagraph, "Body"), (std::map<uint32, std::string>{{0x1B03, "1B06:12"}, {0x1B16, "1B06:3"}}));
  EXPECT_EQ(Info(kParagraph, "Body")->GetBasedOn(), Find(kParagraph, "Base"));
  EXPECT_EQ(Info(kParagraph, "Body")->GetNextStyle(), Find(kParagraph, "Base"));
  EXPECT_EQ(Info(kParagraph, "Body")->GetName(), PMString("Body"));
  const auto edits = host::GetJournal().OfClass(kEditTextStyleCmdBoss);
  // One edit is the command run by hand above, the other comes from the second read. The first
  // read adds none, as it creates both styles, so index 1 is the reader's edit.
  ASSERT_EQ(edits.size(), 2u);
  EXPECT_EQ(edits[1].result, kSuccess);
}

// The root styles exist in a new document, so naming them leads straight to an edit without a
// first read. Paragraph styles are absent because they share the text edit command, which the test
// above covers for them.
TEST_F(StylesReaderTest, EveryKindIsEditedByItsOwnCommand) {
  const std::string styles =
      "<Styles><CharacterStyles><Style Stylename='[None]'><FontSize>9</FontSize></Style></CharacterStyles>"
      "<CellStyles><Style Stylename='[None]'><InsetLeft>1</InsetLeft></Style></CellStyles>"
      "<TableStyles><Style Stylename='[Basic Table]'><SpaceAfter>2</SpaceAfter></Style></TableStyles></Styles>";
  Read(styles);
  for (ClassID edit : {kEditTextStyleCmdBoss, kEditCellStyleCmdBoss, kEditTableStyleCmdBoss}) {
    const auto entries = host::GetJournal().OfClass(edit);
    // Must be an assertion, as the next line indexes the first entry. Exactly one entry per
    // command also shows that no kind went through another's command.
    ASSERT_EQ(entries.size(), 1u) << edit.Get();
    EXPECT_EQ(entries[0].result, kSuccess);
  }
  EXPECT_EQ(Attributes(kCharacter, "[None]"), (std::map<uint32, std::string>{{0x1B03, "1B06:9"}}));
  EXPECT_EQ(Attributes(kCell, "[None]"), (std::map<uint32, std::string>{{0xB62B, "B614:1"}}));
  EXPECT_EQ(Attributes(kTable, "[Basic Table]"), (std::map<uint32, std::string>{{0xB663, "B614:2"}}));
}

// LetterSpacing and the LetterspaceDes of Justification both set class 0x1B30. Trying both orders
// rules out a fixed preference: Spaced ends with 7 and Reversed with 5, in each case the value
// read last.
TEST_F(StylesReaderTest, OfTwoChildrenSettingOneClassTheLaterDecides) {
  Read(
      "<Styles><ParagraphStyles><Style Stylename='Spaced'><LetterSpacing>5</LetterSpacing>"
      "<Justification LetterspaceDes='7'/></Style>"
      "<Style Stylename='Reversed'><Justification LetterspaceDes='7'/><LetterSpacing>5</LetterSpacing></Style>"
      "</ParagraphStyles></Styles>");
  EXPECT_EQ(Attributes(kParagraph, "Spaced").at(0x1B30), "1B06:7");
  EXPECT_EQ(Attributes(kParagraph, "Reversed").at(0x1B30), "1B06:5");
}

TEST_F(StylesReaderTest, StylesAndTheirAttributesSurviveTheDocumentFile) {
  Read(
      "<Styles><CharacterStyles><Style Stylename='Mark'><FontFamily>Nowhere Sans</FontFamily><FontStyle>Bold</FontStyle>"
      "<Underline Weight='0.5' Type='Dashed'>On</Underline></Style></CharacterStyles>"
      "<ParagraphStyles><Style Stylename='Tabbed'><Language>German</Language><Case>All</Case>"
      "<Tabs><Tab LeaderCount='1' Position='20' Alignment='3' AlignToChar='44'><Leader CharValue='46'/></Tab></Tabs>"
      "<FontColor>c=10;m=20;y=30;k=40;</FontColor></Style></ParagraphStyles>"
      "<TableStyles><Style Stylename='Grid'><BorderType>Dotted</BorderType><Fills Pattern='Row' FirstCount='2'/></Style>"
      "</TableStyles></Styles>");
  const auto mark = Attributes(kCharacter, "Mark");
  const auto tabbed = Attributes(kParagraph, "Tabbed");
  const auto grid = Attributes(kTable, "Grid");
  // One element can set several attributes: three elements give five here, and the two of Grid
  // give six. Fixing the sizes first keeps the comparisons after reopening from passing on empty
  // maps.
  ASSERT_EQ(mark.size(), 5u);
  ASSERT_EQ(tabbed.size(), 4u);
  ASSERT_EQ(grid.size(), 6u);
  InterfacePtr<IDocFontMgr> fonts(Workspace(), kDocFontMgrIID);
  const UID family = fonts->GetFontFamilyUID(PMString("Nowhere Sans"), 0);
  // A family the host cannot supply still gets an entry in the document, marked as missing, and
  // that state has to survive saving too.
  EXPECT_TRUE(fonts->IsFamilyMissing(family));

  // The result replaces the fixture's document, since the helpers reach the workspace and database
  // through the fixture.
  fDoc.document = host::SaveCloseAndReopen(fDoc.document, FileRootPath() + "/styles.indd");
  ASSERT_TRUE(fDoc.document.IsValid());
  EXPECT_EQ(Attributes(kCharacter, "Mark"), mark);
  EXPECT_EQ(Attributes(kParagraph, "Tabbed"), tabbed);
  EXPECT_EQ(Attributes(kTable, "Grid"), grid);
  // The font manager and the family are looked up afresh, because the earlier pointer and UID were
  // obtained before the document was closed.
  InterfacePtr<IDocFontMgr> reopened(Workspace(), kDocFontMgrIID);
  EXPECT_TRUE(reopened->IsFamilyMissing(reopened->GetFontFamilyUID(PMString("Nowhere Sans"), 0)));
  InterfacePtr<ILanguageList> languages(Workspace(), kLanguageListIID);
  EXPECT_NE(languages->FindLanguage(PMString("German")), kInvalidUID);
}

}  // namespace
