// The attribute XML of page items built by the page-content builder from publish-XML fragments:
// golden strings per kind, pairs the builders read back into the same item, the groups the
// builders do not make yet (animation, hyperlink) set through the host, the path export that
// leaves the item alone, an item of a document that is not in front, and items whose host
// interfaces are missing.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "IHierarchy.h"
#include "IHyperlinks.h"
#include "IInteractive.h"
#include "IAnimationTiming.h"
#include "document_sync/AnimationAttributes.h"
#include "document_sync/AttributeGroups.h"
#include "document_sync/PageItemAttributeLists.h"
#include "document_sync/PageItemAttributeXml.h"
#include "document_sync/PageItemAttributes.h"
#include "document_helpers/PageItemKind.h"
#include "document_helpers/PageItemTags.h"
#include "host/Faults.h"
#include "host/Journal.h"
#include "page_builder/ItemAppliers.h"
#include "page_builder/PageContentBuilder.h"
#include "page_builder/PageItemHelpers.h"
#include "document_helpers/TransformHelpers.h"
#include "page_builder/tests/BuilderFixture.h"
#include "tests/StrictXml.h"

namespace {

// Sends page items through a round trip: Build imports a publish-XML element and places it on the
// fixture's page, and the item is then written either as whole XML by Xml or as name and value
// pairs by the Collect functions. Golden strings pin order and escaping, while pair maps look up
// single values without regard to order. Element and Between turn written output back into builder
// input, and SameUpToRounding compares the two generations. Items of one test share a page, so a
// written Z-Index depends on what was built before.
class PageItemAttributeXmlTest : public BuilderFixture {
 protected:
  // Builds the element (lengths in millimetres) on the first page of the fixture's document.
  UIDRef Build(const std::string& element) {
    // The publish folder is handed over so that a relative source such as pic.png is found where
    // the tests write their image files.
    PageContentBuilder builder(kTrue, kFalse, PMString(fPublishFolder.c_str()));
    return builder.BuildPageItem(fDoc.document, Page(), ImportChild("<Page>" + element + "</Page>"));
  }
  static std::string Xml(const UIDRef& item, const char* imageId = "") {
    // The item's own kind picks the writer. The image id matters for image frames, which write
    // nothing when it is empty, so the default suits the other kinds.
    return ExportAttrsForKind(item, GetPageItemKind(item), imageId).GetUTF8String();
  }
  // The map sorts by name and keeps the last of two equal names, so a test that uses it says
  // nothing about order or duplicates. The golden strings cover those.
  static std::map<std::string, std::string> Pairs(const AttrPairList& list) {
    std::map<std::string, std::string> pairs;
    for (const AttrPair& pair : list) pairs[pair.name.GetUTF8String()] = pair.value.GetUTF8String();
    return pairs;
  }
  // The list's pairs as the attributes of a publish-XML element of that tag.
  static std::string Element(const char* tag, const AttrPairList& list, const std::string& children = "") {
    std::string xml = std::string("<") + tag;
    // The values are raw text and must be escaped before they are parsed again. The children are
    // inserted as they are, because they are already XML.
    for (const AttrPair& pair : list)
      xml += " " + pair.name.GetUTF8String() + "=\"" + EscapeXmlText(PMString(pair.value)).GetUTF8String() + "\"";
    return xml + ">" + children + "</" + tag + ">";
  }
  // The texts are the same but for numbers, which agree to 1e-9: millimetres go through points and
  // back when an item is built from a written value, and keep the last bits of a double only.
  static bool SameUpToRounding(const std::string& a, const std::string& b) {
    // With the submatches -1 and 0 the iterator yields the text before a number and then the
    // number, in turn. "kL;25.4;12.7" becomes "kL;", "25.4", ";" and "12.7", and a text that
    // starts with a number begins with an empty piece, so numbers sit at the odd positions.
    static const std::regex number(R"(-?[0-9]+(\.[0-9]+)?)");
    const std::sregex_token_iterator end;
    std::vector<std::string> pa, pb, na, nb;
    for (std::sregex_token_iterator i(a.begin(), a.end(), number, {-1, 0}); i != end; ++i) pa.push_back(*i);
    for (std::sregex_token_iterator i(b.begin(), b.end(), number, {-1, 0}); i != end; ++i) pb.push_back(*i);
    // Equal counts are needed before the loop, which indexes both lists with one counter.
    if (pa.size() != pb.size()) return false;
    for (size_t i = 0; i < pa.size(); ++i) {
      // Even pieces are plain text and must match exactly; odd pieces are numbers and may differ
      // by 1e-9. "76.2" and "76.19999999999999" therefore count as the same, "76.2" and "76.3" do
      // not.
      if (i % 2 == 0 ? pa[i] != pb[i] : std::fabs(std::stod(pa[i]) - std::stod(pb[i])) > 1e-9) return false;
    }
    return true;
  }
  static std::string Between(const std::string& text, const std::string& from, const std::string& to) {
    const size_t start = text.find(from);
    // The search for the end begins at the start marker itself, not behind it, so the end marker
    // must not occur inside the start marker. If the start is not found, this search fails too,
    // and the result is an empty string.
    const size_t end = text.find(to, start);
    return start == std::string::npos || end == std::string::npos ? std::string() : text.substr(start + from.size(), end - start - from.size());
  }
  // Gives the item the preset at the position with the settings the animation golden string shows.
  static void Animate(const UIDRef& item) {
    InterfacePtr<IMotionPresetUtils> presetUtils(UtilsBoss::QueryUtils<IMotionPresetUtils>());
    InterfacePtr<IMotionPresetList> presets(presetUtils->QueryMotionPresetList(nullptr));
    InterfacePtr<IAnimationUtils> animations(UtilsBoss::QueryUtils<IAnimationUtils>());
    // A failed ASSERT leaves this helper and not the calling test, which goes on with an item that
    // has no animation and fails at its own comparison. Position 3 is the preset that the golden
    // string names "Fly-in from Left", so the expected text depends on the order of the host's
    // preset list.
    ASSERT_EQ(animations->ApplyMotionPreset(item, presets->GetDataBase(), presets->GetNthPresetUID(3)), kSuccess);
    EXPECT_EQ(animations->SetDuration(item, 2.5), kSuccess);
    EXPECT_EQ(animations->SetHideUntilAnimated(item, kTrue), kSuccess);
    EXPECT_EQ(animations->SetPlayCount(item, 3), kSuccess);
    EXPECT_EQ(animations->SetLoop(item, kTrue), kSuccess);
    // The two settings of 2 appear in the golden string as Speed "EaseOut" and Animate
    // "kAnimateOffset".
    EXPECT_EQ(animations->SetEaseType(item, 2), kSuccess);
    EXPECT_EQ(animations->SetAnimateMode(item, 2), kSuccess);
  }
};

TEST_F(PageItemAttributeXmlTest, RectangleGolden) {
  // The transform, wrap and line-end values differ from what an item gets by default, as the path
  // golden string shows, so a value that was not applied cannot pass as a default. The script
  // label reads a"b<c&amp; once parsed: it holds the five characters of an entity as plain text,
  // and these must survive another escaping.
  const UIDRef item = Build(
      R"(<Rectangle X="50.8" Y="25.4" Width="76.2" Height="25.4" Rotation="30" HorizontalScale="1.5" VerticalScale="0.5" )"
      R"(Skew="10" Background="Black" FillTint="50" Stroke="Black" StrokeThickness="2" StrokeType="Dashed" Opacity="80" )"
      R"(Transparency="Multiply" CornerType="Rounded" CornerRadius="2" ScriptLabel='a"b&lt;c&amp;amp;' LayerName="Default" )"
      R"(WMode="1" WInvert="1" WOffset="1;2;3;4" WIgnore="0" WSide="2" LCap="1" JType="2" MLim="5" SAlign="1" )"
      R"(LEnd="Triangle" LStart="Bar" Z-Index="0"/>)");
  ASSERT_TRUE(item.IsValid());
  // The width shows the way through points: 76.2 mm is 216 points, and 216 * 25.4 / 72 prints as
  // 76.19999999999999. One corner type and one radius come back as four, one for each corner, and
  // the four wrap offsets gain a fifth entry of 0. ObjectStyle and StrokeTint were not given and
  // are written with their defaults.
  EXPECT_EQ(Xml(item),
            R"(<attrs><attr name="HorizontalScale" value="1.5" /><attr name="VerticalScale" value="0.5" />)"
            R"(<attr name="X" value="50.8" /><attr name="Y" value="25.4" /><attr name="Width" value="76.19999999999999" />)"
            R"(<attr name="Height" value="25.4" /><attr name="Z-Index" value="0" /><attr name="Background" value="Black" />)"
            R"(<attr name="Rotation" value="30" /><attr name="StrokeType" value="Dashed" />)"
            R"(<attr name="StrokeThickness" value="2" /><attr name="Stroke" value="Black" /><attr name="Opacity" value="80" />)"
            R"(<attr name="Transparency" value="Multiply" /><attr name="CornerType" value="Rounded|Rounded|Rounded|Rounded" />)"
            R"(<attr name="CornerRadius" value="2|2|2|2" /><attr name="ScriptLabel" value="a&quot;b&lt;c&amp;amp;" />)"
            R"(<attr name="LayerName" value="Default" /><attr name="Skew" value="10" /><attr name="ObjectStyle" value="[None]" />)"
            R"(<attr name="FillTint" value="50" /><attr name="StrokeTint" value="100" /><attr name="WMode" value="1" />)"
            R"(<attr name="WInvert" value="1" /><attr name="WOffset" value="1;2;3;4;0;" /><attr name="WIgnore" value="0" />)"
            R"(<attr name="WSide" value="2" /><attr name="LCap" value="1" /><attr name="JType" value="2" />)"
            R"(<attr name="MLim" value="5" /><attr name="SAlign" value="1" /><attr name="LEnd" value="Triangle" />)"
            R"(<attr name="LStart" value="Bar" /></attrs>)");
}

// A grouped item is written as the builders place it: its Z-Index is its place among the leaves
// of its layer (a group counts as the leaves it holds), its rotation that of its groups too.
TEST_F(PageItemAttributeXmlTest, GroupedItemsAreWrittenAsTheirLayerHoldsThem) {
  // All five rectangles ask for Z-Index 0 and still lie in the order they were built, which gives
  // r the place 0 and s the place 4.
  std::map<std::string, UIDRef> items;
  for (const char* label : {"r", "a", "b", "c", "s"})
    items[label] = Build(std::string(R"(<Rectangle X="20" Y="20" Width="10" Height="10" Rotation="5" Z-Index="0" ScriptLabel=")") +
                         label + "\"/>");
  // The nesting is ((a b) c), with r below and s above it. This puts a two groups deep and c one
  // group deep, so both depths are covered by the checks.
  UIDList inner(items["a"]);
  inner.Append(items["b"].GetUID());
  const UIDRef group = GroupPageItems(inner);
  ASSERT_TRUE(group.IsValid());
  UIDList outer(group);
  outer.Append(items["c"].GetUID());
  const UIDRef around = GroupPageItems(outer);
  ASSERT_TRUE(around.IsValid());
  // If the outer group counted as one item, s would get 2. Counted by leaves, a, b and c take 1, 2
  // and 3, and s stays at 4.
  const std::map<std::string, int32> expected = {{"r", 0}, {"a", 1}, {"b", 2}, {"c", 3}, {"s", 4}};
  for (const auto& [label, index] : expected) EXPECT_EQ(GetZIndex(items[label]), index) << label;
  InterfacePtr<IGeometry> geometry(around, kGeometryIID);
  const PMRect bounds = geometry->GetBoundsInPasteboard();
  // Turning the outer group about its centre changes the matrix of the group, not the rotation
  // each member was built with. The members must report the sum, 5 + 30 = 35, while r stands
  // outside the group and keeps 5.
  RotatePageItem(around, PMPoint((bounds.Left() + bounds.Right()) / 2, (bounds.Top() + bounds.Bottom()) / 2), 30);
  EXPECT_NEAR(double(GetRotationAngle(items["a"])), 35.0, 1e-9);
  EXPECT_NEAR(double(GetRotationAngle(items["c"])), 35.0, 1e-9);
  EXPECT_NEAR(double(GetRotationAngle(items["r"])), 5.0, 1e-9);
}

// Pages of nested groups: within one pass (a StackingOrderScope) every item, the groups and the
// image in its frame included, gets the place it gets counted item by item, and the leaves of
// each layer lie in the order they were built. A letter is a rectangle, "i" an image frame, an
// upper-case letter a rectangle on a second layer; brackets group what they hold.
TEST_F(PageItemAttributeXmlTest, OnePassGivesEveryItemThePlaceCountedItemByItem) {
  host::WriteImageFile(fPublishFolder + "/pic.png", host::TestImage::kPng, 72, 36);
  const char* const layouts[] = {
      "a b c",
      "a (b c) d",
      "a ((b c) d) e",
      "(a b) (c (d e) f) (g h)",
      "(((a b) c) d) e",
      "a (b c) i C (D E) f",
      "((a b) (c (d (e f)))) g",
  };
  // The layouts are built one after the other in the same document, so the items of earlier
  // layouts still take up places when a later one is checked.
  for (const std::string layout : layouts) {
    std::vector<UIDRef> leaves;
    std::vector<UIDRef> items;
    for (const char letter : layout) {
      // Brackets and blanks build nothing; they are read in the second walk over the layout, when
      // all leaves exist.
      if (!std::isalpha(static_cast<unsigned char>(letter))) continue;
      const std::string label(1, letter);
      std::string element = R"(<Rectangle X="20" Y="20" Width="10" Height="10" Z-Index="0" ScriptLabel=")" + label + "\"";
      if (std::isupper(static_cast<unsigned char>(letter))) element += R"( LayerName="Upper")";
      element += "/>";
      // Replaces the rectangle altogether, so the label set above does not reach an image frame.
      if (letter == 'i') element = R"(<ImageFrame X="20" Y="20" Width="10" Height="10" Z-Index="0"><Image LowResSrc="pic.png"/></ImageFrame>)";
      leaves.push_back(Build(element));
      ASSERT_TRUE(leaves.back().IsValid()) << layout << ": " << label;
      items.push_back(leaves.back());
      InterfacePtr<IHierarchy> frame(leaves.back(), kHierarchyIID);
      // The image inside the frame is added to the items, because it must get a place as well, but
      // not to the leaves. The leaves must stay one for each letter, since the grouping walk below
      // counts on that.
      if (letter == 'i' && frame && frame->GetChildCount() == 1) items.emplace_back(leaves.back().GetDataBase(), frame->GetChildUID(0));
    }
    // The groups, innermost first: each bracket's members are those listed since it opened.
    std::vector<UIDList> open;
    // Walks the leaves in step with the letters: both loops read the same string and skip the same
    // characters, so leaves[next] is the item built for the current letter.
    size_t next = 0;
    for (const char letter : layout) {
      if (letter == '(') {
        open.emplace_back(fDoc.document.GetDataBase());
      } else if (letter == ')') {
        // A bracket in a layout must hold at least two members. The check reports a layout that
        // breaks this by its text, before grouping is tried.
        ASSERT_GE(open.back().Length(), 2) << layout;
        const UIDRef group = GroupPageItems(open.back());
        ASSERT_TRUE(group.IsValid()) << layout;
        items.push_back(group);
        open.pop_back();
        // A closed group becomes a member of the bracket around it. For "((b c) d)" the inner
        // bracket closes with b and c, its group joins the outer list, and d follows, so the outer
        // group gets two members and not three.
        if (!open.empty()) open.back().Append(group.GetUID());
      } else if (std::isalpha(static_cast<unsigned char>(letter))) {
        const UIDRef leaf = leaves[next++];
        if (!open.empty()) open.back().Append(leaf.GetUID());
      }
    }
    std::map<UID, int32> inPass;
    {
      const StackingOrderScope pass;
      const StackingOrderScope inner;  // uses the places of the pass
      // The places are asked for while the pass is open and kept by UID. The block then ends both
      // scopes, so the calls after it count without a pass and give independent values to compare
      // with.
      for (const UIDRef& item : items) inPass[item.GetUID()] = GetZIndex(item);
    }
    for (const UIDRef& item : items) EXPECT_EQ(inPass[item.GetUID()], GetZIndex(item)) << layout << ": UID " << item.GetUID().Get();
    std::map<std::string, int32> nextOnLayer;
    for (const UIDRef& leaf : leaves) {
      const std::string layer = GetLayerName(leaf).GetUTF8String();
      // The first leaf on a layer sets the starting place, because earlier layouts may lie below
      // it. Later leaves find that entry and must follow without a gap: if C is at 7 on its layer,
      // D must be at 8 and E at 9, whatever lies between them on the other layer.
      const auto expected = nextOnLayer.try_emplace(layer, inPass[leaf.GetUID()]).first;
      EXPECT_EQ(inPass[leaf.GetUID()], expected->second++) << layout << ": a leaf on layer " << layer;
    }
  }
}

// What the writer gives, the builder reads back into an item that the writer describes the same.
TEST_F(PageItemAttributeXmlTest, PairsBuildTheSameItemAgain) {
  // Negative angles, an uneven scale and fractions are the values most easily lost on the way
  // through the matrix. The angle brackets in the label check that Element escapes what the pairs
  // hold unescaped.
  const UIDRef first = Build(
      R"(<Rectangle X="40" Y="30" Width="50" Height="20" Rotation="-20" HorizontalScale="2" VerticalScale="1.25" Skew="-15" )"
      R"(ObjectStyle="[Basic Graphics Frame]" Background="Black" Opacity="55.5" Transparency="Soft Light" CornerType="Bevel" CornerRadius="3" ScriptLabel="a &lt;b&gt;" )"
      R"(WMode="2" WInvert="0" WOffset="0.5;1;1.5;2" WIgnore="1" WSide="1" LCap="2" MLim="7.5" LEnd="Circle" Z-Index="0"/>)");
  ASSERT_TRUE(first.IsValid());
  const AttrPairList pairs = CollectRectangleAttributes(GetOwnerPage(first), first);
  const UIDRef second = Build(Element("Rectangle", pairs));
  ASSERT_TRUE(second.IsValid());
  std::map<std::string, std::string> expected = Pairs(pairs), actual = Pairs(CollectRectangleAttributes(GetOwnerPage(second), second));
  // The pairs ask for Z-Index 0 again, yet the new item is placed above the first. This one pair
  // is checked on its own and then taken out of both maps.
  EXPECT_EQ(actual["Z-Index"], "1");  // the second item lies above the first
  expected.erase("Z-Index");
  actual.erase("Z-Index");
  // Must come before the loop: actual[name] creates an empty value for a name that is not there,
  // and that would match an expected empty value. Equal sizes, taken before the loop adds
  // anything, rule out a pair that was dropped or gained.
  ASSERT_EQ(actual.size(), expected.size());
  for (const auto& [name, value] : expected) EXPECT_TRUE(SameUpToRounding(actual[name], value)) << name << ": " << actual[name] << " for " << value;
  EXPECT_EQ(expected["Skew"], "345");  // the builder skews by the negated angle; 345 is -15
  EXPECT_EQ(expected["Rotation"], "-20");

  // Mixes corner points, which carry one coordinate pair, with a curve point, which carries three,
  // so that both forms go through the writer and the builder.
  const UIDRef path = Build(
      R"(<Path Rotation="45" Z-Index="2"><LinePoint PointType="kL" LeftDirPointX="10" LeftDirPointY="10"/>)"
      R"(<LinePoint PointType="kCK" LeftDirPointX="30" LeftDirPointY="5" AnchorPointX="35" AnchorPointY="10" RightDirPointX="40" RightDirPointY="15"/>)"
      R"(<LinePoint PointType="kL" LeftDirPointX="20" LeftDirPointY="30"/></Path>)");
  ASSERT_TRUE(path.IsValid());
  const std::string xml = ExportPathAttrs(path).GetUTF8String();
  // The points are cut out as text, because they are child elements of the Data attr and not part
  // of the pair list. They go back in unchanged as the children of the new Path element.
  const std::string points = Between(xml, "<attr name=\"Data\" value=\"\">", "</attr>");
  ASSERT_FALSE(points.empty());
  const UIDRef again = Build(Element("Path", CollectPathAttributes(GetOwnerPage(path), path), points));
  ASSERT_TRUE(again.IsValid());
  const std::string pointsAgain = Between(ExportPathAttrs(again).GetUTF8String(), "<attr name=\"Data\" value=\"\">", "</attr>");
  // Agreement here also shows that the rotation is applied once. The points are written without it
  // and the Rotation pair brings it back; if they were written already turned, the second path
  // would be turned by 45 degrees twice.
  EXPECT_TRUE(SameUpToRounding(pointsAgain, points)) << pointsAgain << "\n" << points;
}

// An item on the pasteboard, which no page owns, is measured from the page of its spread nearest
// to it: its place is written, not 0 and 0, and it is built again where it was.
TEST_F(PageItemAttributeXmlTest, AnItemOnThePasteboardIsMeasuredFromTheNearestPage) {
  const struct {
    const char* element;
    double x, y;  // millimetres from the page's left-top corner
  } cases[] = {
      {R"(<Rectangle X="20" Y="-30" Width="10" Height="10" Z-Index="0"/>)", 20, -30},   // above the page
      {R"(<Rectangle X="-40" Y="50" Width="10" Height="10" Z-Index="1"/>)", -40, 50},   // left of it
      {R"(<Rectangle X="20" Y="3" Width="10" Height="10" Z-Index="2"/>)", 20, 3},       // on it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.element);
    const UIDRef item = Build(c.element);
    ASSERT_TRUE(item.IsValid());
    // The page found here is the one the place is measured from, and it must be the same page for
    // an item that lies outside it.
    EXPECT_EQ(GetOwnerPage(item), Page());
    const std::map<std::string, std::string> pairs = Pairs(CollectRectangleAttributes(GetOwnerPage(item), item));
    // A place above or left of the page comes out negative, as it was given, and is neither cut
    // off at 0 nor measured from the spread.
    EXPECT_NEAR(std::stod(pairs.at("X")), c.x, 1e-9);
    EXPECT_NEAR(std::stod(pairs.at("Y")), c.y, 1e-9);
  }
  // Confirms that the first case really covers an item without a page: the hierarchy itself names
  // none, so the page returned above must have been found by position.
  InterfacePtr<IHierarchy> above(Build(R"(<Rectangle X="20" Y="-30" Width="10" Height="10" Z-Index="3"/>)"), kHierarchyIID);
  EXPECT_EQ(above->GetPageUID(), kInvalidUID) << "no page owns an item above the page";
}

TEST_F(PageItemAttributeXmlTest, PathGoldenAndTheExportLeavesTheItemAlone) {
  // The anchors run from 38.1 to 63.5 across and from 12.7 to 38.1 down, a square with sides of
  // 25.4. The golden string's X of 50.8 and Y of 25.4 are the centre of that square. The element
  // gives neither, so they come from the points.
  const UIDRef path = Build(
      R"(<Path Closed="False" Rotation="90"><LinePoint PointType="kL" LeftDirPointX="38.1" LeftDirPointY="12.7"/>)"
      R"(<LinePoint PointType="kL" LeftDirPointX="63.5" LeftDirPointY="12.7"/>)"
      R"(<LinePoint PointType="kCS" LeftDirPointX="63.5" LeftDirPointY="25.4" AnchorPointX="63.5" AnchorPointY="38.1" RightDirPointX="50.8" RightDirPointY="38.1"/></Path>)");
  ASSERT_EQ(GetPageItemKind(path), PMString("P_Path"));
  InterfacePtr<IGeometry> geometry(path, kGeometryIID);
  // The matrix and the length of the journal are taken before the export. To write points without
  // the rotation the exporter has to work out an unturned shape, and these two values show whether
  // it touched the item to do so.
  const PMMatrix before = geometry->GetInnerToParentMatrix();
  const size_t entries = host::GetJournal().Entries().size();

  // The points are those of the item without its rotation: where the builder put them.
  EXPECT_EQ(Xml(path),
            R"(<attrs><attr name="HorizontalScale" value="1" /><attr name="VerticalScale" value="1" /><attr name="X" value="50.8" /><attr name="Y" value="25.4" /><attr name="Width" value="25.4" />)"
            R"(<attr name="Height" value="25.4" /><attr name="Closed" value="False" /><attr name="Z-Index" value="0" />)"
            R"(<attr name="Background" value="" /><attr name="Rotation" value="90" /><attr name="StrokeType" value="" />)"
            R"(<attr name="StrokeThickness" value="1" /><attr name="Stroke" value="" /><attr name="Opacity" value="100" />)"
            R"(<attr name="Transparency" value="Normal" /><attr name="CornerType" value="None|None|None|None" />)"
            R"(<attr name="CornerRadius" value="0|0|0|0" /><attr name="ScriptLabel" value="" />)"
            R"(<attr name="LayerName" value="Layer 1" /><attr name="Skew" value="0" /><attr name="ObjectStyle" value="[None]" />)"
            R"(<attr name="FillTint" value="100" /><attr name="StrokeTint" value="100" /><attr name="WMode" value="0" />)"
            R"(<attr name="WInvert" value="0" /><attr name="WOffset" value="0;0;0;0;0;" /><attr name="WIgnore" value="0" />)"
            R"(<attr name="WSide" value="0" /><attr name="LCap" value="0" /><attr name="JType" value="0" />)"
            R"(<attr name="MLim" value="0" /><attr name="SAlign" value="0" /><attr name="LEnd" value="None" />)"
            R"(<attr name="LStart" value="None" /><attr name="Data" value="">)"
            R"(<LinePoint PointType="kL" LeftDirPointX="38.099999999999994" LeftDirPointY="12.7"/>)"
            R"(<LinePoint PointType="kL" LeftDirPointX="63.5" LeftDirPointY="12.7"/>)"
            R"(<LinePoint PointType="kCS" LeftDirPointX="63.5" LeftDirPointY="25.4" AnchorPointX="63.5" )"
            R"(AnchorPointY="38.099999999999994" RightDirPointX="50.8" RightDirPointY="38.099999999999994"/></attr></attrs>)");
  EXPECT_TRUE(geometry->GetInnerToParentMatrix() == before);
  // The matrix alone would not show a change that was made and then undone; the journal would have
  // grown by it.
  EXPECT_EQ(host::GetJournal().Entries().size(), entries) << "the export processed a command or changed the item";

  // The point pairs themselves follow the item's current matrix: the rotated first point.
  InterfacePtr<IPage> page(UIDRef(path.GetDataBase(), Page()), kPageIID);
  // Reads the point at index 0 directly, without the step that leaves the rotation out. The result
  // is relative to the page, whose bounds are passed in.
  const std::map<std::string, std::string> rotated = Pairs(CollectPathPoints(path, 0, page->GetBoundsInPasteboard()));
  // A kL point has three pairs: its type and one X and one Y.
  EXPECT_EQ(rotated.size(), 3u);
  EXPECT_EQ(rotated.at("PointType"), "kL");
  // A quarter turn takes a corner of the square to a neighbouring corner, which shares one
  // coordinate with it. The check therefore asks that the two coordinates are not both unchanged,
  // since one of them may be.
  EXPECT_FALSE(rotated.at("LeftDirPointX") == "38.099999999999994" && rotated.at("LeftDirPointY") == "12.7");
}

TEST_F(PageItemAttributeXmlTest, LinesTextFramesEllipsesAndPolygons) {
  // Both points lie 25.4 mm down, so the line has no height of its own. The height expected below
  // is the least height converted: 1.2 * 25.4 / 72 = 0.4233.
  const UIDRef line = Build(
      R"(<Line><LinePoint PointType="kL" LeftDirPointX="38.1" LeftDirPointY="25.4"/><LinePoint PointType="kL" LeftDirPointX="63.5" LeftDirPointY="25.4"/></Line>)");
  ASSERT_EQ(GetPageItemKind(line), PMString("P_Line"));
  const std::string lineXml = Xml(line);
  // A horizontal line is 1.2 points high, not 0.
  EXPECT_NE(lineXml.find(R"(<attr name="Height" value="0.423333333333333" />)"), std::string::npos) << lineXml;
  // The searched text ends with the closing attrs tag, so it proves that Data comes last and that
  // it holds these two points and no more.
  EXPECT_NE(lineXml.find(R"(<attr name="Data" value=""><LinePoint PointType="kL" LeftDirPointX="38.099999999999994" )"
                         R"(LeftDirPointY="25.4"/><LinePoint PointType="kL" LeftDirPointX="63.5" LeftDirPointY="25.4"/></attr></attrs>)"),
            std::string::npos)
      << lineXml;

  const UIDRef frame = Build(
      R"(<TextFrame X="50.8" Y="25.4" Width="72" Height="25.4" NrOfColumns="2" ColumnGutter="5" margin-left="1" )"
      R"(margin-top="2" QuorvaneID="tf&amp;1" LayerName="Text" StrokeThickness="1"><P>Hello</P></TextFrame>)");
  ASSERT_EQ(GetPageItemKind(frame), PMString("P_TextFrame"));
  // The pairs are compared by value instead of as one golden string, because lengths such as the
  // column gutter may come back with rounding in the last digits.
  const std::map<std::string, std::string> text = Pairs(CollectTextFrameAttributes(GetOwnerPage(frame), frame));
  // Right and bottom margin, column balancing and vertical alignment are not in the element, so
  // these rows pin the defaults that are written for them.
  const std::map<std::string, std::string> expected{
      {"Width", "72"}, {"StrokeThickness", "1"},  // millimetres and points side by side
      {"margin-left", "1"}, {"margin-top", "2"}, {"margin-right", "0"}, {"margin-bottom", "0"},
      {"NrOfColumns", "2"}, {"ColumnGutter", "5"}, {"BalCols", "False"}, {"VerticalAlignment", "Top"},
      {"ParagraphStyle", ""}, {"QuorvaneID", "tf&1"}, {"LayerName", "Text"}};
  for (const auto& [name, value] : expected) EXPECT_TRUE(SameUpToRounding(text.at(name), value)) << name << ": " << text.at(name);
  // The pair above holds the id as "tf&1" and the XML holds it as "tf&amp;1": the Collect
  // functions return raw text, and escaping happens when the XML is put together.
  EXPECT_NE(Xml(frame).find(R"(<attr name="QuorvaneID" value="tf&amp;1" />)"), std::string::npos);

  // Ellipses share the rectangle's writer; polygons the path's; kinds are compared without case.
  const UIDRef ellipse = Build(R"(<Ellipse X="20" Y="20" Width="10" Height="10" Z-Index="3"/>)");
  ASSERT_EQ(GetPageItemKind(ellipse), PMString("P_Ellipse"));
  EXPECT_EQ(ExportEllipseAttrs(ellipse), ExportRectangleAttrs(ellipse));
  EXPECT_EQ(ExportAttrsForKind(ellipse, "p_ellipse", ""), ExportEllipseAttrs(ellipse));
  const UIDRef polygon = Build(
      R"(<Polygon Z-Index="4"><LinePoint PointType="kL" LeftDirPointX="0" LeftDirPointY="0"/><LinePoint PointType="kL" LeftDirPointX="10" LeftDirPointY="0"/>)"
      R"(<LinePoint PointType="kL" LeftDirPointX="5" LeftDirPointY="10"/></Polygon>)");
  ASSERT_EQ(GetPageItemKind(polygon), PMString("P_Polygon"));
  EXPECT_EQ(ExportAttrsForKind(polygon, "P_POLYGON", ""), ExportPathAttrs(polygon));
  // The element says nothing about Closed, so the value comes from the built polygon.
  EXPECT_NE(ExportPathAttrs(polygon).GetUTF8String().find(R"(<attr name="Closed" value="True" />)"), std::string::npos);
  // A kind without a writer gives an empty string, which differs from the empty attrs element that
  // a writer returns for an item it cannot read.
  EXPECT_EQ(ExportAttrsForKind(polygon, "P_Page", ""), PMString(""));
}

TEST_F(PageItemAttributeXmlTest, ImageFramesGolden) {
  // 72 by 36 pixels are placed as 72 by 36 points, which is where the image's size of 25.4 by 12.7
  // mm in the golden string comes from.
  host::WriteImageFile(fPublishFolder + "/pic.png", host::TestImage::kPng, 72, 36);
  const UIDRef frame = Build(
      R"(<ImageFrame X="50.8" Y="25.4" Width="50.8" Height="25.4" Scaling="None" ReferencePoint="Bottom Right" )"
      R"(CropAmount="1|2|3|4|" LayerName="Default" Z-Index="0"><Image LowResSrc="pic.png" X="2.54" Y="0" ScriptLabel="i&amp;1"/></ImageFrame>)");
  ASSERT_EQ(GetPageItemKind(frame), PMString("P_ImageFrame"));
  // An image frame writes two attrs elements inside Image, the frame's first and then the image's,
  // and the second one carries the item id, escaped. The reference point given as "Bottom Right"
  // is written as "Bottom right". The image's X of 2.54 comes back as 2.539999999999996 after the
  // double arithmetic, so the expected text must keep those digits.
  EXPECT_EQ(Xml(frame, "img<1>"),
            R"(<Image><attrs><attr name="HorizontalScale" value="1" /><attr name="VerticalScale" value="1" />)"
            R"(<attr name="X" value="50.8" /><attr name="Y" value="25.4" /><attr name="Width" value="50.8" />)"
            R"(<attr name="Height" value="25.4" /><attr name="MediaLibraryReferenceID" value="" />)"
            R"(<attr name="ReferencePoint" value="Bottom right" /><attr name="CropAmount" value="1|2|3|4|" />)"
            R"(<attr name="Scaling" value="None" /><attr name="Z-Index" value="0" /><attr name="Background" value="" />)"
            R"(<attr name="Rotation" value="0" /><attr name="StrokeType" value="" /><attr name="StrokeThickness" value="1" />)"
            R"(<attr name="Stroke" value="" /><attr name="Opacity" value="100" /><attr name="Transparency" value="Normal" />)"
            R"(<attr name="CornerType" value="None|None|None|None" /><attr name="CornerRadius" value="0|0|0|0" />)"
            R"(<attr name="ScriptLabel" value="" /><attr name="LayerName" value="Default" /><attr name="Skew" value="0" />)"
            R"(<attr name="ObjectStyle" value="[None]" /><attr name="FillTint" value="100" /><attr name="StrokeTint" value="100" />)"
            R"(<attr name="WMode" value="0" /><attr name="WInvert" value="0" /><attr name="WOffset" value="0;0;0;0;0;" />)"
            R"(<attr name="WIgnore" value="0" /><attr name="WSide" value="0" /><attr name="LCap" value="0" />)"
            R"(<attr name="JType" value="0" /><attr name="MLim" value="0" /><attr name="SAlign" value="0" />)"
            R"(<attr name="LEnd" value="None" /><attr name="LStart" value="None" /></attrs>)"
            R"(<attrs itemId="img&lt;1&gt;"><attr name="X" value="2.539999999999996" /><attr name="Y" value="0" />)"
            R"(<attr name="Width" value="25.4" /><attr name="Height" value="12.7" /><attr name="ScriptLabel" value="i&amp;1" />)"
            R"(<attr name="ObjectStyle" value="[None]" /><attr name="LowResSrc" value="pic.png" />)"
            R"(<attr name="HighResSrc" value="" /><attr name="Rotation" value="0" /><attr name="Skew" value="0" />)"
            R"(<attr name="HorizontalScale" value="" /><attr name="VerticalScale" value="" />)"
            R"(<attr name="MediaLibraryReferenceID" value="" /><attr name="WMode" value="0" /><attr name="WInvert" value="0" />)"
            R"(<attr name="WOffset" value="0;0;0;0;0;" /><attr name="WIgnore" value="0" /><attr name="WSide" value="0" />)"
            R"(<attr name="WCont" value="" /></attrs></Image>)");  // the image's own wrap, contour not set

  // A frame whose image came from the server's media library sends no path.
  SetPageItemTag(frame, "QuorvaneMediaID", "m7");
  const std::map<std::string, std::string> image = Pairs(CollectImageAttributes(frame));
  EXPECT_EQ(image.at("LowResSrc"), "");
  EXPECT_EQ(image.at("HighResSrc"), "");
  EXPECT_EQ(image.at("MediaLibraryReferenceID"), "m7");

  // An empty frame: the image's attrs hold only the two empty sources.
  const UIDRef empty = Build(R"(<ImageFrame X="20" Y="20" Width="10" Height="10" Z-Index="1"><Image LowResSrc="missing.png"/></ImageFrame>)");
  // The source names a file that was not written, so the frame is built without an image, and its
  // kind changes to the one for empty frames.
  ASSERT_EQ(GetPageItemKind(empty), PMString("P_EmptyImageFrame"));
  const std::string emptyXml = Xml(empty, "img2");
  // The offset 8 is the length of "</attrs>", so the comparison starts right behind the frame's
  // own attributes and covers the image's part alone.
  EXPECT_EQ(emptyXml.substr(emptyXml.find("</attrs>") + 8),
            R"(<attrs itemId="img2"><attr name="LowResSrc" value="" /><attr name="HighResSrc" value="" /></attrs></Image>)");
  // Without an image item id there is nothing to write.
  EXPECT_EQ(Xml(empty, ""), "");
  // The text "null" counts as no id, just like an empty one.
  EXPECT_EQ(Xml(empty, "null"), "");
}

// An image frame takes its scale before its skew, as every other frame and shape does and as the
// attribute writer takes the matrix apart: it shows, and writes back, the skew it was given.
// Skewed before it is scaled unevenly (rotation, skew, scale), a frame shows another skew.
TEST_F(PageItemAttributeXmlTest, AnImageFrameShowsTheSkewAndScaleItWasGiven) {
  host::WriteImageFile(fPublishFolder + "/pic.png", host::TestImage::kPng, 72, 36);
  // The two scale factors must differ. An even scale keeps angles as they are, so the order of
  // scale and skew would make no difference and the last check of this test would fail.
  const std::string transform = R"( HorizontalScale="1.78" VerticalScale="2.12" Skew="15" Rotation="10")";
  const UIDRef frame = Build(R"(<ImageFrame X="40" Y="40" Width="60" Height="20" Scaling="None" Z-Index="0")" + transform +
                             R"(><Image LowResSrc="pic.png"/></ImageFrame>)");
  const UIDRef box = Build(R"(<Rectangle X="40" Y="90" Width="60" Height="20" Z-Index="1")" + transform + "/>");
  ASSERT_EQ(GetPageItemKind(frame), PMString("P_ImageFrame"));
  // The rectangle serves as the control: it gets the same transform through the builder, and both
  // items must report the same four values.
  for (const UIDRef& item : {frame, box}) {
    PMReal horizontal = 0, vertical = 0;
    GetItemScale(item, &horizontal, &vertical);
    EXPECT_NEAR(double(GetSkewAngle(item)), 15.0, 1e-9);
    EXPECT_NEAR(double(GetRotationAngle(item)), 10.0, 1e-9);
    EXPECT_NEAR(double(horizontal), 1.78, 1e-9);
    EXPECT_NEAR(double(vertical), 2.12, 1e-9);
  }
  // Built without any transform, so that the three appliers below start from an unturned, unscaled
  // frame and the order of the calls alone decides the result.
  const UIDRef plain = Build(R"(<ImageFrame X="40" Y="140" Width="60" Height="20" Scaling="None" Z-Index="2">)"
                             R"(<Image LowResSrc="pic.png"/></ImageFrame>)");
  const XMLReference element = ImportChild("<Page><ImageFrame" + transform + "/></Page>");
  AttributeReader builder(kTrue, PMString(fPublishFolder.c_str()));
  // These calls run in the order rotation, skew, scale, in contrast to the builder, which scales
  // an image frame before it skews it. They change the same frame, so each works on the matrix the
  // previous one left.
  ApplyRotation(builder, plain, element);
  ApplySkew(builder, plain, element);
  ApplyScale(builder, plain, element);
  // The bound of one degree is far above rounding error, so passing means the skew really differs.
  // It backs up the checks above, which would prove little if the order did not matter.
  EXPECT_GT(std::fabs(double(GetSkewAngle(plain)) - 15.0), 1.0) << "skewed before it was scaled: " << double(GetSkewAngle(plain));
}

TEST_F(PageItemAttributeXmlTest, StickyNoteGolden) {
  const UIDRef note = Build(R"(<StickyNote X="50.8" Y="25.4" Width="76.2" Height="25.4" Background="Black" Z-Index="0"/>)");
  ASSERT_TRUE(note.IsValid());
  // The kind is passed by hand instead of being read from the item. A note gets a shorter list
  // than a rectangle, without stroke, wrap or scale, and its position and size follow the object
  // style instead of coming first. Content is written even though it is empty.
  EXPECT_EQ(ExportAttrsForKind(note, "P_StickyNote", "").GetUTF8String(),
            R"(<attrs><attr name="Z-Index" value="0" /><attr name="Background" value="Black" /><attr name="Rotation" value="0" />)"
            R"(<attr name="ScriptLabel" value="" /><attr name="LayerName" value="Layer 1" /><attr name="ObjectStyle" value="[None]" />)"
            R"(<attr name="X" value="50.8" />)"
            R"(<attr name="Y" value="25.4" /><attr name="Width" value="76.19999999999999" /><attr name="Height" value="25.4" />)"
            R"(<attr name="Content" value=""></attr></attrs>)");
}

TEST_F(PageItemAttributeXmlTest, AnimationPairsAndTriggers) {
  const UIDRef item = Build(R"(<Rectangle X="50.8" Y="25.4" Width="25.4" Height="25.4" Z-Index="0"/>)");
  ASSERT_TRUE(item.IsValid());
  // A plain item must give no animation pairs at all, not fourteen empty ones, and the rectangle's
  // list must leave them out as well.
  EXPECT_TRUE(CollectAnimationAttributes(item).empty());
  EXPECT_EQ(AnimationTriggerEvents(item), PMString(""));
  EXPECT_EQ(Pairs(CollectRectangleAttributes(GetOwnerPage(item), item)).count("Animation"), 0u);

  Animate(item);
  InterfacePtr<IAnimationUtils> animations(UtilsBoss::QueryUtils<IAnimationUtils>());
  InterfacePtr<IPage> page(UIDRef(item.GetDataBase(), Page()), kPageIID);
  // The motion path is set in pasteboard points but written in millimetres from the page's
  // left-top corner, so the test adds the page's origin to each point. The value AniPath can then
  // be stated without knowing where the page lies.
  const PMPoint origin(page->GetBoundsInPasteboard().Left(), page->GetBoundsInPasteboard().Top());
  K2Vector<PMPathPoint> path(2);
  // The type stays at its default, which is written as kL with one coordinate pair: 72 and 36
  // points give 25.4 and 12.7.
  path[0].left = path[0].anchor = path[0].right = PMPoint(origin.X() + 72, origin.Y() + 36);
  // A curve point is written with three pairs in the order left, anchor, right. Here 72 and 0, 144
  // and 72, 216 and 72 points give 25.4;0, 50.8;25.4 and 76.19999999999999;25.4.
  path[1].type = PMPathPoint::kCS;
  path[1].left = PMPoint(origin.X() + 72, origin.Y());
  path[1].anchor = PMPoint(origin.X() + 144, origin.Y() + 72);
  path[1].right = PMPoint(origin.X() + 216, origin.Y() + 72);
  ASSERT_EQ(animations->SetMotionPath(item, path), kSuccess);
  // Values at two decimals in key-frame order, without their frame numbers.
  ASSERT_EQ(animations->SetKeyFrames(item, IAnimationUtils::kOpacityKeyFrames,
                                     K2Vector<AnimationKeyFrame>{{0, 100}, {12, 33.333}, {6, -2.5}}),
            kSuccess);
  // The X and rotation frames are not set, so their pairs stay in the list with empty values.
  ASSERT_EQ(animations->SetKeyFrames(item, IAnimationUtils::kYKeyFrames, K2Vector<AnimationKeyFrame>{{3, 12.5}}), kSuccess);

  InterfacePtr<IAnimationTimingUtils> timing(UtilsBoss::QueryUtils<IAnimationTimingUtils>());
  K2Vector<int32> triggers;
  triggers.push_back(IAnimationTimingUtils::kOnClick);
  // 0 and 9 both come out as None. A number without an event name keeps its place in the list
  // instead of being skipped.
  triggers.push_back(0);
  triggers.push_back(9);
  ASSERT_EQ(timing->SetTriggers(item, triggers), kSuccess);
  // Each trigger is followed by a bar, the last one too. A page event can then be joined directly,
  // which gives "OnClick|None|None|OnPageLoad" in the full list below.
  EXPECT_EQ(AnimationTriggerEvents(item), PMString("OnClick|None|None|"));
  ASSERT_EQ(timing->SetOnPageEvent(item, IAnimationTimingUtils::kPageLoad, kTrue), kSuccess);

  // The opacity frames were given with the numbers 0, 12 and 6 and are written in that order, not
  // sorted: 100, then 33.333 cut to 33.33, then -2.5.
  EXPECT_EQ(ExportAnimationAttrs(item).GetUTF8String(),
            R"(<attr name="Animation" value="Fly-in from Left" /><attr name="Duration" value="2.5" />)"
            R"(<attr name="HideA" value="False" /><attr name="HideI" value="True" /><attr name="NPlays" value="3" />)"
            R"(<attr name="OpKeyFr" value="100|33.33|-2.5" /><attr name="Loop" value="True" /><attr name="RotKeyFr" value="" />)"
            R"(<attr name="XKeyFr" value="" /><attr name="YKeyFr" value="12.5" /><attr name="Speed" value="EaseOut" />)"
            R"(<attr name="Animate" value="kAnimateOffset" /><attr name="Events" value="OnClick|None|None|OnPageLoad" />)"
            R"(<attr name="AniPath" value="kL;25.4;12.7|kCS;25.4;0;50.8;25.4;76.19999999999999;25.4" />)");
  // The common list carries the fourteen pairs between the stroke ends and the hyperlink.
  const AttrPairList common = CollectCommonItemAttributes(GetOwnerPage(item), item);
  // Guards the index below: size() is unsigned, so subtracting 14 from a shorter list would wrap
  // round to a huge position.
  ASSERT_GE(common.size(), 14u);
  EXPECT_EQ(common[common.size() - 14].name, WideString("Animation"));
  // The animation pairs close the list here because this item has no hyperlink.
  EXPECT_EQ(common.back().name, WideString("AniPath"));

  // Only the item's own triggers and page events: a click on the page, a trigger of self click.
  triggers.clear();
  // The new list replaces the three earlier triggers. The page load event is stored apart from
  // them and has to be switched off by itself, as the next calls do.
  triggers.push_back(IAnimationTimingUtils::kOnSelfClick);
  ASSERT_EQ(timing->SetTriggers(item, triggers), kSuccess);
  ASSERT_EQ(timing->SetOnPageEvent(item, IAnimationTimingUtils::kPageLoad, kFalse), kSuccess);
  ASSERT_EQ(timing->SetOnPageEvent(item, IAnimationTimingUtils::kPageClick, kTrue), kSuccess);
  EXPECT_EQ(Pairs(CollectAnimationAttributes(item)).at("Events"), "OnSelfClick|OnPageClick");
  EXPECT_FALSE(IsAnimatedOnPageEvent(item, IAnimationTimingUtils::kPageLoad));
}

TEST_F(PageItemAttributeXmlTest, HyperlinkPairs) {
  const UIDRef item = Build(R"(<Rectangle X="50.8" Y="25.4" Width="25.4" Height="25.4" Z-Index="0"/>)");
  InterfacePtr<IHyperlinkUtils> links(UtilsBoss::QueryUtils<IHyperlinkUtils>());
  // A source marks the item, and a hyperlink joins that source to a destination. The test stops
  // between these two steps to see what is written for the source alone.
  const UIDRef source = links->CreatePageItemSource(item, 1);
  ASSERT_TRUE(source.IsValid());
  // A source without a hyperlink gives no pairs at all (not HLink "False").
  EXPECT_TRUE(CollectHyperlinkAttributes(item).empty());
  const UIDRef destination =
      links->CreateURLDestination(item.GetDataBase(), "https://example.org/?a=1&b=\"2\"", "home", kTrue, 0);
  ASSERT_TRUE(links->CreateHyperlink(source, destination, "", kTrue, kTrue, kFalse, 1, kInvalidUID, 0, 0).IsValid());
  // HLInfo is the name the destination was given. The ampersand and the quotes are escaped here,
  // while the pair checked below holds them raw.
  EXPECT_EQ(ExportHyperlinkAttrs(item).GetUTF8String(),
            R"(<attr name="HLink" value="True" /><attr name="HLLinkTo" value="https://example.org/?a=1&amp;b=&quot;2&quot;" />)"
            R"(<attr name="HLInfo" value="home" />)");
  EXPECT_EQ(Pairs(CollectRectangleAttributes(GetOwnerPage(item), item)).at("HLLinkTo"), "https://example.org/?a=1&b=\"2\"");
}

// Values come from the item's own document, whatever document is in front.
TEST_F(PageItemAttributeXmlTest, ItemOfADocumentNotInFront) {
  // The swatch, the stroke type and the layer are named things that a document holds, so looking
  // them up in the wrong document could change the written names.
  const UIDRef item = Build(
      R"(<Rectangle X="50.8" Y="25.4" Width="25.4" Height="25.4" Background="Black" StrokeType="Dotted" LayerName="Default" Z-Index="0"/>)");
  Animate(item);
  InterfacePtr<IAnimationTimingUtils> timing(UtilsBoss::QueryUtils<IAnimationTimingUtils>());
  ASSERT_EQ(timing->SetOnPageEvent(item, IAnimationTimingUtils::kPageLoad, kTrue), kSuccess);
  const std::string inFront = Xml(item);
  // Makes sure the reference text really contains the page event. Otherwise two exports that both
  // lack it would still compare as equal.
  ASSERT_NE(inFront.find(R"(<attr name="Events" value="OnPageLoad" />)"), std::string::npos) << inFront;

  const host::TestDocument other = host::NewTestDocument("Other");
  ASSERT_TRUE(other.document.IsValid());
  // The second document must have a database of its own, or the comparison below would not tell
  // the two documents apart.
  ASSERT_NE(other.document.GetDataBase(), item.GetDataBase());
  EXPECT_EQ(Xml(item), inFront);
}

TEST_F(PageItemAttributeXmlTest, MissingHostInterfaces) {
  // Both items are built in full before any interface is removed, so the builder is not affected
  // and the writers alone meet the gaps.
  const UIDRef frame = Build(R"(<TextFrame X="20" Y="20" Width="30" Height="30" Z-Index="0"><P>x</P></TextFrame>)");
  const UIDRef shape = Build(R"(<Rectangle X="20" Y="20" Width="30" Height="30" Opacity="40" Z-Index="1"/>)");
  ASSERT_TRUE(frame.IsValid() && shape.IsValid());

  // Without graphic attributes the opacity is left out rather than written as -1, the corner
  // radii are zeros and the stroke-end group is gone.
  host::RemoveInterface(shape, kGraphicStyleIID);
  const std::map<std::string, std::string> pairs = Pairs(CollectRectangleAttributes(GetOwnerPage(shape), shape));
  EXPECT_EQ(pairs.count("Opacity"), 0u);
  EXPECT_EQ(pairs.at("CornerRadius"), "0|0|0|0");
  // The corner type becomes one empty value, while the radii keep their form of four entries. The
  // two differ here, unlike for an item that simply has no corner effect, which writes None four
  // times.
  EXPECT_EQ(pairs.at("CornerType"), "");
  EXPECT_EQ(pairs.at("StrokeThickness"), "0");
  EXPECT_EQ(pairs.count("LCap"), 0u);

  host::RemoveInterface(frame, kGeometryIID);
  // An item without geometry still gives an attrs element that can be parsed, just with nothing in
  // it.
  EXPECT_EQ(Xml(frame), "<attrs></attrs>");
  // The path writer is called by its own name, because Xml would choose the rectangle's writer for
  // this shape. The shape still has its geometry, so the missing path is what empties the result.
  host::RemoveInterface(shape, kPathGeometryIID);
  EXPECT_EQ(ExportPathAttrs(shape), PMString("<attrs></attrs>"));
}

TEST_F(PageItemAttributeXmlTest, ParagraphStyleOfTheFrame) {
  const UIDRef uniform = Build(
      R"(<TextFrame X="20" Y="20" Width="30" Height="30" Z-Index="0"><ParagraphStyle Style="Body">one</ParagraphStyle>)"
      R"(<ParagraphStyle Style="Body">two</ParagraphStyle></TextFrame>)");
  const UIDRef mixed = Build(
      R"(<TextFrame X="60" Y="20" Width="30" Height="30" Z-Index="1"><ParagraphStyle Style="Body">one</ParagraphStyle>)"
      R"(<ParagraphStyle Style="Head">two</ParagraphStyle></TextFrame>)");
  const UIDRef empty = Build(R"(<TextFrame X="100" Y="20" Width="30" Height="30" Z-Index="2"/>)");
  ASSERT_TRUE(uniform.IsValid() && mixed.IsValid() && empty.IsValid());
  // Each row holds the two answers for one frame: the style at the start of the text, and the
  // style when it must hold for the whole text.
  struct Row {
    UIDRef frame;
    const char* first;
    const char* uniformOnly;
  };
  const Row rows[] = {
      {uniform, "Body", "Body"},
      {mixed, "Body", ""},  // the style at the start, unless only a uniform style will do
      {empty, "", ""},      // only the end-of-story character
  };
  for (const Row& row : rows) {
    EXPECT_EQ(GetFirstParagraphStyleName(row.frame).GetUTF8String(), row.first);
    // kTrue accepts a style only if all paragraphs share it. The mixed frame runs from Body to
    // Head, so it gives an empty name here, although its first style is Body.
    EXPECT_EQ(GetParagraphStyleName(row.frame, kTrue).GetUTF8String(), row.uniformOnly);
  }
  EXPECT_NE(Xml(uniform).find(R"(<attr name="ParagraphStyle" value="Body" />)"), std::string::npos);
}

// Names and labels from the document holding characters XML does not allow (U+0001, U+0002): the
// attribute XML drops them, as the story XML does, so that it stays XML a parser reads.
TEST_F(PageItemAttributeXmlTest, CharactersXmlDoesNotAllowAreDroppedFromNamesAndLabels) {
  // Some literals are split behind the escape because a hex escape takes in every hex digit that
  // follows. Unsplit, "\x02bel" would read b and e as part of the number; "\x01yer" needs no
  // split, since y is not a hex digit.
  const UIDRef shape = Build("<Rectangle X=\"20\" Y=\"20\" Width=\"10\" Height=\"10\" Z-Index=\"0\""
                             " LayerName=\"La\x01yer\" ScriptLabel=\"la\x02" "bel\"/>");
  const UIDRef frame = Build("<TextFrame X=\"60\" Y=\"20\" Width=\"30\" Height=\"30\" Z-Index=\"1\" LayerName=\"T\x02"
                             "ext\" ScriptLabel=\"\x01note\"><ParagraphStyle Style=\"Bo\x01" "dy\">one</ParagraphStyle>"
                             "</TextFrame>");
  ASSERT_TRUE(shape.IsValid() && frame.IsValid());
  // The document holds the characters; only the XML goes without them.
  ASSERT_EQ(GetFirstParagraphStyleName(frame).GetUTF8String(), "Bo\x01" "dy");
  const struct { UIDRef item; std::vector<std::string> attrs; } rows[] = {
      {shape, {R"(<attr name="LayerName" value="Layer" />)", R"(<attr name="ScriptLabel" value="label" />)"}},
      {frame, {R"(<attr name="LayerName" value="Text" />)", R"(<attr name="ScriptLabel" value="note" />)",
               R"(<attr name="ParagraphStyle" value="Body" />)"}},
  };
  for (const auto& row : rows) {
    const std::string xml = Xml(row.item);
    std::string error;
    // Searching for the attributes would miss a control character left elsewhere in the text, so
    // the whole output goes through a strict check first.
    EXPECT_TRUE(qvtest::IsWellFormedXml(xml, false, &error)) << error << "\n" << xml;
    for (const std::string& attr : row.attrs) EXPECT_NE(xml.find(attr), std::string::npos) << attr << "\n" << xml;
  }
}

}  // namespace
