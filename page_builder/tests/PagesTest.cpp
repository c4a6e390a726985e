// Pages and page setup from publish XML: which page a Page or Flow element goes on, guides,
// transitions, sizes and margins of pages, and the continuation of Pages-level flows.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "BuilderFixture.h"
#include "CmdUtils.h"
#include "ICommand.h"
#include "IDataBase.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "IHierarchy.h"
#include "ILayer.h"
#include "IPageLayout.h"
#include "IPageSetupPrefs.h"
#include "ISectionList.h"
#include "ITextModel.h"
#include "page_builder/DocumentOperations.h"
#include "page_builder/PublishDocumentBuilderBase.h"
#include "host/Locale.h"
#include "page_builder/PageContentBuilder.h"
#include "page_builder/PageItemHelpers.h"
#include "page_builder/Pages.h"
#include "page_builder/TextFrameOptions.h"
#include "document_helpers/StringHelpers.h"
#include "PageContentBuilderTestAccess.h"

using Access = PageContentBuilderTestAccess;

namespace {

constexpr double kMm = 72.0 / 25.4;

// The readers query the document again on each call and keep nothing, so they can be used between
// two builds and show the state at that moment.
class PagesTest : public BuilderFixture {
 protected:
  // A new front document of pageCount pages (600 x 800 points, pagesPerSpread to a spread).
  UIDRef NewDocument(int32 pageCount = 1, int32 pagesPerSpread = 1) {
    // The 36 point margins and the 600 x 800 size are relied on further down: the margin cases
    // compare with them, and the guide cases are worked out from them.
    return host::NewTestDocument("Pages", pageCount, pagesPerSpread, 600, 800, PMRect(36, 36, 36, 36)).document;
  }
  static int32 PageCount(const UIDRef& doc) { return InterfacePtr<IPageList>(doc, kPageListIID)->GetPageCount(); }
  static UIDRef PageOf(const UIDRef& doc, int32 index) {
    return UIDRef(doc.GetDataBase(), InterfacePtr<IPageList>(doc, kPageListIID)->GetNthPageUID(index));
  }
  // The QuorvaneID tag of every page, in page order.
  static std::vector<std::string> PageTags(const UIDRef& doc) {
    std::vector<std::string> tags;
    // A page that no element has tagged gives an empty string, so the list has one entry for each
    // page and its length gives the page count as well.
    for (int32 i = 0; i < PageCount(doc); ++i) tags.push_back(Tag(PageOf(doc, i), "QuorvaneID").GetUTF8String());
    return tags;
  }
  // The rect carries four distances from the page edges, not two corners. The order here is left,
  // top, right, bottom, while the Margin attribute has left, right, top, bottom.
  static PMRect Margins(const UIDRef& page) {
    PMReal l, t, r, b;
    InterfacePtr<IMargins>(page, kMarginsIID)->GetMargins(&l, &t, &r, &b);
    return PMRect(l, t, r, b);
  }
  static std::vector<GuideInfo> Guides(const UIDRef& doc) {
    InterfacePtr<IGuideList> list(doc, kGuideListIID);
    std::vector<GuideInfo> guides;
    for (int32 i = 0; i < list->GetGuideCount(); ++i) guides.push_back(list->GetNthGuide(i));
    return guides;
  }
  // A transition belongs to the spread, so the page's hierarchy is asked for its spread first, and
  // two pages of one spread give the same answer. The result is false when the spread has no
  // transition set.
  static bool Transition(const UIDRef& page, ClassID* type, int32* direction, int32* speed) {
    InterfacePtr<IHierarchy> hierarchy(page, kHierarchyIID);
    InterfacePtr<IPageTransitionUtils> utils(UtilsBoss::QueryUtils<IPageTransitionUtils>());
    return utils->GetPageTransition(UIDRef(page.GetDataBase(), hierarchy->GetSpreadUID()), type, direction, speed);
  }
  // Builds each Pages text with one builder, in order.
  void BuildAll(const UIDRef& doc, const std::vector<std::string>& pagesElements) {
    // One builder serves all the texts because it carries state from one Pages element to the
    // next: after a Flow in the first text, a Number in a later text is ignored too. A builder for
    // each text would lose that.
    PageContentBuilder builder(kFalse, kFalse, PMString(fPublishFolder.c_str()));
    for (const std::string& pages : pagesElements) builder.BuildPages(doc, Import(pages));
  }
  // A one-page document built from one Page element with the attributes; answers its page.
  UIDRef BuildOnePage(const std::string& attributes, int32 pagesPerSpread = 1) {
    // With the default of one page, an element without a Number takes the only page, so page 0 is
    // the one it was built on.
    const UIDRef doc = NewDocument(pagesPerSpread, pagesPerSpread);
    BuildAll(doc, {"<Pages><Page " + attributes + "/></Pages>"});
    return PageOf(doc, 0);
  }
};

// The tags show which page each element landed on. A reused page takes the tag of the last element
// built on it, so two Pages elements that both take the only page leave just the second tag.
TEST_F(PagesTest, PagesAreReusedFoundByTheirTextOrAppended) {
  struct Case {
    const char* what;
    int32 pages;  // of the new document
    std::vector<std::string> pagesElements;
    std::vector<std::string> tags;  // each page's QuorvaneID afterwards
  };
  // A document of two pages makes the difference visible: an element without a Number, or with one
  // that no page shows, gives {"", "", "a"}, a third page at the end, while Number='2' gives {"",
  // "a"}. The text ' 2' with its leading space is not "2", so it also leads to a third page.
  const std::vector<Case> cases = {
      {"the first unnumbered page takes the only page, the next a new one", 1,
       {"<Pages><Page QuorvaneID='a'/><Page QuorvaneID='b'/></Pages>"}, {"a", "b"}},
      {"each Pages element may take the only page once", 1,
       {"<Pages><Page QuorvaneID='a'/></Pages>", "<Pages><Page QuorvaneID='b'/></Pages>"}, {"b"}},
      {"a document of two pages has no only page", 2, {"<Pages><Page QuorvaneID='a'/></Pages>"}, {"", "", "a"}},
      {"a page text that a page shows", 2, {"<Pages><Page Number='2' QuorvaneID='a'/></Pages>"}, {"", "a"}},
      {"a page text no page shows", 2, {"<Pages><Page Number='7' QuorvaneID='a'/></Pages>"}, {"", "", "a"}},
      {"page texts compare whole", 2, {"<Pages><Page Number=' 2' QuorvaneID='a'/></Pages>"}, {"", "", "a"}},
      {"after a Flow the Number is ignored", 1,
       {"<Pages><Flow QuorvaneID='f'/><Page Number='1' QuorvaneID='a'/></Pages>"}, {"f", "a"}},
      {"a later Pages element ignores the Number too, and takes the only page once more", 1,
       {"<Pages><Flow QuorvaneID='f'/></Pages>", "<Pages><Page Number='7' QuorvaneID='a'/></Pages>"}, {"a"}},
      {"... and then a new last page, never the page of its Number", 2,
       {"<Pages><Flow QuorvaneID='f'/></Pages>", "<Pages><Page Number='1' QuorvaneID='a'/></Pages>"},
       {"", "", "f", "a"}},
      {"pages below another element", 1,
       {"<Document><Pages><Page QuorvaneID='a'/></Pages><Pages><Page QuorvaneID='b'/></Pages></Document>"}, {"b"}},
      {"other children of a Pages element are ignored", 1,
       {"<Pages><Other QuorvaneID='x'/><Page QuorvaneID='a'/></Pages>"}, {"a"}},
  };
  for (const Case& c : cases) {
    const UIDRef doc = NewDocument(c.pages);
    BuildAll(doc, c.pagesElements);
    // Comparing the whole list also catches a page too many or too few, not only a wrong tag.
    EXPECT_EQ(PageTags(doc), c.tags) << c.what;
  }
}

TEST_F(PagesTest, ItemsGoOnTheirPageAndAPageFoundByTextKeepsItsItems) {
  const UIDRef doc = NewDocument(2);
  // Both elements name page 2, so the second must find the same page and add its ellipse next to
  // the rectangle rather than replace it or start a page of its own.
  BuildAll(doc, {"<Pages><Page Number='2'><Rectangle X='10' Y='10' Width='4' Height='4' Z-Index='0'/></Page>"
                 "<Page Number='2'><Ellipse X='30' Y='30' Width='4' Height='4' Z-Index='0'/></Page></Pages>"});
  InterfacePtr<ISpread> spread(doc.GetDataBase(), InterfacePtr<IHierarchy>(PageOf(doc, 1), kHierarchyIID)->GetSpreadUID(),
                               kSpreadIID);
  UIDList items(doc.GetDataBase());
  // The index counts within the spread. With one page to a spread, the second page of the document
  // is still page 0 here.
  spread->GetItemsOnPage(0, &items);
  EXPECT_EQ(items.Length(), 2);
  EXPECT_EQ(PageCount(doc), 2);
}

TEST_F(PagesTest, SectionPrefixesArePartOfThePageText) {
  const UIDRef doc = NewDocument(2);
  // The section starts at the second page with number 5 and prefix A, so that page shows "A5"
  // while the first still shows "1".
  InterfacePtr<IPageList>(doc, kPageListIID)->SetSection(PageOf(doc, 1).GetUID(), 5, "A");
  PageContentBuilder builder(kFalse, kFalse, PMString());
  EXPECT_EQ(Access::FindPageByName(builder, doc, "A5"), PageOf(doc, 1).GetUID());
  EXPECT_EQ(Access::FindPageByName(builder, doc, "1"), PageOf(doc, 0).GetUID());
  // The prefix is compared with its case, and the number without its prefix is not enough to find
  // the page.
  EXPECT_EQ(Access::FindPageByName(builder, doc, "a5"), kInvalidUID);
  EXPECT_EQ(Access::FindPageByName(builder, doc, "5"), kInvalidUID);
}

TEST_F(PagesTest, TheBuilderFindsPagesByTheirTextsAsTheDocumentChanges) {
  const UIDRef doc = NewDocument(2);
  InterfacePtr<IPageList> pages(doc, kPageListIID);
  // The same builder is used to the end of the test, so an answer it kept from an earlier lookup
  // would show up as a wrong page after one of the changes below.
  PageContentBuilder builder(kFalse, kFalse, PMString());
  EXPECT_EQ(Access::FindPageByName(builder, doc, "2"), PageOf(doc, 1).GetUID());
  EXPECT_EQ(Access::FindPageByName(builder, doc, "3"), kInvalidUID);
  // Pages added at the end are found.
  const UID third = AddPage(doc, -1, kInvalidUIDRef);
  // The same text gave no page just before, so a miss must not be remembered once the document has
  // grown.
  EXPECT_EQ(Access::FindPageByName(builder, doc, "3"), third);
  // A section that renames the last pages.
  pages->SetSection(PageOf(doc, 1).GetUID(), 7, "B");
  EXPECT_EQ(Access::FindPageByName(builder, doc, "3"), kInvalidUID);
  // The section counts on from its first page: the second page shows "B7" and the third "B8".
  EXPECT_EQ(Access::FindPageByName(builder, doc, "B8"), third);
  // A section that renames an earlier page only, the last page keeping its text.
  pages->SetSection(PageOf(doc, 0).GetUID(), 4, "C");
  EXPECT_EQ(Access::FindPageByName(builder, doc, "1"), kInvalidUID);
  // Only the first page has changed its text here. Looking at the page count or at the last page
  // alone would not reveal that the lookup is out of date.
  EXPECT_EQ(Access::FindPageByName(builder, doc, "C4"), PageOf(doc, 0).GetUID());
  // Another document.
  const UIDRef other = NewDocument(1);
  // The other document has a page with the text "1" too, so the answer must come from the document
  // passed in, not from the one searched before.
  EXPECT_EQ(Access::FindPageByName(builder, other, "1"), PageOf(other, 0).GetUID());
  EXPECT_EQ(Access::FindPageByName(builder, other, "B8"), kInvalidUID);
  // A page that goes.
  DeletePage(third, doc);
  EXPECT_EQ(Access::FindPageByName(builder, doc, "B8"), kInvalidUID);
  // Deleting the last page must remove its text only; the page before it keeps "B7".
  EXPECT_EQ(Access::FindPageByName(builder, doc, "B7"), PageOf(doc, 1).GetUID());
}

TEST_F(PagesTest, MarginsAreLeftRightTopBottomMillimetres) {
  struct Case {
    const char* margin;
    PMRect expected;  // left, top, right, bottom in points
  };
  const PMRect unchanged(36, 36, 36, 36);
  // The second and third fields change places between attribute and rect: '10|20|30|40' is left
  // 10, right 20, top 30, bottom 40. Four fields are needed and further ones are ignored. An empty
  // field counts as 0, so '10||30|40' sets a right margin of 0, but '10|20|30' is one field short
  // and changes nothing.
  const std::vector<Case> cases = {
      {"10|20|30|40", PMRect(10 * kMm, 30 * kMm, 20 * kMm, 40 * kMm)},
      {"10|20|30|40|50", PMRect(10 * kMm, 30 * kMm, 20 * kMm, 40 * kMm)},
      {"10|20|30|40|", PMRect(10 * kMm, 30 * kMm, 20 * kMm, 40 * kMm)},
      {"10||30|40", PMRect(10 * kMm, 30 * kMm, 0, 40 * kMm)},  // the conversion of an empty text
      {"10|20|30", unchanged},
      {"", unchanged},
      {"10|-20|30|40", unchanged},  // the host refuses a negative margin
  };
  for (const Case& c : cases) {
    // The attribute goes through a build on a new one-page document, so "unchanged" means the
    // margins that NewDocument gave the page.
    const PMRect got = Margins(BuildOnePage(std::string("Margin='") + c.margin + "'"));
    EXPECT_NEAR(got.Left(), c.expected.Left(), 1e-9) << c.margin;
    EXPECT_NEAR(got.Top(), c.expected.Top(), 1e-9) << c.margin;
    EXPECT_NEAR(got.Right(), c.expected.Right(), 1e-9) << c.margin;
    EXPECT_NEAR(got.Bottom(), c.expected.Bottom(), 1e-9) << c.margin;
  }
}

TEST_F(PagesTest, GuidesFromTheTopAndLeftEdgesHorizontalFirst) {
  struct Case {
    const char* attributes;
    int32 pagesPerSpread;
    int32 pageIndex;  // on its spread
    std::vector<std::pair<bool, double>> guides;  // horizontal, spread position
  };
  // Pages of 600 x 800 points; a single page spans -300 .. 300 on its spread, -400 .. 400 down.
  const double h10 = 10 * kMm - 400, h20 = 20 * kMm - 400;
  // A guide lies at the page's edge plus its distance: 10 mm from the top is 28.35 - 400, about
  // -371.65. An empty field between two separators makes a guide on the edge itself, but a
  // separator at the end makes none. Horizontal guides come first even when VerticalGuides stands
  // first in the element. For vertical guides the left edge depends on the place in the spread:
  // three pages span -900 to 900, so the middle one starts at -300.
  const std::vector<Case> cases = {
      {"HorizontalGuides='10|20|'", 1, 0, {{true, h10}, {true, h20}}},
      {"HorizontalGuides='10||20'", 1, 0, {{true, h10}, {true, -400}, {true, h20}}},
      {"VerticalGuides='5' HorizontalGuides='10'", 1, 0, {{true, h10}, {false, 5 * kMm - 300}}},
      {"VerticalGuides='0'", 1, 0, {{false, -300}}},   // the only page: -W/2
      {"VerticalGuides='0'", 2, 0, {{false, -600}}},   // the left page: -W
      {"VerticalGuides='0'", 2, 1, {{false, 0}}},      // the right page: 0
      {"VerticalGuides='0'", 3, 1, {{false, -300}}},   // a page between: its own left edge
      {"HorizontalGuides='' VerticalGuides=''", 1, 0, {}},
  };
  for (const Case& c : cases) {
    // As many pages as fit on a spread give a document of exactly one spread, so the page index in
    // the document equals the index on the spread.
    const UIDRef doc = NewDocument(c.pagesPerSpread, c.pagesPerSpread);
    std::string xml = "<Pages>";
    // The pages before the tested one are built without guides, so the guides found later can only
    // come from the last element.
    for (int32 i = 0; i < c.pageIndex; ++i) xml += "<Page Number='" + std::to_string(i + 1) + "'/>";
    xml += "<Page Number='" + std::to_string(c.pageIndex + 1) + "' " + c.attributes + "/></Pages>";
    BuildAll(doc, {xml});
    const std::vector<GuideInfo> guides = Guides(doc);
    // The sizes must agree before the loop, which indexes the expected list by the positions of
    // the list found.
    ASSERT_EQ(guides.size(), c.guides.size()) << c.attributes << " on page " << c.pageIndex;
    for (size_t i = 0; i < guides.size(); ++i) {
      EXPECT_EQ(guides[i].horizontal != kFalse, c.guides[i].first) << c.attributes;
      EXPECT_NEAR(guides[i].position, c.guides[i].second, 1e-9) << c.attributes << " guide " << i;
      EXPECT_EQ(guides[i].page, PageOf(doc, c.pageIndex).GetUID());
      // These four values are the same for horizontal and vertical guides and do not depend on the
      // attributes.
      EXPECT_EQ(guides[i].value1, 1);
      EXPECT_EQ(guides[i].value2, 0.05);
      EXPECT_EQ(guides[i].value3, 6);
      EXPECT_EQ(guides[i].value4, 0);
    }
    // Without a guide there is no spread layer to follow. With one, the way leads from the guide's
    // spread layer to the document layer, whose name is checked.
    if (!guides.empty()) {
      InterfacePtr<ISpreadLayer> layer(doc.GetDataBase(), guides[0].spreadLayer, kSpreadLayerIID);
      ASSERT_TRUE(layer);
      EXPECT_EQ(InterfacePtr<IDocumentLayer>(layer->QueryDocLayer())->GetName(), PMString("Guides"));
    }
    // The layer "Guides" is made for every page built, with guides or without.
    EXPECT_NE(InterfacePtr<ILayerList>(doc, kLayerListIID)->FindByName("Guides"), kInvalidUID) << c.attributes;
  }
}

// A page takes its own size before its guides: they are measured from the edges the page ends up
// with. Taken after them (guides, transition, size, margins), the resize moves the page on its
// spread and leaves its guides where its old edges were, 10 mm from no edge of the page.
TEST_F(PagesTest, AGuideStandsFromTheEdgesOfAPageOfItsOwnSize) {
  // The size of 100 x 150 mm, about 283 x 425 points, is far from the 600 x 800 of the new
  // document, so a guide measured from the old edges could not pass by chance.
  const UIDRef page = BuildOnePage("Width='100' Height='150' HorizontalGuides='10' VerticalGuides='20' Margin='1|2|3|4'");
  InterfacePtr<IPage> data(page, kPageIID);
  const PMRect bounds = data->GetBoundsInSpread();
  EXPECT_NEAR(bounds.Width(), 100 * kMm, 1e-9);
  EXPECT_NEAR(bounds.Height(), 150 * kMm, 1e-9);
  // The page only gives its database; UID 1 in it is the document, which the guide list is read
  // from.
  const std::vector<GuideInfo> guides = Guides(UIDRef(page.GetDataBase(), UID(1)));
  ASSERT_EQ(guides.size(), 2u);
  // The distance is measured from the edge the page has now, because the resize may have moved the
  // page on its spread. The horizontal guide is the first in the list, so it is compared with the
  // top.
  EXPECT_NEAR(guides[0].position - bounds.Top(), 10 * kMm, 1e-9);
  EXPECT_NEAR(guides[1].position - bounds.Left(), 20 * kMm, 1e-9);
  EXPECT_NEAR(Margins(page).Top(), 3 * kMm, 1e-9);  // and the margins are the page's
}

TEST_F(PagesTest, HostsOfTheOtherFeatureSetsMakeNoGuidesButSetTheRest) {
  // Each value is set as the host's feature set before the build, since the builder has to see it
  // while it works on the page.
  for (uint16 featureSet : {0xFF00, 0x0401}) {
    host::SetLocaleFeatureSet(featureSet);
    const UIDRef page = BuildOnePage("HorizontalGuides='10' VerticalGuides='10' Margin='1|1|1|1' Transition='Fade' "
                                     "Width='100' Height='200'");
    // Both guide attributes are given and valid, so an empty list shows that the feature set alone
    // kept the guides out. The checks after it show that the rest of the page was still built.
    EXPECT_TRUE(Guides(UIDRef(page.GetDataBase(), UID(1))).empty()) << std::hex << featureSet;
    EXPECT_NEAR(Margins(page).Left(), kMm, 1e-9);
    ClassID type;
    int32 direction, speed;
    EXPECT_TRUE(Transition(page, &type, &direction, &speed));
    EXPECT_NEAR(InterfacePtr<IPage>(page, kPageIID)->GetBoundsInSpread().Width(), 100 * kMm, 1e-9);
  }
}

TEST_F(PagesTest, TransitionNamesDirectionsAndSpeeds) {
  // Names are matched without regard to case and as a whole: "Zoom" is only the start of "ZoomOut"
  // and gives 0, the same as "None", an empty text or an unknown name.
  const std::vector<std::pair<const char*, uint32>> types = {
      {"Blinds", 132552}, {"blinds", 132552}, {"PAGETURN", 132558}, {"ZoomOut", 132564}, {"None", 0}, {"", 0},
      {"Zoom", 0}};
  for (const auto& t : types) EXPECT_EQ(PageTransitionTypeByName(WideString(t.first)).Get(), t.second) << t.first;
  // The values run from 1 to 12 for the simple names and the first pairs, then to 16 for the
  // two-word ones; 0 means that no direction was recognised.
  const std::vector<std::pair<const char*, int32>> directions = {
      {"Down", 1}, {"left", 2}, {"LeftDown", 3}, {"LeftUp", 4}, {"Right", 5}, {"RightDown", 6}, {"RightUp", 7},
      {"Up", 8}, {"In", 9}, {"Out", 10}, {"Horizontal", 11}, {"Vertical", 12}, {"HorizontalIn", 13},
      {"HorizontalOut", 14}, {"VerticalIn", 15}, {"verticalout", 16}, {"Sideways", 0}, {"", 0}};
  for (const auto& d : directions) EXPECT_EQ(TransitionDirectionByName(WideString(d.first)), d.second) << d.first;
  // Unlike the other two lookups, an unknown or empty speed does not give 0 but 40, the value of
  // "Medium".
  const std::vector<std::pair<const char*, int32>> speeds = {
      {"Slow", 60}, {"Medium", 40}, {"fast", 20}, {"Quick", 40}, {"", 40}};
  for (const auto& s : speeds) EXPECT_EQ(TransitionSpeedByName(WideString(s.first)), s.second) << s.first;
}

TEST_F(PagesTest, TheSpreadsLastPageThatNamesATransitionDecides) {
  struct Case {
    const char* pages;
    bool set;
    uint32 type;
    int32 direction, speed;
  };
  // With two pages the later one that has a Transition attribute wins: Box followed by Comb gives
  // Comb. A later page without the attribute does not clear the earlier choice, so Box stays. An
  // empty attribute counts as present and sets type 0. Direction and Speed have no effect without
  // a Transition; with one, a missing direction becomes 0 and a missing speed 40.
  const std::vector<Case> cases = {
      {"<Page Transition='wipe' Direction='Up' Speed='fast'/>", true, 132562, 8, 20},
      {"<Page Transition='' Direction='Up'/>", true, 0, 8, 40},  // present but empty: none
      {"<Page Direction='Up' Speed='Slow'/>", false, 0, 0, 0},   // absent: unchanged
      {"<Page Transition='Box'/><Page Transition='Comb' Direction='In'/>", true, 132554, 9, 40},
      {"<Page Transition='Box'/><Page/>", true, 132553, 0, 40},
  };
  for (const Case& c : cases) {
    const UIDRef doc = NewDocument(2, 2);  // one spread of two pages
    // The first text uses the two existing pages by their Number and names no transition. The
    // case's pages have no Number, and a document of two pages has no only page to take, so they
    // are appended.
    BuildAll(doc, {std::string("<Pages><Page Number='1'/><Page Number='2'/></Pages>"),
                   std::string("<Pages>") + c.pages + "</Pages>"});
    // The case's pages are new: they make a second spread of two pages.
    ClassID type;
    // The starting value -1 is no result of the name lookups, so values that the call leaves alone
    // cannot pass for a real direction or speed.
    int32 direction = -1, speed = -1;
    // The first spread must stay without a transition; one set on the wrong spread would show
    // here.
    EXPECT_FALSE(Transition(PageOf(doc, 0), &type, &direction, &speed)) << c.pages;
    ASSERT_EQ(Transition(PageOf(doc, PageCount(doc) - 1), &type, &direction, &speed), c.set) << c.pages;
    // A spread without a transition has no type, direction or speed to compare.
    if (!c.set) continue;
    EXPECT_EQ(type.Get(), c.type) << c.pages;
    EXPECT_EQ(direction, c.direction) << c.pages;
    EXPECT_EQ(speed, c.speed) << c.pages;
  }
}

TEST_F(PagesTest, SizeNeedsBothSidesElseThePageSetupSize) {
  struct Case {
    const char* attributes;
    double width, height;
  };
  // One side alone, or a side with an empty value, does not give half a size: the whole page falls
  // back to the page setup, so Width='100' still ends up as 500 x 700.
  const std::vector<Case> cases = {
      {"Width='100' Height='200'", 100 * kMm, 200 * kMm},
      {"Width='100'", 500, 700},
      {"Width='100' Height=''", 500, 700},
      {"", 500, 700},
  };
  for (const Case& c : cases) {
    const UIDRef doc = NewDocument();
    // The preference is set to 500 x 700, different from the 600 x 800 of the page. Otherwise a
    // page left at its size could not be told from one that took the page setup size. It has to be
    // set before the build that reads it.
    InterfacePtr<IPageSetupPrefs>(InterfacePtr<IDocument>(doc, kDocumentIID)->GetDocWorkSpace(), kPageSetupPrefsIID)
        ->SetPageSizePref(PMPageSize(500, 700));
    BuildAll(doc, {std::string("<Pages><Page ") + c.attributes + "/></Pages>"});
    const PMRect bounds = InterfacePtr<IPage>(PageOf(doc, 0), kPageIID)->GetBoundsInSpread();
    EXPECT_NEAR(bounds.Width(), c.width, 1e-9) << c.attributes;
    EXPECT_NEAR(bounds.Height(), c.height, 1e-9) << c.attributes;
  }
}

TEST_F(PagesTest, AMasterNeedsBothNames) {
  struct Case {
    const char* attributes;
    bool master;
  };
  // The second case leaves out the prefix and the third has a base name that does not match.
  // Neither may put a master on the page, not even one that matches in part.
  for (const Case& c : {Case{"MasterPrefix='A' MasterBase='Master'", true}, Case{"MasterBase='Master'", false},
                        Case{"MasterPrefix='A' MasterBase='Other'", false}}) {
    const UIDRef doc = NewDocument(2);
    // Take the master off the second page first, so that only the element can put one there.
    InterfacePtr<ICommand> none(CmdUtils::CreateCommand(kApplyMasterCmdBoss));
    // The invalid UID in the data asks for no master; the pages to change come from the item list
    // set next.
    InterfacePtr<IApplyMasterCmdData>(none, kApplyMasterCmdDataIID)->SetApplyMasterCmdData(UIDRef(doc.GetDataBase(), kInvalidUID));
    none->SetItemList(UIDList(PageOf(doc, 1)));
    // If this failed, the page could still have its master from the start, and the cases that
    // expect none would fail for the wrong reason.
    ASSERT_EQ(CmdUtils::ProcessCommand(none), kSuccess);
    BuildAll(doc, {std::string("<Pages><Page Number='2' ") + c.attributes + "/></Pages>"});
    EXPECT_EQ(InterfacePtr<IPage>(PageOf(doc, 1), kPageIID)->GetMasterSpreadUID() != kInvalidUID, c.master)
        << c.attributes;
  }
}

}  // namespace

namespace {

// 60 x 24 points: 20 characters under the text rule.
std::string Frame(const std::string& name, const std::string& attributes, size_t characters) {
  // The attributes go into the element as they are, so the caller writes the quotes. Frames made
  // here share one position and one size, and their text is a single paragraph of x characters, so
  // 50 of them need three frames: 20, 20 and 10.
  return "<TextFrame X='100' Y='100' Width='60' Height='24' Z-Index='0' Name='" + name + "' " + attributes +
         "><ParagraphStyle>" + std::string(characters, 'x') + "</ParagraphStyle></TextFrame>";
}

// Most of these tests choose the number of characters so that the number of frames follows from 20
// to a frame, and then compare the thread and the pages it runs over.
class PageFlowsTest : public PagesTest {
 protected:
  // The page items of the document tagged with a Name, by name.
  static std::map<std::string, UIDRef> Named(const UIDRef& doc) {
    // If two items carry the same name, the one found later in page order replaces the earlier, so
    // tests give their frames different names.
    std::map<std::string, UIDRef> named;
    for (int32 p = 0; p < PageCount(doc); ++p) {
      const UIDRef page = PageOf(doc, p);
      InterfacePtr<ISpread> spread(doc.GetDataBase(), InterfacePtr<IHierarchy>(page, kHierarchyIID)->GetSpreadUID(),
                                   kSpreadIID);
      UIDList items(doc.GetDataBase());
      // The spread wants the page's index within itself, not in the document, so it is looked up
      // from the page's UID.
      spread->GetItemsOnPage(spread->GetPageIndex(page.GetUID()), &items);
      for (int32 i = 0; i < items.Length(); ++i) {
        const std::string name = Tag(items.GetRef(i), "Name").GetUTF8String();
        if (!name.empty()) named[name] = items.GetRef(i);
      }
    }
    return named;
  }
  // The page index of each frame of the thread.
  static std::vector<int32> ThreadPages(const UIDRef& doc, const UIDRef& frame) {
    InterfacePtr<IPageUtils> pages(UtilsBoss::QueryUtils<IPageUtils>());
    InterfacePtr<IPageList> list(doc, kPageListIID);
    std::vector<int32> indexes;
    // Each frame is traced to the page that owns it and then to that page's index in the document.
    // The result follows the thread, so {0, 1, 1} means one frame on the first page and two on the
    // second.
    for (UID item : Thread(frame)) indexes.push_back(list->GetPageIndex(pages->GetOwnerPageUID(UIDRef(doc.GetDataBase(), item))));
    return indexes;
  }
  static PMString StoryText(const UIDRef& frame) {
    // The frame leads to its column item and from there to the text model, so the answer is the
    // text of the whole thread and not just the part shown in this frame.
    InterfacePtr<ITextFrameColumn> column(QueryFrameColumnItem(frame));
    InterfacePtr<ITextModel> model(UIDRef(frame.GetDataBase(), column->GetTextModelUID()), kTextModelIID);
    // The range ends one short of the total length and so leaves out the last character of the
    // story. That is why expected texts have a paragraph mark between paragraphs but none at the
    // end.
    return PMString(model->GetText(0, model->TotalLength() - 1));
  }
};

TEST_F(PageFlowsTest, FramesJoinTheirFlowByExactNameInFlowOrder) {
  struct Case {
    const char* what;
    std::string frames;
    std::vector<std::vector<std::string>> threads;  // by the Name of their frames
  };
  // FlowOrder sorts the frames, a missing one counts as 0, and equal ones keep the order in which
  // they were built. The flow name is compared with its case, so "Main" and "main" stay apart.
  // Without a flow name, or with an empty one, a frame is not linked even when it has a FlowOrder.
  const std::vector<Case> cases = {
      {"by order, not by building", Frame("two", "FlowName='A' FlowOrder='2'", 1) + Frame("one", "FlowName='A' FlowOrder='1'", 1),
       {{"one", "two"}}},
      {"no order is 0, before 1", Frame("one", "FlowName='A' FlowOrder='1'", 1) + Frame("zero", "FlowName='A'", 1),
       {{"zero", "one"}}},
      {"equal orders in the order built", Frame("first", "FlowName='A' FlowOrder='3'", 1) +
                                              Frame("second", "FlowName='A' FlowOrder='3'", 1),
       {{"first", "second"}}},
      {"names differ by case: two flows", Frame("upper", "FlowName='Main'", 1) + Frame("lower", "FlowName='main'", 1),
       {{"upper"}, {"lower"}}},
      {"no flow name: no thread", Frame("alone", "FlowOrder='1'", 1) + Frame("other", "FlowName=''", 1),
       {{"alone"}, {"other"}}},
  };
  for (const Case& c : cases) {
    const UIDRef doc = NewDocument();
    BuildAll(doc, {"<Pages><Page>" + c.frames + "</Page></Pages>"});
    auto named = Named(doc);
    for (const auto& thread : c.threads) {
      std::vector<UID> expected;
      for (const std::string& name : thread) expected.push_back(named[name].GetUID());
      // The whole thread is compared, so a frame too many fails as well. A frame that is linked to
      // nothing gives a thread of itself alone.
      EXPECT_EQ(Thread(named[thread.front()]), expected) << c.what;
    }
  }
}

TEST_F(PageFlowsTest, PagesBelowAnotherElementAreThreadedOnce) {
  const UIDRef doc = NewDocument();
  // The Pages element sits below a Document element, so threading could run once for Pages and
  // again for the element around it. The two frames would then be linked twice.
  BuildAll(doc, {"<Document><Pages><Page>" + Frame("one", "FlowName='A' FlowOrder='1'", 15) +
                 Frame("two", "FlowName='A' FlowOrder='2'", 10) + "</Page></Pages></Document>"});
  auto named = Named(doc);
  EXPECT_EQ(Thread(named["one"]), (std::vector<UID>{named["one"].GetUID(), named["two"].GetUID()}));
  // Each frame's paragraph stays a paragraph of its own.
  EXPECT_EQ(StoryText(named["one"]), PMString((std::string(15, 'x') + "\r" + std::string(10, 'x')).c_str()));
  // The enclosing element's own last pass links nothing again.
  EXPECT_EQ(host::GetJournal().OfClass(kLinkTextFramesCmdBoss).size(), 1u);
}

TEST_F(PageFlowsTest, TwoOverflowingFlowsContinueSideBySideFromOneSharedPage) {
  const UIDRef doc = NewDocument();
  // A needs three frames (50 characters), B two (30 characters); both start on the only page.
  BuildAll(doc, {"<Pages><Flow QuorvaneID='f'>" + Frame("A", "FlowName='A'", 50) +
                 "<TextFrame X='100' Y='300' Width='60' Height='24' Z-Index='1' Name='B' FlowName='B'>"
                 "<ParagraphStyle>" + std::string(30, 'y') + "</ParagraphStyle></TextFrame></Flow></Pages>"});
  // Only the first page was built from an element and has its tag; the two pages added for the
  // continuation have none. A count of three also shows that B did not add a page of its own.
  EXPECT_EQ(PageTags(doc), (std::vector<std::string>{"f", "", ""}));
  auto named = Named(doc);
  // The 50 characters of A fill 20, 20 and 10, one frame on each of three pages. The 30 of B fill
  // 20 and 10, and its second frame goes on the page that A continues on as well.
  EXPECT_EQ(ThreadPages(doc, named["A"]), (std::vector<int32>{0, 1, 2}));
  EXPECT_EQ(ThreadPages(doc, named["B"]), (std::vector<int32>{0, 1}));
  EXPECT_FALSE(TextFrameOverflows(named["A"]));
  EXPECT_FALSE(TextFrameOverflows(named["B"]));
  // The copies lie where their templates lie on their pages.
  const std::vector<UID> threadA = Thread(named["A"]);
  // The loop starts after the first frame, the template. With one frame of A on each page, the
  // index in the thread is also the index of the page.
  for (size_t i = 1; i < threadA.size(); ++i) {
    const PMRect copy = Bounds(UIDRef(doc.GetDataBase(), threadA[i]));
    const PMRect page = InterfacePtr<IPage>(PageOf(doc, static_cast<int32>(i)), kPageIID)->GetBoundsInPasteboard();
    const PMRect first = Bounds(named["A"]);
    const PMRect firstPage = InterfacePtr<IPage>(PageOf(doc, 0), kPageIID)->GetBoundsInPasteboard();
    // Pages lie at different places on the pasteboard, so the positions are compared as distances
    // from each frame's own page.
    EXPECT_NEAR(copy.Left() - page.Left(), first.Left() - firstPage.Left(), 1e-9);
    EXPECT_NEAR(copy.Top() - page.Top(), first.Top() - firstPage.Top(), 1e-9);
    EXPECT_NEAR(copy.Width(), first.Width(), 1e-9);
  }
}

TEST_F(PageFlowsTest, AFlowThatFitsTakesNoFurtherPage) {
  const UIDRef doc = NewDocument();
  // Twenty characters fill the frame exactly, the largest text that still needs no continuation.
  BuildAll(doc, {"<Pages><Flow>" + Frame("A", "FlowName='A'", 20) + "</Flow></Pages>"});
  EXPECT_EQ(PageCount(doc), 1);
  // Text that overflows a frame outside any flow gets no continuation either.
  BuildAll(doc, {"<Pages><Flow>" + Frame("B", "", 50) + "</Flow></Pages>"});
  // The second Flow takes the only page once more, so the count stays at one although 50
  // characters do not fit in B: a frame without a FlowName is not continued.
  EXPECT_EQ(PageCount(doc), 1);
}

TEST_F(PageFlowsTest, CopiesKeepColumnsGutterAndTransform) {
  const UIDRef doc = NewDocument();
  BuildAll(doc, {"<Pages><Flow>" + Frame("A", "FlowName='A' NrOfColumns='2' ColumnGutter='6' Rotation='90'", 50) +
                 "</Flow></Pages>"});
  const std::vector<UID> thread = Thread(Named(doc)["A"]);
  // Without at least one copy the loop below would check nothing and the test would pass. The
  // number is only a lower bound, since two columns with a gutter change how much a frame holds.
  ASSERT_GE(thread.size(), 2u);
  InterfacePtr<IGeometry> first(UIDRef(doc.GetDataBase(), thread[0]), kGeometryIID);
  for (size_t i = 1; i < thread.size(); ++i) {
    const UIDRef copy(doc.GetDataBase(), thread[i]);
    InterfacePtr<ITextFrameColumn> column(QueryFrameColumnItem(copy));
    EXPECT_EQ(column->GetColumnCount(), 2);
    EXPECT_EQ(column->GetGutter(), 6.0);
    InterfacePtr<IGeometry> geometry(copy, kGeometryIID);
    EXPECT_NEAR(geometry->GetInnerToParentMatrix().B(), first->GetInnerToParentMatrix().B(), 1e-9);
    EXPECT_NEAR(Bounds(copy).Width(), Bounds(UIDRef(doc.GetDataBase(), thread[0])).Width(), 1e-9);  // turned too
  }
}

TEST_F(PageFlowsTest, ContinuationPagesTakeTheFlowMasterElseTheFlowsOwnMaster) {
  // Masters A-Master (the first, which new pages get by default) and B-Other.
  const std::string path = FileRootPath() + "/masters.xml";
  // The stream is a temporary and closes at the end of the statement, so the file is completely
  // written before it is opened below. The uid values in it are what the cases refer to: 4 is
  // A-Master and 7 is B-Other.
  std::ofstream(path) << R"(<HostDocument version="1" pageWidth="600" pageHeight="800"><Layer uid="3" name="L"/>)"
                         R"(<MasterSpread uid="4" prefix="A" name="Master"><Page uid="5"/><SpreadLayer uid="6" layer="3"/></MasterSpread>)"
                         R"(<MasterSpread uid="7" prefix="B" name="Other"><Page uid="8"/><SpreadLayer uid="9" layer="3"/></MasterSpread>)"
                         R"(<Spread uid="10"><Page uid="11" master="4"/><SpreadLayer uid="12" layer="3"/></Spread></HostDocument>)";
  struct Case {
    const char* attributes;
    UID master;  // of the continuation page
  };
  // The flow master comes first. In the second case it names C-None, which the document does not
  // have, so the Flow's own master B-Other is used. With neither given, the new page keeps the
  // default, the first master.
  const std::vector<Case> cases = {
      {"FlowMasterPrefix='B' FlowMasterBase='Other'", UID(7)},
      {"MasterPrefix='B' MasterBase='Other' FlowMasterPrefix='C' FlowMasterBase='None'", UID(7)},
      {"MasterPrefix='B' MasterBase='Other'", UID(7)},
      {"", UID(4)},
  };
  for (const Case& c : cases) {
    InterfacePtr<IDocumentUtils> docs(UtilsBoss::QueryUtils<IDocumentUtils>());
    // Each case opens a copy of the same file, so pages added by one case are not there for the
    // next.
    const UIDRef doc = docs->OpenDocumentCopy(IDFile(PMString(path.c_str())));
    ASSERT_TRUE(doc.IsValid());
    // Thirty characters overflow by ten, which needs exactly one continuation page, the one whose
    // master is compared.
    BuildAll(doc, {std::string("<Pages><Flow ") + c.attributes + ">" + Frame("A", "FlowName='A'", 30) + "</Flow></Pages>"});
    ASSERT_EQ(PageCount(doc), 2) << c.attributes;
    EXPECT_EQ(InterfacePtr<IPage>(PageOf(doc, 1), kPageIID)->GetMasterSpreadUID(), c.master) << c.attributes;
    docs->CloseDocument(doc);
  }
}

TEST_F(PageFlowsTest, APageThatOffersFramesOfTheFlowTakesTheTextIntoThem) {
  const UIDRef doc = NewDocument(2);
  PageContentBuilder builder(kFalse, kFalse, PMString());
  // The head has no FlowName, so building it threads nothing. The flow's name is handed to
  // PlaceFlowPages directly instead.
  const UIDRef head = builder.BuildPageItem(doc, PageOf(doc, 0).GetUID(), ImportChild("<Page>" + Frame("A", "", 50) + "</Page>"));
  std::vector<UIDRef> offered;
  for (const char* y : {"100", "200"}) {
    offered.push_back(builder.BuildPageItem(
        doc, PageOf(doc, 1).GetUID(),
        ImportChild(std::string("<Page><TextFrame X='100' Y='") + y +
                    "' Width='60' Height='24'><ParagraphStyle>old</ParagraphStyle></TextFrame></Page>")));
    // Frames offered by a page are matched to the flow without regard to case, unlike the frames
    // of one Pages element, where "Main" and "main" are two flows.
    SetItemTag(offered.back(), PMString("a"), PMString("FlowName"));  // the name in another case
  }
  PublishDocumentBuilderBase continuation(0, 0, PMString());
  // The page passed here is the second one, which already has the offered frames, so the text has
  // somewhere to go before a page has to be added.
  continuation.PlaceFlowPages(doc, head, UIDList(head), kInvalidXMLReference, PMString("A"), PageOf(doc, 1).GetUID(),
                              kInvalidUIDRef);
  // The head takes 20 characters and the two offered frames 20 and 10, so both are used, the upper
  // one first.
  EXPECT_EQ(Thread(head), (std::vector<UID>{head.GetUID(), offered[0].GetUID(), offered[1].GetUID()}));
  // The story has only the 50 characters of the head: the "old" in each offered frame was removed
  // and not joined to the text.
  EXPECT_EQ(StoryText(head), PMString(std::string(50, 'x').c_str()));  // their old text is gone
  EXPECT_EQ(PageCount(doc), 2);
}

TEST_F(PageFlowsTest, FramesOfTheFlowMasterAreOverriddenAndTakeTheText) {
  const std::string path = FileRootPath() + "/flowmaster.xml";
  std::ofstream(path) << R"(<HostDocument version="1" pageWidth="600" pageHeight="800"><Layer uid="3" name="L"/>)"
                         R"(<MasterSpread uid="4" prefix="A" name="Master"><Page uid="5"/><SpreadLayer uid="6" layer="3"/></MasterSpread>)"
                         R"(<MasterSpread uid="7" prefix="B" name="Flow"><Page uid="8"/><SpreadLayer uid="9" layer="3"/></MasterSpread>)"
                         R"(<Spread uid="10"><Page uid="11" master="4"/><SpreadLayer uid="12" layer="3"/></Spread></HostDocument>)";
  InterfacePtr<IDocumentUtils> docs(UtilsBoss::QueryUtils<IDocumentUtils>());
  const UIDRef doc = docs->OpenDocumentCopy(IDFile(PMString(path.c_str())));
  ASSERT_TRUE(doc.IsValid());
  // The flow master's page shows two frames of flow "a" (20 characters each) and one of another flow.
  std::vector<UIDRef> masterFrames;
  // The three frames stand one below the other on the flow master, with the frame of the other
  // flow lowest. It must be left out of the thread.
  for (double top : {-300.0, -200.0, -100.0}) {
    masterFrames.push_back(CreateTextFrameInBounds(UIDRef(doc.GetDataBase(), UID(9)), PMRect(-200, top, -140, top + 24), 1,
                                                   kFalse, 12.0));
    // Of the tops -300, -200 and -100, the first two lie below -150 and get the name "a". The flow
    // is called "A", so this also relies on matching without regard to case.
    SetItemTag(masterFrames.back(), PMString(top < -150 ? "a" : "other"), PMString("FlowName"));
  }
  BuildAll(doc, {"<Pages><Flow FlowMasterPrefix='B' FlowMasterBase='Flow'>" + Frame("A", "FlowName='A'", 50) +
                 "</Flow></Pages>"});
  ASSERT_EQ(PageCount(doc), 2);
  const auto named = Named(doc);
  const std::vector<UID> thread = Thread(named.at("A"));
  ASSERT_EQ(thread.size(), 3u);  // the frame and the two overridden master frames, no copies
  // Both overridden frames lie on the single continuation page. With 20, 20 and 10 characters the
  // text ends in the second of them, so no third page is needed.
  EXPECT_EQ(ThreadPages(doc, named.at("A")), (std::vector<int32>{0, 1, 1}));
  EXPECT_FALSE(TextFrameOverflows(named.at("A")));
  for (size_t i = 1; i < thread.size(); ++i) {
    EXPECT_EQ(Tag(UIDRef(doc.GetDataBase(), thread[i]), "FlowName"), PMString("a"));
    // Linking the master's own frame would put the flow's text on the master, so the thread has to
    // contain another item.
    EXPECT_NE(thread[i], masterFrames[0].GetUID());  // overrides on the page, not the master's own
  }
  docs->CloseDocument(doc);
}

TEST_F(PageFlowsTest, ALastFrameThatTakesNoTextEndsTheContinuation) {
  const UIDRef doc = NewDocument();
  PageContentBuilder builder(kFalse, kFalse, PMString());
  const UIDRef head = builder.BuildPageItem(doc, PageOf(doc, 0).GetUID(), ImportChild("<Page>" + Frame("A", "", 5) + "</Page>"));
  // A capacity of 0 makes a frame that overflows and holds none of its five characters. Overflow
  // alone would ask for page after page, so the continuation also has to notice that the last
  // frame takes nothing.
  InterfacePtr<ITextFrameColumn>(QueryFrameColumnItem(head))->SetCapacityOverride(0);
  ASSERT_TRUE(TextFrameOverflows(head));
  PublishDocumentBuilderBase continuation(0, 0, PMString());
  // Neither a page to start with nor a master is given, so the continuation would have to add a
  // page to go on. It must stop before that and leave the head alone in its thread.
  continuation.PlaceFlowPages(doc, head, UIDList(head), kInvalidXMLReference, PMString("A"), kInvalidUID, kInvalidUIDRef);
  EXPECT_EQ(PageCount(doc), 1);
  EXPECT_EQ(Thread(head).size(), 1u);
}

TEST_F(PageFlowsTest, TheContinuationStopsAtItsPageCapWithAMessage) {
  // A 60 x 24 frame takes 20 characters; 200 would need nine more pages, the cap allows three.
  const UIDRef doc = NewDocument();
  PageContentBuilder builder(kFalse, kFalse, PMString());
  const UIDRef head = builder.BuildPageItem(doc, PageOf(doc, 0).GetUID(), ImportChild("<Page>" + Frame("A", "", 200) + "</Page>"));
  ASSERT_TRUE(TextFrameOverflows(head));
  PublishDocumentBuilderBase continuation(0, 0, PMString());
  // The cap is a member of the builder and has to be lowered before the call. It counts the pages
  // added, not the pages of the document.
  continuation.maxFlowPages = 3;
  continuation.PlaceFlowPages(doc, head, UIDList(head), kInvalidXMLReference, PMString("A"), kInvalidUID, kInvalidUIDRef);
  // The first page and the three allowed ones make four, with one frame on each.
  EXPECT_EQ(PageCount(doc), 4);
  EXPECT_EQ(Thread(head).size(), 4u);
  // Four frames show 80 of the 200 characters. The other 120 stay in the story as overflow and are
  // not cut off.
  EXPECT_TRUE(TextFrameOverflows(head));
  ASSERT_EQ(continuation.flowStops.size(), 1u);
  // The stop is reported once, with the name of the flow and the cap that was in force, here 3.
  EXPECT_EQ(continuation.flowStops[0].GetUTF8String(),
            "The flow A still overflows after 3 continuation pages; its further text is not placed.");
}

}  // namespace
