// Story text: paragraphs with their paragraph and character styles (made when missing), Format
// runs and their local formatting, special characters, text variables, hyperlink text sources,
// inline anchored objects and tables read into a real story of a real document, and the story
// kept through the document file.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "BuilderFixture.h"
#include "CmdUtils.h"
#include "IAnchoredObjects.h"
#include "ICommand.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "IHierarchy.h"
#include "IHyperlinks.h"
#include "IObjectModel.h"
#include "IObjectStyles.h"
#include "ITables.h"
#include "ITextModel.h"
#include "ITextStyles.h"
#include "ITextVariables.h"
#include "host/Documents.h"
#include "host/Faults.h"
#include "page_builder/PageContentBuilder.h"
#include "page_builder/StoryText.h"
#include "page_builder/TextFrameOptions.h"
#include "PageContentBuilderTestAccess.h"

using Access = PageContentBuilderTestAccess;

namespace {

class StoryTextTest : public BuilderFixture {
 protected:
  void SetUp() override {
    BuilderFixture::SetUp();
    InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
    fFrame = items->CreateTextFrame(fDoc.layer, PMRect(0, 0, 400, 400));
    fStory = InterfacePtr<ITextUtils>(UtilsBoss::QueryUtils<ITextUtils>())->GetStory(fFrame);
    ASSERT_TRUE(fStory.IsValid());
  }
  // Reads the fragment's root element as a paragraph at the end of the story; the position after.
  // The advance of the story by the paragraph read; what the build refused into errors (when given).
  // What the build used otherwise than the fragment names into substitutions (when given).
  int32 Read(const std::string& xml, bool millimetres = false, std::vector<std::string>* errors = nullptr,
             std::vector<std::string>* substitutions = nullptr) {
    PageContentBuilder builder(millimetres, kFalse, PMString(fPublishFolder));
    const int32 at = Model()->TotalLength() - 1;
    const int32 advance = builder.ReadParagraph(fStory, Import(xml), at) - at;
    if (errors)
      for (const PMString& error : builder.PublishErrors()) errors->push_back(error.GetUTF8String());
    if (substitutions)
      for (const PMString& substitution : builder.Substitutions()) substitutions->push_back(substitution.GetUTF8String());
    return advance;
  }
  InterfacePtr<ITextModel> Model() const { return InterfacePtr<ITextModel>(fStory, kTextModelIID); }
  // The story's text without its end-of-story character.
  std::u16string Text() const { return Model()->GetText(0, Model()->TotalLength() - 1).GetUTF16(); }
  std::string CharStyle(int32 at) const { return Model()->GetCharacterStyleAt(at).GetUTF8String(); }
  std::string ParaStyle(int32 at) const { return Model()->GetParagraphStyleAt(at).GetUTF8String(); }
  std::map<uint32, std::string> Attributes(int32 at) const {
    std::map<uint32, std::string> result;
    for (const auto& pair : Model()->GetAttributesAt(at)) result[pair.first] = pair.second.GetUTF8String();
    return result;
  }
  UIDRef Workspace() const { return InterfacePtr<IDocument>(fDoc.document, kDocumentIID)->GetDocWorkSpace(); }
  InterfacePtr<IStyleGroupManager> Styles(PMIID manager) const {
    return InterfacePtr<IStyleGroupManager>(Workspace(), manager);
  }
  UIDRef Anchored(int32 at) const { return UIDRef(fStory.GetDataBase(), Model()->GetAnchoredItem(at)); }
  size_t Commands(ClassID cls) const { return host::GetJournal().OfClass(cls).size(); }
  // The apply-style commands processed so far of one strand ("paragraph style", "character style").
  size_t StyleCommands(const std::string& strand) const {
    size_t count = 0;
    for (const host::JournalEntry& entry : host::GetJournal().OfClass(kApplyTextStyleCmdBoss))
      for (const std::string& detail : entry.details) count += detail.rfind(strand, 0) == 0 ? 1 : 0;
    return count;
  }

  UIDRef fFrame, fStory;
};

struct ParagraphCase {
  const char* xml;
  std::u16string text;
  const char* paragraphStyle;                // of the first character; "" when nothing was inserted
  std::vector<const char*> characterStyles;  // per character
};

TEST_F(StoryTextTest, ParagraphsTakeTheirStylesAndSkipWhatTheyDoNotRead) {
  const ParagraphCase cases[] = {
      {"<ParagraphStyle Style='Body'>Hello</ParagraphStyle>", u"Hello", "Body",
       {"[None]", "[None]", "[None]", "[None]", "[None]"}},
      {"<ParagraphStyle Style=''>x</ParagraphStyle>", u"x", "Default", {"[None]"}},
      {"<ParagraphStyle>x</ParagraphStyle>", u"x", "Default", {"[None]"}},
      {"<paragraphStyle>x</paragraphStyle>", u"", "", {}},
      {"<ParagraphStyle>a<CharacterStyle Style='Em'>b</CharacterStyle>c</ParagraphStyle>", u"abc", "Default",
       {"[None]", "Em", "[None]"}},
      {"<ParagraphStyle><CharacterStyle>b</CharacterStyle></ParagraphStyle>", u"b", "Default", {"Default"}},
      {"<ParagraphStyle>a<CharacterStyle Style='E'>b<CharacterStyle>x</CharacterStyle></CharacterStyle></ParagraphStyle>",
       u"ab", "Default", {"[None]", "E"}},
      // Format text gets no style of its own: it takes its neighbour's, as inserted text does; a
      // Format inside a Format is a run of its own.
      {"<ParagraphStyle>a<Format>b<Format>x</Format>c</Format>d</ParagraphStyle>", u"abxcd", "Default",
       {"[None]", "[None]", "[None]", "[None]", "[None]"}},
      {"<ParagraphStyle>a<Bold>x</Bold><characterStyle>y</characterStyle>c</ParagraphStyle>", u"ac", "Default",
       {"[None]", "[None]"}},
      {"<ParagraphStyle>a\tb  c&#10;d</ParagraphStyle>", u"a\tb  c\nd", "Default",
       {"[None]", "[None]", "[None]", "[None]", "[None]", "[None]", "[None]", "[None]"}},
      {"<ParagraphStyle>&#x1F600;x</ParagraphStyle>", u"\U0001F600x", "Default", {"[None]", "[None]", "[None]"}},
  };
  for (const ParagraphCase& c : cases) {
    SCOPED_TRACE(c.xml);
    InterfacePtr<ITextModelCmds> commands(fStory, kTextModelCmdsIID);
    InterfacePtr<ICommand> clear(commands->DeleteCmd(0, Model()->TotalLength()));
    CmdUtils::ProcessCommand(clear);
    EXPECT_EQ(Read(c.xml), static_cast<int32>(c.text.size()));
    EXPECT_EQ(Text(), c.text);
    if (!c.text.empty()) {
      EXPECT_EQ(ParaStyle(0), c.paragraphStyle);
    }
    for (size_t i = 0; i < c.characterStyles.size(); ++i) EXPECT_EQ(CharStyle(static_cast<int32>(i)), c.characterStyles[i]) << i;
  }
  // Missing styles were made once each, in the document's style lists.
  EXPECT_NE(Styles(kParaStyleGroupManagerIID)->FindByName("Body"), kInvalidUID);
  EXPECT_NE(Styles(kCharStyleGroupManagerIID)->FindByName("Em"), kInvalidUID);
  EXPECT_EQ(Commands(kCreateParaStyleCmdBoss), 2u);  // "Body", "Default"
}

TEST_F(StoryTextTest, AParagraphWhoseStyleCannotBeHadIsDropped) {
  host::FailCommand(kCreateParaStyleCmdBoss);
  EXPECT_EQ(Read("<ParagraphStyle Style='New'>text<CharacterStyle>more</CharacterStyle></ParagraphStyle>"), 0);
  EXPECT_EQ(Text(), u"");
}

TEST_F(StoryTextTest, SpecialCharactersInsertTheirCharacterAndATypeThatNamesNoneIsNamed) {
  const struct {
    const char* type;  // as written in the file
    std::u16string inserted;
  } cases[] = {
      {"&amp;lt;", u"<"},  {"&amp;gt;", u">"},  {"&lt;", u"<"},      {"3", u"\u0003"},    {"7", u"\u0007"},
      {"8", u"\u0008"},    {"9", u"\t"},        {"10", u"\r"},       {"24", u"\u0018"},   {"25", u"\u0019"},
      {"160", u"\u00A0"},  {"173", u"\u00AD"},  {"8193", u"\u2001"}, {"8194", u"\u2002"}, {"8195", u"\u2003"},
      {"8199", u"\u2007"}, {"8200", u"\u2008"}, {"8201", u"\u2009"}, {"8202", u"\u200A"}, {"8209", u"\u2011"},
      {"8211", u"\u2013"}, {"8212", u"\u2014"}, {"1396927554", u"\u001D"},
      // Characters XML cannot carry in text, by their code, as the story writer writes them.
      {"1", u"\u0001"},    {"11", u"\u000B"},   {"31", u"\u001F"},   {"65535", u"\uFFFF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const int32 before = Model()->TotalLength() - 1;
    std::vector<std::string> substitutions;
    EXPECT_EQ(Read(std::string("<ParagraphStyle><SpecialCharacter Type='") + c.type + "'/></ParagraphStyle>", false,
                   nullptr, &substitutions),
              static_cast<int32>(c.inserted.size()));
    EXPECT_EQ(Model()->GetText(before, static_cast<int32>(c.inserted.size())).GetUTF16(), c.inserted);
    EXPECT_EQ(substitutions, std::vector<std::string>{});
  }
  // A Type that names no special character is no text of the story: nothing goes in, and the
  // element is named.
  const struct {
    const char* element;
    const char* named;
  } unknown[] = {
      {"<SpecialCharacter Type='abc'/>", "Type: SpecialCharacter Type=\"abc\" names no special character; nothing is inserted"},
      {"<SpecialCharacter Type='65'/>", "Type: SpecialCharacter Type=\"65\" names no special character; nothing is inserted"},
      {"<SpecialCharacter Type='010'/>", "Type: SpecialCharacter Type=\"010\" names no special character; nothing is inserted"},
      {"<SpecialCharacter Type='01'/>", "Type: SpecialCharacter Type=\"01\" names no special character; nothing is inserted"},
      {"<SpecialCharacter Type='32'/>", "Type: SpecialCharacter Type=\"32\" names no special character; nothing is inserted"},
      {"<SpecialCharacter/>", "Type: SpecialCharacter has no Type; nothing is inserted"},
  };
  for (const auto& c : unknown) {
    SCOPED_TRACE(c.element);
    const std::u16string before = Text();
    std::vector<std::string> substitutions;
    EXPECT_EQ(Read(std::string("<ParagraphStyle>a") + c.element + "b</ParagraphStyle>", false, nullptr, &substitutions), 2);
    EXPECT_EQ(Text(), before + u"ab");
    EXPECT_EQ(substitutions, std::vector<std::string>{c.named});
  }
  // In a character-style run the character takes the run's style; in a Format run the
  // paragraph's style and the character style of the paragraph or run the Format stands in, not
  // that of the character before it.
  const int32 at = Model()->TotalLength() - 1;
  const size_t paragraphStyles = StyleCommands("paragraph style"), characterStyles = StyleCommands("character style");
  Read("<ParagraphStyle Style='P'><CharacterStyle Style='C'><SpecialCharacter Type='160'/></CharacterStyle>"
       "<Format><SpecialCharacter Type='160'/></Format>"
       "<CharacterStyle Style='C'><Format><SpecialCharacter Type='160'/></Format></CharacterStyle></ParagraphStyle>");
  EXPECT_EQ(CharStyle(at), "C");
  EXPECT_EQ(ParaStyle(at + 1), "P");
  EXPECT_EQ(CharStyle(at + 1), "[None]");
  EXPECT_EQ(CharStyle(at + 2), "C");
  EXPECT_EQ(StyleCommands("paragraph style"), paragraphStyles + 3);
  EXPECT_EQ(StyleCommands("character style"), characterStyles + 3);
  // A column break whose command fails moves the position not at all.
  host::FailCommand(kInsertBreakCharacterCmdBoss);
  EXPECT_EQ(Read("<ParagraphStyle><SpecialCharacter Type='1396927554'/></ParagraphStyle>"), 0);
}

TEST_F(StoryTextTest, AVariableIsOneInstanceCharacter) {
  EXPECT_EQ(Read("<ParagraphStyle>a<InsertVar Name='Price' Value='12 EUR'/>b</ParagraphStyle>"), 3);
  EXPECT_EQ(Text(), u"a\uFFFCb");
  InterfacePtr<ITextVariableInstance> instance(Anchored(1), kTextVariableInstanceIID);
  ASSERT_TRUE(instance);
  EXPECT_EQ(instance->GetVariableName(), PMString("Price"));
  InterfacePtr<ITextVariableText> contents(UIDRef(fStory.GetDataBase(), instance->GetVariable()), kTextVariableTextIID);
  EXPECT_EQ(contents->GetText(), PMString("12 EUR"));
  EXPECT_EQ(CharStyle(1), "[None]");

  const int32 at = Model()->TotalLength() - 1;
  EXPECT_EQ(Read("<ParagraphStyle Style='P'><CharacterStyle Style='C'>c</CharacterStyle><Format><InsertVar Name='Empty'/>"
                 "</Format></ParagraphStyle>"),
            2);
  EXPECT_EQ(ParaStyle(at + 1), "P");
  EXPECT_EQ(CharStyle(at + 1), "[None]") << "a Format run's instance in the run before it";
  InterfacePtr<ITextVariableTable> table(Workspace(), kTextVariableTableIID);
  EXPECT_EQ(InterfacePtr<ITextVariableText>(UIDRef(fStory.GetDataBase(), table->FindVariable("Empty")), kTextVariableTextIID)
                ->GetText(),
            PMString(""));
  // Without a name there is no variable to show: nothing goes in, and the element is named.
  const struct {
    const char* paragraph;
    const char* named;
  } unnamed[] = {
      {"<ParagraphStyle><InsertVar Value='x'/></ParagraphStyle>",
       "Name: InsertVar has no Name; nothing is inserted, not its Value=\"x\""},
      {"<ParagraphStyle><InsertVar Name='' Value='x'/></ParagraphStyle>",
       "Name: InsertVar Name=\"\": a text variable needs a name; nothing is inserted, not its Value=\"x\""},
      {"<ParagraphStyle><InsertVar Name=''/></ParagraphStyle>",
       "Name: InsertVar Name=\"\": a text variable needs a name; nothing is inserted"},
  };
  for (const auto& c : unnamed) {
    std::vector<std::string> substitutions;
    EXPECT_EQ(Read(c.paragraph, false, nullptr, &substitutions), 0) << c.paragraph;
    EXPECT_EQ(substitutions, std::vector<std::string>{c.named});
  }
  EXPECT_EQ(table->GetVariableCount(), 2);
  // An instance the host refuses moves the position not at all: the text after it lands right.
  host::FailCommand(kInsertVariableInstanceCmdBoss);
  const int32 end = Model()->TotalLength() - 1;
  EXPECT_EQ(Read("<ParagraphStyle><InsertVar Name='Price'/>z</ParagraphStyle>"), 1);
  EXPECT_EQ(Model()->GetText(end, 1), WideString("z"));
}

TEST_F(StoryTextTest, AHyperlinkTextSourceNamesItsObjects) {
  ASSERT_EQ(Styles(kCharStyleGroupManagerIID)->FindByName("Hyperlink"), kInvalidUID);
  const struct {
    const char* attributes;
    bool linked;
    const char* source;       // names the host gave
    const char* destination;
    const char* hyperlink;
    bool styled;              // the source has the "Hyperlink" character style
  } cases[] = {
      {"URL='https://a.example/'", true, "https://a.example/", "https://a.example/", "https://a.example/", false},
      {"URL='https://b.example/' Name='Shop'", true, "Shop", "Shop", "Shop", false},
      // An empty Name is passed on; the host names objects without a name itself.
      {"URL='https://c.example/' Name=''", true, "Hyperlink source", "https://c.example/", "Hyperlink", false},
      {"URL='https://d.example/' Name='D' Style='Missing'", true, "D", "D", "D", true},
      {"Name='nothing'", false, "", "", "", false},
      {"URL='' Name='nothing'", false, "", "", "", false},
  };
  InterfacePtr<IHyperlinkTable> links(fDoc.document, kHyperlinkTableIID);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attributes);
    if (c.styled) {
      // A style the document lacks falls back to "Hyperlink" when the document has that.
      Read("<ParagraphStyle><CharacterStyle Style='Hyperlink'>-</CharacterStyle></ParagraphStyle>");
    }
    const int32 at = Model()->TotalLength() - 1;
    const int32 sources = links->GetSourceCount();
    EXPECT_EQ(Read(std::string("<ParagraphStyle>see <HyperlinkTextSource ") + c.attributes +
                   ">the <b>x</b>site</HyperlinkTextSource></ParagraphStyle>"),
              12);
    EXPECT_EQ(Model()->GetText(at, 12), WideString("see the site"));
    ASSERT_EQ(links->GetSourceCount(), sources + (c.linked ? 1 : 0));
    if (!c.linked) continue;
    const HyperlinkSourceInfo source = links->GetNthSource(sources);
    EXPECT_EQ(source.start, at + 4);
    EXPECT_EQ(source.length, 8);
    EXPECT_EQ(source.name, PMString(c.source));
    EXPECT_EQ(links->GetNthDestination(links->GetDestinationCount() - 1).name, PMString(c.destination));
    EXPECT_EQ(links->GetNthHyperlink(links->GetHyperlinkCount() - 1).name, PMString(c.hyperlink));
    EXPECT_EQ(source.characterStyle,
              c.styled ? Styles(kCharStyleGroupManagerIID)->FindByName("Hyperlink") : kInvalidUID);
  }
}

struct FormatCase {
  const char* attributes;
  std::map<uint32, std::string> expected;  // the local attributes of the run's characters
};

TEST_F(StoryTextTest, FormatAttributesGoOnInOneCommand) {
  const uint32 face = kTextAttrFontStyleBoss.Get(), size = kTextAttrPointSizeBoss.Get(),
               position = kTextAttrPositionBoss.Get(), caps = kTextAttrCapitalizationBoss.Get();
  const FormatCase cases[] = {
      {"Bold='True'", {{face, "Bold"}}},
      {"Bold='NotTrue'", {{face, "Bold"}}},
      {"Bold='true'", {}},
      {"Bold='1' Italic='Yes'", {}},
      {"Italic='True'", {{face, "Italic"}}},
      {"Bold='True' Italic='True'", {{face, "Bold Italic"}}},
      // A size of 0 or below, or above 1296 points, is no size: left out, with a publish error. A
      // size below 1 point is kept as given (the host sets it in its smallest size).
      {"FontSize='0'", {}},
      {"FontSize='-3'", {}},
      {"FontSize='0.5'", {{size, "0.5"}}},
      {"FontSize='1296.5'", {}},
      {"FontSize='1e308'", {}},
      {"FontSize='12'", {{size, "12"}}},
      {"FontSize='1296'", {{size, "1296"}}},
      {"FontSize=''", {}},
      {"SuperScript='True' SubScript='True'", {{position, "2"}}},
      {"SuperScript='True'", {{position, "1"}}},
      {"ACaps='True' SCaps='True'", {{caps, "1"}}},
      {"ACaps='True'", {{caps, "2"}}},
      {"Underline='True' Strike='True'",
       {{kTextAttrUnderlineBoss.Get(), "1"}, {kTextAttrStrikethroughBoss.Get(), "1"}}},
      // "False" takes back what the style sets; other texts that are not "True" set nothing.
      {"Bold='False'", {{face, "Regular"}}},
      {"Bold='False' Italic='False'", {{face, "Regular"}}},
      {"Bold='False' Italic='True'", {{face, "Italic"}}},
      {"Bold='false' Italic='FALSE'", {}},
      {"Underline='False' Strike='False'", {{kTextAttrUnderlineBoss.Get(), "0"}, {kTextAttrStrikethroughBoss.Get(), "0"}}},
      {"SuperScript='False'", {{position, "0"}}},
      {"SuperScript='False' SubScript='False'", {{position, "0"}}},
      {"SuperScript='True' SubScript='False'", {{position, "1"}}},
      {"ACaps='False'", {{caps, "0"}}},
      {"ACaps='True' SCaps='False'", {{caps, "2"}}},
      {"Track='-20' LSpacing='5' Skew='12' BLShift='3.5' Leading='14' HScale='80' VScale='90'",
       {{kTextAttrTrackingBoss.Get(), "-20"}, {kTextAttrLetterSpacingBoss.Get(), "5"}, {kTextAttrSkewBoss.Get(), "12"},
        {kTextAttrBaselineShiftBoss.Get(), "3.5"}, {kTextAttrLeadingBoss.Get(), "14"},
        {kTextAttrHorizontalScaleBoss.Get(), "80"}, {kTextAttrVerticalScaleBoss.Get(), "90"}}},
      {"", {}},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.attributes);
    const size_t commands = Commands(kApplyTextAttrCmdBoss);
    const int32 at = Model()->TotalLength() - 1;
    // Millimetres never reach Format numbers.
    Read(std::string("<ParagraphStyle>a<Format ") + c.attributes + ">bc</Format>d</ParagraphStyle>", true);
    EXPECT_EQ(Commands(kApplyTextAttrCmdBoss), commands + 1) << "one command, also for an empty list";
    EXPECT_EQ(Attributes(at + 1), c.expected);
    EXPECT_EQ(Attributes(at + 2), c.expected);
    EXPECT_TRUE(Attributes(at).empty());
    EXPECT_TRUE(Attributes(at + 3).empty());
  }
  // A font family the document does not use yet is added; the attribute holds the family.
  const int32 at = Model()->TotalLength() - 1;
  Read("<ParagraphStyle><Format Font='Minion'>x</Format></ParagraphStyle>");
  InterfacePtr<IFontFamilyList> families(Workspace(), kFontFamilyListIID);
  EXPECT_EQ(Attributes(at)[kTextAttrFontFamilyBoss.Get()], std::to_string(families->QueryFamily("Minion", kFalse).Get()));
}

// A hyperlink's text holds what the story writer writes inside it: Format runs, special
// characters, variables and anchored items, read as a Format run reads them; the hyperlink spans
// all of it, and its Format runs go on with the paragraph's.
TEST_F(StoryTextTest, AHyperlinkReadsTheFormattingAndCharactersInsideIt) {
  InterfacePtr<IHyperlinkTable> links(fDoc.document, kHyperlinkTableIID);
  const int32 at = Model()->TotalLength() - 1;
  const int32 sources = links->GetSourceCount();
  EXPECT_EQ(Read("<ParagraphStyle>see <HyperlinkTextSource URL='http://h/' Name='L'>h<Format Bold='True'>er</Format>"
                 "<SpecialCharacter Type='8212'/><InsertVar Name='V' Value='v'/><Inline Type='Rectangle' Width='2' "
                 "Height='2'/>e</HyperlinkTextSource>.</ParagraphStyle>"),
            12);
  EXPECT_EQ(Model()->GetText(at, 12), WideString(u"see her\u2014\uFFFC\uFFFCe."));
  ASSERT_EQ(links->GetSourceCount(), sources + 1);
  EXPECT_EQ(links->GetNthSource(sources).start, at + 4);
  EXPECT_EQ(links->GetNthSource(sources).length, 7);
  const uint32 face = kTextAttrFontStyleBoss.Get();
  EXPECT_EQ(Attributes(at + 4), (std::map<uint32, std::string>{}));
  EXPECT_EQ(Attributes(at + 5), (std::map<uint32, std::string>{{face, "Bold"}}));
  EXPECT_EQ(Attributes(at + 6), (std::map<uint32, std::string>{{face, "Bold"}}));
  EXPECT_EQ(Attributes(at + 7), (std::map<uint32, std::string>{}));
  // A hyperlink inside a Format run: its own Format runs go on after the run's, and win where
  // both set one.
  const int32 next = Model()->TotalLength() - 1;
  EXPECT_EQ(Read("<ParagraphStyle><Format Underline='True' FontSize='10'><HyperlinkTextSource URL='http://h/'>a"
                 "<Format Bold='True' FontSize='20'>b</Format></HyperlinkTextSource></Format></ParagraphStyle>"),
            2);
  EXPECT_EQ(Model()->GetText(next, 2), WideString("ab"));
  const uint32 underline = kTextAttrUnderlineBoss.Get(), size = kTextAttrPointSizeBoss.Get();
  EXPECT_EQ(Attributes(next), (std::map<uint32, std::string>{{underline, "1"}, {size, "10"}}));
  EXPECT_EQ(Attributes(next + 1), (std::map<uint32, std::string>{{face, "Bold"}, {underline, "1"}, {size, "20"}}));
}

TEST_F(StoryTextTest, FormatsApplyAfterTheParagraphAndTheLaterWins) {
  Read("<ParagraphStyle>a<Format FontSize='10'>bc<SpecialCharacter Type='9'/></Format>"
       "<CharacterStyle Style='C'>d<Format FontSize='20'>ef</Format></CharacterStyle>"
       "<Format HScale='50'>g</Format></ParagraphStyle>");
  EXPECT_EQ(Text(), u"abc\tdefg");
  const uint32 size = kTextAttrPointSizeBoss.Get();
  EXPECT_EQ(Attributes(1)[size], "10");
  EXPECT_EQ(Attributes(3)[size], "10") << "a special character of the run is inside it";
  EXPECT_EQ(Attributes(5)[size], "20");
  EXPECT_EQ(CharStyle(5), "C") << "a Format inside a run keeps the run's style";
  EXPECT_EQ(Attributes(7)[kTextAttrHorizontalScaleBoss.Get()], "50");
  EXPECT_TRUE(Attributes(4).empty());
}

TEST_F(StoryTextTest, FillStoryJoinsParagraphsBeforeTheEndOfStory) {
  PageContentBuilder builder(kFalse, kFalse, PMString(fPublishFolder));
  InterfacePtr<ITextModelCmds> commands(fStory, kTextModelCmdsIID);
  InterfacePtr<ICommand> existing(commands->InsertCmd(0, WideString("old|")));
  ASSERT_EQ(CmdUtils::ProcessCommand(existing), kSuccess);
  builder.FillStory(fFrame, Import("<TextFrame InsLck='True'><ParagraphStyle>one</ParagraphStyle>"
                                   "<ParagraphStyle>two</ParagraphStyle><ParagraphStyle>three</ParagraphStyle></TextFrame>"));
  EXPECT_EQ(Text(), u"old|one\rtwo\rthree");
  InterfacePtr<IItemLockData> locks(fStory, kItemLockDataIID);
  EXPECT_TRUE(locks->GetInsertLock());
  // A text frame element without children inserts nothing and still locks.
  const UIDRef other = InterfacePtr<IPageItemUtils>(UtilsBoss::QueryUtils<IPageItemUtils>())
                           ->CreateTextFrame(fDoc.layer, PMRect(0, 500, 100, 600));
  builder.FillStory(other, Import("<TextFrame InsLck='True'/>"));
  const UIDRef otherStory = InterfacePtr<ITextUtils>(UtilsBoss::QueryUtils<ITextUtils>())->GetStory(other);
  EXPECT_EQ(InterfacePtr<ITextModel>(otherStory, kTextModelIID)->TotalLength(), 1);
  EXPECT_TRUE(InterfacePtr<IItemLockData>(otherStory, kItemLockDataIID)->GetInsertLock());
}

TEST_F(StoryTextTest, ParagraphTextGoesInAtTheStartInItsStyle) {
  EXPECT_EQ(InsertParagraphText(fStory, WideString("OverFlow"), WideString("12")), 2);
  EXPECT_EQ(InsertParagraphText(fStory, WideString("OverFlow"), WideString("ab")), 2);
  EXPECT_EQ(Text(), u"ab12");
  EXPECT_EQ(ParaStyle(0), "OverFlow");
  EXPECT_EQ(CharStyle(0), "[None]");
  EXPECT_NE(Styles(kParaStyleGroupManagerIID)->FindByName("OverFlow"), kInvalidUID) << "made once";
  EXPECT_EQ(Commands(kCreateParaStyleCmdBoss), 1u);
  // An empty name is no style the document has, and none is made for it.
  EXPECT_EQ(InsertParagraphText(fStory, WideString(""), WideString("x")), 0);
  EXPECT_EQ(Text(), u"ab12");
}

// Every character of the story, the end-of-story character with them: the character, its
// paragraph and character style and its local attributes.
struct CharacterRecord {
  char16_t character;
  std::string paragraphStyle, characterStyle;
  std::map<uint32, std::string> attributes;
  bool operator==(const CharacterRecord& o) const {
    return character == o.character && paragraphStyle == o.paragraphStyle && characterStyle == o.characterStyle &&
           attributes == o.attributes;
  }
};

std::vector<CharacterRecord> Records(const UIDRef& story) {
  InterfacePtr<ITextModel> model(story, kTextModelIID);
  std::vector<CharacterRecord> records;
  const std::u16string text = model->GetText(0, model->TotalLength()).GetUTF16();
  for (int32 i = 0; i < model->TotalLength(); ++i) {
    CharacterRecord record{text[static_cast<size_t>(i)], model->GetParagraphStyleAt(i).GetUTF8String(),
                           model->GetCharacterStyleAt(i).GetUTF8String(), {}};
    for (const auto& pair : model->GetAttributesAt(i)) record.attributes[pair.first] = pair.second.GetUTF8String();
    records.push_back(record);
  }
  return records;
}

TEST_F(StoryTextTest, AParagraphOfTextAndCharacterStyleRunsGoesInWithOneInsertion) {
  const size_t inserts = Commands(kInsertTextCmdBoss);
  const size_t paragraphStyles = StyleCommands("paragraph style"), characterStyles = StyleCommands("character style");
  EXPECT_EQ(Read("<ParagraphStyle Style='P'>a<CharacterStyle Style='E'>bc</CharacterStyle>d"
                 "<CharacterStyle Style='E'>e</CharacterStyle><CharacterStyle/></ParagraphStyle>"),
            5);
  EXPECT_EQ(Text(), u"abcde");
  EXPECT_EQ(Commands(kInsertTextCmdBoss), inserts + 1);
  EXPECT_EQ(StyleCommands("paragraph style"), paragraphStyles + 1);
  EXPECT_EQ(StyleCommands("character style"), characterStyles + 3) << "[None] over all of it, then E over each E run";
  const char* expected[] = {"[None]", "E", "E", "[None]", "E"};
  for (int32 i = 0; i < 5; ++i) {
    EXPECT_EQ(ParaStyle(i), "P") << i;
    EXPECT_EQ(CharStyle(i), expected[i]) << i;
  }
  EXPECT_EQ(ParaStyle(5), "P") << "the end-of-story character is in the paragraph";
  EXPECT_NE(Styles(kCharStyleGroupManagerIID)->FindByName("Default"), kInvalidUID) << "a run without text still makes its style";
}

TEST_F(StoryTextTest, TextAlreadyInItsCharacterStyleTakesNoCommandForIt) {
  PageContentBuilder builder(kFalse, kFalse, PMString(fPublishFolder));
  const size_t characterStyles = StyleCommands("character style");
  // "one" goes in before the end-of-story character, which holds no character style; the
  // paragraph end after it, and so "two" and "three", take its root style from it.
  builder.FillStory(fFrame, Import("<TextFrame><ParagraphStyle>one</ParagraphStyle><ParagraphStyle>two"
                                   "<CharacterStyle Style='E'>x</CharacterStyle>three</ParagraphStyle>"
                                   "<ParagraphStyle>y<Skipped/></ParagraphStyle></TextFrame>"));
  EXPECT_EQ(Text(), u"one\rtwoxthree\ry");
  EXPECT_EQ(StyleCommands("character style"), characterStyles + 2) << "for \"one\" and \"x\"";
  for (int32 i = 0; i < 15; ++i) EXPECT_EQ(CharStyle(i), i == 7 ? "E" : "[None]") << i;
  EXPECT_EQ(ParaStyle(3), "Default");
  EXPECT_EQ(ParaStyle(13), "Default");
}

// Read at once or range by range (an element the reader skips sends a paragraph the general way),
// a paragraph leaves the story the same, character by character: text before it in its paragraph
// and after it, the records its text takes from the character before it, runs whose style cannot
// be had, paragraph ends and surrogate pairs in its text.
TEST_F(StoryTextTest, AParagraphReadAtOnceEndsAsReadRangeByRange) {
  const std::string cases[] = {
      "a<CharacterStyle Style='E'>b</CharacterStyle>c",
      "<CharacterStyle Style='E'>b</CharacterStyle><CharacterStyle Style='F'>c</CharacterStyle>",
      "a<CharacterStyle Style='Missing'>b</CharacterStyle>c<CharacterStyle/>",
      "a&#13;b<CharacterStyle Style='E'>c</CharacterStyle>",
      "a<CharacterStyle Style='E'>b&#13;</CharacterStyle>",
      "&#x1F600;<CharacterStyle Style='E'>&#x1F600;</CharacterStyle>x",
      "<CharacterStyle Style='E'></CharacterStyle>",
      "<CharacterStyle Style='Missing'>m</CharacterStyle>a<CharacterStyle Style='E'>b</CharacterStyle>"
      "<CharacterStyle Style='Missing'>n&#x1F600;o</CharacterStyle>c<CharacterStyle Style='F'>d</CharacterStyle>",
      "<CharacterStyle Style='Missing'>m</CharacterStyle><CharacterStyle>n</CharacterStyle>",
  };
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  InterfacePtr<ITextUtils> texts(UtilsBoss::QueryUtils<ITextUtils>());
  EnsureCharacterStyle(Workspace(), WideString("E"));
  EnsureCharacterStyle(Workspace(), WideString("F"));
  EnsureParagraphStyle(Workspace(), WideString("Before"));
  EnsureParagraphStyle(Workspace(), WideString("P"));
  host::FailCommand(kCreateCharStyleCmdBoss);  // "Missing" and "Default" cannot be had
  for (const std::string& content : cases) {
    for (const bool before : {false, true}) {
      SCOPED_TRACE(content + (before ? " after text" : ""));
      std::vector<CharacterRecord> read[2];
      for (int way = 0; way < 2; ++way) {
        const UIDRef frame = items->CreateTextFrame(fDoc.layer, PMRect(0, 500, 100, 600));
        const UIDRef story = texts->GetStory(frame);
        InterfacePtr<ITextModelCmds> commands(story, kTextModelCmdsIID);
        if (before) {
          // Text in its own paragraph style with a local attribute, the paragraph going on after it.
          InterfacePtr<ICommand> insert(commands->InsertCmd(0, WideString("x\ryz")));
          ASSERT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
          InterfacePtr<ICommand> style(commands->ApplyParagraphStyleCmd(0, 4, PMString("Before")));
          ASSERT_EQ(CmdUtils::ProcessCommand(style), kSuccess);
          InterfacePtr<ICommand> attribute(commands->ApplyAttributeCmd(2, 2, 77, PMString("v")));
          ASSERT_EQ(CmdUtils::ProcessCommand(attribute), kSuccess);
        }
        const std::string xml = "<ParagraphStyle Style='P'>" + content + (way ? "<Skipped/>" : "") + "</ParagraphStyle>";
        PageContentBuilder builder(kFalse, kFalse, PMString(fPublishFolder));
        const int32 at = before ? 3 : 0;
        const int32 after = builder.ReadParagraph(story, Import(xml), at);
        EXPECT_EQ(after - at, InterfacePtr<ITextModel>(story, kTextModelIID)->TotalLength() - (before ? 5 : 1));
        read[way] = Records(story);
      }
      EXPECT_FALSE(read[0].empty());
      EXPECT_TRUE(read[0] == read[1]);
    }
  }
}

// A frame's paragraphs read at once, each paragraph end going in with the paragraph after it and
// a paragraph style its paragraph holds already left alone, leave the story as paragraphs read
// range by range with their ends inserted on their own, and as paragraphs read one by one with
// their ends inserted after them: text before them, paragraphs in the same and in other styles,
// children that are no paragraph, a paragraph whose style cannot be had, and paragraphs whose runs
// hold no text.
TEST_F(StoryTextTest, AFramesParagraphsReadAtOnceEndAsReadRangeByRange) {
  const std::vector<std::string> cases[] = {
      {"<ParagraphStyle Style='A'>one</ParagraphStyle>", "<ParagraphStyle Style='A'>two</ParagraphStyle>",
       "<ParagraphStyle Style='B'>th<CharacterStyle Style='E'>re</CharacterStyle>e</ParagraphStyle>",
       "<ParagraphStyle Style='B'>four</ParagraphStyle>"},
      {"<ParagraphStyle Style='A'>a<CharacterStyle Style='E'>b</CharacterStyle></ParagraphStyle>",
       "<ParagraphStyle Style='A'>c</ParagraphStyle>", "<ParagraphStyle Style='A'><CharacterStyle Style='E'>d"
                                                        "</CharacterStyle></ParagraphStyle>"},
      {"<Other>x</Other>", "<ParagraphStyle Style='A'>one</ParagraphStyle>", "<Other/>",
       "<ParagraphStyle Style='A'>two</ParagraphStyle>"},
      {"<ParagraphStyle Style='A'>one</ParagraphStyle>", "<ParagraphStyle Style='Missing'>gone</ParagraphStyle>",
       "<ParagraphStyle Style='A'>two</ParagraphStyle>"},
      {"<ParagraphStyle Style='A'>one</ParagraphStyle>",
       "<ParagraphStyle Style='B'><CharacterStyle Style='E'></CharacterStyle></ParagraphStyle>",
       "<ParagraphStyle Style='B'>two</ParagraphStyle>", "<ParagraphStyle Style='A'></ParagraphStyle>"},
      {"<ParagraphStyle Style='A'>one</ParagraphStyle>", "<ParagraphStyle Style='B'/>",
       "<ParagraphStyle Style='B'>t<CharacterStyle Style='E'>w</CharacterStyle>o</ParagraphStyle>",
       "<ParagraphStyle Style='A'>x<SpecialCharacter Type='9'/>y</ParagraphStyle>",
       "<ParagraphStyle Style='A'><CharacterStyle Style='E'>z</CharacterStyle></ParagraphStyle>",
       "<ParagraphStyle Style='B'/>"},
      {"<ParagraphStyle Style='B'/>", "<ParagraphStyle Style='A'><CharacterStyle Style='E'>one</CharacterStyle>"
                                      "</ParagraphStyle>",
       "<ParagraphStyle Style='A'/>", "<ParagraphStyle Style='A'/>", "<ParagraphStyle Style='B'>two</ParagraphStyle>",
       "<ParagraphStyle Style='B'><CharacterStyle Style='E'>3</CharacterStyle></ParagraphStyle>"},
  };
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  InterfacePtr<ITextUtils> texts(UtilsBoss::QueryUtils<ITextUtils>());
  for (const char* style : {"A", "B"}) EnsureParagraphStyle(Workspace(), WideString(style));
  EnsureCharacterStyle(Workspace(), WideString("E"));
  host::FailCommand(kCreateParaStyleCmdBoss);  // "Missing" cannot be had
  for (const std::vector<std::string>& paragraphs : cases) {
    for (const bool before : {false, true}) {
      SCOPED_TRACE(paragraphs[1] + (before ? " after text" : ""));
      std::vector<CharacterRecord> read[3];
      size_t inserts[3] = {0, 0, 0};
      for (int way = 0; way < 3; ++way) {
        const UIDRef frame = items->CreateTextFrame(fDoc.layer, PMRect(0, 500, 100, 600));
        const UIDRef story = texts->GetStory(frame);
        if (before) {
          InterfacePtr<ITextModelCmds> commands(story, kTextModelCmdsIID);
          InterfacePtr<ICommand> insert(commands->InsertCmd(0, WideString("x\ryz")));
          ASSERT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
          InterfacePtr<ICommand> attribute(commands->ApplyAttributeCmd(2, 2, 77, PMString("v")));
          ASSERT_EQ(CmdUtils::ProcessCommand(attribute), kSuccess);
        }
        // The second way sends every paragraph the general way: a child the reader skips.
        std::string xml = "<TextFrame>";
        for (std::string paragraph : paragraphs) {
          const size_t end = paragraph.rfind("</ParagraphStyle>");
          if (way == 1 && end != std::string::npos) paragraph.insert(end, "<Skipped/>");
          xml += paragraph;
        }
        xml += "</TextFrame>";
        PageContentBuilder builder(kFalse, kFalse, PMString(fPublishFolder));
        const size_t from = Commands(kInsertTextCmdBoss);
        if (way < 2) {
          builder.FillStory(frame, Import(xml));
        } else {
          // The third reads each paragraph on its own and inserts the end after it.
          InterfacePtr<IIDXMLElement> element(Import(xml).Instantiate());
          InterfacePtr<ITextModel> model(story, kTextModelIID);
          for (int32 i = 0; i < element->GetChildCount(); ++i) {
            const int32 after = builder.ReadParagraph(story, element->GetNthChild(i), model->TotalLength() - 1);
            if (i + 1 < element->GetChildCount()) InsertParagraphEnd(story, after);
          }
        }
        inserts[way] = Commands(kInsertTextCmdBoss) - from;
        read[way] = Records(story);
      }
      EXPECT_FALSE(read[0].empty());
      EXPECT_TRUE(read[0] == read[1]);
      EXPECT_TRUE(read[0] == read[2]);
      EXPECT_LT(inserts[0], inserts[1]) << "the paragraph ends went in with the paragraphs' text";
    }
  }
}

// A frame's paragraphs of text and character-style runs go in together, with one insertion for
// those before a paragraph that the general walk reads and one for those after it; every character
// ends in its paragraph's style and its part's character style, a paragraph end in the character
// style of the character before it, and each missing style is reported once, in the order met.
TEST_F(StoryTextTest, AFramesParagraphsGoInTogetherAroundOneReadTheGeneralWay) {
  EnsureParagraphStyle(Workspace(), WideString("Head"));
  EnsureParagraphStyle(Workspace(), WideString("Body"));
  PageContentBuilder builder(kFalse, kFalse, PMString(fPublishFolder));
  const size_t inserts = Commands(kInsertTextCmdBoss);
  builder.FillStory(fFrame, Import("<TextFrame><ParagraphStyle Style='Head'>Title</ParagraphStyle>"
                                   "<ParagraphStyle Style='Body'>ab<CharacterStyle Style='Strong'>cd</CharacterStyle>e"
                                   "</ParagraphStyle><ParagraphStyle Style='Body'/>"
                                   "<ParagraphStyle Style='Note'>f<SpecialCharacter Type='9'/>g</ParagraphStyle>"
                                   "<ParagraphStyle Style='Body'><CharacterStyle Style='Strong'>h</CharacterStyle>i"
                                   "</ParagraphStyle><ParagraphStyle Style='Head'>j</ParagraphStyle></TextFrame>"));
  const std::u16string text = u"Title\rabcde\r\rf\tg\rhi\rj";
  EXPECT_EQ(Text(), text);
  // Six paragraphs: "Title" to the empty one in one insertion; the carriage return before "f", "f",
  // the tab and "g" each on their own; the carriage return before "hi" with "hi" to "j" in one.
  EXPECT_EQ(Commands(kInsertTextCmdBoss) - inserts, 6u);
  const std::string paragraphStyles = "HHHHHHBBBBBBBNNNNBBBHH";  // the end-of-story character too
  const std::string characterStyles = "NNNNNNNNSSNNNNNNNSNNN";
  const std::map<char, std::string> names = {{'H', "Head"}, {'B', "Body"}, {'N', "Note"}, {'S', "Strong"}};
  ASSERT_EQ(Model()->TotalLength(), static_cast<int32>(paragraphStyles.size()));
  for (int32 i = 0; i < Model()->TotalLength(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ParaStyle(i), names.at(paragraphStyles[static_cast<size_t>(i)]));
    EXPECT_EQ(CharStyle(i), i + 1 == Model()->TotalLength()
                                ? ""
                                : characterStyles[static_cast<size_t>(i)] == 'S' ? "Strong" : "[None]");
    EXPECT_TRUE(Attributes(i).empty());
  }
  // Styles the document lacks are made and named among what the build used in their place.
  std::vector<std::string> errors;
  for (const PMString& error : builder.Substitutions()) errors.push_back(error.GetUTF8String());
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("Strong"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("Note"), std::string::npos) << errors[1];
}

// Paragraphs go in together until 65,536 characters are gathered: the paragraph after them starts
// the next insertion, and the story ends as with every paragraph read the general way.
TEST_F(StoryTextTest, ALongStorysParagraphsGoInSomeTensOfThousandsOfCharactersAtATime) {
  EnsureParagraphStyle(Workspace(), WideString("A"));
  EnsureParagraphStyle(Workspace(), WideString("B"));
  EnsureCharacterStyle(Workspace(), WideString("E"));
  const std::string a(40000, 'a'), b(40000, 'b'), c(40000, 'c');
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  InterfacePtr<ITextUtils> texts(UtilsBoss::QueryUtils<ITextUtils>());
  std::vector<CharacterRecord> read[2];
  size_t inserts[2] = {0, 0};
  for (int way = 0; way < 2; ++way) {
    const std::string skipped = way ? "<Skipped/>" : "";
    const UIDRef frame = items->CreateTextFrame(fDoc.layer, PMRect(0, 500, 100, 600));
    PageContentBuilder builder(kFalse, kFalse, PMString(fPublishFolder));
    const size_t from = Commands(kInsertTextCmdBoss);
    builder.FillStory(frame, Import("<TextFrame><ParagraphStyle Style='A'>" + a + skipped + "</ParagraphStyle>"
                                    "<ParagraphStyle Style='B'>x<CharacterStyle Style='E'>" + b + "</CharacterStyle>" +
                                    skipped + "</ParagraphStyle><ParagraphStyle Style='A'>" + c + skipped +
                                    "</ParagraphStyle></TextFrame>"));
    inserts[way] = Commands(kInsertTextCmdBoss) - from;
    read[way] = Records(texts->GetStory(frame));
  }
  ASSERT_EQ(read[0].size(), 120004u);
  EXPECT_EQ(inserts[0], 2u) << "the first two paragraphs, then the third with the carriage return before it";
  EXPECT_EQ(read[0][40000].character, u'\r');
  EXPECT_EQ(read[0][40000].paragraphStyle, "A");
  EXPECT_EQ(read[0][40002].characterStyle, "E");
  EXPECT_EQ(read[0][80002].paragraphStyle, "B");
  EXPECT_EQ(read[0][80003].paragraphStyle, "A");
  EXPECT_EQ(read[0][80003].characterStyle, "[None]");
  EXPECT_TRUE(read[0] == read[1]);
}

TEST_F(StoryTextTest, AParagraphEndGoesInWithTheParagraphAfterItAndAStyleItHoldsIsNotAppliedAgain) {
  PageContentBuilder builder(kFalse, kFalse, PMString(fPublishFolder));
  const size_t inserts = Commands(kInsertTextCmdBoss);
  const size_t paragraphStyles = StyleCommands("paragraph style");
  builder.FillStory(fFrame, Import("<TextFrame><ParagraphStyle Style='Head'>Page 1</ParagraphStyle>"
                                   "<ParagraphStyle Style='Body'>a<CharacterStyle Style='E'>b</CharacterStyle>c"
                                   "</ParagraphStyle><ParagraphStyle Style='Body'>d</ParagraphStyle></TextFrame>"));
  EXPECT_EQ(Text(), u"Page 1\rabc\rd");
  EXPECT_EQ(Commands(kInsertTextCmdBoss), inserts + 1) << "one insertion for the three paragraphs";
  EXPECT_EQ(StyleCommands("paragraph style"), paragraphStyles + 2) << "the second Body paragraph holds it already";
  const char* paragraphStyle[] = {"Head", "Head", "Head", "Head", "Head", "Head", "Head",
                                  "Body", "Body", "Body", "Body", "Body", "Body"};
  for (int32 i = 0; i < 13; ++i) {
    EXPECT_EQ(ParaStyle(i), paragraphStyle[i]) << i;
    if (i < 12) {
      EXPECT_EQ(CharStyle(i), i == 8 ? "E" : "[None]") << i;
    }
  }
  EXPECT_EQ(CharStyle(12), "") << "the end-of-story character takes no character style";
}

// A paragraph whose text will hold its paragraph and character styles once inserted takes the
// insertion alone, with no command sequence around it; a paragraph that needs a style applied
// takes the insertion and the style in one sequence.
TEST_F(StoryTextTest, AParagraphThatHoldsItsStylesGoesInWithoutACommandSequence) {
  PageContentBuilder builder(kFalse, kFalse, PMString(fPublishFolder));
  const size_t from = host::GetJournal().Size();
  builder.FillStory(fFrame, Import("<TextFrame><ParagraphStyle Style='Body'>a<CharacterStyle Style='E'>b"
                                   "</CharacterStyle>c</ParagraphStyle></TextFrame>"));
  int32 position = Model()->TotalLength() - 1;
  position = builder.ReadParagraph(fStory, Import("<ParagraphStyle Style='Body'>d</ParagraphStyle>"), position, true);
  builder.ReadParagraph(fStory, Import("<ParagraphStyle Style='Body'><CharacterStyle Style='E'>e</CharacterStyle>"
                                       "</ParagraphStyle>"),
                        position, true);
  EXPECT_EQ(Text(), u"abc\rd\re");
  // Each insertion with the depth of the command sequences open around it, and the commands each
  // sequence holds.
  std::vector<int> depths;
  std::vector<std::vector<uint32>> sequences;
  int depth = 0;
  const auto& entries = host::GetJournal().Entries();
  for (size_t i = from; i < entries.size(); ++i) {
    const host::JournalEntry& entry = entries[i];
    if (entry.kind == host::JournalKind::kSequence) {
      if (entry.what == "begin") sequences.emplace_back();
      depth += entry.what == "begin" ? 1 : -1;
    } else if (entry.kind == host::JournalKind::kCommand) {
      if (depth > 0) sequences.back().push_back(entry.id);
      if (entry.id == kInsertTextCmdBoss.Get()) depths.push_back(depth);
    }
  }
  EXPECT_EQ(depth, 0);
  EXPECT_EQ(depths, (std::vector<int>{1, 0, 1})) << "\"d\" holds Body and [None] from the paragraph before it";
  ASSERT_EQ(sequences.size(), 2u);
  const uint32 insert = kInsertTextCmdBoss.Get(), style = kApplyTextStyleCmdBoss.Get();
  EXPECT_EQ(sequences[0], (std::vector<uint32>{insert, style, style, style})) << "Body, [None] over all, E";
  EXPECT_EQ(sequences[1], (std::vector<uint32>{insert, style})) << "E alone";
  const char* characterStyles[] = {"[None]", "E", "[None]", "[None]", "[None]", "[None]", "E"};
  for (int32 i = 0; i < 8; ++i) EXPECT_EQ(ParaStyle(i), "Body") << i;
  for (int32 i = 0; i < 7; ++i) EXPECT_EQ(CharStyle(i), characterStyles[i]) << i;
}

TEST_F(StoryTextTest, TextTheStoryRefusesMovesThePositionNotAtAll) {
  InterfacePtr<IItemLockData>(fStory, kItemLockDataIID)->SetInsertLock(kTrue);
  EXPECT_EQ(Read("<ParagraphStyle>abc<SpecialCharacter Type='9'/><Format>d</Format><InsertVar Name='V'/>"
                 "<HyperlinkTextSource URL='u'>e</HyperlinkTextSource></ParagraphStyle>"),
            0);
  EXPECT_EQ(Text(), u"");
}

TEST_F(StoryTextTest, SurrogatePairsAreNeverSplit) {
  ASSERT_EQ(Read("<ParagraphStyle>a&#x1F600;b</ParagraphStyle>"), 4);
  int32 inside = 2;  // between the two halves of the pair
  EXPECT_NE(InsertText(fStory, PMString("x"), inside), kSuccess);
  EXPECT_EQ(Text(), u"a\U0001F600b");
  EXPECT_EQ(GetTextRangeText(fStory, 0, 2).GetUTF16(), u"a\U0001F600") << "a range ending inside takes the pair";
  EXPECT_EQ(GetTextRangeText(fStory, 2, 4).GetUTF16(), u"\U0001F600b") << "a range starting inside takes the pair";
  EXPECT_EQ(GetTextRangeText(fStory, 3, 99).GetUTF16(), u"");
}

// ---- Inline anchored objects ------------------------------------------------------------------

TEST_F(StoryTextTest, ABareInlineIsAnEmptyInlineFrameWithEveryDefault) {
  EXPECT_EQ(Read("<ParagraphStyle>a<Inline/>b</ParagraphStyle>"), 3);
  EXPECT_EQ(Text(), u"a\uFFFCb");
  const UIDRef frame = Anchored(1);
  InterfacePtr<IAnchoredObjectSettings> anchoring(frame, kAnchoredObjectSettingsIID);
  ASSERT_TRUE(anchoring && anchoring->IsAnchored());
  const AnchoredObjectSettings s = anchoring->Get();
  EXPECT_EQ(s.position, 0);
  EXPECT_EQ(s.horizontalReference, 1);
  EXPECT_EQ(s.verticalReference, 4);
  EXPECT_EQ(s.horizontalAlignment, 2);
  EXPECT_EQ(s.anchorPointHorizontal, 2);
  EXPECT_EQ(s.anchorPointVertical, 0);
  EXPECT_EQ(s.objectPointVertical, 0);
  EXPECT_EQ(s.further, 0);
  EXPECT_FALSE(s.keepWithinBoundaries);
  EXPECT_FALSE(s.relativeToSpine);
  EXPECT_EQ(s.xOffset, 0.0);
  EXPECT_EQ(s.spaceBefore, 0.0);
  InterfacePtr<IPageItemKind> kind(frame, kPageItemKindIID);
  EXPECT_EQ(kind->GetKind(), IPageItemKind::kRectangle) << "content type 2: no content";
  InterfacePtr<IGeometry> geometry(frame, kGeometryIID);
  EXPECT_EQ(geometry->GetStrokeBoundingBox().Width(), 0.0);
  InterfacePtr<IObjectStyleData> style(frame, kObjectStyleDataIID);
  EXPECT_EQ(style->GetAppliedStyle(), Styles(kObjectStyleGroupManagerIID)->GetRootStyleUID());
  InterfacePtr<IPositionLock> lock(frame, kPositionLockIID);
  EXPECT_FALSE(lock->IsManualPositioningPrevented());
}

TEST_F(StoryTextTest, InlineSettingsFollowTheirNames) {
  const struct {
    const char* attributes;
    int32 AnchoredObjectSettings::*field;
    int32 expected;
  } cases[] = {
      {"Position='AboveLine'", &AnchoredObjectSettings::position, 2},
      {"Position='Custom'", &AnchoredObjectSettings::position, 1},
      {"Position='inline'", &AnchoredObjectSettings::position, 0},
      {"XRelativeTo='AnchorMarker'", &AnchoredObjectSettings::horizontalReference, 4},
      {"XRelativeTo='Nowhere'", &AnchoredObjectSettings::horizontalReference, 1},
      {"YRelativeTo='LineTopLeading'", &AnchoredObjectSettings::verticalReference, 8},
      {"YRelativeTo='LineCapHeight'", &AnchoredObjectSettings::verticalReference, 6},
      {"YRelativeTo='Nowhere'", &AnchoredObjectSettings::verticalReference, 4},
      {"Alignment='Right' AnchObjPtHor='Left'", &AnchoredObjectSettings::horizontalAlignment, 2},
      {"Alignment='Right' AnchObjPtHor='Top'", &AnchoredObjectSettings::horizontalAlignment, 0},
      {"Alignment='TextAlignment'", &AnchoredObjectSettings::horizontalAlignment, 3},
      {"Alignment='Sideways'", &AnchoredObjectSettings::horizontalAlignment, 2},
      {"AnchObjPtVer='Bottom'", &AnchoredObjectSettings::objectPointVertical, 2},
      {"AnchPosPtHor='Center'", &AnchoredObjectSettings::anchorPointHorizontal, 1},
      {"AnchPosPtVer='Center'", &AnchoredObjectSettings::anchorPointVertical, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attributes);
    const int32 at = Model()->TotalLength() - 1;
    EXPECT_EQ(Read(std::string("<ParagraphStyle><Inline ") + c.attributes + "/></ParagraphStyle>"), 1);
    InterfacePtr<IAnchoredObjectSettings> anchoring(Anchored(at), kAnchoredObjectSettingsIID);
    ASSERT_TRUE(anchoring);
    EXPECT_EQ(anchoring->Get().*(c.field), c.expected);
  }
  const int32 at = Model()->TotalLength() - 1;
  Read("<ParagraphStyle><Inline Width='25.4' Height='10' XOffset='25.4' SpaceBefore='2.54' "
       "PreventManualPositioning='yES' RelativeToSpine='Yes' BottomTopBoundries='no' Name='logo'/></ParagraphStyle>",
       true);
  const UIDRef frame = Anchored(at);
  const AnchoredObjectSettings s = InterfacePtr<IAnchoredObjectSettings>(frame, kAnchoredObjectSettingsIID)->Get();
  EXPECT_NEAR(double(s.xOffset), 72.0, 1e-9);
  EXPECT_NEAR(double(s.spaceBefore), 7.2, 1e-9);
  EXPECT_TRUE(s.relativeToSpine);
  EXPECT_FALSE(s.keepWithinBoundaries);
  EXPECT_NEAR(double(InterfacePtr<IGeometry>(frame, kGeometryIID)->GetStrokeBoundingBox().Width()), 72.0, 1e-9);
  EXPECT_TRUE(InterfacePtr<IPositionLock>(frame, kPositionLockIID)->IsManualPositioningPrevented());
  EXPECT_EQ(Tag(frame, "Name"), PMString("logo"));
  EXPECT_NE(host::DescribeDocument(fDoc.document).find("  anchored at " + std::to_string(at) + "\n    rectangle "),
            std::string::npos);
}

TEST_F(StoryTextTest, InlineContentByType) {
  // A text inline: its own paragraphs, columns at least 1, fitted only with one column.
  const int32 at = Model()->TotalLength() - 1;
  Read("<ParagraphStyle><Inline Type='Text' Width='100' Height='50' NrOfColumns='-2' FitFrame='True'>"
       "<ParagraphStyle Style='Inner'>inside</ParagraphStyle></Inline></ParagraphStyle>");
  const UIDRef text = Anchored(at);
  const UIDRef inner = InterfacePtr<ITextUtils>(UtilsBoss::QueryUtils<ITextUtils>())->GetStory(text);
  ASSERT_TRUE(inner.IsValid());
  EXPECT_EQ(InterfacePtr<ITextModel>(inner, kTextModelIID)->GetText(0, 6), WideString("inside"));
  EXPECT_EQ(Commands(kFitFrameCmdBoss), 1u);
  Read("<ParagraphStyle><Inline Type='Text' Width='100' Height='50' NrOfColumns='3' ColumnGutter='4' FitFrame='True'/>"
       "</ParagraphStyle>",
       true);
  InterfacePtr<ITextFrameColumn> columns(QueryFrameColumnItem(Anchored(at + 1)));
  ASSERT_TRUE(columns);
  EXPECT_EQ(columns->GetColumnCount(), 3);
  EXPECT_NEAR(double(columns->GetGutter()), 4 * 72 / 25.4, 1e-9) << "the gutter is millimetres, like the inline's other lengths";
  EXPECT_EQ(Commands(kFitFrameCmdBoss), 1u) << "FitFrame is not consulted for three columns";
  // An ellipse, and a graphic without an Image child: the frame stays empty.
  Read("<ParagraphStyle><Inline Type='Ellipse' Width='10' Height='10'/><Inline Type='Graphic' Width='10' Height='10'/>"
       "</ParagraphStyle>");
  const auto converts = host::GetJournal().OfClass(kConvertShapeCmdBoss);
  ASSERT_EQ(converts.size(), 1u);
  EXPECT_NE(converts[0].details.empty() ? std::string() : converts[0].details[0], "");
  EXPECT_EQ(InterfacePtr<IPageItemKind>(Anchored(at + 2), kPageItemKindIID)->GetKind(), IPageItemKind::kEllipse);
  EXPECT_EQ(InterfacePtr<IPageItemKind>(Anchored(at + 3), kPageItemKindIID)->GetKind(), IPageItemKind::kGraphicFrame);
  InterfacePtr<IHierarchy> graphic(Anchored(at + 3), kHierarchyIID);
  EXPECT_EQ(graphic->GetChildCount(), 0);
}

// An inline frame takes its stroke type by name like every other page item, and an unknown name
// leaves the solid stroke a new frame has.
TEST_F(StoryTextTest, AnInlineTakesItsStrokeType) {
  const int32 at = Model()->TotalLength() - 1;
  Read("<ParagraphStyle><Inline Type='Rectangle' Width='10' Height='10' StrokeType='Dashed' StrokeThickness='2'/>"
       "<Inline Type='Rectangle' Width='10' Height='10' StrokeType='Wavy'/></ParagraphStyle>");
  InterfacePtr<IGraphicStyleAttributes> dashed(Anchored(at), kGraphicStyleIID), unknown(Anchored(at + 1), kGraphicStyleIID);
  ASSERT_TRUE(dashed && unknown);
  EXPECT_EQ(dashed->GetStrokeType(), kDashedStrokeTypeBoss);
  EXPECT_EQ(dashed->GetStrokeWeight(), 2.0);
  EXPECT_EQ(unknown->GetStrokeStyle(), kInvalidUID) << "an unknown stroke type changes nothing";
}

TEST_F(StoryTextTest, AnInlineThatMakesNoFrameChangesNothingElse) {
  // A lower-case tag makes nothing; the anchor character stays.
  EXPECT_EQ(Read("<ParagraphStyle><inline Width='10'/></ParagraphStyle>"), 0) << "an unread child";
  PageContentBuilder builder(kFalse, kFalse, PMString(fPublishFolder));
  int32 at = Model()->TotalLength() - 1;
  ASSERT_EQ(InsertAnchorCharacter(fStory, at), kSuccess);
  EXPECT_EQ(Access::BuildInlineObject(builder, fStory, Import("<inline Width='10'/>"), at + 1), at + 1);
  EXPECT_EQ(Model()->GetAnchoredItem(at), kInvalidUID);
  // A failed create command stops the object: no attribute reaches the story or anything else.
  host::FailCommand(kCreateAnchoredObjectCmdBoss);
  const XMLReference paragraph = Import("<ParagraphStyle><Inline Width='10' Height='10' Background='Black' "
                                        "Stroke='Black' Name='n' Rotation='30' PreventManualPositioning='Yes'/></ParagraphStyle>");
  const size_t journal = host::GetJournal().Size();
  at = Model()->TotalLength() - 1;
  EXPECT_EQ(builder.ReadParagraph(fStory, paragraph, at), at + 1);
  EXPECT_EQ(Model()->GetAnchoredItem(at), kInvalidUID);
  for (size_t i = journal; i < host::GetJournal().Size(); ++i) {
    const host::JournalEntry& entry = host::GetJournal().Entries()[i];
    if (entry.kind != host::JournalKind::kCommand) continue;
    EXPECT_TRUE(entry.id == kInsertTextCmdBoss.Get() || entry.id == kCreateAnchoredObjectCmdBoss.Get() ||
                entry.id == kApplyTextStyleCmdBoss.Get() || entry.id == kCreateParaStyleCmdBoss.Get())
        << entry.Line();
  }
}

// ---- Tables -------------------------------------------------------------------------------------

std::string Cell(const std::string& text, const std::string& attributes = "") {
  return "<Cell " + attributes + "><ParagraphStyle>" + text + "</ParagraphStyle></Cell>";
}

TEST_F(StoryTextTest, ATableWithHeaderAndFooterRowsAndTextAfterIt) {
  const std::string table =
      "<Table HeaderRows='1' FooterRows='1' TableStyle='Grid' RepeatHeader='OncePerPage'>"
      "<Row RowHeight='Exactly' RowMin='5' RowMax='9'>" + Cell("h1", "CellStyle='Head'") + Cell("h2") + Cell("h3") + "</Row>"
      "<Row StartRow='NextOddPage' KeepWithNext='True'>" + Cell("a", "HorStradle='1'") + Cell("") + Cell("c") + "</Row>"
      "<Row RowHeight='AtLeastExactly'>" + Cell("f1") + Cell("f2") +
      "<Cell><ParagraphStyle>p1</ParagraphStyle><ParagraphStyle>p2</ParagraphStyle></Cell></Row></Table>";
  EXPECT_EQ(Read("<ParagraphStyle>before" + table + "after</ParagraphStyle>", true), 12);
  EXPECT_EQ(Text(), u"before\u0016after") << "the text after the table follows its one anchor";
  InterfacePtr<ITableUtils> tables(UtilsBoss::QueryUtils<ITableUtils>());
  const UIDRef made = tables->GetTableAt(fStory, 6);
  InterfacePtr<ITableModel> model(made, kTableModelIID);
  ASSERT_TRUE(model);
  EXPECT_EQ(model->GetRowCount(), 3);
  EXPECT_EQ(model->GetColumnCount(), 3);
  EXPECT_EQ(model->GetHeaderRowCount(), 1);
  EXPECT_EQ(model->GetFooterRowCount(), 1);
  EXPECT_EQ(model->GetTableStyle(), Styles(kTableStyleGroupManagerIID)->FindByName("Grid")) << "made when missing";
  EXPECT_EQ(model->GetCellStyle(model->GetGridID({0, 0})), Styles(kCellStyleGroupManagerIID)->FindByName("Head"));
  EXPECT_NE(model->GetCellStyle(0), kInvalidUID);
  EXPECT_EQ(model->GetCellSpan(model->GetGridID({1, 0})).columns, 2);
  EXPECT_EQ(model->GetGridID({1, 1}), model->GetGridID({1, 0})) << "the span covers column 1";
  auto cellText = [&](int32 r, int32 c) {
    InterfacePtr<ITextModel> text(model->GetCellTextRef(model->GetGridID({r, c})), kTextModelIID);
    return text->GetText(0, text->TotalLength() - 1).GetUTF16();
  };
  EXPECT_EQ(cellText(0, 1), u"h2");
  EXPECT_EQ(cellText(2, 2), u"p1\rp2") << "a cell's paragraphs joined by a carriage return";
  EXPECT_EQ(model->GetTableAttributes()[kTableAttrHeaderRepeatBoss.Get()], PMString("2"));
  EXPECT_EQ(model->GetTableAttributes()[kTableAttrFooterRepeatBoss.Get()], PMString("1"));
  const struct {
    int32 row;
    ClassID attribute;
    std::string value;
  } rows[] = {{0, kTableAttrRowHeightRuleBoss, "0"},      {2, kTableAttrRowHeightRuleBoss, "1"},
              {1, kTableAttrRowHeightRuleBoss, "1"},      {1, kTableAttrStartRowBoss, "5"},
              {1, kTableAttrKeepWithNextBoss, "1"},       {0, kTableAttrKeepWithNextBoss, "0"},
              {0, kTableAttrRowMaxHeightBoss, "25.511811023622"}};
  for (const auto& r : rows) {
    const std::string value = model->GetRowAttributes(r.row)[r.attribute.Get()].GetUTF8String();
    EXPECT_EQ(value.substr(0, r.value.size()), r.value) << r.row << " " << r.attribute.Get();
  }
  EXPECT_NEAR(std::stod(model->GetRowAttributes(0)[kTableAttrRowMinHeightBoss.Get()].GetUTF8String()), 5 * 72 / 25.4, 1e-9);
  const std::string picture = host::DescribeDocument(fDoc.document);
  EXPECT_NE(picture.find("   | h1 [Head] | h2 | h3 |\n   | a (1x2) | - | c |\n   | f1 | f2 | p1\\rp2 |\n"), std::string::npos)
      << picture;
}

// A position that a merged cell covers, written as an empty cell, leaves the merged cell's style
// as it is; one that names a style still gives it.
// A cell's paragraphs of text and character-style runs go into its text with one insertion, each
// in its styles.
TEST_F(StoryTextTest, ACellsParagraphsGoInWithOneInsertion) {
  EnsureParagraphStyle(Workspace(), WideString("A"));
  EnsureParagraphStyle(Workspace(), WideString("B"));
  EnsureCharacterStyle(Workspace(), WideString("E"));
  ASSERT_EQ(Read("<ParagraphStyle><Table><Row><Cell><ParagraphStyle Style='A'>a<CharacterStyle Style='E'>b"
                 "</CharacterStyle></ParagraphStyle><ParagraphStyle Style='B'/><ParagraphStyle Style='B'>c"
                 "</ParagraphStyle></Cell></Row></Table></ParagraphStyle>"),
            1);
  InterfacePtr<ITableModel> table(InterfacePtr<ITableUtils>(UtilsBoss::QueryUtils<ITableUtils>())->GetTableAt(fStory, 0),
                                  kTableModelIID);
  ASSERT_TRUE(table);
  const UIDRef cell = table->GetCellTextRef(table->GetGridID({0, 0}));
  InterfacePtr<ITextModel> text(cell, kTextModelIID);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->GetText(0, text->TotalLength()).GetUTF16(), u"ab\r\rc\r");
  const char* paragraphStyles[] = {"A", "A", "A", "B", "B", "B"};
  const char* characterStyles[] = {"[None]", "E", "E", "E", "[None]"};
  for (int32 i = 0; i < text->TotalLength(); ++i) {
    EXPECT_EQ(text->GetParagraphStyleAt(i).GetUTF8String(), paragraphStyles[i]) << i;
    if (i < 5) {
      EXPECT_EQ(text->GetCharacterStyleAt(i).GetUTF8String(), characterStyles[i]) << i;
    }
  }
  size_t inserts = 0;
  for (const host::JournalEntry& entry : host::GetJournal().OfClass(kInsertTextCmdBoss))
    inserts += !entry.items.empty() && entry.items[0] == cell ? 1 : 0;
  EXPECT_EQ(inserts, 1u);
}

TEST_F(StoryTextTest, ACoveredCellWithoutAStyleKeepsTheMergedCellsStyle) {
  const struct {
    const char* covered;
    const char* style;  // of the merged cell afterwards
  } cases[] = {{"<Cell/>", "Head"}, {"<Cell CellStyle=''/>", "Head"}, {"<Cell CellStyle='Foot'/>", "Foot"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.covered);
    const int32 at = Model()->TotalLength() - 1;
    Read(std::string("<ParagraphStyle>t<Table ColCount='2' RowCount='1'><Row>") + Cell("wide", "CellStyle='Head' HorStradle='1'") +
         c.covered + "</Row></Table></ParagraphStyle>");
    InterfacePtr<ITableUtils> tables(UtilsBoss::QueryUtils<ITableUtils>());
    InterfacePtr<ITableModel> model(tables->GetTableAt(fStory, at + 1), kTableModelIID);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->GetCellSpan(model->GetGridID({0, 0})).columns, 2);
    EXPECT_EQ(model->GetCellStyle(model->GetGridID({0, 0})), Styles(kCellStyleGroupManagerIID)->FindByName(c.style));
  }
}

// A count that is refused (no whole number, or one the table cannot have) is a publish error, and
// the table has what its elements give; a table the host does not make is an error too, and so is
// one that begins with no Row holding a Cell.
TEST_F(StoryTextTest, TableSizesSpansAndColumnWidths) {
  const struct {
    const char* table;
    int32 advance;  // 0: no table
    int32 rows, columns;
    const char* error;  // the start of the one publish error; none when null
  } cases[] = {
      {"<Table ColCount='2'><Row><Cell/><Cell/><Cell/></Row></Table>", 1, 1, 3, nullptr},
      {"<Table ColCount='0'><Row><Cell/></Row></Table>", 1, 1, 1,
       "Table: Table ColCount=\"0\" is no count, a whole number from 1 up; the table has as many columns as its "
       "widest row"},
      {"<Table RowCount='4'><Row><Cell/></Row></Table>", 1, 4, 1, nullptr},
      {"<Table RowCount='-1'><Row><Cell/></Row></Table>", 1, 1, 1, "Table: Table RowCount=\"-1\" is no count"},
      {"<Table><Row/></Table>", 0, 0, 0, "Table: Table begins with no Row holding a Cell; the table is left out"},
      {"<Table><Cell/></Table>", 0, 0, 0, "Table: Table begins with no Row holding a Cell; the table is left out"},
      {"<table><Row><Cell/></Row></table>", 0, 0, 0, nullptr},
      {"<Table FooterRows='1' RowCount='2'><Row><Cell/></Row></Table>", 1, 2, 1, nullptr},
      {"<Table HeaderRows='-3'><Row><Cell/></Row></Table>", 1, 1, 1,
       "Table: Table HeaderRows=\"-3\" is no count, a whole number from 0 up; the table has no header rows"},
      // No body row: the host makes none.
      {"<Table HeaderRows='1'><Row><Cell/></Row></Table>", 0, 0, 0,
       "Table: Table of 1 rows (1 header and 0 footer rows) and 1 columns: the host made no such table; the table "
       "is left out"},
  };
  InterfacePtr<ITableUtils> tables(UtilsBoss::QueryUtils<ITableUtils>());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    const int32 at = Model()->TotalLength() - 1;
    std::vector<std::string> errors;
    EXPECT_EQ(Read(std::string("<ParagraphStyle>") + c.table + "</ParagraphStyle>", false, &errors), c.advance);
    ASSERT_EQ(errors.size(), c.error ? 1u : 0u) << ::testing::PrintToString(errors);
    if (c.error) {
      EXPECT_EQ(errors[0].rfind(c.error, 0), 0u) << errors[0];
    }
    InterfacePtr<ITableModel> model(tables->GetTableAt(fStory, at), kTableModelIID);
    EXPECT_EQ(model != nullptr, c.advance != 0);
    if (!model) continue;
    EXPECT_EQ(model->GetRowCount(), c.rows);
    EXPECT_EQ(model->GetColumnCount(), c.columns);
  }
  // Two cells of one column with their own ColWidth: the later one decides; no ColWidth is 120.
  const int32 at = Model()->TotalLength() - 1;
  std::vector<std::string> errors;
  Read("<ParagraphStyle><Table RepeatHeader='' RepeatFooter='Sometimes'><Row><Cell ColWidth='10'/><Cell/></Row>"
       "<Row><Cell ColWidth='20' VerStradle='x'/><Cell HorStradle='5'/></Row></Table></ParagraphStyle>",
       true, &errors);
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "Table: Cell VerStradle=\"x\" is no count, a whole number from 0 up; the cell spans no further"}));
  const UIDRef made = tables->GetTableAt(fStory, at);
  InterfacePtr<ITableGeometry> geometry(made, kTableGeometryIID);
  EXPECT_NEAR(double(geometry->GetColumnWidth(0)), 20 * 72 / 25.4, 1e-9);
  EXPECT_EQ(geometry->GetColumnWidth(1), 120.0);
  InterfacePtr<ITableModel> model(made, kTableModelIID);
  // The span counts to the table's width: the cell in column 2 spans it and five more.
  EXPECT_EQ(model->GetColumnCount(), 7);
  EXPECT_EQ(model->GetCellSpan(model->GetGridID({1, 1})).columns, 6);
  EXPECT_EQ(model->GetTableAttributes()[kTableAttrHeaderRepeatBoss.Get()], PMString("0"));
  EXPECT_EQ(model->GetTableAttributes()[kTableAttrFooterRepeatBoss.Get()], PMString("0"));
  // A table in a cell is built in the cell's own text and printed one level deeper.
  Read("<ParagraphStyle><Table><Row><Cell><ParagraphStyle>out<Table><Row>" + Cell("in") +
       "</Row></Table></ParagraphStyle></Cell></Row></Table></ParagraphStyle>");
  const std::string picture = host::DescribeDocument(fDoc.document);
  EXPECT_NE(picture.find("   | out\\u0016 |\n    table "), std::string::npos) << picture;
  EXPECT_NE(picture.find("     | in |\n"), std::string::npos) << picture;
}

// A column width or cell style a cell already has is left as it is: the width each row's cells
// repeat is set once, by the first row, and a cell without CellStyle keeps its none.
TEST_F(StoryTextTest, ColumnWidthsAndCellStylesAreSetOnlyWhereTheyChange) {
  const auto tableChanges = [](size_t from, const char* what) {
    size_t count = 0;
    const auto& entries = host::GetJournal().Entries();
    for (size_t i = from; i < entries.size(); ++i)
      if (entries[i].kind == host::JournalKind::kCommand && entries[i].id == kTableCmdBoss.Get())
        for (const std::string& detail : entries[i].details)
          if (detail.find(what) != std::string::npos) ++count;
    return count;
  };
  const int32 at = Model()->TotalLength() - 1;
  const size_t from = host::GetJournal().Size();
  Read("<ParagraphStyle><Table>"
       "<Row><Cell ColWidth='50' CellStyle='Head'/><Cell ColWidth='30'/></Row>"
       "<Row><Cell ColWidth='50'/><Cell ColWidth='30'/></Row>"
       "<Row><Cell ColWidth='50'/><Cell ColWidth='40'/></Row></Table></ParagraphStyle>",
       true);
  InterfacePtr<ITableUtils> tables(UtilsBoss::QueryUtils<ITableUtils>());
  const UIDRef made = tables->GetTableAt(fStory, at);
  InterfacePtr<ITableGeometry> geometry(made, kTableGeometryIID);
  InterfacePtr<ITableModel> model(made, kTableModelIID);
  ASSERT_TRUE(geometry && model);
  // Column 0 once; column 1 by the first row and again by the last, which differs.
  EXPECT_EQ(tableChanges(from, "column widths"), 3u);
  EXPECT_NEAR(double(geometry->GetColumnWidth(0)), 50 * 72 / 25.4, 1e-9);
  EXPECT_NEAR(double(geometry->GetColumnWidth(1)), 40 * 72 / 25.4, 1e-9);
  // The one cell with a CellStyle takes it; the others keep the no style a new cell has, without
  // a command.
  const UID head = Styles(kCellStyleGroupManagerIID)->FindByName("Head");
  ASSERT_NE(head, kInvalidUID);
  EXPECT_EQ(model->GetCellStyle(model->GetGridID({0, 0})), head);
  for (int32 r = 0; r < 3; ++r)
    for (int32 c = r == 0 ? 1 : 0; c < 2; ++c)
      EXPECT_EQ(model->GetCellStyle(model->GetGridID({r, c})), kInvalidUID) << r << " " << c;
  EXPECT_EQ(tableChanges(from, "cell style"), 1u);
}

// Each row takes its own height rule, heights, start and keep-with-next, one row command each,
// whether it repeats the row before it, differs from it, or returns to the values of an earlier
// one; a cell's width text, repeated or changed, gives its column that width.
TEST_F(StoryTextTest, EveryRowTakesItsOwnAttributesWhenRowsRepeatAndChange) {
  const std::string same = "<Row RowHeight='Exactly' RowMin='4' RowMax='8'>";
  const std::string other = "<Row RowMin='6' StartRow='NextPage' KeepWithNext='True'>";
  const int32 at = Model()->TotalLength() - 1;
  const size_t from = host::GetJournal().Size();
  Read("<ParagraphStyle><Table>" + same + Cell("a", "ColWidth='20'") + "</Row>" + same + Cell("b", "ColWidth='20'") +
           "</Row>" + other + Cell("c", "ColWidth='30'") + "</Row>" + same + Cell("d", "ColWidth='20'") +
           "</Row></Table></ParagraphStyle>",
       true);
  InterfacePtr<ITableUtils> tables(UtilsBoss::QueryUtils<ITableUtils>());
  const UIDRef made = tables->GetTableAt(fStory, at);
  InterfacePtr<ITableModel> model(made, kTableModelIID);
  InterfacePtr<ITableGeometry> geometry(made, kTableGeometryIID);
  ASSERT_TRUE(model && geometry);
  ASSERT_EQ(model->GetRowCount(), 4);
  const auto attribute = [&](int32 row, ClassID which) {
    return model->GetRowAttributes(row)[which.Get()].GetUTF8String();
  };
  for (int32 row : {0, 1, 3}) {
    SCOPED_TRACE(row);
    EXPECT_EQ(attribute(row, kTableAttrRowHeightRuleBoss), "0");
    EXPECT_NEAR(std::stod(attribute(row, kTableAttrRowMinHeightBoss)), 4 * 72 / 25.4, 1e-9);
    EXPECT_NEAR(std::stod(attribute(row, kTableAttrRowHeightBoss)), 4 * 72 / 25.4, 1e-9);
    EXPECT_NEAR(std::stod(attribute(row, kTableAttrRowMaxHeightBoss)), 8 * 72 / 25.4, 1e-9);
    EXPECT_EQ(attribute(row, kTableAttrStartRowBoss), "0");
    EXPECT_EQ(attribute(row, kTableAttrKeepWithNextBoss), "0");
  }
  EXPECT_EQ(attribute(2, kTableAttrRowHeightRuleBoss), "1");
  EXPECT_NEAR(std::stod(attribute(2, kTableAttrRowMinHeightBoss)), 6 * 72 / 25.4, 1e-9);
  EXPECT_NEAR(std::stod(attribute(2, kTableAttrRowMaxHeightBoss)), 200 * 72 / 25.4, 1e-9);
  EXPECT_EQ(attribute(2, kTableAttrStartRowBoss), "4");
  EXPECT_EQ(attribute(2, kTableAttrKeepWithNextBoss), "1");
  size_t rowCommands = 0;
  const auto& entries = host::GetJournal().Entries();
  for (size_t i = from; i < entries.size(); ++i)
    if (entries[i].kind == host::JournalKind::kCommand && entries[i].id == kRowAttrCmdBoss.Get()) ++rowCommands;
  EXPECT_EQ(rowCommands, 4u);
  // The last row read decides the column's width: 20 again after 30.
  EXPECT_NEAR(double(geometry->GetColumnWidth(0)), 20 * 72 / 25.4, 1e-9);
}

// One list of row attributes given to row after row: a value set again between two commands
// reaches the rows after it, and the same value again gives the same text.
TEST_F(StoryTextTest, ARowListWhoseValuesChangeBetweenRowCommandsGivesEachRowItsValueThen) {
  const int32 at = Model()->TotalLength() - 1;
  Read("<ParagraphStyle><Table><Row>" + Cell("a") + "</Row><Row>" + Cell("b") + "</Row><Row>" + Cell("c") +
           "</Row><Row>" + Cell("d") + "</Row></Table></ParagraphStyle>",
       true);
  InterfacePtr<ITableUtils> tables(UtilsBoss::QueryUtils<ITableUtils>());
  const UIDRef made = tables->GetTableAt(fStory, at);
  InterfacePtr<ITableModel> model(made, kTableModelIID);
  ASSERT_TRUE(model);
  ASSERT_EQ(model->GetRowCount(), 4);
  InterfacePtr<ITableAttrReal> height(
      static_cast<ITableAttrReal*>(::CreateObject(kTableAttrRowMinHeightBoss, kTableAttrRealIID)));
  InterfacePtr<ITableAttrInt> start(static_cast<ITableAttrInt*>(::CreateObject(kTableAttrStartRowBoss, kTableAttrInt32IID)));
  ASSERT_TRUE(height && start);
  AttributeBossList list;
  list.ApplyAttribute(height);
  list.ApplyAttribute(start);
  const auto applyTo = [&](int32 row) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kRowAttrCmdBoss));
    InterfacePtr<ITableAttrListData> data(command, kTableAttrListDataIID);
    InterfacePtr<IRowRangeData> rows(command, kRowRangeDataIID);
    ASSERT_TRUE(command && data && rows);
    data->Set(list);
    rows->Set(row, 1);
    command->SetItemList(UIDList(made));
    EXPECT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
  };
  const auto text = [&](int32 row, ClassID which) { return model->GetRowAttributes(row)[which.Get()].GetUTF8String(); };
  height->Set(4.5);
  start->Set(2);
  applyTo(0);
  height->Set(7.25);
  start->Set(4);
  applyTo(1);
  applyTo(2);
  height->Set(-0.0);
  start->Set(0);
  applyTo(3);
  EXPECT_EQ(text(0, kTableAttrRowMinHeightBoss), "4.5");
  EXPECT_EQ(text(0, kTableAttrStartRowBoss), "2");
  EXPECT_EQ(text(1, kTableAttrRowMinHeightBoss), "7.25");
  EXPECT_EQ(text(1, kTableAttrStartRowBoss), "4");
  EXPECT_EQ(text(2, kTableAttrRowMinHeightBoss), "7.25");
  EXPECT_EQ(text(2, kTableAttrStartRowBoss), "4");
  EXPECT_EQ(text(3, kTableAttrRowMinHeightBoss), "0") << "no sign for a value that is zero";
  EXPECT_EQ(text(3, kTableAttrStartRowBoss), "0");
  IAttrReport* report = static_cast<IAttrReport*>(height->QueryInterface(kAttrReportIID));
  ASSERT_NE(report, nullptr);
  height->Set(1.0 / 3.0);
  PMString expected;
  expected.AppendNumber(1.0 / 3.0);
  EXPECT_EQ(report->GetValueText(), expected) << "the text of the value it has now";
  report->Release();
}

// A table of more than 100,000 cells is refused with a publish error and leaves the story as it
// was; the cells of a nested table's builder reach the same list.
TEST_F(StoryTextTest, TablesOfMoreThanOneHundredThousandCellsAreRefused) {
  InterfacePtr<ITableUtils> tables(UtilsBoss::QueryUtils<ITableUtils>());
  PageContentBuilder builder(kFalse, kFalse, PMString(fPublishFolder));
  const int32 at = Model()->TotalLength() - 1;
  EXPECT_EQ(builder.ReadParagraph(fStory, Import("<ParagraphStyle><Table RowCount='11' ColCount='9091'><Row><Cell/></Row>"
                                                 "</Table><Table><Row><Cell><ParagraphStyle><Table RowCount='100001'>"
                                                 "<Row><Cell/></Row></Table></ParagraphStyle></Cell></Row></Table>"
                                                 "</ParagraphStyle>"),
                                  at) -
                at,
            1);
  const std::vector<std::string> expected = {
      "Table: Table of 11 rows and 9091 columns has more than 100000 cells; the table is left out",
      "Table: Table of 100001 rows and 1 columns has more than 100000 cells; the table is left out"};
  std::vector<std::string> errors;
  for (const PMString& error : builder.PublishErrors()) errors.push_back(error.GetUTF8String());
  EXPECT_EQ(errors, expected);
  InterfacePtr<ITableModel> outer(tables->GetTableAt(fStory, at), kTableModelIID);
  ASSERT_TRUE(outer);
  EXPECT_EQ(outer->GetRowCount(), 1) << "the table after the refused one is built";
}

TEST_F(StoryTextTest, TheStoryKeepsEverythingThroughTheDocumentFile) {
  Read("<ParagraphStyle Style='Body'>a<CharacterStyle Style='Em'>b<Format Bold='True'>c</Format></CharacterStyle>"
       "<InsertVar Name='V' Value='v'/><HyperlinkTextSource URL='https://x.example/'>link</HyperlinkTextSource>"
       "<Inline Type='Text' Width='50' Height='20' PreventManualPositioning='Yes' Position='Custom' XOffset='3'>"
       "<ParagraphStyle>in</ParagraphStyle></Inline>"
       "<Table HeaderRows='1'><Row>" + Cell("x", "CellStyle='S'") + Cell("y") + "</Row><Row>" + Cell("z", "HorStradle='1'") +
       Cell("") + "</Row></Table>end</ParagraphStyle>");
  const std::string before = host::PictureBody(fDoc.document);
  const UIDRef reopened = host::SaveCloseAndReopen(fDoc.document, FileRootPath() + "/story.xml");
  ASSERT_TRUE(reopened.IsValid());
  EXPECT_EQ(host::PictureBody(reopened), before);
  const UIDRef story(reopened.GetDataBase(), fStory.GetUID());
  InterfacePtr<ITextModel> model(story, kTextModelIID);
  EXPECT_EQ(model->GetText(0, model->TotalLength()), WideString(std::u16string(u"abc\uFFFClink\uFFFC\u0016end\r")));
  EXPECT_EQ(model->GetCharacterStyleAt(2), PMString("Em"));
  EXPECT_EQ(model->GetAttributesAt(2)[kTextAttrFontStyleBoss.Get()], PMString("Bold"));
  const UIDRef inline_(reopened.GetDataBase(), model->GetAnchoredItem(8));
  InterfacePtr<IAnchoredObjectSettings> anchoring(inline_, kAnchoredObjectSettingsIID);
  ASSERT_TRUE(anchoring && anchoring->IsAnchored());
  EXPECT_EQ(anchoring->Get().position, 1);
  EXPECT_EQ(anchoring->Get().xOffset, 3.0);
  InterfacePtr<ITableUtils> tables(UtilsBoss::QueryUtils<ITableUtils>());
  InterfacePtr<ITableModel> table(tables->GetTableAt(story, 9), kTableModelIID);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->GetCellSpan(table->GetGridID({1, 0})).columns, 2);
  EXPECT_EQ(InterfacePtr<IHyperlinkTable>(reopened, kHyperlinkTableIID)->GetNthSource(0).start, 4);
  fDoc.document = reopened;
}

}  // namespace
