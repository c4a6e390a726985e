// Importing and placing image files through commands, the fitting options of graphic frames, the
// frame type, and the link queries, relations and refreshes.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

#include <sys/stat.h>

#include "CmdUtils.h"
#include "HostIds.h"
#include "HostTest.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "IObjectStyles.h"
#include "ITextWrap.h"
#include "IGeometry.h"
#include "IHierarchy.h"
#include "ILink.h"
#include "IPageItem.h"
#include "IPlaceCmdData.h"
#include "InterfacePtr.h"
#include "TestSupport.h"
#include "UtilsBoss.h"
#include "host/Documents.h"
#include "host/Faults.h"
#include "host/Journal.h"

namespace {

class ImagePlacingTest : public host::HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    const host::TestDocument made = host::NewTestDocument("Images");
    fDoc = made.document;
    fLayer = made.layer;
  }
  std::string Png(const char* name, uint32 width, uint32 height) {
    return host::WriteImageFile(FileRootPath() + "/" + name, host::TestImage::kPng, width, height);
  }
  PMString URI(const std::string& path) {
    InterfacePtr<IURIUtils> uris(UtilsBoss::QueryUtils<IURIUtils>());
    return uris->IDFileToURI(IDFile(PMString(path.c_str())));
  }
  // Processes an import command for the file; its item list afterwards (empty on failure).
  ErrorCode Import(const std::string& path, UIDList* items) {
    InterfacePtr<ICommand> import(CmdUtils::CreateCommand(kImportResourceCmdBoss));
    InterfacePtr<IImportResourceCmdData> data(import, kImportResourceCmdDataIID);
    data->Set(fDoc.GetDataBase(), URI(path), 0, kFalse, kFalse, kFalse);
    const ErrorCode result = CmdUtils::ProcessCommand(import);
    *items = *import->GetItemList();
    return result;
  }
  ErrorCode ImportAndPlace(const std::string& path, const PMRect& bounds, UIDList* items) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kImportAndPlaceCmdBoss));
    InterfacePtr<INewFrameCmdData> frame(command, kNewFrameCmdDataIID);
    InterfacePtr<IImportResourceCmdData> data(command, kImportResourceCmdDataIID);
    K2Vector<PMPoint> points;
    points.push_back(bounds.RightBottom());  // either corner first
    points.push_back(bounds.LeftTop());
    frame->Set(fLayer, points, 0);
    data->Set(fDoc.GetDataBase(), URI(path), 0, kTrue, kTrue, kFalse);
    const ErrorCode result = CmdUtils::ProcessCommand(command);
    *items = *command->GetItemList();
    return result;
  }
  int32 LayerItemCount() {
    InterfacePtr<IHierarchy> layer(fLayer, kHierarchyIID);
    return layer->GetChildCount();
  }
  static PMRect Bounds(const UIDRef& item) {
    InterfacePtr<IGeometry> geometry(item, kGeometryIID);
    return geometry->GetBoundsInPasteboard();
  }
  // Saves the document and opens the file again; the reopened document.
  UIDRef Reopen(const char* name) {
    InterfacePtr<IDocumentUtils> documents(UtilsBoss::QueryUtils<IDocumentUtils>());
    const IDFile file(PMString((FileRootPath() + "/" + name).c_str()));
    if (documents->SaveDocument(fDoc, file) != kSuccess) return kInvalidUIDRef;
    return documents->OpenDocument(file);
  }
  UIDRef Frame(const PMRect& bounds) {
    InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
    return items->CreateGraphicFrame(fLayer, bounds);
  }
  UIDRef fDoc, fLayer;
};

TEST_F(ImagePlacingTest, ImportTakesPngAndJpegAndNothingFromAnEmptyFile) {
  const std::string folder = FileRootPath() + "/folder";
  std::filesystem::create_directories(folder);
  const std::string empty = FileRootPath() + "/empty.png";
  std::ofstream(empty).close();
  // Headers only: a JPEG that ends before its first frame header takes the size a picture of
  // unknown size has; a PNG signature without the rest of its header is no picture.
  auto bytes = [this](const std::string& name, const std::string& content) {
    const std::string path = FileRootPath() + "/" + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
  };
  const std::string cut = bytes("cut.jpg", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10));
  const std::string runsOut = bytes("runs-out.jpg", std::string("\xFF\xD8\xFF\xE0\xFF\xF0", 6) + std::string(20, 'x'));
  const std::string shortPng = bytes("short.png", std::string("\x89PNG\r\n\x1A\n\x00\x00\x00\x0DIHDR", 16));
  const struct { std::string path; ErrorCode result; int32 items; PMRect natural; } cases[] = {
      {cut, kSuccess, 1, PMRect(0, 0, 100, 100)},
      {runsOut, kSuccess, 1, PMRect(0, 0, 100, 100)},
      {shortPng, kFailure, 0, PMRect()},
      {Png("a.png", 40, 30), kSuccess, 1, PMRect(0, 0, 40, 30)},
      {host::WriteImageFile(FileRootPath() + "/b.jpg", host::TestImage::kJpeg, 64, 48), kSuccess, 1,
       PMRect(0, 0, 64, 48)},
      {empty, kSuccess, 0, PMRect()},
      {host::WriteImageFile(FileRootPath() + "/c.png", host::TestImage::kNoImage), kFailure, 0, PMRect()},
      {folder, kFailure, 0, PMRect()},
      {FileRootPath() + "/missing.png", kFailure, 0, PMRect()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    UIDList items;
    EXPECT_EQ(Import(c.path, &items), c.result);
    ASSERT_EQ(items.Length(), c.items);
    if (c.items == 0) continue;
    InterfacePtr<IImageItem> image(items.GetRef(0), kImageItemIID);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetNaturalBounds(), c.natural);
    InterfacePtr<IHierarchy> hierarchy(items.GetRef(0), kHierarchyIID);
    EXPECT_EQ(hierarchy->GetParentUID(), kInvalidUID);  // not placed yet
  }
  EXPECT_EQ(LayerItemCount(), 0);
  // Images imported and placed nowhere are not saved with the document, which opens again.
  EXPECT_TRUE(Reopen("imported.xml").IsValid());
}

// A JPEG's size is in its first frame header, however far into the file the segments before it
// reach: right after the start, beyond a segment longer than the start of a file read at once,
// across the end of that start. A chain of segments that runs past the end of the file, or a
// frame header cut short by it, leaves the size of a picture of unknown size.
TEST_F(ImagePlacingTest, ImportFindsTheFrameHeaderOfAJpegWhereverItLies) {
  // The start of image, an application segment of that length (none when 0), a frame header of
  // 48 rows of 64 columns, the end of image; cut after that many bytes when cut is not npos.
  auto jpeg = [this](const char* name, size_t segment, size_t cut = std::string::npos) {
    std::string bytes("\xFF\xD8", 2);
    if (segment > 0) {
      bytes += std::string("\xFF\xE1", 2);
      bytes += static_cast<char>(segment >> 8);
      bytes += static_cast<char>(segment & 0xFF);
      bytes += std::string(segment - 2, 'e');
    }
    bytes += std::string("\xFF\xC0\x00\x11\x08\x00\x30\x00\x40\x03", 10) + std::string(15, '\x01');
    bytes += std::string("\xFF\xD9", 2);
    if (cut != std::string::npos) bytes.resize(cut);
    const std::string path = FileRootPath() + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  };
  const PMRect found(0, 0, 64, 48), unknown(0, 0, 100, 100);
  const struct { std::string path; PMRect natural; } cases[] = {
      {jpeg("first.jpg", 0), found},
      {jpeg("short-segment.jpg", 16), found},
      {jpeg("long-segment.jpg", 6000), found},
      // The frame header starts six bytes before the end of the first 4096 and ends after it.
      {jpeg("across.jpg", 4090 - 4), found},
      // Header starts at 4090 as above, the file ends within it.
      {jpeg("header-cut.jpg", 4090 - 4, 4095), unknown},
      // The segment claims more than the file holds.
      {jpeg("segment-cut.jpg", 6000, 5000), unknown},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    UIDList items;
    EXPECT_EQ(Import(c.path, &items), kSuccess);
    ASSERT_EQ(items.Length(), 1);
    InterfacePtr<IImageItem> image(items.GetRef(0), kImageItemIID);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetNaturalBounds(), c.natural);
  }
}

// The file is asked about where it is opened: a pipe is no picture, refused at once (the open
// waits for no writer), and so is a link to a folder; a link to a picture places the picture.
TEST_F(ImagePlacingTest, ImportRefusesAPipeAtOnceAndFollowsALinkToAPicture) {
  const std::string pipe = FileRootPath() + "/pipe.png";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string folder = FileRootPath() + "/folder";
  std::filesystem::create_directories(folder);
  std::filesystem::create_directory_symlink(folder, FileRootPath() + "/folder-link.png");
  std::filesystem::create_symlink(Png("real.png", 12, 9), FileRootPath() + "/alias.png");
  const struct { std::string path; ErrorCode result; int32 items; } cases[] = {
      {pipe, kFailure, 0},
      {FileRootPath() + "/folder-link.png", kFailure, 0},
      {FileRootPath() + "/alias.png", kSuccess, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    UIDList items;
    EXPECT_EQ(Import(c.path, &items), c.result);
    EXPECT_EQ(items.Length(), c.items);
  }
  UIDList items;
  EXPECT_EQ(ImportAndPlace(pipe, PMRect(10, 10, 110, 60), &items), kFailure);
  EXPECT_EQ(LayerItemCount(), 0);
}

// A path longer than the system takes fails the import as a missing file does; a path just
// within it imports the picture it names.
TEST_F(ImagePlacingTest, ImportOfAPathLongerThanTheSystemTakesFails) {
  std::string longPath = FileRootPath();
  while (longPath.size() <= PATH_MAX) longPath += "/./";
  UIDList items;
  EXPECT_EQ(Import(longPath + "real.png", &items), kFailure);
  EXPECT_EQ(items.Length(), 0);
  std::string withinLimit = FileRootPath();
  while (withinLimit.size() + 16 < PATH_MAX - 100) withinLimit += "/./";
  Png("real.png", 12, 9);
  EXPECT_EQ(Import(withinLimit + "/real.png", &items), kSuccess);
  EXPECT_EQ(items.Length(), 1);
}

// Only a "file://" URI names a file to import; the path after the scheme, also one of letters
// beyond ASCII, is the file of the image and of its link, and the link's URI is the one given.
TEST_F(ImagePlacingTest, ImportReadsThePathOfAFileUriWhateverItsLetters) {
  const std::string path = Png("bild-\xC3\xA4\xE2\x82\xAC-\xF0\x9F\x93\xB7.png", 12, 9);
  const struct { PMString uri; ErrorCode result; } refused[] = {
      {PMString(("http://" + path).c_str()), kFailure},
      {PMString(("FILE://" + path).c_str()), kFailure},
      {PMString(("file:/" + path).c_str()), kFailure},
      {PMString(""), kFailure},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.uri.GetUTF8String());
    InterfacePtr<ICommand> import(CmdUtils::CreateCommand(kImportResourceCmdBoss));
    InterfacePtr<IImportResourceCmdData>(import, kImportResourceCmdDataIID)
        ->Set(fDoc.GetDataBase(), c.uri, 0, kFalse, kFalse, kFalse);
    EXPECT_EQ(CmdUtils::ProcessCommand(import), c.result);
    EXPECT_TRUE(import->GetItemList()->IsEmpty());
  }

  UIDList items;
  ASSERT_EQ(ImportAndPlace(path, PMRect(0, 0, 100, 100), &items), kSuccess);
  ASSERT_EQ(items.Length(), 1);
  InterfacePtr<IHierarchy> frame(items.GetRef(0), kHierarchyIID);
  ASSERT_EQ(frame->GetChildCount(), 1);
  const UIDRef image(fDoc.GetDataBase(), frame->GetChildUID(0));
  InterfacePtr<IImageItem> imageItem(image, kImageItemIID);
  EXPECT_EQ(imageItem->GetFile().GetSysPath(), path);
  EXPECT_EQ(imageItem->GetNaturalBounds(), PMRect(0, 0, 12, 9));
  InterfacePtr<ILinkManager> manager(fDoc, kLinkManagerIID);
  const UIDList resources = manager->QueryResources(URI(path), ILinkManager::kNormal);
  ASSERT_EQ(resources.Length(), 1);
  EXPECT_EQ(manager->GetResourceURI(resources.At(0)), URI(path));
  InterfacePtr<ILink> link(resources.GetRef(0), kLinkIID);
  EXPECT_EQ(link->GetObject(), image.GetUID());

  // The document file keeps the path and the URI as they were.
  const UIDRef reopened = Reopen("letters.xml");
  ASSERT_TRUE(reopened.IsValid());
  InterfacePtr<IImageItem> readImage(UIDRef(reopened.GetDataBase(), image.GetUID()), kImageItemIID);
  ASSERT_TRUE(readImage);
  EXPECT_EQ(readImage->GetFile().GetSysPath(), path);
  InterfacePtr<ILinkManager> readManager(reopened, kLinkManagerIID);
  EXPECT_EQ(readManager->QueryResources(URI(path), ILinkManager::kNormal).Length(), 1);
}

TEST_F(ImagePlacingTest, PlaceCommandPutsAnImportedImageIntoAGraphicFrameOnly) {
  UIDList imported;
  ASSERT_EQ(Import(Png("a.png", 40, 30), &imported), kSuccess);
  const UIDRef image = imported.GetRef(0);
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  const UIDRef rectangle = items->CreateRectangle(fLayer, PMRect(0, 0, 50, 50));
  const UIDRef frame = Frame(PMRect(100, 100, 200, 200));
  const auto place = [&](const UIDRef& target) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kPlaceGraphicCmdBoss));
    InterfacePtr<IPlaceGraphicCmdData>(command, kPlaceGraphicCmdDataIID)
        ->Set(fDoc.GetDataBase(), target.GetUID(), image.GetUID(), kTrue);
    return CmdUtils::ProcessCommand(command);
  };
  InterfacePtr<IFrameType> type(frame, kFrameTypeIID);
  EXPECT_EQ(type->GetFrameType(), IFrameType::kEmptyGraphicFrame);
  EXPECT_NE(place(rectangle), kSuccess);
  ASSERT_EQ(place(frame), kSuccess);
  InterfacePtr<IHierarchy> hierarchy(image, kHierarchyIID);
  EXPECT_EQ(hierarchy->GetParentUID(), frame.GetUID());
  EXPECT_EQ(type->GetFrameType(), IFrameType::kGraphicFrameWithContent);
  // At the frame's left-top corner at its natural size.
  const PMRect frameBounds = Bounds(frame);
  EXPECT_EQ(Bounds(image), PMRect(frameBounds.Left(), frameBounds.Top(), frameBounds.Left() + 40, frameBounds.Top() + 30));
  const auto kind = [](const UIDRef& item) {
    InterfacePtr<IFrameType> t(item, kFrameTypeIID);
    return t ? t->GetFrameType() : IFrameType::kNotAFrame;
  };
  EXPECT_EQ(kind(rectangle), IFrameType::kNotAFrame);
  EXPECT_EQ(kind(image), IFrameType::kNotAFrame);
  InterfacePtr<IPageItemUtils> utils(UtilsBoss::QueryUtils<IPageItemUtils>());
  EXPECT_EQ(kind(utils->CreateTextFrame(fLayer, PMRect(0, 300, 60, 360))), IFrameType::kTextFrame);
}

TEST_F(ImagePlacingTest, ImportAndPlaceMakesAFrameOnlyForAnImportedImage) {
  const std::string empty = FileRootPath() + "/empty.png";
  std::ofstream(empty).close();
  UIDList items;
  EXPECT_EQ(ImportAndPlace(empty, PMRect(10, 10, 110, 60), &items), kSuccess);
  EXPECT_TRUE(items.IsEmpty());
  EXPECT_NE(ImportAndPlace(host::WriteImageFile(FileRootPath() + "/t.png", host::TestImage::kNoImage),
                           PMRect(10, 10, 110, 60), &items),
            kSuccess);
  EXPECT_EQ(LayerItemCount(), 0);

  ASSERT_EQ(ImportAndPlace(Png("a.png", 40, 30), PMRect(10, 10, 110, 60), &items), kSuccess);
  ASSERT_EQ(items.Length(), 1);
  const UIDRef frame = items.GetRef(0);
  InterfacePtr<IFrameType> type(frame, kFrameTypeIID);
  EXPECT_EQ(type->GetFrameType(), IFrameType::kGraphicFrameWithContent);
  InterfacePtr<IHierarchy> hierarchy(frame, kHierarchyIID);
  ASSERT_EQ(hierarchy->GetChildCount(), 1);
  EXPECT_EQ(LayerItemCount(), 1);
  // The journal shows the command's data as given.
  const auto commands = host::GetJournal().OfClass(kImportAndPlaceCmdBoss);
  ASSERT_FALSE(commands.empty());
  EXPECT_NE(commands.back().Line().find("options true true false"), std::string::npos) << commands.back().Line();
}

// The journal shows the crop of the fitting options as a stream writes each number by default:
// whole numbers, negative zero, fractions, six significant digits, exponents, and no finite value.
TEST_F(ImagePlacingTest, FittingOptionsJournalTheCropAsAStreamWritesIt) {
  InterfacePtr<IFrameContentUtils> fitting(UtilsBoss::QueryUtils<IFrameContentUtils>());
  const UIDRef frame = Frame(PMRect(0, 0, 100, 100));
  const double values[] = {0.0,       -0.0,     7.0,      -12.0,      999999.0,     1000000.0,  -1000000.0,
                           0.5,       -2.25,    1.0 / 3,  123456.7,   999999.5,     1e-5,       0.0001,
                           2.5e17,    -7e-12,   std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()};
  const auto streamed = [](double v) {
    std::ostringstream out;
    out << v;
    return out.str();
  };
  for (size_t i = 0; i + 3 < std::size(values); ++i) {
    const PMRect crop(values[i], values[i + 1], values[i + 2], values[i + 3]);
    fitting->SetFittingOptions(UIDList(frame), 4, crop, 1, kFalse, kTrue);
    const auto commands = host::GetJournal().OfClass(kFittingOptionsCmdBoss);
    ASSERT_FALSE(commands.empty());
    const std::string expected = "crop " + streamed(values[i]) + " " + streamed(values[i + 1]) + " " +
                                 streamed(values[i + 2]) + " " + streamed(values[i + 3]) + " fitting 1";
    EXPECT_NE(commands.back().Line().find(expected), std::string::npos) << commands.back().Line() << " / " << expected;
  }
}

TEST_F(ImagePlacingTest, FittingOptionsAreKeptAndFitContentPlacedLater) {
  InterfacePtr<IFrameContentUtils> fitting(UtilsBoss::QueryUtils<IFrameContentUtils>());
  const UIDRef frame = Frame(PMRect(0, 0, 100, 100));
  int32 reference = -1;
  PMRect crop(1, 1, 1, 1);
  int32 code = -1;
  bool16 flag = kTrue;
  // None set yet: nothing reported, the arguments keep their values.
  EXPECT_FALSE(fitting->GetFittingOptions(UIDList(frame), &reference, &crop, &code, &flag));
  EXPECT_EQ(reference, -1);
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  const UIDRef rectangle = items->CreateRectangle(fLayer, PMRect(0, 0, 50, 50));
  EXPECT_NE(fitting->SetFittingOptions(UIDList(rectangle), 4, PMRect(), 1, kFalse, kTrue), kSuccess);
  EXPECT_NE(fitting->SetFittingOptions(UIDList(frame), 9, PMRect(), 1, kFalse, kTrue), kSuccess);

  // Fit content proportionally, reference point bottom right, the content reaching 10 points
  // beyond the left and bottom edges: a 200 x 100 image in the 110 x 110 area becomes 110 x 55 at
  // the area's bottom right.
  ASSERT_EQ(fitting->SetFittingOptions(UIDList(frame), 8, PMRect(10, 0, 0, 10), 2, kTrue, kTrue), kSuccess);
  ASSERT_TRUE(fitting->GetFittingOptions(UIDList(frame), &reference, &crop, &code, &flag));
  EXPECT_EQ(reference, 8);
  EXPECT_EQ(crop, PMRect(10, 0, 0, 10));
  EXPECT_EQ(code, 2);
  EXPECT_TRUE(flag);
  const UIDRef image = items->PlaceImage(frame, IDFile(PMString(Png("wide.png", 200, 100).c_str())));
  ASSERT_TRUE(image.IsValid());
  const PMRect f = Bounds(frame);
  const PMRect i = Bounds(image);
  EXPECT_NEAR(i.Width(), 110, 1e-9);
  EXPECT_NEAR(i.Height(), 55, 1e-9);
  EXPECT_NEAR(i.Right(), f.Right(), 1e-9);
  EXPECT_NEAR(i.Bottom(), f.Bottom() + 10, 1e-9);
  EXPECT_NE(host::DescribeDocument(fDoc).find("fitting=reference 8 crop 10 0 0 10 fit 2"), std::string::npos);
  EXPECT_NE(fitting->SetFittingOptions(UIDList(frame), 8, PMRect(10001, 0, 0, 0), 2, kTrue, kTrue), kSuccess);
  // The options are kept in the document file.
  const UIDRef reopened = Reopen("fitting.xml");
  ASSERT_TRUE(reopened.IsValid());
  int32 readReference = -1, readCode = -1;
  PMRect readCrop;
  bool16 readFlag = kFalse;
  ASSERT_TRUE(fitting->GetFittingOptions(UIDList(UIDRef(reopened.GetDataBase(), frame.GetUID())), &readReference,
                                         &readCrop, &readCode, &readFlag));
  EXPECT_EQ(readReference, 8);
  EXPECT_EQ(readCrop, PMRect(10, 0, 0, 10));
  EXPECT_EQ(readCode, 2);
  EXPECT_TRUE(readFlag);

  // Fitting code 0 leaves placed content at the frame's left-top corner at its natural size.
  const UIDRef plain = Frame(PMRect(300, 0, 400, 100));
  ASSERT_EQ(fitting->SetFittingOptions(UIDList(plain), 4, PMRect(), 0, kFalse, kTrue), kSuccess);
  const UIDRef natural = items->PlaceImage(plain, IDFile(PMString(Png("n.png", 20, 10).c_str())));
  EXPECT_EQ(Bounds(natural).Width(), 20);
  EXPECT_EQ(Bounds(natural).LeftTop(), Bounds(plain).LeftTop());
}

TEST_F(ImagePlacingTest, FittingAppliesToTheImageOfAFrameAsToTheFrame) {
  InterfacePtr<IFrameContentUtils> fitting(UtilsBoss::QueryUtils<IFrameContentUtils>());
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  const UIDRef frame = Frame(PMRect(0, 0, 100, 100));
  const UIDRef image = items->PlaceImage(frame, IDFile(PMString(Png("a.png", 20, 10).c_str())));
  ASSERT_TRUE(fitting->CanFit(UIDList(image)));
  ASSERT_EQ(fitting->CenterContentInFrame(UIDList(image)), kSuccess);
  const PMRect f = Bounds(frame), i = Bounds(image);
  EXPECT_NEAR((i.Left() + i.Right()) / 2, (f.Left() + f.Right()) / 2, 1e-9);
  EXPECT_NEAR((i.Top() + i.Bottom()) / 2, (f.Top() + f.Bottom()) / 2, 1e-9);
}

// The image placed in a frame keeps a text wrap (its contour) and an object style of its own.
TEST_F(ImagePlacingTest, AnImageKeepsItsOwnTextWrapAndObjectStyle) {
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  const UIDRef frame = Frame(PMRect(0, 0, 100, 100));
  const UIDRef image = items->PlaceImage(frame, IDFile(PMString(Png("w.png", 20, 10).c_str())));
  InterfacePtr<ITextWrapUtils> wrap(UtilsBoss::QueryUtils<ITextWrapUtils>());
  ASSERT_EQ(wrap->SetMode(UIDList(image), 3), kSuccess);
  ASSERT_EQ(wrap->SetContour(UIDList(image), 4), kSuccess);
  InterfacePtr<ITextWrapData> imageWrap(image, kTextWrapDataIID), frameWrap(frame, kTextWrapDataIID);
  ASSERT_TRUE(imageWrap && frameWrap);
  EXPECT_EQ(imageWrap->GetMode(), 3);
  EXPECT_EQ(imageWrap->GetContour(), 4);
  EXPECT_EQ(frameWrap->GetMode(), 0) << "the frame's wrap is its own";
  InterfacePtr<IDocument> doc(fDoc, kDocumentIID);
  InterfacePtr<IStyleGroupManager> styles(doc->GetDocWorkSpace(), kObjectStyleGroupManagerIID);
  InterfacePtr<IObjectStylesUtils> objectStyles(UtilsBoss::QueryUtils<IObjectStylesUtils>());
  const UID text = styles->FindByName("[Basic Text Frame]");
  ASSERT_EQ(objectStyles->ApplyObjectStyle(UIDList(image), text, K2Vector<ClassID>(), kFalse), kSuccess);
  EXPECT_EQ(InterfacePtr<IObjectStyleData>(image, kObjectStyleDataIID)->GetAppliedStyle(), text);
  EXPECT_EQ(InterfacePtr<IObjectStyleData>(frame, kObjectStyleDataIID)->GetAppliedStyle(), kInvalidUID);
}

TEST_F(ImagePlacingTest, LinksAreFoundByResourceRelatedAndRefreshedWithACount) {
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  const std::string shared = Png("shared.png", 40, 30);
  const UIDRef first = items->PlaceImage(Frame(PMRect(0, 0, 100, 100)), IDFile(PMString(shared.c_str())));
  const UIDRef other = items->PlaceImage(Frame(PMRect(0, 200, 100, 300)), IDFile(PMString(Png("o.png", 5, 5).c_str())));
  const UIDRef second = items->PlaceImage(Frame(PMRect(200, 0, 300, 100)), IDFile(PMString(shared.c_str())));
  InterfacePtr<ILinkManager> manager(fDoc, kLinkManagerIID);
  const UIDList resources = manager->QueryResources(URI(shared), ILinkManager::kNormal);
  ASSERT_EQ(resources.Length(), 2);
  EXPECT_TRUE(manager->QueryResources(URI(shared), ILinkManager::kMissing).IsEmpty());
  const UIDList links = manager->QueryLinks(resources, kTrue);
  ASSERT_EQ(links.Length(), 2);
  InterfacePtr<ILink> firstLink(links.GetRef(0), kLinkIID);
  EXPECT_EQ(firstLink->GetObject(), first.GetUID());
  EXPECT_EQ(firstLink->GetRefreshCount(), 0);

  InterfacePtr<ILinkRelinkUtils> facade(UtilsBoss::QueryUtils<ILinkRelinkUtils>());
  ASSERT_EQ(facade->RefreshLinks(links, kTrue, kTrue), kSuccess);
  ASSERT_EQ(facade->RefreshLinks(UIDList(links.GetRef(0)), kTrue, kFalse), kSuccess);
  EXPECT_EQ(firstLink->GetRefreshCount(), 2);
  InterfacePtr<ILink> secondLink(links.GetRef(1), kLinkIID);
  EXPECT_EQ(secondLink->GetRefreshCount(), 1);
  EXPECT_NE(host::DescribeDocument(fDoc).find("refreshed 2"), std::string::npos);

  // Relating points the earlier placement's link at the new image's resource.
  InterfacePtr<ILinkUtils> linkUtils(UtilsBoss::QueryUtils<ILinkUtils>());
  ASSERT_EQ(linkUtils->RelateLinks(fDoc.GetDataBase(), second.GetUID(), other.GetUID()), kSuccess);
  InterfacePtr<IImageItem> otherImage(other, kImageItemIID);
  EXPECT_EQ(otherImage->GetFile().GetSysPath(), shared);
  EXPECT_EQ(manager->QueryResources(URI(shared), ILinkManager::kNormal).Length(), 3);
  EXPECT_NE(linkUtils->RelateLinks(fDoc.GetDataBase(), second.GetUID(), fLayer.GetUID()), kSuccess);

  // Links come in the document's order, each once, whatever the order of the resources asked for.
  UIDList asked(fDoc.GetDataBase());
  asked.Append(links.At(1));
  asked.Append(links.At(0));
  asked.Append(links.At(1));
  const UIDList ordered = manager->QueryLinks(asked, kTrue);
  ASSERT_EQ(ordered.Length(), 2);
  EXPECT_EQ(ordered.At(0), links.At(0));
  EXPECT_EQ(ordered.At(1), links.At(1));
  // A placement that goes takes its link with it.
  InterfacePtr<IHierarchy> firstImage(first, kHierarchyIID);
  const UIDRef firstFrame(fDoc.GetDataBase(), firstImage->GetParentUID());
  ASSERT_EQ(items->Delete(UIDList(firstFrame)), kSuccess);
  const UIDList left = manager->QueryResources(URI(shared), ILinkManager::kNormal);
  ASSERT_EQ(left.Length(), 2);  // the related placement's link, then the second placement's
  EXPECT_EQ(manager->QueryLinks(left, kTrue).At(1), links.At(1));
  EXPECT_EQ(manager->QueryLinks(left, kTrue).Length(), 2);

  // A link whose file is gone fails its refresh.
  std::filesystem::remove(shared);
  EXPECT_NE(facade->RefreshLinks(UIDList(links.GetRef(1)), kTrue, kTrue), kSuccess);
}

}  // namespace
