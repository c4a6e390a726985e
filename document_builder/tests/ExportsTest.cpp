// The publishing run's output steps against the host's real exports: PDF files read back with
// poppler's pdfinfo and pdftoppm, book print jobs and a document's missing fonts.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "CmdUtils.h"
#include "FileUtils.h"
#include "HostIds.h"
#include "HostTest.h"
#include "ICommand.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "IHierarchy.h"
#include "IPageItem.h"
#include "ISession.h"
#include "ISpread.h"
#include "ITextModel.h"
#include "IXMLElement.h"
#include "InterfacePtr.h"
#include "TestImages.h"
#include "TestSupport.h"
#include "UtilsBoss.h"
#include "document_builder/BookOperations.h"
#include "page_builder/DocumentOperations.h"
#include "document_builder/PublishLog.h"
#include "document_builder/PublishingRun.h"
#include "document_helpers/LayerHelpers.h"
#include "document_builder/StylesReader.h"
#include "document_builder/tests/PublishFixture.h"
#include "host/Exports.h"
#include "host/Faults.h"
#include "host/Images.h"
#include "host/Journal.h"
#include "host/Locale.h"
#include "host/Session.h"
#include "tests/PdfReading.h"

namespace {

using pdfread::Listed;
using pdfread::PdfWord;
using pdfread::PdfWords;
using pdfread::Raster;
using pdfread::Shell;


// The value of a "Name:   value" line of pdfinfo's output.
std::string InfoField(const std::string& info, const std::string& name) {
  std::istringstream lines(info);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(name + ":", 0) == 0) {
      const size_t value = line.find_first_not_of(' ', name.size() + 1);
      return value == std::string::npos ? "" : line.substr(value);
    }
  return "";
}

bool Exists(const std::string& path) { return std::ifstream(path).good(); }

std::vector<unsigned char> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What the header and tags of an uncompressed SWF file say.
struct SwfFacts {
  std::string signature;
  int version = 0;
  size_t length = 0;      // the header's file length
  long frameWidth = 0;    // twips
  long frameHeight = 0;
  int frameRate = 0;      // whole frames a second (8.8 fixed)
  int frameCount = 0;
  int shownFrames = 0;    // ShowFrame tags
  int jpegBitmaps = 0;    // DefineBitsJPEG2 tags whose data is a JPEG
  bool ended = false;     // an End tag closes the file exactly at its length
  bool useNetwork = false;
};

SwfFacts ReadSwf(const std::vector<unsigned char>& b) {
  SwfFacts f;
  if (b.size() < 21) return f;
  f.signature.assign(b.begin(), b.begin() + 3);
  f.version = b[3];
  f.length = b[4] | (b[5] << 8) | (b[6] << 16) | (static_cast<size_t>(b[7]) << 24);
  size_t bit = 8 * 8;
  auto bits = [&](int count) {
    long value = 0;
    for (int i = 0; i < count; ++i, ++bit) value = (value << 1) | ((b[bit / 8] >> (7 - bit % 8)) & 1);
    return value;
  };
  const int n = static_cast<int>(bits(5));
  const long xmin = bits(n), xmax = bits(n), ymin = bits(n), ymax = bits(n);
  f.frameWidth = xmax - xmin;
  f.frameHeight = ymax - ymin;
  size_t at = (bit + 7) / 8;
  if (at + 4 > b.size()) return f;
  f.frameRate = b[at + 1];
  f.frameCount = b[at + 2] | (b[at + 3] << 8);
  at += 4;
  bool first = true;
  while (at + 2 <= b.size()) {
    const int header = b[at] | (b[at + 1] << 8);
    at += 2;
    const int code = header >> 6;
    size_t length = header & 0x3F;
    if (length == 0x3F) {
      if (at + 4 > b.size()) break;
      length = b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<size_t>(b[at + 3]) << 24);
      at += 4;
    }
    if (at + length > b.size()) break;
    if (first && code == 69 && length >= 1) f.useNetwork = (b[at] & 1) != 0;
    first = false;
    if (code == 1) ++f.shownFrames;
    if (code == 21 && length > 4 && b[at + 2] == 0xFF && b[at + 3] == 0xD8) ++f.jpegBitmaps;
    at += length;
    if (code == 0) {
      f.ended = at == b.size() && at == f.length;
      break;
    }
  }
  return f;
}

// The size a JPEG file's frame header gives; (0, 0) when it is no JPEG.
std::pair<int, int> JpegSize(const std::string& path) {
  const std::vector<unsigned char> b = ReadAll(path);
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return {0, 0};
  for (size_t at = 2; at + 9 < b.size() && b[at] == 0xFF;) {
    const int marker = b[at + 1];
    const size_t length = (b[at + 2] << 8) | b[at + 3];
    if (marker >= 0xC0 && marker <= 0xC2) return {(b[at + 7] << 8) | b[at + 8], (b[at + 5] << 8) | b[at + 6]};
    at += 2 + length;
  }
  return {0, 0};
}

// The pixel of a JPEG file decoded by the host's reader ({} when it does not decode).
std::vector<int> JpegPixel(const std::string& path, int x, int y) {
  const std::vector<unsigned char> b = ReadAll(path);
  std::vector<uint8> rgb;
  int32 width = 0, height = 0;
  if (!host::images::Decode(host::images::Format::kJPEG, b.data(), b.size(), &rgb, &width, &height) || x >= width ||
      y >= height)
    return {};
  const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
  return {rgb[at], rgb[at + 1], rgb[at + 2]};
}

// The data the journal wrote for the SWF export commands, one text per command.
std::vector<std::string> SwfCommandSettings() {
  std::vector<std::string> settings;
  for (const host::JournalEntry& entry : host::GetJournal().OfClass(kSWFExportCmdBoss)) {
    std::string text;
    for (const std::string& detail : entry.details)
      if (detail.rfind("swf ", 0) == 0) text = detail.substr(4);
    settings.push_back(text);
  }
  return settings;
}

// The first page of a PDF as pdftoppm draws it at the resolution (dots an inch), in grey or in
// colour; no pixels when it cannot be drawn or read.
Raster DrawFirstPage(const std::string& pdf, const std::string& prefix, int dpi, bool grey) {
  return pdfread::DrawPage(pdf, 1, prefix, dpi, grey);
}

class ExportsTest : public host::HostTest {
 protected:
  std::string Path(const std::string& name) const { return FileRootPath() + "/" + name; }
  // A publish file of that name holding the Book elements; its path.
  std::string WritePublishFile(const std::string& name, const std::string& books) const {
    const std::string path = Path(name);
    std::ofstream(path, std::ios::trunc) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                            "<Project RequestSender=\"1\"><Books>"
                                         << books << "</Books></Project>";
    return path;
  }

  // A saved document of that many 500 x 700 point pages; its first page holds a black rectangle
  // at 100..200 x 100..300 (page coordinates) and, given an image file, a graphic frame with it
  // at 300..400 x 100..200.
  UIDRef MakeDocument(const std::string& name, int32 pages, const std::string& image = "") {
    const host::TestDocument made = host::NewTestDocument(PMString(name.c_str()), pages, 1, 500, 700);
    InterfacePtr<IPage> page(made.page, IPage::kDefaultIID);
    const PMRect b = page->GetBoundsInSpread();
    auto at = [&b](double l, double t, double r, double bottom) {
      return PMRect(b.Left() + l, b.Top() + t, b.Left() + r, b.Top() + bottom);
    };
    InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
    const UIDRef box = items->CreateRectangle(made.layer, at(100, 100, 200, 300));
    EXPECT_EQ(items->SetFill(UIDList(box), PMString("Black")), kSuccess);
    if (!image.empty()) {
      const UIDRef frame = items->CreateGraphicFrame(made.layer, at(300, 100, 400, 200));
      EXPECT_TRUE(items->PlaceImage(frame, IDFile(PMString(image.c_str()))).GetDataBase());
    }
    InterfacePtr<IDocumentUtils> utils(UtilsBoss::QueryUtils<IDocumentUtils>());
    EXPECT_EQ(utils->SaveDocument(made.document, IDFile(PMString(Path(name + ".indd").c_str()))), kSuccess);
    return made.document;
  }
  PublishLog fLog;
  PublishingRun fRun{&fLog};
};

TEST_F(ExportsTest, DocumentPdfFollowsTheBookTag) {
  struct Case {
    const char* bookTag;
    bool removeProvider;
    bool noStyles;
    int16 result;
    const char* currentStyle;
  } cases[] = {
      {"<Book ExportPDF=\"True\" PDFExportSetting=\"[Press Quality]\">", false, false, 1, "[Press Quality]"},
      {"<Book ExportPDF=\"true\" PDFExportSetting=\"No such preset\">", false, false, 1, "[High Quality Print]"},
      // No export: the settings stay those a new session has, the first style's.
      {"<Book PDFFilename=\"x.pdf\">", false, false, 0, "[High Quality Print]"},
      {"<Book ExportPDF=\"false\">", false, false, 0, "[High Quality Print]"},
      {"<Book ExportPDF=\"True\">", false, true, 0, ""},
      {"<Book ExportPDF=\"True\">", true, false, 0, "[High Quality Print]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bookTag);
    host::EndSession();  // a fresh session: faults and styles of the case before are gone
    host::StartSession();
    if (c.removeProvider) host::RemoveInterfaceFromClass(kPDFExportProviderBoss, kExportProviderIID);
    if (c.noStyles) host::SetPDFExportStyles({});
    const UIDRef document = MakeDocument("doc", 2);
    const std::string pdf = Path("doc.pdf");
    std::remove(pdf.c_str());
    EXPECT_EQ(fRun.ExportDocumentToPdf(document, PMString(c.bookTag), 0, PMString(pdf.c_str())), c.result);
    EXPECT_EQ(Exists(pdf), c.result == 1);
    EXPECT_EQ(host::CurrentPDFExportStyle(), c.currentStyle);
    if (c.result != 1) continue;
    const std::string info = Shell("pdfinfo '" + pdf + "'");
    EXPECT_EQ(InfoField(info, "Pages"), "2") << info;
    EXPECT_EQ(InfoField(info, "Page size"), "500 x 700 pts") << info;
    EXPECT_EQ(InfoField(info, "Subject"), std::string("PDF export preset ") + c.currentStyle) << info;
    // The title is the document's name, never a path of this machine.
    EXPECT_EQ(InfoField(info, "Title"), "doc.indd") << info;
  }
}

// A PDF exported over a file that is there holds the PDF alone: the same bytes as one exported to
// a new file (its creation date aside), whatever the file held before, and it reads as a PDF.
TEST_F(ExportsTest, APdfExportedOverAnotherFileHoldsOnlyThePdf) {
  const UIDRef document = MakeDocument("doc", 2);
  const PMString book("<Book ExportPDF=\"True\">");
  ASSERT_EQ(fRun.ExportDocumentToPdf(document, book, 0, PMString(Path("fresh.pdf").c_str())), 1);
  const auto withoutDates = [](std::vector<unsigned char> bytes) {
    std::string text(bytes.begin(), bytes.end());
    for (size_t at = text.find("/CreationDate ("); at != std::string::npos; at = text.find("/CreationDate (", at + 1))
      text.erase(at, text.find(')', at) - at);
    return text;
  };
  const std::string fresh = withoutDates(ReadAll(Path("fresh.pdf")));
  ASSERT_FALSE(fresh.empty());
  for (const size_t held : {size_t{10}, fresh.size() + 100, size_t{500000}}) {
    SCOPED_TRACE(held);
    const std::string pdf = Path("over.pdf");
    std::ofstream(pdf, std::ios::binary | std::ios::trunc) << std::string(held, 'x');
    ASSERT_EQ(fRun.ExportDocumentToPdf(document, book, 0, PMString(pdf.c_str())), 1);
    EXPECT_EQ(withoutDates(ReadAll(pdf)), fresh);
    EXPECT_EQ(InfoField(Shell("pdfinfo '" + pdf + "'"), "Pages"), "2");
  }
}

// pdftoppm draws the exported page: the black rectangle, the red image in its frame and white
// paper elsewhere.
TEST_F(ExportsTest, ExportedPdfRendersTheFramesAndImages) {
  const std::string image = host::WriteBytes(Path("red.png"), host::EncodePng(20, 20, {255, 0, 0}));
  const UIDRef document = MakeDocument("picture", 1, image);
  const std::string pdf = Path("picture.pdf");
  ASSERT_EQ(fRun.ExportDocumentToPdf(document, PMString("<Book ExportPDF=\"True\">"), 0, PMString(pdf.c_str())), 1);
  const Raster page = DrawFirstPage(pdf, Path("rendered"), 72, false);
  ASSERT_EQ(page.width, 500);
  ASSERT_EQ(page.height, 700);
  auto pixel = [&](int x, int y) { return page.At(x, y); };
  EXPECT_EQ(pixel(150, 200), (std::vector<int>{0, 0, 0}));        // the filled rectangle
  EXPECT_EQ(pixel(20, 20), (std::vector<int>{255, 255, 255}));    // paper
  const std::vector<int> red = pixel(310, 110);                  // the image (20 x 20 at 300, 100)
  EXPECT_GT(red[0], 200);
  EXPECT_LT(red[1], 60);
  EXPECT_LT(red[2], 60);
}

// The text rule as the PDF shows it: a 180-point frame at 36, 50 holds a 20-point title, a body
// paragraph that wraps at a blank, a paragraph with a text variable's value and a two-by-two table
// with its cells' text, in the default face. pdftotext finds each line where the rule put it
// (20-point lines of 24 points, 10-point lines of 12 points), each word a blank after the word
// before it on its line, the lines within the frame and each wrapped where the next word would
// not fit; pdftoppm finds the table's rules and white cells.
TEST_F(ExportsTest, ExportedPdfSetsParagraphsWrapsAtBlanksAndDrawsTablesAndVariables) {
  const std::string publish = WritePublishFile(
      "layout.xml",
      "<Book ExportPDF=\"True\" PDFFilename=\"layout.pdf\"><Documents><Document DocFilename=\"layout.indd\">"
      "<Styles><ParagraphStyles><Style Stylename=\"Title\"><FontSize>20</FontSize></Style>"
      "<Style Stylename=\"Body\"><FontSize>10</FontSize></Style></ParagraphStyles></Styles>"
      "<Pages><Page><TextFrame X=\"126\" Y=\"150\" Width=\"180\" Height=\"200\" Z-Index=\"1\">"
      "<ParagraphStyle Style=\"Title\">Price list</ParagraphStyle>"
      "<ParagraphStyle Style=\"Body\">one two three four five six seven eight nine ten eleven twelve</ParagraphStyle>"
      "<ParagraphStyle Style=\"Body\">Total <InsertVar Name=\"Sum\" Value=\"777.50\"/></ParagraphStyle>"
      "<ParagraphStyle Style=\"Body\"><Table>"
      "<Row><Cell ColWidth=\"100\"><ParagraphStyle Style=\"Body\">Chair</ParagraphStyle></Cell>"
      "<Cell ColWidth=\"60\"><ParagraphStyle Style=\"Body\">499.00</ParagraphStyle></Cell></Row>"
      "<Row><Cell ColWidth=\"100\"><ParagraphStyle Style=\"Body\">Lamp</ParagraphStyle></Cell>"
      "<Cell ColWidth=\"60\"><ParagraphStyle Style=\"Body\">129.00</ParagraphStyle></Cell></Row>"
      "</Table></ParagraphStyle></TextFrame></Page></Pages></Document></Documents></Book>");
  fRun.RunPublishingInstance(PMString(publish.c_str()), 0, PMString(), PMString(), 0);
  const std::string pdf = Path("layout.pdf");
  ASSERT_TRUE(Exists(pdf));
  EXPECT_EQ(fLog.ErrorCount(), 0);

  // The words of each line, in the order the text has them.
  const std::vector<PdfWord> words = PdfWords(pdf);
  const std::string read = Listed(words);
  std::vector<std::vector<PdfWord>> lines;
  for (const PdfWord& w : words) {
    if (lines.empty() || std::abs(lines.back().front().top - w.top) > 0.5) lines.emplace_back();
    lines.back().push_back(w);
  }
  std::string text;
  for (const PdfWord& w : words) text += (text.empty() ? "" : " ") + w.text;
  EXPECT_EQ(text, "Price list one two three four five six seven eight nine ten eleven twelve Total 777.50 Chair 499.00 Lamp 129.00")
      << read;
  // The lines of the frame: where each begins, its top and height.
  const struct {
    double left, top, height;
  } placed[] = {{36, 50, 24}, {36, 74, 12}, {36, 86, 12}, {36, 98, 12}};
  ASSERT_GE(lines.size(), std::size(placed) + 2) << read;
  for (size_t i = 0; i < std::size(placed); ++i) {
    SCOPED_TRACE(lines[i].front().text);
    EXPECT_NEAR(lines[i].front().left, placed[i].left, 0.1) << read;
    EXPECT_NEAR(lines[i].front().top, placed[i].top, 1.0) << read;
    EXPECT_NEAR(lines[i].front().bottom - lines[i].front().top, placed[i].height * 0.97, 1.5) << read;
  }
  // A blank of the body's size between the words of a line, the lines within the frame's 180
  // points, and the body's first line ended where its next word would not fit.
  const double blank = lines[1][1].left - lines[1][0].right;
  EXPECT_GT(blank, 1.0) << read;
  for (size_t i = 1; i < 4; ++i)
    for (size_t k = 1; k < lines[i].size(); ++k)
      EXPECT_NEAR(lines[i][k].left - lines[i][k - 1].right, blank, 0.05) << lines[i][k].text << "\n" << read;
  for (size_t i = 0; i < 4; ++i) EXPECT_LE(lines[i].back().right, 216.0 + 0.05) << read;
  const PdfWord& wrapped = lines[2].front();
  EXPECT_GT(lines[1].back().right + blank + (wrapped.right - wrapped.left), 216.0) << read;
  // The cells' text inside their 3-point insets, below the table's top at 110.
  const struct {
    size_t line;
    double left, top;
  } cells[] = {{4, 39, 113}, {5, 39, 131}};
  for (const auto& cell : cells) {
    ASSERT_EQ(lines[cell.line].size(), 2u) << read;
    EXPECT_NEAR(lines[cell.line][0].left, cell.left, 0.1) << read;
    EXPECT_NEAR(lines[cell.line][1].left, cell.left + 100, 0.1) << read;
    EXPECT_NEAR(lines[cell.line][0].top, cell.top, 1.0) << read;
  }

  // The table's rules at 36, 136 and 196 across and 110, 128 and 146 down, drawn at 144 pixels an
  // inch; its cells white away from their text.
  const Raster page = DrawFirstPage(pdf, Path("layout"), 144, true);
  ASSERT_FALSE(page.pixels.empty());
  // The darkest pixel within a point of a place given in points.
  auto darkest = [&](double x, double y) {
    int value = 255;
    for (int py = static_cast<int>(y * 2) - 2; py <= static_cast<int>(y * 2) + 2; ++py)
      for (int px = static_cast<int>(x * 2) - 2; px <= static_cast<int>(x * 2) + 2; ++px)
        if (const std::vector<int> got = page.At(px, py); !got.empty()) value = std::min(value, got[0]);
    return value;
  };
  for (double y : {110.0, 128.0, 146.0})
    for (double x : {60.0, 120.0, 170.0}) EXPECT_LT(darkest(x, y), 200) << "a rule across at " << x << ", " << y;
  for (double x : {36.0, 136.0, 196.0})
    for (double y : {115.0, 140.0}) EXPECT_LT(darkest(x, y), 200) << "a rule down at " << x << ", " << y;
  for (const auto& [x, y] : std::vector<std::pair<double, double>>{{110, 119}, {180, 137}, {110, 137}})
    EXPECT_EQ(darkest(x, y), 255) << "inside a cell at " << x << ", " << y;
  EXPECT_EQ(darkest(170, 150), 255) << "below the table";
}

// A frame clips what it holds: a table wider than its frame shows its rules and its cells' text up
// to the frame's right edge, and nothing of it stands beyond.
TEST_F(ExportsTest, ExportedPdfClipsAFramesTextAndTablesByTheFrame) {
  const std::string publish = WritePublishFile(
      "clip.xml",
      "<Book ExportPDF=\"True\" PDFFilename=\"clip.pdf\"><Documents><Document DocFilename=\"clip.indd\">"
      "<Styles><ParagraphStyles><Style Stylename=\"Body\"><FontSize>10</FontSize></Style></ParagraphStyles></Styles>"
      "<Pages><Page><TextFrame X=\"126\" Y=\"150\" Width=\"180\" Height=\"200\" Z-Index=\"1\">"
      "<ParagraphStyle Style=\"Body\">Wide table</ParagraphStyle>"
      "<ParagraphStyle Style=\"Body\"><Table>"
      "<Row><Cell ColWidth=\"150\"><ParagraphStyle Style=\"Body\">Left</ParagraphStyle></Cell>"
      "<Cell ColWidth=\"100\"><ParagraphStyle Style=\"Body\">MMMMMMMMMM</ParagraphStyle></Cell></Row>"
      "<Row><Cell ColWidth=\"150\"><ParagraphStyle Style=\"Body\">Left</ParagraphStyle></Cell>"
      "<Cell ColWidth=\"100\"><ParagraphStyle Style=\"Body\">MMMMMMMMMM</ParagraphStyle></Cell></Row>"
      "</Table></ParagraphStyle></TextFrame></Page></Pages></Document></Documents></Book>");
  fRun.RunPublishingInstance(PMString(publish.c_str()), 0, PMString(), PMString(), 0);
  const std::string pdf = Path("clip.pdf");
  ASSERT_TRUE(Exists(pdf));
  EXPECT_EQ(fLog.ErrorCount(), 0);
  // The frame spans 36 .. 216 across and 50 .. 250 down; the table stands below the first line,
  // its rules at 36, 186 and 286 across and 62, 80 and 98 down, drawn at 144 pixels an inch.
  const Raster page = DrawFirstPage(pdf, Path("clip"), 144, true);
  ASSERT_FALSE(page.pixels.empty());
  // The darkest pixel of an area given in points.
  auto darkest = [&](double left, double top, double right, double bottom) {
    int value = 255;
    for (int py = static_cast<int>(top * 2); py <= static_cast<int>(bottom * 2); ++py)
      for (int px = static_cast<int>(left * 2); px <= static_cast<int>(right * 2); ++px)
        if (const std::vector<int> got = page.At(px, py); !got.empty()) value = std::min(value, got[0]);
    return value;
  };
  auto near = [&](double x, double y) { return darkest(x - 1, y - 1, x + 1, y + 1); };  // within a point
  for (double y : {62.0, 80.0, 98.0})
    for (double x : {100.0, 200.0}) EXPECT_LT(near(x, y), 200) << "a rule across at " << x << ", " << y;
  for (double x : {36.0, 186.0})
    for (double y : {71.0, 89.0}) EXPECT_LT(near(x, y), 200) << "a rule down at " << x << ", " << y;
  for (double y : {65.0, 83.0})
    EXPECT_LT(darkest(190, y, 214, y + 10), 100) << "a cell's text inside the frame at " << y;
  EXPECT_EQ(darkest(218, 55, 300, 105), 255) << "beyond the frame's right edge";
}

// Each character stands where the advances of the characters before it on its line put it: a
// word begins a blank's advance after the word before it (two blanks, two advances), and a
// character outside the basic plane (a surrogate pair) is one character, read with the letters
// around it as one word.
TEST_F(ExportsTest, ExportedPdfPutsEveryCharacterAfterTheAdvancesBeforeIt) {
  const std::string publish = WritePublishFile(
      "cells.xml",
      "<Book ExportPDF=\"True\" PDFFilename=\"cells.pdf\"><Documents><Document DocFilename=\"cells.indd\">"
      "<Styles><ParagraphStyles><Style Stylename=\"Body\"><FontSize>10</FontSize></Style></ParagraphStyles></Styles>"
      "<Pages><Page><TextFrame X=\"126\" Y=\"150\" Width=\"180\" Height=\"200\" Z-Index=\"1\">"
      "<ParagraphStyle Style=\"Body\">ab cd \xF0\x9D\x99\xB0 xy  z</ParagraphStyle>"
      "<ParagraphStyle Style=\"Body\">\xF0\x9D\x99\xB0\xF0\x9D\x99\xB1q end</ParagraphStyle>"
      "</TextFrame></Page></Pages></Document></Documents></Book>");
  fRun.RunPublishingInstance(PMString(publish.c_str()), 0, PMString(), PMString(), 0);
  const std::string pdf = Path("cells.pdf");
  ASSERT_TRUE(Exists(pdf));
  EXPECT_EQ(fLog.ErrorCount(), 0);
  // 10-point lines of 12 points from 50 down, from 36 across; the blanks after each word.
  const struct {
    const char* word;
    int line;
    int blanks;  // after the word, before the next one on its line
  } placed[] = {
      {"ab", 0, 1}, {"cd", 0, 1}, {"\xF0\x9D\x99\xB0", 0, 1}, {"xy", 0, 2}, {"z", 0, 0},
      {"\xF0\x9D\x99\xB0\xF0\x9D\x99\xB1q", 1, 1}, {"end", 1, 0},
  };
  const std::vector<PdfWord> words = PdfWords(pdf);
  const std::string read = Listed(words);
  ASSERT_EQ(words.size(), std::size(placed)) << read;
  const double blank = words[1].left - words[0].right;
  EXPECT_GT(blank, 1.0) << read;
  for (size_t i = 0; i < words.size(); ++i) {
    SCOPED_TRACE(placed[i].word);
    EXPECT_EQ(words[i].text, placed[i].word) << read;
    EXPECT_NEAR(words[i].top, 50 + 12 * placed[i].line, 1.0) << read;
    if (i == 0 || placed[i - 1].line != placed[i].line) EXPECT_NEAR(words[i].left, 36, 0.05) << read;
    else EXPECT_NEAR(words[i].left - words[i - 1].right, blank * placed[i - 1].blanks, 0.05) << read;
  }
}

// A surrogate that has no partner in the story shows U+FFFD and leaves the characters after it (here
// a surrogate pair, one character) where their advances put them. U+FFFE and U+FFFF, which no XML
// brings but a story may hold, are drawn as the face's missing glyph and read as U+FFFD.
TEST_F(ExportsTest, ExportedPdfShowsAnUnpairedSurrogateAsTheReplacementCharacter) {
  const host::TestDocument made = host::NewTestDocument(PMString("lone"), 1, 1, 500, 700);
  InterfacePtr<IPage> page(made.page, IPage::kDefaultIID);
  const PMRect b = page->GetBoundsInSpread();
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  const UIDRef frame =
      items->CreateTextFrame(made.layer, PMRect(b.Left() + 36, b.Top() + 50, b.Left() + 236, b.Top() + 150));
  const UIDRef story = InterfacePtr<ITextUtils>(UtilsBoss::QueryUtils<ITextUtils>())->GetStory(frame);
  InterfacePtr<ITextModelCmds> commands(story, kTextModelCmdsIID);
  // a, a lone high surrogate, a pair (U+1D670), b, a blank, a lone low surrogate, c; then a line
  // of d, U+FFFE, e, a blank, f, U+FFFF.
  InterfacePtr<ICommand> insert(
      commands->InsertCmd(0, WideString(std::u16string(u"a\xD800\xD835\xDE70" u"b \xDE70" u"c\r" u"d\xFFFE" u"e f\xFFFF"))));
  ASSERT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
  const std::string pdf = Path("lone.pdf");
  ASSERT_EQ(fRun.ExportDocumentToPdf(made.document, PMString("<Book ExportPDF=\"True\">"), 0, PMString(pdf.c_str())),
            1);
  const std::vector<PdfWord> words = PdfWords(pdf);
  const std::string read = Listed(words);
  ASSERT_EQ(words.size(), 4u) << read;
  EXPECT_EQ(words[0].text, "a\xEF\xBF\xBD\xF0\x9D\x99\xB0" "b") << read;
  EXPECT_EQ(words[1].text, "\xEF\xBF\xBD" "c") << read;
  EXPECT_NEAR(words[0].left, 36, 0.05) << read;
  EXPECT_GT(words[1].left, words[0].right + 1.0) << read;  // a blank between
  EXPECT_EQ(words[2].text, "d\xEF\xBF\xBD" "e") << read;
  EXPECT_EQ(words[3].text, "f\xEF\xBF\xBD") << read;
  EXPECT_GT(words[2].top, words[0].top + 5) << read;  // the next line
}

// The PDF draws what the styles say: the heading in its size and colour, a word of a character
// style in bold and its colour, the body at its leading of 13 points, in faces the PDF embeds (a
// proportional face and its bold), and a table whose head cells have their cell style's fill, whose
// border has the table style's colour and weight and whose other rules are black.
TEST_F(ExportsTest, ExportedPdfDrawsTheStylesFacesColoursLeadingFillsAndRules) {
  const std::string publish = WritePublishFile(
      "styled.xml",
      "<Book ExportPDF=\"True\" PDFFilename=\"styled.pdf\"><Documents><Document DocFilename=\"styled.indd\">"
      "<Palette><Colors>"
      "<Swatch Name=\"Red\"><Mode>RGB</Mode><Red>255</Red><Green>0</Green><Blue>0</Blue></Swatch>"
      "<Swatch Name=\"Blue\"><Mode>CMYK</Mode><Cyan>100</Cyan><Magenta>100</Magenta><Yellow>0</Yellow><Key>0</Key></Swatch>"
      "<Swatch Name=\"Oak\"><Mode>RGB</Mode><Red>196</Red><Green>150</Green><Blue>92</Blue></Swatch>"
      "</Colors></Palette>"
      "<Resources><Styles>"
      "<CharacterStyles><Style Stylename=\"Emphasis\"><FontStyle>Bold</FontStyle><FontColor>Blue</FontColor></Style>"
      "</CharacterStyles>"
      "<ParagraphStyles><Style Stylename=\"Heading\"><FontSize>24</FontSize><FontColor>Red</FontColor></Style>"
      "<Style Stylename=\"Body\"><FontSize>10</FontSize><LineHeight>13</LineHeight></Style></ParagraphStyles>"
      "<CellStyles><Style Stylename=\"Head\"><FillColor>Oak</FillColor></Style></CellStyles>"
      "<TableStyles><Style Stylename=\"Prices\"><BorderWeight>2</BorderWeight><BorderColor>Blue</BorderColor></Style>"
      "</TableStyles></Styles></Resources>"
      "<Pages><Page><TextFrame X=\"126\" Y=\"150\" Width=\"180\" Height=\"200\" Z-Index=\"1\">"
      "<ParagraphStyle Style=\"Heading\">Chairs</ParagraphStyle>"
      "<ParagraphStyle Style=\"Body\">An <CharacterStyle Style=\"Emphasis\">oak</CharacterStyle> frame with a "
      "wool cover, made to sit in for a long and quiet afternoon.</ParagraphStyle>"
      "<ParagraphStyle Style=\"Body\"><Table TableStyle=\"Prices\">"
      "<Row><Cell CellStyle=\"Head\" ColWidth=\"100\"><ParagraphStyle Style=\"Body\">Model</ParagraphStyle></Cell>"
      "<Cell CellStyle=\"Head\" ColWidth=\"60\"><ParagraphStyle Style=\"Body\">Price</ParagraphStyle></Cell></Row>"
      "<Row><Cell ColWidth=\"100\"><ParagraphStyle Style=\"Body\">Lounge chair</ParagraphStyle></Cell>"
      "<Cell ColWidth=\"60\"><ParagraphStyle Style=\"Body\">499.00</ParagraphStyle></Cell></Row>"
      "</Table></ParagraphStyle></TextFrame></Page></Pages></Document></Documents></Book>");
  fRun.RunPublishingInstance(PMString(publish.c_str()), 0, PMString(), PMString(), 0);
  const std::string pdf = Path("styled.pdf");
  ASSERT_TRUE(Exists(pdf));
  EXPECT_EQ(fLog.ErrorCount(), 0);

  // The faces: DejaVu Sans and DejaVu Sans Bold (subsets, embedded), no monospaced face.
  const std::string fonts = Shell("pdffonts '" + pdf + "'");
  EXPECT_NE(fonts.find("+DejaVuSans "), std::string::npos) << fonts;
  EXPECT_NE(fonts.find("+DejaVuSans-Bold "), std::string::npos) << fonts;
  EXPECT_EQ(fonts.find("Mono"), std::string::npos) << fonts;

  const std::vector<PdfWord> words = PdfWords(pdf);
  const std::string read = Listed(words);
  auto word = [&](const std::string& text) {
    const auto found = std::find_if(words.begin(), words.end(), [&](const PdfWord& w) { return w.text == text; });
    return found == words.end() ? PdfWord{} : *found;
  };
  // The heading's line is 28.8 points high (24 points); the body's lines follow 13 points apart.
  const PdfWord heading = word("Chairs"), first = word("An"), model = word("Model"), price = word("Price");
  ASSERT_FALSE(heading.text.empty() || first.text.empty() || model.text.empty() || price.text.empty()) << read;
  EXPECT_NEAR(heading.top, 50, 1.0) << read;
  EXPECT_NEAR(first.top, 50 + 28.8, 1.0) << read;
  std::vector<double> tops;
  for (const PdfWord& w : words)
    if (w.top > first.top - 0.5 && w.top < model.top - 1 && (tops.empty() || w.top > tops.back() + 0.5)) tops.push_back(w.top);
  ASSERT_GE(tops.size(), 2u) << read;
  for (size_t i = 1; i < tops.size(); ++i) EXPECT_NEAR(tops[i] - tops[i - 1], 13.0, 0.01) << read;
  // The table below the body's last line: its head row's text 3 points inside its cells.
  EXPECT_NEAR(model.left, 36 + 3, 0.05) << read;
  EXPECT_NEAR(price.left, 136 + 3, 0.05) << read;

  // Drawn at 144 pixels an inch: the colours of the heading, of the emphasised word and of the
  // body's other words, the head cells' fill, the border and the rule between the columns.
  const Raster page = DrawFirstPage(pdf, Path("styled"), 144, false);
  ASSERT_FALSE(page.pixels.empty());
  // The pixel most unlike white within a box given in points.
  auto inked = [&](const PdfWord& w) {
    std::vector<int> most{255, 255, 255};
    for (int y = static_cast<int>(w.top * 2); y <= static_cast<int>(w.bottom * 2); ++y)
      for (int x = static_cast<int>(w.left * 2); x <= static_cast<int>(w.right * 2); ++x)
        if (const std::vector<int> got = page.At(x, y); !got.empty() && got[0] + got[1] + got[2] < most[0] + most[1] + most[2])
          most = got;
    return most;
  };
  auto near = [](const std::vector<int>& got, const std::vector<int>& expected, int by) {
    if (got.size() != expected.size()) return false;
    for (size_t i = 0; i < got.size(); ++i)
      if (std::abs(got[i] - expected[i]) > by) return false;
    return true;
  };
  auto text = [](const std::vector<int>& v) {
    return std::to_string(v.empty() ? -1 : v[0]) + " " + std::to_string(v.size() < 2 ? -1 : v[1]) + " " +
           std::to_string(v.size() < 3 ? -1 : v[2]);
  };
  const std::vector<int> red{255, 0, 0}, blue{0, 0, 255}, black{0, 0, 0}, oak{196, 150, 92};
  EXPECT_TRUE(near(inked(heading), red, 40)) << text(inked(heading));
  EXPECT_TRUE(near(inked(word("oak")), blue, 40)) << text(inked(word("oak")));
  EXPECT_TRUE(near(inked(word("frame")), black, 40)) << text(inked(word("frame")));
  const int row = static_cast<int>((model.top + model.bottom));  // the head row's middle, in pixels
  EXPECT_TRUE(near(page.At(static_cast<int>(model.right * 2) + 20, row), oak, 3))
      << text(page.At(static_cast<int>(model.right * 2) + 20, row));
  EXPECT_TRUE(near(page.At(static_cast<int>(price.right * 2) + 10, row), oak, 3))
      << text(page.At(static_cast<int>(price.right * 2) + 10, row));
  EXPECT_TRUE(near(page.At(36 * 2, row), blue, 3)) << text(page.At(36 * 2, row));
  EXPECT_TRUE(near(page.At(196 * 2, row), blue, 3)) << text(page.At(196 * 2, row));
  EXPECT_TRUE(near(page.At(136 * 2, row), black, 40)) << text(page.At(136 * 2, row));
  // The body row is not filled.
  EXPECT_TRUE(near(page.At(static_cast<int>(model.right * 2) + 20, row + 36), {255, 255, 255}, 3))
      << text(page.At(static_cast<int>(model.right * 2) + 20, row + 36));
}

// A story threaded over frames on three pages: each page shows the lines its own frame takes.
TEST_F(ExportsTest, ExportedPdfShowsEachFrameOfAThreadItsOwnLines) {
  const host::TestDocument made = host::NewTestDocument(PMString("thread"), 3, 1, 500, 700);
  InterfacePtr<IPageList> pages(made.document, kPageListIID);
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  InterfacePtr<ITextUtils> text(UtilsBoss::QueryUtils<ITextUtils>());
  std::vector<UIDRef> frames;
  for (int32 k = 0; k < 3; ++k) {
    InterfacePtr<IPage> page(UIDRef(made.document.GetDataBase(), pages->GetNthPageUID(k)), IPage::kDefaultIID);
    const UIDRef layer = host::SpreadLayerOf(made.document, k, 0);  // one page a spread
    const PMRect b = page->GetBoundsInSpread();
    // Two 12-point lines high.
    frames.push_back(items->CreateTextFrame(layer, PMRect(b.Left() + 36, b.Top() + 50, b.Left() + 236, b.Top() + 74)));
    if (k > 0) {
      ASSERT_EQ(text->LinkFrames(frames[static_cast<size_t>(k) - 1], frames.back()), kSuccess);
    }
  }
  InterfacePtr<ITextModelCmds> commands(text->GetStory(frames[0]), kTextModelCmdsIID);
  InterfacePtr<ICommand> insert(commands->InsertCmd(0, WideString("a1\ra2\rb1\rb2\rc1\rc2")));
  ASSERT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
  const std::string pdf = Path("thread.pdf");
  ASSERT_EQ(fRun.ExportDocumentToPdf(made.document, PMString("<Book ExportPDF=\"True\">"), 0, PMString(pdf.c_str())),
            1);
  const char* shown[] = {"a1 a2", "b1 b2", "c1 c2"};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k + 1);
    std::istringstream words(Shell("pdftotext -f " + std::to_string(k + 1) + " -l " + std::to_string(k + 1) + " '" +
                                   pdf + "' - 2>/dev/null"));
    std::string read, word;
    while (words >> word) read += (read.empty() ? "" : " ") + word;
    EXPECT_EQ(read, shown[k]);
  }
}

// A path's outline as the PDF shows it: a segment between two corner points straight, a segment
// with handles curved through them.
TEST_F(ExportsTest, ExportedPdfDrawsStraightAndCurvedSegmentsOfAPath) {
  const std::string publish = WritePublishFile(
      "path.xml",
      "<Book ExportPDF=\"True\" PDFFilename=\"path.pdf\"><Documents><Document DocFilename=\"path.indd\">"
      "<Pages><Page><Path Closed=\"True\" Background=\"Black\" Z-Index=\"1\">"
      "<LinePoint PointType=\"kL\" LeftDirPointX=\"50\" LeftDirPointY=\"400\"/>"
      "<LinePoint PointType=\"kL\" LeftDirPointX=\"150\" LeftDirPointY=\"400\"/>"
      "<LinePoint PointType=\"kCS\" LeftDirPointX=\"150\" LeftDirPointY=\"450\" AnchorPointX=\"100\" "
      "AnchorPointY=\"500\" RightDirPointX=\"50\" RightDirPointY=\"450\"/>"
      "</Path></Page></Pages></Document></Documents></Book>");
  fRun.RunPublishingInstance(PMString(publish.c_str()), 0, PMString(), PMString(), 0);
  const std::string pdf = Path("path.pdf");
  ASSERT_TRUE(Exists(pdf));
  EXPECT_EQ(fLog.ErrorCount(), 0);
  const Raster page = DrawFirstPage(pdf, Path("path"), 72, true);
  ASSERT_FALSE(page.pixels.empty());
  auto grey = [&](int x, int y) {
    const std::vector<int> got = page.At(x, y);
    return got.empty() ? -1 : got[0];
  };
  EXPECT_EQ(grey(100, 404), 0) << "inside, below the straight top edge";
  EXPECT_EQ(grey(100, 395), 255) << "above the straight top edge";
  EXPECT_EQ(grey(139, 431), 0) << "inside the curve's bulge, outside the chord";
  EXPECT_EQ(grey(61, 431), 0) << "inside the other curve's bulge";
  EXPECT_EQ(grey(148, 431), 255) << "beyond the curve";
  EXPECT_EQ(grey(100, 494), 0) << "near the bottom point";
  EXPECT_EQ(grey(100, 505), 255) << "below the bottom point";
}

// An item below full opacity is laid on the page translucent, its fill and its content alike; an
// opaque one is solid.
TEST_F(ExportsTest, ExportedPdfDrawsTranslucentItemsTranslucentAndOpaqueOnesSolid) {
  const std::string image = host::WriteBytes(Path("blue.png"), host::EncodePng(20, 20, {0, 0, 255}));
  const std::string publish = WritePublishFile(
      "opacity.xml",
      "<Book ExportPDF=\"True\" PDFFilename=\"opacity.pdf\"><Documents><Document DocFilename=\"opacity.indd\">"
      "<Pages><Page>"
      "<Rectangle X=\"100\" Y=\"100\" Width=\"100\" Height=\"100\" Background=\"Black\" Z-Index=\"1\"/>"
      "<Rectangle X=\"300\" Y=\"100\" Width=\"100\" Height=\"100\" Background=\"Black\" Opacity=\"50\" Z-Index=\"2\"/>"
      "<Rectangle X=\"150\" Y=\"150\" Width=\"100\" Height=\"100\" Background=\"Black\" Opacity=\"50\" Z-Index=\"3\"/>"
      "<ImageFrame X=\"100\" Y=\"300\" Width=\"100\" Height=\"100\" Z-Index=\"4\" Opacity=\"50\" Scaling=\"Fit Content "
      "Proportionally\"><Image LowResSrc=\"blue.png\"/></ImageFrame>"
      "<ImageFrame X=\"300\" Y=\"300\" Width=\"100\" Height=\"100\" Z-Index=\"5\" Scaling=\"Fit Content "
      "Proportionally\"><Image LowResSrc=\"blue.png\"/></ImageFrame>"
      "</Page></Pages></Document></Documents></Book>");
  fRun.RunPublishingInstance(PMString(publish.c_str()), 0, PMString(), PMString(), 0);
  const std::string pdf = Path("opacity.pdf");
  ASSERT_TRUE(Exists(pdf));
  EXPECT_EQ(fLog.ErrorCount(), 0);
  const Raster page = DrawFirstPage(pdf, Path("opacity"), 72, false);
  ASSERT_FALSE(page.pixels.empty());
  auto pixel = [&](int x, int y) { return page.At(x, y); };
  auto near = [](const std::vector<int>& got, const std::vector<int>& expected) {
    if (got.size() != expected.size()) return false;
    for (size_t i = 0; i < got.size(); ++i)
      if (std::abs(got[i] - expected[i]) > 3) return false;
    return true;
  };
  const std::vector<int> paper{255, 255, 255}, black{0, 0, 0}, grey{128, 128, 128};
  EXPECT_EQ(pixel(20, 20), paper);
  EXPECT_EQ(pixel(75, 75), black) << "the opaque rectangle";
  EXPECT_TRUE(near(pixel(275, 75), grey)) << "the translucent rectangle on paper";
  EXPECT_EQ(pixel(125, 125), black) << "the translucent rectangle over the opaque one";
  EXPECT_TRUE(near(pixel(175, 175), grey)) << "the translucent rectangle beside the opaque one";
  EXPECT_TRUE(near(pixel(100, 300), (std::vector<int>{128, 128, 255}))) << "the translucent frame's image";
  EXPECT_EQ(pixel(300, 300), (std::vector<int>{0, 0, 255})) << "the opaque frame's image";
}

TEST_F(ExportsTest, BookPdfHoldsEveryPageOfItsDocumentsInOrder) {
  const IDFile bookFile(PMString(Path("book.indb").c_str()));
  const UIDRef book = CreateBook(bookFile);
  ASSERT_TRUE(book.GetDataBase());
  AddDocumentToBook(bookFile, book, MakeDocument("first", 2));
  AddDocumentToBook(bookFile, book, MakeDocument("second", 1));
  const std::string pdf = Path("book.pdf");
  const PMString tag("<Book PDFExportSetting=\"[Smallest File Size]\">");
  EXPECT_EQ(fRun.ExportBookToPdf(book, tag, 0, PMString()), 0);  // no path, no export
  EXPECT_EQ(fRun.ExportBookToPdf(book, tag, 2, PMString(pdf.c_str())), 1);
  const std::string info = Shell("pdfinfo '" + pdf + "'");
  EXPECT_EQ(InfoField(info, "Pages"), "3") << info;
  EXPECT_EQ(InfoField(info, "Title"), "book.indb") << info;  // the book's name
  EXPECT_EQ(InfoField(info, "Subject"), "PDF export preset [Smallest File Size]") << info;
  ASSERT_EQ(fLog.Errors().size(), 1u);
  EXPECT_NE(fLog.Errors()[0].GetUTF8String().find("Missing fonts filename " + pdf + "."), std::string::npos);

  host::FailCommand(kBookExportCmdBoss);
  EXPECT_EQ(fRun.ExportBookPdfWithPreset(book, PMString(Path("again.pdf").c_str()), PMString()), 0);
  EXPECT_FALSE(Exists(Path("again.pdf")));
}

// A pipe that took the place of a placed picture is no picture: the export refuses it at once
// (it does not wait for a writer) and draws the page without it. Should the export wait, a
// watchdog opens the pipe's other end after a while, and the test fails instead of hanging.
TEST_F(ExportsTest, APipeInPlaceOfAPictureIsSkippedWithoutWaiting) {
  const std::string image = host::WriteBytes(Path("swapped.png"), host::EncodePng(20, 20, {255, 0, 0}));
  const UIDRef document = MakeDocument("swapped", 1, image);
  ASSERT_EQ(std::remove(image.c_str()), 0);
  ASSERT_EQ(::mkfifo(image.c_str(), 0600), 0);

  std::mutex mutex;
  std::condition_variable done;
  bool exported = false;
  std::atomic<bool> unblocked{false};
  std::thread watchdog([&] {
    std::unique_lock<std::mutex> lock(mutex);
    if (done.wait_for(lock, std::chrono::seconds(20), [&] { return exported; })) return;
    const int writer = ::open(image.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer >= 0) ::close(writer);
    unblocked = true;
  });
  const std::string pdf = Path("swapped.pdf");
  const int32 result = fRun.ExportDocumentToPdf(document, PMString("<Book ExportPDF=\"True\">"), 0, PMString(pdf.c_str()));
  {
    std::lock_guard<std::mutex> lock(mutex);
    exported = true;
  }
  done.notify_one();
  watchdog.join();
  EXPECT_FALSE(unblocked) << "the export waited on the pipe";
  ASSERT_EQ(result, 1);
  const Raster page = DrawFirstPage(pdf, Path("swapped-page"), 72, false);
  ASSERT_EQ(page.width, 500);
  EXPECT_EQ(page.At(150, 200), (std::vector<int>{0, 0, 0}));       // the filled rectangle
  EXPECT_EQ(page.At(310, 110), (std::vector<int>{255, 255, 255}));  // no picture where the pipe is
}

// A PDF that cannot be written whole is reported as a failure. The export removes only a file it
// made itself: a file (or link) that held the name before the export stays.
TEST_F(ExportsTest, AFailedPdfWriteRemovesOnlyTheFileItMade) {
  const UIDRef document = MakeDocument("unwritable", 2);
  const PMString book("<Book ExportPDF=\"True\">");

  // A link to a device that takes no byte: the link and the device stay.
  if (std::filesystem::exists("/dev/full")) {
    const std::string link = Path("full.pdf");
    std::filesystem::create_symlink("/dev/full", link);
    EXPECT_EQ(fRun.ExportDocumentToPdf(document, book, 0, PMString(link.c_str())), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(std::filesystem::exists("/dev/full"));
  }

  // Files may not grow past 100 bytes while the PDFs are written (the signal that would end the
  // process is ignored, so that the writes fail instead).
  const std::string made = Path("made.pdf"), held = Path("held.pdf");
  std::ofstream(held, std::ios::binary | std::ios::trunc) << std::string(20, 'x');
  struct rlimit before {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  struct rlimit limited = before;
  limited.rlim_cur = 100;
  void (*const handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  const int32 madeResult = fRun.ExportDocumentToPdf(document, book, 0, PMString(made.c_str()));
  const int32 heldResult = fRun.ExportDocumentToPdf(document, book, 0, PMString(held.c_str()));
  ::setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, handler);
  EXPECT_EQ(madeResult, 0);
  EXPECT_FALSE(Exists(made)) << "a PDF the export made is not left half written";
  EXPECT_EQ(heldResult, 0);
  EXPECT_TRUE(Exists(held)) << "the file that held the name stays";

  // Written again without the limit, the same paths take the whole PDF.
  EXPECT_EQ(fRun.ExportDocumentToPdf(document, book, 0, PMString(held.c_str())), 1);
  EXPECT_EQ(InfoField(Shell("pdfinfo '" + held + "'"), "Pages"), "2");
}

TEST_F(ExportsTest, PrintingABookRecordsAJobWithItsPreset) {
  host::SetPrintStyles({"[Default]", "Proof"});
  const IDFile bookFile(PMString(Path("print.indb").c_str()));
  const UIDRef book = CreateBook(bookFile);
  AddDocumentToBook(bookFile, book, MakeDocument("printed", 3));
  struct Case {
    const char* preset;
    const char* style;
  } cases[] = {{"", ""}, {"Proof", "Proof"}, {"Unknown", "[Default]"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.preset);
    const size_t before = host::PrintJobs().size();
    fRun.PrintBook(book, PMString(c.preset));
    ASSERT_EQ(host::PrintJobs().size(), before + 1);
    const host::PrintJob& job = host::PrintJobs().back();
    EXPECT_EQ(job.book, Path("print.indb"));
    EXPECT_EQ(job.style, c.style);
    EXPECT_EQ(job.documents, std::vector<std::string>{Path("printed.indd")});
    EXPECT_EQ(job.pages, 3);
  }
  EXPECT_NE(fLog.WriteTracesXml().GetUTF8String().find("<PrinterOutput>Proof</PrinterOutput>"), std::string::npos);
  fRun.PrintBook(UIDRef(), PMString("Proof"));  // no book: nothing
  EXPECT_EQ(host::PrintJobs().size(), 3u);
}

TEST_F(ExportsTest, MissingFontsAreCountedAndTracedOnTheNamedHosts) {
  // The fonts the document's styles name: two of them this machine lacks.
  const UIDRef document = MakeDocument("fonts", 1);
  std::ofstream(Path("styles.xml"), std::ios::trunc)
      << "<Styles><CharacterStyles><Style Stylename=\"Strong\"><FontFamily>Arial</FontFamily>"
         "<FontStyle>Bold</FontStyle></Style></CharacterStyles><ParagraphStyles>"
         "<Style Stylename=\"Body\"><FontFamily>Minion</FontFamily></Style>"
         "<Style Stylename=\"Caption\"><FontFamily>Frutiger</FontFamily><FontStyle>Light</FontStyle></Style>"
         "</ParagraphStyles></Styles>";
  ImportXmlFileIntoDocument(IDFile(PMString(Path("styles.xml").c_str())), document);
  InterfacePtr<IXMLUtils> xml(UtilsBoss::QueryUtils<IXMLUtils>());
  ReadStyles(document, xml->GetRootElement(document.GetDataBase()));
  struct Case {
    uint16 featureSet;
    size_t fontLines;
  } cases[] = {{0x0100, 0}, {0x0400, 2}, {0xFF00, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.featureSet);
    host::SetLocaleFeatureSet(c.featureSet);
    PublishLog log;
    PublishingRun run(&log);
    EXPECT_EQ(run.ReportMissingFonts(document), 2);
    size_t summary = 0, lines = 0;
    for (const PMString& trace : log.Traces()) {
      const std::string text = trace.GetUTF8String();
      if (text.find("<MissingFonts>MissingFonts</MissingFonts>") != std::string::npos) ++summary;
      if (text.find("<MissingFont>") != std::string::npos) ++lines;
    }
    EXPECT_EQ(summary, 1u);
    EXPECT_EQ(lines, c.fontLines);
    if (c.fontLines) {
      EXPECT_NE(log.WriteTracesXml().GetUTF8String().find("<MissingFont>Font name Frutiger, Font face Light</MissingFont>"),
                std::string::npos);
    }
  }
  EXPECT_EQ(fRun.ReportMissingFonts(UIDRef()), -1);
  host::RemoveInterface(document, kUsedFontListIID);
  EXPECT_EQ(fRun.ReportMissingFonts(document), -1);
}

// A whole run: without a book each listed document gets its own PDF in the result; with a book
// only the book PDF is written, holding every document's pages.
TEST_F(ExportsTest, PublishingRunExportsDocumentsOrTheBook) {
  const std::string publish = WritePublishFile(
      "publish.xml",
      "<Book ExportPDF=\"True\" PDFFilename=\"doc.pdf\"><Documents>"
      "<Document DocFilename=\"a.indd\"></Document><Document DocFilename=\"b.indd\"></Document>"
      "</Documents></Book>"
      "<Book CreateBook=\"True\" BookFilename=\"all.indb\" ExportPDF=\"True\" PDFFilename=\"all.pdf\">"
      "<Documents><Document DocFilename=\"c.indd\"></Document><Document DocFilename=\"d.indd\">"
      "</Document></Documents></Book>");
  const std::string result =
      fRun.RunPublishingInstance(PMString(publish.c_str()), 0, PMString(), PMString(), 0).GetUTF8String();
  EXPECT_EQ(result, Path("a.indd") + ";" + Path("b.indd") + ";" + Path("doc.pdf") + ";" + Path("doc-2.pdf") + ";" +
                        Path("all.indb") + ";" + Path("c.indd") + ";" + Path("d.indd") + ";" + Path("all.pdf") + ";");
  // Each PDF's title is the name of what it holds: the document's, the book's.
  EXPECT_EQ(InfoField(Shell("pdfinfo '" + Path("doc-2.pdf") + "'"), "Title"), "b.indd");
  EXPECT_FALSE(Exists(Path("c.pdf")));
  const std::string book = Shell("pdfinfo '" + Path("all.pdf") + "'");
  EXPECT_EQ(InfoField(book, "Title"), "all.indb") << book;
}

// A preset the host lacks (a PDF export preset for a document's PDF or the book's, a print
// preset) is an error naming it, the file and the preset used; the PDF's Subject names the preset
// it was made with. A preset the host has is used without a word.
TEST_F(ExportsTest, APresetTheHostLacksIsAnErrorNamingThePresetUsed) {
  host::SetPrintStyles({"[Default]", "Proof"});
  const std::string publish = WritePublishFile(
      "publish.xml",
      "<Book ExportPDF=\"True\" PDFFilename=\"doc.pdf\" PDFExportSetting=\"Press Quality\"><Documents>"
      "<Document DocFilename=\"a.indd\"></Document></Documents></Book>"
      "<Book CreateBook=\"True\" BookFilename=\"all.indb\" ExportPDF=\"True\" PDFFilename=\"all.pdf\" "
      "PDFExportSetting=\"Nope\" PrintBook=\"True\" PrintPreset=\"Draft\">"
      "<Documents><Document DocFilename=\"b.indd\"></Document></Documents></Book>"
      "<Book ExportPDF=\"True\" PDFFilename=\"press.pdf\" PDFExportSetting=\"[Press Quality]\" CreateBook=\"True\" "
      "BookFilename=\"press.indb\" PrintBook=\"True\" PrintPreset=\"Proof\"><Documents>"
      "<Document DocFilename=\"c.indd\"></Document></Documents></Book>");
  const size_t jobs = host::PrintJobs().size();
  const std::string result =
      fRun.RunPublishingInstance(PMString(publish.c_str()), 0, PMString(), PMString(), 0).GetUTF8String();
  EXPECT_EQ(result, Path("a.indd") + ";" + Path("doc.pdf") + ";" + Path("all.indb") + ";" + Path("b.indd") + ";" +
                        Path("all.pdf") + ";" + Path("press.indb") + ";" + Path("c.indd") + ";" + Path("press.pdf") + ";");
  const std::vector<std::string> expected = {
      "Book PDFExportSetting=\"Press Quality\" names no PDF export preset of the host; " + Path("doc.pdf") +
          " is exported with the preset \"[High Quality Print]\"",
      "Book PDFExportSetting=\"Nope\" names no PDF export preset of the host; " + Path("all.pdf") +
          " is exported with the preset \"[High Quality Print]\"",
      "Book PrintPreset=\"Draft\" names no print preset of the host; the book " + Path("all.indb") +
          " is printed with the preset \"[Default]\"",
  };
  EXPECT_EQ(qvtest::ErrorMessages(fLog), expected);
  EXPECT_EQ(InfoField(Shell("pdfinfo '" + Path("doc.pdf") + "'"), "Subject"), "PDF export preset [High Quality Print]");
  EXPECT_EQ(InfoField(Shell("pdfinfo '" + Path("all.pdf") + "'"), "Subject"), "PDF export preset [High Quality Print]");
  EXPECT_EQ(InfoField(Shell("pdfinfo '" + Path("press.pdf") + "'"), "Subject"), "PDF export preset [Press Quality]");
  ASSERT_EQ(host::PrintJobs().size(), jobs + 2);
  EXPECT_EQ(host::PrintJobs()[jobs].style, "[Default]");
  EXPECT_EQ(host::PrintJobs()[jobs + 1].style, "Proof");
}

// A style that names a font this machine lacks: the run counts the document's missing font and
// its export logs it; a colour name the document has no swatch of is left out with a log line.
TEST_F(ExportsTest, APublishingRunReportsTheMissingFontsOfItsDocumentsStyles) {
  const std::string publish = WritePublishFile(
      "publish.xml",
      "<Book ExportPDF=\"True\" PDFFilename=\"doc.pdf\"><Documents><Document DocFilename=\"a.indd\">"
      "<Styles><ParagraphStyles><Style Stylename=\"Body\"><FontFamily>NoSuchFont</FontFamily>"
      "<FontColor>Nowhere Blue</FontColor></Style></ParagraphStyles></Styles></Document></Documents></Book>");
  fRun.RunPublishingInstance(PMString(publish.c_str()), 0, PMString(), PMString(), 0);
  ASSERT_TRUE(Exists(Path("doc.pdf")));
  std::vector<std::string> errors;
  for (const PMString& error : fLog.Errors()) errors.push_back(error.GetUTF8String());
  const std::vector<std::string> expected = {
      "    <melding niveau=\"2\" functie=\"ReadStyles\">Style \"Body\": the document has no swatch named "
      "\"Nowhere Blue\"; the colour is not set.</melding>\n",
      "    <melding niveau=\"2\" functie=\"Publish\">Missing fonts, filename " + Path("doc.pdf") + "</melding>\n"};
  EXPECT_EQ(errors, expected);
  EXPECT_NE(fLog.WriteTracesXml().GetUTF8String().find("<MissingFonts>MissingFonts</MissingFonts>"), std::string::npos);
}

// The SWF export sets the twenty settings in the export's order, each from the Book tag or its
// default: "contains" is case-sensitive ("false" leaves page curl on), the first name contained
// in the list wins ("Very High" is High), Threshold keeps 72 beside Resolution 150.
TEST_F(ExportsTest, SwfSettingsComeFromTheBookTagInTheExportsOrder) {
  const UIDRef document = MakeDocument("settings", 1);
  struct Case {
    const char* bookTag;
    const char* settings;
  } cases[] = {
      {"<Book ExportSWF=\"True\">",
       "pageCurl=1,1,1,50 curveQuality=80 mediaHandling=0 frameRate=24 generateHTML=1 transparentBackground=0 "
       "includePreloader=1 jpegQuality=2 exportUIID=9710 compression=2 remainingSetting=0 resolution=72 spreads=0 "
       "threshold=72 resamplingType=1 sizing=2,0,100,100,100 textExport=2 transparency=0 useNetwork=1 "
       "viewAfterExport=0"},
      {"<Book ExportSWF=\"true\" PageCurl=\"false\" SpineGradient=\"False\" ShowCornerTease=\"IsFalse\" "
       "EdgePercentage=\"25\" CurveQuality=\"60\" MediaHandling=\"AppearanceOnly\" FrameRate=\"12\" "
       "GenerateHTML=\"False\" TranspBack=\"True\" IncludePreloader=\"False\" JpegQuality=\"Very High\" "
       "Compression=\"Lossless\" Resolution=\"150\" Spreads=\"True\" ResamplingType=\"Bicubic\" Sizing=\"FitTo\" "
       "FitToValue=\"800 x 600\" Width=\"640\" Height=\"480\" ScaleValue=\"75\" TextExport=\"Rasterize\" "
       "Transparency=\"Flatten\" UseNetwork=\"False\" ViewAfterExport=\"True\">",
       "pageCurl=1,0,0,25 curveQuality=60 mediaHandling=1 frameRate=12 generateHTML=0 transparentBackground=1 "
       "includePreloader=0 jpegQuality=3 exportUIID=9710 compression=1 remainingSetting=0 resolution=150 spreads=1 "
       "threshold=72 resamplingType=3 sizing=0,4,640,480,75 textExport=1 transparency=1 useNetwork=0 "
       "viewAfterExport=1"},
      {"<Book ExportSWF=\"True\" MediaHandling=\"IncludeAll AppearanceOnly\" JpegQuality=\"Medium-Low\" "
       "Compression=\"JPEG\" ResamplingType=\"Subsample\" Sizing=\"Size\" FitToValue=\"1280 x 801\" "
       "TextExport=\"live\" Transparency=\"Native\" FrameRate=\"fast\" EdgePercentage=\"150\">",
       "pageCurl=1,1,1,50 curveQuality=80 mediaHandling=0 frameRate=24 generateHTML=1 transparentBackground=0 "
       "includePreloader=1 jpegQuality=1 exportUIID=9710 compression=0 remainingSetting=0 resolution=72 spreads=0 "
       "threshold=72 resamplingType=2 sizing=1,0,100,100,100 textExport=2 transparency=2 useNetwork=1 "
       "viewAfterExport=0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bookTag);
    host::GetJournal().Clear();
    EXPECT_EQ(fRun.ExportDocumentToSwf(document, PMString(c.bookTag), 0, PMString(Path("settings.swf").c_str())), 1);
    EXPECT_EQ(SwfCommandSettings(), std::vector<std::string>{c.settings});
  }
  // A number that is refused, or a switch that holds neither True nor False (as the export compares
  // them), takes its default and is an error naming it.
  const std::string errors = fLog.WriteErrorsXml().GetUTF8String();
  EXPECT_EQ(fLog.ErrorCount(), 3) << errors;
  EXPECT_NE(errors.find("Book PageCurl=&quot;false&quot; is neither True nor False; the SWF export takes its default"),
            std::string::npos)
      << errors;
  EXPECT_NE(errors.find("Book FrameRate=&quot;fast&quot; is no frame rate, a whole number from 1 to 255 frames a second; "
                        "the SWF export takes its default"),
            std::string::npos)
      << errors;
  EXPECT_NE(errors.find("Book EdgePercentage=&quot;150&quot; is no percentage from 0 to 100"), std::string::npos) << errors;
}

// The SWF file: the first page's size as the frame size, one frame per page, each page a JPEG
// bitmap, the frame rate and network flag of the settings, the length the header gives.
TEST_F(ExportsTest, SwfFileHasTheFrameSizeAndOneFramePerPage) {
  const UIDRef document = MakeDocument("movie", 3);
  const std::string swf = Path("movie.swf");
  std::ofstream(swf) << "an older file";
  ASSERT_EQ(fRun.ExportDocumentToSwf(document, PMString("<Book ExportSWF=\"True\" FrameRate=\"12\" UseNetwork=\"False\">"),
                                     2, PMString(swf.c_str())),
            1);
  const std::vector<unsigned char> bytes = ReadAll(swf);
  const SwfFacts facts = ReadSwf(bytes);
  EXPECT_EQ(facts.signature, "FWS");
  EXPECT_EQ(facts.version, 10);
  EXPECT_EQ(facts.length, bytes.size());
  EXPECT_EQ(facts.frameWidth, 500 * 20);
  EXPECT_EQ(facts.frameHeight, 700 * 20);
  EXPECT_EQ(facts.frameRate, 12);
  EXPECT_EQ(facts.frameCount, 3);
  EXPECT_EQ(facts.shownFrames, 3);
  EXPECT_EQ(facts.jpegBitmaps, 3);
  EXPECT_TRUE(facts.ended);
  EXPECT_FALSE(facts.useNetwork);
  const std::string traces = fLog.WriteTracesXml().GetUTF8String();
  for (const char* trace : {"exporting document to swf", "SWF filename: ", "ICommand created", "Setting cmd data",
                            "setting preferences", "processing command", "end of exporting document to swf"})
    EXPECT_NE(traces.find(trace), std::string::npos) << trace;
  EXPECT_TRUE(fLog.Errors().empty());  // the missing fonts are not the SWF export's concern
}

// A SWF holds its frame rate in one byte of whole frames a second: a FrameRate of 1 to 255 is
// written as given, any other is an error naming it, and the SWF runs at the default 24.
TEST_F(ExportsTest, AFrameRateTheSwfCannotHoldIsAnErrorAndTheDefaultIsWritten) {
  const UIDRef document = MakeDocument("rates", 1);
  const std::string swf = Path("rates.swf");
  const struct {
    const char* rate;
    int written;
    bool refused;
  } cases[] = {{"1", 1, false}, {"255", 255, false}, {"0", 24, true}, {"256", 24, true}, {"-5", 24, true}, {"12.5", 24, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    const size_t before = static_cast<size_t>(fLog.ErrorCount());
    ASSERT_EQ(fRun.ExportDocumentToSwf(document, PMString(("<Book ExportSWF=\"True\" FrameRate=\"" + std::string(c.rate) + "\">").c_str()),
                                       0, PMString(swf.c_str())),
              1);
    EXPECT_EQ(ReadSwf(ReadAll(swf)).frameRate, c.written);
    std::vector<std::string> errors;
    for (size_t i = before; i < static_cast<size_t>(fLog.ErrorCount()); ++i) errors.push_back(fLog.ErrorMessage(i).GetUTF8String());
    EXPECT_EQ(errors, c.refused ? std::vector<std::string>{"Book FrameRate=\"" + std::string(c.rate) +
                                                           "\" is no frame rate, a whole number from 1 to 255 frames a second; "
                                                           "the SWF export takes its default"}
                                : std::vector<std::string>{});
  }
}

// A SWF export that did not write its file answers 0: the command failed, the file's folder does
// not exist, or the command cannot be made; without ExportSWF no command runs at all.
TEST_F(ExportsTest, FailedSwfExportIsReportedAsAFailure) {
  const UIDRef document = MakeDocument("failing", 1);
  struct Case {
    const char* name;
    const char* bookTag;
    std::string path;
    void (*fault)();
    size_t commands;
  } cases[] = {
      {"no ExportSWF", "<Book SWFFilename=\"x.swf\">", Path("a.swf"), [] {}, 0},
      {"ExportSWF false", "<Book ExportSWF=\"FALSE\">", Path("b.swf"), [] {}, 0},
      {"command fails", "<Book ExportSWF=\"True\">", Path("c.swf"), [] { host::FailCommand(kSWFExportCmdBoss); }, 1},
      {"no folder", "<Book ExportSWF=\"True\">", Path("missing/d.swf"), [] {}, 1},
      {"no command", "<Book ExportSWF=\"True\">", Path("e.swf"), [] { host::FailCommandCreation(kSWFExportCmdBoss); },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::GetJournal().Clear();
    c.fault();
    EXPECT_EQ(fRun.ExportDocumentToSwf(document, PMString(c.bookTag), 0, PMString(c.path.c_str())), 0);
    EXPECT_FALSE(Exists(c.path));
    EXPECT_EQ(host::GetJournal().OfClass(kSWFExportCmdBoss).size(), c.commands);
  }
  EXPECT_NE(fLog.WriteTracesXml().GetUTF8String().find("Unable to create ICommand"), std::string::npos);
}

// A page snapshot is the page at the resolution (raised to 72 below it); the file is replaced and
// its folder made. A resolution of 0 or less, or no number, writes nothing and is logged.
TEST_F(ExportsTest, PageSnapshotIsThePageAtTheResolution) {
  const UIDRef document = MakeDocument("snap", 2);
  InterfacePtr<IPageList> pages(document, kPageListIID);
  struct Case {
    const char* resolution;
    int width, height;  // 0: refused
    int scale;          // pixels per point
  } cases[] = {{"72", 500, 700, 1}, {"144", 1000, 1400, 2}, {"36", 500, 700, 1},
               {"0", 0, 0, 0},      {"-72", 0, 0, 0},       {"high", 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resolution);
    const std::string file = Path(std::string("shots/") + c.resolution + "/page.jpg");
    const PMString written = fRun.ExportPageSnapshotJpeg(document, pages->GetNthPageUID(0), PMString(file.c_str()),
                                                         PMString(c.resolution));
    if (c.width == 0) {
      EXPECT_EQ(written, PMString());
      EXPECT_FALSE(Exists(file));
      ASSERT_FALSE(fLog.Errors().empty());
      EXPECT_NE(fLog.Errors().back().GetUTF8String().find(std::string("Snapshot resolution \"") + c.resolution),
                std::string::npos);
      continue;
    }
    EXPECT_EQ(written.GetUTF8String(), file);
    EXPECT_EQ(JpegSize(file), std::make_pair(c.width, c.height));
    EXPECT_EQ(JpegPixel(file, 150 * c.scale, 200 * c.scale), (std::vector<int>{0, 0, 0}));  // the black rectangle
    EXPECT_EQ(JpegPixel(file, 20 * c.scale, 20 * c.scale), (std::vector<int>{255, 255, 255}));
  }
  // An existing file is replaced.
  const std::string file = Path("shots/72/page.jpg");
  std::ofstream(file, std::ios::trunc) << "not a picture";
  EXPECT_EQ(fRun.ExportPageSnapshotJpeg(document, pages->GetNthPageUID(1), PMString(file.c_str()), PMString("72"))
                .GetUTF8String(),
            file);
  EXPECT_EQ(JpegSize(file), std::make_pair(500, 700));
  EXPECT_EQ(JpegPixel(file, 150, 200), (std::vector<int>{255, 255, 255}));  // the second page is empty
}

// The items of the spreads, then of the master spreads, each spread from its bottom layer up and
// only visible layers (all with allLayers); the item snapshot covers their joint bounds and paints
// them in that order, so a top-layer item covers a bottom-layer one.
TEST_F(ExportsTest, ItemSnapshotCoversTheItemsOfVisibleLayersInPaintingOrder) {
  const UIDRef document = MakeDocument("items", 1);  // black 100 x 200 at (100, 100) on layer 1
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  InterfacePtr<IPageList> pages(document, kPageListIID);
  InterfacePtr<IPage> first(UIDRef(document.GetDataBase(), pages->GetNthPageUID(0)), IPage::kDefaultIID);
  const PMRect b = first->GetBoundsInSpread();
  auto at = [&b](double l, double t, double r, double bottomEdge) {
    return PMRect(b.Left() + l, b.Top() + t, b.Left() + r, b.Top() + bottomEdge);
  };
  ASSERT_NE(FindOrCreateLayer(document, PMString("Top"), kTrue, kFalse), kInvalidUID);
  ASSERT_NE(FindOrCreateLayer(document, PMString("Hidden"), kFalse, kFalse), kInvalidUID);
  const UIDRef top = host::SpreadLayerOf(document, 0, 1);     // "Top" under the newer "Hidden"
  const UIDRef hidden = host::SpreadLayerOf(document, 0, 0);
  // Paper-filled, over the black one's lower right corner.
  const UIDRef white = items->CreateRectangle(top, at(150, 250, 250, 400));
  EXPECT_EQ(items->SetFill(UIDList(white), PMString("Paper")), kSuccess);
  const UIDRef ghost = items->CreateRectangle(hidden, at(0, 0, 20, 20));
  InterfacePtr<IMasterSpreadList> masters(document, kMasterSpreadListIID);
  ASSERT_GT(masters->GetMasterSpreadCount(), 0);
  InterfacePtr<IHierarchy> masterSpread(UIDRef(document.GetDataBase(), masters->GetNthMasterSpreadUID(0)), kHierarchyIID);
  const UIDRef masterLayer(document.GetDataBase(), masterSpread->GetChildUID(masterSpread->GetChildCount() - 1));
  const UIDRef onMaster = items->CreateRectangle(masterLayer, PMRect(0, 0, 10, 10));

  const UIDList visible = fRun.CollectSnapshotItems(document, 0);
  ASSERT_EQ(visible.Length(), 3);
  const UIDRef black = visible.GetRef(0);
  EXPECT_EQ(visible.At(1), white.GetUID());
  EXPECT_EQ(visible.At(2), onMaster.GetUID());
  const UIDList all = fRun.CollectSnapshotItems(document, 1);
  ASSERT_EQ(all.Length(), 4);
  EXPECT_EQ(all.At(0), black.GetUID());
  EXPECT_EQ(all.At(2), ghost.GetUID());

  // The spread items alone: 100 .. 250 x 100 .. 400 on the page, 150 x 300 points.
  UIDList spreadItems(document.GetDataBase());
  spreadItems.Append(black.GetUID());
  spreadItems.Append(white.GetUID());
  const std::string file = Path("items.jpg");
  EXPECT_EQ(fRun.ExportItemsSnapshotJpeg(document, spreadItems, PMString(file.c_str()), PMString("144")).GetUTF8String(),
            file);
  EXPECT_EQ(JpegSize(file), std::make_pair(300, 600));
  EXPECT_EQ(JpegPixel(file, 20, 20), (std::vector<int>{0, 0, 0}));  // black alone
  EXPECT_EQ(JpegPixel(file, 150, 350), (std::vector<int>{255, 255, 255}));  // (175, 275): paper over black
  EXPECT_EQ(JpegPixel(file, 60, 350), (std::vector<int>{0, 0, 0}));        // (130, 275): black beside it
  EXPECT_EQ(fRun.ExportItemsSnapshotJpeg(document, spreadItems, PMString(file.c_str()), PMString("0")), PMString());
}

// MakeSnapshots writes the first page, or the items of every spread and master spread.
TEST_F(ExportsTest, MakeSnapshotsWritesThePageOrTheItems) {
  const UIDRef document = MakeDocument("make", 2);
  const std::string pageFile = Path("make-page.jpg");
  fRun.MakeSnapshots(document, PMString(pageFile.c_str()), PMString("72"), 1);
  EXPECT_EQ(JpegSize(pageFile), std::make_pair(500, 700));
  const std::string itemsFile = Path("make-items.jpg");
  fRun.MakeSnapshots(document, PMString(itemsFile.c_str()), PMString("72"), 0);
  EXPECT_EQ(JpegSize(itemsFile), std::make_pair(100, 200));  // the one rectangle
  const UIDRef empty = host::NewTestDocument(PMString("empty")).document;
  const std::string none = Path("none.jpg");
  fRun.MakeSnapshots(empty, PMString(none.c_str()), PMString("72"), 0);  // no item: no file
  EXPECT_FALSE(Exists(none));
}

// Without a book each listed document's SWF joins the result after its PDF; a SWF export that
// fails leaves its path out of the result.
TEST_F(ExportsTest, PublishingRunListsOnlyTheSwfFilesWritten) {
  for (const bool fail : {false, true}) {
    SCOPED_TRACE(fail ? "failing" : "writing");
    host::EndSession();
    host::StartSession();
    if (fail) host::FailCommand(kSWFExportCmdBoss);
    const std::string publish =
        WritePublishFile("swf.xml",
                         "<Book ExportSWF=\"True\" SWFFilename=\"movie.swf\"><Documents>"
                         "<Document DocFilename=\"a.indd\"></Document><Document DocFilename=\"b.indd\"></Document>"
                         "</Documents></Book>");
    for (const char* name : {"movie.swf", "movie-2.swf", "a.indd", "b.indd"}) std::remove(Path(name).c_str());
    const std::string result =
        fRun.RunPublishingInstance(PMString(publish.c_str()), 0, PMString(), PMString(), 0).GetUTF8String();
    const std::string documents = Path("a.indd") + ";" + Path("b.indd") + ";";
    EXPECT_EQ(result, fail ? documents : documents + Path("movie.swf") + ";" + Path("movie-2.swf") + ";");
    EXPECT_EQ(Exists(Path("movie-2.swf")), !fail);
    if (!fail) {
      EXPECT_EQ(ReadSwf(ReadAll(Path("movie-2.swf"))).signature, "FWS");
    }
  }
}

// Snapshot mode: the first listed document's first page becomes the JPEG at the resolution; no
// book, PDF or SWF is written.
TEST_F(ExportsTest, SnapshotModeWritesTheJpegAndNoExport) {
  const std::string publish = WritePublishFile(
      "snapshot.xml",
      "<Book CreateBook=\"True\" BookFilename=\"all.indb\" ExportPDF=\"True\" PDFFilename=\"doc.pdf\" "
      "ExportSWF=\"True\" SWFFilename=\"doc.swf\"><Documents>"
      "<Document DocFilename=\"a.indd\"></Document><Document DocFilename=\"b.indd\"></Document>"
      "</Documents></Book>");
  const std::string jpeg = Path("snapshots/cover.jpg");
  const std::string result =
      fRun.RunPublishingInstance(PMString(publish.c_str()), 1, PMString(jpeg.c_str()), PMString("144"), 1)
          .GetUTF8String();
  EXPECT_EQ(result, Path("a.indd") + ";" + Path("b.indd") + ";");
  // The first listed document, which the run leaves open.
  InterfacePtr<IApplication> app(GetExecutionContextSession(), kApplicationIID);
  InterfacePtr<IDocumentList> documents(app ? app->QueryDocumentList() : nullptr);
  IDocument* const first = documents ? documents->FindDoc(IDFile(PMString(Path("a.indd").c_str()))) : nullptr;
  ASSERT_NE(first, nullptr);
  const UIDRef document = ::GetUIDRef(first);
  InterfacePtr<IPageList> pages(document, kPageListIID);
  ASSERT_TRUE(pages && pages->GetPageCount() > 0);
  InterfacePtr<IPage> page(UIDRef(document.GetDataBase(), pages->GetNthPageUID(0)), IPage::kDefaultIID);
  const PMRect bounds = page->GetBoundsInSpread();
  EXPECT_EQ(JpegSize(jpeg), std::make_pair(static_cast<int>(ToDouble(bounds.Width()) * 2 + 0.5),
                                           static_cast<int>(ToDouble(bounds.Height()) * 2 + 0.5)));
  for (const char* name : {"doc.pdf", "doc.swf", "doc-2.pdf", "doc-2.swf", "all.indb"})
    EXPECT_FALSE(Exists(Path(name))) << name;
  EXPECT_NE(fLog.WriteTracesXml().GetUTF8String().find("Creating snapshot"), std::string::npos);
}

// A page snapshot asked at a resolution whose image the host cannot draw is drawn at the most it
// can, and the run's error says so with the pixels it is drawn at.
TEST_F(ExportsTest, ASnapshotModeRunAtAnUnreachableResolutionSaysItIsLowered) {
  const std::string publish =
      WritePublishFile("snapshot.xml", "<Book><Documents><Document DocFilename=\"a.indd\"></Document></Documents></Book>");
  const std::string jpeg = Path("huge.jpg");
  fRun.RunPublishingInstance(PMString(publish.c_str()), 1, PMString(jpeg.c_str()), PMString("100000"), 1);
  const std::pair<int, int> size = JpegSize(jpeg);
  ASSERT_GT(size.first, 0);
  EXPECT_LE(int64_t{size.first} * size.second, int64_t{40000000});
  ASSERT_EQ(fLog.ErrorCount(), 1) << fLog.WriteErrorsXml().GetUTF8String();
  const std::string error = fLog.ErrorMessage(0).GetUTF8String();
  EXPECT_EQ(error.rfind("Snapshot resolution \"100000\" would make an image of more pixels than the host draws; it is "
                        "drawn at ",
                        0),
            0u)
      << error;
  EXPECT_NE(error.find(" pixels an inch instead (" + std::to_string(size.first) + " x " + std::to_string(size.second) +
                       " pixels)."),
            std::string::npos)
      << error;
}

// A resolution that would make an image over the host's limits (30000 pixels a side, 40 million
// in all) is lowered to fit, an error saying so; when even 72 pixels an inch is too many, nothing
// is written.
TEST_F(ExportsTest, SnapshotResolutionIsLoweredToTheImageLimitsNeverBelow72) {
  const host::TestDocument made = host::NewTestDocument(PMString("limits"));
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  struct Case {
    double width, height;  // points
    const char* resolution;
    std::pair<int, int> size;  // (0, 0): nothing written
    const char* error;         // the log's error, "" none
  } cases[] = {
      {1, 1000, "720", {10, 10000}, ""},  // as asked
      {1, 1000, "100", {1, 1389}, ""},    // as asked, a rounding apart
      // 40000 pixels high asked: lowered to the side limit.
      {1, 1000, "2880", {30, 30000},
       "Snapshot resolution \"2880\" would make an image of more pixels than the host draws; it "
       "is drawn at 2159.96 pixels an inch instead (30 x 30000 pixels)."},
      {1, 40000, "72", {0, 0}, ""},    // over the side limit at 72
      {7000, 7000, "72", {0, 0}, ""},  // 49 million pixels at 72
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.height) + " " + c.resolution);
    const UIDRef item = items->CreateRectangle(made.layer, PMRect(0, 0, c.width, c.height));
    const std::string file = Path("limit.jpg");
    std::remove(file.c_str());
    const int32 errors = fLog.ErrorCount();
    const PMString written =
        fRun.ExportItemsSnapshotJpeg(made.document, UIDList(item), PMString(file.c_str()), PMString(c.resolution));
    EXPECT_EQ(written.IsEmpty(), c.size.first == 0);
    EXPECT_EQ(JpegSize(file), c.size);
    std::string logged;
    for (int32 i = errors; i < fLog.ErrorCount(); ++i) logged += fLog.ErrorMessage(static_cast<size_t>(i)).GetUTF8String();
    EXPECT_EQ(logged, c.error);
  }
}

}  // namespace
