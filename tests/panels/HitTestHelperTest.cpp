// The page item under a drop point: content climbs to its frame, groups are answered whole by the
// item finder and entered by the page-item finder, empty places and spreads other than the
// current one, and the front view's hit test.
#include <gtest/gtest.h>

#include <string>

#include "HostIds.h"
#include "IControlView.h"
#include "IDocument.h"
#include "IPageItem.h"
#include "ISession.h"
#include "InterfacePtr.h"
#include "TestImages.h"
#include "TestSupport.h"
#include "UtilsBoss.h"
#include "host/Faults.h"
#include "drag_and_drop/HitTestHelper.h"
#include "tests/FolionetTest.h"

namespace {

// Two spreads of one 600 x 800 page; the first page lies at (-300, 0)-(300, 800) on the
// pasteboard, the second at (-300, 836)-(300, 1636); items are made in spread coordinates
// (pasteboard y = spread y + 400 on the first spread, + 1236 on the second).
class HitTestHelperTest : public FolionetTest {
 protected:
  void SetUp() override {
    FolionetTest::SetUp();
    fDoc = host::NewTestDocument("Drops", 2).document;
    ASSERT_TRUE(fDoc.IsValid());
    InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
    const UIDRef layer = host::SpreadLayerOf(fDoc, 0, 0);
    fImageFrame = items->CreateGraphicFrame(layer, PMRect(-200, -300, -100, -200));  // pb (-200,100)-(-100,200)
    const std::string png = host::WriteBytes(FileRootPath() + "/a.png", host::EncodePng(50, 50, {200, 0, 0}));
    fImage = items->PlaceImage(fImageFrame, IDFile(PMString(png.c_str())));
    fText = items->CreateTextFrame(layer, PMRect(0, -300, 200, -100));  // pb (0,100)-(200,300)
    fRect = items->CreateRectangle(layer, PMRect(-200, 0, -150, 50));    // pb (-200,400)-(-150,450)
    fFrame = items->CreateGraphicFrame(layer, PMRect(-100, 0, -50, 50)); // pb (-100,400)-(-50,450)
    UIDList members(fRect);
    members.Append(fFrame.GetUID());
    fGroup = items->Group(members);
    fOther = items->CreateTextFrame(host::SpreadLayerOf(fDoc, 1, 0), PMRect(0, 0, 100, 100));  // pb (0,1236)-(100,1336)
    for (const UIDRef& item : {fImageFrame, fImage, fText, fRect, fFrame, fGroup, fOther}) ASSERT_TRUE(item.IsValid());
    fHitTest.reset(HitTestHelper::QueryFrontViewHitTest());
    ASSERT_TRUE(fHitTest);
  }
  void TearDown() override {
    fHitTest.reset();
    FolionetTest::TearDown();
  }

  UIDRef PageItemAt(const PMPoint& point) const {
    InterfacePtr<IGraphicFrameData> frame(HitTestHelper().FindPageItemAtPoint(fHitTest.get(), point));
    return frame ? ::GetUIDRef(frame) : kInvalidUIDRef;
  }
  UIDRef HitItemAt(const PMPoint& point) const {
    InterfacePtr<IGeometry> item(HitTestHelper().FindHitItemAtPoint(fHitTest.get(), point));
    return item ? ::GetUIDRef(item) : kInvalidUIDRef;
  }

  UIDRef fDoc, fImageFrame, fImage, fText, fRect, fFrame, fGroup, fOther;
  InterfacePtr<ILayoutHitTest> fHitTest;
};

TEST_F(HitTestHelperTest, FindersAnswerTheFrameUnderThePointAndTheItemAsHit) {
  struct Case {
    const char* what;
    PMPoint point;
    UIDRef pageItem;  // FindPageItemAtPoint
    UIDRef hitItem;   // FindHitItemAtPoint
  };
  const Case cases[] = {
      {"an image climbs to its frame", PMPoint(-190, 110), fImageFrame, fImageFrame},
      {"a text frame's content climbs to the frame item", PMPoint(100, 200), fText, fText},
      {"a group member is found inside; the item finder answers the group", PMPoint(-175, 425), fRect, fGroup},
      {"an empty frame in a group", PMPoint(-75, 425), fFrame, fGroup},
      {"between a group's members: no frame up from the group", PMPoint(-125, 425), kInvalidUIDRef, fGroup},
      {"empty page", PMPoint(0, 600), kInvalidUIDRef, kInvalidUIDRef},
      {"empty pasteboard of the current spread", PMPoint(-600, 400), kInvalidUIDRef, kInvalidUIDRef},
      {"a spread other than the current one", PMPoint(50, 1300), fOther, fOther},
      {"no spread at all", PMPoint(0, 5000), kInvalidUIDRef, kInvalidUIDRef},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PageItemAt(c.point), c.pageItem);
    EXPECT_EQ(HitItemAt(c.point), c.hitItem);
  }
  // The group found whole passes the group test that the item drop applies.
  InterfacePtr<IPageItemTypeUtils> types(UtilsBoss::QueryUtils<IPageItemTypeUtils>());
  EXPECT_TRUE(types->IsGroup(HitItemAt(PMPoint(-175, 425))));
  // Without a hit-test interface both find nothing.
  EXPECT_EQ(HitTestHelper().FindPageItemAtPoint(nullptr, PMPoint(-175, 425)), nullptr);
  EXPECT_EQ(HitTestHelper().FindHitItemAtPoint(nullptr, PMPoint(-175, 425)), nullptr);
}

TEST_F(HitTestHelperTest, ClimbingStopsAtTheFirstFrameAndFindsNothingWithoutOne) {
  HitTestHelper helper;
  InterfacePtr<IGeometry> image(fImage, kGeometryIID);
  InterfacePtr<IGraphicFrameData> frame(helper.ClimbToPageItem(image));
  ASSERT_TRUE(frame);
  EXPECT_EQ(::GetUIDRef(frame), fImageFrame);
  // A frame answers itself.
  InterfacePtr<IGeometry> rect(fRect, kGeometryIID);
  InterfacePtr<IGraphicFrameData> itself(helper.ClimbToPageItem(rect));
  ASSERT_TRUE(itself);
  EXPECT_EQ(::GetUIDRef(itself), fRect);
  // A group and an object without hierarchy have no frame above them; nor has null.
  InterfacePtr<IGeometry> group(fGroup, kGeometryIID);
  EXPECT_EQ(helper.ClimbToPageItem(group), nullptr);
  InterfacePtr<IDocument> document(fDoc, kDocumentIID);
  EXPECT_EQ(helper.ClimbToPageItem(document), nullptr);
  EXPECT_EQ(helper.ClimbToPageItem(nullptr), nullptr);
  // Without the frame's own frame interface the image climbs past it and finds nothing.
  frame.reset();
  host::RemoveInterface(fImageFrame, kGraphicFrameDataIID);
  EXPECT_EQ(helper.ClimbToPageItem(image), nullptr);
  EXPECT_EQ(PageItemAt(PMPoint(-190, 110)), kInvalidUIDRef);
}

TEST_F(HitTestHelperTest, AFrontViewWithoutAHitTestGivesNone) {
  IControlView* view = GetExecutionContextSession()->GetActiveContext()->GetContextView();
  ASSERT_TRUE(view);
  host::RemoveInterface(view, kLayoutHitTestIID);
  InterfacePtr<ILayoutHitTest> without(HitTestHelper::QueryFrontViewHitTest());
  EXPECT_FALSE(without);
}

}  // namespace
