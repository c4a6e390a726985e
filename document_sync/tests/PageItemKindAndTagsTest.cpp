// Item kinds of page items, and direct reading and writing of their tags.
#include <gtest/gtest.h>

#include <string>

#include "HostIds.h"
#include "HostTest.h"
#include "TestSupport.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "IHierarchy.h"
#include "ILayer.h"
#include "IPageItem.h"
#include "ISpread.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "document_sync/PageItemKind.h"
#include "document_sync/PageItemTags.h"
#include "host/Faults.h"
#include "host/Journal.h"

namespace {

// Checks the kind name that GetPageItemKind gives for items on a fresh page, and the string tags
// that SetPageItemTag and GetPageItemTag write and read on them. SetUp builds a new document for
// each test and keeps references to the document, its layer and its page, which the tests use as
// parents for new items or as tag targets. Kinds are compared as plain strings, with an empty
// string for anything that has no kind. Tag tests write through the helpers and mostly read back
// the same way, going to the tag store itself where a helper's answer alone would prove too
// little.
class PageItemKindAndTagsTest : public host::HostTest {
 protected:
  void SetUp() override {
    host::HostTest::SetUp();
    const host::TestDocument made = host::NewTestDocument("Kinds");
    // A fatal failure here makes GoogleTest skip the test body, so no test runs on invalid
    // references.
    ASSERT_TRUE(made.document.IsValid());
    fDoc = made.document;
    fLayer = made.layer;
    fPage = made.page;
  }
  static InterfacePtr<IPageItemUtils> Items() {
    return InterfacePtr<IPageItemUtils>(UtilsBoss::QueryUtils<IPageItemUtils>());
  }
  static K2Vector<PMPathPoint> Triangle() {
    K2Vector<PMPathPoint> points;
    for (const PMPoint& p : {PMPoint(100, 100), PMPoint(200, 100), PMPoint(150, 200)}) {
      PMPathPoint point;
      // Both direction handles sit on the anchor, which makes the segments straight.
      point.left = point.anchor = point.right = p;
      points.push_back(point);
    }
    return points;
  }
  // A file that the image placing reads as a 100 x 100 image.
  IDFile ImageFile() const {
    return IDFile(PMString(host::WriteImageFile(FileRootPath() + "/picture.dat", host::TestImage::kNoImage)));
  }

  UIDRef fDoc;
  UIDRef fLayer;
  UIDRef fPage;
};

TEST_F(PageItemKindAndTagsTest, KindFollowsFrameTypeThenShape) {
  InterfacePtr<IPageItemUtils> items = Items();
  const PMRect box(100, 100, 200, 200);
  const UIDRef rectangle = items->CreateRectangle(fLayer, box);
  const UIDRef ellipse = items->CreateEllipse(fLayer, box);
  const UIDRef line = items->CreateLine(fLayer, PMPoint(10, 10), PMPoint(90, 90));
  const UIDRef polygon = items->CreatePolygon(fLayer, Triangle());
  // Takes the same three points as the polygon, so the expected kind cannot come from the points
  // alone.
  const UIDRef path = items->CreatePath(fLayer, Triangle(), kFalse);
  // Has the same box as the plain rectangle above, yet expects P_EmptyImageFrame: being a graphic
  // frame counts before the rectangular shape.
  const UIDRef emptyFrame = items->CreateGraphicFrame(fLayer, box);
  const UIDRef imageFrame = items->CreateGraphicFrame(fLayer, box);
  const UIDRef image = items->PlaceImage(imageFrame, ImageFile());
  // An invalid reference also reads as "", the kind expected for the image, so without this check
  // a failed placement would pass unnoticed. The group below is checked for the same reason.
  ASSERT_TRUE(image.IsValid());
  const UIDRef textFrame = items->CreateTextFrame(fLayer, box);
  UIDList pair(fDoc.GetDataBase());
  pair.Append(rectangle.GetUID());
  pair.Append(ellipse.GetUID());
  const UIDRef group = items->Group(pair);
  ASSERT_TRUE(group.IsValid());

  struct Row {
    UIDRef item;
    const char* kind;
  };
  // Kinds are read after grouping, so the rectangle and ellipse must keep theirs as members of a
  // group.
  const Row rows[] = {
      {textFrame, "P_TextFrame"},        {imageFrame, "P_ImageFrame"}, {emptyFrame, "P_EmptyImageFrame"},
      {rectangle, "P_Rectangle"},        {ellipse, "P_Ellipse"},       {line, "P_Line"},
      {polygon, "P_Polygon"},            {path, "P_Path"},             {group, ""},
      {image, ""},                       {fPage, ""},                  {UIDRef(), ""},
  };
  for (const Row& row : rows)
    EXPECT_EQ(GetPageItemKind(row.item).GetUTF8String(), row.kind) << "item " << row.item.GetUID().Get();

  // The text column inside the text frame item is no page item kind of its own.
  InterfacePtr<IHierarchy> hierarchy(textFrame, kHierarchyIID);
  EXPECT_EQ(GetPageItemKind(UIDRef(fDoc.GetDataBase(), hierarchy->GetChildUID(0))), PMString(""));
}

TEST_F(PageItemKindAndTagsTest, TagsReadBackAndEmptyReadsLikeMissing) {
  const UIDRef frame = Items()->CreateGraphicFrame(fLayer, PMRect(0, 0, 50, 50));
  EXPECT_EQ(GetPageItemTag(frame, "QuorvaneID"), PMString(""));
  SetPageItemTag(frame, "QuorvaneID", "4711");
  SetPageItemTag(frame, "RenderingID", "r1");
  EXPECT_EQ(GetPageItemTag(frame, "QuorvaneID"), PMString("4711"));
  EXPECT_EQ(GetPageItemTag(frame, "RenderingID"), PMString("r1"));
  EXPECT_EQ(GetPageItemTag(frame, "quorvaneid"), PMString(""));  // keys count case

  SetPageItemTag(frame, "QuorvaneID", "");
  // Writing an empty value must leave the key indistinguishable from one that was never written.
  EXPECT_EQ(GetPageItemTag(frame, "QuorvaneID"), GetPageItemTag(frame, "NeverSet"));
  EXPECT_TRUE(GetPageItemTag(frame, "QuorvaneID").IsEmpty());
}

TEST_F(PageItemKindAndTagsTest, WritesNoCommand) {
  const UIDRef frame = Items()->CreateGraphicFrame(fLayer, PMRect(0, 0, 50, 50));
  // Counted after the frame exists, so that commands logged by creating it cannot affect the
  // comparison.
  const size_t commands = host::GetJournal().OfKind(host::JournalKind::kCommand).size();
  SetPageItemTag(frame, "FlowName", "A");
  EXPECT_EQ(host::GetJournal().OfKind(host::JournalKind::kCommand).size(), commands);
  // Shows that the tag was really written; a call that did nothing would also leave the command
  // count unchanged.
  EXPECT_EQ(GetPageItemTag(frame, "FlowName"), PMString("A"));
}

TEST_F(PageItemKindAndTagsTest, DocumentsAndPagesCarryTagsToo) {
  SetPageItemTag(fDoc, "QuorvaneID", "doc-1");
  // The same key with another value shows that document and page keep separate tags.
  SetPageItemTag(fPage, "QuorvaneID", "page-1");
  EXPECT_EQ(GetPageItemTag(fDoc, "QuorvaneID"), PMString("doc-1"));
  EXPECT_EQ(GetPageItemTag(fPage, "QuorvaneID"), PMString("page-1"));
  // Reading the store directly shows that the helper passes the key and value on unchanged.
  InterfacePtr<ITagStore> store(fDoc, kTagStoreIID);
  EXPECT_EQ(store->GetTag("QuorvaneID"), PMString("doc-1"));
}

TEST_F(PageItemKindAndTagsTest, ObjectWithoutTagStoreReadsEmptyAndIsNotWritten) {
  const UIDRef frame = Items()->CreateGraphicFrame(fLayer, PMRect(0, 0, 50, 50));
  SetPageItemTag(frame, "QuorvaneID", "kept");
  InterfacePtr<ITagStore> held(frame, kTagStoreIID);  // taken before the store goes missing
  host::RemoveInterface(frame, kTagStoreIID);
  EXPECT_EQ(GetPageItemTag(frame, "QuorvaneID"), PMString(""));
  SetPageItemTag(frame, "QuorvaneID", "lost");  // nothing to write to
  // The helper can no longer see the store, so only the interface held from before can show that
  // "lost" did not replace "kept".
  EXPECT_EQ(held->GetTag("QuorvaneID"), PMString("kept"));
  // A layer has no tag store at all.
  InterfacePtr<ILayerList> layers(fDoc, kLayerListIID);
  const UIDRef layer(fDoc.GetDataBase(), layers->GetNthLayerUID(0));
  SetPageItemTag(layer, "QuorvaneID", "x");
  EXPECT_EQ(GetPageItemTag(layer, "QuorvaneID"), PMString(""));
  // An invalid reference must be accepted by both calls: the write has no effect and the read
  // gives an empty string.
  SetPageItemTag(UIDRef(), "QuorvaneID", "x");
  EXPECT_EQ(GetPageItemTag(UIDRef(), "QuorvaneID"), PMString(""));
}

}  // namespace
