// The builder object, its dispatch, the shape builders with their attribute order, z-order and
// groups, path points, locks, object styles and the item script.
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "BuilderFixture.h"
#include "IColor.h"
#include "IDocument.h"
#include "IGraphicAttributeUtils.h"
#include "IHierarchy.h"
#include "ILayer.h"
#include "IObjectStyles.h"
#include "IScriptArgs.h"
#include "ITextModel.h"
#include "ITextWrap.h"
#include "host/Faults.h"
#include "host/Scripts.h"
#include "document_helpers/XmlHelpers.h"
#include "page_builder/ItemAppliers.h"
#include "page_builder/PageContentBuilder.h"
#include "page_builder/PageItemHelpers.h"
#include "document_helpers/LayerHelpers.h"
#include "tests/InstalledScripts.h"
#include "PageContentBuilderTestAccess.h"

using Access = PageContentBuilderTestAccess;

namespace {

// Points in one millimetre, 72 / 25.4 or about 2.8346. Expected lengths are multiplied by it when
// the builder was told that lengths are millimetres.
constexpr double kMm = 72.0 / 25.4;

// Builds items from XML fragments and checks them in two ways: by the state that the host's
// interfaces report, and by the journal of commands and notifications that the build left behind.
// The state shows what was applied, the journal in which order. Tests that need the builder
// afterwards, for its publish errors or its group map, make one of their own, since the one in
// Build is gone when Build returns.
class PageContentBuilderTest : public BuilderFixture {
 protected:
  // `page` counts from 0. MakeGroups is not called, so an item built here stays ungrouped whatever
  // its GroupID says.
  UIDRef Build(const std::string& element, bool16 mm = kFalse, int32 page = 0) {
    PageContentBuilder builder(mm, kFalse, PMString(fPublishFolder));
    return builder.BuildPageItem(fDoc.document, Page(page), ImportChild("<Page>" + element + "</Page>"));
  }
  // The page items of the document's spreads (not the text frames inside text frame items), in
  // UID (creation) order.
  std::vector<UIDRef> Items() const {
    std::vector<UIDRef> items;
    InterfacePtr<ISpreadList> spreads(fDoc.document, kSpreadListIID);
    for (int32 s = 0; s < spreads->GetSpreadCount(); ++s) {
      InterfacePtr<IHierarchy> spread(UIDRef(fDoc.document.GetDataBase(), spreads->GetNthSpreadUID(s)), kHierarchyIID);
      // Descendants, not children: items inside a group are listed along with the group itself,
      // and the group tests below count on finding both.
      UIDList all(fDoc.document.GetDataBase());
      spread->GetDescendents(&all, kPageItemKindIID);
      for (int32 i = 0; i < all.Length(); ++i) {
        InterfacePtr<IPageItemKind> kind(all.GetRef(i), kPageItemKindIID);
        if (kind->GetKind() != IPageItemKind::kTextColumn) items.push_back(all.GetRef(i));
      }
    }
    // A walk through spreads and layers need not meet the items in the order they were made. The
    // z-order test reads the building order from this list, so it depends on the sort.
    std::sort(items.begin(), items.end(), [](const UIDRef& a, const UIDRef& b) { return a.GetUID() < b.GetUID(); });
    return items;
  }
  static InterfacePtr<IGraphicStyleAttributes> Style(const UIDRef& item) {
    return InterfacePtr<IGraphicStyleAttributes>(item, kGraphicStyleIID);
  }
  // An item without a position lock interface counts as unlocked.
  static bool Locked(const UIDRef& item) {
    InterfacePtr<IPositionLock> lock(item, kPositionLockIID);
    return lock && lock->IsLocked();
  }
};

// A key is an entity or a decimal character code. 160 and 8212 stand for the characters with those
// codes, 0x00A0 and 0x2014, but 10 gives 0x000D, a carriage return, and not the line feed that the
// number names. Keys are compared as text, so 010 is not found although 10 is.
TEST_F(PageContentBuilderTest, SpecialCharacterTable) {
  PageContentBuilder first(kFalse, kTrue, PMString("folder"));
  PageContentBuilder second(kFalse, kTrue, PMString("folder"));
  const auto& table = Access::SpecialCharacters(first);
  ASSERT_EQ(table.size(), 21u);
  EXPECT_EQ(table, Access::SpecialCharacters(second));
  EXPECT_EQ(table[0].first, PMString("&lt;"));
  EXPECT_EQ(table[0].second, PMString("<"));
  const struct { const char* key; char16_t character; } rows[] = {
      {"10", 0x000D}, {"160", 0x00A0}, {"8212", 0x2014}, {"3", 0x0003}};
  for (const auto& row : rows) {
    auto found = std::find_if(table.begin(), table.end(), [&](const auto& e) { return e.first == PMString(row.key); });
    ASSERT_NE(found, table.end()) << row.key;
    // One character and no more; the length is checked first because the next line reads character
    // 0.
    ASSERT_EQ(found->second.CharCount(), 1);
    EXPECT_EQ(found->second[0], row.character) << row.key;
  }
  for (const char* absent : {"010", "1396927554"})
    EXPECT_TRUE(std::none_of(table.begin(), table.end(), [&](const auto& e) { return e.first == PMString(absent); }));
  // The two flags of the constructor go to different places: the first is the reader's millimetre
  // setting, the second the high-resolution setting. They were given different values, so these
  // checks would notice if they were swapped.
  EXPECT_EQ(Access::Reader(first).PublishFolder(), PMString("folder"));
  EXPECT_FALSE(Access::Reader(first).LengthsInMillimetres());
  EXPECT_TRUE(Access::HighResolution(first));
}

// Attribute names are matched whole and exactly, names beyond ASCII too; an empty value is present.
TEST_F(PageContentBuilderTest, AttributesAreReadByTheirWholeName) {
  // The literal is broken before the e because a \x escape takes in every hex digit that follows,
  // and e is one: joined, \x9Fe would be a single escape too large for a char.
  const XMLReference element = Import("<E Width='1' W='2' Gr\xC3\xB6\xC3\x9F" "e='3' Empty=''/>");
  const struct { const char* name; bool present; const char* value; } cases[] = {
      {"Width", true, "1"}, {"W", true, "2"}, {"Gr\xC3\xB6\xC3\x9F" "e", true, "3"}, {"Empty", true, ""},
      {"width", false, ""}, {"Wid", false, ""}, {"Gr\xC3\xB6" "e", false, ""}, {"Missing", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ElementAttribute read = ReadElementAttribute(element, c.name);
    // `present` is what tells an empty attribute from a missing one, since the value is an empty
    // text for both.
    EXPECT_EQ(read.present, c.present);
    EXPECT_EQ(PMString(read.value).GetUTF8String(), c.value);
  }
}

// The tag name picks the shape builder and is compared with case: Rectangle builds, RECTANGLE and
// path do not. A tag without a shape builder, Group and Image among them, and a Line with a single
// point give an invalid reference and leave the page as it was.
TEST_F(PageContentBuilderTest, DispatchByExactTagName) {
  const struct { const char* element; IPageItemKind::Kind kind; bool built; } cases[] = {
      {"<Rectangle X='50' Y='50' Width='20' Height='10'/>", IPageItemKind::kRectangle, true},
      {"<Ellipse X='50' Y='50' Width='20' Height='10'/>", IPageItemKind::kEllipse, true},
      {"<Polygon X='50' Y='50' Width='20' Height='10'/>", IPageItemKind::kPolygon, true},
      {"<Polygon X='50' Y='50' Width='20' Height='10' LayerName='P'/>", IPageItemKind::kPolygon, true},
      {"<Line><LinePoint PointType='kL' LeftDirPointX='1' LeftDirPointY='2'/>"
       "<LinePoint PointType='kL' LeftDirPointX='30' LeftDirPointY='40'/></Line>", IPageItemKind::kLine, true},
      {"<Path Closed='true'><LinePoint PointType='kL' LeftDirPointX='1' LeftDirPointY='2'/>"
       "<LinePoint PointType='kL' LeftDirPointX='30' LeftDirPointY='40'/>"
       "<LinePoint PointType='kL' LeftDirPointX='60' LeftDirPointY='2'/></Path>", IPageItemKind::kPath, true},
      {"<StickyNote X='50' Y='50' Width='20' Height='10'/>", IPageItemKind::kTextFrame, true},
      // The host's line takes two points: a line through three is an open path through them.
      {"<Line><LinePoint PointType='kL' LeftDirPointX='1' LeftDirPointY='2'/>"
       "<LinePoint PointType='kL' LeftDirPointX='30' LeftDirPointY='40'/>"
       "<LinePoint PointType='kL' LeftDirPointX='60' LeftDirPointY='2'/></Line>", IPageItemKind::kPath, true},
      {"<Line><LinePoint PointType='kL' LeftDirPointX='1' LeftDirPointY='2'/></Line>", IPageItemKind::kGroup, false},
      {"<path X='50' Y='50' Width='20' Height='10'/>", IPageItemKind::kGroup, false},
      {"<RECTANGLE X='50' Y='50' Width='20' Height='10'/>", IPageItemKind::kGroup, false},
      {"<Group X='50' Y='50' Width='20' Height='10'/>", IPageItemKind::kGroup, false},
      {"<Image X='50' Y='50' Width='20' Height='10'/>", IPageItemKind::kGroup, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.element);
    // The count before and after catches an item that was created and then given up, which the
    // invalid reference alone would not show.
    const size_t before = Items().size();
    const UIDRef item = Build(c.element);
    EXPECT_EQ(item.IsValid(), c.built);
    EXPECT_EQ(Items().size(), before + (c.built ? 1u : 0u));
    // Rows that build nothing stop here, so the kGroup written in them is a filler that is not
    // compared with anything.
    if (!c.built) continue;
    InterfacePtr<IPageItemKind> kind(item, kPageItemKindIID);
    ASSERT_TRUE(kind);
    EXPECT_EQ(kind->GetKind(), c.kind);
    InterfacePtr<IPathGeometry> path(item, kPathGeometryIID);
    // The polygon elements carry no points; the builder gives them six.
    if (c.kind == IPageItemKind::kPolygon) {
      EXPECT_EQ(path->GetNumPoints(), 6);
    }
  }
  PageContentBuilder builder(kFalse, kFalse, PMString(fPublishFolder));
  // A reference to no element ends like an unknown tag: no item and no crash.
  EXPECT_FALSE(builder.BuildPageItem(fDoc.document, Page(), kInvalidXMLReference).IsValid());
}

// An empty LayerName counts as a missing one, as the ellipse row shows. Polygons without a name
// follow another rule and go onto the active layer; the next test relies on that.
TEST_F(PageContentBuilderTest, LayerNames) {
  // Rectangles and ellipses put an item without LayerName on "Default"; a named layer is made.
  const struct { const char* element; const char* layer; } cases[] = {
      {"<Rectangle Width='10' Height='10'/>", "Default"},
      {"<Ellipse Width='10' Height='10' LayerName=''/>", "Default"},
      {"<Rectangle Width='10' Height='10' LayerName='Shapes'/>", "Shapes"},
  };
  for (const auto& c : cases) {
    const UIDRef item = Build(c.element);
    InterfacePtr<ILayerUtils> layers(UtilsBoss::QueryUtils<ILayerUtils>());
    InterfacePtr<IDocumentLayer> layer(layers->QueryDocumentLayer(item));
    ASSERT_TRUE(layer) << c.element;
    EXPECT_EQ(layer->GetName(), PMString(c.layer)) << c.element;
  }
}

// One builder builds item after item of a document whose layers change between them (as a script
// run for an item may change them): each item goes where the document's layers send it when it is
// built, never where they sent the item before.
TEST_F(PageContentBuilderTest, EachItemFindsTheLayersAsTheyAreWhenItIsBuilt) {
  IDataBase* const db = fDoc.document.GetDataBase();
  // One builder for the whole test: a layer it remembered from an earlier item would show up
  // further down as a wrong placement.
  PageContentBuilder builder(kFalse, kFalse, PMString(fPublishFolder));
  const auto build = [&](const std::string& layerName, int32 page = 0) {
    // A dash leaves the attribute out, while an empty name writes LayerName='', so the two cases
    // can be tried apart.
    const std::string attribute = layerName == "-" ? "" : " LayerName='" + layerName + "'";
    return builder.BuildPageItem(fDoc.document, Page(page),
                                 ImportChild("<Page><Polygon X='50' Y='50' Width='20' Height='10'" + attribute + "/></Page>"));
  };
  // The document layer and the spread of the spread layer that holds the item.
  const auto placed = [&](const UIDRef& item) {
    InterfacePtr<ILayerUtils> utils(UtilsBoss::QueryUtils<ILayerUtils>());
    // An item hangs on a spread layer, the part of a document layer that belongs to one spread.
    // Both halves of the answer come from it: the document layer from ISpreadLayer, the spread
    // from its hierarchy. If an interface is missing, its half is kInvalidUID, which makes the
    // comparison fail.
    const UIDRef spreadLayer = utils->GetSpreadLayer(item);
    InterfacePtr<ISpreadLayer> layer(spreadLayer, kSpreadLayerIID);
    InterfacePtr<IHierarchy> hierarchy(spreadLayer, kHierarchyIID);
    return std::make_pair(layer ? layer->GetDocLayerUID() : kInvalidUID,
                          hierarchy ? hierarchy->GetSpreadUID() : kInvalidUID);
  };
  const auto spreadOf = [&](int32 page) {
    InterfacePtr<IHierarchy> hierarchy(UIDRef(db, Page(page)), kHierarchyIID);
    return hierarchy->GetSpreadUID();
  };
  InterfacePtr<ILayerList> layers(fDoc.document, kLayerListIID);
  ASSERT_TRUE(layers);
  // Pages 0 and 1 must lie in different spreads, or the checks with page 1 below would say nothing
  // about spreads.
  ASSERT_NE(spreadOf(0), spreadOf(1));

  // An item that names no layer goes onto the active layer, whichever that is at the time.
  const UID first = layers->GetActiveLayerUID();
  EXPECT_EQ(placed(build("-")), std::make_pair(first, spreadOf(0)));
  const UID other = FindOrCreateLayer(fDoc.document, PMString("Other"), kTrue, kFalse);
  ASSERT_NE(other, first);
  // The builder has just placed an item on the layer that was active before. The next items name
  // no layer and have to land on Other, so the active layer must be looked up again for each of
  // them.
  layers->SetActiveLayerUID(other);
  EXPECT_EQ(placed(build("-")), std::make_pair(other, spreadOf(0)));
  EXPECT_EQ(placed(build("")), std::make_pair(other, spreadOf(0)));
  // The same layer name on the page of another spread: that spread's part of the layer.
  EXPECT_EQ(placed(build("-", 1)), std::make_pair(other, spreadOf(1)));

  // A named layer is made the first time; renamed, the name makes a new layer of it again.
  const int32 count = layers->GetCount();
  const UID made = placed(build("A")).first;
  ASSERT_EQ(layers->GetCount(), count + 1);
  EXPECT_EQ(layers->FindByName(PMString("A")), made);
  // On the other spread the name leads to the same document layer, so no second A is made.
  EXPECT_EQ(placed(build("A", 1)), std::make_pair(made, spreadOf(1)));
  // Under its new name the layer is no longer A, although the builder has used it as A twice. The
  // next item for A makes a second layer, which gives count + 2, and the first one is still
  // reached as Renamed.
  InterfacePtr<IDocumentLayer>(db, made, kDocumentLayerIID)->SetName(PMString("Renamed"));
  const UID remade = placed(build("A")).first;
  EXPECT_NE(remade, made);
  EXPECT_EQ(layers->GetCount(), count + 2);
  EXPECT_EQ(placed(build("Renamed")), std::make_pair(made, spreadOf(0)));
  // Two layers of one name: the first of them in the list's order takes the item, and when its
  // name goes, the other one.
  InterfacePtr<IDocumentLayer>(db, made, kDocumentLayerIID)->SetName(PMString("A"));
  // Which of the two stands first depends on where the host put the newer layer, so the test asks
  // for the indices; the layer with the lower index is expected to take the item.
  const UID top = layers->GetLayerIndex(made) < layers->GetLayerIndex(remade) ? made : remade;
  const UID below = top == made ? remade : made;
  EXPECT_EQ(placed(build("A")).first, top);
  InterfacePtr<IDocumentLayer>(db, top, kDocumentLayerIID)->SetName(PMString("Gone"));
  EXPECT_EQ(placed(build("A")).first, below);
  // Both items found a layer that was there already, so the count is still that of the two layers
  // made for A.
  EXPECT_EQ(layers->GetCount(), count + 2);
  // A layer whose name was emptied is the layer of the empty name.
  InterfacePtr<IDocumentLayer>(db, below, kDocumentLayerIID)->SetName(PMString());
  EXPECT_EQ(placed(build("")).first, below);
  // Leaving LayerName out reads as the empty name too, and it finds the same document layer on the
  // other spread.
  EXPECT_EQ(placed(build("-", 1)), std::make_pair(below, spreadOf(1)));
}

// Closed is compared without case, unlike Lock, which wants True in exactly that spelling. Any
// other text leaves the path open, as does a missing attribute, and two points make a path in
// either state.
TEST_F(PageContentBuilderTest, PathClosedOnlyForTrueInAnyCase) {
  const std::string points = "<LinePoint PointType='kL' LeftDirPointX='1' LeftDirPointY='2'/>"
                             "<LinePoint PointType='kL' LeftDirPointX='30' LeftDirPointY='40'/>";
  for (const auto& c : std::vector<std::pair<std::string, bool>>{
           {" Closed='true'", true}, {" Closed='TRUE'", true}, {" Closed='yes'", false}, {"", false}}) {
    const UIDRef path = Build("<Path" + c.first + ">" + points + "</Path>");
    InterfacePtr<IPathGeometry> geometry(path, kPathGeometryIID);
    ASSERT_TRUE(geometry) << c.first;
    EXPECT_EQ(geometry->IsClosed() != kFalse, c.second) << c.first;
  }
}

TEST_F(PageContentBuilderTest, GeometryUnitsAndNeverConvertedValues) {
  const PMRect page = PageBounds();
  const struct { bool16 mm; double width; } cases[] = {{kFalse, 1.0}, {kTrue, kMm}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mm ? "mm" : "pt");
    const UIDRef item = Build("<Rectangle X='100' Y='50' Width='20' Height='10' StrokeThickness='0.5'"
                              " Opacity='40' CornerRadius='5'/>", c.mm);
    const PMRect bounds = Bounds(item);
    EXPECT_NEAR(bounds.Left() - page.Left(), (100 - 10) * c.width, 1e-6);
    EXPECT_NEAR(bounds.Right() - page.Left(), (100 + 10) * c.width, 1e-6);
    EXPECT_NEAR(bounds.Top() - page.Top(), (50 - 5) * c.width, 1e-6);
    EXPECT_NEAR(bounds.Bottom() - page.Top(), (50 + 5) * c.width, 1e-6);
    EXPECT_DOUBLE_EQ(Style(item)->GetStrokeWeight(), 0.5);
    EXPECT_DOUBLE_EQ(Style(item)->GetOpacity(), 40.0);
    // Corners are numbered from 1, and a single radius goes to all four of them.
    for (int32 corner = 1; corner <= 4; ++corner) EXPECT_NEAR(Style(item)->GetCornerRadius(corner), 5 * c.width, 1e-9);
  }
  // Without X and Y the item is centred on the page's top-left corner.
  const PMRect centred = Bounds(Build("<Rectangle Width='20' Height='10'/>"));
  EXPECT_NEAR((centred.Left() + centred.Right()) / 2, page.Left(), 1e-6);
  EXPECT_NEAR((centred.Top() + centred.Bottom()) / 2, page.Top(), 1e-6);
}

// With both factors the width is 20 x 2 = 40; with one missing or empty it stays 20, so half a
// scale is not applied at all. Empty Skew and Rotation count as absent: a real turn or skew of the
// rectangle would widen its bounding box and show in the same check.
TEST_F(PageContentBuilderTest, ScaleNeedsBothFactors) {
  const struct { const char* attributes; double width; } cases[] = {
      {"HorizontalScale='2' VerticalScale='1'", 40}, {"HorizontalScale='2'", 20},
      {"HorizontalScale='2' VerticalScale=''", 20}, {"Skew=''", 20}, {"Rotation=''", 20}};
  for (const auto& c : cases) {
    const PMRect bounds = Bounds(Build(std::string("<Rectangle X='100' Y='100' Width='20' Height='10' ") +
                                       c.attributes + "/>"));
    EXPECT_NEAR(bounds.Width(), c.width, 1e-6) << c.attributes;
  }
}

// What each kind of geometry number takes: lengths within the page bounds after the conversion,
// finite angles taken modulo 360, scale factors from 0.001 to 1000 in size; an empty text is
// absent, any text that is no number is refused.
TEST_F(PageContentBuilderTest, GeometryNumbersByKind) {
  using Kind = AttributeReader::GeometryKind;
  using Read = AttributeReader::GeometryRead;
  // The limit of a length holds after the conversion: 1000000000 points are about 352777777.78 mm,
  // so the last whole number that is read is 352777777. An angle keeps its sign when whole turns
  // are taken off, so -390 becomes -30. Blanks around a number are allowed, a unit behind it is
  // not.
  const struct {
    const char* text;
    Kind kind;
    bool16 mm;
    Read read;
    double value;  // when read
  } cases[] = {
      {"12.5", Kind::kLength, kFalse, Read::kRead, 12.5},
      {" -1e9 ", Kind::kLength, kFalse, Read::kRead, -1e9},
      {"1000000001", Kind::kLength, kFalse, Read::kRefused, 0},
      {"10", Kind::kLength, kTrue, Read::kRead, 10 * kMm},
      {"1e307", Kind::kLength, kTrue, Read::kRefused, 0},  // finite, but not once in points
      {"352777777", Kind::kLength, kTrue, Read::kRead, 352777777 * kMm},  // just within 1e9 points
      {"352777778", Kind::kLength, kTrue, Read::kRefused, 0},              // just beyond
      {"1e400", Kind::kLength, kFalse, Read::kRefused, 0},
      {"nan", Kind::kLength, kFalse, Read::kRefused, 0},
      {"inf", Kind::kLength, kFalse, Read::kRefused, 0},
      {"10mm", Kind::kLength, kFalse, Read::kRefused, 0},
      {"", Kind::kLength, kFalse, Read::kAbsent, 0},
      {"30", Kind::kAngle, kTrue, Read::kRead, 30},  // angles are never converted
      {"-390", Kind::kAngle, kFalse, Read::kRead, -30},
      {"-1e308", Kind::kAngle, kFalse, Read::kRead, std::fmod(-1e308, 360.0)},
      {"1e400", Kind::kAngle, kFalse, Read::kRefused, 0},
      {"-1", Kind::kScale, kTrue, Read::kRead, -1},
      {"0.001", Kind::kScale, kFalse, Read::kRead, 0.001},
      {"1000", Kind::kScale, kFalse, Read::kRead, 1000},
      {"0", Kind::kScale, kFalse, Read::kRefused, 0},
      {"1e-320", Kind::kScale, kFalse, Read::kRefused, 0},
      {"-1000.5", Kind::kScale, kFalse, Read::kRefused, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // 7.0 stands for the value a caller had before. An absent or refused text must leave it alone,
    // so the caller can put its default there first and read over it.
    PMReal value = 7.0;
    EXPECT_EQ(AttributeReader::ReadGeometryText(WideString(c.text), c.kind, c.mm, value), c.read);
    EXPECT_NEAR(double(value), c.read == Read::kRead ? c.value : 7.0, 1e-6);
  }
  // A refused value names the element, the attribute, its text (cut to 40 characters) and what is
  // done without it.
  PageContentBuilder builder(kFalse, kFalse, PMString(fPublishFolder));
  PMReal value = 0.0;
  // Fifty nines are a well-formed number far beyond the limit and longer than the 40 characters
  // that the message shows, so this one text brings about both the refusal and the cut.
  const XMLReference element = ImportChild("<P><Rectangle X='" + std::string(50, '9') + "' Y='1'/></P>");
  EXPECT_EQ(Access::Reader(builder).ReadGeometry(element, "X", Kind::kLength, value, "the item is left out"),
            Read::kRefused);
  EXPECT_EQ(Access::Reader(builder).ReadGeometry(element, "Y", Kind::kLength, value, "the item is left out"),
            Read::kRead);
  EXPECT_EQ(Access::Reader(builder).ReadGeometry(element, "Width", Kind::kLength, value, "the item is left out"),
            Read::kAbsent);
  // Three reads and one error: a value that was read adds none, nor does an attribute that is
  // absent.
  ASSERT_EQ(builder.PublishErrors().size(), 1u);
  EXPECT_EQ(builder.PublishErrors()[0].GetUTF8String(),
            "X: Rectangle X=\"" + std::string(40, '9') +
                "...\" is no length within the page bounds (1000000000 points either side); the item is left out");
}

// The journal's trace of one build: command classes, tag writes and the position lock.
std::vector<uint32> Trace(size_t from) {
  // `from` is the journal's size at some earlier moment; entries before it belong to other work
  // and are left out.
  std::vector<uint32> trace;
  const auto& entries = host::GetJournal().Entries();
  for (size_t i = from; i < entries.size(); ++i) {
    const host::JournalEntry& e = entries[i];
    if (e.kind == host::JournalKind::kCommand) trace.push_back(e.id);
    // Tag writes and locks are seen by their notifications, which stand in the journal in sequence
    // with the commands. A lock change counts when it came under the position lock's protocol, so
    // one sent under another protocol does not pass for it.
    if (e.kind == host::JournalKind::kNotification &&
        (e.id == kSetTagChange.Get() || (e.id == kSetItemLockChange.Get() && e.protocol == kPositionLockIID.Get())))
      trace.push_back(e.id);
  }
  return trace;
}

// The sequence is the builder's and not the element's: LStart is written before LEnd, for example,
// yet the command for the line's end comes before the one for its start. A step moved in the
// builder therefore fails here even if the finished item looks the same.
TEST_F(PageContentBuilderTest, RectangleAppliesItsAttributesInTheSequenceOrder) {
  InterfacePtr<IStrokeStyleUtils> strokeStyles(UtilsBoss::QueryUtils<IStrokeStyleUtils>());
  InterfacePtr<IStrokeStyleList> styles(strokeStyles->QueryStrokeStyleList(fDoc.document.GetDataBase()));
  ASSERT_TRUE(styles);
  // The next line takes the stroke style at index 1, so there must be at least two. Its name is
  // asked from the document and not written into the test.
  ASSERT_GT(styles->GetStrokeStyleCount(), 1);
  const PMString dashed = styles->GetStrokeStyleName(styles->GetNthStrokeStyleUID(1));
  const std::string element =
      "<Rectangle X='100' Y='100' Width='40' Height='20' LayerName='Shapes' Rotation='10' HorizontalScale='1.5'"
      " VerticalScale='1' Skew='5' StrokeType='" + dashed.GetUTF8String() + "' StrokeThickness='2' Stroke='Black'"
      " StrokeTint='50' Background='Black' FillTint='30' Opacity='80' Transparency='Hue' CornerType='Rounded'"
      " CornerRadius='3' Name='box' ScriptLabel='label' WMode='1' WInvert='1' WOffset='1;2;3;4' WIgnore='1'"
      " WSide='2' LCap='1' JType='2' MLim='6' SAlign='1' LStart='Simple' LEnd='Bar' ObjectStyle=''"
      " GroupID='g' QuorvaneFieldname='field' QuorvaneID='id-1' RunScript='step.jsx' Lock='True'/>";
  const XMLReference ref = ImportChild("<Page>" + element + "</Page>");
  PageContentBuilder builder(kFalse, kFalse, PMString(fPublishFolder));
  const std::string script = qvtest::InstallScript("step.jsx");
  size_t from = 0;
  std::vector<uint32> beforeScript;
  // The callback keeps a copy of the trace as it stands when the script runs. It holds `from` by
  // reference, so the value set further down is the one it uses.
  host::RegisterScript(script, [&](const RunScriptParams&) {
    beforeScript = Trace(from);
    return ErrorCode(kSuccess);
  });
  // Taken after the import and the installation of the script, so that the trace begins with the
  // build itself.
  from = host::GetJournal().Size();
  const UIDRef item = builder.BuildPageItem(fDoc.document, Page(), ref);
  ASSERT_TRUE(item.IsValid());
  std::vector<uint32> trace = Trace(from);
  // Up to the creation: the new layer and the creation itself.
  const auto created = std::find(trace.begin(), trace.end(), kCreatePageItemCmdBoss.Get());
  ASSERT_NE(created, trace.end());
  // Cuts off everything up to and including the creation. How many commands a new layer takes is
  // no concern of the expected list, which starts with the first attribute.
  trace.erase(trace.begin(), created + 1);
  const uint32 tag = kSetTagChange.Get(), lock = kSetItemLockChange.Get(), transform = kTransformCmdBoss.Get(),
               wrap = kTextWrapCmdBoss.Get(), corners = kApplyGraphicAttrsCmdBoss.Get();
  // Rotation, scale and skew share one command class, and so do the two corner steps and the five
  // wrap steps. For these the list proves how many ran and where they stand among the others, but
  // not their order within the run.
  const std::vector<uint32> expected{
      transform, transform, transform,                                       // rotation, scale, skew
      kStrokeTypeCmdBoss.Get(), kStrokeWeightCmdBoss.Get(),                  // stroke type, weight
      kStrokeSwatchCmdBoss.Get(), kStrokeTintCmdBoss.Get(),                  // stroke colour and tint
      kFillSwatchCmdBoss.Get(), kFillTintCmdBoss.Get(),                      // fill colour and tint
      kSetItemAttrCmdBoss.Get(), kBlendModeCmdBoss.Get(), corners, corners,  // opacity, blend, corners
      tag, tag,                                                              // name tag, script label
      wrap, wrap, wrap, wrap, wrap,                                          // text wrap
      kLineCapCmdBoss.Get(), kLineJoinCmdBoss.Get(), kMiterLimitCmdBoss.Get(),
      kStrokeAlignmentCmdBoss.Get(), kLineEndEndCmdBoss.Get(), kLineEndStartCmdBoss.Get(),
      kApplyObjectStyleCmdBoss.Get(),                                        // object style
      tag, tag,                                                              // field tag, server id
      lock};                                                                 // lock, last
  EXPECT_EQ(trace, expected);
  // The script runs after the server-id tag, just before the lock.
  ASSERT_FALSE(beforeScript.empty());
  EXPECT_EQ(beforeScript.back(), tag);
  // The script's trace lacks one entry of the full one, and that entry is the lock. A lock set any
  // earlier would hand the script an item that is already locked.
  EXPECT_EQ(beforeScript.size() + 1, Trace(from).size());

  // And the state they leave.
  auto style = Style(item);
  EXPECT_EQ(style->GetStrokeStyle(), styles->GetNthStrokeStyleUID(1));
  // Both tints are kept because Black is a named swatch; a colour made from a text such as #00FF00
  // would take none, as ColourTextsAndTints shows.
  EXPECT_DOUBLE_EQ(style->GetStrokeTint(), 50.0);
  EXPECT_DOUBLE_EQ(style->GetFillTint(), 30.0);
  EXPECT_EQ(style->GetBlendMode(), 12);
  EXPECT_EQ(style->GetCornerShape(1), kRoundedCornerBoss);
  EXPECT_EQ(style->GetLineEndStart(), kArrowSimpleBoss);
  EXPECT_EQ(style->GetLineEndEnd(), kArrowBarBoss);
  EXPECT_EQ(Tag(item, "Name"), PMString("box"));
  EXPECT_EQ(Tag(item, "QuorvaneFieldname"), PMString("field"));
  EXPECT_EQ(Tag(item, "QuorvaneID"), PMString("id-1"));
  InterfacePtr<ITagStore> tags(item, kTagStoreIID);
  EXPECT_EQ(tags->GetLabel(), PMString("label"));
  InterfacePtr<ITextWrapData> wrapData(item, kTextWrapDataIID);
  ASSERT_TRUE(wrapData);
  EXPECT_EQ(wrapData->GetMode(), 1);
  // Index 3 is the fourth number of 1;2;3;4, so 4 mm or about 11.34 points, although this builder
  // reads other lengths as points.
  EXPECT_NEAR(wrapData->GetOffset(3), 4 * kMm, 1e-9);  // wrap offsets are always millimetres
  EXPECT_EQ(wrapData->GetSide(), 2);
  InterfacePtr<IObjectStyleData> applied(item, kObjectStyleDataIID);
  InterfacePtr<IDocument> doc(fDoc.document, kDocumentIID);
  InterfacePtr<IStyleGroupManager> objectStyles(doc->GetDocWorkSpace(), kObjectStyleGroupManagerIID);
  // An empty ObjectStyle is not the same as an unknown one: it applies [Basic Graphics Frame],
  // where an unknown name applies nothing.
  EXPECT_EQ(applied->GetAppliedStyle(), objectStyles->FindByName("[Basic Graphics Frame]"));
  EXPECT_TRUE(Locked(item));
  // GroupID leaves no entry in the trace. It puts the item into the group map, where it waits for
  // MakeGroups, which this test does not call.
  EXPECT_EQ(builder.GroupMap().size(), 1u);
}

// Sends one set of attributes through three shape builders. An attribute that a builder does not
// take leaves no entry: the line shows one transform, the rotation, although both scale factors
// are there, while the ellipse shows two. The sticky note has no stroke, name or field tag in its
// list, and its single tag is the server id.
TEST_F(PageContentBuilderTest, EachBuilderKeepsItsOwnOrder) {
  const uint32 tag = kSetTagChange.Get(), lock = kSetItemLockChange.Get(), transform = kTransformCmdBoss.Get();
  const std::string points = "<LinePoint PointType='kL' LeftDirPointX='1' LeftDirPointY='2'/>"
                             "<LinePoint PointType='kL' LeftDirPointX='30' LeftDirPointY='40'/>";
  const std::string attributes = " Rotation='5' HorizontalScale='2' VerticalScale='2' Background='Black'"
                                 " Stroke='Black' Name='n' ObjectStyle='' QuorvaneFieldname='f' QuorvaneID='i'"
                                 " Lock='True' LayerName='L'";
  // Of the stroke ends only the miter limit 0 the element leaves out: the other five are the new
  // item's own values.
  const std::vector<uint32> ends{kMiterLimitCmdBoss.Get()};
  // Lays the parts end to end, so that `ends` is written once and can stand in the middle of two
  // of the lists.
  const auto join = [](std::vector<std::vector<uint32>> parts) {
    std::vector<uint32> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
  };
  const struct { std::string element; std::vector<uint32> expected; } cases[] = {
      // A line has no scale; it is locked before its field tag and server id are written.
      {"<Line" + attributes + ">" + points + "</Line>",
       join({{transform, kStrokeSwatchCmdBoss.Get(), kFillSwatchCmdBoss.Get(), tag}, ends,
             {kApplyObjectStyleCmdBoss.Get(), lock, tag, tag}})},
      {"<Ellipse Width='10' Height='10'" + attributes + "/>",
       join({{transform, transform, kStrokeSwatchCmdBoss.Get(), kFillSwatchCmdBoss.Get(), tag}, ends,
             {kApplyObjectStyleCmdBoss.Get(), tag, tag, lock}})},
      // A sticky note takes rotation, fill, object style, server id and lock only.
      {"<StickyNote Width='10' Height='10'" + attributes + "/>",
       {transform, kFillSwatchCmdBoss.Get(), kApplyObjectStyleCmdBoss.Get(), tag, lock}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.element);
    const XMLReference ref = ImportChild("<Page>" + c.element + "</Page>");
    PageContentBuilder builder(kFalse, kFalse, PMString(fPublishFolder));
    const size_t from = host::GetJournal().Size();
    ASSERT_TRUE(builder.BuildPageItem(fDoc.document, Page(), ref).IsValid());
    std::vector<uint32> trace = Trace(from);
    const auto created = std::find(trace.begin(), trace.end(), kCreatePageItemCmdBoss.Get());
    ASSERT_NE(created, trace.end());
    // Layer L exists after the first case, so the later ones need not make it. Cutting up to the
    // creation takes that difference out of the traces.
    trace.erase(trace.begin(), created + 1);
    EXPECT_EQ(trace, c.expected);
  }
}

// The first paragraph names a style and the second does not. The text has to be in place, style
// included, between the step for the object style and the tag for the server id.
TEST_F(PageContentBuilderTest, AStickyNoteTakesItsParagraphsAfterItsObjectStyleAndBeforeItsServerId) {
  const XMLReference ref =
      ImportChild("<Page><StickyNote Width='40' Height='20' ObjectStyle='' QuorvaneID='n-1'>"
                  "<ParagraphStyle Style='Note'>Call the printer</ParagraphStyle><ParagraphStyle>by Friday</ParagraphStyle>"
                  "</StickyNote></Page>");
  PageContentBuilder builder(kFalse, kFalse, PMString(fPublishFolder));
  const size_t from = host::GetJournal().Size();
  const UIDRef note = builder.BuildPageItem(fDoc.document, Page(), ref);
  ASSERT_TRUE(note.IsValid());
  // The note is a page item and holds no text itself; its text is in a story, which the text
  // utilities find from the item.
  InterfacePtr<ITextModel> text(InterfacePtr<ITextUtils>(UtilsBoss::QueryUtils<ITextUtils>())->GetStory(note), kTextModelIID);
  ASSERT_TRUE(text);
  // The story's last character is left out of the comparison, as it is the closing return that no
  // paragraph in the XML stands for. Between the two paragraphs there is one return.
  EXPECT_EQ(text->GetText(0, text->TotalLength() - 1), WideString("Call the printer\rby Friday"));
  EXPECT_EQ(text->GetParagraphStyleAt(0), PMString("Note"));
  const std::vector<uint32> trace = Trace(from);
  const auto style = std::find(trace.begin(), trace.end(), kApplyObjectStyleCmdBoss.Get());
  const auto insert = std::find(trace.begin(), trace.end(), kInsertTextCmdBoss.Get());
  const auto tag = std::find(trace.begin(), trace.end(), kSetTagChange.Get());
  // std::find gives the end of the trace for an entry that is missing, so the insertion is checked
  // to be there before its position is compared with the others.
  ASSERT_NE(insert, trace.end());
  EXPECT_LT(style, insert);
  EXPECT_LT(insert, tag);
}

// Two questions decide about a tint: whether the Background text led to a fill at all, and whether
// that fill is a named swatch. The tint of 30 fails the second for the hex text and the first for
// the empty one, and stays at 100 in both.
TEST_F(PageContentBuilderTest, ColourTextsAndTints) {
  // A colour text resolved to a new colour takes no tint; a named swatch takes it.
  const UIDRef hex = Build("<Rectangle Width='10' Height='10' Background='#00FF00' FillTint='30'/>");
  EXPECT_DOUBLE_EQ(Style(hex)->GetFillTint(), 100.0);
  InterfacePtr<IColorData> green(UIDRef(fDoc.document.GetDataBase(), Style(hex)->GetFillColor()), kColorDataIID);
  ASSERT_TRUE(green);
  EXPECT_EQ(green->GetColorSpace(), IColorData::kRGB);
  const UIDRef empty = Build("<Rectangle Width='10' Height='10' Background='' FillTint='30'/>");
  // A rectangle built without Background shows which fill a new item has, so the test need not
  // know the host's default.
  EXPECT_EQ(Style(empty)->GetFillColor(), Style(Build("<Rectangle Width='10' Height='10'/>"))->GetFillColor());
  EXPECT_DOUBLE_EQ(Style(empty)->GetFillTint(), 100.0);
}

// Three tables with two rules: arrowheads are compared without case, corner types and blend modes
// with it. In each the whole name must match, so 'Square ' with its blank and 'Bars' are unknown.
// An unknown name gives 0 for an arrowhead or a corner but -1 for a blend mode, where 0 is already
// taken by Normal.
TEST_F(PageContentBuilderTest, EnumerationNamesAndTheirCaseRules) {
  const struct { const char* name; uint32 arrow; } arrows[] = {
      {"Simple", 23043}, {"circlesolid", 23050}, {"BAR", 23053}, {"None", 0}, {"Arrow", 0}, {"", 0},
      {"triangleWIDE", 23046}, {"SimpleWide", 23044}, {"Square ", 0}, {"Squaresolid", 23052}, {"Bars", 0}};
  for (const auto& a : arrows) EXPECT_EQ(ArrowheadByName(WideString(a.name)).Get(), a.arrow) << a.name;
  const struct { const char* name; uint32 shape; } corners[] = {
      {"Rounded", 23061}, {"Inverse Rounded", 23062}, {"Inset", 23063}, {"Bevel", 23064}, {"Fancy", 23065},
      {"rounded", 0}, {"", 0}};
  for (const auto& c : corners) EXPECT_EQ(CornerTypeByName(PMString(c.name)).Get(), c.shape) << c.name;
  const struct { const char* name; int32 mode; } blends[] = {
      {"Normal", 0}, {"Hue", 12}, {"Num Blending Modes", 17}, {"hue", -1}, {"Soft light", -1}};
  for (const auto& b : blends) EXPECT_EQ(BlendModeByName(PMString(b.name)), b.mode) << b.name;

  // Wrap codes compare without case; out-of-range texts give 0; a side needs WIgnore.
  const struct { const char* attributes; int32 mode; int32 side; bool ignore; } wraps[] = {
      {"WMode='9'", 0, 0, false},
      {"WMode='3' WInvert='0' WOffset='' WIgnore='yes' WSide='4'", 3, 4, false},
      {"WMode='3' WInvert='0' WOffset='1' WIgnore='1' WSide='7'", 3, 0, true},
      {"WMode='2' WSide='4'", 2, 0, false}};
  // WIgnore lets WSide through by being there, whatever it says: 'yes' does not turn ignoring on,
  // yet side 4 is taken. With WIgnore='1' the side 7 is out of range and becomes 0, and in the
  // last row, without WIgnore, a valid 4 has no effect.
  for (const auto& w : wraps) {
    const UIDRef item = Build(std::string("<Rectangle Width='10' Height='10' ") + w.attributes + "/>");
    InterfacePtr<ITextWrapData> wrap(item, kTextWrapDataIID);
    ASSERT_TRUE(wrap);
    EXPECT_EQ(wrap->GetMode(), w.mode) << w.attributes;
    EXPECT_EQ(wrap->GetSide(), w.side) << w.attributes;
    EXPECT_EQ(wrap->GetIgnoreWrap() != kFalse, w.ignore) << w.attributes;
  }

  // Caps, joins and arrowheads always set; unknown arrowheads remove the arrowhead.
  const UIDRef plain = Build("<Rectangle Width='10' Height='10' LEnd='Unknown'/>");
  EXPECT_EQ(Style(plain)->GetLineCap(), 0);
  EXPECT_DOUBLE_EQ(Style(plain)->GetMiterLimit(), 0.0);
  // The line end's default is not what is tested here: LEnd is given, but its name is not in the
  // table, which leads to kInvalidClass.
  EXPECT_EQ(Style(plain)->GetLineEndEnd(), kInvalidClass);

  // Corner lists: one value or four; two change nothing; an unknown name is a plain corner.
  const UIDRef four = Build("<Rectangle Width='10' Height='10' CornerType='Rounded|Bevel|Fancy|Inset'"
                            " CornerRadius='5|5|5|5|'/>");
  // The places in the list are the corners 1 to 4, so Bevel, in second place, belongs to corner 2.
  EXPECT_EQ(Style(four)->GetCornerShape(2), kBevelCornerBoss);
  EXPECT_EQ(Style(four)->GetCornerShape(4), kInsetCornerBoss);
  // The '|' behind the last radius adds no fifth value; the list still counts as four and corner 4
  // gets its 5.
  EXPECT_DOUBLE_EQ(Style(four)->GetCornerRadius(4), 5.0);
  const UIDRef two = Build("<Rectangle Width='10' Height='10' CornerType='Rounded|Bevel' CornerRadius='5|5'/>");
  // Two values fit neither form, so neither the shape nor the radius of corner 1 is touched. The
  // radius would be 5 if the first value were taken by itself.
  EXPECT_EQ(Style(two)->GetCornerShape(1), kInvalidClass);
  EXPECT_DOUBLE_EQ(Style(two)->GetCornerRadius(1), 0.0);
  const UIDRef unknown = Build("<Rectangle Width='10' Height='10' CornerType='Rounded|Star|Fancy|Inset'/>");
  EXPECT_EQ(Style(unknown)->GetCornerShape(2), kInvalidClass);
  // One unknown name does not spoil the list: the second corner is plain and the third still
  // becomes Fancy.
  EXPECT_EQ(Style(unknown)->GetCornerShape(3), kFancyCornerBoss);
}

TEST_F(PageContentBuilderTest, LocksObjectStylesAndServerIds) {
  // The text has to contain True, spelled just so: XTrueX locks the item, true does not.
  const struct { const char* attributes; bool locked; } locks[] = {
      {"Lock='True'", true}, {"Lock='XTrueX'", true}, {"Lock='true'", false}, {"Lock=''", false}, {"", false}};
  for (const auto& l : locks)
    EXPECT_EQ(Locked(Build(std::string("<Rectangle Width='10' Height='10' ") + l.attributes + "/>")), l.locked)
        << l.attributes;

  const UIDRef missing = Build("<Rectangle Width='10' Height='10' ObjectStyle='No such style'/>");
  InterfacePtr<IObjectStyleData> none(missing, kObjectStyleDataIID);
  // An unknown style name leaves the item without an applied style; it does not fall back to the
  // one that an empty name takes. The item itself is built all the same.
  EXPECT_EQ(none->GetAppliedStyle(), kInvalidUID);

  const UIDRef empty = Build("<Rectangle Width='10' Height='10' QuorvaneID=''/>");
  EXPECT_EQ(Tag(empty, "QuorvaneID"), PMString());
}

// Items are built by rising Z-Index, and as the list goes by creation, their order there is the
// order of building. A Grid adds no item and its own 99 counts for nothing: its children are
// sorted in among the others, so one comes between zero and two. Equal indices keep document
// order, three before three-b. A negative, empty or missing index leaves the item out.
TEST_F(PageContentBuilderTest, ZOrderAndGrids) {
  const XMLReference page = ImportChild(
      "<Pages><Page>"
      "<Rectangle Z-Index='2' Name='two' Width='10' Height='10'/>"
      "<Rectangle Z-Index='0' Name='zero' Width='10' Height='10'/>"
      "<Grid Z-Index='99'><Ellipse Z-Index='5' Name='five' Width='10' Height='10'/>"
      "<Ellipse Z-Index='1' Name='one' Width='10' Height='10'/></Grid>"
      "<Rectangle Z-Index='3' Name='three' Width='10' Height='10'/>"
      "<Rectangle Z-Index='3' Name='three-b' Width='10' Height='10'/>"
      "<Rectangle Z-Index='-1' Name='negative' Width='10' Height='10'/>"
      "<Rectangle Z-Index='' Name='empty' Width='10' Height='10'/>"
      "<Rectangle Name='none' Width='10' Height='10'/>"
      "</Page></Pages>");
  PageContentBuilder builder(kFalse, kFalse, PMString(fPublishFolder));
  builder.BuildPageItems(fDoc.document, Page(), page);
  std::vector<std::string> order;
  for (const UIDRef& item : Items()) order.push_back(Tag(item, "Name").GetUTF8String());
  EXPECT_EQ(order, (std::vector<std::string>{"zero", "one", "two", "three", "three-b", "five"}));
}

// Items share a group when both spread and GroupID agree, and the id is compared with case: four g
// and two G on page 0 make a group of 4 and one of 2. The g on page 1 is alone on its spread, and
// a single item makes no group. An empty GroupID joins none.
TEST_F(PageContentBuilderTest, GroupsBySpreadAndGroupId) {
  PageContentBuilder builder(kFalse, kFalse, PMString(fPublishFolder));
  const std::string r = "<Rectangle Width='10' Height='10' ";
  for (int i = 0; i < 4; ++i)
    builder.BuildPageItem(fDoc.document, Page(0), ImportChild("<P>" + r + "GroupID='g'/></P>"));
  builder.BuildPageItem(fDoc.document, Page(0), ImportChild("<P>" + r + "GroupID='G'/></P>"));
  builder.BuildPageItem(fDoc.document, Page(0), ImportChild("<P>" + r + "GroupID='G'/></P>"));
  const UIDRef single = builder.BuildPageItem(fDoc.document, Page(1), ImportChild("<P>" + r + "GroupID='g'/></P>"));
  builder.BuildPageItem(fDoc.document, Page(0), ImportChild("<P>" + r + "GroupID=''/></P>"));
  builder.MakeGroups();
  // MakeGroups uses up the map, so items that were already grouped are not waiting there for a
  // second call.
  EXPECT_TRUE(builder.GroupMap().empty());
  std::vector<int32> groupSizes;
  for (const UIDRef& item : Items()) {
    InterfacePtr<IPageItemKind> kind(item, kPageItemKindIID);
    InterfacePtr<IHierarchy> hierarchy(item, kHierarchyIID);
    if (kind->GetKind() == IPageItemKind::kGroup) groupSizes.push_back(hierarchy->GetChildCount());
  }
  std::sort(groupSizes.begin(), groupSizes.end());
  EXPECT_EQ(groupSizes, (std::vector<int32>{2, 4}));
  InterfacePtr<IHierarchy> alone(single, kHierarchyIID);
  // An ungrouped item hangs directly on its layer; inside a group its parent would be the group.
  EXPECT_EQ(alone->GetParentUID(), alone->GetLayerUID());
}

// A GroupID names its groups outermost first: the innermost groups are made first and join the
// group around them; a group around only one group is made too (a user grouped it alone); a
// GroupID of more than 64 groups is one group, with a publish error.
TEST_F(PageContentBuilderTest, GroupIdsNameNestedGroupsOutermostFirst) {
  PageContentBuilder builder(kFalse, kFalse, PMString(fPublishFolder));
  // The first 8 and 65 more make 66 levels, past the limit of 64. Items h and i carry the same
  // text and end up in one plain group.
  std::string deep = "8";
  for (int i = 0; i < 65; ++i) deep += "/8";
  // 3/1 and 3/2 are two groups inside group 3, and e lies in 3 itself. 4/5/6 has both its items at
  // the bottom, so the groups 5 and 4 around them have one group each as their only member.
  const std::pair<const char*, std::string> items[] = {{"a", "3/1"}, {"b", "3/1"}, {"c", "3/2"}, {"d", "3/2"},
                                                       {"e", "3"},   {"f", "4/5/6"}, {"g", "4/5/6"}, {"h", deep},
                                                       {"i", deep},  {"j", ""}};
  for (const auto& [name, groupId] : items)
    builder.BuildPageItem(fDoc.document, Page(0),
                          ImportChild("<P><Rectangle Width='10' Height='10' Name='" + std::string(name) + "' GroupID='" +
                                      groupId + "'/></P>"));
  builder.MakeGroups();
  EXPECT_TRUE(builder.GroupMap().empty());
  // Writes an item as its name and a group as G(...) with its members in child order, calling
  // itself for groups within groups. It is held in a std::function because a lambda stored in an
  // auto variable cannot name itself in its own body.
  const std::function<std::string(const UIDRef&)> text = [&](const UIDRef& item) {
    InterfacePtr<IPageItemKind> kind(item, kPageItemKindIID);
    if (kind->GetKind() != IPageItemKind::kGroup) return Tag(item, "Name").GetUTF8String();
    InterfacePtr<IHierarchy> hierarchy(item, kHierarchyIID);
    std::string members;
    for (int32 i = 0; i < hierarchy->GetChildCount(); ++i)
      members += (i > 0 ? " " : "") + text(UIDRef(item.GetDataBase(), hierarchy->GetChildUID(i)));
    return "G(" + members + ")";
  };
  // The lowest UID belongs to item a, which now sits two groups deep. GetLayerUID still gives its
  // layer, and from there the whole stack can be written out.
  InterfacePtr<IHierarchy> first(Items().front(), kHierarchyIID);
  InterfacePtr<IHierarchy> layer(UIDRef(fDoc.document.GetDataBase(), first->GetLayerUID()), kHierarchyIID);
  std::string stacking;
  for (int32 i = 0; i < layer->GetChildCount(); ++i)
    stacking += (i > 0 ? " " : "") + text(UIDRef(fDoc.document.GetDataBase(), layer->GetChildUID(i)));
  // The stack follows the order in which the items were built: a group stands where its members
  // were, and j, which has no group, stays last.
  EXPECT_EQ(stacking, "G(G(a b) G(c d) e) G(G(G(f g))) G(h i) j");
  ASSERT_EQ(builder.PublishErrors().size(), 1u);
  EXPECT_NE(builder.PublishErrors()[0].GetUTF8String().find("nests more than 64 groups"), std::string::npos)
      << builder.PublishErrors()[0].GetUTF8String();
}

// A kL point takes its place from the LeftDirPoint pair alone, so the first one has 10 as its
// anchor's x, and a kL point with nothing but an AnchorPoint pair is passed over. kCK and kCS need
// all three pairs, left, anchor and right; one missing number drops the whole point.
TEST_F(PageContentBuilderTest, PathPointsSkipIncompleteAndUnknownPoints) {
  const PMRect page = PageBounds();
  const std::string points =
      "<LinePoint PointType='kL' LeftDirPointX='10' LeftDirPointY='20'/>"
      "<LinePoint PointType='kL' AnchorPointX='1' AnchorPointY='1'/>"  // no left direction: skipped
      "<Other PointType='kL' LeftDirPointX='5' LeftDirPointY='5'/>"    // another tag: ignored
      "<LinePoint PointType='kl' LeftDirPointX='5' LeftDirPointY='5'/>"  // lower case: skipped
      "<LinePoint LeftDirPointX='5' LeftDirPointY='5'/>"                 // no type: skipped
      "<LinePoint PointType='kCS' LeftDirPointX='1' LeftDirPointY='2' AnchorPointX='3' AnchorPointY='4'"
      " RightDirPointX='5'/>"                                           // no RightDirPointY: skipped
      "<LinePoint PointType='kCK' LeftDirPointX='30' LeftDirPointY='31' AnchorPointX='32' AnchorPointY='33'"
      " RightDirPointX='34' RightDirPointY='35'/>"
      "<LinePoint PointType='kCS' LeftDirPointX='40' LeftDirPointY='41' AnchorPointX='42' AnchorPointY='43'"
      " RightDirPointX='44' RightDirPointY='45'/>";
  for (bool16 mm : {kFalse, kTrue}) {
    const double unit = mm ? kMm : 1.0;
    PageContentBuilder builder(mm, kFalse, PMString(fPublishFolder));
    K2Vector<PMPathPoint> read;
    Access::ReadLinePoints(builder, fDoc.document, Page(), ImportChild("<P><Path>" + points + "</Path></P>"), read);
    // Eight children give three points in document order: the first, the seventh and the eighth. A
    // dropped point does not end the reading, unlike a point without ';' in an AniPath.
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].type, PMPathPoint::kL);
    EXPECT_NEAR(read[0].anchor.X(), page.Left() + 10 * unit, 1e-9);
    EXPECT_NEAR(read[0].left.Y(), page.Top() + 20 * unit, 1e-9);
    EXPECT_EQ(read[1].type, PMPathPoint::kCK);
    EXPECT_NEAR(read[1].anchor.X(), page.Left() + 32 * unit, 1e-9);
    EXPECT_NEAR(read[1].right.Y(), page.Top() + 35 * unit, 1e-9);
    EXPECT_EQ(read[2].type, PMPathPoint::kCS);
    EXPECT_NEAR(read[2].left.X(), page.Left() + 40 * unit, 1e-9);
  }
}

// When the creation command fails there is no item for attributes, tags, scripts or the lock to go
// to, so the build has to stop there. The layer is found or made before the item, and its command
// may therefore stand in the trace beside the failed creation.
TEST_F(PageContentBuilderTest, ACreationThatMakesNothingAppliesNothing) {
  host::FailCommand(kCreatePageItemCmdBoss);
  for (const char* element : {"<Rectangle Width='10' Height='10' Background='Black' Lock='True' QuorvaneID='x'/>",
                              "<Ellipse Width='10' Height='10' Stroke='Black'/>",
                              "<StickyNote Width='10' Height='10' Rotation='4'/>"}) {
    const XMLReference ref = ImportChild(std::string("<P>") + element + "</P>");
    PageContentBuilder builder(kFalse, kFalse, PMString(fPublishFolder));
    const size_t from = host::GetJournal().Size();
    EXPECT_FALSE(builder.BuildPageItem(fDoc.document, Page(), ref).IsValid()) << element;
    const std::vector<uint32> trace = Trace(from);
    EXPECT_TRUE(std::all_of(trace.begin(), trace.end(), [](uint32 id) {
      return id == kCreatePageItemCmdBoss.Get() || id == kNewLayerCmdBoss.Get();
    })) << element << " " << ::testing::PrintToString(trace);
  }
  EXPECT_TRUE(Items().empty());
}

// ---- Item scripts ------------------------------------------------------------------------------

class ItemScriptTest : public PageContentBuilderTest {
 protected:
  // Writes a real file, making its folder if need be, and returns its path. The file has to exist:
  // a script that is missing is refused for that reason, and the test could not show that its
  // place is what counts.
  std::string WriteScript(const std::string& folder, const std::string& name) {
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/" + name;
    std::ofstream(path) << "// script\n";
    return path;
  }
  // A script reads its arguments through this same interface, so the tests see what a script would
  // see.
  static InterfacePtr<IScriptArgs> Arguments() { return InterfacePtr<IScriptArgs>(UtilsBoss::QueryUtils<IScriptArgs>()); }
};

// RunScript takes a plain file name and looks for it in the scripts folder. A separator, a drive
// letter, a root or a control character gets it refused, and so does a name that exists nowhere
// but in the publish folder. A refusal costs the script and adds one publish error, but the item
// is still built.
TEST_F(ItemScriptTest, ScriptPathPolicy) {
  int installedRuns = 0, otherRuns = 0;
  const std::string installed = qvtest::InstallCountedScript("fit.jsx", installedRuns);
  // The same name in the publish folder and elsewhere: the server could have put it there.
  for (const std::string& other : {WriteScript(fPublishFolder, "fit.jsx"), WriteScript(fPublishFolder, "runme"),
                                   WriteScript(FileRootPath() + "/elsewhere", "fit.jsx")})
    host::RegisterScript(other, [&](const RunScriptParams&) { ++otherRuns; return ErrorCode(kSuccess); });
  const struct { std::string path; int runs; bool refused; } cases[] = {
      {"fit.jsx", 1, false},
      {"scripts\\fit.jsx", 0, true},             // a path, not a plain name
      {"C:\\scripts\\fit.jsx", 0, true},        // drive letter
      {"\\\\server\\share\\fit.jsx", 0, true},  // network
      {installed, 0, true},                      // rooted, even into the scripts folder
      {fPublishFolder + "/fit.jsx", 0, true},    // rooted, into the publish folder
      {"../elsewhere/fit.jsx", 0, true},         // climbs out
      {"runme", 0, true},                        // only in the publish folder
      {"missing.jsx", 0, true},                  // found nowhere
      {"fit.jsx&#9;", 0, true},                  // a control character (a tab)
      {"", 0, false},                            // no script
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    PageContentBuilder builder(kFalse, kFalse, PMString(fPublishFolder));
    // The counter runs on from row to row, so the runs of this row are the difference to the value
    // kept here.
    const int before = installedRuns;
    const UIDRef item = builder.BuildPageItem(
        fDoc.document, Page(), ImportChild("<P><Rectangle Width='10' Height='10' RunScript='" + c.path + "'/></P>"));
    ASSERT_TRUE(item.IsValid());
    EXPECT_EQ(installedRuns - before, c.runs);
    // An empty RunScript asks for no script: it runs nothing and is no error either, which sets it
    // apart from the refused rows.
    ASSERT_EQ(builder.PublishErrors().size(), c.refused ? 1u : 0u);
    if (c.refused) {
      EXPECT_EQ(builder.PublishErrors()[0].GetUTF8String().rfind("RunScript: Script ", 0), 0u);
    }
  }
  // The files outside the scripts folder are registered under their own full paths, so a run of
  // one of them would be counted. Zero here holds for all the rows together.
  EXPECT_EQ(otherRuns, 0);
}

// For the script's run arg1 to arg3 are the document's name, the UID of the XML element and the
// UID of the new item. After success they are put back as they were; after a failure they keep the
// values set for the failed script.
TEST_F(ItemScriptTest, ArgumentsAreSetAndRestoredOnlyAfterSuccess) {
  const std::string good = qvtest::InstallScript("good.jsx");
  const std::string bad = qvtest::InstallScript("bad.jsx");
  std::vector<std::string> seen;
  host::RegisterScript(good, [&](const RunScriptParams&) {
    // The values are copied while the script runs, because they are put back before the build
    // returns.
    for (const char* name : {"arg1", "arg2", "arg3"}) seen.push_back(Arguments()->Get(PMString(name)).GetUTF8String());
    return ErrorCode(kSuccess);
  });
  host::RegisterScript(bad, [](const RunScriptParams&) { return ErrorCode(kFailure); });
  // arg1 has a value beforehand and arg3 has none, so both ways of putting back are tried: the old
  // value returns, and a name that was undefined becomes undefined again.
  Arguments()->Set(PMString("arg1"), PMString("before"));

  const XMLReference element = ImportChild("<P><Rectangle Width='10' Height='10' RunScript='good.jsx'/></P>");
  PageContentBuilder builder(kFalse, kFalse, PMString(fPublishFolder));
  const UIDRef item = builder.BuildPageItem(fDoc.document, Page(), element);
  InterfacePtr<IDocument> doc(fDoc.document, kDocumentIID);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], doc->GetName().GetUTF8String());
  EXPECT_EQ(seen[1], std::to_string(element.GetUID().Get()));
  EXPECT_EQ(seen[2], std::to_string(item.GetUID().Get()));
  EXPECT_EQ(Arguments()->Get(PMString("arg1")), PMString("before"));
  EXPECT_FALSE(Arguments()->IsDefined(PMString("arg3")));

  // The failed script does not take its item away: the item's UID is what arg3 still holds
  // afterwards. arg1 likewise keeps the document's name and does not go back to 'before'.
  const UIDRef failed = Build("<Rectangle Width='10' Height='10' RunScript='bad.jsx'/>");
  EXPECT_EQ(Arguments()->Get(PMString("arg1")), doc->GetName());
  EXPECT_EQ(Arguments()->Get(PMString("arg3")), PMString(std::to_string(failed.GetUID().Get())));
}

}  // namespace
