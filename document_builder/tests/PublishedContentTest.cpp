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
#include "document_builder/tests/FlowMaster.h"
#include "document_builder/tests/PublishFixture.h"
#include "tests/PdfReading.h"

namespace {

using qvtest::ErrorMessages;
using qvtest::kFlowMaster;
using qvtest::ReadBytes;
using qvtest::U8;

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
  // References to the footnotes FN_<from> to FN_<to>, and those footnotes, numbered "1 ", their
  // text "note<n>".
  static std::string References(int from, int to) {
    std::string references;
    for (int i = from; i <= to; ++i) references += "<InsertVar Name=\"FN_" + std::to_string(i) + "\" Value=\"?\"/>";
    return references;
  }
  static std::string Notes(int from, int to) {
    std::string notes;
    for (int i = from; i <= to; ++i)
      notes += "<footnote Name=\"FN_" + std::to_string(i) + "\" Type=\"Numbers\" Suffix=\" \"><ParagraphStyle Style=\"Note\">note" +
               std::to_string(i) + "</ParagraphStyle></footnote>";
    return notes;
  }
  // The words of each page of the PDF.
  static std::vector<std::vector<std::string>> PdfPageWords(const std::string& pdf) {
    std::vector<std::vector<std::string>> pages;
    for (int page = 1; page <= PdfPages(pdf); ++page) {
      pages.emplace_back();
      for (const pdfread::PdfWord& word : pdfread::PdfWords(pdf, page)) pages.back().push_back(word.text);
    }
    return pages;
  }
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

// Footnotes set smaller than body text in a footnotes frame one note line high: each page's frame
// takes one note, and the notes it cannot hold go on in the footnotes frames of new pages of its
// master, one a page, each in the PDF on its page.
TEST_F(PublishedContentTest, FootnotesGoOnInAFootnotesFrameOneNoteLineHigh) {
  Write("flow-master.indd", kFlowMaster);
  PublishLog log;
  const std::vector<std::string> results =
      Publish("MasterFilename=\"flow-master.indd\"",
              "<Styles><ParagraphStyles><Style Stylename=\"Note\"><FontSize>8</FontSize></Style></ParagraphStyles>"
              "</Styles><Flows><Flow MasterPrefix=\"C\" MasterBase=\"Line\">" +
                  Para("Body" + References(1, 8)) + "</Flow><Footnotes>" + Notes(1, 8) + "</Footnotes></Flows>",
              log);
  EXPECT_EQ(log.ErrorCount(), 0) << Errors(log);
  ASSERT_EQ(results.size(), 2u);
  std::vector<std::vector<std::string>> pages = {{"Body12345678", "1", "note1"}};
  for (int i = 2; i <= 8; ++i) pages.push_back({std::to_string(i), "note" + std::to_string(i)});
  EXPECT_EQ(PdfPageWords(results[1]), pages);
  const Reopened reopened = Reopen();
  EXPECT_EQ(reopened.pages, 8);
  ASSERT_EQ(reopened.stories.size(), 2u);
  EXPECT_EQ(reopened.stories[1], "1 note1|2 note2|3 note3|4 note4|5 note5|6 note6|7 note7|8 note8|");
}

// Every footnote the file gives is written, or an error names it and says why. A reference in a
// cell of a table or in an inline frame of a flow counts where its table or frame stands, numbered
// in the page's order; a reference in a page's threaded frames or a Pages flow (no flow of a Flows
// element), a page whose master has no footnotes frame, Footnotes outside a Flows element and a
// footnote no text references are each named.
TEST_F(PublishedContentTest, EveryFootnoteIsWrittenOrAnErrorNamesIt) {
  const std::string notes = "<Footnotes>" + Notes(1, 2) + "</Footnotes>";
  const auto flow = [](const char* master, const std::string& text) {
    return std::string("<Flow MasterPrefix=\"") + master[0] + "\" MasterBase=\"" + (master + 2) + "\">" + Para(text) + "</Flow>";
  };
  const std::string anchor = "\xEF\xBF\xBC";  // U+FFFC, where a variable or an inline frame stands
  const auto notWrittenFor = [](int n, const std::string& why) {
    return "footnote Name=\"FN_" + std::to_string(n) + "\" is not written: " + why;
  };
  const std::string outsideFlows =
      ", and footnotes are written only for the references that the \"flow\" frames of a Flows element's flows show on "
      "a page";
  const struct {
    const char* what;
    std::string content;
    std::vector<std::string> stories;  // of the reopened document
    std::vector<std::string> words;    // of the PDF, in order
    std::vector<std::string> errors;
  } cases[] = {
      {"a table cell of a flow",
       "<Flows>" + flow("A-Body", "Body" + References(1, 1) + "<Table><Row><Cell>" + Para("cell" + References(2, 2)) +
                                      "</Cell></Row></Table>") + notes + "</Flows>",
       {"Body" + anchor + "\x16", "1 note1|2 note2|"},
       {"Body1", "cell2", "1", "note1", "2", "note2"},
       {}},
      {"an inline frame of a flow",
       "<Flows>" + flow("A-Body", "Body" + References(1, 1) + "<Inline Type=\"Text\" Width=\"100\" Height=\"30\">" +
                                      Para("inner" + References(2, 2)) + "</Inline>") + notes + "</Flows>",
       {"Body" + anchor + anchor, "1 note1|2 note2|", "inner" + anchor},
       {"inner2", "Body1", "1", "note1", "2", "note2"},  // the frame rises above its line's baseline
       {}},
      {"a page's threaded frames",
       "<Flows>" + notes + "</Flows>" +
           OnePage(TextFrame("X=\"200\" Y=\"300\" Width=\"200\" Height=\"50\" FlowName=\"m\" FlowOrder=\"1\"",
                             Para("one" + References(1, 1))) +
                   TextFrame("X=\"200\" Y=\"400\" Width=\"200\" Height=\"50\" FlowName=\"m\" FlowOrder=\"2\"",
                             Para("two" + References(2, 2)))),
       {"one" + anchor + "|two" + anchor},
       {"one?", "two?"},
       {notWrittenFor(1, "its reference stands in the text of the text frame on layer \"Layer 1\" on page 1" + outsideFlows),
        notWrittenFor(2, "its reference stands in the text of the text frame on layer \"Layer 1\" on page 1" + outsideFlows)}},
      {"a Pages flow",
       "<Flows>" + notes + "</Flows><Pages><Flow MasterPrefix=\"A\" MasterBase=\"Body\">" +
           TextFrame("X=\"200\" Y=\"300\" Width=\"200\" Height=\"50\" Name=\"pf\" FlowName=\"m\"",
                     Para("one" + References(1, 2))) + "</Flow></Pages>",
       {"one" + anchor + anchor},
       {"one??"},
       {notWrittenFor(1, "its reference stands in the text of the text frame Name=\"pf\" on page 1" + outsideFlows),
        notWrittenFor(2, "its reference stands in the text of the text frame Name=\"pf\" on page 1" + outsideFlows)}},
      {"a master without a footnotes frame",
       "<Flows>" + flow("B-Bare", "Body" + References(1, 2)) + notes + "</Flows>",
       {"Body" + anchor + anchor},
       {"Body??"},
       {notWrittenFor(1, "page 1, whose \"flow\" frame shows its reference, has no text frame on layer \"footnotes\", nor has its master"),
        notWrittenFor(2, "page 1, whose \"flow\" frame shows its reference, has no text frame on layer \"footnotes\", nor has its master")}},
      {"Footnotes in the Document, outside its Flows",
       "<Flows>" + flow("A-Body", "Body" + References(1, 1)) + "</Flows>" + notes,
       {"Body" + anchor},
       {"Body?"},
       {"Footnotes in Document is not read: footnotes are read only from the Footnotes of a Flows element; its footnotes "
        "are not written: \"FN_1\", \"FN_2\""}},
      {"a footnote no text references",
       "<Flows>" + flow("A-Body", "Body" + References(1, 1)) + notes + "</Flows>",
       {"Body" + anchor, "1 note1|"},
       {"Body1", "1", "note1"},
       {notWrittenFor(2, "no text of the document references it")}},
  };
  Write("flow-master.indd", kFlowMaster);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PublishLog log;
    const std::vector<std::string> results = Publish("MasterFilename=\"flow-master.indd\"", c.content, log);
    ASSERT_EQ(results.size(), 2u) << Errors(log);
    EXPECT_EQ(ErrorMessages(log), c.errors);
    EXPECT_EQ(Reopen().stories, c.stories);
    EXPECT_EQ(PdfText(results[1]), c.words);
  }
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

// Text stands in text frames: a paragraph directly on a page, or directly in a Flow of the pages,
// is in no frame and on no page, and an error names it with its first words; the frames' text is
// in the document and the PDF as ever.
TEST_F(PublishedContentTest, AParagraphOutsideEveryFrameIsAnErrorNamingItsWords) {
  PublishLog log;
  const std::vector<std::string> results = Publish(
      "", "<Pages><Page>" + Para("ON THE PAGE") +
              TextFrame("X=\"200\" Y=\"100\" Width=\"300\" Height=\"100\"", Para("INFRAME")) +
              "</Page><Flow>" + Para("IN THE FLOW") +
              TextFrame("X=\"200\" Y=\"100\" Width=\"300\" Height=\"100\"", Para("FLOWFRAME")) + "</Flow></Pages>",
      log);
  EXPECT_EQ(ErrorMessages(log),
            (std::vector<std::string>{
                "PageItem: ParagraphStyle is left out: it is text that stands in no text frame, and no page shows it: "
                "\"ON THE PAGE\"",
                "PageItem: ParagraphStyle is left out: it is text that stands in no text frame, and no page shows it: "
                "\"IN THE FLOW\""}));
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(Reopen().stories, (std::vector<std::string>{"INFRAME", "FLOWFRAME"}));
  EXPECT_EQ(PdfText(results[1]), (std::vector<std::string>{"INFRAME", "FLOWFRAME"}));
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
