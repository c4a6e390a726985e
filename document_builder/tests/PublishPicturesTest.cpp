// Pictures through the real publishing run: four-channel JPEGs placed and drawn in the colours the
// drawing gives CMYK, each picture file read and decoded once however many frames place it, and
// the run's pixel budget leaving the frames past it empty, each with an error naming it.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FileUtils.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "InterfacePtr.h"
#include "TestImages.h"
#include "TestSupport.h"
#include "UtilsBoss.h"
#include "plugin_frame/ConfigFile.h"
#include "plugin_frame/IniFileAccess.h"
#include "document_builder/PublishLog.h"
#include "document_builder/PublishingRun.h"
#include "document_builder/tests/PublishFixture.h"
#include "host/Images.h"

namespace {

using qvtest::ReadBytes;
using qvtest::U8;

class PublishPicturesTest : public qvtest::PublishFixture {
 protected:
  // A publish file of one Document whose one page holds the items.
  std::string WritePublish(const std::string& items, const std::string& book = "<Book>") {
    return Write("publish.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project><Books>" + book +
                                    "<Documents><Document DocFilename=\"pictures.indd\"><Pages><Page>" + items +
                                    "</Page></Pages></Document></Documents></Book></Books></Project>");
  }
  // An image frame of the picture, its centre at (x, y) points, 40 points square, the picture
  // fitted to it.
  static std::string Frame(const std::string& name, const std::string& picture, int x, int y, int z) {
    return "<ImageFrame Z-Index=\"" + std::to_string(z) + "\" X=\"" + std::to_string(x) + "\" Y=\"" +
           std::to_string(y) + "\" Width=\"40\" Height=\"40\" Name=\"" + name +
           "\" Scaling=\"Fit Content to Frame\"><Image LowResSrc=\"" + picture + "\"/></ImageFrame>";
  }
  // A picture of 32 x 32 pixels of the inks (cyan, magenta, yellow, black; 0 to 255).
  void WriteInks(const std::string& name, std::vector<uint8> ink, bool ycck) const {
    std::vector<uint8> inks;
    for (int i = 0; i < 32 * 32; ++i) inks.insert(inks.end(), ink.begin(), ink.end());
    host::WriteBytes(Path(name), host::EncodeJpegInks(32, 32, inks, ycck));
  }
  // A publish file of the Documents (DocFilename, the page's items) in one Book that exports each
  // document as PDF.
  std::string WriteDocuments(const std::vector<std::pair<std::string, std::string>>& documents) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project><Books><Book ExportPDF=\"True\"><Documents>";
    for (const auto& [name, items] : documents)
      xml += "<Document DocFilename=\"" + name + "\"><Pages><Page>" + items + "</Page></Pages></Document>";
    return Write("publish.xml", xml + "</Documents></Book></Books></Project>");
  }
  // The lines of the saved document's picture that show an image of the file.
  int ImagesOf(const std::string& document, const std::string& file) const {
    InterfacePtr<IDocumentUtils> utils(UtilsBoss::QueryUtils<IDocumentUtils>());
    const UIDRef doc = utils->OpenDocument(IDFile(PMString(Path(document))));
    if (!doc.IsValid()) return -1;
    std::istringstream picture(host::PictureBody(doc));
    utils->CloseDocument(doc);
    int count = 0;
    for (std::string line; std::getline(picture, line);)
      if (line.find("image ") != std::string::npos && line.find("file " + Path(file)) != std::string::npos) ++count;
    return count;
  }
  static void SetBudget(const char* megapixels) {
    const PMString config = ConfigFile::GetConfigFilePath();
    if (!FileUtils::DoesFileExist(IDFile(config))) std::ofstream(config.GetUTF8String()) << "[IDFolionet]\n";
    IniFileAccess ini;
    ASSERT_TRUE(ini.SetFile(ConfigFile::GetConfigFilePath()));
    ASSERT_TRUE(ini.Write(PMString(ConfigFile::kSection), PMString(ConfigFile::kMaxPictureMegapixelsKey),
                          PMString(megapixels)));
  }
  // The pixel of the snapshot (a JPEG) at (x, y).
  static std::vector<int> PixelAt(const std::string& jpeg, int x, int y) {
    const std::string bytes = ReadBytes(jpeg);
    std::vector<uint8> rgb;
    int32 width = 0, height = 0;
    if (!host::images::Decode(host::images::Format::kJPEG, reinterpret_cast<const uint8*>(bytes.data()), bytes.size(),
                              &rgb, &width, &height) ||
        x >= width || y >= height)
      return {};
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
    return {rgb[at], rgb[at + 1], rgb[at + 2]};
  }
};

void ExpectColour(const std::vector<int>& pixel, const std::vector<int>& expected) {
  ASSERT_EQ(pixel.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(pixel[i], expected[i], 12) << "channel " << i;
}

// Catalogue pictures for print are often CMYK, written with the Adobe marker (inks inverted), or
// YCCK: both are placed without an error and drawn as the drawing paints a CMYK colour, red
// (1 - c)(1 - k) and so on.
TEST_F(PublishPicturesTest, CmykAndYcckJpegsArePlacedInTheColoursTheDrawingGivesCmyk) {
  WriteInks("red.jpg", {0, 255, 255, 0}, false);
  WriteInks("blue.jpg", {255, 255, 0, 0}, true);
  WriteInks("dim.jpg", {0, 0, 0, 128}, false);
  PublishLog log;
  PublishingRun run(&log);
  const std::string snapshot = Path("snapshot.jpg");
  run.RunPublishingInstance(PMString(WritePublish(Frame("cmyk", "red.jpg", 100, 100, 1) +
                                                  Frame("ycck", "blue.jpg", 200, 100, 2) +
                                                  Frame("grey", "dim.jpg", 300, 100, 3)).c_str()),
                            1, PMString(snapshot.c_str()), PMString("72"), 1);
  EXPECT_EQ(log.ErrorCount(), 0) << Errors(log);
  ExpectColour(PixelAt(snapshot, 100, 100), {255, 0, 0});
  ExpectColour(PixelAt(snapshot, 200, 100), {0, 0, 255});
  ExpectColour(PixelAt(snapshot, 300, 100), {127, 127, 127});
  CloseAll();
}

// A picture file is read and decoded once in a run, however many frames of however many documents
// place it (an inline graphic among them); each export decodes each of its pictures once and paints
// that one image into every frame that shows it.
TEST_F(PublishPicturesTest, APictureIsDecodedOnceForAllItsFramesAndOnceInEachExport) {
  host::WriteBytes(Path("a.png"), host::EncodePng(40, 30, {200, 30, 30}));
  host::WriteBytes(Path("b.jpg"), host::EncodeJpeg(30, 40, {30, 30, 200}));
  std::string first, second;
  for (int i = 0; i < 6; ++i) first += Frame("a" + std::to_string(i), "a.png", 60 + 50 * i, 100, i + 1);
  for (int i = 0; i < 2; ++i) first += Frame("b" + std::to_string(i), "b.jpg", 60 + 50 * i, 200, i + 10);
  first += "<TextFrame Z-Index=\"20\" X=\"200\" Y=\"400\" Width=\"200\" Height=\"100\"><ParagraphStyle>x"
           "<Inline Type=\"Graphic\" Width=\"20\" Height=\"20\"><Image LowResSrc=\"a.png\"/></Inline>"
           "</ParagraphStyle></TextFrame>";
  for (int i = 0; i < 4; ++i) second += Frame("c" + std::to_string(i), "a.png", 60 + 50 * i, 300, i + 1);
  const std::string publish = WriteDocuments({{"first.indd", first}, {"second.indd", second}});
  const int32 checked = host::images::DecodedCount(), drawn = host::images::PixelsDecodedCount();
  PublishLog log;
  const std::vector<std::string> results = Run(publish, log);
  EXPECT_EQ(log.ErrorCount(), 0) << Errors(log);
  ASSERT_EQ(results.size(), 4u);
  EXPECT_EQ(results[0], Path("first.indd"));
  EXPECT_EQ(results[1], Path("second.indd"));
  // Two pictures checked once each; the first PDF draws both, the second the one it shows.
  EXPECT_EQ(host::images::DecodedCount() - checked, 2);
  EXPECT_EQ(host::images::PixelsDecodedCount() - drawn, 3);
  CloseAll();
  EXPECT_EQ(ImagesOf("first.indd", "a.png"), 7);
  EXPECT_EQ(ImagesOf("first.indd", "b.jpg"), 2);
  EXPECT_EQ(ImagesOf("second.indd", "a.png"), 4);
}

// The different pictures of a run take at most its pixel budget together (config.ini's
// MaxPictureMegapixels): a picture that would pass it is not placed, and every frame that names it
// stays empty with an error saying so, while a smaller picture after it still fits. The budget is
// the run's: the next run starts again from nothing.
TEST_F(PublishPicturesTest, FramesOfAPicturePastTheRunsPixelBudgetStayEmptyEachWithAnError) {
  host::WriteBytes(Path("a.png"), host::EncodePng(700, 700, {200, 30, 30}));  // 0.49 million pixels
  host::WriteBytes(Path("b.png"), host::EncodePng(800, 800, {30, 200, 30}));  // 0.64 million
  host::WriteBytes(Path("c.png"), host::EncodePng(500, 500, {30, 30, 200}));  // 0.25 million
  SetBudget("1");
  const std::string publish =
      WriteDocuments({{"pictures.indd", Frame("f1", "a.png", 60, 100, 1) + Frame("f2", "b.png", 110, 100, 2) +
                                            Frame("f3", "a.png", 160, 100, 3) + Frame("f4", "c.png", 210, 100, 4) +
                                            Frame("f5", "b.png", 260, 100, 5)}});
  const int32 checked = host::images::DecodedCount();
  PublishLog log;
  Run(publish, log);
  EXPECT_EQ(host::images::DecodedCount() - checked, 3);
  const std::string refused = "LowResSrc: Image LowResSrc=\"b.png\" (" + Path("b.png") +
                              ") not placed: its 0.6 million pixels would take the run's pictures past their budget "
                              "of 1 million pixels (MaxPictureMegapixels in config.ini), 0.5 million of which the "
                              "pictures placed before it take; its frame stays empty";
  ASSERT_EQ(log.ErrorCount(), 2) << Errors(log);
  for (size_t i = 0; i < 2; ++i) EXPECT_EQ(U8(log.ErrorMessage(i)), refused);
  CloseAll();
  EXPECT_EQ(ImagesOf("pictures.indd", "a.png"), 2);
  EXPECT_EQ(ImagesOf("pictures.indd", "c.png"), 1);
  EXPECT_EQ(ImagesOf("pictures.indd", "b.png"), 0);

  // A budget that is no such number is an error, and the run takes the default, which holds them all.
  SetBudget("lots");
  PublishLog next;
  Run(publish, next);
  ASSERT_EQ(next.ErrorCount(), 1) << Errors(next);
  EXPECT_EQ(U8(next.ErrorMessage(0)),
            "MaxPictureMegapixels=\"lots\" in config.ini is no whole number from 1 to 1000000; the run's pictures "
            "have the default budget of 1000 million pixels.");
  CloseAll();
  EXPECT_EQ(ImagesOf("pictures.indd", "b.png"), 2);
}

}  // namespace
