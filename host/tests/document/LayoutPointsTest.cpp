// Points of the layout view: the hit test (innermost objects and top-level items, layers top
// first, hidden layers passed over), the spread under a point, view points and pasteboard points,
// and the command that makes a spread current.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CmdUtils.h"
#include "HostIds.h"
#include "HostTest.h"
#include "IControlView.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "IGeometry.h"
#include "ILayer.h"
#include "ILayoutHitTest.h"
#include "IPageItem.h"
#include "ISession.h"
#include "ISpread.h"
#include "InterfacePtr.h"
#include "TestImages.h"
#include "TestSupport.h"
#include "UtilsBoss.h"
#include "host/Faults.h"
#include "host/Journal.h"

namespace {

// Two spreads of one 600 x 800 page each: the first page lies at (-300, 0)-(300, 800) on the
// pasteboard, the second at (-300, 836)-(300, 1636). Items are made in spread coordinates (the
// page's centre is the spread's origin), so pasteboard y = spread y + 400 on the first spread.
class LayoutPointsTest : public host::HostTest {
 protected:
  // Builds one scene for all the tests. Creation order matters: later items lie in front of
  // earlier ones on the same layer, and groups can be made only after their members. The asserts
  // stop a test before its body runs if the scene is incomplete.
  void SetUp() override {
    HostTest::SetUp();
    fItems.reset(UtilsBoss::QueryUtils<IPageItemUtils>());
    const host::TestDocument made = host::NewTestDocument("Points", 2);
    fDoc = made.document;
    ASSERT_TRUE(fDoc.IsValid());
    IDataBase* db = fDoc.GetDataBase();
    InterfacePtr<ISpreadList> spreads(fDoc, kSpreadListIID);
    fSpread1 = UIDRef(db, spreads->GetNthSpreadUID(0));
    fSpread2 = UIDRef(db, spreads->GetNthSpreadUID(1));
    InterfacePtr<IPageList> pages(fDoc, kPageListIID);
    fPage1 = pages->GetNthPageUID(0);
    fPage2 = pages->GetNthPageUID(1);

    const UIDRef layer1 = host::SpreadLayerOf(fDoc, 0, 0);
    fImageFrame = Items()->CreateGraphicFrame(layer1, PMRect(-200, -300, -100, -200));  // pb (-200,100)-(-100,200)
    // The image has 400 pixels a side and the frame is 100 wide, so that part of the image falls
    // outside the frame. The hit test relies on this and checks it first.
    const std::string png = host::WriteBytes(FileRootPath() + "/big.png", host::EncodePng(400, 400, {10, 20, 30}));
    fImage = Items()->PlaceImage(fImageFrame, IDFile(PMString(png.c_str())));
    fText = Items()->CreateTextFrame(layer1, PMRect(0, -300, 200, -100));          // pb (0,100)-(200,300)
    // The text frame's content is an object of its own, and the hit test answers that one as
    // innermost while the frame is the top-level item.
    fTextColumn = UIDRef(db, InterfacePtr<IGraphicFrameData>(fText, kGraphicFrameDataIID)->GetTextContentUID());
    fR1 = Items()->CreateRectangle(layer1, PMRect(-200, 0, -150, 50));              // pb (-200,400)-(-150,450)
    fR2 = Items()->CreateRectangle(layer1, PMRect(-100, 0, -50, 50));               // pb (-100,400)-(-50,450)
    fEmptyFrame = Items()->CreateGraphicFrame(layer1, PMRect(-130, 10, -120, 20));   // pb (-130,410)-(-120,420)
    // The inner group must exist before the outer one can take it in. On the pasteboard the inner
    // group spans (-130,400)-(-50,450) and the outer one (-200,400)-(-50,450), so both have gaps
    // that no member covers.
    fInner = Items()->Group(ListOf(fR2, fEmptyFrame));
    fGroup = Items()->Group(ListOf(fR1, fInner));
    // Made after the text frame and overlapping it in (150,250)-(200,300), which gives a spot
    // where the order from front to back decides.
    fOnTop = Items()->CreateRectangle(layer1, PMRect(150, -150, 250, -50));         // pb (150,250)-(250,350)
    fOnSpread2 = Items()->CreateRectangle(host::SpreadLayerOf(fDoc, 1, 0), PMRect(0, 0, 100, 100));  // pb (0,1236)-(100,1336)

    // A hidden layer above the first, with a rectangle over the text frame.
    InterfacePtr<ICommand> newLayer(CmdUtils::CreateCommand(kNewLayerCmdBoss));
    InterfacePtr<INewLayerCmdData>(newLayer, kNewLayerCmdDataIID)->Set(fDoc, "Hidden", kFalse, kFalse);
    ASSERT_EQ(CmdUtils::ProcessCommand(newLayer), kSuccess);
    InterfacePtr<ILayerList> layers(fDoc, kLayerListIID);
    // The layer's position is looked up by name, so the scene does not depend on where the command
    // inserts a new layer.
    const UIDRef hiddenLayer = host::SpreadLayerOf(fDoc, 0, layers->GetLayerIndex(layers->FindByName("Hidden")));
    fHidden = Items()->CreateRectangle(hiddenLayer, PMRect(0, -300, 200, -100));
    // An invalid reference here would equal kInvalidUIDRef, and a hit test that finds nothing
    // would then pass for a hit on that item.
    for (const UIDRef& item : {fImageFrame, fImage, fText, fTextColumn, fR1, fR2, fEmptyFrame, fInner, fGroup, fOnTop,
                               fOnSpread2, fHidden})
      ASSERT_TRUE(item.IsValid());
  }

  // Lends the pointer; the fixture keeps the reference.
  IPageItemUtils* Items() const { return fItems.get(); }
  // Just the UID of the second item is added, so both items must belong to the same database.
  static UIDList ListOf(const UIDRef& a, const UIDRef& b) {
    UIDList list(a);
    list.Append(b.GetUID());
    return list;
  }
  // Asks the active context each time, so the answer follows whichever document is in front.
  static IControlView* FrontView() { return GetExecutionContextSession()->GetActiveContext()->GetContextView(); }

  // The object that the front view's hit test answers for the point and kind, kInvalidUIDRef for none.
  static UIDRef Hit(const PMPoint& point, int32 kind, PMIID interfaceID = kGeometryIID) {
    InterfacePtr<ILayoutHitTest> hitTest(FrontView(), kLayoutHitTestIID);
    EXPECT_TRUE(hitTest);
    if (!hitTest) return kInvalidUIDRef;
    InterfacePtr<IPMUnknown> object(hitTest->QueryHitObject(point, kind, interfaceID, 2));
    return object ? ::GetUIDRef(object) : kInvalidUIDRef;
  }
  UIDRef CurrentSpread() const {
    InterfacePtr<ILayoutControlData> layout(FrontView(), kLayoutControlDataIID);
    return layout->GetSpreadRef();
  }
  // Runs the command on the front view's layout but always names the fixture's document, so the
  // two disagree once another document is in front. Passing false for withLayout leaves the layout
  // null, for the refusal test.
  ErrorCode SetSpread(const UIDRef& spread, bool withLayout = true) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetSpreadCmdBoss));
    InterfacePtr<ILayoutControlData> layout(FrontView(), kLayoutControlDataIID);
    InterfacePtr<ILayoutCmdData>(command, kLayoutCmdDataIID)->Set(fDoc, withLayout ? layout.get() : nullptr);
    command->SetItemList(UIDList(spread));
    return CmdUtils::ProcessCommand(command);
  }

  // Lets go of the utilities before the base class tears down.
  void TearDown() override {
    fItems.reset();
    HostTest::TearDown();
  }

  InterfacePtr<IPageItemUtils> fItems;
  UIDRef fDoc, fSpread1, fSpread2;
  UID fPage1, fPage2;
  UIDRef fImageFrame, fImage, fText, fTextColumn, fR1, fR2, fEmptyFrame, fInner, fGroup, fOnTop, fOnSpread2, fHidden;
};

TEST_F(LayoutPointsTest, TheHitTestAnswersTheInnermostObjectOrTheTopLevelItemUnderThePoint) {
  InterfacePtr<IGeometry> image(fImage, kGeometryIID);
  const PMRect imageBounds = image->GetBoundsInPasteboard();
  // Guards the next case: without an image that reaches past the frame, finding nothing there
  // would prove nothing.
  ASSERT_GT(imageBounds.Right(), -100);  // the image reaches beyond its frame's right edge
  // 50 to the right of the frame's edge at x = -100, yet within the image's bounds, as the next
  // assertion confirms.
  const PMPoint outsideTheFrame(-50, 150);
  ASSERT_TRUE(imageBounds.Left() <= -50 && imageBounds.Right() >= -50 && imageBounds.Top() <= 150 &&
              imageBounds.Bottom() >= 150);

  struct Case {
    const char* what;
    PMPoint point;
    UIDRef innermost;
    UIDRef topLevel;
  };
  // The gaps in numbers: x = -140 lies between the first rectangle, ending at -150, and the nested
  // group, starting at -130. x = -110 lies between the empty frame, ending at -120, and the second
  // rectangle, starting at -100. In both cases the top-level item is the outer group.
  const std::vector<Case> cases = {
      {"an image frame's image", PMPoint(-150, 150), fImage, fImageFrame},
      {"the image beyond its frame: nothing", outsideTheFrame, kInvalidUIDRef, kInvalidUIDRef},
      {"a text frame's text frame, under a hidden layer's item", PMPoint(50, 200), fTextColumn, fText},
      {"the frontmost of two overlapping items", PMPoint(175, 275), fOnTop, fOnTop},
      {"a group's member", PMPoint(-175, 425), fR1, fGroup},
      {"a nested group's member", PMPoint(-75, 425), fR2, fGroup},
      {"an empty frame in a nested group", PMPoint(-125, 415), fEmptyFrame, fGroup},
      {"a gap between a group's members: the group", PMPoint(-140, 440), fGroup, fGroup},
      {"a gap inside a nested group: the nested group", PMPoint(-110, 430), fInner, fGroup},
      {"empty page", PMPoint(0, 600), kInvalidUIDRef, kInvalidUIDRef},
      {"empty pasteboard beside the page", PMPoint(-500, 100), kInvalidUIDRef, kInvalidUIDRef},
      {"an item of the second spread", PMPoint(50, 1300), fOnSpread2, fOnSpread2},
      {"between the spreads", PMPoint(50, 818), kInvalidUIDRef, kInvalidUIDRef},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Hit(c.point, ILayoutHitTest::kInnermostObjectHit), c.innermost);
    EXPECT_EQ(Hit(c.point, ILayoutHitTest::kTopLevelItemHit), c.topLevel);
  }
  // Another hit kind answers nothing; an interface the object lacks answers nothing.
  EXPECT_FALSE(Hit(PMPoint(-175, 425), 4711).IsValid());
  EXPECT_EQ(Hit(PMPoint(-175, 425), ILayoutHitTest::kInnermostObjectHit, kGraphicFrameDataIID), fR1);
  // The image is the innermost object but lacks this interface. The search does not go on to the
  // frame around it, which has one.
  EXPECT_FALSE(Hit(PMPoint(-150, 150), ILayoutHitTest::kInnermostObjectHit, kGraphicFrameDataIID).IsValid());
  // A removed interface is not answered either.
  host::RemoveInterface(fR1, kGeometryIID);
  // Without its geometry the rectangle cannot be hit, and the group does not answer in its place.
  // This comes last because the removal alters the scene.
  EXPECT_FALSE(Hit(PMPoint(-175, 425), ILayoutHitTest::kInnermostObjectHit).IsValid());
}

TEST_F(LayoutPointsTest, TheSpreadUnderAPointReachesHalfTheGapAndThePasteboardBesideThePages) {
  InterfacePtr<ISpreadUtils> spreads(UtilsBoss::QueryUtils<ISpreadUtils>());
  ASSERT_TRUE(spreads);
  struct Case {
    PMPoint point;
    UIDRef spread;
  };
  // The gap from 800 to 836 is split at 818, so 817 belongs to the first spread and 819 to the
  // second. The same 18 applies at the outer ends: 1655 is past 1636 + 18 and -19 is above 0 - 18.
  // Sideways the reach is one page width, 300 + 600 = 900.
  for (const Case& c : {Case{PMPoint(0, 0), fSpread1}, Case{PMPoint(-899, 400), fSpread1},
                        Case{PMPoint(-901, 400), kInvalidUIDRef}, Case{PMPoint(0, 817), fSpread1},
                        Case{PMPoint(0, 819), fSpread2}, Case{PMPoint(899, 1636), fSpread2},
                        Case{PMPoint(0, 1655), kInvalidUIDRef}, Case{PMPoint(0, -19), kInvalidUIDRef}}) {
    SCOPED_TRACE(testing::Message() << c.point.X() << "," << c.point.Y());
    EXPECT_EQ(spreads->GetSpreadAtPoint(FrontView(), c.point), c.spread);
  }
  EXPECT_FALSE(spreads->GetSpreadAtPoint(nullptr, PMPoint(0, 0)).IsValid());
}

TEST_F(LayoutPointsTest, ViewPointsCountFromTheCurrentPagesLeftTopCorner) {
  InterfacePtr<ILayoutViewUtils> utils(UtilsBoss::QueryUtils<ILayoutViewUtils>());
  ASSERT_TRUE(utils);
  EXPECT_EQ(CurrentSpread(), fSpread1);
  // The first page's corner is (-300, 0), so (10, 20) becomes (-290, 20). After the switch the
  // corner is (-300, 836), and the same view point gives y = 856.
  EXPECT_EQ(utils->ViewToPasteboard(FrontView(), PMPoint(10, 20)), PMPoint(-290, 20));
  ASSERT_EQ(SetSpread(fSpread2), kSuccess);
  EXPECT_EQ(utils->ViewToPasteboard(FrontView(), PMPoint(10, 20)), PMPoint(-290, 856));
  // The way back undoes the conversion, again from the current page's corner.
  EXPECT_EQ(utils->PasteboardToView(FrontView(), PMPoint(-290, 856)), PMPoint(10, 20));
  // No layout view: the point as it is.
  EXPECT_EQ(utils->ViewToPasteboard(nullptr, PMPoint(10, 20)), PMPoint(10, 20));
}

TEST_F(LayoutPointsTest, TheSetSpreadCommandMakesASpreadOfTheShownDocumentCurrent) {
  InterfacePtr<ILayoutControlData> layout(FrontView(), kLayoutControlDataIID);
  ASSERT_EQ(layout->GetPage(), fPage1);
  // Emptied so that the count below covers this one command.
  host::GetJournal().Clear();
  ASSERT_EQ(SetSpread(fSpread2), kSuccess);
  EXPECT_EQ(CurrentSpread(), fSpread2);
  // The page follows the spread, although the command is given the spread alone.
  EXPECT_EQ(layout->GetPage(), fPage2);
  EXPECT_EQ(host::GetJournal().OfClass(kSetSpreadCmdBoss).size(), 1u);
  // The current spread again: nothing changes.
  ASSERT_EQ(SetSpread(fSpread2), kSuccess);
  EXPECT_EQ(layout->GetPage(), fPage2);

  // Refused: no layout data, a master spread, a page item, a spread of another document.
  InterfacePtr<IMasterSpreadList> masters(fDoc, kMasterSpreadListIID);
  const UIDRef master(fDoc.GetDataBase(), masters->GetNthMasterSpreadUID(0));
  // The spread itself would be accepted, so the missing layout is the sole reason for the refusal.
  EXPECT_NE(SetSpread(fSpread1, false), kSuccess);
  EXPECT_NE(SetSpread(master), kSuccess);
  EXPECT_NE(SetSpread(fR1), kSuccess);
  // The new document's view becomes the front one, so SetSpread now pairs its layout with a spread
  // of the first document.
  const host::TestDocument other = host::NewTestDocument("Other", 1);  // now in front
  EXPECT_NE(SetSpread(fSpread1), kSuccess);
  // The refused command leaves the new document's own spread current.
  EXPECT_EQ(CurrentSpread(), other.spread);
}

}  // namespace
