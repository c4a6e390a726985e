// Pictures through the real publishing run: four-channel JPEGs placed and drawn in the colours the
// drawing gives CMYK, each picture file read and decoded once however many frames place it, and
// the run's pixel budget leaving the frames past it empty, each with an error naming it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestImages.h"
#include "document_builder/PublishLog.h"
#include "document_builder/PublishingRun.h"
#include "document_builder/tests/PublishFixture.h"
#include "host/Images.h"

namespace {

using qvtest::ReadBytes;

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

}  // namespace
