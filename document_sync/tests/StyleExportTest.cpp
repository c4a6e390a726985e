// The Styles element of real documents whose styles the styles reader made: the lists of a new
// document, a golden paragraph style, every kind read back into a second document and written
// again the same, a style edited by the reader, the based-on chain, and hostile names parsed back
// with pugixml.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

#include "CmdUtils.h"
#include "ICommand.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "IObjectStyles.h"
#include "IStyleAttributes.h"
#include "ITextStyles.h"
#include "document_builder/StylesReader.h"
#include "document_sync/StyleExport.h"
#include "page_builder/tests/BuilderFixture.h"

namespace {

// Drives styles XML through the reader into a live document and compares the text the exporter
// writes for it. Read parses the XML and applies it to the document; Styles then exports the same
// document, so a Read has to come before the Styles call that is to show it. Reads into one
// document add up: a second one edits the styles the first one made. Between cuts one list out of
// the export, and Workspace gives the object that the style manager lookup and the edit command
// need.
class StyleExportTest : public BuilderFixture {
 protected:
  void Read(const UIDRef& document, const std::string& styles) { ReadStyles(document, Import(styles)); }
  static std::string Styles(const UIDRef& document) { return ExportStyles(document).GetUTF8String(); }
  // The one style of the list element, as written.
  static std::string Between(const std::string& text, const std::string& from, const std::string& to) {
    // A missing start marker carries npos over into end, so either marker missing gives an empty
    // string. The search for the end begins after the start marker, and both markers are part of
    // the result.
    const size_t start = text.find(from);
    const size_t end = start == std::string::npos ? start : text.find(to, start + from.size());
    return end == std::string::npos ? std::string() : text.substr(start, end + to.size() - start);
  }
  // The paragraph style group manager is queried on the document's workspace, not on the document
  // itself, and the edit command takes the workspace as its item list.
  UIDRef Workspace(const UIDRef& document) const {
    return InterfacePtr<IDocument>(document, kDocumentIID)->GetDocWorkSpace();
  }
};

// All four list elements are written even with no style in them, in the order paragraph,
// character, table, cell.
const char* const kEmptyLists =
    "<Styles><ParagraphStyles></ParagraphStyles><CharacterStyles></CharacterStyles><TableStyles></TableStyles>"
    "<CellStyles></CellStyles></Styles>";

// Styles of every kind with values in most of the elements the reader knows.
const char* const kRichStyles =
    "<Styles><CharacterStyles><Style Stylename='Em'><FontStyle>Italic</FontStyle><Position>Superscript</Position>"
    "<Underline Weight='1.5' Color='Black'>On</Underline></Style></CharacterStyles>"
    "<ParagraphStyles><Style Stylename='Body'><FontSize>11</FontSize><LeftIndent>4</LeftIndent>"
    "<FirstLineIndent>-12</FirstLineIndent><HorizontalAlignment>justify left</HorizontalAlignment><Case>All</Case>"
    "<Tabs><Tab LeaderCount='2' Position='36' Alignment='2' AlignToChar='46'><Leader CharValue='46'/><Leader CharValue='32'/></Tab></Tabs>"
    "<BaselineShift>2</BaselineShift><Language>German</Language><FontColor>Black</FontColor>"
    "<Hyphenation Capitalized='True' Ladder='3' Mode='Manual'/><Keep FirstLines='2' StartParagraph='On Next Page'/>"
    "<Bullets BulletChar='A' Number='^#.' CharStyle='Em' StartAt='3'>Numbered</Bullets>"
    "<RuleAbove RuleOn='True' StrokeWeight='2' StrokeType='Dashed' Width='Text'/><Strikethrough Weight='1'>On</Strikethrough>"
    "</Style></ParagraphStyles>"
    "<TableStyles><Style Stylename='Grid'><BorderWeight>2</BorderWeight><BorderGapColor>Black</BorderGapColor>"
    "<SpaceBefore>4</SpaceBefore><RowStrokes FirstCount='1' FirstColor='Black' SkipLast='1'/>"
    "<Fills Pattern='Column' FirstCount='2' FirstTint='50'/></Style></TableStyles>"
    "<CellStyles><Style Stylename='Head'><InsetTop>3</InsetTop><VerticalJustification>Bottom</VerticalJustification>"
    "<FirstBaselineOffset>XHeight</FirstBaselineOffset><StrokeWeight Top='1.5'/><FillColor>Black</FillColor>"
    "<DiagnolLine>RightTop</DiagnolLine><DiagnolWeight>0.5</DiagnolWeight></Style></CellStyles></Styles>";

// Comparing the whole text means that a root style slipping into any list fails here, as does a
// list element left out for being empty.
TEST_F(StyleExportTest, ANewDocumentHasOnlyItsRootStyles) { EXPECT_EQ(Styles(fDoc.document), kEmptyLists); }

// Pins the element order, which is the exporter's own: the input gives Keep before Bullets and
// RuleAbove before Strikethrough, the export turns both round. Elements with attributes, such as
// Justification and RuleBelow, are written with empty values though the input lacks them, while a
// plain value the style does not set gets no element. Spacing counts too, as in the blank before
// the closing bracket of Bullets.
TEST_F(StyleExportTest, GoldenParagraphStyle) {
  Read(fDoc.document, kRichStyles);
  const std::string xml = Styles(fDoc.document);
  // Only the paragraph list is compared, so changes in how the other three kinds are written do
  // not touch this expectation.
  EXPECT_EQ(Between(xml, "<ParagraphStyles>", "</ParagraphStyles>"),
            R"(<ParagraphStyles><Style Stylename="Body"><FontSize>11</FontSize><LeftIndent>4</LeftIndent>)"
            R"(<FirstLineIndent>-12</FirstLineIndent><HorizontalAlignment>justify left</HorizontalAlignment><Case>All</Case>)"
            R"(<Tabs><Tab LeaderCount="2" Position="36" Alignment="2" AlignToChar="46"><Leader CharValue="46" />)"
            R"(<Leader CharValue="32" /></Tab></Tabs><BaselineShift>2</BaselineShift>)"
            R"(<Language><![CDATA[German]]></Language>)"
            R"(<Hyphenation Capitalized="True" Ladder="3" LastWord="" Limit="" Zone="" CrossColumn="" AfterFirst="" )"
            R"(BeforeLast="" ShortestWord="" Mode="Manual" />)"
            R"(<Justification WordspaceMin="" WordspaceMax="" WordspaceDes="" GlyphscaleMin="" GlyphscaleMax="" )"
            R"(GlyphscaleDes="" LetterspaceMin="" LetterspaceMax="" LetterspaceDes="" AutoLeading="" SingleWordJustification="" />)"
            R"(<CharacterColor FillTint="" FillOverprint="" StrokeColor="" StrokeTint="" StrokeOverprint="" StrokeWeight="" />)"
            R"(<FontColor>Black</FontColor>)"
            R"(<Bullets BulletChar="A" Number="^#." CharStyle="Em" StartAt="3" >Numbered</Bullets>)"
            R"(<Strikethrough Weight="1" Type="" Offset="" Color="" Tint="" StrokeOverprint="" GapColor="" GapTint="" )"
            R"(GapOverprint="">On</Strikethrough>)"
            R"(<RuleAbove RuleOn="True" StrokeWeight="2" StrokeType="Dashed" StrokeColor="" StrokeTint="" StrokeOverprint="" )"
            R"(GapColor="" GapTint="" GapOverprint="" Width="Text" Offset="" LeftIndent="" RightIndent="" KeepInFrame="" />)"
            R"(<RuleBelow RuleOn="" StrokeWeight="" StrokeType="" StrokeColor="" StrokeTint="" StrokeOverprint="" )"
            R"(GapColor="" GapTint="" GapOverprint="" Width="" Offset="" LeftIndent="" RightIndent="" />)"
            R"(<Keep FirstLines="2" LastLines="" KeepAllLines="" Together="" WithNext="" StartParagraph="On Next Page" />)"
            R"(</Style></ParagraphStyles>)");
}

// Equal exports alone would not show a value that was lost before the first export, so the test
// first looks for chosen values in that export and only then compares the documents.
TEST_F(StyleExportTest, EveryKindReadBackIntoAnotherDocumentWritesTheSame) {
  Read(fDoc.document, kRichStyles);
  const std::string first = Styles(fDoc.document);
  // Each fragment stands for a value given in kRichStyles. Some stop in the middle of an element,
  // as the Underline one does after Color, and leave its remaining attributes unchecked.
  for (const char* written : {R"(<Position>Superscript</Position>)", R"(<Underline Weight="1.5" Type="" Offset="" Color="Black")",
                              R"(<BorderWeight>2</BorderWeight><BorderGapColor>Black</BorderGapColor><SpaceBefore>4</SpaceBefore>)",
                              R"(<Fills Pattern="Column" FirstCount="2" FirstColor="" FirstTint="50")",
                              R"(<StrokeWeight Left="" Top="1.5" Right="" Bottom="" />)",
                              R"(<VerticalJustification>Bottom</VerticalJustification>)", R"(<FirstBaselineOffset>XHeight</FirstBaselineOffset>)",
                              R"(<DiagnolLine>RightTop</DiagnolLine><DiagnolWeight>0.5</DiagnolWeight>)"})
    EXPECT_NE(first.find(written), std::string::npos) << written << "\n" << first;
  // A fresh document holds none of these styles, so whatever it exports later can only have come
  // from the XML in first.
  const UIDRef second = host::NewTestDocument("Second").document;
  Read(second, first);
  // The reader gives every rule it reads a width ("Column" for none), so a rule without one comes
  // back as "Column"; everything else is written back as it was.
  const std::string again = Styles(second);
  // Must hold before the replacement below: with no such width in the first export, each one found
  // in the second was added by the reader, and blanking them all hides no real difference. Here
  // RuleAbove has "Text" and RuleBelow has an empty width, which is the one that comes back as
  // "Column".
  EXPECT_EQ(first.find(R"(Width="Column")"), std::string::npos);
  std::string widthless = again;
  // The search text is 15 characters long with its leading blank, which is the count given to
  // replace. The shorter replacement does not contain the search text, so searching again from the
  // same position moves on and the loop ends. The Pattern="Column" of Fills does not match.
  for (size_t at = widthless.find(R"( Width="Column")"); at != std::string::npos; at = widthless.find(R"( Width="Column")", at))
    widthless.replace(at, 15, R"( Width="")");
  EXPECT_EQ(widthless, first);
  // By now each rule read has a width, so the third export has to equal the second with no
  // replacement: after one pass the text no longer changes.
  const UIDRef third = host::NewTestDocument("Third").document;
  Read(third, again);
  EXPECT_EQ(Styles(third), again);
}

// A second Read with the same Stylename edits the existing Body. Its font size goes from 11 to 9
// and its left indent from 4 to 0, while the first line indent of -12, which the edit does not
// mention, has to stay.
TEST_F(StyleExportTest, AStyleEditedByTheReaderKeepsWhatTheEditLeaves) {
  Read(fDoc.document, kRichStyles);
  Read(fDoc.document, "<Styles><ParagraphStyles><Style Stylename='Body'><LeftIndent>0</LeftIndent>"
                      "<FontSize>9</FontSize></Style></ParagraphStyles></Styles>");
  const std::string body = Between(Styles(fDoc.document), "<ParagraphStyles>", "</ParagraphStyles>");
  // The two elements must be neighbours. In the golden text LeftIndent stands between them, so
  // this match also shows that it is gone from that place.
  EXPECT_NE(body.find("<FontSize>9</FontSize><FirstLineIndent>-12</FirstLineIndent>"), std::string::npos) << body;
  // The brackets matter: the rule elements carry a LeftIndent attribute, which a search for the
  // bare word would find.
  EXPECT_EQ(body.find("<LeftIndent>"), std::string::npos) << body;  // an indent of 0 is not written
}

// Parent has size 14 and indent 5, Child only size 8. Once Child is based on Parent, the parent's
// values are laid down first and the child's over them, giving size 8 and indent 5. Merged the
// other way round, Child would come out with size 14.
TEST_F(StyleExportTest, BasedOnChainIsMergedRootFirst) {
  Read(fDoc.document, "<Styles><ParagraphStyles><Style Stylename='Parent'><FontSize>14</FontSize><LeftIndent>5</LeftIndent></Style>"
                      "<Style Stylename='Child'><FontSize>8</FontSize></Style></ParagraphStyles></Styles>");
  // The styles XML used here names no parent, so the link is made by running the host's edit
  // command directly on the style that the reader made.
  InterfacePtr<IStyleGroupManager> styles(Workspace(fDoc.document), kParaStyleGroupManagerIID);
  const UID parent = styles->FindByName("Parent"), child = styles->FindByName("Child");
  const UIDRef childRef(fDoc.document.GetDataBase(), child);
  // The data of the style as it stands is the source for the fields that the edit is meant to
  // leave alone.
  InterfacePtr<INewStyleCmdData> present(childRef, kNewStyleCmdDataIID);
  InterfacePtr<IStyleAttributeList> own(childRef, kTextStyleAttributesIID);
  InterfacePtr<ICommand> edit(CmdUtils::CreateCommand(kEditTextStyleCmdBoss));
  InterfacePtr<IUIDData>(edit, kUIDDataIID)->Set(childRef);
  edit->SetItemList(UIDList(Workspace(fDoc.document)));
  InterfacePtr<INewStyleCmdData> info(edit, kNewStyleCmdDataIID);
  // The child's own attributes are handed to the command along with the new parent, so the edit
  // carries its size of 8. The unique_ptr owns the list and keeps it alive past ApplyAttributes
  // and the processing of the command.
  const std::unique_ptr<AttributeBossList> kept(own->CreateAttributeList());
  InterfacePtr<IStyleAttributeList>(edit, kTextStyleAttributesIID)->ApplyAttributes(kept.get());
  // Only the based-on style is new; next style, name and type are copied from the present data.
  // All of it has to be set before the command is processed.
  info->SetBasedOn(parent);
  info->SetNextStyle(present->GetNextStyle());
  info->SetName(present->GetName(), kFalse);
  info->SetStyleType(present->GetStyleType());
  ASSERT_EQ(CmdUtils::ProcessCommand(edit), kSuccess);
  const std::string xml = Styles(fDoc.document);
  EXPECT_NE(xml.find(R"(<Style Stylename="Child"><FontSize>8</FontSize><LeftIndent>5</LeftIndent>)"), std::string::npos) << xml;
  // The parent must keep its size of 14: merging for the child's export may not write into the
  // parent.
  EXPECT_NE(xml.find(R"(<Style Stylename="Parent"><FontSize>14</FontSize><LeftIndent>5</LeftIndent>)"), std::string::npos) << xml;
}

// The same four names are used in each of the four lists, so a style's name needs to be unique
// only within its kind.
TEST_F(StyleExportTest, HostileStyleNamesParseBack) {
  // The names are escaped as they stand in the input XML; the entry of plain at the same index is
  // what a parser must give back. For example, "&lt;C]]&gt;" has to return as "<C]]>", and the
  // character reference as its four UTF-8 bytes.
  const std::string names[] = {"A&amp;B", "&lt;C]]&gt;", "&quot;D&apos;", "E&#x1F600;"};
  const std::string plain[] = {"A&B", "<C]]>", "\"D'", "E\xF0\x9F\x98\x80"};
  std::string styles = "<Styles>";
  for (const char* list : {"ParagraphStyles", "CharacterStyles", "TableStyles", "CellStyles"}) {
    styles += std::string("<") + list + ">";
    for (const std::string& name : names) styles += "<Style Stylename=\"" + name + "\"/>";
    styles += std::string("</") + list + ">";
  }
  Read(fDoc.document, styles + "</Styles>");
  pugi::xml_document parsed;
  const std::string xml = Styles(fDoc.document);
  // Stops the test here, since lookups in a document that failed to parse would only add
  // misleading failures.
  ASSERT_TRUE(parsed.load_string(xml.c_str())) << xml;
  for (const char* list : {"ParagraphStyles", "CharacterStyles", "TableStyles", "CellStyles"}) {
    std::vector<std::string> read;
    for (pugi::xml_node style : parsed.child("Styles").child(list).children("Style")) read.push_back(style.attribute("Stylename").value());
    // Comparing whole vectors checks order and count as well as spelling, so a lost, doubled or
    // extra style fails.
    EXPECT_EQ(read, std::vector<std::string>(std::begin(plain), std::end(plain))) << list;
  }
}

}  // namespace
