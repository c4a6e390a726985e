// Publish files through the real run, read back from the reopened document and from the PDF: every
// character, paragraph, cell, footnote and page the file gives reaches both, or an error of the
// run names what is missing and where.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HostIds.h"
#include "IDocumentCommands.h"
#include "ISpread.h"
#include "ITables.h"
#include "ITextModel.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "document_builder/PublishLog.h"
#include "document_builder/PublishingRun.h"
#include "document_builder/tests/PublishFixture.h"
#include "tests/PdfReading.h"

namespace {

using qvtest::ErrorMessages;
using qvtest::ReadBytes;
using qvtest::U8;

// A master of one A-Body page of 600 x 800 points: on layer "flow" a frame of 300 x 144 points (12
// lines of body text), on layer "footnotes" one of 300 x 60 points (5 lines).
constexpr const char* kFlowMaster = R"(<?xml version="1.0" encoding="UTF-8"?>
<HostDocument version="1" document="1" workspace="2" pageWidth="600" pageHeight="800" margins="36 36 36 36" pagesPerSpread="1" activeLayer="3">
  <Layer uid="3" name="Layer 1" visible="true" locked="false" printable="true"/>
  <Layer uid="4" name="flow" visible="true" locked="false" printable="true"/>
  <Layer uid="5" name="footnotes" visible="true" locked="false" printable="true"/>
  <MasterSpread uid="10" prefix="A" name="Body">
    <Page uid="11" bounds="0 0 600 800"/>
    <SpreadLayer uid="12" layer="3"/>
    <SpreadLayer uid="13" layer="4">
      <Item uid="14" kind="spline" shape="rectangle" frame="text" matrix="1 0 0 1 0 0" bounds="-150 -350 150 -206">
        <Item uid="15" kind="textframe" story="100" matrix="1 0 0 1 0 0"/>
      </Item>
    </SpreadLayer>
    <SpreadLayer uid="16" layer="5">
      <Item uid="17" kind="spline" shape="rectangle" frame="text" matrix="1 0 0 1 0 0" bounds="-150 200 150 260">
        <Item uid="18" kind="textframe" story="101" matrix="1 0 0 1 0 0"/>
      </Item>
    </SpreadLayer>
  </MasterSpread>
  <Spread uid="50">
    <Page uid="51" bounds="0 0 600 800" master="10"/>
    <SpreadLayer uid="52" layer="3"/>
    <SpreadLayer uid="53" layer="4"/>
    <SpreadLayer uid="54" layer="5"/>
  </Spread>
  <Story uid="100" text="" frames="15"/>
  <Story uid="101" text="" frames="18"/>
</HostDocument>
)";

class PublishedContentTest : public qvtest::PublishFixture {
 protected:
  // Publishes one Document (its attributes and content) in a Book that exports it as PDF; the run's
  // results.
  std::vector<std::string> Publish(const std::string& attributes, const std::string& content, PublishLog& log,
                                   const std::string& bytesBefore = "") {
    const std::string path = Write("publish.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + bytesBefore +
                                                      "<Project><Books><Book ExportPDF=\"True\"><Documents>\n"
                                                      "<Document DocFilename=\"d.indd\" " +
                                                      attributes + ">" + kStyles + content +
                                                      "</Document>\n</Documents></Book></Books></Project>");
    const std::vector<std::string> results = Run(path, log);
    CloseAll();
    return results;
  }
  // The words of every page of the PDF, in order.
  static std::vector<std::string> PdfText(const std::string& pdf) {
    std::vector<std::string> words;
    const int pages = PdfPages(pdf);
    for (int page = 1; page <= pages; ++page)
      for (const pdfread::PdfWord& word : pdfread::PdfWords(pdf, page)) words.push_back(word.text);
    return words;
  }
  static int PdfPages(const std::string& pdf) {
    const std::string info = pdfread::Shell("pdfinfo '" + pdf + "' 2>/dev/null | grep '^Pages:'");
    return info.empty() ? 0 : std::stoi(info.substr(info.find(':') + 1));
  }
  static bool Holds(const std::vector<std::string>& words, const std::string& word) {
    return std::find(words.begin(), words.end(), word) != words.end();
  }
  // The saved document reopened: its stories with frames, each as its text with "|" for a
  // paragraph end, and its page count.
  struct Reopened {
    std::vector<std::string> stories;
    int32 pages = -1;
  };
  Reopened Reopen() const {
    Reopened reopened;
    InterfacePtr<IDocumentUtils> utils(UtilsBoss::QueryUtils<IDocumentUtils>());
    const UIDRef doc = utils->OpenDocument(IDFile(PMString(Path("d.indd"))));
    if (!doc.IsValid()) return reopened;
    InterfacePtr<IStoryList> stories(doc, kStoryListIID);
    for (int32 i = 0; stories && i < stories->GetStoryCount(); ++i) {
      const UIDRef story(doc.GetDataBase(), stories->GetNthStoryUID(i));
      InterfacePtr<ITextModel> model(story, kTextModelIID);
      InterfacePtr<IFrameList> frames(story, kFrameListIID);
      if (!model || !frames || frames->GetFrameCount() == 0 || model->TotalLength() <= 1) continue;
      std::string text = U8(PMString(model->GetText(0, model->TotalLength() - 1)));
      std::replace(text.begin(), text.end(), '\r', '|');
      reopened.stories.push_back(text);
    }
    InterfacePtr<IPageList> pages(doc, kPageListIID);
    reopened.pages = pages ? pages->GetPageCount() : -1;
    utils->CloseDocument(doc);
    return reopened;
  }
  // The errors of the log that hold the part.
  static std::vector<std::string> ErrorsWith(const PublishLog& log, const std::string& part) {
    std::vector<std::string> found;
    for (const std::string& message : ErrorMessages(log))
      if (message.find(part) != std::string::npos) found.push_back(message);
    return found;
  }
  static constexpr const char* kStyles =
      "<Styles><ParagraphStyles><Style Stylename=\"Body\"/><Style Stylename=\"Note\"/></ParagraphStyles></Styles>";
  static std::string Para(const std::string& text) { return "<ParagraphStyle Style=\"Body\">" + text + "</ParagraphStyle>"; }
  static std::string TextFrame(const std::string& attributes, const std::string& paragraphs) {
    return "<TextFrame Z-Index=\"1\" " + attributes + ">" + paragraphs + "</TextFrame>";
  }
  static std::string OnePage(const std::string& items) { return "<Pages><Page>" + items + "</Page></Pages>"; }
};

// A page's footnotes go on in the footnotes frame of a new page of its master when its own cannot
// hold them: every footnote is in the PDF, and the run has no error.
TEST_F(PublishedContentTest, FootnotesThatDoNotFitTheirPageGoOnAndEveryOneIsInThePdf) {
  Write("flow-master.indd", kFlowMaster);
  std::string references, notes;
  for (int i = 1; i <= 8; ++i) {
    const std::string name = "FN_" + std::to_string(i);
    references += "<InsertVar Name=\"" + name + "\" Value=\"?\"/>";
    notes += "<footnote Name=\"" + name + "\" Type=\"Numbers\" Suffix=\" \"><ParagraphStyle Style=\"Note\">note" +
             std::to_string(i) + "</ParagraphStyle></footnote>";
  }
  PublishLog log;
  const std::vector<std::string> results =
      Publish("MasterFilename=\"flow-master.indd\"",
              "<Flows><Flow MasterPrefix=\"A\" MasterBase=\"Body\">" + Para("Body" + references) + "</Flow><Footnotes>" +
                  notes + "</Footnotes></Flows>",
              log);
  EXPECT_EQ(log.ErrorCount(), 0) << Errors(log);
  ASSERT_EQ(results.size(), 2u);
  const std::vector<std::string> words = PdfText(results[1]);
  for (int i = 1; i <= 8; ++i) EXPECT_TRUE(Holds(words, "note" + std::to_string(i))) << i;
  EXPECT_EQ(PdfPages(results[1]), 2);
  EXPECT_EQ(Reopen().pages, 2);
}

// Text no frame can show is an error naming the last frame of its thread, its page and the first
// words not shown: the text of a frame, of a thread, and a table taller than every frame of its
// thread. A frame that shows all of its text is none.
TEST_F(PublishedContentTest, TextNoFrameCanShowIsAnErrorNamingTheFrameAndItsFirstWords) {
  std::string rows;
  for (int r = 1; r <= 10; ++r) rows += "<Row><Cell>" + Para("cell" + std::to_string(r)) + "</Cell></Row>";
  std::string longText;
  for (int i = 0; i < 60; ++i) longText += "word" + std::to_string(i) + " ";
  PublishLog log;
  const std::vector<std::string> results = Publish(
      "", OnePage(TextFrame("X=\"150\" Y=\"50\" Width=\"200\" Height=\"40\" Name=\"short\"", Para(longText)) +
                  TextFrame("X=\"150\" Y=\"150\" Width=\"200\" Height=\"40\" Name=\"fits\"", Para("all of it")) +
                  TextFrame("X=\"150\" Y=\"250\" Width=\"200\" Height=\"30\" QuorvaneID=\"tbl\"",
                            Para("before<Table ColCount=\"1\" RowCount=\"10\">" + rows + "</Table>")) +
                  TextFrame("X=\"400\" Y=\"50\" Width=\"100\" Height=\"14\" Name=\"one\" FlowName=\"m\" FlowOrder=\"1\"",
                            Para("alpha beta gamma")) +
                  TextFrame("X=\"400\" Y=\"150\" Width=\"100\" Height=\"14\" Name=\"two\" FlowName=\"m\" FlowOrder=\"2\"",
                            Para("delta epsilon zeta eta theta iota kappa lambda"))),
      log);
  ASSERT_EQ(results.size(), 2u) << Errors(log);
  const std::vector<std::string> overset = ErrorsWith(log, "cannot show");
  ASSERT_EQ(overset.size(), 3u) << Errors(log);
  // Each is whole: its Document first, then its frame, to the end of the sentence.
  for (const std::string& message : overset) {
    EXPECT_EQ(message.rfind("Document DocFilename=\"d.indd\": the text frame ", 0), 0u) << message;
    EXPECT_EQ(message.size() - message.rfind("; that text is on no page and in no PDF"), 39u) << message;
  }
  const std::string shortFrame = ErrorsWith(log, "Name=\"short\"").at(0);
  EXPECT_NE(shortFrame.find("the text frame Name=\"short\" on page 1 cannot show "), std::string::npos) << shortFrame;
  EXPECT_NE(shortFrame.find("that text is on no page and in no PDF"), std::string::npos) << shortFrame;
  // The words it names are the first ones the PDF lacks.
  const size_t from = shortFrame.find("from \"word") + 6;
  ASSERT_NE(from, std::string::npos + 6) << shortFrame;
  const std::string first = shortFrame.substr(from, shortFrame.find(' ', from) - from);
  const std::vector<std::string> words = PdfText(results[1]);
  EXPECT_FALSE(Holds(words, first)) << shortFrame;
  const std::string number = first.substr(4);
  EXPECT_TRUE(Holds(words, "word" + std::to_string(std::stoi(number) - 1))) << shortFrame;
  EXPECT_EQ(ErrorsWith(log, "Name=\"fits\"").size(), 0u);
  EXPECT_EQ(ErrorsWith(log, "QuorvaneID=\"tbl\" on page 1 cannot show 1 character of its story, from a table of 10 rows "
                            "whose first cell reads \"cell1\"")
                .size(),
            1u)
      << Errors(log);
  EXPECT_EQ(ErrorsWith(log, "Name=\"two\" on page 1, the last frame of its thread, cannot show").size(), 1u) << Errors(log);
}

// An inline frame that cannot show its text is named by the frame whose text holds it, also when
// it stands in a table's cell: never as a frame on no layer and no page.
TEST_F(PublishedContentTest, AnInlineFrameThatCannotShowItsTextIsNamedByTheFrameHoldingIt) {
  std::string longText;
  for (int i = 0; i < 40; ++i) longText += "word" + std::to_string(i) + " ";
  const std::string inlineFrame = "<Inline Type=\"Text\" Width=\"60\" Height=\"14\">" + Para(longText) + "</Inline>";
  const struct {
    const char* frame;
    std::string content;
    const char* named;
  } cases[] = {
      {"in text", Para("held " + inlineFrame), "the inline text frame in the text of the text frame Name=\"outer\" on page 1"},
      {"in a cell", Para("held <Table><Row><Cell>" + Para("cell " + inlineFrame) + "</Cell></Row></Table>"),
       "the inline text frame in a table cell in the text of the text frame Name=\"outer\" on page 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frame);
    PublishLog log;
    const std::vector<std::string> results =
        Publish("", OnePage(TextFrame("X=\"200\" Y=\"200\" Width=\"300\" Height=\"300\" Name=\"outer\"", c.content)), log);
    ASSERT_EQ(results.size(), 2u) << Errors(log);
    const std::vector<std::string> overset = ErrorsWith(log, "cannot show");
    ASSERT_EQ(overset.size(), 1u) << Errors(log);
    const std::string& message = overset[0];
    EXPECT_EQ(message.rfind(std::string("Document DocFilename=\"d.indd\": ") + c.named + " cannot show ", 0), 0u) << message;
    // The words it names are the first the PDF lacks; those before them are drawn.
    const size_t from = message.find("from \"word") + 6;
    ASSERT_NE(from, std::string::npos + 6) << message;
    const std::string first = message.substr(from, message.find(' ', from) - from);
    const std::vector<std::string> words = PdfText(results[1]);
    EXPECT_TRUE(Holds(words, "word0")) << message;
    EXPECT_FALSE(Holds(words, first)) << message;
    ASSERT_FALSE(Reopen().stories.empty());
    EXPECT_EQ(Reopen().stories.front().rfind("held", 0), 0u);
  }
}

// Frames of one flow (FlowName) keep each frame's paragraphs as paragraphs: threaded, the second
// frame's text follows the first's after a paragraph end.
TEST_F(PublishedContentTest, ThreadedFramesKeepEachFramesParagraphs) {
  PublishLog log;
  const std::vector<std::string> results = Publish(
      "", OnePage(TextFrame("X=\"200\" Y=\"100\" Width=\"300\" Height=\"100\" FlowName=\"m\" FlowOrder=\"1\"",
                            Para("FIRSTFRAME")) +
                  TextFrame("X=\"200\" Y=\"300\" Width=\"300\" Height=\"100\" FlowName=\"m\" FlowOrder=\"2\"",
                            Para("SECONDFRAME") + Para("THIRD"))),
      log);
  EXPECT_EQ(log.ErrorCount(), 0) << Errors(log);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(Reopen().stories, std::vector<std::string>{"FIRSTFRAME|SECONDFRAME|THIRD"});
  const std::vector<std::string> words = PdfText(results[1]);
  EXPECT_TRUE(Holds(words, "FIRSTFRAME"));
  EXPECT_TRUE(Holds(words, "SECONDFRAME"));
  EXPECT_FALSE(Holds(words, "FIRSTFRAMESECONDFRAME"));
}

// A cell that stands where an earlier cell's span covers has no cell of its own: its content is
// left out, an error naming its row and column and the spanning cell, never glued into that cell.
TEST_F(PublishedContentTest, ACellWhereASpanStandsIsAnErrorNamingItsRowAndColumn) {
  const struct {
    const char* what;
    const char* rows;
    const char* error;
    const char* table;  // the table's cells in the reopened document, row by row, "/" between cells
  } cases[] = {
      {"a column span", "<Row><Cell HorStradle=\"1\">" "<ParagraphStyle>H</ParagraphStyle></Cell><Cell>"
                        "<ParagraphStyle>X</ParagraphStyle></Cell><Cell><ParagraphStyle>A</ParagraphStyle></Cell></Row>",
       "Table: Cell of row 1, column 2 stands where the cell of row 1, column 1 spans; its content is left out: \"X\"",
       "H/A"},
      {"a row span", "<Row><Cell VerStradle=\"1\"><ParagraphStyle>V</ParagraphStyle></Cell><Cell><ParagraphStyle>B"
                     "</ParagraphStyle></Cell></Row><Row><Cell><ParagraphStyle>C</ParagraphStyle></Cell><Cell>"
                     "<ParagraphStyle>A</ParagraphStyle></Cell></Row>",
       "Table: Cell of row 2, column 1 stands where the cell of row 1, column 1 spans; its content is left out: \"C\"",
       "V/B/A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PublishLog log;
    const std::vector<std::string> results =
        Publish("", OnePage(TextFrame("X=\"300\" Y=\"300\" Width=\"400\" Height=\"300\"",
                                      Para(std::string("t<Table>") + c.rows + "</Table>"))),
                log);
    ASSERT_EQ(results.size(), 2u) << Errors(log);
    EXPECT_EQ(ErrorMessages(log), std::vector<std::string>{c.error});
    // The cells' own texts, each in its own cell.
    InterfacePtr<IDocumentUtils> utils(UtilsBoss::QueryUtils<IDocumentUtils>());
    const UIDRef doc = utils->OpenDocument(IDFile(PMString(Path("d.indd"))));
    ASSERT_TRUE(doc.IsValid());
    std::string cells;
    InterfacePtr<IStoryList> stories(doc, kStoryListIID);
    InterfacePtr<ITableUtils> tables(UtilsBoss::QueryUtils<ITableUtils>());
    for (int32 i = 0; i < stories->GetStoryCount(); ++i) {
      const UIDRef story(doc.GetDataBase(), stories->GetNthStoryUID(i));
      InterfacePtr<ITableModel> table(tables->GetTableAt(story, 1), kTableModelIID);
      if (!table) continue;
      for (int32 r = 0; r < table->GetRowCount(); ++r)
        for (int32 col = 0; col < table->GetColumnCount(); ++col) {
          const GridID cell = table->GetGridID({r, col});
          if (cell != r * table->GetColumnCount() + col) continue;  // a merged cell's other places
          InterfacePtr<ITextModel> text(table->GetCellTextRef(cell), kTextModelIID);
          if (!cells.empty()) cells += "/";
          cells += U8(PMString(text->GetText(0, text->TotalLength() - 1)));
        }
    }
    utils->CloseDocument(doc);
    EXPECT_EQ(cells, c.table);
  }
}

// A page's master that the document lacks is an error naming the master asked for and the one the
// page shows; the base "None", the page writer's word for a page without a master, gives none.
TEST_F(PublishedContentTest, APageMasterTheDocumentLacksIsAnErrorNamingTheMasterAskedForAndTheOneShown) {
  PublishLog log;
  const std::vector<std::string> results =
      Publish("", "<Pages><Page MasterPrefix=\"Z\" MasterBase=\"Page\"/><Page MasterPrefix=\"A\" MasterBase=\"None\"/>"
                  "<Page MasterPrefix=\"Q\"/></Pages>",
              log);
  ASSERT_EQ(results.size(), 2u) << Errors(log);
  EXPECT_EQ(ErrorMessages(log),
            (std::vector<std::string>{
                "MasterPrefix: Page MasterPrefix=\"Z\" MasterBase=\"Page\": the document has no master \"Z-Page\"; the "
                "page shows the master \"A-Master\"",
                "MasterPrefix: Page MasterPrefix=\"Q\" names no MasterBase; the page shows the master \"A-Master\""}));
  InterfacePtr<IDocumentUtils> utils(UtilsBoss::QueryUtils<IDocumentUtils>());
  const UIDRef doc = utils->OpenDocument(IDFile(PMString(Path("d.indd"))));
  ASSERT_TRUE(doc.IsValid());
  InterfacePtr<IPageList> pages(doc, kPageListIID);
  ASSERT_EQ(pages->GetPageCount(), 3);
  InterfacePtr<IPage> second(doc.GetDataBase(), pages->GetNthPageUID(1), kPageIID);
  EXPECT_EQ(second->GetMasterSpreadUID(), kInvalidUID);
  utils->CloseDocument(doc);
}

// Bytes that are no UTF-8 reach the document as U+FFFD, each run an error naming its Document (or
// the publish file outside the Documents), its offsets, its bytes and why.
TEST_F(PublishedContentTest, BytesThatAreNoUtf8AreErrorsNamingTheDocumentAndTheirOffsets) {
  // An encoded surrogate (U+D800), a byte that begins nothing, and a character cut short.
  const std::string text = "ab\xED\xA0\x80" "cd\xFF" "ef\xE2\x82" "gh";
  PublishLog log;
  const std::vector<std::string> results =
      Publish("", OnePage(TextFrame("X=\"300\" Y=\"300\" Width=\"400\" Height=\"300\"", Para(text))), log,
              "<!-- \xC0\xAF -->\n");
  ASSERT_EQ(results.size(), 2u) << Errors(log);
  const std::string file = ReadBytes(Path("publish.xml"));
  const size_t surrogate = file.find("\xED\xA0\x80"), lone = file.find('\xFF'), cut = file.find("\xE2\x82"),
               overlong = file.find("\xC0\xAF");
  EXPECT_EQ(ErrorMessages(log),
            (std::vector<std::string>{
                "Xml-File " + Path("publish.xml") + ": bytes " + std::to_string(overlong) + " to " +
                    std::to_string(overlong + 1) + " of the publish file (0xC0 0xAF) are no UTF-8: an overlong form of "
                    "U+002F; U+FFFD stands in the place of each",
                "Document DocFilename=\"d.indd\": bytes " + std::to_string(surrogate) + " to " +
                    std::to_string(surrogate + 2) + " of the publish file (0xED 0xA0 0x80) are no UTF-8: an encoded "
                    "surrogate (U+D800); U+FFFD stands in the place of each",
                "Document DocFilename=\"d.indd\": byte " + std::to_string(lone) +
                    " of the publish file (0xFF) is no UTF-8: the byte 0xFF begins no UTF-8 character; U+FFFD stands in "
                    "its place",
                "Document DocFilename=\"d.indd\": bytes " + std::to_string(cut) + " to " + std::to_string(cut + 1) +
                    " of the publish file (0xE2 0x82) are no UTF-8: a UTF-8 character cut short after 2 bytes; U+FFFD "
                    "stands in the place of each"}));
  EXPECT_EQ(Reopen().stories, std::vector<std::string>{"ab\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" "cd\xEF\xBF\xBD"
                                                       "ef\xEF\xBF\xBD\xEF\xBF\xBD" "gh"});
}

// What a story's elements ask for but cannot be is named, never dropped or shown as a word: a
// special character of a Type the table lacks, a text variable without a name.
TEST_F(PublishedContentTest, ASpecialCharacterOfNoTypeAndAVariableWithoutANameAreNamed) {
  PublishLog log;
  const std::vector<std::string> results = Publish(
      "", OnePage(TextFrame("X=\"300\" Y=\"300\" Width=\"400\" Height=\"300\"",
                            Para("one<SpecialCharacter Type=\"abc\"/>two<InsertVar Name=\"\" Value=\"lost\"/>three"))),
      log);
  ASSERT_EQ(results.size(), 2u) << Errors(log);
  EXPECT_EQ(ErrorMessages(log),
            (std::vector<std::string>{
                "Type: SpecialCharacter Type=\"abc\" names no special character; nothing is inserted",
                "Name: InsertVar Name=\"\": a text variable needs a name; nothing is inserted, not its Value=\"lost\""}));
  EXPECT_EQ(Reopen().stories, std::vector<std::string>{"onetwothree"});
  EXPECT_FALSE(Holds(PdfText(results[1]), "oneabctwo"));
}

}  // namespace
