// The text of publish files through the real run, read back from the saved document: every
// character of the file, every paragraph in its own style, every local format on the characters
// it covers and on no others.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HostIds.h"
#include "IDocumentCommands.h"
#include "ITables.h"
#include "ITextModel.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "document_builder/PublishLog.h"
#include "document_builder/tests/PublishFixture.h"

namespace {

using qvtest::U8;

// A story as runs of characters of one record, one line each: the text (a paragraph return shown
// as "|", any other character outside printable ASCII as its code in hex, "<FFFC>"), the paragraph style, the character style and the local attributes ("class=value").
// A table's cells follow their table's line, each as a story of its own indented by two blanks.
std::string Runs(const UIDRef& story, const std::string& indent = "") {
  InterfacePtr<ITextModel> model(story, kTextModelIID);
  if (!model) return "(no story)";
  InterfacePtr<ITableUtils> tables(UtilsBoss::QueryUtils<ITableUtils>());
  const auto recordAt = [&](int32 at) {
    std::string record = " [" + U8(model->GetParagraphStyleAt(at)) + "] [" + U8(model->GetCharacterStyleAt(at)) + "]";
    for (const auto& [attribute, value] : model->GetAttributesAt(at))
      record += " " + std::to_string(attribute) + "=" + U8(value);
    return record;
  };
  std::string out;
  std::string text, record;
  const auto flush = [&] {
    if (!text.empty()) out += indent + text + record + "\n";
    text.clear();
  };
  for (int32 at = 0; at < model->TotalLength(); ++at) {
    const std::string here = recordAt(at);
    if (here != record) flush();
    record = here;
    const char16_t c = model->GetText(at, 1).GetUTF16()[0];
    if (c == u'\r') {
      text += "|";
    } else if (c >= 0x20 && c < 0x7F) {
      text += static_cast<char>(c);
    } else {
      char code[16];
      std::snprintf(code, sizeof code, "<%X>", static_cast<unsigned>(c));
      text += code;
    }
    const UIDRef table = tables ? tables->GetTableAt(story, at) : kInvalidUIDRef;
    if (InterfacePtr<ITableModel> cells{table, kTableModelIID}) {
      flush();
      for (int32 row = 0; row < cells->GetRowCount(); ++row)
        for (int32 column = 0; column < cells->GetColumnCount(); ++column)
          out += Runs(cells->GetCellTextRef(cells->GetGridID({row, column})), indent + "  ");
    }
  }
  flush();
  return out;
}

class PublishedStoryTextTest : public qvtest::PublishFixture {
 protected:
  // Publishes one Document whose one page holds a text frame of the paragraphs (the Styles given
  // first), and answers the runs of the frame's story in the saved document.
  std::string Publish(const std::string& paragraphs, PublishLog& log, const std::string& styles = kStyles) {
    const std::string path = Write("publish.xml",
                                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project><Books><Book><Documents>\n"
                                   "<Document DocFilename=\"text.indd\">" +
                                       styles +
                                       "\n  <Pages>\n    <Page>\n      <TextFrame Z-Index=\"1\" X=\"10\" Y=\"10\" Width=\"400\" "
                                       "Height=\"400\" Name=\"t\">" +
                                       paragraphs + "</TextFrame>\n    </Page>\n  </Pages>\n</Document>\n"
                                                    "</Documents></Book></Books></Project>");
    const std::vector<std::string> results = Run(path, log);
    CloseAll();
    EXPECT_EQ(results, std::vector<std::string>{Path("text.indd")}) << Errors(log);
    return StoryRuns(Path("text.indd"));
  }
  // The runs of the saved document's story of the most characters that a frame shows.
  static std::string StoryRuns(const std::string& path) {
    InterfacePtr<IDocumentUtils> utils(UtilsBoss::QueryUtils<IDocumentUtils>());
    const UIDRef doc = utils->OpenDocument(IDFile(PMString(path)));
    if (!doc.IsValid()) return "(not opened)";
    std::string runs = "(no story)";
    int32 longest = 0;
    if (InterfacePtr<IStoryList> stories{doc, kStoryListIID}) {
      for (int32 i = 0; i < stories->GetStoryCount(); ++i) {
        const UIDRef story(doc.GetDataBase(), stories->GetNthStoryUID(i));
        InterfacePtr<ITextModel> model(story, kTextModelIID);
        InterfacePtr<IFrameList> frames(story, kFrameListIID);
        if (model && frames && frames->GetFrameCount() > 0 && model->TotalLength() > longest) {
          longest = model->TotalLength();
          runs = Runs(story);
        }
      }
    }
    utils->CloseDocument(doc);
    return runs;
  }
  static constexpr const char* kStyles =
      "<Styles><CharacterStyles><Style Stylename=\"Em\"/><Style Stylename=\"Hyperlink\"/></CharacterStyles>"
      "<ParagraphStyles><Style Stylename=\"Body\"/><Style Stylename=\"Head\"/></ParagraphStyles></Styles>";
};

// A Format's attributes are on its own characters: not on the paragraph return after it, nor on any
// later paragraph, in a text frame or a table cell.
TEST_F(PublishedStoryTextTest, ALocalFormatCoversItsOwnCharactersAndNoOthers) {
  PublishLog log;
  EXPECT_EQ(Publish("<ParagraphStyle Style=\"Body\">a<Format Bold=\"True\" FontSize=\"20\">b</Format></ParagraphStyle>"
                    "<ParagraphStyle Style=\"Head\">plain after</ParagraphStyle>",
                    log),
            "a [Body] [[None]]\n"
            "b [Body] [[None]] 40081=Bold 40082=20\n"
            "| [Body] [[None]]\n"
            "plain after [Head] [[None]]\n"
            "| [Head] []\n");
  EXPECT_EQ(Publish("<ParagraphStyle Style=\"Body\">t<Table ColCount=\"2\" RowCount=\"1\"><Row><Cell>"
                    "<ParagraphStyle Style=\"Body\">a<Format Bold=\"True\">b</Format></ParagraphStyle>"
                    "<ParagraphStyle Style=\"Head\">c</ParagraphStyle></Cell><Cell><ParagraphStyle Style=\"Body\">d</ParagraphStyle>"
                    "</Cell></Row></Table><Format Bold=\"True\">x</Format></ParagraphStyle>"
                    "<ParagraphStyle Style=\"Head\">after</ParagraphStyle>",
                    log),
            "t<16> [Body] [[None]]\n"
            "  a [Body] [[None]]\n"
            "  b [Body] [[None]] 40081=Bold\n"
            "  | [Body] [[None]]\n"
            "  c [Head] [[None]]\n"
            "  | [Head] []\n"
            "  d [Body] [[None]]\n"
            "  | [Body] []\n"
            "x [Body] [[None]] 40081=Bold\n"
            "| [Body] [[None]]\n"
            "after [Head] [[None]]\n"
            "| [Head] []\n");
  EXPECT_EQ(log.ErrorCount(), 0) << Errors(log);
}

// Text between the inline elements of a paragraph is text, blanks, tabs and line feeds alone too;
// the indentation between paragraphs and around the text frame's elements is none.
TEST_F(PublishedStoryTextTest, BlanksBetweenInlineElementsAreTextAndIndentationBetweenParagraphsIsNot) {
  PublishLog log;
  EXPECT_EQ(Publish("\n  <ParagraphStyle Style=\"Body\"><Format Bold=\"True\">alpha</Format> <Format Italic=\"True\">beta</Format>"
                    "</ParagraphStyle>\n  <ParagraphStyle Style=\"Head\"><CharacterStyle Style=\"Em\">e</CharacterStyle>\t"
                    "<CharacterStyle Style=\"Em\">m</CharacterStyle>\n</ParagraphStyle>\n  <ParagraphStyle Style=\"Body\"> </ParagraphStyle>\n",
                    log),
            "alpha [Body] [[None]] 40081=Bold\n"
            "  [Body] [[None]]\n"
            "beta [Body] [[None]] 40081=Italic\n"
            "| [Body] [[None]]\n"
            "e [Head] [Em]\n"
            "<9> [Head] [[None]]\n"
            "m [Head] [Em]\n"
            "<A>| [Head] [[None]]\n"
            "  [Body] [[None]]\n"
            "| [Body] []\n");
  EXPECT_EQ(log.ErrorCount(), 0) << Errors(log);
}

// A paragraph that is only a hyperlink, a Format, an inline object or a table, or that is empty,
// holds its own style, as the paragraphs after it hold theirs; so does an empty last paragraph in
// the saved document.
TEST_F(PublishedStoryTextTest, EveryParagraphHoldsItsOwnStyle) {
  PublishLog log;
  EXPECT_EQ(Publish("<ParagraphStyle Style=\"Body\">x</ParagraphStyle>"
                    "<ParagraphStyle Style=\"Head\"><HyperlinkTextSource URL=\"http://h/\" Name=\"L\">link</HyperlinkTextSource></ParagraphStyle>"
                    "<ParagraphStyle Style=\"Body\"><Format Bold=\"True\">f</Format></ParagraphStyle>"
                    "<ParagraphStyle Style=\"Head\"><Inline Type=\"Rectangle\" Width=\"2\" Height=\"2\"/></ParagraphStyle>"
                    "<ParagraphStyle Style=\"Body\"><Table ColCount=\"1\" RowCount=\"1\"><Row><Cell><ParagraphStyle Style=\"Head\"/>"
                    "<ParagraphStyle Style=\"Body\">c</ParagraphStyle></Cell></Row></Table></ParagraphStyle>"
                    "<ParagraphStyle Style=\"Head\"/><ParagraphStyle Style=\"Body\"/><ParagraphStyle Style=\"Head\">z</ParagraphStyle>"
                    "<ParagraphStyle Style=\"Body\"/>",
                    log),
            "x| [Body] [[None]]\n"
            "link| [Head] [[None]]\n"
            "f [Body] [[None]] 40081=Bold\n"
            "| [Body] [[None]]\n"
            "<FFFC>| [Head] [[None]]\n"
            "<16> [Body] [[None]]\n"
            "  | [Head] []\n"
            "  c [Body] [[None]]\n"
            "  | [Body] []\n"
            "| [Body] [[None]]\n"
            "| [Head] [[None]]\n"
            "| [Body] [[None]]\n"
            "z| [Head] [[None]]\n"
            "| [Body] []\n");
  EXPECT_EQ(log.ErrorCount(), 0) << Errors(log);
}

// A Format inside a CharacterStyle run is in the run's character style; one after the run is not.
TEST_F(PublishedStoryTextTest, AFormatInsideACharacterStyleRunKeepsTheRunsStyle) {
  PublishLog log;
  EXPECT_EQ(Publish("<ParagraphStyle Style=\"Body\"><CharacterStyle Style=\"Em\"><Format Bold=\"True\">b</Format>c</CharacterStyle>"
                    "<Format Italic=\"True\">i</Format></ParagraphStyle>",
                    log),
            "b [Body] [Em] 40081=Bold\n"
            "c [Body] [Em]\n"
            "i [Body] [[None]] 40081=Italic\n"
            "| [Body] []\n");
  EXPECT_EQ(log.ErrorCount(), 0) << Errors(log);
}

// An element a paragraph, a character-style run, a Format or a hyperlink does not read there is
// left out with its content, and the log names it and where it stood. A Format inside a Format is
// read: its text takes both.
TEST_F(PublishedStoryTextTest, AnElementNotReadWhereItStandsIsNamed) {
  PublishLog log;
  EXPECT_EQ(Publish("<ParagraphStyle Style=\"Body\">a<Unknown>b</Unknown>c<Format Bold=\"True\">d<Format Underline=\"True\">e"
                    "</Format><CharacterStyle Style=\"Em\">f</CharacterStyle></Format>"
                    "<HyperlinkTextSource URL=\"http://h/\" Name=\"L\">g<HyperlinkTextSource URL=\"http://i/\">h"
                    "</HyperlinkTextSource></HyperlinkTextSource></ParagraphStyle>",
                    log),
            "ac [Body] [[None]]\n"
            "d [Body] [[None]] 40081=Bold\n"
            "e [Body] [[None]] 40081=Bold 40083=1\n"
            "g [Body] [[None]]\n"
            "| [Body] []\n");
  for (const char* named : {"Unknown: inside ParagraphStyle", "CharacterStyle: inside Format",
                            "HyperlinkTextSource: inside HyperlinkTextSource"})
    EXPECT_TRUE(Logged(log, std::string(named) + " it is not read: it and its content are left out")) << named << "\n"
                                                                                                      << Errors(log);
  EXPECT_EQ(log.ErrorCount(), 3) << Errors(log);
}

// A character reference XML forbids neither ends nor garbles the text: U+FFFD stands in its place
// and the log names the Document and the reference; one in a CDATA section is text as written.
TEST_F(PublishedStoryTextTest, ForbiddenCharacterReferencesAreReplacedAndNamed) {
  PublishLog log;
  EXPECT_EQ(Publish("<ParagraphStyle Style=\"Body\">Price list[&#0;] and what follows &#xD800; <![CDATA[&#0;]]>&#x1F600;&#1;"
                    "</ParagraphStyle>",
                    log),
            "Price list[<FFFD>] and what follows <FFFD> &#0;<D83D><DE00><FFFD> [Body] [[None]]\n"
            "| [Body] []\n");
  for (const char* reference : {"&#0;", "&#xD800;", "&#1;"})
    EXPECT_TRUE(Logged(log, std::string("Document DocFilename=\"text.indd\": the character reference \"") + reference +
                                "\" names no character an XML file may hold; U+FFFD stands in its place"))
        << reference << "\n" << Errors(log);
  EXPECT_EQ(log.ErrorCount(), 3) << Errors(log);
  // However many there are, the log names a few and counts the rest.
  PublishLog many;
  std::string text;
  for (int i = 0; i < 20; ++i) text += "&#xFFFE;";
  EXPECT_EQ(Publish("<ParagraphStyle Style=\"Body\">" + text + "</ParagraphStyle>", many),
            "<FFFD><FFFD><FFFD><FFFD><FFFD><FFFD><FFFD><FFFD><FFFD><FFFD><FFFD><FFFD><FFFD><FFFD><FFFD><FFFD><FFFD><FFFD><FFFD><FFFD>"
            " [Body] [[None]]\n"
            "| [Body] []\n");
  EXPECT_EQ(many.ErrorCount(), 9) << Errors(many);
  EXPECT_TRUE(Logged(many, "Document DocFilename=\"text.indd\": 12 more character references name no character an XML "
                           "file may hold; U+FFFD stands in the place of each"))
      << Errors(many);
}

}  // namespace
