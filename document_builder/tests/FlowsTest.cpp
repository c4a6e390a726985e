// Document-level flows and their footnotes, on a document opened from a document file whose
// masters hold frames on the layers "Flow" and "footnotes".
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HostIds.h"
#include "HostTest.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "IHierarchy.h"
#include "IMasterItems.h"
#include "ISpread.h"
#include "ITextModel.h"
#include "ITextVariables.h"
#include "IXMLElement.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "page_builder/DocumentOperations.h"
#include "document_builder/FlowFootnotes.h"
#include "document_builder/PublishDocumentBuilder.h"
#include "document_builder/PublishLog.h"
#include "host/Documents.h"
#include "host/Faults.h"
#include "page_builder/PageItemHelpers.h"
#include "document_helpers/LayerHelpers.h"

namespace {

// Layers: "Layer 1", "Flow", "footnotes". Masters, each one page of 600 x 800 points:
//   A-Body: a frame on "Flow" that takes 40 characters and a frame on "footnotes";
//   B-Closed: a frame on "Flow" that takes no text;
//   C-Plain: a frame on "Flow" (40 characters), nothing on "footnotes";
//   D-Shapes: a frame on "Layer 1" only;
//   E-Short: a frame on "Flow" two lines of body text high (500 x 24 points, the text rule).
// One document page (master A), and the paragraph styles "Body" and "Note" the stories and
// footnotes are in.
constexpr const char* kFixture = R"(<HostDocument version="1" document="1" workspace="2" pageWidth="600" pageHeight="800" margins="36 36 36 36" pagesPerSpread="1" activeLayer="3">
  <Layer uid="3" name="Layer 1" visible="true" locked="false" printable="true"/>
  <Layer uid="4" name="Flow" visible="true" locked="false" printable="true"/>
  <Layer uid="5" name="footnotes" visible="true" locked="false" printable="true"/>
  <MasterSpread uid="10" prefix="A" name="Body">
    <Page uid="11" bounds="0 0 600 800"/>
    <SpreadLayer uid="12" layer="3"/>
    <SpreadLayer uid="13" layer="4">
      <Item uid="14" kind="spline" shape="rectangle" frame="text" matrix="1 0 0 1 0 0" bounds="-250 -350 250 250">
        <Item uid="15" kind="textframe" story="100" capacity="40" matrix="1 0 0 1 0 0"/>
      </Item>
    </SpreadLayer>
    <SpreadLayer uid="16" layer="5">
      <Item uid="17" kind="spline" shape="rectangle" frame="text" matrix="1 0 0 1 0 0" bounds="-250 260 250 380">
        <Item uid="18" kind="textframe" story="101" matrix="1 0 0 1 0 0"/>
      </Item>
    </SpreadLayer>
  </MasterSpread>
  <MasterSpread uid="20" prefix="B" name="Closed">
    <Page uid="21" bounds="0 0 600 800"/>
    <SpreadLayer uid="22" layer="3"/>
    <SpreadLayer uid="23" layer="4">
      <Item uid="24" kind="spline" shape="rectangle" frame="text" matrix="1 0 0 1 0 0" bounds="-250 -350 250 250">
        <Item uid="25" kind="textframe" story="102" capacity="0" matrix="1 0 0 1 0 0"/>
      </Item>
    </SpreadLayer>
    <SpreadLayer uid="26" layer="5"/>
  </MasterSpread>
  <MasterSpread uid="30" prefix="C" name="Plain">
    <Page uid="31" bounds="0 0 600 800"/>
    <SpreadLayer uid="32" layer="3"/>
    <SpreadLayer uid="33" layer="4">
      <Item uid="34" kind="spline" shape="rectangle" frame="text" matrix="1 0 0 1 0 0" bounds="-250 -350 250 250">
        <Item uid="35" kind="textframe" story="103" capacity="40" matrix="1 0 0 1 0 0"/>
      </Item>
    </SpreadLayer>
    <SpreadLayer uid="36" layer="5"/>
  </MasterSpread>
  <MasterSpread uid="40" prefix="D" name="Shapes">
    <Page uid="41" bounds="0 0 600 800"/>
    <SpreadLayer uid="42" layer="3">
      <Item uid="43" kind="spline" shape="rectangle" frame="text" matrix="1 0 0 1 0 0" bounds="-250 -350 250 250">
        <Item uid="44" kind="textframe" story="104" capacity="40" matrix="1 0 0 1 0 0"/>
      </Item>
    </SpreadLayer>
    <SpreadLayer uid="45" layer="4"/>
    <SpreadLayer uid="46" layer="5"/>
  </MasterSpread>
  <MasterSpread uid="60" prefix="E" name="Short">
    <Page uid="61" bounds="0 0 600 800"/>
    <SpreadLayer uid="62" layer="3"/>
    <SpreadLayer uid="63" layer="4">
      <Item uid="64" kind="spline" shape="rectangle" frame="text" matrix="1 0 0 1 0 0" bounds="-250 -350 250 -326">
        <Item uid="65" kind="textframe" story="105" matrix="1 0 0 1 0 0"/>
      </Item>
    </SpreadLayer>
    <SpreadLayer uid="66" layer="5"/>
  </MasterSpread>
  <Spread uid="50">
    <Page uid="51" bounds="0 0 600 800" master="10"/>
    <SpreadLayer uid="52" layer="3"/>
    <SpreadLayer uid="53" layer="4"/>
    <SpreadLayer uid="54" layer="5"/>
  </Spread>
  <Story uid="100" text="" frames="15"/>
  <Story uid="101" text="" frames="18"/>
  <Story uid="102" text="" frames="25"/>
  <Story uid="103" text="" frames="35"/>
  <Story uid="104" text="" frames="44"/>
  <Story uid="105" text="" frames="65"/>
  <TextResource uid="110" kind="ParagraphStyle" name="Body"/>
  <TextResource uid="111" kind="ParagraphStyle" name="Note"/>
</HostDocument>
)";

// A paragraph of the flow's story: text and footnote references as InsertVar elements.
std::string Paragraph(const std::string& content) { return "<ParagraphStyle Style=\"Body\">" + content + "</ParagraphStyle>"; }
std::string Reference(const std::string& name) { return "<InsertVar Name=\"" + name + "\" Value=\"?\"/>"; }
std::string Letters(int count) { return std::string(static_cast<size_t>(count), 'x'); }

class FlowsTest : public host::HostTest {
 protected:
  void SetUp() override {
    host::HostTest::SetUp();
    Open();
  }
  // The fixture opened afresh (the document before closed).
  void Open() {
    InterfacePtr<IDocumentUtils> utils(UtilsBoss::QueryUtils<IDocumentUtils>());
    if (fDoc.IsValid()) {
      ASSERT_EQ(utils->CloseDocument(fDoc), kSuccess);
    }
    const std::string path = FileRootPath() + "/fixture.xml";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << kFixture;
    fDoc = utils->OpenDocument(IDFile(PMString(path)));
    ASSERT_TRUE(fDoc.IsValid());
  }

  XMLReference Import(const std::string& xml) {
    const std::string path = FileRootPath() + "/flows.xml";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << xml;
    ImportXmlFileIntoDocument(IDFile(PMString(path)), fDoc);
    // The file's root element becomes the root of the document's XML structure.
    InterfacePtr<IXMLUtils> utils(UtilsBoss::QueryUtils<IXMLUtils>());
    return utils->GetRootElement(fDoc.GetDataBase());
  }
  void ReadFlows(const std::string& xml) {
    PublishDocumentBuilder builder(0, 0, PMString(FileRootPath()), &fLog);
    builder.ReadFlows(fDoc, Import(xml));
  }

  int32 PageCount() const {
    InterfacePtr<IPageList> pages(fDoc, kPageListIID);
    return pages->GetPageCount();
  }
  UID Page(int32 index) const {
    InterfacePtr<IPageList> pages(fDoc, kPageListIID);
    return pages->GetNthPageUID(index);
  }
  PMString MasterOf(int32 index) const {
    InterfacePtr<IPage> page(fDoc.GetDataBase(), Page(index), kPageIID);
    InterfacePtr<IMasterSpread> master(fDoc.GetDataBase(), page->GetMasterSpreadUID(), kMasterSpreadIID);
    if (!master) return PMString("none");
    PMString name = master->GetPrefix();
    name.Append(PMString("-"));
    name.Append(master->GetBaseName());
    return name;
  }
  // A text frame of the first page's own on layer "footnotes" (spread layer 54), near its foot.
  UIDRef AddPageFootnotesFrame() const {
    return CreateTextFrameInBounds(UIDRef(fDoc.GetDataBase(), UID(54)), PMRect(-250, 300, 250, 390), 1, kFalse, 12);
  }
  UIDRef OnLayer(int32 index, const char* layer) const { return FindPageItemOnLayer(fDoc, Page(index), PMString(layer)); }
  // The text a frame item shows (the text rule), or its story's whole text.
  std::u16string Shows(const UIDRef& item) const {
    InterfacePtr<IHierarchy> hierarchy(item, kHierarchyIID);
    if (!hierarchy || hierarchy->GetChildCount() < 1) return u"<no frame>";
    InterfacePtr<ITextFrameColumn> column(fDoc.GetDataBase(), hierarchy->GetChildUID(0), kTextFrameColumnIID);
    InterfacePtr<ITextModel> text(UIDRef(fDoc.GetDataBase(), column->GetTextModelUID()), kTextModelIID);
    return text->GetText(column->TextStart(), column->TextSpan()).GetUTF16();
  }
  std::u16string StoryText(const UIDRef& item) const {
    InterfacePtr<ITextModel> text(GetFrameStory(item), kTextModelIID);
    return text ? text->GetText(0, text->TotalLength() - 1).GetUTF16() : u"<no story>";
  }
  // The text of the page's copy of master A's footnotes frame (UID 17); "<none>" without one.
  std::u16string MasterFootnotesText(int32 index) const {
    InterfacePtr<IMasterItemUtils> masters(UtilsBoss::QueryUtils<IMasterItemUtils>());
    InterfacePtr<IHierarchy> page(fDoc.GetDataBase(), Page(index), kHierarchyIID);
    InterfacePtr<ISpread> spread(fDoc.GetDataBase(), page->GetSpreadUID(), kSpreadIID);
    UIDList items(fDoc.GetDataBase());
    spread->GetItemsOnPage(spread->GetPageIndex(Page(index)), &items);
    for (int32 i = 0; i < items.Length(); ++i)
      if (masters->GetOverriddenMasterItem(items.GetRef(i)) == UID(17)) return StoryText(items.GetRef(i));
    return u"<none>";
  }
  // Reads a body flow of the paragraph with the notes FN_a ("about a") and FN_b ("about b"),
  // numbered with ")": two pages, FN_a written on the first and FN_b on the second, each numbered 1.
  void ExpectNotesABOnePerPage(const std::string& paragraph);
  std::u16string Variable(const char* name) const {
    InterfacePtr<IDocument> doc(fDoc, kDocumentIID);
    InterfacePtr<ITextVariableTable> table(doc->GetDocWorkSpace(), kTextVariableTableIID);
    InterfacePtr<ITextVariableText> text(fDoc.GetDataBase(), table->FindVariable(PMString(name)), kTextVariableTextIID);
    return text ? text->GetText().GetUTF16() : u"<no variable>";
  }

  UIDRef fDoc;
  PublishLog fLog;
};

TEST_F(FlowsTest, AStoryThatFitsItsFirstFrameAddsNoPage) {
  // Through the document builder's pass, as a publication reads it.
  PublishDocumentBuilder builder(0, 0, PMString(FileRootPath()), &fLog);
  builder.BuildDocument(fDoc, Import("<Document><Flows><Flow MasterPrefix=\"A\" MasterBase=\"Body\">" +
                                     Paragraph("Short text") + "</Flow></Flows></Document>"), 0);
  EXPECT_EQ(PageCount(), 1);
  const UIDRef frame = OnLayer(0, "flow");
  ASSERT_TRUE(frame.IsValid()) << host::DescribeDocument(fDoc);
  EXPECT_EQ(Shows(frame), u"Short text");
  // The frame is the master's frame overridden onto the page, at the master's place on it.
  InterfacePtr<IMasterItemUtils> masters(UtilsBoss::QueryUtils<IMasterItemUtils>());
  EXPECT_EQ(masters->GetOverriddenMasterItem(frame), UID(14));
  EXPECT_EQ(fLog.ErrorCount(), 0);
}

TEST_F(FlowsTest, AStoryContinuesOnNewPagesOfItsMaster) {
  const std::string text = Letters(40) + "b" + Letters(39) + "c" + Letters(39) + "d" + Letters(19);  // 140
  ReadFlows("<Flows><Flow MasterPrefix=\"A\" MasterBase=\"Body\">" + Paragraph(text) + "</Flow></Flows>");
  ASSERT_EQ(PageCount(), 4);  // three continuation pages
  std::u16string all;
  for (int32 i = 0; i < 4; ++i) {
    EXPECT_EQ(MasterOf(i), PMString("A-Body")) << i;
    const std::u16string shown = Shows(OnLayer(i, "flow"));
    EXPECT_EQ(shown.size(), i < 3 ? 40u : 20u) << i;
    all += shown;
  }
  EXPECT_EQ(all, std::u16string(text.begin(), text.end())) << host::DescribeDocument(fDoc);
  EXPECT_EQ(fLog.ErrorCount(), 0);
}

TEST_F(FlowsTest, EveryLaterFlowStartsOnANewLastPage) {
  ReadFlows("<Flows><Flow MasterPrefix=\"C\" MasterBase=\"Plain\">" + Paragraph("first") +
            "</Flow><Flow MasterBase=\"Plain\">" + Paragraph("not poured") + "</Flow>" +
            "<Flow MasterPrefix=\"C\" MasterBase=\"Plain\">" + Paragraph("third") + "</Flow>" +
            "<Flow MasterPrefix=\"D\" MasterBase=\"Shapes\">" + Paragraph("no flow frame") + "</Flow></Flows>");
  // Page 1: the first flow; page 2: empty (no MasterPrefix); page 3: the third flow; page 4: master D
  // has no frame on "flow", so nothing is poured.
  ASSERT_EQ(PageCount(), 4);
  EXPECT_EQ(Shows(OnLayer(0, "flow")), u"first");
  EXPECT_EQ(MasterOf(1), PMString("A-Body"));  // the new page keeps the document's default master
  EXPECT_FALSE(OnLayer(1, "flow").IsValid());
  EXPECT_EQ(Shows(OnLayer(2, "flow")), u"third");
  EXPECT_EQ(MasterOf(3), PMString("D-Shapes"));
  EXPECT_FALSE(OnLayer(3, "flow").IsValid());
}

TEST_F(FlowsTest, AMasterFrameThatTakesNoTextStopsTheFlowWithALogLine) {
  ReadFlows("<Flows><Flow MasterPrefix=\"B\" MasterBase=\"Closed\">" + Paragraph("text that finds no room") +
            "</Flow></Flows>");
  EXPECT_EQ(PageCount(), 1);  // no empty continuation page is left
  ASSERT_EQ(fLog.ErrorCount(), 1);
  EXPECT_NE(fLog.Errors()[0].GetUTF8String().find("B-Closed: its flow frame takes no text"), std::string::npos)
      << fLog.Errors()[0].GetUTF8String();
}

// A continuation page the host does not make stops the flow, and the log says so: the text left
// is placed nowhere.
TEST_F(FlowsTest, AContinuationPageTheHostDoesNotMakeStopsTheFlowWithALogLine) {
  host::FailCommand(kNewPageCmdBoss);
  ReadFlows("<Flows><Flow MasterPrefix=\"A\" MasterBase=\"Body\">" + Paragraph(Letters(60)) + "</Flow></Flows>");
  EXPECT_EQ(PageCount(), 1);
  ASSERT_EQ(fLog.ErrorCount(), 1);
  EXPECT_NE(fLog.Errors()[0].GetUTF8String().find(
                "A-Body: no continuation page could be made; the flow's further text is not placed."),
            std::string::npos)
      << fLog.Errors()[0].GetUTF8String();
}

TEST_F(FlowsTest, AContinuationFrameThatTakesNothingOfWhatIsLeftGoesWithItsPage) {
  // The table (four rows of 18 points) is higher than any frame of master E: the first frame
  // takes the paragraph before it; the page tried for the rest is removed again.
  std::string rows;
  for (int i = 0; i < 4; ++i) rows += "<Row><Cell ColWidth=\"40\"><ParagraphStyle>cell</ParagraphStyle></Cell></Row>";
  ReadFlows("<Flows><Flow MasterPrefix=\"E\" MasterBase=\"Short\">" + Paragraph("before") +
            "<ParagraphStyle Style=\"Body\"><Table>" + rows + "</Table></ParagraphStyle></Flow></Flows>");
  EXPECT_EQ(PageCount(), 1);
  EXPECT_EQ(Shows(OnLayer(0, "flow")), u"before\r");
  EXPECT_TRUE(TextFrameOverflows(OnLayer(0, "flow")));
  ASSERT_EQ(fLog.ErrorCount(), 1);
  EXPECT_NE(fLog.Errors()[0].GetUTF8String().find("E-Short: its flow frame takes nothing of the text that is left"),
            std::string::npos)
      << fLog.Errors()[0].GetUTF8String();
}

TEST_F(FlowsTest, ContinuationStopsAtThePageCapWithALogLine) {
  // The master frame takes one character; the story needs more pages than the builder may add
  // (the cap lowered from its kMaxFlowPages, which a test of the same rule would only make slow).
  InterfacePtr<ITextFrameColumn> masterFrame(fDoc.GetDataBase(), UID(15), kTextFrameColumnIID);
  masterFrame->SetCapacityOverride(1);
  PublishDocumentBuilder builder(0, 0, PMString(FileRootPath()), &fLog);
  builder.maxFlowPages = 6;
  builder.ReadFlows(fDoc, Import("<Flows><Flow MasterPrefix=\"A\" MasterBase=\"Body\">" + Paragraph(Letters(10)) +
                                 "</Flow></Flows>"));
  EXPECT_EQ(PageCount(), 7);
  EXPECT_EQ(Shows(OnLayer(6, "flow")), u"x");
  ASSERT_EQ(fLog.ErrorCount(), 1);
  EXPECT_NE(fLog.Errors()[0].GetUTF8String().find("A-Body still overflows after 6 continuation pages"),
            std::string::npos)
      << fLog.Errors()[0].GetUTF8String();
}

// Footnotes ----------------------------------------------------------------------------------------

std::string Footnote(const std::string& name, const std::string& attributes, const std::string& paragraphs) {
  return "<footnote Name=\"" + name + "\" " + attributes + ">" + paragraphs + "</footnote>";
}
std::string Note(const std::string& text, const char* style = "Note") {
  return std::string("<ParagraphStyle") + (style ? std::string(" Style=\"") + style + "\"" : "") + ">" + text +
         "</ParagraphStyle>";
}

void FlowsTest::ExpectNotesABOnePerPage(const std::string& paragraph) {
  ReadFlows("<Flows><Flow MasterPrefix=\"A\" MasterBase=\"Body\">" + Paragraph(paragraph) +
            "</Flow><Footnotes>" + Footnote("FN_a", "Type=\"Numbers\" Suffix=\")\"", Note("about a")) +
            Footnote("FN_b", "Type=\"Numbers\" Suffix=\")\"", Note("about b")) + "</Footnotes></Flows>");
  ASSERT_EQ(PageCount(), 2);
  const std::vector<std::u16string> written = {MasterFootnotesText(0), MasterFootnotesText(1)};
  EXPECT_EQ(written, (std::vector<std::u16string>{u"1)about a\r", u"1)about b\r"}));
  EXPECT_EQ(Variable("FN_a"), u"1");
  EXPECT_EQ(Variable("FN_b"), u"1");
}

TEST_F(FlowsTest, FootnotesOfAPageAreNumberedInOrderAndWrittenOnce) {
  ReadFlows("<Flows><Flow MasterPrefix=\"A\" MasterBase=\"Body\">" +
            Paragraph("One" + Reference("FN_a") + " two" + Reference("FN_b") + Reference("FN_a") + Reference("fn_x")) +
            "</Flow><Footnotes>" +
            Footnote("FN_A", "Type=\"Numbers\" Prefix=\"\" Suffix=\")\"", Note("First note")) +
            Footnote("fn_b", "Type=\"numbers\" Suffix=\")\"", Note("Second note") + Note("Its second paragraph")) +
            Footnote("fn_x", "Type=\"Numbers\"", Note("never written")) + "</Footnotes></Flows>");
  // The master's footnotes frame, overridden onto the page with the flow frame, takes them.
  EXPECT_EQ(MasterFootnotesText(0), u"1)First note\r2)Second note\rIts second paragraph\r");
  EXPECT_EQ(Variable("FN_a"), u"1");
  EXPECT_EQ(Variable("FN_b"), u"2");
  EXPECT_EQ(Variable("fn_x"), u"?");  // a lower-case "fn_" names no footnote
}

TEST_F(FlowsTest, FootnoteNumberingAndWhatStopsAFootnote) {
  struct Case {
    const char* what;
    std::string footnotes;
    std::u16string written;
    std::u16string numbers;  // what FN_1 and FN_2 show
  };
  const std::vector<Case> cases = {
      {"Autonumber False: no marker, no number, the paragraphs still",
       Footnote("FN_1", "Type=\"Numbers\" Autonumber=\"false\"", Note("one")) +
           Footnote("FN_2", "Type=\"Numbers\" Suffix=\".\"", Note("two")),
       u"one\r1.two\r", u"?1"},
      {"first child without Style: the number is set, nothing written, the counter stays",
       Footnote("FN_1", "Type=\"Numbers\"", Note("one", nullptr)) + Footnote("FN_2", "Type=\"Numbers\"", Note("two")),
       u"1two\r", u"11"},
      {"no footnote element for FN_1, and one without children for FN_2",
       Footnote("FN_2", "Type=\"Numbers\"", ""), u"", u"??"},
      {"a Type that is neither letters nor numbers: Prefix and Suffix only",
       Footnote("FN_1", "Type=\"Roman\" Prefix=\"[\" Suffix=\"]\"", Note("one")) +
           Footnote("FN_2", "Prefix=\"*\"", Note("two")),
       u"[]one\r*two\r", u""},
      {"a missing paragraph style is made",
       Footnote("FN_1", "Type=\"Alphabetical\"", Note("one", "Fresh")) +
           Footnote("FN_2", "Type=\"ALPHABETICAL\"", Note("two", "Fresh")),
       u"Aone\rBtwo\r", u"AB"},
  };
  for (const Case& c : cases) {
    Open();
    ReadFlows("<Flows><Flow MasterPrefix=\"A\" MasterBase=\"Body\">" +
              Paragraph("a" + Reference("FN_1") + "b" + Reference("FN_2")) + "</Flow><Footnotes>" + c.footnotes +
              "</Footnotes></Flows>");
    const UIDRef footnotes = OverrideMasterItemOnLayer(UIDList(UIDRef(fDoc.GetDataBase(), Page(0))), PMString("x"));
    EXPECT_FALSE(footnotes.IsValid()) << c.what;  // each master item is overridden once
    EXPECT_EQ(MasterFootnotesText(0), c.written) << c.what;
    EXPECT_EQ(Variable("FN_1") + Variable("FN_2"), c.numbers) << c.what;
  }
}

TEST_F(FlowsTest, AlphabeticalMarkersGoPastZInCodeOrder) {
  std::string references, footnotes;
  for (int i = 1; i <= 27; ++i) {
    const std::string name = "FN_" + std::to_string(i);
    references += Reference(name);
    footnotes += Footnote(name, "Type=\"Alphabetical\" Suffix=\" \"", Note("n"));
  }
  ReadFlows("<Flows><Flow MasterPrefix=\"A\" MasterBase=\"Body\">" + Paragraph(references) + "</Flow><Footnotes>" +
            footnotes + "</Footnotes></Flows>");
  std::u16string expected;
  for (char16_t letter = u'A'; letter <= u'['; ++letter) expected += std::u16string(1, letter) + u" n\r";
  const std::u16string written = MasterFootnotesText(0);
  EXPECT_EQ(written, expected);
  EXPECT_EQ(Variable("FN_27"), u"[");
}

TEST_F(FlowsTest, APageWithManyFootnotesWritesEachOnce) {
  // More names than a short table would remember; the last one is met twice.
  InterfacePtr<ITextFrameColumn> masterFrame(fDoc.GetDataBase(), UID(15), kTextFrameColumnIID);
  masterFrame->SetCapacityOverride(1000);
  std::string references, footnotes;
  for (int i = 1; i <= 101; ++i) {
    const std::string name = "FN_" + std::to_string(i);
    references += Reference(name);
    footnotes += Footnote(name, "Type=\"Numbers\" Suffix=\" \"", Note("n"));
  }
  ReadFlows("<Flows><Flow MasterPrefix=\"A\" MasterBase=\"Body\">" + Paragraph(references + Reference("FN_101")) +
            "</Flow><Footnotes>" + footnotes + "</Footnotes></Flows>");
  std::u16string expected;
  for (int i = 1; i <= 101; ++i) {
    const std::string line = std::to_string(i) + " n\r";
    expected += std::u16string(line.begin(), line.end());
  }
  const std::u16string written = MasterFootnotesText(0);
  EXPECT_EQ(written, expected);
  EXPECT_EQ(Variable("FN_101"), u"101");
}

TEST_F(FlowsTest, APageItemOnFootnotesServesWhenTheMasterHasNone) {
  // Master C has no footnotes frame: the page's own frame on "footnotes" takes the footnote.
  const UIDRef own = AddPageFootnotesFrame();
  ASSERT_TRUE(own.IsValid());
  ReadFlows("<Flows><Flow MasterPrefix=\"C\" MasterBase=\"Plain\">" + Paragraph("text" + Reference("FN_n")) +
            "</Flow><Footnotes>" + Footnote("FN_n", "Type=\"Numbers\" Suffix=\")\"", Note("the note")) +
            "</Footnotes></Flows>");
  EXPECT_EQ(StoryText(own), u"1)the note\r");
  EXPECT_EQ(Variable("FN_n"), u"1");
}

TEST_F(FlowsTest, AStoryOverTwoPagesGivesEachPageItsOwnFootnotesOnce) {
  // FN_a stands in the first frame (characters 0 to 39), FN_b in the second.
  ExpectNotesABOnePerPage(Letters(10) + Reference("FN_a") + Letters(40) + Reference("FN_b") + Letters(5));
}

TEST_F(FlowsTest, AFootnoteReferencedOnTwoPagesIsWrittenAndNumberedOnThePageOfItsFirstReference) {
  // FN_a stands in the first frame (characters 0 to 39) and again in the second, after FN_b.
  ExpectNotesABOnePerPage(Letters(10) + Reference("FN_a") + Letters(29) + Reference("FN_b") + Reference("FN_a") +
                          Letters(5));
}

// The page's footnotes frame holds ten lines of body text (120 points of 12-point lines); each
// note here is one line.
std::string NumberedNotes(int from, int to, const std::string& text) {
  std::string notes;
  for (int i = from; i <= to; ++i)
    notes += Footnote("FN_" + std::to_string(i), "Type=\"Numbers\" Suffix=\" \"", Note(text));
  return notes;
}
std::string References(int from, int to) {
  std::string references;
  for (int i = from; i <= to; ++i) references += Reference("FN_" + std::to_string(i));
  return references;
}
std::u16string NoteLines(int from, int to, const char* text) {
  std::u16string lines;
  for (int i = from; i <= to; ++i) {
    const std::string line = std::to_string(i) + " " + text + "\r";
    lines += std::u16string(line.begin(), line.end());
  }
  return lines;
}

TEST_F(FlowsTest, FootnotesTheLastPageCannotHoldGoOnOnANewPageOfItsMaster) {
  ReadFlows("<Flows><Flow MasterPrefix=\"A\" MasterBase=\"Body\">" + Paragraph("a" + References(1, 12)) +
            "</Flow><Footnotes>" + NumberedNotes(1, 12, "n") + "</Footnotes></Flows>");
  ASSERT_EQ(PageCount(), 2);
  EXPECT_EQ(MasterOf(1), PMString("A-Body"));
  EXPECT_EQ(Shows(OnLayer(0, "footnotes")), NoteLines(1, 10, "n"));
  EXPECT_EQ(Shows(OnLayer(1, "footnotes")), NoteLines(11, 12, "n"));
  EXPECT_EQ(Shows(OnLayer(1, "flow")), u"");
  EXPECT_EQ(fLog.ErrorCount(), 0) << fLog.WriteErrorsXml().GetUTF8String();
}

TEST_F(FlowsTest, FootnotesAPageCannotHoldGoOnOnTheNextPageBeforeItsOwn) {
  // FN_1 to FN_12 stand in the first frame (characters 0 to 39), FN_b in the second.
  ReadFlows("<Flows><Flow MasterPrefix=\"A\" MasterBase=\"Body\">" +
            Paragraph(Letters(10) + References(1, 12) + Letters(20) + Reference("FN_b") + Letters(5)) +
            "</Flow><Footnotes>" + NumberedNotes(1, 12, "n") +
            Footnote("FN_b", "Type=\"Numbers\" Suffix=\" \"", Note("b")) + "</Footnotes></Flows>");
  ASSERT_EQ(PageCount(), 2);
  EXPECT_EQ(Shows(OnLayer(0, "footnotes")), NoteLines(1, 10, "n"));
  EXPECT_EQ(Shows(OnLayer(1, "footnotes")), NoteLines(11, 12, "n") + u"1 b\r");
  EXPECT_EQ(Variable("FN_b"), u"1");
  EXPECT_EQ(fLog.ErrorCount(), 0) << fLog.WriteErrorsXml().GetUTF8String();
}

TEST_F(FlowsTest, FootnotesThatCanGoOnNowhereStayWithALogLine) {
  // Master C offers no footnotes frame: the page's own frame holds what it can, and no page is
  // added for the rest.
  ASSERT_TRUE(AddPageFootnotesFrame().IsValid());
  ReadFlows("<Flows><Flow MasterPrefix=\"C\" MasterBase=\"Plain\">" + Paragraph("a" + References(1, 12)) +
            "</Flow><Footnotes>" + NumberedNotes(1, 12, "n") + "</Footnotes></Flows>");
  EXPECT_EQ(PageCount(), 1);
  ASSERT_EQ(fLog.ErrorCount(), 1);
  EXPECT_EQ(fLog.ErrorMessage(0).GetUTF8String(),
            "The footnote thread of master C-Plain offers no frame on layer \"footnotes\" for a continuation page; the "
            "further footnotes' text is not placed.");
}

TEST_F(FlowsTest, AReferenceWithoutItsFootnoteAndAFootnoteThatWritesNothingAreNamed) {
  ReadFlows("<Flows><Flow MasterPrefix=\"A\" MasterBase=\"Body\">" +
            Paragraph("a" + Reference("FN_gone") + Reference("FN_empty") + Reference("FN_plain") + Reference("FN_ok")) +
            "</Flow><Footnotes>" + Footnote("FN_empty", "Type=\"Numbers\"", "") +
            Footnote("FN_plain", "Type=\"Numbers\"", Note("no style", nullptr)) +
            Footnote("FN_ok", "Type=\"Numbers\" Suffix=\" \"", Note("fine")) + "</Footnotes></Flows>");
  EXPECT_EQ(MasterFootnotesText(0), u"1 fine\r");
  const std::vector<std::string> expected = {
      "the footnote reference \"FN_gone\" on page 1 names no footnote: the Footnotes element holds no footnote "
      "Name=\"FN_gone\"; no footnote is written for it",
      "footnote Name=\"FN_empty\" holds no paragraph; nothing is written for it",
      "footnote Name=\"FN_plain\": its first paragraph names no Style, which its number needs; neither its number nor "
      "its text is written"};
  std::vector<std::string> logged;
  for (size_t i = 0; i < static_cast<size_t>(fLog.ErrorCount()); ++i) logged.push_back(fLog.ErrorMessage(i).GetUTF8String());
  EXPECT_EQ(logged, expected);
}

TEST_F(FlowsTest, FootnoteLookups) {
  const XMLReference footnotes = Import("<Footnotes><Note Name=\"FN_a\"/><FOOTNOTE Name=\"fn_A\"/>"
                                        "<footnote Name=\"FN_b\"/></Footnotes>");
  InterfacePtr<IIDXMLElement> root(footnotes.Instantiate());
  EXPECT_EQ(FindFootnoteElement(footnotes, WideString("FN_a")), root->GetNthChild(1));
  EXPECT_EQ(FindFootnoteElement(footnotes, WideString("fn_b")), root->GetNthChild(2));
  EXPECT_FALSE(FindFootnoteElement(footnotes, WideString("FN_c")).IsValid());
  // The page's frame on "footnotes" (its layer name in another case) and its story.
  const UIDRef own = AddPageFootnotesFrame();
  EXPECT_EQ(OnLayer(0, "FOOTNOTES"), own);
  EXPECT_FALSE(OnLayer(0, "flow").IsValid());
  InterfacePtr<ITextUtils> textUtils(UtilsBoss::QueryUtils<ITextUtils>());
  EXPECT_EQ(GetFrameStory(own), textUtils->GetStory(own));
  EXPECT_TRUE(GetFrameStory(own).IsValid());
  EXPECT_FALSE(GetFrameStory(UIDRef(fDoc.GetDataBase(), UID(51))).IsValid());  // a page holds no text frame
}

}  // namespace
