// Interactive page items from publish XML: animations with their motion paths, buttons and
// multi-state objects, and hyperlinks to URLs.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "BuilderFixture.h"
#include "IDataBase.h"
#include "IHierarchy.h"
#include "IHyperlinks.h"
#include "IInteractive.h"
#include "page_builder/PageContentBuilder.h"

namespace {

// Points in one millimetre: an inch is 72 points and 25.4 mm, so 1 mm is about 2.8346 points.
constexpr double kMm = 72.0 / 25.4;

// Turns an XML fragment into a page item with a real PageContentBuilder and then asks the host's
// own interfaces what has become of it. Several tests look at the item's parent, because a button
// or a multi-state object wraps the item: BuildPageItem returns the inner item, and the wrapper is
// found one step up in the hierarchy.
class InteractiveItemsTest : public BuilderFixture {
 protected:
  // A new builder for each call, so nothing is carried over from the item before, but the document
  // is the fixture's: several calls in one test add to the same page. `millimetres` sets the unit
  // of the lengths in the element.
  UIDRef Build(const std::string& element, bool16 millimetres = kFalse) {
    PageContentBuilder builder(millimetres, kFalse, PMString(fPublishFolder.c_str()));
    return builder.BuildPageItem(fDoc.document, Page(), ImportChild("<Page>" + element + "</Page>"));
  }
  // False means that the item has no animation. `record` may be null where a test needs the answer
  // but not the settings.
  static bool Animation(const UIDRef& item, AnimationRecord* record) {
    InterfacePtr<IAnimationUtils> animations(UtilsBoss::QueryUtils<IAnimationUtils>());
    return animations->GetAnimation(item, record) != kFalse;
  }
  // An item without a hierarchy gives kInvalidUIDRef, which ClassOfParent turns into
  // kInvalidClass, so a build that made nothing shows up as a wrong class in the expectation.
  static UIDRef Parent(const UIDRef& item) {
    InterfacePtr<IHierarchy> hierarchy(item, kHierarchyIID);
    return hierarchy ? UIDRef(item.GetDataBase(), hierarchy->GetParentUID()) : kInvalidUIDRef;
  }
  static ClassID ClassOfParent(const UIDRef& item) {
    const UIDRef parent = Parent(item);
    return parent.IsValid() ? parent.GetDataBase()->GetClass(parent.GetUID()) : kInvalidClass;
  }
};

TEST_F(InteractiveItemsTest, APresetAfterTheFirstPlaceStartsTheAnimationWithItsSettings) {
  struct Case {
    const char* attributes;
    bool animated;
  };
  // A preset counts when the host's list has its name beyond the first place. 'Appear' is in the
  // list, but at position 0, and ends like an unknown or empty name: no animation, whatever
  // Duration says.
  for (const Case& c : {Case{"Animation='Appear' Duration='3'", false},  // position 0 of the list
                        Case{"Animation='No Such Preset' Duration='3'", false}, Case{"Animation=''", false},
                        Case{"Animation='fade in'", false},  // the host finds names exactly
                        Case{"Animation='Fade In'", true}}) {
    AnimationRecord record;
    EXPECT_EQ(Animation(Build(std::string("<Rectangle X='10' Y='10' Width='5' Height='5' ") + c.attributes + "/>"),
                        &record),
              c.animated)
        << c.attributes;
    if (!c.animated) continue;
    // The last row names a preset and nothing more, so these are the defaults: duration 1, played
    // once, no loop, no hiding, no easing, animate from, and an empty path.
    EXPECT_EQ(record.duration, 1.0);
    EXPECT_EQ(record.playCount, 1);
    EXPECT_FALSE(record.loop);
    EXPECT_FALSE(record.hideAfterAnimating);
    EXPECT_FALSE(record.hideUntilAnimated);
    EXPECT_EQ(record.ease, AnimationRecord::kNoEase);
    EXPECT_EQ(record.mode, AnimationRecord::kAnimateFrom);
    EXPECT_TRUE(record.motionPath.empty());
  }
  AnimationRecord record;
  // The flags are written true, TRUE and True and the easing in lower case, and all are
  // understood: they are read without regard to case, unlike the preset name above.
  ASSERT_TRUE(Animation(Build("<Ellipse X='10' Y='10' Width='5' Height='5' Animation='Spin' Duration='2.5' "
                              "HideA='true' HideI='TRUE' NPlays='3' Loop='True' Speed='easeinout' Animate='AnimateTo'/>"),
                        &record));
  // Preset, duration, hidden after, hidden until, plays, loop, easing and mode, as read.
  EXPECT_EQ(std::make_tuple(record.preset.GetUTF8String(), record.duration, record.hideAfterAnimating != kFalse,
                            record.hideUntilAnimated != kFalse, record.playCount, record.loop != kFalse, record.ease,
                            record.mode),
            std::make_tuple(std::string("Spin"), 2.5, true, true, 3, true, int32(AnimationRecord::kEaseInOut),
                            int32(AnimationRecord::kAnimateTo)));
  // Text frames animate as well.
  EXPECT_TRUE(Animation(Build("<TextFrame X='10' Y='10' Width='60' Height='24' Animation='Grow'/>"), nullptr));
}

// AniPath is a list of points split at '|'; a point is a type and its numbers, split at ';'. kL
// needs two numbers, x and y. kCS and kCK need six: left direction, anchor and right direction, so
// kCS;0;1;2;3;4;5 has its anchor at (2, 3). A point with too few numbers is passed over, while one
// without any ';' stops the reading.
TEST_F(InteractiveItemsTest, MotionPathPointsArePageRelativeAndNeverReadPastAShortPoint) {
  struct Case {
    const char* path;
    std::vector<PMPoint> anchors;  // page-relative, points
  };
  // An empty list of anchors still goes with an animation: the preset starts it, and a path that
  // yields no points leaves motionPath empty.
  const std::vector<Case> cases = {
      {"kL;0;0|kL;100;0", {PMPoint(0, 0), PMPoint(100, 0)}},
      {"kL;0;0|kL;100;0|", {PMPoint(0, 0), PMPoint(100, 0)}},
      {"kL;1;2|kL|kL;5;5", {PMPoint(1, 2)}},                  // a point without ";" ends the path
      {"kX;1;2|kL;3;4", {PMPoint(3, 4)}},                     // an unknown type is skipped
      {"kL;1|kL;3;4", {PMPoint(3, 4)}},                       // too short for its type: skipped
      {"kCS;0;0;1;2;3|kL;3;4", {PMPoint(3, 4)}},
      {"kCS;0;1;2;3;4;5|kCK;6;7;8;9;10;11", {PMPoint(2, 3), PMPoint(8, 9)}},
      {"kl;1;2", {}},                                         // types compare exactly
      {"", {}},
  };
  // The record holds its points with the page's top-left corner added, so the page-relative
  // anchors get the same offset before they are compared.
  const PMPoint origin = PageBounds().LeftTop();
  for (const Case& c : cases) {
    AnimationRecord record;
    ASSERT_TRUE(Animation(Build(std::string("<Rectangle X='10' Y='10' Width='5' Height='5' Animation='Grow' AniPath='") +
                                c.path + "'/>"),
                          &record))
        << c.path;
    // The sizes have to agree before the loop uses the expected anchors' indices on motionPath.
    ASSERT_EQ(record.motionPath.size(), c.anchors.size()) << c.path;
    for (size_t i = 0; i < c.anchors.size(); ++i) EXPECT_EQ(record.motionPath[i].anchor, origin + c.anchors[i]) << c.path;
  }
  AnimationRecord curve;
  // Built with lengths in millimetres: the left direction's y is 1, about 2.83 points from the
  // page's corner, and the right direction's x is 4, about 11.34 points.
  ASSERT_TRUE(Animation(Build("<Rectangle X='10' Y='10' Width='5' Height='5' Animation='Grow' "
                              "AniPath='kCK;0;1;2;3;4;5'/>", kTrue),
                        &curve));
  ASSERT_EQ(curve.motionPath.size(), 1u);
  EXPECT_EQ(curve.motionPath[0].type, PMPathPoint::kCK);
  EXPECT_NEAR(curve.motionPath[0].left.Y(), origin.Y() + 1 * kMm, 1e-9);  // builder units: millimetres here
  EXPECT_NEAR(curve.motionPath[0].right.X(), origin.X() + 4 * kMm, 1e-9);
}

// The item itself becomes the first state, and the children of States that could be built follow
// in document order. Actions is no page item and takes no place, so s2 is the third state and not
// the fourth.
TEST_F(InteractiveItemsTest, StatesAreTheItemAndEveryBuiltStateNeverTheHostsCopy) {
  const UIDRef item = Build("<Rectangle X='10' Y='10' Width='5' Height='5' Name='item'><States>"
                            "<Rectangle X='20' Y='20' Width='5' Height='5' Name='s1'/>"
                            "<Actions/><Ellipse X='30' Y='30' Width='5' Height='5' Name='s2'/></States></Rectangle>");
  const UIDRef mso = Parent(item);
  InterfacePtr<IFormFieldUtils> forms(UtilsBoss::QueryUtils<IFormFieldUtils>());
  ASSERT_EQ(forms->GetStateCount(mso), 3);
  // Two lists, because they answer different questions: the state names are numbers given by
  // position, while the Name tag from the XML shows which item stands there.
  std::vector<std::string> names, states;
  for (int32 i = 0; i < 3; ++i) {
    names.push_back(forms->GetStateName(mso, i).GetUTF8String());
    states.push_back(Tag(forms->GetNthState(mso, i), "Name").GetUTF8String());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"State 1", "State 2", "State 3"}));
  EXPECT_EQ(states, (std::vector<std::string>{"item", "s1", "s2"}));

  // One built state: the item and it.
  const UIDRef one = Build("<Rectangle X='10' Y='10' Width='5' Height='5'><States>"
                           "<Rectangle X='20' Y='20' Width='5' Height='5' Name='only'/></States></Rectangle>");
  ASSERT_EQ(forms->GetStateCount(Parent(one)), 2);
  // Compares the reference itself and not a tag: a copy of the item could carry the same tags, but
  // it would have another UID.
  EXPECT_EQ(forms->GetNthState(Parent(one), 0), one);
  EXPECT_EQ(Tag(forms->GetNthState(Parent(one), 1), "Name"), PMString("only"));

  // States of kinds the builder does not make: nothing is converted.
  const UIDRef plain = Build("<Rectangle X='10' Y='10' Width='5' Height='5'><States><Circle/><Image/></States>"
                             "<states><Rectangle X='1' Y='1' Width='1' Height='1'/></states></Rectangle>");
  // The parent is still the spread layer, so no wrapper was made. The lower-case states element
  // holds a Rectangle that could be built, but its tag is not States and it is passed over.
  EXPECT_EQ(ClassOfParent(plain), kSpreadLayerBoss);
}

// CtoBtn goes before States: when it is true, in any case, the item's parent is a push button
// although the element also lists a state.
TEST_F(InteractiveItemsTest, CtoBtnMakesAButtonInsteadOfStates) {
  InterfacePtr<IFormFieldUtils> forms(UtilsBoss::QueryUtils<IFormFieldUtils>());
  for (const char* value : {"True", "TRUE"}) {
    const UIDRef item = Build(std::string("<Rectangle X='10' Y='10' Width='5' Height='5' CtoBtn='") + value +
                              "'><States><Rectangle X='20' Y='20' Width='5' Height='5'/></States></Rectangle>");
    EXPECT_EQ(ClassOfParent(item), kPushButtonItemBoss) << value;
  }
  const UIDRef plain = Build("<Ellipse X='10' Y='10' Width='5' Height='5' CtoBtn='false'/>");
  EXPECT_EQ(ClassOfParent(plain), kSpreadLayerBoss);
  // A text frame takes no button step.
  const UIDRef frame = Build("<TextFrame X='10' Y='10' Width='60' Height='24' CtoBtn='True'/>");
  EXPECT_EQ(ClassOfParent(frame), kSpreadLayerBoss);
}

// HLink='True', in any case, makes the source. The destination and the hyperlink that joins the
// two also need a URL that is more than blanks. So HLink alone gives 1, 0, 0, and a URL without
// HLink gives 0, 0, 0. The URL keeps its outer spaces, as the second row shows.
TEST_F(InteractiveItemsTest, HyperlinksLeadToTheirURLAsWritten) {
  struct Case {
    const char* attributes;
    int32 sources, destinations, hyperlinks;
    const char* url;
  };
  const std::vector<Case> cases = {
      {"HLink='True' HLLinkTo='www.example.com/a b'", 1, 1, 1, "www.example.com/a b"},
      {"HLink='true' HLLinkTo=' https://example.com '", 1, 1, 1, " https://example.com "},
      {"HLink='True'", 1, 0, 0, nullptr},
      {"HLink='True' HLLinkTo='   '", 1, 0, 0, nullptr},
      {"HLLinkTo='https://example.com'", 0, 0, 0, nullptr},
      {"HLink='Yes' HLLinkTo='https://example.com'", 0, 0, 0, nullptr},
  };
  for (const Case& c : cases) {
    // A document of its own for each row starts the counts again, so index 0 below means this
    // row's source, destination and hyperlink.
    const host::TestDocument doc = host::NewTestDocument("H");
    PageContentBuilder builder(kFalse, kFalse, PMString(fPublishFolder.c_str()));
    const UIDRef item = builder.BuildPageItem(
        doc.document, doc.page.GetUID(),
        ImportChild(std::string("<Page><Rectangle X='10' Y='10' Width='5' Height='5' ") + c.attributes + "/></Page>"));
    InterfacePtr<IHyperlinkTable> table(doc.document, kHyperlinkTableIID);
    // A wrong count ends the test here, before the first source is asked for by index.
    ASSERT_EQ(table->GetSourceCount(), c.sources) << c.attributes;
    EXPECT_EQ(table->GetDestinationCount(), c.destinations) << c.attributes;
    EXPECT_EQ(table->GetHyperlinkCount(), c.hyperlinks) << c.attributes;
    if (c.sources > 0) {
      EXPECT_EQ(table->GetNthSource(0).target, item.GetUID());
    }
    if (c.url) {
      EXPECT_EQ(table->GetNthDestination(0).url, PMString(c.url)) << c.attributes;
    }
    if (c.hyperlinks > 0) {
      // A hyperlink refers to its two ends by UID; they have to be the very source and destination
      // checked above.
      EXPECT_EQ(table->GetNthHyperlink(0).source, table->GetNthSource(0).uid);
      EXPECT_EQ(table->GetNthHyperlink(0).destination, table->GetNthDestination(0).uid);
    }
  }
}

}  // namespace
