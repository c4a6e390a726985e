// Story XML of text frames built by the page-content builder from publish XML: a golden story with
// every element the export writes, the same XML again after the reader builds it back, one Format
// per run of equal local overrides and overrides that switch a setting off, a hyperlink's own
// style, an empty inline text frame's paragraph style, hostile story texts and style names parsed back with pugixml,
// special characters, merged table cells, the row heights a host-made table's rows hold (none),
// inline objects, the item-list envelope and the sticky note's content.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "CmdUtils.h"
#include "ICommand.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "ISession.h"
#include "ITextAttributes.h"
#include "ITables.h"
#include "ITextModel.h"
#include "UtilsBoss.h"
#include "document_builder/StylesReader.h"
#include "document_sync/ItemListXml.h"
#include "document_sync/PageItemAttributeXml.h"
#include "document_sync/StoryExport.h"
#include "TestSupport.h"
#include "host/Session.h"
#include "page_builder/PageContentBuilder.h"
#include "page_builder/tests/BuilderFixture.h"

namespace {

class StoryExportTest : public BuilderFixture {
 protected:
  UIDRef Build(const std::string& element) {
    PageContentBuilder builder(kTrue, kFalse, PMString(fPublishFolder.c_str()));
    return builder.BuildPageItem(fDoc.document, Page(), ImportChild("<Page>" + element + "</Page>"));
  }
  UIDRef BuildFrame(const std::string& paragraphs) {
    return Build("<TextFrame X='10' Y='10' Width='150' Height='150'>" + paragraphs + "</TextFrame>");
  }
  static std::string Story(const UIDRef& frame) {
    PMString xml;
    GetFrameStoryXml(frame, xml);
    return xml.GetUTF8String();
  }
  static UIDRef StoryOf(const UIDRef& frame) {
    return InterfacePtr<ITextUtils>(UtilsBoss::QueryUtils<ITextUtils>())->GetStory(frame);
  }
  // An empty frame whose story gets the text in the paragraph style, through the host's commands.
  UIDRef FrameWithText(const std::u16string& text, const char* paragraphStyle = "Body") {
    const UIDRef frame = BuildFrame("");
    const UIDRef story = StoryOf(frame);
    InterfacePtr<ITextModelCmds> commands(story, kTextModelCmdsIID);
    InterfacePtr<ICommand> insert(commands->InsertCmd(0, WideString(text)));
    EXPECT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
    InterfacePtr<ICommand> style(commands->ApplyParagraphStyleCmd(0, static_cast<int32>(text.size()), PMString(paragraphStyle)));
    EXPECT_EQ(CmdUtils::ProcessCommand(style), kSuccess);
    return frame;
  }
  static void Apply(const UIDRef& frame, int32 start, int32 length, ClassID attribute, const char* value) {
    InterfacePtr<ITextModelCmds> commands(StoryOf(frame), kTextModelCmdsIID);
    InterfacePtr<ICommand> apply(commands->ApplyAttributeCmd(start, length, attribute.Get(), PMString(value)));
    EXPECT_EQ(CmdUtils::ProcessCommand(apply), kSuccess);
  }
  // The story XML as a pugixml document under one root; the parse must succeed.
  static void Parse(const std::string& xml, pugi::xml_document& document) {
    const pugi::xml_parse_result parsed = document.load_string(("<root>" + xml + "</root>").c_str());
    ASSERT_TRUE(parsed) << parsed.description() << "\n" << xml;
  }
  // The text of every CDATA section under the node, in document order.
  static std::string CData(const pugi::xml_node& node) {
    std::string text;
    for (pugi::xml_node child : node.children()) {
      if (child.type() == pugi::node_cdata) text += child.value();
      else if (child.type() == pugi::node_element) text += CData(child);
    }
    return text;
  }
  static std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
    return text;
  }
};

// Two paragraph styles, a character style, formatting that changes mid-run, a special character,
// a variable, a hyperlink, an inline image and a 2x2 table with a header row.
const char* const kEveryElement =
    "<ParagraphStyle Style='Head'>Title <CharacterStyle Style='Em'>emph</CharacterStyle> a"
    "<Format Bold='True'>bo</Format><Format Italic='True' FontSize='14'>it</Format>z</ParagraphStyle>"
    "<ParagraphStyle Style='Body'>x<SpecialCharacter Type='160'/>y<InsertVar Name='Price' Value='12 &amp; 3'/>"
    " see <HyperlinkTextSource URL='http://h/?a=1&amp;b=2' Name='L' Style='Em'>here</HyperlinkTextSource>."
    "<Inline Type='Graphic' Width='10' Height='5'><Image LowResSrc='pic.png'/></Inline>"
    "<Table HeaderRows='1' ColCount='2' RowCount='2'><Row><Cell><ParagraphStyle Style='Body'>h1</ParagraphStyle></Cell>"
    "<Cell><ParagraphStyle Style='Body'>h2</ParagraphStyle></Cell></Row><Row><Cell><ParagraphStyle Style='Body'>a</ParagraphStyle></Cell>"
    "<Cell><ParagraphStyle Style='Body'>b</ParagraphStyle></Cell></Row></Table>end</ParagraphStyle>";

TEST_F(StoryExportTest, GoldenStoryWithEveryElement) {
  host::WriteImageFile(fPublishFolder + "/pic.png", host::TestImage::kPng, 40, 20);
  const std::string xml = Replaced(Story(BuildFrame(kEveryElement)), fPublishFolder, "{publish}");
  const std::string row =
      R"(<Row RowMin="2" RowMax="200" RowHeight="AtLeast" StartRow="AnyWhere" KeepWithNext="False">)";
  const std::string cell = R"(<Cell CellStyle="" ColWidth="42.333333333333336" HorStradle="0" VerStradle="0">)";
  EXPECT_EQ(xml,
            R"(<ParagraphStyle Style="Head" Tag="p"><![CDATA[Title ]]><CharacterStyle Style="Em" Tag="span"><![CDATA[emph]]>)"
            R"(</CharacterStyle><![CDATA[ a]]><Format Bold="True" Italic="False"><![CDATA[bo]]></Format><![CDATA[]]>)"
            R"(<Format FontSize="14" Bold="False" Italic="True"><![CDATA[it]]></Format><![CDATA[z]]></ParagraphStyle>)"
            R"(<ParagraphStyle Style="Body" Tag="p"><![CDATA[x]]><SpecialCharacter Type="160" /><![CDATA[y]]>)"
            R"(<InsertVar Name="Price" Value="12 &amp; 3" /><![CDATA[ see ]]><HyperlinkTextSource Type="URL" )"
            R"(URL="http://h/?a=1&amp;b=2" Name="L" Style="Em"><![CDATA[here]]></HyperlinkTextSource><![CDATA[.]]>)"
            R"(<Inline Position="Inline" YOffset="0" XOffset="0" SpaceBefore="0" PreventManualPositioning="No" )"
            R"(RelativeToSpine="No" Alignment="Left" AnchObjPtHor="Left" AnchObjPtVer="Top" AnchPosPtHor="Left" )"
            R"(AnchPosPtVer="Top" XRelativeTo="TextFrame" YRelativeTo="Baseline" BottomTopBoundries="No" Type="Graphic" )"
            R"(Scaling="None" ReferencePoint="Center" CropAmount="0|0|0|0|" Width="10" Height="5" Opacity="100" )"
            R"(Transparency="Normal" Name="" ScriptLabel="" CornerRadius="0|0|0|0" )"
            R"(CornerType="None|None|None|None" StrokeType="" Stroke="" StrokeThickness="1" Rotation="0" Background="" )"
            R"(Skew="0" HorizontalScale="1" VerticalScale="1" ObjectStyle="[None]" ><Image  Width="14.11111111111111" )"
            R"(Height="7.055555555555555" X="0.000000000000001" Y="0" Name="" ScriptLabel="" LowResSrc="pic.png" )"
            R"(HighResSrc="" Rotation="0" Skew="0" HorizontalScale="1" VerticalScale="1" ObjectStyle="[None]" )"
            R"(QuorvaneMediaID="" WMode="0" WInvert="0" WOffset="0;0;0;0;0;" WIgnore="0" WSide="0" WCont="" /></Inline>)"
            R"(<![CDATA[]]><Table HeaderRows="1" FooterRows="0" ColCount="2" RowCount="2" TableStyle="" )"
            R"(RepeatHeader="OncePerFrame" RepeatFooter="OncePerFrame">)" +
                row + cell + R"(<ParagraphStyle Style="Body" Tag="p"><![CDATA[h1]]></ParagraphStyle></Cell>)" + cell +
                R"(<ParagraphStyle Style="Body" Tag="p"><![CDATA[h2]]></ParagraphStyle></Cell></Row>)" + row + cell +
                R"(<ParagraphStyle Style="Body" Tag="p"><![CDATA[a]]></ParagraphStyle></Cell>)" + cell +
                R"(<ParagraphStyle Style="Body" Tag="p"><![CDATA[b]]></ParagraphStyle></Cell></Row></Table>)"
                R"(<![CDATA[end]]></ParagraphStyle>)");
  pugi::xml_document parsed;
  Parse(xml, parsed);
  EXPECT_EQ(CData(parsed.child("root")), "Title emph aboitzxy see here.h1h2abend");
}

TEST_F(StoryExportTest, TheReaderBuildsTheSameStoryBackFromTheExport) {
  const std::string body =
      "<ParagraphStyle Style='Head'>T<CharacterStyle Style='Em'>e<Format Underline='True'>m</Format></CharacterStyle>"
      "<Format SuperScript='True' Track='20' Skew='5'>s</Format><Format Strike='True' ACaps='True' HScale='90'>c</Format>"
      "<SpecialCharacter Type='8212'/></ParagraphStyle>"
      "<ParagraphStyle Style='Body'><InsertVar Name='V' Value='&lt;v&gt;'/>"
      "<Table HeaderRows='1' ColCount='3' RowCount='2'><Row RowHeight='Exactly' KeepWithNext='True' StartRow='NextPage'>"
      "<Cell HorStradle='2'><ParagraphStyle Style='Body'>merged</ParagraphStyle></Cell></Row>"
      "<Row><Cell><ParagraphStyle Style='Body'>1</ParagraphStyle></Cell><Cell/><Cell>"
      "<ParagraphStyle Style='Body'>3</ParagraphStyle><ParagraphStyle Style='Head'>3b</ParagraphStyle></Cell></Row></Table>"
      "</ParagraphStyle>";
  const std::string first = Story(BuildFrame(body));
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(Story(BuildFrame(first)), first);
  // A cell merged over all three columns writes one Cell spanning 2 more and two empty ones.
  EXPECT_NE(first.find(R"(HorStradle="2" VerStradle="0"><ParagraphStyle Style="Body" Tag="p"><![CDATA[merged]]>)"
                       R"(</ParagraphStyle></Cell><Cell CellStyle="" ColWidth="42.333333333333336" HorStradle="0" VerStradle="0">)"
                       R"(</Cell><Cell CellStyle="" ColWidth="42.333333333333336" HorStradle="0" VerStradle="0"></Cell></Row>)"),
            std::string::npos)
      << first;
  EXPECT_NE(first.find(R"(RowHeight="Exactly" StartRow="NextPage" KeepWithNext="True")"), std::string::npos) << first;
  pugi::xml_document parsed;
  Parse(first, parsed);
}

// One Format element per run of equal local overrides, with the flags that the run overrides
// only; the reader puts each back on its own characters only.
TEST_F(StoryExportTest, OneFormatPerRunOfEqualOverrides) {
  const UIDRef frame = FrameWithText(u"abcdefg");
  Apply(frame, 1, 2, kTextAttrFontStyleBoss, "Bold");
  Apply(frame, 3, 2, kTextAttrFontStyleBoss, "Italic");
  Apply(frame, 3, 1, kTextAttrUnderlineBoss, "1");
  const std::string xml = Story(frame);
  EXPECT_EQ(xml, R"(<ParagraphStyle Style="Body" Tag="p"><![CDATA[a]]><Format Bold="True" Italic="False">)"
                 R"(<![CDATA[bc]]></Format><![CDATA[]]><Format Bold="False" Italic="True" Underline="True">)"
                 R"(<![CDATA[d]]></Format><![CDATA[]]><Format Bold="False" Italic="True"><![CDATA[e]]></Format>)"
                 R"(<![CDATA[fg]]></ParagraphStyle>)");
  const UIDRef again = BuildFrame(xml);
  InterfacePtr<ITextModel> original(StoryOf(frame), kTextModelIID), rebuilt(StoryOf(again), kTextModelIID);
  ASSERT_EQ(rebuilt->GetText(0, rebuilt->TotalLength()).GetUTF8String(), "abcdefg\r");
  for (int32 p = 0; p < 7; ++p) {
    std::map<uint32, std::string> a, b;
    for (const auto& pair : original->GetAttributesAt(p)) a[pair.first] = pair.second.GetUTF8String();
    for (const auto& pair : rebuilt->GetAttributesAt(p)) b[pair.first] = pair.second.GetUTF8String();
    EXPECT_EQ(a, b) << "position " << p;
  }
}

// A local override that takes back what the style sets is written "False", and a flag that the
// text does not override is not written at all: "False" written for every Format could not tell
// the two apart. The reader puts the overrides back.
TEST_F(StoryExportTest, OverridesThatSwitchASettingOffAreWrittenFalse) {
  const UIDRef frame = FrameWithText(u"abcdef");
  Apply(frame, 1, 2, kTextAttrFontStyleBoss, "Regular");
  Apply(frame, 1, 2, kTextAttrUnderlineBoss, "0");
  Apply(frame, 1, 2, kTextAttrPositionBoss, "0");
  Apply(frame, 1, 2, kTextAttrStrikethroughBoss, "0");
  Apply(frame, 1, 2, kTextAttrCapitalizationBoss, "0");
  Apply(frame, 3, 1, kTextAttrPointSizeBoss, "14");
  Apply(frame, 4, 1, kTextAttrFontStyleBoss, "Black");  // a bold face the reader makes for Bold
  const std::string xml = Story(frame);
  EXPECT_EQ(xml, R"(<ParagraphStyle Style="Body" Tag="p"><![CDATA[a]]><Format Bold="False" Italic="False" Underline="False" )"
                 R"(SuperScript="False" SubScript="False" Strike="False" ACaps="False" SCaps="False"><![CDATA[bc]]></Format>)"
                 R"(<![CDATA[]]><Format FontSize="14"><![CDATA[d]]></Format><![CDATA[]]><Format Bold="True" Italic="False">)"
                 R"(<![CDATA[e]]></Format><![CDATA[f]]></ParagraphStyle>)");
  const UIDRef again = BuildFrame(xml);
  InterfacePtr<ITextModel> original(StoryOf(frame), kTextModelIID), rebuilt(StoryOf(again), kTextModelIID);
  for (int32 p = 0; p < 4; ++p) EXPECT_EQ(rebuilt->GetAttributesAt(p), original->GetAttributesAt(p)) << "position " << p;
  EXPECT_EQ(rebuilt->GetAttributesAt(4)[kTextAttrFontStyleBoss.Get()], PMString("Bold"));
}

// A hyperlink's source is written with its own character style, also when it has none (as the
// root style, which reads back as none where an empty Style would read as "Hyperlink"): the run's
// style is the run's.
TEST_F(StoryExportTest, AHyperlinkSourceIsWrittenWithItsOwnStyle) {
  const std::string xml = Story(BuildFrame("<ParagraphStyle Style='Body'><CharacterStyle Style='Em'>x<HyperlinkTextSource "
                                           "URL='http://h/' Name='L'>here</HyperlinkTextSource></CharacterStyle></ParagraphStyle>"));
  EXPECT_NE(xml.find(R"(<HyperlinkTextSource Type="URL" URL="http://h/" Name="L" Style="[None]"><![CDATA[here]]>)"), std::string::npos)
      << xml;
  EXPECT_NE(xml.find(R"(<CharacterStyle Style="Em" Tag="span"><![CDATA[x]]></CharacterStyle>)"), std::string::npos) << xml;
}

// An inline text frame is written with the paragraph style of its story, also of an empty story,
// whose one empty paragraph is written in that style; an empty story in no paragraph style writes
// nothing.
TEST_F(StoryExportTest, AnEmptyInlineTextFrameKeepsItsParagraphStyle) {
  const std::string xml = Story(BuildFrame("<ParagraphStyle Style='Head'>h</ParagraphStyle><ParagraphStyle Style='Body'>a"
                                           "<Inline Type='Text' Width='40' Height='20' ParagraphStyle='Head'/>b</ParagraphStyle>"));
  EXPECT_NE(xml.find(R"(Type="Text" ParagraphStyle="Head" margin-left="0")"), std::string::npos) << xml;
  EXPECT_NE(xml.find(R"( ><ParagraphStyle Style="Head" Tag="p"></ParagraphStyle></Inline>)"), std::string::npos) << xml;
  EXPECT_EQ(Story(BuildFrame("")), "");
  EXPECT_EQ(Story(BuildFrame("<ParagraphStyle Style='Head'/>")), R"(<ParagraphStyle Style="Head" Tag="p"></ParagraphStyle>)");
}

TEST_F(StoryExportTest, HostileTextsStayInsideTheirSectionsAndParseBack) {
  const std::u16string text = u"a]]>b<c&d\u0001e\U0001F600f]]]>>g]]";
  const UIDRef frame = FrameWithText(text, "P<&\"]]>\u0002'");
  {
    InterfacePtr<ITextModelCmds> commands(StoryOf(frame), kTextModelCmdsIID);
    InterfacePtr<ICommand> style(commands->ApplyCharacterStyleCmd(0, 3, PMString("C&<]]>")));
    ASSERT_EQ(CmdUtils::ProcessCommand(style), kSuccess);
  }
  const std::string xml = Story(frame);
  // "]]>" inside one run splits the section; one across two runs is already split by the seam.
  EXPECT_NE(xml.find("<![CDATA[a]]]]></CharacterStyle><![CDATA[>b<c&d"), std::string::npos) << xml;
  EXPECT_NE(xml.find("f]]]]]><![CDATA[>>g]]]]></ParagraphStyle>"), std::string::npos) << xml;
  EXPECT_EQ(xml.find('\x01'), std::string::npos);
  EXPECT_EQ(xml.find('\x02'), std::string::npos);
  pugi::xml_document parsed;
  Parse(xml, parsed);
  const pugi::xml_node paragraph = parsed.child("root").child("ParagraphStyle");
  EXPECT_STREQ(paragraph.attribute("Style").value(), "P<&\"]]>'");
  EXPECT_STREQ(paragraph.child("CharacterStyle").attribute("Style").value(), "C&<]]>");
  EXPECT_EQ(CData(parsed.child("root")), "a]]>b<c&de\xF0\x9F\x98\x80" "f]]]>>g]]");
}

TEST_F(StoryExportTest, EachSpecialCharacterIsAnElementByItsCode) {
  const char16_t codes[] = {0x0003, 0x0007, 0x0008, 0x0009, 0x0018, 0x0019, 0x00A0, 0x00AD, 0x2001,
                            0x2002, 0x2003, 0x2007, 0x2008, 0x2009, 0x200A, 0x2011, 0x2013, 0x2014};
  for (char16_t code : codes) {
    const std::string xml = Story(FrameWithText(std::u16string(u"a") + code + u"b"));
    EXPECT_EQ(xml, R"(<ParagraphStyle Style="Body" Tag="p"><![CDATA[a]]><SpecialCharacter Type=")" +
                       std::to_string(code) + R"(" /><![CDATA[b]]></ParagraphStyle>)")
        << "U+" << std::hex << int(code);
  }
  // Neighbours of the special characters stay in the text; a control character XML does not allow
  // in text is an element by its code too, and the column break by the type the story reader
  // inserts it for.
  EXPECT_EQ(Story(FrameWithText(u"\u0002\u001D\u2015")),
            "<ParagraphStyle Style=\"Body\" Tag=\"p\"><![CDATA[]]><SpecialCharacter Type=\"2\" /><![CDATA[]]>"
            "<SpecialCharacter Type=\"1396927554\" /><![CDATA[\u2015]]></ParagraphStyle>");
}

// A table the host made holds no row heights: its rows are written without them, for the reader's
// defaults (written as the table's 10 points, the maximum capped a row typed into), and the text
// typed into its cell, which holds no paragraph style, in the root style, which reads back as
// none ("" reads as "Default").
TEST_F(StoryExportTest, ARowIsWrittenWithTheHeightsItHolds) {
  const UIDRef frame = FrameWithText(u"ab");
  InterfacePtr<ITableUtils> tables(UtilsBoss::QueryUtils<ITableUtils>());
  ASSERT_EQ(tables->InsertTable(StoryOf(frame), 1, 2, 1, 0, 0, 10.0, 10.0, kTableBoss, kInvalidUID), kSuccess);
  InterfacePtr<ITableModel> table(tables->GetTableAt(StoryOf(frame), 1), kTableModelIID);
  ASSERT_TRUE(table);
  ASSERT_TRUE(table->GetRowAttributes(0).empty() && table->GetRowAttributes(1).empty());
  InterfacePtr<ITextModelCmds> cell(table->GetCellTextRef(table->GetGridID(GridAddress{1, 0})), kTextModelCmdsIID);
  ASSERT_TRUE(cell);
  InterfacePtr<ICommand> type(cell->InsertCmd(0, WideString("typed")));
  ASSERT_EQ(CmdUtils::ProcessCommand(type), kSuccess);
  const std::string xml = Story(frame);
  const std::string row = R"(<Row RowHeight="AtLeast" StartRow="AnyWhere" KeepWithNext="False">)";
  const size_t first = xml.find(row);
  ASSERT_NE(first, std::string::npos) << xml;
  EXPECT_NE(xml.find(row, first + row.size()), std::string::npos) << "both rows\n" << xml;
  EXPECT_EQ(xml.find("RowMin"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("RowMax"), std::string::npos) << xml;
  EXPECT_NE(xml.find(R"(<ParagraphStyle Style="[No Paragraph Style]" Tag="p"><![CDATA[typed]]></ParagraphStyle>)"),
            std::string::npos)
      << xml;
}

TEST_F(StoryExportTest, InlineObjectsByKind) {
  host::WriteImageFile(fPublishFolder + "/pic.png", host::TestImage::kPng, 40, 20);
  struct Case {
    const char* inlineElement;
    std::vector<const char*> present, absent;
  };
  const Case cases[] = {
      // The frame's fitting is set with its image: an empty frame has none to write. Its Image
      // element has no source, as an empty frame's on a page.
      {"<Inline Type='Graphic' Width='10' Height='10' ReferencePoint='Top Right' CropAmount='1|2|3|4|'/>",
       {R"(Type="Graphic" Scaling="" ReferencePoint="" CropAmount="")", R"(<Image LowResSrc="" HighResSrc="" /></Inline>)"},
       {"LowResSrc=\"pic.png\""}},
      {"<Inline Type='Graphic' Width='10' Height='10' ReferencePoint='Top Right' CropAmount='1|2|3|4|'>"
       "<Image LowResSrc='pic.png' Width='8' Height='4' WMode='2' WOffset='1;1;1;1'/></Inline>",
       {R"(Type="Graphic" Scaling="None" ReferencePoint="Top right" CropAmount="1|2|3|4|")",
        R"(QuorvaneMediaID="" WMode="2" WInvert="0" WOffset="0;0;0;0;0;" WIgnore="0" WSide="0" WCont="" />)"},
       {}},
      {"<Inline Type='Ellipse' Width='10' Height='10' AnchPosPtVer='Bottom'/>",
       {R"(Type="Ellipse")", R"(AnchPosPtVer="Bottom")"}, {"<Image", "<ParagraphStyle Style=\"In\""}},
      {"<Inline Type='Text' Width='40' Height='20' NrOfColumns='2' ColumnGutter='4'>"
       "<ParagraphStyle Style='In'>inner<Inline Type='Rectangle' Width='5' Height='5'/></ParagraphStyle></Inline>",
       {R"(Type="Text" ParagraphStyle="In" margin-left="0")", R"(NrOfColumns="2")",
        R"(<ParagraphStyle Style="In" Tag="p"><![CDATA[inner]]><Inline Position="Inline")", R"(Type="Rectangle")"},
       {"<Image"}},
  };
  for (const Case& c : cases) {
    const std::string xml = Story(BuildFrame(std::string("<ParagraphStyle Style='Body'>a") + c.inlineElement + "</ParagraphStyle>"));
    for (const char* text : c.present) EXPECT_NE(xml.find(text), std::string::npos) << text << "\n" << xml;
    for (const char* text : c.absent) EXPECT_EQ(xml.find(text), std::string::npos) << text << "\n" << xml;
    // Alignment and the object's horizontal point are the same setting.
    EXPECT_NE(xml.find(R"(Alignment="Left" AnchObjPtHor="Left")"), std::string::npos) << xml;
    pugi::xml_document parsed;
    Parse(xml, parsed);
  }
}

TEST_F(StoryExportTest, ListStylesTagTheirParagraphs) {
  ReadStyles(fDoc.document, Import("<Styles><ParagraphStyles><Style Stylename='Dots'><Bullets BulletChar='8226'>Bulleted</Bullets>"
                                   "</Style><Style Stylename='Steps'><Bullets>Numbered</Bullets></Style></ParagraphStyles></Styles>"));
  const std::string xml = Story(BuildFrame("<ParagraphStyle Style='Dots'>a</ParagraphStyle><ParagraphStyle Style='Steps'>b"
                                           "</ParagraphStyle><ParagraphStyle Style='Plain'>c</ParagraphStyle>"));
  EXPECT_EQ(xml, R"(<ParagraphStyle Style="Dots" Tag="ul"><![CDATA[a]]></ParagraphStyle><ParagraphStyle Style="Steps" Tag="ol">)"
                 R"(<![CDATA[b]]></ParagraphStyle><ParagraphStyle Style="Plain" Tag="p"><![CDATA[c]]></ParagraphStyle>)");
}

TEST_F(StoryExportTest, FramesThatWriteNothing) {
  // An empty story, a graphic frame, and a frame after the first of its thread.
  EXPECT_EQ(Story(BuildFrame("")), "");
  EXPECT_EQ(Story(Build("<ImageFrame X='10' Y='10' Width='50' Height='50'/>")), "");
  const UIDRef head = FrameWithText(u"one two three");
  const UIDRef next = BuildFrame("");
  ASSERT_EQ(InterfacePtr<ITextUtils>(UtilsBoss::QueryUtils<ITextUtils>())->LinkFrames(head, next), kSuccess);
  EXPECT_EQ(Story(next), "");
  EXPECT_EQ(Story(head), R"(<ParagraphStyle Style="Body" Tag="p"><![CDATA[one two three]]></ParagraphStyle>)");
  // Without a front document the caller's text stays.
  InterfacePtr<IDocumentUtils> documents(UtilsBoss::QueryUtils<IDocumentUtils>());
  ASSERT_EQ(documents->CloseDocument(fDoc.document), kSuccess);
  PMString kept("kept");
  GetFrameStoryXml(head, kept);
  EXPECT_EQ(kept.GetUTF8String(), "kept");
}

TEST_F(StoryExportTest, ItemListEnvelopeAndStickyNoteContent) {
  EXPECT_EQ(MakeItemListXml({{PMString("12"), PMString("<attrs></attrs>")}, {PMString("a&\"b\u0001"), PMString("x")}})
                .GetUTF8String(),
            R"(<Items><Item itemId="12"><attrs></attrs></Item><Item itemId="a&amp;&quot;b">x</Item></Items>)");
  EXPECT_EQ(MakeItemListXml({}).GetUTF8String(), "<Items></Items>");

  const UIDRef note = Build(R"(<StickyNote X="50.8" Y="25.4" Width="76.2" Height="25.4"/>)");
  ASSERT_TRUE(note.IsValid());
  InterfacePtr<ITextModelCmds> commands(StoryOf(note), kTextModelCmdsIID);
  InterfacePtr<ICommand> insert(commands->InsertCmd(0, WideString("note & text")));
  ASSERT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
  const std::string xml = ExportAttrsForKind(note, "P_StickyNote", "").GetUTF8String();
  const std::string content = R"(<attr name="Content" value="">)" + Story(note) + "</attr></attrs>";
  EXPECT_NE(Story(note).find("<![CDATA[note & text]]>"), std::string::npos);
  EXPECT_EQ(xml.substr(xml.size() - content.size()), content);
}

TEST_F(StoryExportTest, AStickyNoteExportsTheParagraphsItWasBuiltWithAlsoFromADocumentNotInFront) {
  const UIDRef note = Build(R"(<StickyNote X="50.8" Y="25.4" Width="76.2" Height="25.4">)"
                            R"(<ParagraphStyle Style="Note">Call the printer</ParagraphStyle></StickyNote>)");
  ASSERT_TRUE(note.IsValid());
  const std::string story = R"(<ParagraphStyle Style="Note" Tag="p"><![CDATA[Call the printer]]></ParagraphStyle>)";
  const std::string content = R"(<attr name="Content" value="">)" + story + "</attr></attrs>";
  std::string xml = ExportAttrsForKind(note, "P_StickyNote", "").GetUTF8String();
  EXPECT_EQ(xml.substr(xml.size() - std::min(xml.size(), content.size())), content) << xml;
  // Another document in front: the note's content still comes from the note's own document.
  const host::TestDocument other = host::NewTestDocument("Other", 1, 1, 500, 700);
  ISession* session = GetExecutionContextSession();
  ASSERT_EQ(::GetUIDRef(session->GetActiveContext()->GetContextDocument()), other.document);
  xml = ExportAttrsForKind(note, "P_StickyNote", "").GetUTF8String();
  EXPECT_EQ(xml.substr(xml.size() - std::min(xml.size(), content.size())), content) << xml;
  // And with no document in front at all (a session whose front window shows no document).
  host::SetActiveContext(nullptr, nullptr);
  xml = ExportAttrsForKind(note, "P_StickyNote", "").GetUTF8String();
  EXPECT_EQ(xml.substr(xml.size() - std::min(xml.size(), content.size())), content) << xml;
}

}  // namespace
