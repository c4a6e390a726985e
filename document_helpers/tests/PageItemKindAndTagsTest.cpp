// Item kinds of page items, direct reading and writing of their tags, and the queries built on
// them: server id, group id and the frame item that starts a text thread.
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
#include "document_helpers/PageItemKind.h"
#include "document_helpers/PageItemTags.h"
#include "document_helpers/TextFrameLinks.h"
#include "host/Faults.h"
#include "host/Journal.h"
#include "document_helpers/tests/TagObserver.h"

namespace {

class PageItemKindAndTagsTest : public host::HostTest {
 protected:
  void SetUp() override {
    host::HostTest::SetUp();
    const host::TestDocument made = host::NewTestDocument("Kinds");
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
  const UIDRef path = items->CreatePath(fLayer, Triangle(), kFalse);
  const UIDRef emptyFrame = items->CreateGraphicFrame(fLayer, box);
  const UIDRef imageFrame = items->CreateGraphicFrame(fLayer, box);
  const UIDRef image = items->PlaceImage(imageFrame, ImageFile());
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
  EXPECT_EQ(GetPageItemTag(frame, "QuorvaneID"), GetPageItemTag(frame, "NeverSet"));
  EXPECT_TRUE(GetPageItemTag(frame, "QuorvaneID").IsEmpty());
}

TEST_F(PageItemKindAndTagsTest, WritesNoCommand) {
  const UIDRef frame = Items()->CreateGraphicFrame(fLayer, PMRect(0, 0, 50, 50));
  const size_t commands = host::GetJournal().OfKind(host::JournalKind::kCommand).size();
  SetPageItemTag(frame, "FlowName", "A");
  EXPECT_EQ(host::GetJournal().OfKind(host::JournalKind::kCommand).size(), commands);
  EXPECT_EQ(GetPageItemTag(frame, "FlowName"), PMString("A"));
}

TEST_F(PageItemKindAndTagsTest, DocumentsAndPagesCarryTagsToo) {
  SetPageItemTag(fDoc, "QuorvaneID", "doc-1");
  SetPageItemTag(fPage, "QuorvaneID", "page-1");
  EXPECT_EQ(GetPageItemTag(fDoc, "QuorvaneID"), PMString("doc-1"));
  EXPECT_EQ(GetPageItemTag(fPage, "QuorvaneID"), PMString("page-1"));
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
  EXPECT_EQ(held->GetTag("QuorvaneID"), PMString("kept"));
  // A layer has no tag store at all.
  InterfacePtr<ILayerList> layers(fDoc, kLayerListIID);
  const UIDRef layer(fDoc.GetDataBase(), layers->GetNthLayerUID(0));
  SetPageItemTag(layer, "QuorvaneID", "x");
  EXPECT_EQ(GetPageItemTag(layer, "QuorvaneID"), PMString(""));
  SetPageItemTag(UIDRef(), "QuorvaneID", "x");
  EXPECT_EQ(GetPageItemTag(UIDRef(), "QuorvaneID"), PMString(""));
}

TEST_F(PageItemKindAndTagsTest, ServerIdIsTheQuorvaneIdTagWrittenInsideATransaction) {
  const UIDRef frame = Items()->CreateGraphicFrame(fLayer, PMRect(0, 0, 50, 50));
  EXPECT_EQ(GetPageItemServerId(frame), PMString(""));
  {
    TagWatch watch({frame});
    SetPageItemServerId(frame, "item-7");
    const std::vector<HeardTag> heard = watch.Regular(kSetTagChange.Get());
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].transactionDepth, 1);  // the write ran inside the transaction
    EXPECT_EQ(heard[0].tags, "QuorvaneID=item-7;");
  }
  EXPECT_EQ(fDoc.GetDataBase()->GetTransactionDepth(), 0);
  EXPECT_EQ(GetPageItemServerId(frame), PMString("item-7"));
  EXPECT_EQ(GetPageItemTag(frame, "QuorvaneID"), PMString("item-7"));
  SetPageItemTag(frame, "QuorvaneID", "item-8");
  EXPECT_EQ(GetPageItemServerId(frame), PMString("item-8"));

  // Without a tag store nothing is written and no transaction is left open.
  InterfacePtr<ITagStore> held(frame, kTagStoreIID);
  host::RemoveInterface(frame, kTagStoreIID);
  SetPageItemServerId(frame, "lost");
  EXPECT_EQ(GetPageItemServerId(frame), PMString(""));
  EXPECT_EQ(held->GetTag("QuorvaneID"), PMString("item-8"));
  EXPECT_EQ(fDoc.GetDataBase()->GetTransactionDepth(), 0);
  SetPageItemServerId(UIDRef(), "x");
  EXPECT_EQ(GetPageItemServerId(UIDRef()), PMString(""));
}

TEST_F(PageItemKindAndTagsTest, GroupIdIsThePathOfGroupsOrTheGroupItself) {
  InterfacePtr<IPageItemUtils> items = Items();
  const UIDRef inner1 = items->CreateRectangle(fLayer, PMRect(0, 0, 10, 10));
  const UIDRef inner2 = items->CreateEllipse(fLayer, PMRect(20, 0, 30, 10));
  const UIDRef outer = items->CreateRectangle(fLayer, PMRect(40, 0, 50, 10));
  const UIDRef loose = items->CreateRectangle(fLayer, PMRect(60, 0, 70, 10));
  const UIDRef lone1 = items->CreateRectangle(fLayer, PMRect(80, 0, 90, 10));
  const UIDRef lone2 = items->CreateRectangle(fLayer, PMRect(100, 0, 110, 10));
  UIDList innerMembers(fDoc.GetDataBase());
  innerMembers.Append(inner1.GetUID());
  innerMembers.Append(inner2.GetUID());
  const UIDRef innerGroup = items->Group(innerMembers);
  ASSERT_TRUE(innerGroup.IsValid());
  UIDList outerMembers(fDoc.GetDataBase());
  outerMembers.Append(innerGroup.GetUID());
  outerMembers.Append(outer.GetUID());
  const UIDRef outerGroup = items->Group(outerMembers);
  ASSERT_TRUE(outerGroup.IsValid());
  UIDList loneMembers(fDoc.GetDataBase());
  loneMembers.Append(lone1.GetUID());
  loneMembers.Append(lone2.GetUID());
  const UIDRef loneGroup = items->Group(loneMembers);
  ASSERT_TRUE(loneGroup.IsValid());
  const std::string outerId = std::to_string(outerGroup.GetUID().Get());

  struct Row {
    const char* what;
    UIDRef item;
    std::string groupId;
  };
  const Row rows[] = {
      {"member of a group inside a group", inner1, outerId + "/" + std::to_string(innerGroup.GetUID().Get())},
      {"group inside a group", innerGroup, outerId},
      {"member of the outer group", outer, outerId},
      {"group in no other group", outerGroup, outerId},
      {"member of a lone group", lone2, std::to_string(loneGroup.GetUID().Get())},
      {"item outside any group", loose, ""},
      {"page", fPage, ""},
      {"null reference", UIDRef(), ""},
  };
  for (const Row& row : rows) EXPECT_EQ(GetPageItemGroupId(row.item).GetUTF8String(), row.groupId) << row.what;

  // Without a hierarchy the item has no group id.
  host::RemoveInterface(inner2, kHierarchyIID);
  EXPECT_EQ(GetPageItemGroupId(inner2), PMString(""));
}

TEST_F(PageItemKindAndTagsTest, ContainingPageItemIsTheFrameItemOfTheThreadsFirstFrame) {
  InterfacePtr<IPageItemUtils> items = Items();
  const UIDRef first = items->CreateTextFrame(fLayer, PMRect(0, 0, 100, 50));
  const UIDRef second = items->CreateTextFrame(fLayer, PMRect(0, 100, 100, 150));
  const UIDRef third = items->CreateTextFrame(fLayer, PMRect(0, 200, 100, 250));
  const UIDRef alone = items->CreateTextFrame(fLayer, PMRect(200, 0, 300, 50));
  const UIDRef graphic = items->CreateGraphicFrame(fLayer, PMRect(200, 100, 300, 150));
  const UIDRef rectangle = items->CreateRectangle(fLayer, PMRect(200, 200, 300, 250));
  LinkTextFrames(first, second);
  LinkTextFrames(second, third);

  struct Row {
    const char* what;
    UIDRef item;
    UIDRef containing;
  };
  const Row rows[] = {
      {"first frame of the thread", first, first},
      {"second frame", second, first},
      {"third frame", third, first},
      {"frame alone in its thread", alone, alone},
      {"graphic frame without text", graphic, UIDRef()},
      {"no frame", rectangle, UIDRef()},
      {"null reference", UIDRef(), UIDRef()},
  };
  for (const Row& row : rows) {
    const UIDRef found = FindContainingPageItem(row.item);
    EXPECT_EQ(found.GetUID(), row.containing.GetUID()) << row.what;
    EXPECT_EQ(found.IsValid(), row.containing.IsValid()) << row.what;
  }
}

}  // namespace
