// What the publishing run's PDFs show, read back as a person reads them (pdftotext, pdftoppm) and
// checked as qpdf checks a file: characters that are no characters, a drawing that fails, one
// picture in many frames, frames anchored in text (and anchored too deep to draw), tables in
// cells (and nested too deep to make) and text in rotated or skewed frames.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestImages.h"
#include "TestSupport.h"
#include "IDocument.h"
#include "ITextVariables.h"
#include "document_builder/PublishLog.h"
#include "document_builder/tests/PublishFixture.h"
#include "host/Faults.h"
#include "host/Session.h"
#include "tests/PdfReading.h"

namespace {

namespace fs = std::filesystem;
using pdfread::Listed;
using pdfread::PdfText;
using pdfread::PdfWord;
using pdfread::PdfWords;
using pdfread::QpdfProblems;
using pdfread::Raster;
using qvtest::ErrorMessages;

// The first word that reads the text; an empty word (no text) when none does.
PdfWord WordOf(const std::vector<PdfWord>& words, const std::string& text) {
  const auto found = std::find_if(words.begin(), words.end(), [&](const PdfWord& w) { return w.text == text; });
  return found == words.end() ? PdfWord{} : *found;
}

class PublishedPdfTest : public qvtest::PublishFixture {
 protected:
  // A publish file of one Document, exported as "out.pdf", whose one page holds the items.
  std::string PublishPage(const std::string& items, const std::string& book = "<Book ExportPDF=\"True\" PDFFilename=\"out.pdf\">") {
    return Write("publish.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project><Books>" + book +
                                    "<Documents><Document DocFilename=\"d.indd\"><Pages><Page>" + items +
                                    "</Page></Pages></Document></Documents></Book></Books></Project>");
  }
  // A text frame of the paragraphs, its left-top corner at (left, top) points of the page.
  static std::string TextFrame(double left, double top, double width, double height, const std::string& paragraphs,
                               const std::string& more = "") {
    return "<TextFrame X=\"" + std::to_string(left + width / 2) + "\" Y=\"" + std::to_string(top + height / 2) +
           "\" Width=\"" + std::to_string(width) + "\" Height=\"" + std::to_string(height) + "\" Z-Index=\"1\"" + more +
           ">" + paragraphs + "</TextFrame>";
  }
  static std::string Paragraph(const std::string& text) { return "<ParagraphStyle>" + text + "</ParagraphStyle>"; }
  // The first page drawn at 72 pixels an inch (a pixel a point), in colour.
  Raster Page(const std::string& pdf) const { return pdfread::DrawPage(pdf, 1, Path("page"), 72, false); }
};

// How many pixels of the area (points) are darker than mid-grey.
int Ink(const Raster& page, int left, int top, int right, int bottom) {
  int dark = 0;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x)
      if (const std::vector<int> p = page.At(x, y); !p.empty() && p[0] + p[1] + p[2] < 3 * 128) ++dark;
  return dark;
}
bool Red(const std::vector<int>& p) { return p.size() == 3 && p[0] > 200 && p[1] < 60 && p[2] < 60; }

// Non-characters are text XML allows (U+FDD0 .. U+FDEF, and the last two code points of every
// plane): a story holding them is drawn whole, each of them as the face's missing glyph with that
// glyph's room, the text the PDF gives for it U+FFFD; the PDF embeds its face and qpdf passes it.
TEST_F(PublishedPdfTest, NonCharactersAreDrawnAsTheMissingGlyphAndTheStoryAroundThem) {
  const struct {
    const char* name;
    const char* utf8;
  } marks[] = {{"U+FDD0", "\xEF\xB7\x90"}, {"U+FDEF", "\xEF\xB7\xAF"}, {"U+1FFFE", "\xF0\x9F\xBF\xBE"}, {"U+10FFFF", "\xF4\x8F\xBF\xBF"}};
  std::string paragraphs = Paragraph("aabb");
  for (const auto& mark : marks) paragraphs += Paragraph(std::string("aa") + mark.utf8 + "bb");
  paragraphs += Paragraph("every word after them");
  PublishLog log;
  const std::vector<std::string> results = Run(PublishPage(TextFrame(36, 100, 300, 200, paragraphs)), log);
  EXPECT_EQ(log.ErrorCount(), 0) << Errors(log);
  const std::string pdf = Path("out.pdf");
  ASSERT_NE(std::find(results.begin(), results.end(), pdf), results.end());
  EXPECT_EQ(QpdfProblems(pdf), "");
  EXPECT_NE(pdfread::Shell("pdffonts '" + pdf + "'").find("DejaVuSans"), std::string::npos);

  const std::string text = PdfText(pdf);
  EXPECT_NE(text.find("every word after them"), std::string::npos) << text;
  const std::vector<PdfWord> words = PdfWords(pdf);
  const PdfWord plain = WordOf(words, "aabb");
  ASSERT_FALSE(plain.text.empty()) << Listed(words);
  const Raster page = Page(pdf);
  ASSERT_FALSE(page.pixels.empty());
  const int plainInk = Ink(page, static_cast<int>(plain.left), static_cast<int>(plain.top), static_cast<int>(plain.right),
                           static_cast<int>(plain.bottom));
  // Each line with a mark reads "aa", U+FFFD and "bb" as one word; the missing glyph takes room
  // between the letters and draws ink there.
  std::vector<PdfWord> marked;
  for (const PdfWord& w : words)
    if (w.text == "aa\xEF\xBF\xBD" "bb") marked.push_back(w);
  ASSERT_EQ(marked.size(), std::size(marks)) << Listed(words);
  for (size_t i = 0; i < marked.size(); ++i) {
    SCOPED_TRACE(marks[i].name);
    const PdfWord& word = marked[i];
    EXPECT_GT(word.right - word.left, plain.right - plain.left + 3) << Listed(words);
    EXPECT_GT(Ink(page, static_cast<int>(word.left), static_cast<int>(word.top), static_cast<int>(word.right),
                  static_cast<int>(word.bottom)),
              plainInk + 10);
  }
}

// A drawing cairo stops on (here from the second page on) is an error of the run naming the page
// and what cairo said, the PDF is not listed and no file is left under its name; the document and
// the book are listed as ever.
TEST_F(PublishedPdfTest, ADrawingCairoStopsOnIsAnErrorOfTheRunAndItsPdfIsNotListed) {
  const std::string pages = "<Page>" + TextFrame(36, 100, 300, 100, Paragraph("first page")) + "</Page><Page>" +
                            TextFrame(36, 100, 300, 100, Paragraph("second page")) + "</Page>";
  const struct {
    const char* what;
    const char* book;
    std::vector<std::string> results;
    std::string error;
  } cases[] = {
      {"document PDF", R"(<Book ExportPDF="True" PDFFilename="out.pdf">)", {"d.indd"},
       "Document DocFilename=\"d.indd\": the PDF could not be written: " + Path("out.pdf") + ": page 2: "},
      {"book PDF", R"(<Book CreateBook="True" BookFilename="b.indb" ExportPDF="True" PDFFilename="out.pdf">)",
       {"b.indb", "d.indd"}, "Book BookFilename=\"b.indb\": the book's PDF could not be written: " + Path("out.pdf") + ": page 2: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    host::EndSession();
    host::StartSession();
    host::FailPdfDrawingFromPage(2);
    const std::string publish =
        Write("publish.xml", std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project><Books>") + c.book +
                                 "<Documents><Document DocFilename=\"d.indd\"><Pages>" + pages +
                                 "</Pages></Document></Documents></Book></Books></Project>");
    PublishLog log;
    const std::vector<std::string> results = Run(publish, log);
    std::vector<std::string> expected;
    for (const std::string& name : c.results) expected.push_back(Path(name));
    EXPECT_EQ(results, expected);
    ASSERT_EQ(log.ErrorCount(), 1) << Errors(log);
    const std::string error = ErrorMessages(log)[0];
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    EXPECT_NE(error.find("invalid matrix"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(Path("out.pdf")));
    CloseAll();
  }
}

// One picture shown by many frames, on two pages, in a translucent frame and twice inline, gives a
// PDF that qpdf checks without a warning, and every frame shows it.
TEST_F(PublishedPdfTest, OnePictureInManyFramesGivesAPdfQpdfPassesCleanly) {
  host::WriteBytes(Path("red.png"), host::EncodePng(40, 40, {255, 0, 0}));
  auto frame = [](int x, int y, int z, const char* more) {
    return "<ImageFrame Z-Index=\"" + std::to_string(z) + "\" X=\"" + std::to_string(x) + "\" Y=\"" + std::to_string(y) +
           "\" Width=\"40\" Height=\"40\" Scaling=\"Fit Content to Frame\"" + more + "><Image LowResSrc=\"red.png\"/></ImageFrame>";
  };
  const std::string inlinePicture =
      "<Inline Type=\"Graphic\" Width=\"20\" Height=\"20\" Scaling=\"Fit Content to Frame\"><Image LowResSrc=\"red.png\"/></Inline>";
  std::string first;
  for (int i = 0; i < 6; ++i) first += frame(60 + 50 * i, 100, i + 1, "");
  first += frame(60, 200, 10, " Opacity=\"50\"");
  first += TextFrame(36, 300, 300, 100, Paragraph("two " + inlinePicture + " pictures " + inlinePicture + " inline"));
  std::string second;
  for (int i = 0; i < 3; ++i) second += frame(60 + 50 * i, 100, i + 1, "");
  const std::string publish =
      Write("publish.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project><Books><Book ExportPDF=\"True\" "
                           "PDFFilename=\"out.pdf\"><Documents><Document DocFilename=\"d.indd\"><Pages><Page>" +
                               first + "</Page><Page>" + second + "</Page></Pages></Document></Documents></Book></Books></Project>");
  PublishLog log;
  Run(publish, log);
  EXPECT_EQ(log.ErrorCount(), 0) << Errors(log);
  const std::string pdf = Path("out.pdf");
  ASSERT_TRUE(fs::exists(pdf));
  EXPECT_EQ(QpdfProblems(pdf), "");
  const Raster page = Page(pdf);
  ASSERT_FALSE(page.pixels.empty());
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(Red(page.At(60 + 50 * i, 100))) << "frame " << i;
}

// A page item anchored in a text is drawn where its anchoring puts it, not clipped by its text
// frame: inline, its left edge at its anchor and its bottom on the line's baseline; above the
// line, its bottom on its line's top, centred in the column; custom, its left-top corner at the
// offsets from the page's left-top corner. An anchored text frame shows its text.
TEST_F(PublishedPdfTest, FramesAnchoredInTextAreDrawnWhereTheirAnchoringPutsThem) {
  host::WriteBytes(Path("red.png"), host::EncodePng(40, 40, {255, 0, 0}));
  const std::string picture = " Width=\"40\" Height=\"40\" Scaling=\"Fit Content to Frame\"><Image LowResSrc=\"red.png\"/></Inline>";
  // The frame's text area spans 36 .. 336 across from 100 down; 10-point lines of 12 points, the
  // first line's baseline at 109.
  const struct {
    const char* what;
    std::string inlined;
    double left, top;  // where the picture's left-top corner goes (x -1: after the word "Look")
  } cases[] = {
      {"inline", "<Inline Type=\"Graphic\"" + picture, -1, 109 - 40},
      {"above the line", "<Inline Type=\"Graphic\" Position=\"AboveLine\" Alignment=\"Center\"" + picture, 186 - 20, 100 - 40},
      {"custom", "<Inline Type=\"Graphic\" Position=\"Custom\" XRelativeTo=\"PageEdge\" YRelativeTo=\"PageEdge\" "
                 "AnchPosPtHor=\"Left\" AnchPosPtVer=\"Top\" AnchObjPtHor=\"Left\" AnchObjPtVer=\"Top\" XOffset=\"400\" "
                 "YOffset=\"500\"" + picture, 400, 500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CloseAll();
    PublishLog log;
    Run(PublishPage(TextFrame(36, 100, 300, 200, Paragraph("Look " + c.inlined + " here"))), log);
    EXPECT_EQ(log.ErrorCount(), 0) << Errors(log);
    const std::string pdf = Path("out.pdf");
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_EQ(QpdfProblems(pdf), "");
    const std::vector<PdfWord> words = PdfWords(pdf);
    const PdfWord look = WordOf(words, "Look");
    ASSERT_FALSE(look.text.empty()) << Listed(words);
    // The anchor stands a blank after "Look": where "here" starts, less two blanks.
    const PdfWord here = WordOf(words, "here");
    ASSERT_FALSE(here.text.empty()) << Listed(words);
    const double blank = (here.left - look.right) / 2;
    const double left = c.left < 0 ? look.right + blank : c.left;
    const Raster page = Page(pdf);
    ASSERT_FALSE(page.pixels.empty());
    auto at = [&](double x, double y) { return page.At(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))); };
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{4, 4}, {36, 4}, {4, 36}, {36, 36}, {20, 20}})
      EXPECT_TRUE(Red(at(left + x, c.top + y))) << "inside the picture at " << x << ", " << y;
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{-4, 20}, {44, 20}, {20, -4}})
      EXPECT_FALSE(Red(at(left + x, c.top + y))) << "outside the picture at " << x << ", " << y;
  }

  // An anchored text frame shows its text, beside the text it hangs in.
  CloseAll();
  PublishLog log;
  Run(PublishPage(TextFrame(36, 100, 300, 200,
                            Paragraph("Outer <Inline Type=\"Text\" Width=\"120\" Height=\"30\">" +
                                      Paragraph("INNERTEXT") + "</Inline> words"))),
      log);
  EXPECT_EQ(log.ErrorCount(), 0) << Errors(log);
  const std::string text = PdfText(Path("out.pdf"));
  for (const char* word : {"Outer", "INNERTEXT", "words"}) EXPECT_NE(text.find(word), std::string::npos) << word << "\n" << text;
}

// A table in a cell stands on lines of its own in the cell, as in a frame: its text and its rules
// are drawn, below the cell's first line, and the outer row is as high as the table it holds.
TEST_F(PublishedPdfTest, ATableInACellIsDrawnWithItsTextAndRules) {
  const std::string inner = "<Table><Row><Cell ColWidth=\"100\">" + Paragraph("NESTED") + "</Cell><Cell ColWidth=\"60\">" +
                            Paragraph("DEEPER") + "</Cell></Row></Table>";
  const std::string outer = "<Table><Row><Cell ColWidth=\"200\">" + Paragraph("outer") + Paragraph(inner) +
                            "</Cell></Row><Row><Cell ColWidth=\"200\">" + Paragraph("below") + "</Cell></Row></Table>";
  PublishLog log;
  Run(PublishPage(TextFrame(36, 100, 300, 300, Paragraph(outer))), log);
  EXPECT_EQ(log.ErrorCount(), 0) << Errors(log);
  const std::string pdf = Path("out.pdf");
  ASSERT_TRUE(fs::exists(pdf));
  EXPECT_EQ(QpdfProblems(pdf), "");
  const std::vector<PdfWord> words = PdfWords(pdf);
  const PdfWord top = WordOf(words, "outer"), nested = WordOf(words, "NESTED"), deeper = WordOf(words, "DEEPER"),
                below = WordOf(words, "below");
  ASSERT_FALSE(top.text.empty() || nested.text.empty() || deeper.text.empty() || below.text.empty()) << Listed(words);
  EXPECT_GT(nested.top, top.bottom) << Listed(words);
  EXPECT_NEAR(deeper.top, nested.top, 0.5) << Listed(words);
  EXPECT_GT(deeper.left, nested.left + 90) << Listed(words);
  EXPECT_GT(below.top, nested.bottom + 3) << "the outer row holds the table\n" << Listed(words);
  // The rule between the inner table's two cells runs down between their words.
  const Raster page = pdfread::DrawPage(pdf, 1, Path("grey"), 144, true);
  ASSERT_FALSE(page.pixels.empty());
  const double x = (nested.right + deeper.left) / 2, y = (nested.top + nested.bottom) / 2;
  int darkest = 255;
  for (int px = static_cast<int>(nested.right * 2) + 1; px < static_cast<int>(deeper.left * 2); ++px)
    if (const std::vector<int> p = page.At(px, static_cast<int>(y * 2)); !p.empty()) darkest = std::min(darkest, p[0]);
  EXPECT_LT(darkest, 160) << "no rule between the inner cells near " << x << ", " << y;
}

// A rotated frame's text runs along the frame: turned a quarter, it reads up the page; turned 30
// degrees, each letter stands higher than the one before by half its advance (pdftotext reads
// such a slanting line in pieces). A skewed frame's lines start along its slanted edge, each a
// line's height times the skew's tangent beside the line above.
TEST_F(PublishedPdfTest, TextInRotatedAndSkewedFramesFollowsTheFrame) {
  PublishLog log;
  Run(PublishPage(TextFrame(100, 100, 300, 40, Paragraph("QUARTERTURN"), " Rotation=\"90\"") +
                  TextFrame(100, 400, 300, 40, Paragraph("THIRTYDEGREES"), " Rotation=\"30\"") +
                  TextFrame(100, 600, 300, 60, Paragraph("SKEWONE") + Paragraph("SKEWTWO"), " Skew=\"20\"")),
      log);
  EXPECT_EQ(log.ErrorCount(), 0) << Errors(log);
  const std::string pdf = Path("out.pdf");
  ASSERT_TRUE(fs::exists(pdf));
  EXPECT_EQ(QpdfProblems(pdf), "");
  const std::vector<PdfWord> words = PdfWords(pdf);
  const PdfWord quarter = WordOf(words, "QUARTERTURN"), one = WordOf(words, "SKEWONE"), two = WordOf(words, "SKEWTWO");
  ASSERT_FALSE(quarter.text.empty() || one.text.empty() || two.text.empty()) << Listed(words);
  // The quarter turn: a tall, narrow word inside its turned frame (40 points wide, 300 high,
  // about its centre at 250, 120).
  EXPECT_GT(quarter.bottom - quarter.top, 4 * (quarter.right - quarter.left)) << Listed(words);
  EXPECT_GT(quarter.left, 230 - 1) << Listed(words);
  EXPECT_LT(quarter.right, 270 + 1) << Listed(words);
  // The 30 degrees: its pieces, left to right, spell the word and climb tan(30) a point.
  std::vector<PdfWord> pieces;
  for (const PdfWord& w : words)
    if (w.top > 380 && w.bottom < 520 && std::string("THIRTYDEGREES").find(w.text) != std::string::npos) pieces.push_back(w);
  std::sort(pieces.begin(), pieces.end(), [](const PdfWord& a, const PdfWord& b) { return a.left < b.left; });
  std::string spelt;
  for (const PdfWord& w : pieces) spelt += w.text;
  ASSERT_EQ(spelt, "THIRTYDEGREES") << Listed(words);
  const PdfWord &first = pieces.front(), &last = pieces.back();
  const double run = (last.left + last.right - first.left - first.right) / 2;
  const double rise = (first.top + first.bottom - last.top - last.bottom) / 2;
  EXPECT_GT(run, 50) << Listed(words);
  EXPECT_NEAR(rise / run, std::tan(30 * M_PI / 180), 0.05) << Listed(words);
  // The skew: the second line starts beside the first.
  EXPECT_NEAR(two.top - one.top, 12, 1) << Listed(words);
  EXPECT_NEAR(std::fabs(two.left - one.left), 12 * std::tan(20 * M_PI / 180), 0.6) << Listed(words);
}

// What the drawing cannot draw is an error naming it: a frame anchored in the text of a frame
// anchored in ... more than 64 deep is not drawn, and the run reports it with its page; the PDF
// (or SWF) is not listed. At 64 deep every frame is drawn.
TEST_F(PublishedPdfTest, AFrameAnchoredTooDeepIsAnErrorNamingItAndThePage) {
  for (const int depth : {64, 65}) {
    SCOPED_TRACE(depth);
    CloseAll();
    fs::remove(Path("out.pdf"));
    // Each frame's left-top corner at its anchor on its line's top: a letter's width to the right
    // of the frame it hangs in.
    std::string nested = "D";
    for (int i = 0; i < depth; ++i)
      nested = "<Inline Type=\"Text\" Width=\"40\" Height=\"20\" Position=\"Custom\" XRelativeTo=\"AnchorMarker\" "
               "YRelativeTo=\"LineTopLeading\" AnchObjPtHor=\"Left\" AnchObjPtVer=\"Top\">" +
               Paragraph("a" + nested) + "</Inline>";
    PublishLog log;
    const std::vector<std::string> results = Run(PublishPage(TextFrame(36, 100, 300, 200, Paragraph("top " + nested))), log);
    const bool listed = std::find(results.begin(), results.end(), Path("out.pdf")) != results.end();
    if (depth <= 64) {
      EXPECT_EQ(log.ErrorCount(), 0) << Errors(log);
      ASSERT_TRUE(listed);
      const std::string text = PdfText(Path("out.pdf"));
      EXPECT_EQ(std::count(text.begin(), text.end(), 'a'), depth) << text;
      EXPECT_NE(text.find('D'), std::string::npos) << text;
      continue;
    }
    EXPECT_FALSE(listed);
    EXPECT_FALSE(fs::exists(Path("out.pdf")));
    ASSERT_EQ(log.ErrorCount(), 1) << Errors(log);
    const std::string error = ErrorMessages(log)[0];
    EXPECT_NE(error.find("the PDF could not be written: " + Path("out.pdf") + ": page 1: the page item "), std::string::npos)
        << error;
    EXPECT_NE(error.find("anchored in a text lies more than 64 anchors deep and is not drawn"), std::string::npos) << error;

    // The SWF export draws the same pages: it fails as well, and its file is not listed.
    CloseAll();
    PublishLog swfLog;
    const std::vector<std::string> swf =
        Run(PublishPage(TextFrame(36, 100, 300, 200, Paragraph("top " + nested)),
                        "<Book ExportSWF=\"True\" SWFFilename=\"out.swf\">"),
            swfLog);
    EXPECT_EQ(swf, std::vector<std::string>{Path("d.indd")});
    ASSERT_EQ(swfLog.ErrorCount(), 1) << Errors(swfLog);
    EXPECT_NE(ErrorMessages(swfLog)[0].find("the SWF could not be written: " + Path("out.swf")), std::string::npos)
        << Errors(swfLog);
  }
}

// Every cell reaches the PDF or an error names it: tables nested in cells 16 deep are all drawn,
// each level's word in the PDF; a seventeenth in the innermost cell is more than the host nests,
// and the run reports it, how deep it stands and the start of its text, which the PDF lacks.
TEST_F(PublishedPdfTest, ATableNestedDeeperThanTheHostMakesIsAnErrorNamingIt) {
  for (const int depth : {16, 17}) {
    SCOPED_TRACE(depth);
    CloseAll();
    fs::remove(Path("out.pdf"));
    std::string nested = Paragraph("innermost");
    for (int level = depth; level >= 1; --level)
      nested = Paragraph("<Table><Row><Cell ColWidth=\"" + std::to_string(200 + 10 * (depth - level)) + "\">" +
                         Paragraph("level" + std::to_string(level)) + nested + "</Cell></Row></Table>");
    PublishLog log;
    const std::vector<std::string> results = Run(PublishPage(TextFrame(36, 36, 520, 760, nested)), log);
    ASSERT_NE(std::find(results.begin(), results.end(), Path("out.pdf")), results.end());
    const std::vector<PdfWord> words = PdfWords(Path("out.pdf"));
    for (int level = 1; level <= 16; ++level)
      EXPECT_FALSE(WordOf(words, "level" + std::to_string(level)).text.empty()) << level << "\n" << Listed(words);
    if (depth <= 16) {
      EXPECT_EQ(log.ErrorCount(), 0) << Errors(log);
      EXPECT_FALSE(WordOf(words, "innermost").text.empty()) << Listed(words);
      continue;
    }
    EXPECT_TRUE(WordOf(words, "level17").text.empty()) << Listed(words);
    EXPECT_TRUE(WordOf(words, "innermost").text.empty()) << Listed(words);
    ASSERT_EQ(log.ErrorCount(), 1) << Errors(log);
    EXPECT_EQ(ErrorMessages(log)[0],
              "Table: Table of 1 rows (0 header and 0 footer rows) and 1 columns stands in a cell 16 tables deep, and "
              "tables nest at most 16 deep in cells; the table and its text are left out: \"level17innermost\"");
  }
}

// A Table that does not begin with a Row holding a Cell makes no table, and is an error naming it
// by the sizes it asks for and the start of its text; the words around it are drawn, and the
// document saved holds no table.
TEST_F(PublishedPdfTest, ATableThatBeginsWithNoRowHoldingACellIsAnErrorNamingIt) {
  const struct {
    const char* table;
    const char* error;
  } cases[] = {
      {"<Table ColCount='2' RowCount='2'></Table>",
       "Table: Table RowCount=\"2\" ColCount=\"2\" begins with no Row holding a Cell; the table is left out"},
      {"<Table><Row/><Row><Cell><ParagraphStyle>lost words</ParagraphStyle></Cell></Row></Table>",
       "Table: Table begins with no Row holding a Cell; the table is left out, and its text: \"lost words\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    CloseAll();
    PublishLog log;
    const std::vector<std::string> results =
        Run(PublishPage(TextFrame(36, 36, 300, 200, Paragraph(std::string("before ") + c.table + " after"))), log);
    EXPECT_EQ(ErrorMessages(log), std::vector<std::string>{c.error});
    ASSERT_NE(std::find(results.begin(), results.end(), Path("out.pdf")), results.end());
    const std::string text = PdfText(Path("out.pdf"));
    EXPECT_NE(text.find("before"), std::string::npos) << text;
    EXPECT_NE(text.find("after"), std::string::npos) << text;
    InterfacePtr<IDocumentUtils> utils(UtilsBoss::QueryUtils<IDocumentUtils>());
    const UIDRef reopened = utils->OpenDocument(IDFile(PMString(Path("d.indd"))));
    ASSERT_TRUE(reopened.IsValid());
    const std::string picture = host::PictureBody(reopened);
    EXPECT_NE(picture.find("before"), std::string::npos) << picture;
    EXPECT_EQ(picture.find("table "), std::string::npos) << picture;
    utils->CloseDocument(reopened);
  }
}

// A text variable shows one text wherever it stands: a second InsertVar of its name with another
// Value changes the text of the instances placed before, and is an error naming the variable and
// both texts. The PDF and the document saved show the last text in every place.
TEST_F(PublishedPdfTest, AVariableGivenAnotherValueIsAnErrorNamingItAndBothTexts) {
  PublishLog log;
  const std::vector<std::string> results =
      Run(PublishPage(TextFrame(36, 36, 300, 200,
                                Paragraph("first <InsertVar Name=\"Price\" Value=\"10 EUR\"/>") +
                                    Paragraph("second <InsertVar Name=\"Price\" Value=\"12 EUR\"/>") +
                                    Paragraph("third <InsertVar Name=\"Price\" Value=\"12 EUR\"/>"))),
          log);
  EXPECT_EQ(ErrorMessages(log),
            std::vector<std::string>{"Name: InsertVar Name=\"Price\" Value=\"12 EUR\": the document's text variable \"Price\" held "
                                     "\"10 EUR\"; a variable shows one text, so each of its instances shows \"12 EUR\", also "
                                     "those placed before"});
  ASSERT_NE(std::find(results.begin(), results.end(), Path("out.pdf")), results.end());
  const std::string text = PdfText(Path("out.pdf"));
  EXPECT_NE(text.find("first 12 EUR"), std::string::npos) << text;
  EXPECT_NE(text.find("second 12 EUR"), std::string::npos) << text;
  EXPECT_EQ(text.find("10 EUR"), std::string::npos) << text;
  InterfacePtr<IDocumentUtils> utils(UtilsBoss::QueryUtils<IDocumentUtils>());
  const UIDRef reopened = utils->OpenDocument(IDFile(PMString(Path("d.indd"))));
  ASSERT_TRUE(reopened.IsValid());
  InterfacePtr<IDocument> document(reopened, kDocumentIID);
  InterfacePtr<ITextVariableTable> variables(document->GetDocWorkSpace(), kTextVariableTableIID);
  ASSERT_TRUE(variables);
  const UID price = variables->FindVariable(PMString("Price"));
  InterfacePtr<ITextVariableText> held(UIDRef(reopened.GetDataBase(), price), kTextVariableTextIID);
  ASSERT_TRUE(held);
  EXPECT_EQ(held->GetText().GetUTF8String(), "12 EUR");
  utils->CloseDocument(reopened);
}

// A Book that makes a book writes no SWF of its documents: ExportSWF beside CreateBook is an error
// naming the SWF asked for, and the book, the document and the book's PDF are written as asked.
TEST_F(PublishedPdfTest, ASwfAskedForBesideABookIsAnErrorNamingIt) {
  PublishLog log;
  const std::vector<std::string> results =
      Run(PublishPage(TextFrame(36, 36, 300, 200, Paragraph("Words of the book")),
                      R"(<Book CreateBook="True" BookFilename="b.indb" ExportPDF="True" PDFFilename="out.pdf" )"
                      R"(ExportSWF="True" SWFFilename="movie.swf">)"),
          log);
  EXPECT_EQ(ErrorMessages(log),
            std::vector<std::string>{"Book BookFilename=\"b.indb\": ExportSWF=\"True\" asks for each document's SWF, which "
                                     "only a Book without a book (CreateBook) writes; no SWF is written, not "
                                     "SWFFilename=\"movie.swf\"."});
  EXPECT_EQ(results, (std::vector<std::string>{Path("b.indb"), Path("d.indd"), Path("out.pdf")}));
  EXPECT_FALSE(fs::exists(Path("movie.swf")));
  const std::string text = PdfText(Path("out.pdf"));
  EXPECT_NE(text.find("Words of the book"), std::string::npos) << text;
  InterfacePtr<IDocumentUtils> utils(UtilsBoss::QueryUtils<IDocumentUtils>());
  const UIDRef reopened = utils->OpenDocument(IDFile(PMString(Path("d.indd"))));
  ASSERT_TRUE(reopened.IsValid());
  EXPECT_NE(host::PictureBody(reopened).find("Words of the book"), std::string::npos);
  utils->CloseDocument(reopened);
}

}  // namespace
