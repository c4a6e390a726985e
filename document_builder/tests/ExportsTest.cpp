// The publishing run's output steps against the host's real exports: PDF files read back with
// poppler's pdfinfo and pdftoppm, book print jobs and a document's missing fonts.
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FileUtils.h"
#include "HostIds.h"
#include "HostTest.h"
#include "IDocumentCommands.h"
#include "IPageItem.h"
#include "ISpread.h"
#include "InterfacePtr.h"
#include "TestImages.h"
#include "TestSupport.h"
#include "UtilsBoss.h"
#include "document_builder/BookOperations.h"
#include "document_builder/PublishLog.h"
#include "document_builder/PublishingRun.h"
#include "host/Exports.h"
#include "host/Faults.h"
#include "host/Locale.h"
#include "host/Session.h"

namespace {

// The output of a command line ("" when it could not run).
std::string Shell(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return out;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe.get())) out += buffer;
  return out;
}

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

class ExportsTest : public host::HostTest {
 protected:
  std::string Path(const std::string& name) const { return FileRootPath() + "/" + name; }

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
      {"<Book PDFFilename=\"x.pdf\">", false, false, 0, ""},
      {"<Book ExportPDF=\"false\">", false, false, 0, ""},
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
    EXPECT_EQ(InfoField(info, "Title"), Path("doc.indd")) << info;
  }
}

// pdftoppm draws the exported page: the black rectangle, the red image in its frame and white
// paper elsewhere.
TEST_F(ExportsTest, ExportedPdfRendersTheFramesAndImages) {
  const std::string image = host::WriteBytes(Path("red.png"), host::EncodePng(20, 20, {255, 0, 0}));
  const UIDRef document = MakeDocument("picture", 1, image);
  const std::string pdf = Path("picture.pdf");
  ASSERT_EQ(fRun.ExportDocumentToPdf(document, PMString("<Book ExportPDF=\"True\">"), 0, PMString(pdf.c_str())), 1);
  const std::string prefix = Path("rendered");
  ASSERT_EQ(Shell("pdftoppm -r 72 -f 1 -l 1 '" + pdf + "' '" + prefix + "' && echo ok"), "ok\n");
  std::ifstream ppm(prefix + "-1.ppm", std::ios::binary);
  std::string magic;
  int width = 0, height = 0, maximum = 0;
  ppm >> magic >> width >> height >> maximum;
  ppm.get();
  ASSERT_EQ(magic, "P6");
  ASSERT_EQ(width, 500);
  ASSERT_EQ(height, 700);
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  ppm.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
  auto pixel = [&](int x, int y) {
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
    return std::vector<int>{pixels[at], pixels[at + 1], pixels[at + 2]};
  };
  EXPECT_EQ(pixel(150, 200), (std::vector<int>{0, 0, 0}));        // the filled rectangle
  EXPECT_EQ(pixel(20, 20), (std::vector<int>{255, 255, 255}));    // paper
  const std::vector<int> red = pixel(310, 110);                  // the image (20 x 20 at 300, 100)
  EXPECT_GT(red[0], 200);
  EXPECT_LT(red[1], 60);
  EXPECT_LT(red[2], 60);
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
  EXPECT_EQ(InfoField(info, "Title"), Path("first.indd") + "; " + Path("second.indd")) << info;
  EXPECT_EQ(InfoField(info, "Subject"), "PDF export preset [Smallest File Size]") << info;
  ASSERT_EQ(fLog.Errors().size(), 1u);
  EXPECT_NE(fLog.Errors()[0].GetUTF8String().find("Missing fonts filename " + pdf + "."), std::string::npos);

  host::FailCommand(kBookExportCmdBoss);
  EXPECT_EQ(fRun.ExportBookPdfWithPreset(book, PMString(Path("again.pdf").c_str()), PMString()), 0);
  EXPECT_FALSE(Exists(Path("again.pdf")));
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
  const UIDRef document = MakeDocument("fonts", 1);
  host::SetDocumentFonts(document, {{"Minion", "Regular", true}, {"Arial", "Bold", false}, {"Frutiger", "Light", true}});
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
  const std::string publish = Path("publish.xml");
  std::ofstream(publish) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project RequestSender=\"1\"><Books>"
                            "<Book ExportPDF=\"True\" PDFFilename=\"doc.pdf\"><Documents>"
                            "<Document DocFilename=\"a.indd\"></Document><Document DocFilename=\"b.indd\"></Document>"
                            "</Documents></Book>"
                            "<Book CreateBook=\"True\" BookFilename=\"all.indb\" ExportPDF=\"True\" PDFFilename=\"all.pdf\">"
                            "<Documents><Document DocFilename=\"c.indd\"></Document><Document DocFilename=\"d.indd\">"
                            "</Document></Documents></Book></Books></Project>";
  const std::string result =
      fRun.RunPublishingInstance(PMString(publish.c_str()), 0, PMString(), PMString(), 0).GetUTF8String();
  EXPECT_EQ(result, Path("a.indd") + ";" + Path("b.indd") + ";" + Path("doc.pdf") + ";" + Path("doc-2.pdf") + ";" +
                        Path("all.indb") + ";" + Path("c.indd") + ";" + Path("d.indd") + ";" + Path("all.pdf") + ";");
  EXPECT_EQ(InfoField(Shell("pdfinfo '" + Path("doc-2.pdf") + "'"), "Title"), Path("b.indd"));
  EXPECT_FALSE(Exists(Path("c.pdf")));
  const std::string book = Shell("pdfinfo '" + Path("all.pdf") + "'");
  EXPECT_EQ(InfoField(book, "Title"), Path("c.indd") + "; " + Path("d.indd")) << book;
}

}  // namespace
