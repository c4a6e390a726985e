// Placing image files into existing and new graphic frames, link refresh of earlier placements,
// the lock query, the fitting options read from an element, and the image modes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "BuilderFixture.h"
#include "IHierarchy.h"
#include "ILink.h"
#include "IPlaceCmdData.h"
#include "host/Documents.h"
#include "host/Faults.h"
#include "page_builder/ImagePlacement.h"

namespace {

// Points per millimetre: 72 points to the inch over 25.4 mm, about 2.83. The crop test uses it to
// turn fields given in millimetres into the points the frame stores, so 10 mm becomes about 28.35.
constexpr double kMm = 72.0 / 25.4;

// The helpers read the outcome back from the host document (child items, link data, stored
// options), so a test can compare what a call returned with what it really left behind. Each of
// them takes or returns plain UIDRefs and values and keeps no state of its own.
class ImagePlacementTest : public BuilderFixture {
 protected:
  // Creates the parent folders first, so a name with a folder in it such as "cache/media.png"
  // works. Calling it again with the same name replaces the file, which the refresh test relies on
  // to change the image size from 40 x 20 to 80 x 60.
  std::string Png(const std::string& name, uint32 width, uint32 height) {
    std::filesystem::create_directories(std::filesystem::path(FileRootPath() + "/" + name).parent_path());
    return host::WriteImageFile(FileRootPath() + "/" + name, host::TestImage::kPng, width, height);
  }
  static IDFile File(const std::string& path) { return IDFile(PMString(path.c_str())); }
  UIDRef EmptyFrame(const PMRect& bounds) {
    InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
    return items->CreateGraphicFrame(fDoc.layer, bounds);
  }
  // Takes the first child in the frame's hierarchy as the image. A frame without a hierarchy or
  // without children gives kInvalidUIDRef, so an invalid result is how the tests recognise an
  // empty frame.
  static UIDRef ImageOf(const UIDRef& frame) {
    InterfacePtr<IHierarchy> hierarchy(frame, kHierarchyIID);
    return hierarchy && hierarchy->GetChildCount() > 0 ? UIDRef(frame.GetDataBase(), hierarchy->GetChildUID(0))
                                                       : kInvalidUIDRef;
  }
  static PMPoint Centre(const PMRect& r) { return PMPoint((r.Left() + r.Right()) / 2, (r.Top() + r.Bottom()) / 2); }
  int32 LayerItems() const {
    InterfacePtr<IHierarchy> layer(fDoc.layer, kHierarchyIID);
    return layer->GetChildCount();
  }
  // Answers -1 unless the image has exactly one link that can be opened. An expected count of 0
  // therefore also proves that the link exists.
  static int32 RefreshCount(const UIDRef& image) {
    InterfacePtr<ILinkObject> links(image, kLinkObjectIID);
    if (!links || links->GetLinkCount() != 1) return -1;
    InterfacePtr<ILink> link(image.GetDataBase(), links->GetNthLinkUID(0), kLinkIID);
    return link ? link->GetRefreshCount() : -1;
  }
  // The two -1 starts lie outside the expected values, where 0 is a real reference point and a
  // real fitting. A value the query never filled in cannot pass for one of those.
  struct Options {
    int32 reference = -1;
    PMRect crop;
    int32 fitting = -1;
  };
  // The query fills four outputs; the last flag has to be supplied but is not looked at here.
  static Options OptionsOf(const UIDRef& frame) {
    InterfacePtr<IFrameContentUtils> utils(UtilsBoss::QueryUtils<IFrameContentUtils>());
    Options options;
    bool16 flag = kFalse;
    utils->GetFittingOptions(UIDList(frame), &options.reference, &options.crop, &options.fitting, &flag);
    return options;
  }
};

TEST_F(ImagePlacementTest, PlaceImageInFrameCentresTheImageOnTheFrame) {
  // The frame is 200 x 100 with its centre at (200, 150). The 40 x 20 image is expected unscaled
  // around that point, so it spans 180 to 220 across and 140 to 160 down.
  const UIDRef frame = EmptyFrame(PMRect(100, 100, 300, 200));
  ASSERT_TRUE(PlaceImageInFrame(frame, File(Png("a.png", 40, 20))));
  const UIDRef image = ImageOf(frame);
  ASSERT_TRUE(image.IsValid());
  const PMRect bounds = Bounds(image);
  EXPECT_EQ(bounds.Width(), 40);
  EXPECT_EQ(Centre(bounds).X(), Centre(Bounds(frame)).X());
  EXPECT_EQ(Centre(bounds).Y(), Centre(Bounds(frame)).Y());
  // The import and the place are each one command of the host's.
  EXPECT_EQ(host::GetJournal().OfClass(kImportResourceCmdBoss).size(), 1u);
  EXPECT_EQ(host::GetJournal().OfClass(kPlaceGraphicCmdBoss).size(), 1u);
}

TEST_F(ImagePlacementTest, PlaceImageInFrameFailsQuietlyAndLeavesNoImageBehind) {
  const std::string empty = FileRootPath() + "/empty.png";
  // Opening and closing the stream leaves a file of zero length. It exists, so it fails at a later
  // point than the missing file does.
  std::ofstream(empty).close();
  const std::string text = host::WriteImageFile(FileRootPath() + "/text.png", host::TestImage::kNoImage);
  // The last case fails every later import too.
  const struct { const char* what; std::string path; bool intoRectangle; bool failImport; } cases[] = {
      {"missing file", FileRootPath() + "/missing.png", false, false},
      {"file the host cannot import", text, false, false},
      {"empty file: the import yields nothing", empty, false, false},
      {"the place fails: no graphic frame", Png("d.png", 10, 10), true, false},
      {"the import fails", Png("b.png", 10, 10), false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.failImport) host::FailCommand(kImportResourceCmdBoss);
    InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
    // A plain rectangle lets the import succeed and makes the place step fail, so this case checks
    // that an image already imported is taken out again.
    const UIDRef frame = c.intoRectangle ? items->CreateRectangle(fDoc.layer, PMRect(0, 0, 50, 50))
                                         : EmptyFrame(PMRect(0, 0, 50, 50));
    EXPECT_FALSE(PlaceImageInFrame(frame, File(c.path)));
    EXPECT_FALSE(ImageOf(frame).IsValid());
    // The links are counted for the whole document, not for this frame. No case places anything,
    // so the count has to be 0 after each one, and an image left over from one case would fail the
    // following ones too.
    InterfacePtr<ILinkManager> links(fDoc.document, kLinkManagerIID);
    EXPECT_EQ(links->GetLinkCount(), 0);  // no imported image stays in the document
  }
}

TEST_F(ImagePlacementTest, PlaceImageInNewFrameAnswersAFrameHoldingTheImageOrNothing) {
  const UIDRef frame = PlaceImageInNewFrame(File(Png("a.png", 40, 20)), fDoc.layer, PMRect(10, 10, 110, 60));
  ASSERT_TRUE(frame.IsValid());
  InterfacePtr<IFrameType> type(frame, kFrameTypeIID);
  EXPECT_EQ(type->GetFrameType(), IFrameType::kGraphicFrameWithContent);
  EXPECT_EQ(Bounds(frame).Width(), 100);
  // Without a valid parent to put the frame on, the answer is an invalid reference.
  EXPECT_FALSE(PlaceImageInNewFrame(File(Png("b.png", 1, 1)), kInvalidUIDRef, PMRect(0, 0, 10, 10)).IsValid());

  const std::string empty = FileRootPath() + "/empty.png";
  std::ofstream(empty).close();
  const std::string text = host::WriteImageFile(FileRootPath() + "/text.png", host::TestImage::kNoImage);
  const struct { const char* what; std::string path; bool noGraphicFrame; } cases[] = {
      {"unimportable file", text, false},
      {"empty file", empty, false},
      {"missing file", FileRootPath() + "/missing.png", false},
      {"the host's frame is no graphic frame", Png("c.png", 10, 10), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The frame is made inside PlaceImageInNewFrame, so it cannot be altered beforehand; the
    // interface has to go from the class. That affects later frames as well, which is why this
    // case stands last.
    if (c.noGraphicFrame) host::RemoveInterfaceFromClass(kSplineItemBoss, kGraphicFrameDataIID);
    // The layer already holds the frame placed at the start of the test, so the check compares
    // with a fresh count and not with zero.
    const int32 before = LayerItems();
    EXPECT_FALSE(PlaceImageInNewFrame(File(c.path), fDoc.layer, PMRect(10, 100, 110, 150)).IsValid());
    EXPECT_EQ(LayerItems(), before);  // no half-made frame
  }
}

TEST_F(ImagePlacementTest, TheSameCachedFileInTwoFramesRefreshesAndRelatesTheFirst) {
  const std::string cached = Png("cache/media.png", 40, 20);
  const UIDRef first = PlaceImageInNewFrame(File(cached), fDoc.layer, PMRect(0, 0, 100, 100));
  ASSERT_TRUE(first.IsValid());
  EXPECT_EQ(RefreshCount(ImageOf(first)), 0);
  // The file changes in the cache; the second placement shows it in both frames.
  Png("cache/media.png", 80, 60);
  // The first placement made its own frame, while this one fills an existing frame, so the refresh
  // is checked across both entry points.
  const UIDRef second = EmptyFrame(PMRect(200, 0, 300, 100));
  ASSERT_TRUE(PlaceImageInFrame(second, File(cached)));
  const UIDRef firstImage = ImageOf(first), secondImage = ImageOf(second);
  // Refreshed before the import and again after the new image was placed.
  EXPECT_EQ(RefreshCount(firstImage), 2);
  // The new image was imported after the file had changed, and the second refresh leaves it out.
  EXPECT_EQ(RefreshCount(secondImage), 0);
  for (const UIDRef& image : {firstImage, secondImage}) {
    InterfacePtr<IImageItem> item(image, kImageItemIID);
    EXPECT_EQ(item->GetFile().GetSysPath(), cached);
    // The first image was placed at 40 x 20, so natural bounds of 80 x 60 show that its content
    // was really read again and not just counted as refreshed.
    EXPECT_EQ(item->GetNaturalBounds(), PMRect(0, 0, 80, 60));
  }
  const auto related = host::GetJournal().OfClass(kRelateLinkCmdBoss);
  // Two refreshes took place, yet there is one relate command, and it carries a single item. The
  // first placement had no earlier link to relate and adds none.
  ASSERT_EQ(related.size(), 1u);
  EXPECT_EQ(related[0].items.size(), 1u);
  // A path that no link in the document points to gives an empty list.
  EXPECT_TRUE(RefreshLinksToFile(fDoc.document.GetDataBase(), File(FileRootPath() + "/other.png")).IsEmpty());
}

TEST_F(ImagePlacementTest, LockedWhenEitherFlagIsSet) {
  const UIDRef frame = EmptyFrame(PMRect(0, 0, 50, 50));
  const struct { bool insert, attribute, locked; } cases[] = {
      {false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}};
  InterfacePtr<IItemLockData> locks(frame, kItemLockDataIID);
  for (const auto& c : cases) {
    // The trace shows the insert flag and then the attribute flag, so "01" is the case with just
    // the attribute lock set.
    SCOPED_TRACE(std::to_string(c.insert) + std::to_string(c.attribute));
    locks->SetInsertLock(c.insert);
    locks->SetAttributeLock(c.attribute);
    EXPECT_EQ(IsPageItemLocked(frame) != kFalse, c.locked);
  }
  // The last case leaves both flags set, so the query has to answer false because the interface is
  // gone and not because the flags are clear.
  host::RemoveInterface(frame, kItemLockDataIID);
  EXPECT_FALSE(IsPageItemLocked(frame));  // no lock data: not locked, whatever the flags
}

TEST_F(ImagePlacementTest, ImageModesByName) {
  // Names match in any case but must match whole: the leading space in " None" and the spelling
  // "Centre" both miss. An empty name counts as None, and a name that matches none of the three
  // special modes falls through to kFittingByName, even if no fitting has that name.
  const struct { const char* scaling; ImageMode mode; } cases[] = {
      {"AsIs", ImageMode::kAsIs},
      {"asis", ImageMode::kAsIs},
      {"None", ImageMode::kNone},
      {"", ImageMode::kNone},
      {"NONE", ImageMode::kNone},
      {"Center Content", ImageMode::kCenterContent},
      {"center content", ImageMode::kCenterContent},
      {"Fit Frame to Content", ImageMode::kFitFrameToContent},
      {"Fit Content to Frame", ImageMode::kFittingByName},
      {"Fit Content Proportionally", ImageMode::kFittingByName},
      {"Centre Content", ImageMode::kFittingByName},
      {" None", ImageMode::kFittingByName},
  };
  for (const auto& c : cases) EXPECT_EQ(ImageModeByName(WideString(c.scaling)), c.mode) << c.scaling;
}

TEST_F(ImagePlacementTest, ReferencePointNamesInAnyCase) {
  // The position in this array is the stored value the test expects, row by row from the top: "Top
  // Left" is 0, "Center" is 4 and "Bottom Right" is 8. Reordering the names breaks the checks.
  const char* const names[] = {"Top Left",    "Top Center",    "Top Right",    "Left Center", "Center",
                               "Right Center", "Bottom Left", "Bottom Center", "Bottom Right"};
  const UIDRef frame = EmptyFrame(PMRect(0, 0, 50, 50));
  for (int32 i = 0; i < 9; ++i) {
    std::string lower = names[i];
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, and plain char may be signed.
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (const std::string& name : {std::string(names[i]), lower}) {
      ApplyImagePlacement(Appliers(), frame, ImportChild("<P><ImageFrame ReferencePoint='" + name + "'/></P>"));
      EXPECT_EQ(OptionsOf(frame).reference, i) << name;
    }
  }
  // An unknown or absent name keeps the frame's point.
  ApplyImagePlacement(Appliers(), frame, ImportChild("<P><ImageFrame ReferencePoint='Middle'/></P>"));
  // The loop ended with "Bottom Right", so 8 is the value left on the frame by its last pass.
  EXPECT_EQ(OptionsOf(frame).reference, 8);
  // A frame without options reports none: the centre stands.
  const UIDRef fresh = EmptyFrame(PMRect(100, 0, 150, 50));
  // The name begins like "Top Left" but is not equal to it, so a matching beginning is not enough.
  ApplyImagePlacement(Appliers(), fresh, ImportChild("<P><ImageFrame ReferencePoint='Top left corner'/></P>"));
  EXPECT_EQ(OptionsOf(fresh).reference, 4);
}

TEST_F(ImagePlacementTest, CropAmountNeedsExactlyFourMillimetreFields) {
  // The fields run left, top, right, bottom, the order PMRect takes. Fractions are accepted: 0.5
  // mm becomes about 1.42 points.
  const struct { const char* crop; bool taken; PMRect expected; } cases[] = {
      {"1|2|3|4", true, PMRect(1 * kMm, 2 * kMm, 3 * kMm, 4 * kMm)},
      {"1|2|3|4|", true, PMRect(1 * kMm, 2 * kMm, 3 * kMm, 4 * kMm)},  // one trailing bar dropped
      {"10|0|0|0.5", true, PMRect(10 * kMm, 0, 0, 0.5 * kMm)},
      {"1|2|3", false, PMRect()},
      {"1|2|3|4|5", false, PMRect()},
      {"1|2|3|4||", false, PMRect()},  // only one trailing bar is dropped: five fields
      {"", false, PMRect()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.crop);
    const UIDRef frame = EmptyFrame(PMRect(0, 0, 50, 50));
    // Sets a known crop of 5 mm on each side first. A refused value must leave these numbers
    // standing, which could not be told from a reset if the crop started at zero.
    ApplyImagePlacement(Appliers(), frame, ImportChild(std::string("<P><ImageFrame CropAmount='5|5|5|5'/></P>")));
    ApplyImagePlacement(Appliers(), frame, ImportChild(std::string("<P><ImageFrame CropAmount='") + c.crop + "'/></P>"));
    const PMRect crop = OptionsOf(frame).crop;
    const PMRect expected = c.taken ? c.expected : PMRect(5 * kMm, 5 * kMm, 5 * kMm, 5 * kMm);
    EXPECT_NEAR(crop.Left(), expected.Left(), 1e-9);
    EXPECT_NEAR(crop.Top(), expected.Top(), 1e-9);
    EXPECT_NEAR(crop.Right(), expected.Right(), 1e-9);
    EXPECT_NEAR(crop.Bottom(), expected.Bottom(), 1e-9);
  }
}

TEST_F(ImagePlacementTest, ScalingIsReadOnlyForAnEmptyFrameAndOptionsAreWrittenBackUnchanged) {
  // The 2 expected for "Center Content" and for the empty name is the starting value kept, not a
  // code of their own. "None" does have a code, 0, and replaces the start.
  const struct { const char* scaling; int32 fitting; } cases[] = {
      {"Fit Content to Frame", 1}, {"fit content proportionally", 2}, {"Fill Frame Proportionally", 3},
      {"None", 0}, {"Center Content", 2}, {"", 2}};
  const UIDRef empty = EmptyFrame(PMRect(0, 0, 50, 50));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scaling);
    // Each case starts from "Fit Content Proportionally"; a name outside the table keeps it.
    ApplyImagePlacement(Appliers(), empty, ImportChild("<P><ImageFrame Scaling='Fit Content Proportionally'/></P>"));
    ApplyImagePlacement(Appliers(), empty, ImportChild(std::string("<P><ImageFrame Scaling='") + c.scaling + "'/></P>"));
    EXPECT_EQ(OptionsOf(empty).fitting, c.fitting);
  }
  // This frame holds an image, so its Scaling attribute is passed over: the fitting stays 0 where
  // an empty frame would get 3.
  const UIDRef full = EmptyFrame(PMRect(100, 0, 150, 50));
  ASSERT_TRUE(PlaceImageInFrame(full, File(Png("a.png", 10, 10))));
  // Counted after the image is placed, so the difference covers the one ApplyImagePlacement call
  // below and nothing from the setup.
  const size_t before = host::GetJournal().OfClass(kFittingOptionsCmdBoss).size();
  ApplyImagePlacement(Appliers(), full, ImportChild("<P><ImageFrame Scaling='Fill Frame Proportionally'/></P>"));
  EXPECT_EQ(OptionsOf(full).fitting, 0);
  // Written back although nothing changed.
  EXPECT_EQ(host::GetJournal().OfClass(kFittingOptionsCmdBoss).size(), before + 1);
}

TEST_F(ImagePlacementTest, CentreThenResizeOrMove) {
  const UIDRef frame = PlaceImageInNewFrame(File(Png("a.png", 40, 20)), fDoc.layer, PMRect(100, 100, 300, 200));
  const UIDRef placed = ImageOf(frame);
  ASSERT_TRUE(placed.IsValid());
  // Width and height are set independently: 40 x 20 becomes 80 x 60, twice as wide and three times
  // as high. Around the frame's centre (200, 150) the image then spans 160 to 240 across and 120
  // to 180 down.
  CenterAndResizeImage(placed, 80, 60);
  const PMRect f = Bounds(frame);
  PMRect i = Bounds(placed);
  EXPECT_NEAR(i.Width(), 80, 1e-9);
  EXPECT_NEAR(i.Height(), 60, 1e-9);
  EXPECT_NEAR(Centre(i).X(), Centre(f).X(), 1e-9);
  EXPECT_NEAR(Centre(i).Y(), Centre(f).Y(), 1e-9);
  // The point is an offset from the frame's centre, not a position on the page: (10, -5) puts the
  // image's centre at (210, 145). The size must stay as the resize left it.
  CenterContentOnPoint(placed, PMPoint(10, -5));
  i = Bounds(placed);
  EXPECT_NEAR(Centre(i).X(), Centre(f).X() + 10, 1e-9);
  EXPECT_NEAR(Centre(i).Y(), Centre(f).Y() - 5, 1e-9);
  EXPECT_NEAR(i.Width(), 80, 1e-9);
}

}  // namespace

namespace {

// In a rotated frame the image is sized along the frame's axes: it turns with the frame, keeps
// its own rotation and skew there and is not sheared, and its own size is the one asked (a resize
// of its pasteboard bounds sheared it and gave its bounding box that size instead).
TEST_F(ImagePlacementTest, AnImageInARotatedFrameIsSizedAlongTheFramesAxes) {
  const UIDRef frame = PlaceImageInNewFrame(File(Png("r.png", 40, 20)), fDoc.layer, PMRect(100, 100, 300, 200));
  const UIDRef placed = ImageOf(frame);
  ASSERT_TRUE(placed.IsValid());
  InterfacePtr<ITransformUtils> transform(UtilsBoss::QueryUtils<ITransformUtils>());
  PMMatrix turn;
  turn.Rotate(-30);
  // Turning about the frame's own centre keeps that centre in place while its axes turn by 30
  // degrees.
  ASSERT_EQ(transform->TransformItems(UIDList(frame), kPasteboardSpace, Centre(Bounds(frame)), turn), kSuccess);
  PMMatrix own;
  own.Rotate(-10);
  own.SkewHorizontal(5);
  // The image gets its own rotation and skew before it is sized, so the checks below show that
  // CenterAndResizeImage keeps both.
  ASSERT_TRUE(TransformImageInFrameAxes(placed, own));
  CenterAndResizeImage(placed, 80, 60);
  InterfacePtr<IGeometry> geometry(placed, kGeometryIID);
  // The matrix leads to the parent, which is the frame, so the frame's 30 degrees do not appear in
  // it. Only the image's own 10 degrees should come out.
  const PMMatrix m = geometry->GetInnerToParentMatrix();
  const PMRect inner = geometry->GetStrokeBoundingBox();
  // Taken apart as skew after scale after rotation: rotation 10, shear tan 5, scale to 80 x 60.
  const double phi = std::atan2(double(m.B()), double(m.D()));
  // The skew leaves the second column alone, so (B, D) is scaleY times (sin phi, cos phi): its
  // length is the vertical scale and its angle the rotation.
  const double scaleY = std::hypot(double(m.B()), double(m.D()));
  // The part of (A, C) at right angles to that direction is the horizontal scale, free of the
  // skew.
  const double scaleX = double(m.A()) * std::cos(phi) - double(m.C()) * std::sin(phi);
  // The part of (A, C) along that direction comes from the skew times scaleY, hence the division.
  const double shear = (double(m.A()) * std::sin(phi) + double(m.C()) * std::cos(phi)) / scaleY;
  // Rotate(-10) comes out as a phi of -10 degrees, so the sign is turned round for the comparison.
  EXPECT_NEAR(-phi * 180 / M_PI, 10, 1e-9);
  EXPECT_NEAR(shear, std::tan(5 * M_PI / 180), 1e-9);
  // The inner box is the image before its matrix, so box times scale is the size along the image's
  // own axes. With a box 40 wide, scaleX would have to be 2.
  EXPECT_NEAR(double(inner.Width()) * scaleX, 80, 1e-9);
  EXPECT_NEAR(double(inner.Height()) * scaleY, 60, 1e-9);
  // The box around a turned and skewed rectangle shares its centre, so comparing the centres of
  // the bounds still holds here, although their widths would not be 80.
  EXPECT_NEAR(Centre(Bounds(placed)).X(), Centre(Bounds(frame)).X(), 1e-9);
  EXPECT_NEAR(Centre(Bounds(placed)).Y(), Centre(Bounds(frame)).Y(), 1e-9);
}

}  // namespace
