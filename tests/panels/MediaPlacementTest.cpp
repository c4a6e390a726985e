// Placing a fetched media file as a new frame at a drop point: the front view's current page and
// its spread, the active layer and the layer list's fallback, the placed image and the empty
// frame of a failed download, the tag, and every missing piece that makes nothing.
#include <gtest/gtest.h>

#include <string>

#include "IDataBase.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "IGeometry.h"
#include "IHierarchy.h"
#include "ILayer.h"
#include "IPageItem.h"
#include "ISpread.h"
#include "InterfacePtr.h"
#include "TestSupport.h"
#include "UtilsBoss.h"
#include "host/Documents.h"
#include "host/Faults.h"
#include "host/Journal.h"
#include "drag_and_drop/MediaPlacement.h"
#include "document_helpers/LayerHelpers.h"
#include "item_trees/PageItemCollections.h"
#include "tests/FolionetTest.h"

namespace {

// Every test starts with the second page as the current one and with two layers of which the
// active one is not the first in the list. A placement on the wrong spread or through the wrong
// choice of layer therefore ends under a different parent, and ParentOf shows it.
class MediaPlacementTest : public FolionetTest {
 protected:
  void SetUp() override {
    FolionetTest::SetUp();
    // Two spreads of one page each; the second layer goes on top of the list, the first stays
    // the active one.
    fDoc = host::NewTestDocument(PMString("drops"), 2, 1);
    ASSERT_TRUE(fDoc.document.IsValid());
    InterfacePtr<ILayerList> layers(fDoc.document, kLayerListIID);
    // Read while the document still has its original layer at index 0. Once "Top" is added, index
    // 0 gives the new layer, so reading later would put the same UID in both fields.
    fFirstLayer = layers->GetNthLayerUID(0);
    fTopLayer = FindOrCreateLayer(fDoc.document, PMString("Top"), kTrue, kFalse);
    ASSERT_NE(fTopLayer, kInvalidUID);
    ASSERT_EQ(layers->GetNthLayerUID(0), fTopLayer);
    ASSERT_EQ(layers->GetActiveLayerUID(), fFirstLayer);
    InterfacePtr<IPageList> pages(fDoc.document, kPageListIID);
    fSecondPage = pages->GetNthPageUID(1);
    InterfacePtr<ILayoutControlData> layout(QueryFrontLayoutControlData());
    ASSERT_TRUE(layout);
    // The second page is made current explicitly, so code that simply took the document's first
    // page would fail the parent and bounds checks.
    layout->SetPage(fSecondPage);
  }
  // Together with SetUp this must be repeatable within one test, because the table of faults below
  // calls both once per case.
  void TearDown() override {
    fDoc = host::TestDocument();
    FolionetTest::TearDown();
  }

  // The image goes under the test's file root. The size in pixels matters: the placement test
  // expects a 40 x 20 image to give a frame of 40 x 20 points.
  IDFile Png(const char* name, uint32 width, uint32 height) const {
    return IDFile(PMString(host::WriteImageFile(FileRootPath() + "/" + name, host::TestImage::kPng, width, height)));
  }
  // The pasteboard bounds of the second page: drops go there.
  PMRect SecondPageBounds() const {
    InterfacePtr<IGeometry> geometry(fDoc.document.GetDataBase(), fSecondPage, kGeometryIID);
    return geometry->GetBoundsInPasteboard();
  }
  static PMRect Bounds(const UIDRef& item) {
    InterfacePtr<IGeometry> geometry(item, kGeometryIID);
    return geometry ? geometry->GetBoundsInPasteboard() : PMRect();
  }
  static UID ParentOf(const UIDRef& item) {
    InterfacePtr<IHierarchy> hierarchy(item, kHierarchyIID);
    return hierarchy ? hierarchy->GetParentUID() : kInvalidUID;
  }
  // -1 means that the item has no hierarchy at all, which keeps it apart from 0, an empty frame.
  static int32 ChildCount(const UIDRef& item) {
    InterfacePtr<IHierarchy> hierarchy(item, kHierarchyIID);
    return hierarchy ? hierarchy->GetChildCount() : -1;
  }
  static PMString Tag(const UIDRef& item, const char* key) {
    InterfacePtr<ITagStore> tags(item, kTagStoreIID);
    return tags ? tags->GetTag(PMString(key)) : PMString("<no tags>");
  }
  // The spread layer of the document layer on the second page's spread.
  UID SecondSpreadLayer(UID layer) const {
    InterfacePtr<IHierarchy> page(fDoc.document.GetDataBase(), fSecondPage, kHierarchyIID);
    InterfacePtr<ISpread> spread(fDoc.document.GetDataBase(), page->GetParentUID(), kSpreadIID);
    return spread->QueryLayer(layer);
  }
  // Tag writes of "QuorvaneMediaID" seen by the journal (the tag store tells each write).
  static size_t TagWrites(const UIDRef& item) {
    size_t writes = 0;
    for (const host::JournalEntry& entry : host::GetJournal().OfKind(host::JournalKind::kNotification))
      if (entry.id == kSetTagChange.Get() && entry.items.size() == 1 && entry.items[0] == item) ++writes;
    return writes;
  }

  host::TestDocument fDoc;
  UID fFirstLayer, fTopLayer, fSecondPage;
};

TEST_F(MediaPlacementTest, AFileLandsWithItsLeftTopAtTheDropPointOnTheCurrentPagesSpreadInTheActiveLayer) {
  const PMRect page = SecondPageBounds();
  const PMPoint drop(page.Left() + 150, page.Top() + 220);
  const UIDRef frame = PlaceMediaFileInFrame(Png("m17.png", 40, 20), PMString("m-17"), drop);
  ASSERT_TRUE(frame.IsValid());
  EXPECT_EQ(ParentOf(frame), SecondSpreadLayer(fFirstLayer));
  EXPECT_EQ(ChildCount(frame), 1);  // the image
  // The frame takes the image's size, its left-top corner where the user let go.
  EXPECT_EQ(Bounds(frame), PMRect(drop.X(), drop.Y(), drop.X() + 40, drop.Y() + 20));
  EXPECT_EQ(Tag(frame, "QuorvaneMediaID"), PMString("m-17"));
  // Depth 0 means that each transaction opened on the way was also closed.
  EXPECT_EQ(frame.GetDataBase()->GetTransactionDepth(), 0);
}

TEST_F(MediaPlacementTest, WithoutTheLayerUtilitiesTheFirstLayerOfTheListIsUsed) {
  host::MakeUtilityMissing(kLayerUtilsIID);
  const PMRect page = SecondPageBounds();
  const UIDRef frame = PlaceMediaFileInFrame(Png("a.png", 30, 30), PMString("m-1"), page.LeftTop());
  ASSERT_TRUE(frame.IsValid());
  // The fallback takes index 0 of the layer list, which is "Top", although the other layer is the
  // active one.
  EXPECT_EQ(ParentOf(frame), SecondSpreadLayer(fTopLayer));
  EXPECT_EQ(Bounds(frame).LeftTop(), page.LeftTop());
}

TEST_F(MediaPlacementTest, AnEmptyFileGivesAnEmpty112PointFrameTaggedWithTheMediaId) {
  const PMRect page = SecondPageBounds();
  const PMPoint drop(page.Left() + 400, page.Top() + 600);
  const UIDRef frame = PlaceMediaFileInFrame(IDFile(), PMString("m-404"), drop);
  ASSERT_TRUE(frame.IsValid());
  EXPECT_EQ(ParentOf(frame), SecondSpreadLayer(fFirstLayer));
  EXPECT_EQ(ChildCount(frame), 0);
  // With no image to give a size, the frame is a square of 112 points: dropped at 400, 600 from
  // the page's corner, it reaches to 512, 712.
  EXPECT_EQ(Bounds(frame), PMRect(drop.X(), drop.Y(), drop.X() + 112, drop.Y() + 112));
  InterfacePtr<IPageItemTypeUtils> types(UtilsBoss::QueryUtils<IPageItemTypeUtils>());
  EXPECT_TRUE(types->IsGraphicFrame(frame));
  EXPECT_EQ(Tag(frame, "QuorvaneMediaID"), PMString("m-404"));
}

TEST_F(MediaPlacementTest, PlaceFileInFrameWritesTheTagEmpty) {
  const PMRect page = SecondPageBounds();
  host::GetJournal().Clear();
  const UIDRef frame = PlaceFileInFrame(IDFile(), page.LeftTop());
  ASSERT_TRUE(frame.IsValid());
  EXPECT_EQ(Bounds(frame).LeftTop(), page.LeftTop());
  EXPECT_TRUE(Tag(frame, "QuorvaneMediaID").IsEmpty());
  EXPECT_EQ(TagWrites(frame), 1u);  // written, with the empty text
}

// The frame is first made at the page's left-top corner and then moved. When the move fails, the
// tag step is not reached, yet the caller still gets the valid frame: it stays at the corner
// instead of 100 points in.
TEST_F(MediaPlacementTest, AFrameThatCannotBeMovedIsReturnedWhereItWasMadeAndUntagged) {
  host::MakeUtilityMissing(kTransformUtilsIID);
  const PMRect page = SecondPageBounds();
  host::GetJournal().Clear();
  const UIDRef frame = PlaceMediaFileInFrame(IDFile(), PMString("m-5"), PMPoint(page.Left() + 100, page.Top() + 100));
  ASSERT_TRUE(frame.IsValid());
  EXPECT_EQ(Bounds(frame), PMRect(page.Left(), page.Top(), page.Left() + 112, page.Top() + 112));
  EXPECT_EQ(TagWrites(frame), 0u);
}

TEST_F(MediaPlacementTest, NothingIsMadeWhenAPieceIsMissingOrThePlacementFails) {
  const struct {
    const char* what;
    // A plain function pointer, so the lambdas cannot capture the fixture; the document and page
    // come in as arguments.
    void (*fault)(const UIDRef& document, const UIDRef& page);
    bool missingFile;
  } cases[] = {
      {"no front layout view's data",
       [](const UIDRef&, const UIDRef&) {
         InterfacePtr<ILayoutControlData> layout(QueryFrontLayoutControlData());
         host::RemoveInterface(layout.get(), kLayoutControlDataIID);
       },
       false},
      {"no page hierarchy",
       [](const UIDRef& document, const UIDRef& page) {
         host::RemoveInterface(page, kHierarchyIID);
       },
       false},
      {"no page geometry",
       [](const UIDRef& document, const UIDRef& page) {
         host::RemoveInterface(page, kGeometryIID);
       },
       false},
      {"no layer utilities and no layer list",
       [](const UIDRef& document, const UIDRef& page) {
         // Both have to go: with only the utilities missing, the layer list would still supply a
         // layer.
         host::MakeUtilityMissing(kLayerUtilsIID);
         host::RemoveInterface(document, kLayerListIID);
       },
       false},
      {"no page-item utilities for the empty frame",
       [](const UIDRef&, const UIDRef&) { host::MakeUtilityMissing(kPageItemUtilsIID); }, false},
      {"a file that is not there", [](const UIDRef&, const UIDRef&) {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh document for each case keeps an interface removed in one row from deciding the next.
    // The framework's own SetUp and TearDown calls still pair up around the loop.
    TearDown();
    SetUp();
    // Taken before the fault, so a new row's fault must not itself alter the description.
    const std::string before = host::DescribeDocument(fDoc.document);
    c.fault(fDoc.document, UIDRef(fDoc.document.GetDataBase(), fSecondPage));
    // An empty IDFile normally yields the empty frame, so in those rows only the fault can prevent
    // it. A named file that does not exist is different: it yields no frame at all.
    const IDFile file = c.missingFile ? IDFile(PMString((FileRootPath() + "/gone.png").c_str())) : IDFile();
    EXPECT_FALSE(PlaceMediaFileInFrame(file, PMString("m-9"), PMPoint(10, 10)).IsValid());
    EXPECT_EQ(host::DescribeDocument(fDoc.document), before);
  }
}

TEST_F(MediaPlacementTest, WithoutADocumentNothingIsMade) {
  InterfacePtr<IDocumentUtils> docs(UtilsBoss::QueryUtils<IDocumentUtils>());
  ASSERT_EQ(docs->CloseDocument(fDoc.document), kSuccess);
  fDoc = host::TestDocument();
  // Cleared after the close, so that only commands from the two placements could appear in the
  // final check.
  host::GetJournal().Clear();
  EXPECT_FALSE(PlaceMediaFileInFrame(IDFile(), PMString("m-1"), PMPoint(10, 10)).IsValid());
  EXPECT_FALSE(PlaceFileInFrame(IDFile(), PMPoint(10, 10)).IsValid());
  EXPECT_TRUE(host::GetJournal().OfKind(host::JournalKind::kCommand).empty());
}

}  // namespace
