// The conversions after a Book's documents are built: page-number and index variables, flow
// frames of the last page, tables of contents, and the first child element of a tag; on documents
// opened from document files, and one whole publishing run.
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "CmdUtils.h"
#include "HostIds.h"
#include "HostTest.h"
#include "ICommand.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "IHierarchy.h"
#include "IMasterItems.h"
#include "ISession.h"
#include "ISpread.h"
#include "ITOC.h"
#include "ITextModel.h"
#include "ITextVariables.h"
#include "IXMLElement.h"
#include "InterfacePtr.h"
#include "TestSupport.h"
#include "UtilsBoss.h"
#include "document_builder/BookOperations.h"
#include "page_builder/DocumentOperations.h"
#include "document_builder/FlowFootnotes.h"
#include "document_builder/PostPublish.h"
#include "document_builder/PublishLog.h"
#include "document_builder/PublishingRun.h"
#include "document_helpers/TextFrameLinks.h"
#include "host/Faults.h"
#include "host/Journal.h"
#include "page_builder/PageItemHelpers.h"

namespace {

// Layers "Layer 1" (3) and "flow" (4). Masters of one 600 x 800 page: A-Body and B-Other, each with
// a frame on "flow" that takes 40 characters. Three pages, one per spread, with masters A, A and B;
// story 200 runs through a frame on "Layer 1" of each page (10 characters each); its text is the
// test's. Spread layers of the pages on "flow": 23, 33 and 43.
std::string Fixture(const std::string& storyText, const std::string& more = "") {
  return R"(<HostDocument version="1" document="1" workspace="2" pageWidth="600" pageHeight="800" margins="36 36 36 36" pagesPerSpread="1" activeLayer="3">
  <Layer uid="3" name="Layer 1" visible="true" locked="false" printable="true"/>
  <Layer uid="4" name="flow" visible="true" locked="false" printable="true"/>
  <MasterSpread uid="10" prefix="A" name="Body">
    <Page uid="11" bounds="0 0 600 800"/>
    <SpreadLayer uid="12" layer="3"/>
    <SpreadLayer uid="13" layer="4">
      <Item uid="14" kind="spline" shape="rectangle" frame="text" matrix="1 0 0 1 0 0" bounds="-250 -350 250 250">
        <Item uid="15" kind="textframe" story="100" capacity="40" matrix="1 0 0 1 0 0"/>
      </Item>
    </SpreadLayer>
  </MasterSpread>
  <MasterSpread uid="60" prefix="B" name="Other">
    <Page uid="61" bounds="0 0 600 800"/>
    <SpreadLayer uid="62" layer="3"/>
    <SpreadLayer uid="63" layer="4">
      <Item uid="64" kind="spline" shape="rectangle" frame="text" matrix="1 0 0 1 0 0" bounds="-250 -350 250 250">
        <Item uid="65" kind="textframe" story="101" capacity="40" matrix="1 0 0 1 0 0"/>
      </Item>
    </SpreadLayer>
  </MasterSpread>
  <Spread uid="20">
    <Page uid="21" bounds="0 0 600 800" master="10"/>
    <SpreadLayer uid="22" layer="3">
      <Item uid="24" kind="spline" shape="rectangle" frame="text" matrix="1 0 0 1 0 0" bounds="-250 -350 250 250">
        <Item uid="25" kind="textframe" story="200" capacity="10" matrix="1 0 0 1 0 0"/>
      </Item>
    </SpreadLayer>
    <SpreadLayer uid="23" layer="4"/>
  </Spread>
  <Spread uid="30">
    <Page uid="31" bounds="0 0 600 800" master="10"/>
    <SpreadLayer uid="32" layer="3">
      <Item uid="34" kind="spline" shape="rectangle" frame="text" matrix="1 0 0 1 0 0" bounds="-250 -350 250 250">
        <Item uid="35" kind="textframe" story="200" capacity="10" matrix="1 0 0 1 0 0"/>
      </Item>
    </SpreadLayer>
    <SpreadLayer uid="33" layer="4"/>
  </Spread>
  <Spread uid="40">
    <Page uid="41" bounds="0 0 600 800" master="60"/>
    <SpreadLayer uid="42" layer="3">
      <Item uid="44" kind="spline" shape="rectangle" frame="text" matrix="1 0 0 1 0 0" bounds="-250 -350 250 250">
        <Item uid="45" kind="textframe" story="200" capacity="10" matrix="1 0 0 1 0 0"/>
      </Item>
    </SpreadLayer>
    <SpreadLayer uid="43" layer="4"/>
  </Spread>
  <Story uid="100" text="" frames="15"/>
  <Story uid="101" text="" frames="65"/>
  <Story uid="200" text=")" + storyText + R"(" frames="25 35 45"/>
)" + more + "</HostDocument>\n";
}

// 35 characters: 30 shown on the three pages (0-9, 10-19, 20-29), 5 overset.
constexpr const char* kLetters = "abcdefghijklmnopqrstuvwxyz012345678";

// One page (master A) with a frame on "flow" holding story 300, the table of contents, that takes
// 40 characters. TOC style 70 lists the paragraphs of style "Heading", 71 those of "Body"; the
// story holds a table of contents of style 71, so generating it again from the document's first
// style lists headings.
constexpr const char* kTocFixture = R"(<HostDocument version="1" document="1" workspace="2" pageWidth="600" pageHeight="800" margins="36 36 36 36" pagesPerSpread="1" activeLayer="3">
  <Layer uid="3" name="Layer 1" visible="true" locked="false" printable="true"/>
  <Layer uid="4" name="flow" visible="true" locked="false" printable="true"/>
  <MasterSpread uid="10" prefix="A" name="Body">
    <Page uid="11" bounds="0 0 600 800"/>
    <SpreadLayer uid="12" layer="3"/>
    <SpreadLayer uid="13" layer="4">
      <Item uid="14" kind="spline" shape="rectangle" frame="text" matrix="1 0 0 1 0 0" bounds="-250 -350 250 250">
        <Item uid="15" kind="textframe" story="100" capacity="40" matrix="1 0 0 1 0 0"/>
      </Item>
    </SpreadLayer>
  </MasterSpread>
  <Spread uid="20">
    <Page uid="21" bounds="0 0 600 800" master="10"/>
    <SpreadLayer uid="22" layer="3"/>
    <SpreadLayer uid="23" layer="4">
      <Item uid="24" kind="spline" shape="rectangle" frame="text" matrix="1 0 0 1 0 0" bounds="-250 -350 250 250">
        <Item uid="25" kind="textframe" story="300" capacity="40" matrix="1 0 0 1 0 0"/>
      </Item>
    </SpreadLayer>
  </Spread>
  <Story uid="100" text="" frames="15"/>
  <Story uid="300" text="old table" frames="25" toc="71"/>
  <TOCStyle uid="70" name="Contents"><Entry style="Heading"/></TOCStyle>
  <TOCStyle uid="71" name="Body text"><Entry style="Body"/></TOCStyle>
</HostDocument>
)";

// Headings on pages 1, 2 and 3 of a three-page fixture, one in overset text; "z" is Body text.
//   0-4 Intro, 10-17 Part two, 19 z, 21-23 End, 31-37 Overset.
constexpr const char* kHeadings = R"(Intro\u000Dxxx\u000DPart two\u000Dz\u000DEnd\u000Dpadpa\u000DOverset)";

class PostPublishTest : public host::HostTest {
 protected:
  std::string Path(const std::string& name) const { return FileRootPath() + "/" + name; }
  UIDRef Open(const std::string& name, const std::string& content) {
    std::ofstream(Path(name), std::ios::binary | std::ios::trunc) << content;
    InterfacePtr<IDocumentUtils> utils(UtilsBoss::QueryUtils<IDocumentUtils>());
    const UIDRef doc = utils->OpenDocument(IDFile(PMString(Path(name))));
    EXPECT_TRUE(doc.IsValid()) << name;
    return doc;
  }
  static UIDRef Story(const UIDRef& doc, uint32 uid) { return UIDRef(doc.GetDataBase(), UID(uid)); }
  static ITextVariableTable* QueryTable(const UIDRef& doc) {
    InterfacePtr<IDocument> document(doc, kDocumentIID);
    InterfacePtr<ITextVariableTable> table(document->GetDocWorkSpace(), kTextVariableTableIID);
    return table.forget();
  }
  static void AddVariable(const UIDRef& doc, const char* name, const char* contents) {
    InterfacePtr<ITextVariableTable> table(QueryTable(doc));
    InterfacePtr<ITextVariableUtils> utils(UtilsBoss::QueryUtils<ITextVariableUtils>());
    AddVariableInfo info(kCustomTextVariableType);
    info.SetName(PMString(name));
    info.SetContents(PMString(contents));
    ASSERT_NE(utils->AddVariable(table, info), kInvalidUID) << name;
  }
  // An instance of the variable (made when missing) in place of the story's character at position.
  static void Mark(const UIDRef& doc, uint32 story, int32 position, const char* name) {
    InterfacePtr<ITextVariableTable> table(QueryTable(doc));
    if (table->FindVariable(PMString(name)) == kInvalidUID) AddVariable(doc, name, "?");
    InterfacePtr<ITextVariableUtils> utils(UtilsBoss::QueryUtils<ITextVariableUtils>());
    ASSERT_EQ(utils->InsertInstance(Story(doc, story), position, position + 1, PMString(name)), kSuccess) << name;
  }
  static std::u16string Variable(const UIDRef& doc, const char* name) {
    InterfacePtr<ITextVariableTable> table(QueryTable(doc));
    InterfacePtr<ITextVariableText> text(doc.GetDataBase(), table->FindVariable(PMString(name)), kTextVariableTextIID);
    return text ? text->GetText().GetUTF16() : u"<no variable>";
  }
  static std::u16string Text(const UIDRef& story) {
    InterfacePtr<ITextModel> text(story, kTextModelIID);
    return text ? text->GetText(0, text->TotalLength() - 1).GetUTF16() : u"<no story>";
  }
  static int32 PageCount(const UIDRef& doc) {
    InterfacePtr<IPageList> pages(doc, kPageListIID);
    return pages->GetPageCount();
  }
  static UID Page(const UIDRef& doc, int32 index) {
    InterfacePtr<IPageList> pages(doc, kPageListIID);
    return pages->GetNthPageUID(index);
  }
  static std::string MasterOf(const UIDRef& doc, int32 index) {
    InterfacePtr<IPage> page(doc.GetDataBase(), Page(doc, index), kPageIID);
    InterfacePtr<IMasterSpread> master(doc.GetDataBase(), page ? page->GetMasterSpreadUID() : kInvalidUID,
                                       kMasterSpreadIID);
    return master ? master->GetPrefix().GetUTF8String() + "-" + master->GetBaseName().GetUTF8String() : "none";
  }
  // The text a frame item shows under the text rule.
  static std::u16string Shows(const UIDRef& item) {
    InterfacePtr<IHierarchy> hierarchy(item, kHierarchyIID);
    if (!hierarchy || hierarchy->GetChildCount() < 1) return u"<no frame>";
    InterfacePtr<ITextFrameColumn> column(item.GetDataBase(), hierarchy->GetChildUID(0), kTextFrameColumnIID);
    InterfacePtr<ITextModel> text(UIDRef(item.GetDataBase(), column->GetTextModelUID()), kTextModelIID);
    return text->GetText(column->TextStart(), column->TextSpan()).GetUTF16();
  }
  // A frame of 61 x 24 points on the spread layer, holding the text in DejaVu Sans Mono (6.02 points
  // a character: 20 characters).
  static UIDRef FrameWith(const UIDRef& doc, uint32 spreadLayer, double top, const std::string& text) {
    const UIDRef frame =
        CreateTextFrameInBounds(UIDRef(doc.GetDataBase(), UID(spreadLayer)), PMRect(-250, top, -189, top + 24), 1, kFalse, 12);
    if (text.empty()) return frame;
    InterfacePtr<ITextModelCmds> commands(GetFrameStory(frame), kTextModelCmdsIID);
    InterfacePtr<ICommand> insert(commands->InsertCmd(0, WideString(text.c_str())));
    EXPECT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
    host::SetFontFamily(GetFrameStory(frame), 0, static_cast<int32>(text.size()), "DejaVu Sans Mono");
    return frame;
  }
  // The last page's copy of a master's "flow" frame (64 of B, 14 of A).
  static UIDRef MasterFrameOn(const UIDRef& doc, int32 index) {
    InterfacePtr<IMasterItemUtils> masters(UtilsBoss::QueryUtils<IMasterItemUtils>());
    InterfacePtr<IHierarchy> page(doc.GetDataBase(), Page(doc, index), kHierarchyIID);
    InterfacePtr<ISpread> spread(doc.GetDataBase(), page->GetSpreadUID(), kSpreadIID);
    UIDList items(doc.GetDataBase());
    spread->GetItemsOnPage(spread->GetPageIndex(Page(doc, index)), &items);
    for (int32 i = 0; i < items.Length(); ++i)
      if (masters->GetOverriddenMasterItem(items.GetRef(i)) != kInvalidUID) return items.GetRef(i);
    return UIDRef();
  }
  XMLReference Import(const UIDRef& doc, const std::string& xml) {
    std::ofstream(Path("import.xml"), std::ios::binary | std::ios::trunc) << xml;
    ImportXmlFileIntoDocument(IDFile(PMString(Path("import.xml"))), doc);
    InterfacePtr<IXMLUtils> utils(UtilsBoss::QueryUtils<IXMLUtils>());
    return utils->GetRootElement(doc.GetDataBase());
  }
};

TEST_F(PostPublishTest, PageNumberVariablesListTheirMarkersPagesAcrossDocuments) {
  const UIDRef a = Open("a.xml", Fixture(kLetters));
  const UIDRef b = Open("b.xml", Fixture(kLetters));
  // B is numbered from 10: its pages are 10, 11 and 12.
  InterfacePtr<IPageList> bPages(b, kPageListIID);
  bPages->SetSection(UID(21), 10, PMString());
  AddVariable(a, "I_Index1", "old");
  AddVariable(a, "TOC_Intro", "old");
  AddVariable(a, "I_Empty", "old");
  AddVariable(a, "X_Other", "kept");
  AddVariable(b, "I_Index1", "B's own");
  // A: pages 3, 1 and 3 again, one marker in overset text; a marker of a longer name on page 2.
  Mark(a, 200, 25, "TI_Index1");
  Mark(a, 200, 2, "TI_Index1");
  Mark(a, 200, 27, "TI_Index1");
  Mark(a, 200, 32, "TI_Index1");
  Mark(a, 200, 12, "TI_Index10");
  Mark(a, 200, 15, "TTOC_Intro");
  Mark(a, 200, 5, "TX_Other");
  // B, listed first: pages 12 and 10.
  Mark(b, 200, 21, "TI_Index1");
  Mark(b, 200, 3, "TI_Index1");

  std::vector<int32> numbers;
  CollectVariablePageNumbers({b, a}, PMString("TI_Index1"), &numbers);
  EXPECT_EQ(numbers, (std::vector<int32>{10, 12, 1, 3, 3}));

  FillPageNumberVariables(PMString(), a, {b, a});
  EXPECT_EQ(Variable(a, "I_Index1"), u"1, 3, 10, 12");  // numeric order, each once
  EXPECT_EQ(Variable(a, "TOC_Intro"), u"2");
  EXPECT_EQ(Variable(a, "I_Empty"), u"");
  EXPECT_EQ(Variable(a, "X_Other"), u"kept");
  EXPECT_EQ(Variable(b, "I_Index1"), u"B's own");  // only the document given is filled
  EXPECT_EQ(Variable(a, "TI_Index1"), u"?");       // markers keep their text
  // Filling is no conversion: the instances stay.
  InterfacePtr<ITextModel> text(Story(a, 200), kTextModelIID);
  EXPECT_NE(text->GetAnchoredItem(25), kInvalidUID);
}

TEST_F(PostPublishTest, APageNumberWithASectionPrefixReadsAsZero) {
  const UIDRef a = Open("a.xml", Fixture(kLetters));
  InterfacePtr<IPageList> pages(a, kPageListIID);
  pages->SetSection(UID(41), 3, PMString("A-"));  // page 3 shows "A-3"
  AddVariable(a, "I_Prefixed", "");
  Mark(a, 200, 25, "TI_Prefixed");
  Mark(a, 200, 12, "TI_Prefixed");
  FillPageNumberVariables(PMString(), a, {a});
  EXPECT_EQ(Variable(a, "I_Prefixed"), u"0, 2");
}

TEST_F(PostPublishTest, IndexVariablesBecomeTheirTextAndOnlyThey) {
  const UIDRef a = Open("a.xml", Fixture(kLetters));
  AddVariable(a, "I_Index1", "3, 12");
  AddVariable(a, "I_Empty", "");
  AddVariable(a, "TOC_Intro", "7");
  // Replacements longer than their one character, one that removes its character, and a "TOC_"
  // instance between them that stays.
  Mark(a, 200, 2, "I_Index1");
  Mark(a, 200, 5, "I_Index1");
  Mark(a, 200, 7, "I_Empty");
  Mark(a, 200, 8, "TOC_Intro");
  Mark(a, 200, 9, "I_Index1");
  ConvertIndexVariables(PMString(), a);
  EXPECT_EQ(Text(Story(a, 200)), u"ab3, 12de3, 12g\uFFFC3, 12klmnopqrstuvwxyz012345678");
  InterfacePtr<ITextModel> text(Story(a, 200), kTextModelIID);
  InterfacePtr<ITextVariableInstance> kept(a.GetDataBase(), text->GetAnchoredItem(15), kTextVariableInstanceIID);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->GetVariableName().GetUTF16(), u"TOC_Intro");
  // One replace command per converted instance.
  EXPECT_EQ(host::GetJournal().OfClass(kReplaceTextCmdBoss).size(), 4u);
}

TEST_F(PostPublishTest, AStoryWhoseReplaceCommandCannotBeMadeKeepsItsInstances) {
  const UIDRef a = Open("a.xml", Fixture(kLetters));
  AddVariable(a, "I_Index1", "9");
  Mark(a, 200, 2, "I_Index1");
  host::FailCommandCreation(kReplaceTextCmdBoss);
  ConvertIndexVariables(PMString(), a);
  InterfacePtr<ITextModel> text(Story(a, 200), kTextModelIID);
  EXPECT_NE(text->GetAnchoredItem(2), kInvalidUID);
}

TEST_F(PostPublishTest, OverflowingFlowFramesOfTheLastPageGetOneNewPageEach) {
  const UIDRef a = Open("a.xml", Fixture(kLetters));  // story 200 overflows too, on "Layer 1"
  const std::string first(100, '1');                  // more than its frame and one master frame
  const UIDRef one = FrameWith(a, 43, -350, first);
  const UIDRef two = FrameWith(a, 43, -300, std::string(30, '2'));
  const UIDRef fits = FrameWith(a, 43, -250, "short");
  const UIDRef earlier = FrameWith(a, 33, -350, std::string(30, '3'));  // page 2: not the last page
  ProcessFlowFrames(PMString(), a);
  ASSERT_EQ(PageCount(a), 5);
  // Both new pages carry the master of the page that was last before them.
  EXPECT_EQ(MasterOf(a, 3), "B-Other");
  EXPECT_EQ(MasterOf(a, 4), "B-Other");
  EXPECT_EQ(Shows(MasterFrameOn(a, 3)), std::u16string(40, u'1'));  // threaded after the first frame
  EXPECT_EQ(Shows(MasterFrameOn(a, 4)), std::u16string(10, u'2'));
  EXPECT_EQ(Shows(one), std::u16string(20, u'1'));
  EXPECT_EQ(Shows(fits), u"short");
  EXPECT_EQ(Shows(two), std::u16string(20, u'2'));
  EXPECT_EQ(Shows(earlier), std::u16string(20, u'3'));
}

TEST_F(PostPublishTest, AFrameInsideItsThreadIsNotCutOutOfIt) {
  const UIDRef a = Open("a.xml", Fixture(kLetters));
  const UIDRef head = FrameWith(a, 43, -350, std::string(50, 'x'));
  const UIDRef tail = FrameWith(a, 43, -300, "");
  LinkTextFrames(head, tail);
  ProcessFlowFrames(PMString(), a);
  ASSERT_EQ(PageCount(a), 4);  // one page, for the thread's last frame
  EXPECT_EQ(Shows(head), std::u16string(20, u'x'));
  EXPECT_EQ(Shows(tail), std::u16string(20, u'x'));
  EXPECT_EQ(Shows(MasterFrameOn(a, 3)), std::u16string(10, u'x'));
}

TEST_F(PostPublishTest, FindChildElementSearchesDepthFirst) {
  const UIDRef a = Open("a.xml", Fixture(kLetters));
  const XMLReference root = Import(a,
                                   "<Document><Pages><Page><Flow Id='deep'/></Page></Pages><Flow Id='second'>"
                                   "<Flow Id='inner'/></Flow><flows Id='case'/></Document>");
  auto id = [](const XMLReference& element) {
    InterfacePtr<IIDXMLElement> xml(element.Instantiate());
    return xml ? PMString(xml->GetAttributeValue(WideString("Id"))).GetUTF8String() : std::string("<none>");
  };
  const struct {
    const char* tag;
    const char* found;
  } cases[] = {
      {"Flow", "deep"},       // the first child's subtree comes before the next child
      {"Page", ""},           // found below the first child
      {"flows", "case"},      // exact tags
      {"Missing", "<none>"},  // none: the invalid reference
      {"Document", "<none>"},  // the parent itself is not searched
  };
  for (const auto& c : cases) EXPECT_EQ(id(FindChildElement(root, WideString(c.tag))), c.found) << c.tag;
  EXPECT_FALSE(FindChildElement(XMLReference(), WideString("Flow")).IsValid());
  // From an inner element only its own descendants count.
  EXPECT_EQ(id(FindChildElement(FindChildElement(root, WideString("Pages")), WideString("Flow"))), "deep");
}

TEST_F(PostPublishTest, TablesOfContentsListTheHeadingsOfTheBookAndFlowOn) {
  const UIDRef content = Open("content.xml", Fixture(kHeadings));
  const UIDRef more = Open("more.xml", Fixture(kHeadings));
  const UIDRef toc = Open("toc.xml", kTocFixture);
  for (const UIDRef& doc : {content, more}) {
    InterfacePtr<ITextModelCmds> commands(Story(doc, 200), kTextModelCmdsIID);
    for (const auto& [start, length] : {std::pair<int32, int32>{0, 6}, {10, 9}, {21, 4}, {31, 7}}) {
      InterfacePtr<ICommand> heading(commands->ApplyParagraphStyleCmd(start, length, PMString("Heading")));
      ASSERT_EQ(CmdUtils::ProcessCommand(heading), kSuccess);
    }
    InterfacePtr<ICommand> body(commands->ApplyParagraphStyleCmd(19, 2, PMString("Body")));
    ASSERT_EQ(CmdUtils::ProcessCommand(body), kSuccess);
  }
  InterfacePtr<IPageList> morePages(more, kPageListIID);
  morePages->SetSection(UID(21), 10, PMString());
  // The book lists the table of contents first, then both documents.
  const IDFile bookFile(PMString(Path("book.indb")));
  const UIDRef book = CreateBook(bookFile);
  ASSERT_TRUE(book.GetDataBase());
  for (const UIDRef& doc : {toc, content, more}) AddDocumentToBook(bookFile, book, doc);
  Import(toc, "<Document Type='TableOfContents'><Flows><Flow MasterPrefix='A' MasterBase='Body'/></Flows></Document>");

  UpdateTocAndIndexDocuments(PMString(FileRootPath()), toc);
  // The book numbers its documents on (each on an odd page, its default order): the contents
  // follow the table of contents' page 1 on page 3; the section of "more" keeps its own start.
  const std::u16string lines = u"Intro\t3\rPart two\t4\rEnd\t5\rIntro\t10\rPart two\t11\rEnd\t12";
  EXPECT_EQ(Text(Story(toc, 300)), lines);
  // The first TOC style was told to list the book's documents, and the story now holds its table.
  InterfacePtr<ITOCStyleInfo> first(toc.GetDataBase(), UID(70), kTOCStyleInfoIID);
  EXPECT_TRUE(first->GetIncludeBookDocuments());
  InterfacePtr<ITOCData> data(Story(toc, 300), kTOCDataIID);
  EXPECT_EQ(data->GetTOCStyle(), UID(70));
  // 52 characters: the Flow's master continues the table on a new page.
  ASSERT_EQ(PageCount(toc), 2);
  EXPECT_EQ(MasterOf(toc, 1), "A-Body");
  EXPECT_EQ(Shows(MasterFrameOn(toc, 1)), lines.substr(40));
  const auto updates = host::GetJournal().OfClass(kUpdateTOCCmdBoss);
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_EQ(updates[0].result, kSuccess);
  CloseBook(book);
}

TEST_F(PostPublishTest, OnlyStoriesHoldingATableOfContentsAreGenerated) {
  const UIDRef toc = Open("toc.xml", kTocFixture);
  // Without a TOC entry for the story, or without its TOC data, nothing is generated.
  host::RemoveInterface(Story(toc, 300), kTOCDataIID);
  UpdateTocAndIndexDocuments(PMString(FileRootPath()), toc);
  EXPECT_EQ(Text(Story(toc, 300)), u"old table");
  EXPECT_TRUE(host::GetJournal().OfClass(kUpdateTOCCmdBoss).empty());
}

TEST_F(PostPublishTest, TheUpdateCommandRefusesWhatIsNoTableOfContents) {
  const UIDRef toc = Open("toc.xml", kTocFixture);
  InterfacePtr<IDocument> doc(toc, kDocumentIID);
  const struct {
    const char* what;
    bool replace;
    uint32 style;
    uint32 story;
  } cases[] = {
      {"a new table", false, 70, 300},
      {"no TOC style", true, 25, 300},
      {"a story that holds no table", true, 70, 100},
  };
  for (const auto& c : cases) {
    InterfacePtr<ICommand> update(CmdUtils::CreateCommand(kUpdateTOCCmdBoss));
    InterfacePtr<IBoolData> replace(update, kBoolDataIID);
    InterfacePtr<ITOCStyleCmdData> style(update, kTOCStyleCmdDataIID);
    InterfacePtr<IUIDData> story(update, kUIDDataIID);
    replace->Set(c.replace ? kTrue : kFalse);
    style->SetTOCStyle(UIDRef(toc.GetDataBase(), UID(c.style)));
    story->Set(Story(toc, c.story));
    update->SetItemList(UIDList(doc->GetDocWorkSpace()));
    EXPECT_EQ(CmdUtils::ProcessCommand(update), kFailure) << c.what;
  }
  EXPECT_EQ(Text(Story(toc, 300)), u"old table");
}


// A story in frames whose text begins with the text given; the null reference when none.
UIDRef StoryBeginning(const UIDRef& doc, const std::u16string& start) {
  InterfacePtr<IStoryList> stories(doc, kStoryListIID);
  for (int32 i = 0; stories && i < stories->GetStoryCount(); ++i) {
    const UIDRef story(doc.GetDataBase(), stories->GetNthStoryUID(i));
    InterfacePtr<ITextModel> text(story, kTextModelIID);
    InterfacePtr<IFrameList> frames(story, kFrameListIID);
    if (text && frames && frames->GetFrameCount() > 0 &&
        text->GetText(0, static_cast<int32>(start.size())).GetUTF16() == start)
      return story;
  }
  return UIDRef();
}

UIDRef OpenDocumentOf(const std::string& path) {
  InterfacePtr<IApplication> app(GetExecutionContextSession(), kApplicationIID);
  InterfacePtr<IDocumentList> list(app ? app->QueryDocumentList() : nullptr);
  IDocument* doc = list ? list->FindDoc(IDFile(PMString(path.c_str()))) : nullptr;
  return doc ? ::GetUIDRef(doc) : UIDRef();
}

// Two Books, each with a Dynamic document (a heading and an "I_" variable on page 1, its markers on
// pages 1 and 2) and a TableOfContents document opened from the TOC fixture; only the first Book
// converts its variables.
TEST_F(PostPublishTest, APublishingRunGeneratesTheTablesAndConvertsTheVariablesOfEachBook) {
  std::ofstream(Path("tocmaster.xml"), std::ios::binary) << kTocFixture;
  auto book = [](const std::string& name, const char* convert, const std::string& heading) {
    return "<Book CreateBook=\"True\" BookFilename=\"" + name + ".indb\" ConvertVars=\"" + convert + "\"><Documents>" +
           "<Document DocFilename=\"" + name + "-content.indd\"><Pages>"
           "<Page Number=\"1\"><TextFrame X=\"50\" Y=\"50\" Width=\"300\" Height=\"200\" Z-Index=\"0\">"
           "<ParagraphStyle Style=\"Heading\">" + heading + "</ParagraphStyle>"
           "<ParagraphStyle Style=\"Body\">see <InsertVar Name=\"I_Index1\" Value=\"?\"/> and "
           "<InsertVar Name=\"TI_Index1\" Value=\"*\"/></ParagraphStyle></TextFrame></Page>"
           "<Page Number=\"2\"><TextFrame X=\"50\" Y=\"50\" Width=\"300\" Height=\"200\" Z-Index=\"0\">"
           "<ParagraphStyle Style=\"Heading\">Details</ParagraphStyle>"
           "<ParagraphStyle Style=\"Body\"><InsertVar Name=\"TI_Index1\" Value=\"*\"/></ParagraphStyle>"
           "</TextFrame></Page></Pages></Document>"
           "<Document DocFilename=\"" + name + "-toc.indd\" MasterFilename=\"tocmaster.xml\" Type=\"TableOfContents\">"
           "<Flows><Flow MasterPrefix=\"A\" MasterBase=\"Body\"/></Flows></Document>"
           "</Documents></Book>";
  };
  std::ofstream(Path("publish.xml"), std::ios::binary)
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project RequestSender=\"1\"><Books>" +
             book("one", "True", "Intro") + book("two", "False", "Other") + "</Books></Project>";
  PublishLog log;
  PublishingRun run(&log);
  const std::string result =
      run.RunPublishingInstance(PMString(Path("publish.xml").c_str()), 0, PMString(), PMString(), 0).GetUTF8String();
  for (const char* name : {"one.indb", "one-content.indd", "one-toc.indd", "two.indb", "two-content.indd", "two-toc.indd"})
    EXPECT_NE(result.find(Path(name) + ";"), std::string::npos) << name << " in " << result;

  // Each table lists the headings of its own Book's documents.
  const UIDRef tocOne = OpenDocumentOf(Path("one-toc.indd"));
  const UIDRef tocTwo = OpenDocumentOf(Path("two-toc.indd"));
  ASSERT_TRUE(tocOne.IsValid() && tocTwo.IsValid());
  EXPECT_EQ(Text(Story(tocOne, 300)), u"Intro\t1\rDetails\t2");
  EXPECT_EQ(Text(Story(tocTwo, 300)), u"Other\t1\rDetails\t2");

  // Both Books fill the variable; only the first turns its instance into text.
  const UIDRef one = OpenDocumentOf(Path("one-content.indd"));
  const UIDRef two = OpenDocumentOf(Path("two-content.indd"));
  ASSERT_TRUE(one.IsValid() && two.IsValid());
  EXPECT_EQ(Variable(one, "I_Index1"), u"1, 2");
  EXPECT_EQ(Variable(two, "I_Index1"), u"1, 2");
  EXPECT_EQ(Text(StoryBeginning(one, u"Intro")), u"Intro\rsee 1, 2 and \uFFFC");
  EXPECT_EQ(Text(StoryBeginning(two, u"Other")), u"Other\rsee \uFFFC and \uFFFC");

  // The steps in the order of the loop, once per Book.
  std::vector<std::string> steps;
  for (const PMString& trace : log.Traces()) {
    const std::string line = trace.GetUTF8String();
    for (const char* step : {"Updating toc and indexes", "start of converting variables", "end of converting variables"})
      if (line.find(step) != std::string::npos) steps.push_back(step);
  }
  const std::vector<std::string> once = {"Updating toc and indexes", "start of converting variables",
                                         "end of converting variables"};
  std::vector<std::string> twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(steps, twice);
}

}  // namespace
