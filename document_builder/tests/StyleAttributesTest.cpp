// The attribute builders of paragraph and character, cell and table styles: one Style element
// child at a time, read into an attribute list.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "IColor.h"
#include "IGraphicAttributeUtils.h"
#include "IObjectStyles.h"
#include "ITextStyles.h"
#include "ReaderFixture.h"
#include "document_builder/StyleAttributeBuilders.h"
#include "document_builder/StyleAttributeValues.h"

namespace {

using Values = std::map<uint32, std::string>;

// Selects the function that Build runs. Paragraph and character styles share kText, as one builder
// reads the elements of both.
enum class Builder { kText, kCell, kTable };

// One row of a table-driven test. The expected map is compared whole, so an attribute the row does
// not list fails it just as a wrong value does, and an empty map demands that the builder add
// nothing at all.
struct AttributeCase {
  Builder builder;
  // Pasted unescaped between the Style tags, so it has to be well-formed XML by itself; an empty
  // string gives a Style without children.
  const char* children;  // of the Style element
  // Keyed by attribute class, so the order in which a row lists its attributes does not matter.
  // The values are in the form AttributeValues prints, with the interface number in hexadecimal
  // before the colon.
  Values expected;       // "$Name" stands for the UID of a swatch, stroke style or character style
};

class StyleAttributesTest : public ReaderFixture {
 protected:
  // Imports the children inside a Style element, lets one builder fill a new list and returns that
  // list as text. The list starts empty on each call, but the document is the fixture's: a swatch,
  // font or language that one call adds is still there for the next call in the same test.
  Values Build(Builder builder, const std::string& children) {
    const XMLReference style = Root("<Style Stylename='S'>" + children + "</Style>");
    AttributeBossList list;
    // There is no default branch, so an enumerator added to Builder without a case here would
    // leave the list empty, and rows expecting {} would pass without running a builder.
    switch (builder) {
      case Builder::kText: BuildTextStyleAttributes(fDoc.document, style, list); break;
      case Builder::kCell: BuildCellStyleAttributes(fDoc.document, style, list); break;
      case Builder::kTable: BuildTableStyleAttributes(fDoc.document, style, list); break;
    }
    return AttributeValues(list);
  }
  // "$Black" -> the UID of the swatch Black (or the stroke style, or the character style).
  std::string Resolve(std::string text) const {
    // Each search starts again at the front. That ends because the replacement is decimal digits,
    // which hold no further '$'.
    for (size_t at = text.find('$'); at != std::string::npos; at = text.find('$')) {
      // A name runs to the next space or to the end of the text, so a name that contains a space
      // cannot be written this way. In "1B01:uid $Black" the '$' is at 9 and end stops at 15,
      // which makes the name the five characters from 10.
      size_t end = at + 1;
      while (end < text.size() && text[end] != ' ') ++end;
      const PMString name(text.substr(at + 1, end - at - 1));
      InterfacePtr<ISwatchList> swatches(Workspace(), kSwatchListIID);
      InterfacePtr<IStrokeStyleUtils> utils(UtilsBoss::QueryUtils<IStrokeStyleUtils>());
      InterfacePtr<IStrokeStyleList> strokes(utils->QueryStrokeStyleList(DB()));
      InterfacePtr<IStyleGroupManager> characters(Workspace(), kCharStyleGroupManagerIID);
      // The order decides when a name exists in more than one list: a swatch wins over a stroke
      // style, and a stroke style over a character style. If no list has the name, the number of
      // kInvalidUID goes into the text and no failure is raised here.
      UID uid = swatches->FindSwatch(name);
      if (uid == kInvalidUID) uid = strokes->FindStrokeStyle(name);
      if (uid == kInvalidUID) uid = characters->FindByName(name);
      text.replace(at, end - at, std::to_string(uid.Get()));
    }
    return text;
  }
  // Runs the rows in order against the same document, so what an earlier row adds to it is visible
  // to later ones. A mismatch does not stop the loop, and the trace puts the row's XML into the
  // failure message.
  void RunCases(const std::vector<AttributeCase>& cases) {
    for (const AttributeCase& c : cases) {
      SCOPED_TRACE(c.children);
      Values expected;
      // The names are resolved before the row is built, so "$Name" can only refer to something the
      // document has by then, not to something this row's own build creates.
      for (const auto& [cls, value] : c.expected) expected[cls] = Resolve(value);
      EXPECT_EQ(Build(c.builder, c.children), expected);
    }
  }
  // Gives the expected text of a stroke type attribute without its interface prefix, which the
  // caller adds: "1B6E:" for text, "B626:" for cells and tables. "$Name" is not enough for these,
  // since the text holds the stroke's type class as well as its UID.
  std::string StrokeType(const char* name) const {
    InterfacePtr<IStrokeStyleUtils> utils(UtilsBoss::QueryUtils<IStrokeStyleUtils>());
    InterfacePtr<IStrokeStyleList> strokes(utils->QueryStrokeStyleList(DB()));
    const UID uid = strokes->FindStrokeStyle(PMString(name));
    return "type " + std::to_string(strokes->GetStrokeTypeClass(uid).Get()) + " uid " + std::to_string(uid.Get());
  }
};

// The enumerations differ in what they do with a text they do not know. Case and Position add
// their attribute with 0, so "all" gives 0 where "All" gives 2. HorizontalAlignment adds nothing,
// and it matches case exactly: "center" gives 1, "Center" no attribute.
TEST_F(StyleAttributesTest, TextElementsAndTheirEnumerations) {
  // Empty texts differ by element too: an empty FontStyle is kept as an empty string and an empty
  // Case gives 0, but an empty BalanceLines is skipped, though "yes" there reads as false.
  RunCases({
      {Builder::kText, "<FontSize>12.5</FontSize><SkewAngle>-3</SkewAngle>", {{0x1B03, "1B06:12.5"}, {0x1B4B, "1B06:-3"}}},
      {Builder::kText, "<FontStyle>Bold Italic</FontStyle>", {{0x1B02, "1B0D:\"Bold Italic\""}}},
      {Builder::kText, "<FontStyle></FontStyle>", {{0x1B02, "1B0D:\"\""}}},
      {Builder::kText, "<FontColor>Black</FontColor>", {{0x1B01, "1B01:uid $Black"}}},
      {Builder::kText, "<Case>All</Case>", {{0x1B11, "1B0C:2"}}},
      {Builder::kText, "<Case>SmallEverything</Case>", {{0x1B11, "1B0C:3"}}},
      {Builder::kText, "<Case>all</Case>", {{0x1B11, "1B0C:0"}}},
      {Builder::kText, "<Case></Case>", {{0x1B11, "1B0C:0"}}},
      {Builder::kText, "<Position>Denominator</Position>", {{0x1B3C, "1B0F:6"}}},
      {Builder::kText, "<Position>superscript</Position>", {{0x1B3C, "1B0F:0"}}},
      {Builder::kText, "<HorizontalAlignment>center</HorizontalAlignment>", {{0x1B7E, "1B09:1"}}},
      {Builder::kText, "<HorizontalAlignment>away from spine</HorizontalAlignment>", {{0x1B7E, "1B09:9"}}},
      {Builder::kText, "<BulletAlignment>towards spine</BulletAlignment><NumberAlignment>justify right</NumberAlignment>",
       {{0x1A421, "1B09:8"}, {0x1A422, "1B09:6"}}},
      {Builder::kText, "<HorizontalAlignment>Center</HorizontalAlignment>", {}},
      {Builder::kText, "<HorizontalAlignment>Justify Full</HorizontalAlignment>", {}},
      {Builder::kText, "<BalanceLines>TRUE</BalanceLines>", {{0x1B73, "1B02:1"}}},
      {Builder::kText, "<BalanceLines>yes</BalanceLines>", {{0x1B73, "1B02:0"}}},
      {Builder::kText, "<BalanceLines></BalanceLines>", {}},
      // A character style takes paragraph attributes like a paragraph style; unknown elements
      // are skipped.
      {Builder::kText, "<LeftIndent>2</LeftIndent><Unknown>1</Unknown>", {{0x1B16, "1B06:2"}}},
  });
}

// Leaving an attribute out is not the same as setting it to zero, so these rows expect an empty
// map. The exception is Clipping, whose empty text yields a 0, unlike the empty BalanceLines of a
// text style.
TEST_F(StyleAttributesTest, ValuesTheHostCannotResolveAreLeftOut) {
  RunCases({
      // Empty reals, also those always converted, and empty colours add nothing.
      {Builder::kText, "<FontSize></FontSize><LineHeight></LineHeight><HorizontalScale></HorizontalScale>", {}},
      {Builder::kText, "<FontColor></FontColor><FontFamily></FontFamily>", {}},
      {Builder::kCell, "<FillColor></FillColor><InsetTop></InsetTop><StrokeColor Left=''></StrokeColor>", {}},
      {Builder::kTable, "<BorderColor></BorderColor><BorderWeight></BorderWeight><SpaceBefore></SpaceBefore>", {}},
      {Builder::kTable, "<BorderType>Wavy</BorderType><RowStrokes FirstType='Wavy' FirstColor=''/>", {}},
      {Builder::kText, "<Language>Klingon</Language>", {}},
      // Booleans read false for any other text, also the empty one.
      {Builder::kCell, "<Clipping></Clipping>", {{0xB6DE, "B648:0"}}},
  });
}

// The attribute holds the UID of a family in the document, not a name. A family that is not
// installed gets such a UID as well, but is flagged missing and has no styles.
TEST_F(StyleAttributesTest, FontFamiliesAreTheDocumentsAndMarkedMissingWhenNotInstalled) {
  const Values values = Build(Builder::kText, "<FontFamily>Times</FontFamily>");
  InterfacePtr<IDocFontMgr> fonts(Workspace(), kDocFontMgrIID);
  const UID times = fonts->GetFontFamilyUID(PMString("Times"), 0);
  // Has to stop the test: were both the lookup and the attribute to hold the invalid UID, the
  // comparison below would still succeed.
  ASSERT_NE(times, kInvalidUID);
  EXPECT_EQ(values, (Values{{0x1B2B, "1B01:uid " + std::to_string(times.Get())}}));
  EXPECT_FALSE(fonts->IsFamilyMissing(times));
  EXPECT_FALSE(fonts->GetFamilyStyles(times).empty());
  // Called for its effect on the document's fonts; the returned values are not needed.
  Build(Builder::kText, "<FontFamily>Nowhere Sans</FontFamily>");
  const UID nowhere = fonts->GetFontFamilyUID(PMString("Nowhere Sans"), 0);
  EXPECT_TRUE(fonts->IsFamilyMissing(nowhere));
  EXPECT_TRUE(fonts->GetFamilyStyles(nowhere).empty());
}

TEST_F(StyleAttributesTest, AColourNameTheDocumentLacksAddsNothingAndIsReportedWhileAFontIsKeptByName) {
  InterfacePtr<ISwatchList> swatches(Workspace(), kSwatchListIID);
  // Taken before the first build, so that a swatch made under whatever name shows up as a changed
  // count later on.
  const int32 swatchesBefore = swatches->GetSwatchCount();
  std::vector<PMString> reports;
  Values values;
  {
    // Reports are collected while this object is in scope. The builds inside the braces append to
    // the vector; the ones after the closing brace leave it at four entries.
    StyleValueReport report(&reports);
    // The name set here is the one the messages quote, so it has to be set before the builds that
    // report.
    StyleValueReport::SetStyle(PMString("Caption"));
    values = Build(Builder::kText, "<FontColor>Nowhere Blue</FontColor><FontFamily>NoSuchFont</FontFamily>");
    EXPECT_EQ(Build(Builder::kCell, "<FillColor>Nowhere Blue</FillColor><StrokeColor>Nowhere Blue</StrokeColor>"),
              Values{});
    EXPECT_EQ(Build(Builder::kTable, "<BorderColor>Nowhere Blue</BorderColor>"), Values{});
  }
  // The font is kept by its name, marked missing for the missing-fonts report; the colour name
  // made no swatch, and every attribute that named it is left out.
  InterfacePtr<IDocFontMgr> fonts(Workspace(), kDocFontMgrIID);
  const UID family = fonts->GetFontFamilyUID(PMString("NoSuchFont"), 0);
  // Checked before the UID is used, since an invalid one on both sides would make the comparison
  // of the values meaningless.
  ASSERT_NE(family, kInvalidUID);
  EXPECT_TRUE(fonts->IsFamilyMissing(family));
  EXPECT_EQ(values, (Values{{0x1B2B, "1B01:uid " + std::to_string(family.Get())}}));
  EXPECT_EQ(swatches->GetSwatchCount(), swatchesBefore);
  EXPECT_EQ(swatches->FindSwatch(PMString("Nowhere Blue")), kInvalidUID);
  // The text colour, the cell fill, the cell edges (one text for the four) and the table border.
  ASSERT_EQ(reports.size(), 4u);
  // The first entry comes from the text colour, as that build ran first.
  EXPECT_EQ(reports[0].GetUTF8String(),
            "Style \"Caption\": the document has no swatch named \"Nowhere Blue\"; the colour is not set.");
  // Without a report nothing is reported and still nothing is made; colour texts that give their
  // colour still make it.
  EXPECT_EQ(Build(Builder::kText, "<FontColor>Nowhere Blue</FontColor>"), Values{});
  EXPECT_EQ(reports.size(), 4u);
  // Only the number of attributes is compared, because the UID of the swatch made for this colour
  // is not known beforehand.
  EXPECT_EQ(Build(Builder::kText, "<FontColor>#00FF00</FontColor>").size(), 1u);
}

// A language attribute refers to an entry in the document's language list. "English: USA" is there
// from the start and leaves the count alone; "German" has to be added before its UID can be used,
// which raises the count by one.
TEST_F(StyleAttributesTest, ALanguageTheApplicationKnowsIsAddedToTheDocumentFirst) {
  InterfacePtr<ILanguageList> languages(Workspace(), kLanguageListIID);
  const int32 before = languages->GetLanguageCount();
  const Values english = Build(Builder::kText, "<Language>English: USA</Language>");
  EXPECT_EQ(languages->GetLanguageCount(), before);
  const Values german = Build(Builder::kText, "<Language>German</Language>");
  ASSERT_EQ(languages->GetLanguageCount(), before + 1);
  // Looked up after the build, as the document has no UID for this language until then.
  const UID added = languages->FindLanguage(PMString("German"));
  EXPECT_EQ(german, (Values{{0x1B1D, "1B01:uid " + std::to_string(added.Get())}}));
  EXPECT_EQ(english, (Values{{0x1B1D, "1B01:uid " + std::to_string(languages->FindLanguage(PMString("English: USA")).Get())}}));
  // One command for two languages shows that the one already present was not added again.
  ASSERT_EQ(host::GetJournal().OfClass(kAddLanguageCmdBoss).size(), 1u);
  // By now the document has the language, so this build finds it and the journal still holds the
  // single command.
  Build(Builder::kText, "<Language>German</Language>");
  EXPECT_EQ(host::GetJournal().OfClass(kAddLanguageCmdBoss).size(), 1u);
}

// BulletChar is read in two ways. With Bulleted it is a decimal number, '8226' giving 8226, and 1
// is used when it is absent. With Numbered it picks a numbering format: '01', 'I', 'i', 'A' and
// 'a' each have their own value, while an absent or unknown one such as 'iv' gives 107639. The
// element text must match exactly, so "bulleted" adds nothing.
TEST_F(StyleAttributesTest, BulletsAndNumbering) {
  // CharStyle='Nobody' does not drop the attribute: it is expected to hold the UID found for
  // "[None]".
  RunCases({
      {Builder::kText, "<Bullets>Bulleted</Bullets>", {{0x1A401, "1A401:1"}, {0x1A406, "1A403:1"}}},
      {Builder::kText, "<Bullets BulletChar='8226' TextAfter='^t' CharStyle='Nobody'>Bulleted</Bullets>",
       {{0x1A401, "1A401:1"}, {0x1A406, "1A403:8226"}, {0x1A424, "1B08:\"^t\""}, {0x1A41F, "1B01:uid $[None]"}}},
      {Builder::kText, "<Bullets>bulleted</Bullets>", {}},
      {Builder::kText, "<Bullets></Bullets>", {}},
      {Builder::kText, "<Bullets>Numbered</Bullets>", {{0x1A401, "1A401:2"}, {0x1A40B, "1A400:107639"}}},
      {Builder::kText, "<Bullets BulletChar='01' StartAt='5' ContinueFromPrevious='true' Number='^#.'>Numbered</Bullets>",
       {{0x1A401, "1A401:2"}, {0x1A40B, "1A400:107671"}, {0x1A423, "1B08:\"^#.\""}, {0x1A419, "1B02:1"}, {0x1A407, "1B04:5"}}},
      {Builder::kText, "<Bullets BulletChar='I'>Numbered</Bullets>", {{0x1A401, "1A401:2"}, {0x1A40B, "1A400:107640"}}},
      {Builder::kText, "<Bullets BulletChar='i'>Numbered</Bullets>", {{0x1A401, "1A401:2"}, {0x1A40B, "1A400:107641"}}},
      {Builder::kText, "<Bullets BulletChar='A'>Numbered</Bullets>", {{0x1A401, "1A401:2"}, {0x1A40B, "1A400:107642"}}},
      {Builder::kText, "<Bullets BulletChar='a'>Numbered</Bullets>", {{0x1A401, "1A401:2"}, {0x1A40B, "1A400:107643"}}},
      {Builder::kText, "<Bullets BulletChar='iv'>Numbered</Bullets>", {{0x1A401, "1A401:2"}, {0x1A40B, "1A400:107639"}}},
  });
}

// Hyphenate and Hyphenation both write class 0x1B1F, one from its text and the other from Mode. An
// empty Hyphenate gives 3, the same as "Algorithm". An attribute left empty, like ShortestWord='',
// adds nothing, but an unknown StartParagraph still adds its class with 0.
TEST_F(StyleAttributesTest, HyphenationJustificationKeepAndCharacterColour) {
  RunCases({
      {Builder::kText, "<Hyphenate></Hyphenate>", {{0x1B1F, "1B0B:3"}}},
      {Builder::kText, "<Hyphenate>Dictionary</Hyphenate>", {{0x1B1F, "1B0B:2"}}},
      {Builder::kText, "<Hyphenate>Algorithm</Hyphenate>", {{0x1B1F, "1B0B:3"}}},
      {Builder::kText, "<Hyphenation Mode='manual' Ladder='2' Zone='36' Capitalized='True' ShortestWord=''/>",
       {{0x1B1F, "1B0B:1"}, {0x1B14, "1B07:2"}, {0x1B25, "1B06:36"}, {0x1B22, "1B02:1"}}},
      {Builder::kText, "<Hyphenation Mode='off'/>", {{0x1B1F, "1B0B:0"}}},
      {Builder::kText, "<Justification WordspaceMin='80' SingleWordJustification='left'/>",
       {{0x1B2F, "1B06:80"}, {0x1B6B, "1B09:0"}}},
      {Builder::kText, "<Keep StartParagraph='on next odd page' FirstLines='2' Together='False'/>",
       {{0x1B37, "1B0E:4"}, {0x1B3A, "1B07:2"}, {0x1B38, "1B02:0"}}},
      {Builder::kText, "<Keep StartParagraph='In Next Frame'/>", {{0x1B37, "1B0E:3"}}},
      {Builder::kText, "<Keep StartParagraph='Somewhere'/>", {{0x1B37, "1B0E:0"}}},
      {Builder::kText, "<CharacterColor StrokeColor='Black' StrokeWeight='0.25' FillOverprint='True'/>",
       {{0x1B12, "1B01:uid $Black"}, {0x1B0A, "1B06:0.25"}, {0x1B44, "1B02:1"}}},
  });
}

// Only the exact text "On" switches a line on. With "Off" or "on" no attribute is added, not even
// for a Weight given beside it. KeepInFrame is expected in the result for RuleAbove but not for
// RuleBelow.
TEST_F(StyleAttributesTest, UnderlineStrikethroughAndRules) {
  RunCases({
      {Builder::kText, "<Underline>Off</Underline>", {}},
      {Builder::kText, "<Underline Weight='1'>on</Underline>", {}},
      {Builder::kText, "<Underline Weight='1' Color='Black' Tint=''>On</Underline>",
       {{0x1B2A, "1B10:1"}, {0x1B94, "1B06:1"}, {0x1B8D, "1B01:uid $Black"}}},
      {Builder::kText, "<Strikethrough Offset='3' GapOverprint='True'>On</Strikethrough>",
       {{0x1B3D, "1B02:1"}, {0x1B9A, "1B06:3"}, {0x1B98, "1B02:1"}}},
      // The rule width is always added: 1 column, 2 text; another text keeps the new attribute's
      // value, 1.
      {Builder::kText, "<RuleAbove/>", {{0x1B52, "1B13:1"}}},
      {Builder::kText, "<RuleAbove Width='text' RuleOn='True' Offset='4'/>", {{0x1B52, "1B13:2"}, {0x1B5C, "1B02:1"}, {0x1B4F, "1B06:4"}}},
      {Builder::kText, "<RuleAbove Width='Column' KeepInFrame='True'/>", {{0x1B52, "1B13:1"}, {0x1B86, "1B02:1"}}},
      {Builder::kText, "<RuleBelow Width='Text' KeepInFrame='True' LeftIndent='2'/>", {{0x1B59, "1B13:2"}, {0x1B57, "1B06:2"}}},
  });
  // Kept out of the rows because the expected text needs the type class too, which StrokeType
  // looks up in the document.
  const Values typed = Build(Builder::kText, "<Underline Type='Dashed'>On</Underline>");
  EXPECT_EQ(typed, (Values{{0x1B2A, "1B10:1"}, {0x1B95, "1B6E:" + StrokeType("Dashed")}}));
}

// A tab stop needs its position and alignment; one that names no align-to character aligns on
// the full stop, and its leader count is not read.
TEST_F(StyleAttributesTest, TabStopsNeedAPositionAndAnAlignment) {
  // The stops are listed by position, not in XML order: 72 then 36 comes back as 36 then 72. Each
  // prints as position/alignment/align-to/leader. The stop at 36 gets 46, the full stop, although
  // the one read before it named 44. A Tabs whose children give no usable stop still adds an empty
  // table; one without children adds nothing. CharValue 65601 is 65536 + 65, hence the second "A".
  RunCases({
      {Builder::kText,
       "<Tabs><Tab LeaderCount='0' Position='72' Alignment='0' AlignToChar='44'/>"
       "<Tab Position='36' Alignment='3'/></Tabs>",
       {{0x1B29, "1B05:tabs 36/3/46/\"\" 72/0/44/\"\""}}},
      {Builder::kText, "<Tabs><Tab Position='36'/><Other/></Tabs>", {{0x1B29, "1B05:tabs"}}},
      {Builder::kText, "<Tabs></Tabs>", {}},
      // Any child name counts; leaders take the low 16 bits of each CharValue, in order.
      {Builder::kText,
       "<Tabs><Stop LeaderCount='2' Position='10' Alignment='2' AlignToChar='44'>"
       "<Leader CharValue='65'/><Leader CharValue='65601'/><Leader/><Other CharValue='66'/></Stop></Tabs>",
       {{0x1B29, "1B05:tabs 10/2/44/\"AA\""}}},
  });
  // The last align-to character becomes the default of tab stops made afterwards.
  EXPECT_EQ(TabStop().GetAlignToChar(), u',');
}

// VerticalJustification ignores case but leaves out an unknown text. DiagnolLine is the element
// name the builder reads, and in these rows it writes three attributes: the first is 1 for any
// known text, the second for LeftTop and Both, the third for RightTop and Both. An unknown text
// such as "Cross" writes all three as 0.
TEST_F(StyleAttributesTest, CellElementsAndTheirEnumerations) {
  RunCases({
      {Builder::kCell, "<InsetLeft>3</InsetLeft><TextRotation>90</TextRotation>", {{0xB62B, "B614:3"}, {0xB675, "B614:90"}}},
      {Builder::kCell, "<VerticalJustification>Top</VerticalJustification>", {{0xB677, "B602:0"}}},
      {Builder::kCell, "<VerticalJustification>center</VerticalJustification>", {{0xB677, "B602:1"}}},
      {Builder::kCell, "<VerticalJustification>JUSTIFY</VerticalJustification>", {{0xB677, "B602:3"}}},
      {Builder::kCell, "<VerticalJustification>Middle</VerticalJustification>", {}},
      {Builder::kCell, "<FirstBaselineOffset>XHeight</FirstBaselineOffset>", {{0xB676, "B602:4"}}},
      {Builder::kCell, "<FirstBaselineOffset>leading</FirstBaselineOffset>", {{0xB676, "B602:0"}}},
      {Builder::kCell, "<FirstBaselineOffset>Fixed</FirstBaselineOffset>", {{0xB676, "B602:5"}}},
      {Builder::kCell, "<FirstBaselineOffset></FirstBaselineOffset>", {}},
      {Builder::kCell, "<DiagnolLine>LeftTop</DiagnolLine>", {{0xB6D3, "B648:1"}, {0xB6D5, "B648:1"}, {0xB6D6, "B648:0"}}},
      {Builder::kCell, "<DiagnolLine>righttop</DiagnolLine>", {{0xB6D3, "B648:1"}, {0xB6D5, "B648:0"}, {0xB6D6, "B648:1"}}},
      {Builder::kCell, "<DiagnolLine>Both</DiagnolLine>", {{0xB6D3, "B648:1"}, {0xB6D5, "B648:1"}, {0xB6D6, "B648:1"}}},
      {Builder::kCell, "<DiagnolLine>Cross</DiagnolLine>", {{0xB6D3, "B648:0"}, {0xB6D5, "B648:0"}, {0xB6D6, "B648:0"}}},
      {Builder::kCell, "<FillColor>Black</FillColor><FillOverprint>true</FillOverprint>",
       {{0xB63D, "B61C:uid $Black"}, {0xB639, "B648:1"}}},
  });
}

// The class numbers follow no common edge order, so an edge's class cannot be worked out from an
// offset: the third of the weight classes, 0xB647, is the top edge, while the third of the colour
// classes, 0xB64B, is the right one.
TEST_F(StyleAttributesTest, EdgeStrokesFromTheElementTextOrEdgeByEdge) {
  RunCases({
      // A text goes to all four edges; the edge attributes are then not read.
      {Builder::kCell, "<StrokeWeight Top='9'>2</StrokeWeight>",
       {{0xB645, "B614:2"}, {0xB647, "B614:2"}, {0xB646, "B614:2"}, {0xB648, "B614:2"}}},
      {Builder::kCell, "<StrokeWeight Top='1.5'></StrokeWeight>", {{0xB647, "B614:1.5"}}},
      {Builder::kCell, "<StrokeColor Right='Black' Left=''/>", {{0xB64B, "B61C:uid $Black"}}},
      {Builder::kCell, "<StrokeOverprint Bottom='True' Left='no'/>", {{0xB6BD, "B648:1"}, {0xB6BA, "B648:0"}}},
      {Builder::kCell, "<StrokeGapTint>50</StrokeGapTint>",
       {{0x1040F, "B614:50"}, {0x10411, "B614:50"}, {0x10410, "B614:50"}, {0x10412, "B614:50"}}},
  });
  // Edges are handled independently: the unknown style on Top leaves out that edge alone, and Left
  // and Bottom keep theirs.
  EXPECT_EQ(Build(Builder::kCell, "<StrokeType Left='Dashed' Bottom='Dotted' Top='Wavy'/>"),
            (Values{{0xB64D, "B626:" + StrokeType("Dashed")}, {0xB650, "B626:" + StrokeType("Dotted")}}));
  // A colour text is resolved once for the four edges: a CMYK text that joins the swatch list
  // joins it once.
  InterfacePtr<ISwatchList> swatches(Workspace(), kSwatchListIID);
  // Counted just before the build, so the difference of one belongs to this colour alone.
  const int32 before = swatches->GetSwatchCount();
  const Values colours = Build(Builder::kCell, "<StrokeColor>c=0 m=100 y=0 k=0</StrokeColor>");
  EXPECT_EQ(swatches->GetSwatchCount(), before + 1);
  ASSERT_EQ(colours.size(), 4u);
  // The text holds the interface and the UID, so equal texts mean that both edges refer to the
  // same swatch.
  EXPECT_EQ(colours.at(0xB649), colours.at(0xB64C));
}

// A border element sets four classes at once. An empty BorderOverprint reads as false and writes
// four zeros, whereas an empty BorderWeight adds nothing. Fills depends on its Pattern: "row"
// gives 0 and "Column" gives 1, and without a known pattern the other attributes, such as
// FirstCount, are dropped too.
TEST_F(StyleAttributesTest, TableBorderSpacingStrokesAndFills) {
  RunCases({
      {Builder::kTable, "<BorderWeight>1.5</BorderWeight>",
       {{0xB653, "B614:1.5"}, {0xB659, "B614:1.5"}, {0xB656, "B614:1.5"}, {0xB65C, "B614:1.5"}}},
      {Builder::kTable, "<BorderOverprint></BorderOverprint>",
       {{0xB6BE, "B648:0"}, {0xB6C0, "B648:0"}, {0xB6BF, "B648:0"}, {0xB6C1, "B648:0"}}},
      // Spacing is a real: its fraction is kept, not cut to a whole number without a word.
      {Builder::kTable, "<SpaceBefore>4.9</SpaceBefore><SpaceAfter>-2</SpaceAfter>", {{0xB662, "B614:4.9"}, {0xB663, "B614:-2"}}},
      {Builder::kTable, "<RowStrokes FirstCount='2' FirstWeight='0.5'/>", {{0xB686, "B602:2"}, {0xB690, "B614:0.5"}}},
      {Builder::kTable, "<RowStrokes NextTint='40'/><ColumnStrokes NextTint='60' SkipLast='1'/>",
       {{0xB6B5, "B614:40"}, {0xB6B7, "B614:60"}, {0xB6E5, "B602:1"}}},
      {Builder::kTable, "<Fills Pattern='row' FirstCount='3' NextColor='Black'/>",
       {{0xB683, "B602:0"}, {0xB67D, "B602:3"}, {0xB67C, "B61C:uid $Black"}}},
      {Builder::kTable, "<Fills Pattern='Column' FirstOverprint='True' SkipFirst='1'/>",
       {{0xB683, "B602:1"}, {0xB6C4, "B648:1"}, {0xB697, "B602:1"}}},
      {Builder::kTable, "<Fills FirstCount='3'/>", {}},
      {Builder::kTable, "<Fills Pattern='Diagonal' FirstCount='3'/>", {}},
  });
  // The four type classes each lie two above a weight class of the first row, for example 0xB655
  // above 0xB653, and one stroke style goes to all of them.
  EXPECT_EQ(Build(Builder::kTable, "<BorderType>Dotted</BorderType>"),
            (Values{{0xB655, "B626:" + StrokeType("Dotted")}, {0xB65B, "B626:" + StrokeType("Dotted")},
                    {0xB658, "B626:" + StrokeType("Dotted")}, {0xB65E, "B626:" + StrokeType("Dotted")}}));
}

// Calls the helpers directly, without XML. Five calls leave two entries in the map.
TEST_F(StyleAttributesTest, TheHelpersKeepOneAttributePerClass) {
  AttributeBossList list;
  // Zero is a value like any other and is added, unlike the empty string in the next call.
  AddTextInt16Attribute(0, ClassID(0x1B14), list);
  AddTextStringAttribute(PMString(""), ClassID(0x1A424), list);
  // Leaves nothing behind, as the alignment names are matched in lower case, the same as for the
  // HorizontalAlignment element.
  AddTextAlignmentAttribute(WideString("Center"), ClassID(0x1B7E), list);
  AddTextRealAttribute(3, ClassID(0x1B03), list);
  // Same class as the call before, so the later value counts: 4 is read back, not 3.
  AddTextRealAttribute(4, ClassID(0x1B03), list);
  EXPECT_EQ(AttributeValues(list), (Values{{0x1B14, "1B07:0"}, {0x1B03, "1B06:4"}}));
}

}  // namespace
