// The image-frame builders: the source an ImageFrame's Image element names and where it may be
// read from, the image modes, empty frames, the frame's and the image's attributes and tags.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "BuilderFixture.h"
#include "IHierarchy.h"
#include "ILayer.h"
#include "ILink.h"
#include "IPlaceCmdData.h"
#include "ITextModel.h"
#include "host/Documents.h"
#include "host/Faults.h"
#include "page_builder/ImagePlacement.h"
#include "page_builder/PageContentBuilder.h"
#include "PageContentBuilderTestAccess.h"

using Access = PageContentBuilderTestAccess;

namespace {

constexpr double kMm = 72.0 / 25.4;

class ImageFrameBuilderTest : public BuilderFixture {
 protected:
  std::string Png(const std::string& path, uint32 width, uint32 height) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    return host::WriteImageFile(path, host::TestImage::kPng, width, height);
  }
  std::string InPublish(const std::string& name, uint32 width = 40, uint32 height = 20) {
    return Png(fPublishFolder + "/" + name, width, height);
  }
  UIDRef Build(const std::string& element, bool16 highResolution = kFalse, PageContentBuilder* use = nullptr) {
    PageContentBuilder own(kFalse, highResolution, PMString(fPublishFolder.c_str()));
    PageContentBuilder& builder = use ? *use : own;
    return builder.BuildPageItem(fDoc.document, Page(), ImportChild("<Page>" + element + "</Page>"));
  }
  static UIDRef ImageOf(const UIDRef& frame) {
    InterfacePtr<IHierarchy> hierarchy(frame, kHierarchyIID);
    return hierarchy && hierarchy->GetChildCount() > 0 ? UIDRef(frame.GetDataBase(), hierarchy->GetChildUID(0))
                                                       : kInvalidUIDRef;
  }
  // The file an image frame shows; "" for an empty frame.
  static std::string FileShown(const UIDRef& frame) {
    InterfacePtr<IImageItem> image(ImageOf(frame), kImageItemIID);
    return image ? image->GetFile().GetSysPath() : std::string();
  }
  // The frame's image and the frame lie where given, relative to the page.
  void ExpectImageAndFrameAt(const UIDRef& frame, const PMRect& image, const PMRect& box) const {
    const PMPoint origin = PageBounds().LeftTop();
    for (const auto& [got, want] : {std::make_pair(Bounds(ImageOf(frame)), image), std::make_pair(Bounds(frame), box)}) {
      EXPECT_NEAR(got.Left(), origin.X() + want.Left(), 1e-6);
      EXPECT_NEAR(got.Top(), origin.Y() + want.Top(), 1e-6);
      EXPECT_NEAR(got.Right(), origin.X() + want.Right(), 1e-6);
      EXPECT_NEAR(got.Bottom(), origin.Y() + want.Bottom(), 1e-6);
    }
  }
  static IFrameType::Type TypeOf(const UIDRef& frame) {
    InterfacePtr<IFrameType> type(frame, kFrameTypeIID);
    return type ? type->GetFrameType() : IFrameType::kNotAFrame;
  }
  int32 LayerItems(const char* layerName) const {
    int32 count = 0;
    InterfacePtr<IHierarchy> spread(fDoc.spread, kHierarchyIID);
    for (int32 i = 0; i < spread->GetChildCount(); ++i) {
      InterfacePtr<ISpreadLayer> layer(UIDRef(fDoc.document.GetDataBase(), spread->GetChildUID(i)), kSpreadLayerIID);
      InterfacePtr<IHierarchy> items(UIDRef(fDoc.document.GetDataBase(), spread->GetChildUID(i)), kHierarchyIID);
      InterfacePtr<IDocumentLayer> docLayer(layer ? layer->QueryDocLayer() : nullptr);
      if (docLayer && (!layerName || docLayer->GetName() == PMString(layerName))) count += items->GetChildCount();
    }
    return count;
  }
  static PMPoint Centre(const PMRect& r) { return PMPoint((r.Left() + r.Right()) / 2, (r.Top() + r.Bottom()) / 2); }
};

// The source the resolution asks for; high resolution without a HighResSrc takes the LowResSrc and
// says so. An Image without the source leaves its frame empty, an error; an empty source asks for an
// empty frame. The Image element is found wherever it stands among the frame's children.
TEST_F(ImageFrameBuilderTest, SourceFollowsTheResolutionFlag) {
  const std::string low = InPublish("low.png"), high = InPublish("high.png");
  const struct {
    const char* image;
    bool16 highResolution;
    std::string shown;
    const char* error;  // the publish error or substitution, "" for none
  } cases[] = {
      {"<Image LowResSrc='low.png' HighResSrc='high.png'/>", kFalse, low, ""},
      {"<Image LowResSrc='low.png' HighResSrc='high.png'/>", kTrue, high, ""},
      {"<Image LowResSrc='low.png'/>", kTrue, low,
       "HighResSrc: Image has no HighResSrc; LowResSrc=\"low.png\" is placed in its stead"},
      {"<Image HighResSrc='high.png'/>", kFalse, "", "LowResSrc: Image has no LowResSrc; its frame stays empty"},
      {"<Image LowResSrc='' HighResSrc='high.png'/>", kFalse, "", ""},
      {"<Image/>", kTrue, "", "HighResSrc: Image has no HighResSrc and no LowResSrc; its frame stays empty"},
      {"<Caption>Chair</Caption><Image LowResSrc='low.png'/>", kFalse, low, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.image);
    PageContentBuilder builder(kFalse, c.highResolution, PMString(fPublishFolder.c_str()));
    const UIDRef frame = Build(std::string("<ImageFrame X='100' Y='100' Width='50' Height='50'>") + c.image +
                                   "</ImageFrame>",
                               c.highResolution, &builder);
    ASSERT_TRUE(frame.IsValid());
    EXPECT_EQ(FileShown(frame), c.shown);
    EXPECT_EQ(TypeOf(frame), c.shown.empty() ? IFrameType::kEmptyGraphicFrame : IFrameType::kGraphicFrameWithContent);
    std::vector<std::string> reports;
    for (const PMString& error : builder.PublishErrors()) reports.push_back(error.GetUTF8String());
    for (const PMString& substitution : builder.Substitutions()) reports.push_back(substitution.GetUTF8String());
    EXPECT_EQ(reports, *c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{});
  }
}

// A source is read only inside the publish folder (and the server's cache folder, which these
// builds have none of). One that leads elsewhere is never read, and an error names it, also when
// the file of its name in the publish folder is placed instead. A path of another machine is
// looked for by its file name in the publish folder; a relative path of plain folders is its own
// file, never the publish folder's file of the same name.
TEST_F(ImageFrameBuilderTest, ImagesAreReadOnlyFromInsideThePublishFolder) {
  const std::string inPublish = InPublish("a.png");
  const std::string nested = InPublish("sub/n.png");
  const std::string outside = Png(FileRootPath() + "/outside/a.png", 10, 10);
  const std::string outsideOnly = Png(FileRootPath() + "/outside/only.png", 10, 10);
  std::filesystem::create_directories(fPublishFolder + "/folder.png");
  std::ofstream(fPublishFolder + "/empty.png").close();
  std::filesystem::create_symlink(outsideOnly, fPublishFolder + "/link.png");
  const std::string leads = "\" leads outside the publish folder and the server's cache folder and is not read; ";
  const std::string byName = leads + "placed the file of its name in the publish folder: " + inPublish;
  const struct { std::string source; std::string shown; std::string error; } cases[] = {
      {"a.png", inPublish, ""},
      {"sub/n.png", nested, ""},                                    // a relative path inside the folder
      {nested, nested, ""},                                         // an absolute path inside it
      {"sub/../a.png", inPublish, ""},
      {"C:\\\\images\\\\a.png", inPublish, ""},                     // drive letter: by name
      {"//server/share/a.png", inPublish, ""},                      // network: by name
      {"/elsewhere/gone/a.png", inPublish, "/elsewhere/gone/a.png" + byName},
      {outside, inPublish, outside + byName},                       // never the outside file
      {"../outside/a.png", inPublish, "../outside/a.png" + byName},
      {outsideOnly, "", outsideOnly + leads + "its frame stays empty"},
      {"../outside/only.png", "", "../outside/only.png" + leads + "its frame stays empty"},
      {"link.png", "", "link.png" + leads + "its frame stays empty"},  // a link inside that leads outside
      {"other/a.png", "", "(" + fPublishFolder + "/other/a.png) not placed: it does not exist; its frame stays empty"},
      {"C:\\\\images\\\\b.png", "", "not placed: it names a file of another machine, and the publish folder holds"},
      {"folder.png", "", "not placed: it is a folder"},             // a folder is no image: noted why
      {"empty.png", "", "not placed: it is empty (0 bytes)"},       // nor is an empty file
      {"missing.png", "", "not placed: it does not exist"},
      {"sub/..", "", "not placed: it is a folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    PageContentBuilder builder(kFalse, kFalse, PMString(fPublishFolder.c_str()));
    const UIDRef frame = Build("<ImageFrame X='100' Y='100' Width='50' Height='50'><Image LowResSrc='" + c.source +
                                   "'/></ImageFrame>",
                               kFalse, &builder);
    ASSERT_TRUE(frame.IsValid());
    EXPECT_EQ(FileShown(frame), c.shown);
    ASSERT_EQ(builder.PublishErrors().size(), c.error.empty() ? 0u : 1u);
    if (!c.error.empty()) {
      EXPECT_NE(builder.PublishErrors()[0].GetUTF8String().find(c.error), std::string::npos)
          << builder.PublishErrors()[0].GetUTF8String();
    }
  }
}

// A file name alone is a file of the publish folder as the folder resolves: reached through a
// link to the folder, the file is shown at its real place, and a link in the folder shows the
// file it leads to.
TEST_F(ImageFrameBuilderTest, AFileNameIsTheFileOfTheResolvedPublishFolder) {
  const std::string real = InPublish("a.png");
  const std::string via = FileRootPath() + "/via";
  std::filesystem::create_directory_symlink(fPublishFolder, via);
  std::filesystem::create_symlink(real, fPublishFolder + "/alias.png");
  const struct { std::string folder; const char* source; std::string shown; } cases[] = {
      {via, "a.png", real},
      {via, "alias.png", real},
      {fPublishFolder, "alias.png", real},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder + " " + c.source);
    PageContentBuilder builder(kFalse, kFalse, PMString(c.folder.c_str()));
    const UIDRef frame = Build(std::string("<ImageFrame X='100' Y='100' Width='50' Height='50'><Image LowResSrc='") +
                                   c.source + "'/></ImageFrame>",
                               kFalse, &builder);
    ASSERT_TRUE(frame.IsValid());
    EXPECT_EQ(FileShown(frame), c.shown);
    EXPECT_TRUE(builder.PublishErrors().empty());
  }
}

// The publish folder given with a trailing separator, with "." and ".." in it, or through a link
// names the same files by their plain names; one builder reuses the folder it resolved for every
// image it places, and a folder that does not exist shows no file by name.
TEST_F(ImageFrameBuilderTest, AFileNameJoinsThePublishFolderHoweverTheFolderIsWritten) {
  const std::string a = InPublish("a.png");
  const std::string b = InPublish("b.png");
  InPublish("sub/c.png");
  const std::string via = FileRootPath() + "/via-folder";
  std::filesystem::create_directory_symlink(fPublishFolder, via);
  const struct { std::string folder; std::vector<std::pair<const char*, std::string>> shown; } cases[] = {
      {fPublishFolder + "/", {{"a.png", a}, {"b.png", b}, {"a.png", a}, {"c.png", ""}}},
      {fPublishFolder + "/./sub/..", {{"b.png", b}, {"a.png", a}}},
      {fPublishFolder + "//", {{"a.png", a}}},
      {via + "/", {{"b.png", b}, {"a.png", a}}},
      {fPublishFolder + "/sub", {{"a.png", ""}}},
      {fPublishFolder + "/missing/", {{"a.png", ""}, {"b.png", ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    PageContentBuilder builder(kFalse, kFalse, PMString(c.folder.c_str()));
    for (const auto& [source, shown] : c.shown) {
      SCOPED_TRACE(source);
      const UIDRef frame = Build(std::string("<ImageFrame X='100' Y='100' Width='50' Height='50'><Image LowResSrc='") +
                                     source + "'/></ImageFrame>",
                                 kFalse, &builder);
      ASSERT_TRUE(frame.IsValid());
      EXPECT_EQ(FileShown(frame), shown);
    }
  }
}

TEST_F(ImageFrameBuilderTest, ImageModesSizeMoveAndFit) {
  InPublish("a.png", 40, 20);
  // The frame covers 100..200 x 100..180 on the page; its centre is (150, 140).
  const std::string sized = "X='5' Y='-3' Width='60' Height='30' ";
  const struct {
    std::string frame;
    std::string image;
    PMRect imageBounds;  // relative to the page
    PMRect frameBounds;  // relative to the page
  } cases[] = {
      // None (also absent): the Image element's size, moved by its (X, Y) from the centre.
      {"", sized, PMRect(125, 122, 185, 152), PMRect(100, 100, 200, 180)},
      {"Scaling='None'", sized, PMRect(125, 122, 185, 152), PMRect(100, 100, 200, 180)},
      // Its scale when both factors are given.
      {"", sized + "HorizontalScale='2' VerticalScale='0.5'", PMRect(115, 132, 195, 142), PMRect(100, 100, 200, 180)},
      {"", sized + "HorizontalScale='2' VerticalScale=''", PMRect(125, 122, 185, 152), PMRect(100, 100, 200, 180)},
      // Centre content, in any case: not moved.
      {"Scaling='center content'", sized, PMRect(120, 125, 180, 155), PMRect(100, 100, 200, 180)},
      // Fit frame to content: moved, then the frame takes the image's bounds.
      {"Scaling='Fit Frame to Content'", sized, PMRect(125, 122, 185, 152), PMRect(125, 122, 185, 152)},
      // As it is: as the host placed it (at the frame's left-top corner, natural size).
      {"Scaling='AsIs'", sized, PMRect(100, 100, 140, 120), PMRect(100, 100, 200, 180)},
      // Any other name: only that fitting.
      {"Scaling='Fit Content Proportionally'", sized, PMRect(100, 115, 200, 165), PMRect(100, 100, 200, 180)},
      {"Scaling='Fit Content to Frame'", sized, PMRect(100, 100, 200, 180), PMRect(100, 100, 200, 180)},
      // Without both a Width and a Height the image keeps the size it was placed at (its natural
      // size) and is only moved: read as 0 by 0 it shrank to a point.
      {"", "X='5' Y='-3'", PMRect(135, 127, 175, 147), PMRect(100, 100, 200, 180)},
      {"CropAmount='1|1|1|1|'", "", PMRect(130, 130, 170, 150), PMRect(100, 100, 200, 180)},
      {"Scaling='Fit Frame to Content'", "X='5' Y='-3'", PMRect(135, 127, 175, 147), PMRect(135, 127, 175, 147)},
      {"Scaling='Center Content'", "X='5' Y='-3'", PMRect(130, 130, 170, 150), PMRect(100, 100, 200, 180)},
      {"", "Width='60'", PMRect(130, 130, 170, 150), PMRect(100, 100, 200, 180)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frame + " / " + c.image);
    const UIDRef frame = Build("<ImageFrame X='150' Y='140' Width='100' Height='80' " + c.frame +
                               "><Image LowResSrc='a.png' " + c.image + "/></ImageFrame>");
    ASSERT_TRUE(frame.IsValid());
    ExpectImageAndFrameAt(frame, c.imageBounds, c.frameBounds);
  }
}

TEST_F(ImageFrameBuilderTest, FrameAndImageRotateIndependently) {
  InPublish("a.png", 40, 20);
  // Degrees of a matrix's rotation, whatever the sign convention of the host's matrices.
  const auto degrees = [](const PMMatrix& m) { return std::fabs(std::atan2(m.B(), m.A()) * 180.0 / M_PI); };
  const struct { double frame, image; } cases[] = {{30, 0}, {0, 30}, {30, 45}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.frame) + "/" + std::to_string(c.image));
    // As it is: the image is neither resized nor fitted, so only the rotations turn it.
    const UIDRef frame = Build("<ImageFrame X='150' Y='140' Width='100' Height='80' Scaling='AsIs' Rotation='" +
                               std::to_string(c.frame) + "'><Image LowResSrc='a.png' Rotation='" +
                               std::to_string(c.image) + "'/></ImageFrame>");
    InterfacePtr<IGeometry> frameGeometry(frame, kGeometryIID);
    InterfacePtr<IGeometry> imageGeometry(ImageOf(frame), kGeometryIID);
    ASSERT_TRUE(frameGeometry && imageGeometry);
    EXPECT_NEAR(degrees(frameGeometry->GetInnerToParentMatrix()), c.frame, 1e-6);
    EXPECT_NEAR(degrees(imageGeometry->GetInnerToParentMatrix()), c.image, 1e-6);
    EXPECT_NEAR(degrees(imageGeometry->GetInnerToPasteboardMatrix()), c.frame + c.image, 1e-6);
  }
}

TEST_F(ImageFrameBuilderTest, FrameAndImageTakeTheirOwnAttributesAndOnlyPresentTags) {
  InPublish("a.png");
  const UIDRef frame = Build(
      "<ImageFrame X='100' Y='100' Width='50' Height='50' Name='frame' QuorvaneID='f1' QuorvaneMediaID='m1' "
      "Background='Black' Lock='True' ReferencePoint='Top Left' CropAmount='1|1|1|1|'>"
      "<Image LowResSrc='a.png' Width='40' Height='20' Name='picture' ScriptLabel='img' QuorvaneID='i1'/>"
      "</ImageFrame>");
  ASSERT_TRUE(frame.IsValid());
  const UIDRef image = ImageOf(frame);
  EXPECT_EQ(Tag(frame, "Name"), PMString("frame"));
  EXPECT_EQ(Tag(frame, "QuorvaneID"), PMString("f1"));
  EXPECT_EQ(Tag(frame, "QuorvaneMediaID"), PMString("m1"));
  EXPECT_EQ(Tag(image, "Name"), PMString("picture"));
  EXPECT_EQ(Tag(image, "QuorvaneID"), PMString("i1"));
  InterfacePtr<ITagStore> frameTags(frame, kTagStoreIID);
  for (int32 i = 0; i < frameTags->GetTagCount(); ++i) {
    const PMString key = frameTags->GetNthTagKey(i);
    EXPECT_TRUE(key == PMString("Name") || key == PMString("QuorvaneID") || key == PMString("QuorvaneMediaID"))
        << key.GetUTF8String();
  }
  InterfacePtr<ITagStore> imageTags(image, kTagStoreIID);
  EXPECT_EQ(imageTags->GetLabel(), PMString("img"));
  InterfacePtr<IPositionLock> lock(frame, kPositionLockIID);
  EXPECT_TRUE(lock->IsLocked());
  InterfacePtr<IGraphicStyleAttributes> style(frame, kGraphicStyleIID);
  EXPECT_EQ(style->GetFillSwatch(), PMString("Black"));
  InterfacePtr<IFrameContentUtils> fitting(UtilsBoss::QueryUtils<IFrameContentUtils>());
  int32 reference = -1, code = -1;
  PMRect crop;
  bool16 flag = kFalse;
  ASSERT_TRUE(fitting->GetFittingOptions(UIDList(frame), &reference, &crop, &code, &flag));
  EXPECT_EQ(reference, 0);
  EXPECT_NEAR(crop.Left(), kMm, 1e-9);
}

TEST_F(ImageFrameBuilderTest, EmptyFramesKeepAttributesTagsAndTheFittingForLaterContent) {
  const UIDRef frame = Build(
      "<ImageFrame X='100' Y='100' Width='60' Height='40' Scaling='Fill Frame Proportionally' Name='e' "
      "ItemReferenceID='r1' ItemReferenceDisplayName='' QuorvaneFieldname='Photo' Stroke='Black' GroupID=''>"
      "<Image LowResSrc='nothing.png'/></ImageFrame>");
  ASSERT_TRUE(frame.IsValid());
  EXPECT_EQ(TypeOf(frame), IFrameType::kEmptyGraphicFrame);
  EXPECT_EQ(LayerItems("Default"), 1);  // an empty LayerName is "Default" for an empty frame
  EXPECT_EQ(Bounds(frame).Width(), 60);
  EXPECT_EQ(Tag(frame, "Name"), PMString("e"));
  EXPECT_EQ(Tag(frame, "ItemReferenceID"), PMString("r1"));
  EXPECT_EQ(Tag(frame, "QuorvaneFieldname"), PMString("Photo"));
  InterfacePtr<IGraphicStyleAttributes> style(frame, kGraphicStyleIID);
  EXPECT_EQ(style->GetStrokeSwatch(), PMString("Black"));
  // An image placed later is fitted as the frame's Scaling says: 40 x 20 fills 60 x 40 as 80 x 40.
  const std::string later = InPublish("later.png", 40, 20);
  ASSERT_TRUE(PlaceImageInFrame(frame, IDFile(PMString(later.c_str()))));
  EXPECT_NEAR(Bounds(ImageOf(frame)).Width(), 80, 1e-9);
  EXPECT_NEAR(Bounds(ImageOf(frame)).Height(), 40, 1e-9);
}

// A file that is no picture, and a picture the host fails to place, leave no half-made frame: the
// frame is built empty with its tags, and the builder notes the file and why.
TEST_F(ImageFrameBuilderTest, AFileThatCannotBePlacedLeavesTheFrameEmptyWithItsTagsAndAnError) {
  host::WriteImageFile(fPublishFolder + "/text.png", host::TestImage::kNoImage);
  InPublish("a.png");
  const struct { const char* source; bool failCommand; const char* why; } cases[] = {
      {"text.png", false, "not placed: it is no image the host reads (PNG or JPEG); its frame stays empty"},
      {"a.png", true, "not placed: the host could not place it; its frame stays empty"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    if (c.failCommand) host::FailCommand(kImportAndPlaceCmdBoss);
    const int32 before = LayerItems(nullptr);
    PageContentBuilder builder(kFalse, kFalse, PMString(fPublishFolder.c_str()));
    const UIDRef frame = Build(std::string("<ImageFrame X='100' Y='100' Width='50' Height='50' Name='x' "
                                           "QuorvaneMediaID='m'><Image LowResSrc='") + c.source + "'/></ImageFrame>",
                               kFalse, &builder);
    ASSERT_TRUE(frame.IsValid());
    EXPECT_EQ(LayerItems(nullptr), before + 1);
    EXPECT_EQ(FileShown(frame), "");
    EXPECT_EQ(Tag(frame, "QuorvaneMediaID"), PMString("m"));
    ASSERT_EQ(builder.PublishErrors().size(), 1u);
    EXPECT_NE(builder.PublishErrors()[0].GetUTF8String().find(std::string("Image LowResSrc=\"") + c.source + "\""),
              std::string::npos);
    EXPECT_NE(builder.PublishErrors()[0].GetUTF8String().find(c.why), std::string::npos)
        << builder.PublishErrors()[0].GetUTF8String();
  }
  // Without a first child element nothing is made.
  const int32 before = LayerItems(nullptr);
  EXPECT_FALSE(Build("<ImageFrame X='100' Y='100' Width='50' Height='50'/>").IsValid());
  EXPECT_FALSE(Build("<imageframe X='100' Y='100' Width='50' Height='50'><Image/></imageframe>").IsValid());
  EXPECT_EQ(LayerItems(nullptr), before);
}

// A file whose header names a picture but that holds no picture the host's readers decode (a JPEG
// of headers only, one cut short, a PNG signature without the rest) is not placed, though the host
// would import it by its header and then draw nothing: its frame is built empty and the builder
// says why. (What the host reads of such headers is its own: host/tests ImagePlacingTest.)
TEST_F(ImageFrameBuilderTest, AHeaderWithoutAPictureBehindItIsNotPlaced) {
  // Start of image, an application segment of that length, a frame header of 48 rows of 64
  // columns; the file cut after that many bytes when cut is not npos.
  auto jpeg = [this](const char* name, size_t segment, size_t cut = std::string::npos) {
    std::string bytes("\xFF\xD8\xFF\xE1", 4);
    bytes += static_cast<char>(segment >> 8);
    bytes += static_cast<char>(segment & 0xFF);
    bytes += std::string(segment - 2, 'e');
    bytes += std::string("\xFF\xC0\x00\x11\x08\x00\x30\x00\x40\x03", 10) + std::string(15, '\x01');
    if (cut != std::string::npos) bytes.resize(cut);
    std::ofstream(fPublishFolder + "/" + name, std::ios::binary) << bytes;
  };
  jpeg("far.jpg", 9000);
  jpeg("cut.jpg", 9000, 7000);
  std::ofstream(fPublishFolder + "/short.png", std::ios::binary) << std::string("\x89PNG\r\n\x1A\n\x00\x00\x00\x0DIHDR", 16);
  for (const char* source : {"far.jpg", "cut.jpg", "short.png"}) {
    SCOPED_TRACE(source);
    const int32 before = LayerItems(nullptr);
    PageContentBuilder builder(kFalse, kFalse, PMString(fPublishFolder.c_str()));
    const UIDRef frame = Build(std::string("<ImageFrame X='100' Y='100' Width='50' Height='50' Scaling='AsIs'><Image "
                                           "LowResSrc='") + source + "'/></ImageFrame>",
                               kFalse, &builder);
    ASSERT_TRUE(frame.IsValid());
    EXPECT_EQ(LayerItems(nullptr), before + 1);
    EXPECT_EQ(FileShown(frame), "");
    ASSERT_EQ(builder.PublishErrors().size(), 1u);
    EXPECT_NE(builder.PublishErrors()[0].GetUTF8String().find(
                  source == std::string("short.png") ? "not placed: its PNG header is damaged ("
                                                     : "not placed: its JPEG data is damaged or cut short ("),
              std::string::npos)
        << builder.PublishErrors()[0].GetUTF8String();
  }
}

TEST_F(ImageFrameBuilderTest, InlineImagesFillTheAnchoredFrame) {
  const std::string image = InPublish("a.png", 40, 20);
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  const struct {
    const char* inlineElement;
    bool16 highResolution;
    bool placed;
    PMRect size;  // width and height of the image as right and bottom
  } cases[] = {
      // Scaling absent: mode None, the Image element's size; Scaling on the Image is not read.
      {"<Inline Type='Graphic'><Image HighResSrc='/gone/a.png' Width='60' Height='30' Scaling='AsIs' "
       "QuorvaneMediaID='m7'/></Inline>", kTrue, true, PMRect(0, 0, 60, 30)},
      {"<Inline Type='Graphic' Scaling='AsIs'><Image LowResSrc='a.png' Width='60' Height='30'/></Inline>", kFalse,
       true, PMRect(0, 0, 40, 20)},
      {"<Inline Type='Graphic' Scaling='Fit Content to Frame'><Image LowResSrc='a.png'/></Inline>", kFalse, true,
       PMRect(0, 0, 50, 50)},
      // Without a size of its own the image keeps the size it was placed at.
      {"<Inline Type='Graphic'><Image LowResSrc='a.png'/></Inline>", kFalse, true, PMRect(0, 0, 40, 20)},
      // High resolution with only a low-resolution source: that source, said (SourceFollowsTheResolutionFlag).
      {"<Inline Type='Graphic'><Image LowResSrc='a.png'/></Inline>", kTrue, true, PMRect(0, 0, 40, 20)},
      // The Image element wherever it stands among the children.
      {"<Inline Type='Graphic'><Caption/><Image LowResSrc='a.png'/></Inline>", kFalse, true, PMRect(0, 0, 40, 20)},
      // No Image element: nothing, no tag.
      {"<Inline Type='Graphic' QuorvaneMediaID='m8'><Caption/></Inline>", kFalse, false, PMRect()},
      // Text before the Image element is the Inline element's own text, not a child element.
      {"<Inline Type='Graphic'>text<Image LowResSrc='a.png' Width='10' Height='10'/></Inline>", kFalse, true,
       PMRect(0, 0, 10, 10)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.inlineElement);
    const UIDRef frame = items->CreateGraphicFrame(fDoc.layer, PMRect(0, 0, 50, 50));
    PageContentBuilder builder(kFalse, c.highResolution, PMString(fPublishFolder.c_str()));
    Access::ReadImageElement(builder, frame, ImportChild(std::string("<P>") + c.inlineElement + "</P>"));
    const UIDRef placed = ImageOf(frame);
    EXPECT_EQ(placed.IsValid(), c.placed);
    if (!c.placed) {
      EXPECT_EQ(Tag(frame, "QuorvaneMediaID"), PMString());
      continue;
    }
    EXPECT_EQ(FileShown(frame), image);
    EXPECT_NEAR(Bounds(placed).Width(), c.size.Right(), 1e-9);
    EXPECT_NEAR(Bounds(placed).Height(), c.size.Bottom(), 1e-9);
  }
  // The first case tagged its frame.
  EXPECT_NE(host::DescribeDocument(fDoc.document).find("QuorvaneMediaID=\"m7\""), std::string::npos);
}

TEST_F(ImageFrameBuilderTest, AGraphicInlineInStoryTextHoldsItsImage) {
  const std::string image = InPublish("a.png", 40, 20);
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  const UIDRef textFrame = items->CreateTextFrame(fDoc.layer, PMRect(0, 0, 300, 300));
  const UIDRef story = InterfacePtr<ITextUtils>(UtilsBoss::QueryUtils<ITextUtils>())->GetStory(textFrame);
  InterfacePtr<ITextModel> model(story, kTextModelIID);
  ASSERT_TRUE(model);
  PageContentBuilder builder(kFalse, kFalse, PMString(fPublishFolder.c_str()));
  builder.ReadParagraph(story,
                        Import("<ParagraphStyle>x<Inline Type='Graphic' Width='30' Height='20' Scaling='AsIs'>"
                               "<Image LowResSrc='a.png'/></Inline><Inline Type='Graphic' Width='30' Height='20'>"
                               "<Image LowResSrc='/elsewhere/only.png'/></Inline></ParagraphStyle>"),
                        model->TotalLength() - 1);
  std::vector<UIDRef> anchored;
  for (int32 at = 0; at < model->TotalLength(); ++at)
    if (model->GetAnchoredItem(at) != kInvalidUID) anchored.emplace_back(story.GetDataBase(), model->GetAnchoredItem(at));
  ASSERT_EQ(anchored.size(), 2u);
  EXPECT_EQ(FileShown(anchored[0]), image);
  EXPECT_EQ(FileShown(anchored[1]), "");
  // The refused source is noted with the build's publish errors.
  EXPECT_EQ(builder.PublishErrors().size(), 1u);
}

}  // namespace
