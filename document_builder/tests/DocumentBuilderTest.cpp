// The document builder's readers on a document whose XML structure holds an imported Document.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HostIds.h"
#include "HostTest.h"
#include "IColor.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "IDocumentPreferences.h"
#include "IPageSetupPrefs.h"
#include "ISectionList.h"
#include "ISpread.h"
#include "ITextVariables.h"
#include "ILayer.h"
#include "IPageItem.h"
#include "IXMLElement.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "page_builder/DocumentOperations.h"
#include "document_builder/PublishDocumentBuilder.h"
#include "host/Documents.h"
#include "host/Journal.h"
#include "host/StringTable.h"

namespace {

// Gives each test a new document and the helpers to import XML into it and build from it.
// fWorkspace belongs to fDoc, so SetUpDocument replaces both together; interfaces queried before
// that call still refer to the old document.
class DocumentBuilderTest : public host::HostTest {
 protected:
  void SetUp() override {
    host::HostTest::SetUp();
    SetUpDocument();
  }
  // A new one-page document of 612 x 792 points.
  void SetUpDocument() {
    InterfacePtr<IDocumentUtils> utils(UtilsBoss::QueryUtils<IDocumentUtils>());
    fDoc = utils->NewDocument(612, 792, PMRect(36, 36, 36, 36), 1, 1);
    InterfacePtr<IDocument> doc(fDoc, kDocumentIID);
    fWorkspace = doc->GetDocWorkSpace();
  }
  // Imports the XML as the document's root and answers it.
  XMLReference Import(const std::string& xml) {
    // Each import overwrites the same file. The stream is a temporary that is closed at the end of
    // its statement, so the text is complete on disk before the import reads it.
    const std::string path = FileRootPath() + "/doc.xml";
    std::ofstream(path) << xml;
    ImportXmlFileIntoDocument(IDFile(PMString(path)), fDoc);
    InterfacePtr<IXMLUtils> utils(UtilsBoss::QueryUtils<IXMLUtils>());
    return utils->GetRootElement(fDoc.GetDataBase());
  }
  // With unitsMm 0 the page width and height are read as points, with 1 as millimetres.
  void Build(const std::string& xml, int16 unitsMm = 0) {
    PublishDocumentBuilder builder(unitsMm, 0, PMString(FileRootPath()));
    builder.BuildDocument(fDoc, Import(xml), 0);
  }
  WatermarkRecord Watermark() const {
    InterfacePtr<IWatermarkPrefs> prefs(fWorkspace, kWatermarkPrefsIID);
    return prefs->GetWatermark();
  }
  UIDRef fDoc;
  UIDRef fWorkspace;
};

// Without attributes the page setup command is still issued exactly once, and it keeps the size
// the document was made with.
TEST_F(DocumentBuilderTest, DocumentWithoutAttributes) {
  Build("<Document/>");
  InterfacePtr<IPageSetupPrefs> setup(fWorkspace, kPageSetupPrefsIID);
  EXPECT_EQ(setup->GetPageSizePref(), PMPageSize(612, 792));
  EXPECT_EQ(setup->GetBleedBox(), PMRect(0, 0, 0, 0));
  EXPECT_EQ(host::GetJournal().OfClass(kPageSetupCmdBoss).size(), 1u);
  InterfacePtr<ITagStore> tags(fDoc, kTagStoreIID);
  // A tag that was not set reads as an empty string, so this shows that no ID was stored.
  EXPECT_EQ(tags->GetTag(PMString("QuorvaneID")), PMString());
  InterfacePtr<ILayerList> layers(fDoc, kLayerListIID);
  EXPECT_NE(layers->FindByName(PMString("Default")), kInvalidUID);
  EXPECT_NE(layers->FindByName(PMString("Notes")), kInvalidUID);
  EXPECT_FALSE(Watermark().visible);
}

// A page dimension that is missing or empty keeps the document's own value, and a missing bleed is
// 0.
TEST_F(DocumentBuilderTest, PageSizeAndBleed) {
  struct Case {
    const char* attributes;
    int16 unitsMm;
    double width;
    double height;
    double bleed;
  };
  // Points per millimetre, from 72 points and 25.4 mm to the inch: 210 mm is about 595.28 points.
  const double mm = 72.0 / 25.4;
  // The bleed is in millimetres even where the page size is in points: in the second row Bleed="3"
  // becomes about 8.5 points beside a width of 595 points. In the last row the width that was not
  // given stays at 612 points and is not converted.
  const std::vector<Case> cases = {
      {R"(PageWidth="595" PageHeight="")", 0, 595, 792, 0},
      {R"(PageWidth="595" Bleed="3")", 0, 595, 792, 3 * mm},
      {R"(PageWidth="210" PageHeight="297" Bleed="5")", 1, 210 * mm, 297 * mm, 5 * mm},
      {R"(PageHeight="400")", 1, 612, 400 * mm, 0},
  };
  for (const Case& c : cases) {
    // A new document for each row, because an omitted dimension would otherwise keep the size set
    // by the row before instead of 612 or 792.
    SetUpDocument();
    Build(std::string("<Document ") + c.attributes + "/>", c.unitsMm);
    InterfacePtr<IPageSetupPrefs> setup(fWorkspace, kPageSetupPrefsIID);
    EXPECT_NEAR(setup->GetPageSizePref().Width(), c.width, 1e-9) << c.attributes;
    EXPECT_NEAR(setup->GetPageSizePref().Height(), c.height, 1e-9) << c.attributes;
    EXPECT_NEAR(setup->GetBleedBox().Left(), c.bleed, 1e-9) << c.attributes;
    // The single Bleed value applies to opposite corners of the box alike, so comparing two sides
    // is enough to notice one left out.
    EXPECT_EQ(setup->GetBleedBox().Left(), setup->GetBleedBox().Bottom());
    // The pages took the new size.
    InterfacePtr<IPageList> pages(fDoc, kPageListIID);
    InterfacePtr<IPage> page(fDoc.GetDataBase(), pages->GetNthPageUID(0), kPageIID);
    EXPECT_NEAR(page->GetBoundsInSpread().Width(), c.width, 1e-9) << c.attributes;
  }
}

// Only the first child of the first Pages element counts. The XML puts an Other element before it
// and pages numbered 99 and 50 after it, and none of them may influence the section.
TEST_F(DocumentBuilderTest, FirstPageNumberOfTheFirstPagesElement) {
  struct Case {
    const char* page;
    int32 start;
    bool continues;
    // Whether the reader has to change the document at all, seen by one page being added and one
    // deleted.
    bool touched;
  };
  // Only a number above 0 is taken; zero, a negative, an empty and a missing one leave the section
  // starting at 1. In the fourth row ContNr="True" has no effect either, because its number is
  // refused. ContNr="False" and a missing ContNr give false, whereas the lower-case "false" of the
  // Flow row gives true.
  const std::vector<Case> cases = {
      {R"(<Page Number="5"/>)", 5, false, true},
      {R"(<Flow Number="7" ContNr="false"/>)", 7, true, true},
      {R"(<Page Number="7" ContNr="False"/>)", 7, false, true},
      {R"(<Page Number="0" ContNr="True"/>)", 1, false, false},
      {R"(<Page Number="-3"/>)", 1, false, false},
      {R"(<Page Number=""/>)", 1, false, false},
      {R"(<Page/>)", 1, false, false},
  };
  for (const Case& c : cases) {
    SetUpDocument();
    InterfacePtr<ISectionList> sections(fDoc, kSectionListIID);
    ASSERT_EQ(sections->GetSectionCount(), 1);
    // Drops what was recorded while the document was set up, so the counts below start from zero.
    host::GetJournal().Clear();
    // The setup step is called by itself: a full build would also make the pages of the XML, and
    // their commands would mix with the counts below.
    PublishDocumentBuilder builder(0, 0, PMString(FileRootPath()));
    builder.ReadPagesSetup(Import(std::string("<Document><Other/><Pages>") + c.page +
                                  "<Page Number=\"99\"/></Pages><Pages><Page Number=\"50\"/></Pages></Document>"),
                           fDoc);
    EXPECT_EQ(sections->GetNthSectionStartNumber(0), c.start) << c.page;
    EXPECT_EQ(sections->GetNthSectionContinuesNumbering(0) != kFalse, c.continues) << c.page;
    EXPECT_EQ(host::GetJournal().OfClass(kNewPageCmdBoss).size(), c.touched ? 1u : 0u) << c.page;
    EXPECT_EQ(host::GetJournal().OfClass(kDeletePageCmdBoss).size(), c.touched ? 1u : 0u) << c.page;
    InterfacePtr<IPageList> pages(fDoc, kPageListIID);
    // The added and the deleted page cancel out, so the document has one page whether or not the
    // number was taken.
    EXPECT_EQ(pages->GetPageCount(), 1);
  }
}

TEST_F(DocumentBuilderTest, EachChildBuildsItsPagesWithABuilderOfItsOwn) {
  // The same GroupID in two children makes no group: each child's groups are its own.
  Build(R"(<Document><Pages><Page Number="1" QuorvaneID="p1">)"
        R"(<Rectangle Z-Index="0" GroupID="g" X="10" Y="10" Width="20" Height="20" LayerName="Notes"/></Page></Pages>)"
        R"(<Pages><Page Number="2" QuorvaneID="p2">)"
        R"(<Rectangle Z-Index="0" GroupID="g" X="50" Y="50" Width="20" Height="20"/></Page></Pages></Document>)");
  InterfacePtr<IPageList> pages(fDoc, kPageListIID);
  // Two Page elements give two pages in all: the page the new document started with is not left
  // over as an extra blank one.
  ASSERT_EQ(pages->GetPageCount(), 2);
  // The ID tag of each page, read in page order, shows that the Pages elements were built in the
  // order of the XML.
  std::vector<std::string> items;
  for (int32 i = 0; i < pages->GetPageCount(); ++i) {
    InterfacePtr<ITagStore> tags(fDoc.GetDataBase(), pages->GetNthPageUID(i), kTagStoreIID);
    items.push_back(tags->GetTag(PMString("QuorvaneID")).GetUTF8String());
  }
  EXPECT_EQ(items, (std::vector<std::string>{"p1", "p2"}));
  const std::string picture = host::DescribeDocument(fDoc);
  EXPECT_EQ(picture.find("group"), std::string::npos) << picture;
  // Counts the occurrences of the word in the description. Each search resumes one character after
  // the last hit, so no hit is counted twice; both rectangles must exist, or the missing group
  // would prove nothing.
  size_t rectangles = 0;
  for (size_t at = picture.find("rectangle"); at != std::string::npos; at = picture.find("rectangle", at + 1)) ++rectangles;
  EXPECT_EQ(rectangles, 2u) << picture;
}

TEST_F(DocumentBuilderTest, ServerIdBecomesTheDocumentTag) {
  Build("<Document QuorvaneID=\"doc-9\"/>");
  InterfacePtr<ITagStore> tags(fDoc, kTagStoreIID);
  EXPECT_EQ(tags->GetTag(PMString("QuorvaneID")), PMString("doc-9"));
}

// A Shuffle attribute that is present decides the preference, and of these values only "TRUE"
// switches it on; an empty one switches it off. Without the attribute the preference keeps its
// value, which the last two rows check from both sides.
TEST_F(DocumentBuilderTest, ShuffleTable) {
  struct Case {
    const char* attribute;
    bool before;
    bool after;
  };
  const std::vector<Case> cases = {{R"(Shuffle="TRUE")", false, true}, {R"(Shuffle="yes")", true, false},
                                   {R"(Shuffle="")", true, false},      {"", false, false},
                                   {"", true, true}};
  for (const Case& c : cases) {
    InterfacePtr<IPageShufflePrefs> prefs(fWorkspace, kPageShufflePrefsIID);
    // In the rows that have an attribute the starting value is the opposite of the expected one,
    // so a reader that did nothing would fail. Setting it for each row also lets them share one
    // document.
    prefs->SetAllowShuffle(c.before);
    PublishDocumentBuilder builder(0, 0, PMString());
    builder.ReadShuffle(Import(std::string("<Document ") + c.attribute + "/>"), fDoc);
    EXPECT_EQ(prefs->GetAllowShuffle() != kFalse, c.after) << c.attribute << " " << c.before;
  }
}

// SubScriptSize is left out, so the three values that are given must not be applied either: the
// positions stay at the 33.3 of a new document instead of becoming 40 and 20.
TEST_F(DocumentBuilderTest, PreferencesNeedAllFourAttributes) {
  InterfacePtr<ITextPreferences> prefs(fWorkspace, kTextPreferencesIID);
  Build(R"(<Document><Setup><Preferences SuperScriptPos="40" SuperScriptSize="60" SubScriptPos="20"/></Setup></Document>)");
  EXPECT_EQ(prefs->GetSuperscriptPosition(), 33.3);
  EXPECT_EQ(prefs->GetSubscriptPosition(), 33.3);
}

// The Preferences element sits inside Setup, not directly under the Document, and is still found.
// The four values differ from one another, so a mix-up between position and size or between
// superscript and subscript would show.
TEST_F(DocumentBuilderTest, PreferencesAnywhereBelowTheDocument) {
  InterfacePtr<ITextPreferences> prefs(fWorkspace, kTextPreferencesIID);
  Build(R"(<Document><Setup><Preferences SuperScriptPos="40" SuperScriptSize="60" SubScriptPos="20" SubScriptSize="55"/></Setup></Document>)");
  EXPECT_EQ(prefs->GetSuperscriptPosition(), 40.0);
  EXPECT_EQ(prefs->GetSuperscriptSize(), 60.0);
  EXPECT_EQ(prefs->GetSubscriptPosition(), 20.0);
  EXPECT_EQ(prefs->GetSubscriptSize(), 55.0);
}

// Within one V the last Find and the last Replace win, so the first V sets Issue to "12" and
// ignores "Nope" and "1". A V without Replace changes nothing, and a name that is not in the table
// adds no variable.
TEST_F(DocumentBuilderTest, VariablesTakeTheLastFindAndReplace) {
  InterfacePtr<ITextVariableTable> variables(fWorkspace, kTextVariableTableIID);
  InterfacePtr<ITextVariableUtils> utils(UtilsBoss::QueryUtils<ITextVariableUtils>());
  // The variables have to exist before the build, which fills in known ones only. "Other" is named
  // nowhere in the XML and shows that unrelated variables keep their text.
  for (const char* name : {"Issue", "Title", "Other"}) {
    AddVariableInfo info(kCustomTextVariableType);
    info.SetName(PMString(name));
    info.SetContents(PMString("old"));
    ASSERT_NE(utils->AddVariable(variables, info), kInvalidUID);
  }
  Build(R"(<Document><Pages><Variables>)"
        R"(<V><Find>Nope</Find><Find>Issue</Find><Replace>1</Replace><Replace>12</Replace></V>)"
        R"(<V><Find>Title</Find></V>)"
        R"(<V><Find>Missing</Find><Replace>x</Replace></V>)"
        R"(</Variables></Pages></Document>)");
  // A name without a text variable gives "(none)", so a lookup that fails shows up as a readable
  // mismatch and not as a null access.
  auto contents = [&](const char* name) {
    InterfacePtr<ITextVariableText> text(fDoc.GetDataBase(), variables->FindVariable(PMString(name)), kTextVariableTextIID);
    return text ? text->GetText() : PMString("(none)");
  };
  EXPECT_EQ(contents("Issue"), PMString("12"));
  EXPECT_EQ(contents("Title"), PMString("old"));
  EXPECT_EQ(contents("Other"), PMString("old"));
  EXPECT_EQ(variables->FindVariable(PMString("Missing")), kInvalidUID);
  // Still the three added above, so the unknown name did not create a fourth.
  EXPECT_EQ(variables->GetVariableCount(), 3);
}

// A missing or empty MarkText falls back to the translated default, and a size that is missing, 0
// or negative to 58. "TRUE" and "true" both show the mark, "yes" does not.
TEST_F(DocumentBuilderTest, WatermarkValuesAndDefaults) {
  // Has to be set before the first build, which looks the default text up.
  host::SetTranslation(PMString("0x149700kDefaultWatermarkText"), PMString("Draft"));
  struct Case {
    const char* attributes;
    bool visible;
    const char* text;
    int32 size;
  };
  const std::vector<Case> cases = {
      {"", false, "Draft", 58},
      {R"(WaterMark="TRUE" MarkText="Proof" MarkFontSize="30")", true, "Proof", 30},
      {R"(WaterMark="yes" MarkText="" MarkFontSize="0")", false, "Draft", 58},
      {R"(WaterMark="true" MarkFontSize="-4")", true, "Draft", 58},
  };
  // The rows share one document on purpose: the third follows a visible "Proof" of size 30, so it
  // also shows that a build resets an earlier mark to hidden, "Draft" and 58.
  for (const Case& c : cases) {
    Build(std::string("<Document ") + c.attributes + "/>");
    const WatermarkRecord mark = Watermark();
    EXPECT_EQ(mark.visible != kFalse, c.visible) << c.attributes;
    EXPECT_EQ(mark.text, PMString(c.text)) << c.attributes;
    EXPECT_EQ(mark.fontSize, c.size) << c.attributes;
    EXPECT_EQ(mark.fontFamily, PMString("Arial"));
    EXPECT_EQ(mark.rotation, -15);
    // The record holds the colour as a UID, which has to lead to a real colour in this document's
    // database.
    InterfacePtr<IColorData> colour(fDoc.GetDataBase(), mark.colour, kColorDataIID);
    ASSERT_TRUE(colour) << c.attributes;
  }
}

// Puts an element above the Document to show the order of work: the inner element is handled first
// and the outer one last, so the outer watermark is the one that stays.
TEST_F(DocumentBuilderTest, AboveTheDocumentEveryElementReadsItsWatermark) {
  Build(R"(<Wrapper WaterMark="True" MarkText="Outer"><Document QuorvaneID="in"/></Wrapper>)");
  // The Document switched the mark off (no WaterMark), then the wrapper switched it on.
  EXPECT_TRUE(Watermark().visible);
  EXPECT_EQ(Watermark().text, PMString("Outer"));
  // The Document inside the wrapper is still read as the document, so its ID arrives as the tag.
  InterfacePtr<ITagStore> tags(fDoc, kTagStoreIID);
  EXPECT_EQ(tags->GetTag(PMString("QuorvaneID")), PMString("in"));
}

}  // namespace
