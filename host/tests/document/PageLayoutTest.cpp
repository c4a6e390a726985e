// Page positions on a spread, page sizes through the page's geometry, page margins, ruler guides
// and page transitions: what the commands and utilities take and refuse, and what the document
// file keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "CmdUtils.h"
#include "HostIds.h"
#include "HostTest.h"
#include "IDocumentCommands.h"
#include "IGeometry.h"
#include "IPageItem.h"
#include "IPageLayout.h"
#include "ISpread.h"
#include "InterfacePtr.h"
#include "TestSupport.h"
#include "UtilsBoss.h"
#include "host/Documents.h"
#include "host/Journal.h"

namespace {

// A comparison with NaN is false, so a range check written as "refuse when below or above" would
// let it through. The tests therefore pass it wherever a measure is taken.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The command helpers return the error code instead of checking it, so the same helper serves for
// what is taken and for what must be refused.
class PageLayoutTest : public host::HostTest {
 protected:
  static UID Page(const UIDRef& doc, int32 index) { return InterfacePtr<IPageList>(doc, kPageListIID)->GetNthPageUID(index); }
  static UIDRef SpreadOf(const UIDRef& doc, int32 index) {
    return UIDRef(doc.GetDataBase(), InterfacePtr<ISpreadList>(doc, kSpreadListIID)->GetNthSpreadUID(index));
  }
  // The last four values of the command are fixed here; the guide test reads three of them back as
  // value1 to value3.
  static ErrorCode NewGuide(const UIDRef& layer, bool16 horizontal, PMReal position, UID page) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kNewGuideCmdBoss));
    InterfacePtr<INewGuideCmdData>(command, kNewGuideCmdDataIID)->Set(layer, horizontal, position, page, 1, 0.05, 6, 0);
    return CmdUtils::ProcessCommand(command);
  }
  // Works on one object of any kind, so a test can also hand in something that is no page and see
  // it refused.
  static ErrorCode SetMargins(const UIDRef& object, PMReal l, PMReal t, PMReal r, PMReal b) {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kSetPageMarginsCmdBoss));
    InterfacePtr<IMarginsCmdData>(command, kMarginsCmdDataIID)->SetMarginCmdData(l, t, r, b, 1);
    command->SetItemList(UIDList(object));
    return CmdUtils::ProcessCommand(command);
  }
  // The rectangle is only a holder for four distances in the order left, top, right, bottom, so
  // that they can be compared in one check.
  static PMRect MarginsOf(const UIDRef& page) {
    PMReal l, t, r, b;
    InterfacePtr<IMargins>(page, kMarginsIID)->GetMargins(&l, &t, &r, &b);
    return PMRect(l, t, r, b);
  }
};

TEST_F(PageLayoutTest, PagePositionsFollowThePlaceOnTheSpread) {
  InterfacePtr<IPageUtils> utils(UtilsBoss::QueryUtils<IPageUtils>());
  struct Case {
    int32 pagesPerSpread;
    std::vector<int32> positions;
  };
  // The expected values show the scheme: a lone page has 1, the leftmost of several 0, the
  // rightmost 2, and the middle one of three has 3, not 1.
  for (const Case& c : {Case{1, {1}}, Case{2, {0, 2}}, Case{3, {0, 3, 2}}}) {
    // As many pages as a spread takes, so the whole document is one spread and the page index is
    // also the place on it.
    const host::TestDocument made = host::NewTestDocument("P", c.pagesPerSpread, c.pagesPerSpread);
    for (int32 i = 0; i < c.pagesPerSpread; ++i)
      EXPECT_EQ(utils->GetPagePosition(UIDRef(made.document.GetDataBase(), Page(made.document, i))), c.positions[i])
          << c.pagesPerSpread << " pages, page " << i;
    // A spread is no page and has no position, which is answered with -1 instead of one of the
    // valid values.
    EXPECT_EQ(utils->GetPagePosition(made.spread), -1);
  }
  // A single page lies centred on its spread; of two, the left one ends at the centre.
  const host::TestDocument two = host::NewTestDocument("T", 2, 2, 600, 800);
  InterfacePtr<IPage> left(two.document.GetDataBase(), Page(two.document, 0), kPageIID);
  // The page is 600 wide and 800 high: it reaches from -600 to the centre at 0 and lies evenly
  // above and below it.
  EXPECT_EQ(left->GetBoundsInSpread(), PMRect(-600, -400, 0, 400));
}

TEST_F(PageLayoutTest, APageTakesItsOwnSizeThroughItsGeometry) {
  const host::TestDocument made = host::NewTestDocument("G", 2, 2, 600, 800);
  InterfacePtr<IGeometry> geometry(made.page, kGeometryIID);
  // The size is taken from the rectangle, 300 by 500. The second page must then be moved so that
  // the two still touch, which is checked below.
  ASSERT_EQ(geometry->SetPathBoundingBox(PMRect(0, 0, 300, 500)), kSuccess);
  InterfacePtr<IPage> first(made.page, kPageIID);
  InterfacePtr<IPage> second(made.document.GetDataBase(), Page(made.document, 1), kPageIID);
  EXPECT_EQ(first->GetBoundsInSpread().Width(), 300.0);
  EXPECT_EQ(first->GetBoundsInSpread().Height(), 500.0);
  EXPECT_EQ(first->GetBoundsInSpread().Right(), second->GetBoundsInSpread().Left());  // laid out again
  // The rectangle does not start at zero: the width of 100 comes from 110 minus 10. A page takes
  // its size through either bounding box.
  EXPECT_EQ(geometry->SetStrokeBoundingBox(PMRect(10, 10, 110, 60)), kSuccess);
  EXPECT_EQ(first->GetBoundsInSpread().Width(), 100.0);
  // A width of zero, one far too large and one that is no number. The check after the loop shows
  // that the refused calls left the last good size alone.
  for (const PMRect& bad : {PMRect(0, 0, 0, 10), PMRect(0, 0, 2e9, 10), PMRect(0, 0, kNaN, 10)})
    EXPECT_EQ(geometry->SetPathBoundingBox(bad), kFailure);
  EXPECT_EQ(first->GetBoundsInSpread().Width(), 100.0);
  // Page items are resized by the geometry utilities, not here.
  InterfacePtr<IGeometry> spreadLayer(made.layer, kGeometryIID);
  EXPECT_FALSE(spreadLayer);
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  const UIDRef rect = items->CreateRectangle(made.layer, PMRect(0, 0, 10, 10));
  // The same call that resizes a page fails for a rectangle, though both offer the same interface.
  EXPECT_EQ(InterfacePtr<IGeometry>(rect, kGeometryIID)->SetPathBoundingBox(PMRect(0, 0, 50, 50)), kFailure);

  // Stroke bounds resolve to 0 and path bounds to 1, the default means path bounds, and a kind
  // that is not known gives -1.
  const std::vector<std::pair<int32, int32>> kinds = {{Geometry::kStrokeBounds, 0}, {Geometry::kPathBounds, 1},
                                                      {Geometry::kDefaultBounds, 1}, {7, -1}, {-1, -1}};
  for (const auto& k : kinds) EXPECT_EQ(Geometry::ResolvePreferredBounds(k.first), k.second) << k.first;
}

TEST_F(PageLayoutTest, ItemsStayOnTheirPagesWhenTheSpreadIsLaidOutAgain) {
  const host::TestDocument made = host::NewTestDocument("K", 1, 1, 600, 800);
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  // The single page spans -300 to 300 across and -400 to 400 down, so this item lies 50 to the
  // right of its left-top corner and 50 below it.
  const UIDRef item = items->CreateRectangle(made.layer, PMRect(-250, -350, -240, -340));  // near the left-top corner
  // Item and page are both asked again on each call. The distance between them stays the same only
  // if the item was moved together with its page.
  const auto offsetOnPage = [&](int32 pageIndex) {
    InterfacePtr<IPage> page(made.document.GetDataBase(), Page(made.document, pageIndex), kPageIID);
    InterfacePtr<IGeometry> geometry(item, kGeometryIID);
    return geometry->GetBoundsInPasteboard().LeftTop() - page->GetBoundsInPasteboard().LeftTop();
  };
  const PMPoint before = offsetOnPage(0);
  EXPECT_EQ(before, PMPoint(50, 50));
  // A page added to the spread moves the first page to the left; the item goes with it.
  InterfacePtr<ICommand> newPage(CmdUtils::CreateCommand(kNewPageCmdBoss));
  InterfacePtr<INewPageCmdData>(newPage, kNewPageCmdDataIID)->Set(made.spread, 2, -1);
  ASSERT_EQ(CmdUtils::ProcessCommand(newPage), kSuccess);
  EXPECT_EQ(offsetOnPage(0), before);
  // A page resized, and a page removed, keep it there too.
  InterfacePtr<IGeometry>(made.page, kGeometryIID)->SetPathBoundingBox(PMRect(0, 0, 300, 900));
  EXPECT_EQ(offsetOnPage(0), before);
  InterfacePtr<ICommand> del(CmdUtils::CreateCommand(kDeletePageCmdBoss));
  // Removes the added page and not the one with the item, so the first page is laid out alone
  // again and has to take the item along.
  del->SetItemList(UIDList(UIDRef(made.document.GetDataBase(), Page(made.document, 1))));
  ASSERT_EQ(CmdUtils::ProcessCommand(del), kSuccess);
  EXPECT_EQ(offsetOnPage(0), before);
}

TEST_F(PageLayoutTest, EachItemOfALongSpreadKeepsThePageThatHoldsItsCentreOrThatItOverlapsMost) {
  // Four pages of 100 x 200 side by side: -200..-100, -100..0, 0..100, 100..200 across, -100..100 down,
  // on a spread that takes five.
  const host::TestDocument made = host::NewTestDocument("L", 4, 5, 100, 200);
  InterfacePtr<IPageItemUtils> items(UtilsBoss::QueryUtils<IPageItemUtils>());
  struct Case {
    const char* what;
    PMRect bounds;
    int32 page;  // -1: on no page, so it keeps its place on the spread
  };
  // The fourth and fifth have their centre at 107.5 down, below the pages, so overlap decides. The
  // fourth covers 10 by 5 of the second page and 30 by 5 of the third, so it goes with the third.
  // The fifth covers 40 by 5 of the second and 10 by 5 of the third, so it goes with the second.
  // The third has its centre at 0 across, on both pages, and the first of them wins.
  const std::vector<Case> cases = {
      {"centre on the first page", PMRect(-190, -90, -180, -80), 0},
      {"centre on the third page", PMRect(10, 0, 20, 10), 2},
      {"centre on the edge of the second and third: the first of them", PMRect(-5, 0, 5, 10), 1},
      {"centre below the pages, mostly over the third", PMRect(-10, 95, 30, 120), 2},
      {"centre below the pages, mostly over the second", PMRect(-40, 95, 10, 120), 1},
      {"beside every page", PMRect(300, 300, 310, 310), -1},
  };
  std::vector<UIDRef> made_items;
  // Made in the order of the cases, as offset uses one index for the item and its expected page.
  for (const Case& c : cases) made_items.push_back(items->CreateRectangle(made.layer, c.bounds));
  // For an item on a page this is the distance from the page's corner; for one on no page it is
  // the position itself. Either way an unchanged value means the item did the right thing.
  const auto offset = [&](size_t i) {
    const PMPoint item = InterfacePtr<IGeometry>(made_items[i], kGeometryIID)->GetBoundsInPasteboard().LeftTop();
    if (cases[i].page < 0) return item;
    InterfacePtr<IPage> page(made.document.GetDataBase(), Page(made.document, cases[i].page), kPageIID);
    return item - page->GetBoundsInPasteboard().LeftTop();
  };
  std::vector<PMPoint> before;
  // Taken before the spread changes and used for both changes below, so small shifts cannot add up
  // unseen.
  for (size_t i = 0; i < cases.size(); ++i) before.push_back(offset(i));
  // A fifth page moves every page 50 to the left; each item goes with its page.
  InterfacePtr<ICommand> newPage(CmdUtils::CreateCommand(kNewPageCmdBoss));
  InterfacePtr<INewPageCmdData>(newPage, kNewPageCmdDataIID)->Set(made.spread, 1, -1);
  ASSERT_EQ(CmdUtils::ProcessCommand(newPage), kSuccess);
  InterfacePtr<IPage> first(made.document.GetDataBase(), Page(made.document, 0), kPageIID);
  // Five pages of 100 are 500 wide and centred, so they start at -250. This confirms that the
  // pages really moved before the items are compared.
  ASSERT_EQ(first->GetBoundsInSpread().Left(), -250.0);
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(offset(i), before[i]) << cases[i].what;
  // The second page twice as wide: the pages up to it move 50 to the left, the others 50 to the
  // right, so an item given to the wrong neighbour would move away from its page.
  InterfacePtr<IGeometry>(UIDRef(made.document.GetDataBase(), Page(made.document, 1)), kGeometryIID)
      ->SetPathBoundingBox(PMRect(0, 0, 200, 200));
  // The pages are now 600 wide and start at -300. The second page's left edge went from -150 to
  // -200 and the third's from -50 to 0, so neighbours moved in opposite directions.
  ASSERT_EQ(first->GetBoundsInSpread().Left(), -300.0);
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(offset(i), before[i]) << cases[i].what;
}

TEST_F(PageLayoutTest, MarginsCommandSetsEveryPageOfItsListOrNone) {
  const host::TestDocument made = host::NewTestDocument("M", 2, 1, 600, 800, PMRect(10, 20, 30, 40));
  const UIDRef second(made.document.GetDataBase(), Page(made.document, 1));
  EXPECT_EQ(MarginsOf(made.page), PMRect(10, 20, 30, 40));  // the document's
  // Only the first page is in the command's list; the second must keep the margins the document
  // was made with.
  ASSERT_EQ(SetMargins(made.page, 1, 2, 3, 4), kSuccess);
  EXPECT_EQ(MarginsOf(made.page), PMRect(1, 2, 3, 4));
  EXPECT_EQ(MarginsOf(second), PMRect(10, 20, 30, 40));
  // Read while a single margins command has been processed. The entry must spell out the values,
  // with the fixed last argument of SetMargins as its flag.
  const auto entries = host::GetJournal().OfClass(kSetPageMarginsCmdBoss);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_NE(entries[0].Line().find("margins left=1 top=2 right=3 bottom=4 flag=1"), std::string::npos) << entries[0].Line();

  // One bad value in each, in a different place: a negative left, a top that is no number and a
  // right that is too large. The other values are 0, so the bad one alone causes the refusal.
  const std::vector<PMRect> refused = {PMRect(-1, 0, 0, 0), PMRect(0, kNaN, 0, 0), PMRect(0, 0, 2e9, 0)};
  for (const PMRect& bad : refused)
    EXPECT_EQ(SetMargins(made.page, bad.Left(), bad.Top(), bad.Right(), bad.Bottom()), kFailure);
  EXPECT_EQ(SetMargins(made.spread, 5, 5, 5, 5), kFailure);  // no page
  // None of the refused commands may have changed anything, so the margins set first are still
  // there.
  EXPECT_EQ(MarginsOf(made.page), PMRect(1, 2, 3, 4));
}

TEST_F(PageLayoutTest, GuidesGoOnASpreadLayerForAPageOfItsSpreadAndGoWithThePage) {
  const UIDRef doc = host::NewTestDocument("G", 2).document;  // two spreads of one page
  // Each page has its own spread and so its own spread layer, which makes it possible to pair a
  // layer with a page that does not belong to it.
  const UIDRef layer0 = host::SpreadLayerOf(doc, 0), layer1 = host::SpreadLayerOf(doc, 1);
  ASSERT_EQ(NewGuide(layer0, kTrue, 10, Page(doc, 0)), kSuccess);
  ASSERT_EQ(NewGuide(layer1, kFalse, -300, Page(doc, 1)), kSuccess);
  // Layer and page are each valid; it is the pair that is refused.
  EXPECT_EQ(NewGuide(layer0, kTrue, 10, Page(doc, 1)), kFailure);  // a page of the other spread
  EXPECT_EQ(NewGuide(SpreadOf(doc, 0), kTrue, 10, Page(doc, 0)), kFailure);  // no spread layer
  EXPECT_EQ(NewGuide(layer0, kTrue, kNaN, Page(doc, 0)), kFailure);
  // The list belongs to the document and spans its spreads, in the order in which the guides were
  // made. A count of 2 also shows that the three refused guides left nothing behind.
  InterfacePtr<IGuideList> guides(doc, kGuideListIID);
  ASSERT_EQ(guides->GetGuideCount(), 2);
  const GuideInfo second = guides->GetNthGuide(1);
  EXPECT_EQ(second.spreadLayer, layer1.GetUID());
  EXPECT_EQ(second.page, Page(doc, 1));
  EXPECT_FALSE(second.horizontal);
  EXPECT_EQ(second.position, -300.0);
  EXPECT_EQ(second.value1, 1);
  EXPECT_EQ(second.value2, 0.05);
  EXPECT_EQ(second.value3, 6);
  // An index past the end gives an entry without a page instead of failing, so the page tells a
  // caller whether there was a guide.
  EXPECT_EQ(guides->GetNthGuide(2).page, kInvalidUID);
  // The written description of the document must show the guide too, with its direction, position
  // and the page's UID.
  EXPECT_NE(host::DescribeDocument(doc).find("  guide vertical at -300 page " + std::to_string(Page(doc, 1).Get())),
            std::string::npos);

  InterfacePtr<ICommand> del(CmdUtils::CreateCommand(kDeletePageCmdBoss));
  // Nobody removes the guide itself: it goes because its page goes. The one left is known by its
  // direction, since only the first page's guide is horizontal.
  del->SetItemList(UIDList(UIDRef(doc.GetDataBase(), Page(doc, 1))));
  ASSERT_EQ(CmdUtils::ProcessCommand(del), kSuccess);
  ASSERT_EQ(guides->GetGuideCount(), 1);
  EXPECT_TRUE(guides->GetNthGuide(0).horizontal);
}

TEST_F(PageLayoutTest, TransitionsBelongToSpreadsAndTakeOnlyKnownValues) {
  const host::TestDocument made = host::NewTestDocument("T", 2);
  InterfacePtr<IPageTransitionUtils> transitions(UtilsBoss::QueryUtils<IPageTransitionUtils>());
  ClassID type;
  int32 direction = -1, speed = -1;
  // False means that no transition was ever set on the spread. That differs from a transition of
  // the invalid class, for which the call further down returns true.
  EXPECT_FALSE(transitions->GetPageTransition(made.spread, &type, &direction, &speed));
  ASSERT_EQ(transitions->SetPageTransition(UIDList(made.spread), kWipePageTransitionBoss, 5, 20), kSuccess);
  ASSERT_TRUE(transitions->GetPageTransition(made.spread, &type, &direction, &speed));
  EXPECT_EQ(type, kWipePageTransitionBoss);
  EXPECT_EQ(direction, 5);
  EXPECT_EQ(speed, 20);
  // Setting the first spread's transition must not reach the second one.
  EXPECT_FALSE(transitions->GetPageTransition(SpreadOf(made.document, 1), &type, &direction, &speed));
  // None is a transition too: the invalid class.
  ASSERT_EQ(transitions->SetPageTransition(UIDList(made.spread), kInvalidClass, 0, 40), kSuccess);
  ASSERT_TRUE(transitions->GetPageTransition(made.spread, &type, &direction, &speed));
  EXPECT_EQ(type, kInvalidClass);

  struct Bad {
    ClassID type;
    int32 direction, speed;
  };
  // One bad value in each: two class numbers that are no known type, directions beyond either end,
  // and a speed that is too high. The other values are 0 and 40, which were taken just above.
  for (const Bad& bad : {Bad{ClassID(132551), 0, 40}, Bad{ClassID(132565), 0, 40}, Bad{kFadePageTransitionBoss, 17, 40},
                         Bad{kFadePageTransitionBoss, -1, 40}, Bad{kFadePageTransitionBoss, 0, 1001}})
    EXPECT_EQ(transitions->SetPageTransition(UIDList(made.spread), bad.type, bad.direction, bad.speed), kFailure)
        << bad.type.Get() << " " << bad.direction << " " << bad.speed;
  // The type and values are fine here; it is refused because the object is a page and not a
  // spread.
  EXPECT_EQ(transitions->SetPageTransition(UIDList(made.page), kFadePageTransitionBoss, 0, 40), kFailure);
  ASSERT_TRUE(transitions->GetPageTransition(made.spread, &type, &direction, &speed));
  // The transition set last is still in place after all the refusals.
  EXPECT_EQ(speed, 40);
}

TEST_F(PageLayoutTest, TheDocumentFileKeepsMarginsGuidesAndTransitions) {
  const host::TestDocument made = host::NewTestDocument("F", 1);
  ASSERT_EQ(SetMargins(made.page, 1, 2, 3, 4), kSuccess);
  ASSERT_EQ(NewGuide(made.layer, kFalse, 12.5, made.page.GetUID()), kSuccess);
  InterfacePtr<IPageTransitionUtils> transitions(UtilsBoss::QueryUtils<IPageTransitionUtils>());
  ASSERT_EQ(transitions->SetPageTransition(UIDList(made.spread), kPushPageTransitionBoss, 8, 60), kSuccess);
  // A text picture of the document taken before it is closed, since made.document cannot be asked
  // afterwards. Equal pictures show that whatever they describe came through the file.
  const std::string before = host::PictureBody(made.document);
  const UIDRef opened = host::SaveCloseAndReopen(made.document, FileRootPath() + "/layout.xml");
  ASSERT_TRUE(opened.IsValid());
  const std::string after = host::PictureBody(opened);
  EXPECT_EQ(before, after);
  // Equality alone would also hold if both pictures left something out, so the transition and the
  // margins are looked for by their exact text.
  EXPECT_NE(after.find(" transition 132559 direction 8 speed 60"), std::string::npos) << after;
  EXPECT_NE(after.find(" margins [1 2 3 4]"), std::string::npos) << after;
  // The guide is read from the list itself, with a fractional position to show that it is not
  // rounded in the file.
  EXPECT_EQ(InterfacePtr<IGuideList>(opened, kGuideListIID)->GetNthGuide(0).position, 12.5);

  // Files whose guides or transitions the commands would not have made are refused.
  const std::string spread = R"(<Layer uid="3" name="L"/><Spread uid="4"%s><Page uid="5"/><SpreadLayer uid="6" layer="3"/></Spread>)"
                             R"(<Spread uid="7"><Page uid="8"/><SpreadLayer uid="9" layer="3"/></Spread>)";
  // The attributes go into the first spread, the rest follows the spreads, and the refusal is a
  // part of the message that must come back.
  struct Case {
    std::string spreadAttributes, rest, refusal;
  };
  // Pages 5 and 8 and spread layers 6 and 9 belong to the first and second spread. So layer 6 with
  // page 8 mixes two spreads, and layer 5 is a page instead of a spread layer. The others have a
  // value the commands refuse as well, such as a direction of 17 or a position that is no number,
  // or a first guide value of 1.5 that is not whole.
  const std::vector<Case> cases = {
      {R"( transition="5")", "", "no page transition type"},
      {R"( transition="132552" transitionDirection="17")", "", "transitionDirection=\"17\""},
      {"", R"(<Guide layer="6" page="8" position="1" values="1 0.05 6 0"/>)", "a guide names no spread layer and page"},
      {"", R"(<Guide layer="5" page="5" position="1" values="1 0.05 6 0"/>)", "a guide names no spread layer and page"},
      {"", R"(<Guide layer="6" page="5" position="nan" values="1 0.05 6 0"/>)", "position=\"nan\""},
      {"", R"(<Guide layer="6" page="5" position="1" values="1.5 0.05 6 0"/>)", "values are not"},
      {"", R"(<Guide layer="6" page="5" position="1" values="250118 0.05 6 0"/>)", "values are not"},
  };
  for (const Case& c : cases) {
    std::string body = spread;
    // The placeholder has to go even when there are no attributes, as it would otherwise be left
    // inside the tag and the file refused for that.
    body.replace(body.find("%s"), 2, c.spreadAttributes);
    std::string error;
    EXPECT_FALSE(host::ReadAndCloseDocumentFile("<HostDocument version=\"1\">" + body + c.rest + "</HostDocument>", &error))
        << c.refusal;
    // Any broken file would be refused, so the message must show that this one failed for the
    // reason meant.
    EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
  }
}

}  // namespace
