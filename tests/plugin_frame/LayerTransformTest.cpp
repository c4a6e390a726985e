// Layer helpers make a layer once and change nothing when nothing differs; the transform helpers
// move the item's geometry about the given point as their matrices say.
#include <gtest/gtest.h>

#include <functional>

#include "IGeometry.h"
#include "IHierarchy.h"
#include "host/Faults.h"
#include "host/Journal.h"
#include "document_helpers/LayerHelpers.h"
#include "document_helpers/TransformHelpers.h"
#include "tests/plugin_frame/TagsFixture.h"

namespace {

// Runs the layer and transform helpers on a real document of the test host and judges them by two
// things: the state left in the document and the host's journal of commands and notifications. The
// journal shows whether a helper did needless work, which the final state alone would hide.
// Geometry is checked by comparing an item's placement matrix before and after a call. Some tests
// take an interface, a command or a utility away from the host to pin down what a helper does
// then.
class LayerTransformTest : public TagsFixture {
 protected:
  // Counts accumulate through a test, so the expected numbers are running totals and not the
  // effect of the last call.
  static size_t Commands(ClassID cls) { return host::GetJournal().OfClass(cls).size(); }
  int32 LayerCount() const {
    InterfacePtr<ILayerList> layers(fDoc, kLayerListIID);
    return layers->GetCount();
  }
  InterfacePtr<IDocumentLayer> Layer(UID uid) const {
    return InterfacePtr<IDocumentLayer>(fDoc.GetDataBase(), uid, kDocumentLayerIID);
  }
  static PMMatrix Placement(const UIDRef& item) {
    InterfacePtr<IGeometry> geometry(item, kGeometryIID);
    return geometry->GetInnerToPasteboardMatrix();
  }
  // Every corner of the item's inner bounds went from p to ref + m (p - ref).
  static void ExpectMovedAbout(const UIDRef& item, const PMMatrix& before, const PMPoint& ref, const PMMatrix& m) {
    InterfacePtr<IGeometry> geometry(item, kGeometryIID);
    const PMRect inner = geometry->GetPathBoundingBox();
    const PMMatrix after = geometry->GetInnerToPasteboardMatrix();
    // Three corners not on one line are enough, because they fix an affine map completely.
    for (const PMPoint& q : {inner.LeftTop(), inner.RightBottom(), PMPoint(inner.Left(), inner.Bottom())}) {
      // With ref (120, 110) and a scale of 2 and 0.5, a corner at (100, 100) lies (-20, -10) from
      // ref, which becomes (-40, -5), so it must land at (80, 105).
      const PMPoint expected = ref + m.Transform(before.Transform(q) - ref);
      const PMPoint got = after.Transform(q);
      EXPECT_NEAR(got.X(), expected.X(), 1e-9);
      EXPECT_NEAR(got.Y(), expected.Y(), 1e-9);
    }
  }
};

// A layer is looked up by name first, and the visible and locked arguments do not take part in the
// search: the second call for "Images" passes opposite values and still gets the same layer
// without a new command.
TEST_F(LayerTransformTest, FindOrCreateLayerMakesALayerOnce) {
  InterfacePtr<ILayerList> layers(fDoc, kLayerListIID);
  const UID first = layers->GetNthLayerUID(0);
  EXPECT_EQ(FindOrCreateLayer(fDoc, "Layer 1", kTrue, kFalse), first);
  EXPECT_EQ(Commands(kNewLayerCmdBoss), 0u);

  const UID made = FindOrCreateLayer(fDoc, "Images", kFalse, kTrue);
  ASSERT_NE(made, kInvalidUID);
  EXPECT_EQ(Commands(kNewLayerCmdBoss), 1u);
  EXPECT_EQ(LayerCount(), 2);
  EXPECT_EQ(Layer(made)->GetName(), PMString("Images"));
  EXPECT_FALSE(Layer(made)->IsVisible());
  EXPECT_TRUE(Layer(made)->IsLocked());
  EXPECT_EQ(FindOrCreateLayer(fDoc, "Images", kTrue, kFalse), made);
  EXPECT_EQ(Commands(kNewLayerCmdBoss), 1u);

  // A failed command and a target without a layer list both come back as the invalid UID, so
  // callers must check for it.
  host::FailCommand(kNewLayerCmdBoss);
  EXPECT_EQ(FindOrCreateLayer(fDoc, "Other", kTrue, kFalse), kInvalidUID);
  EXPECT_EQ(FindOrCreateLayer(fPage, "Other", kTrue, kFalse), kInvalidUID);  // no layer list
}

TEST_F(LayerTransformTest, EnsureDefaultLayersMakesOnlyWhatIsMissing) {
  FindOrCreateLayer(fDoc, "Default", kTrue, kFalse);
  ASSERT_EQ(LayerCount(), 2);
  EnsureDefaultLayers(fDoc);
  // "Default" was there already, so only "Notes" is added to the two layers. The two commands are
  // the one that made "Default" above and this one.
  EXPECT_EQ(LayerCount(), 3);
  EXPECT_EQ(Commands(kNewLayerCmdBoss), 2u);
  InterfacePtr<ILayerList> layers(fDoc, kLayerListIID);
  EXPECT_NE(layers->FindByName("Notes"), kInvalidUID);
  EnsureDefaultLayers(fDoc);
  EXPECT_EQ(Commands(kNewLayerCmdBoss), 2u);
  EnsureDefaultLayers(fPage);  // not a document
  EXPECT_EQ(Commands(kNewLayerCmdBoss), 2u);
}

// The UID given serves only to find the spread. A page and an item on it lead to the same spread
// layer, even though the item itself lies on "Layer 1". The named layer is made if the document
// lacks it.
TEST_F(LayerTransformTest, SpreadLayerByNameOnThePagesOrItemsSpread) {
  const UIDRef onPage = GetSpreadLayerByName(fDoc, fPage.GetUID(), "Notes");
  InterfacePtr<ILayerList> layers(fDoc, kLayerListIID);
  const UID notes = layers->FindByName("Notes");
  ASSERT_NE(notes, kInvalidUID);
  InterfacePtr<ISpreadLayer> spreadLayer(onPage, kSpreadLayerIID);
  ASSERT_TRUE(spreadLayer);
  EXPECT_EQ(spreadLayer->GetDocLayerUID(), notes);
  InterfacePtr<IHierarchy> hierarchy(onPage, kHierarchyIID);
  EXPECT_EQ(hierarchy->GetSpreadUID(), fSpread.GetUID());

  const UIDRef item = Rectangle();
  EXPECT_EQ(GetSpreadLayerByName(fDoc, item.GetUID(), "Notes"), onPage);
  EXPECT_EQ(Commands(kNewLayerCmdBoss), 1u);
  EXPECT_EQ(GetPageItemLayerName(item), PMString("Layer 1"));
  const UIDRef noted = Items()->CreateRectangle(onPage, PMRect(0, 0, 10, 10));
  EXPECT_EQ(GetPageItemLayerName(noted), PMString("Notes"));
  EXPECT_EQ(GetPageItemLayerName(fDoc), PMString(""));

  // Without a hierarchy the item's spread cannot be found, and the item itself comes back. A valid
  // result is therefore not always a spread layer.
  host::RemoveInterface(item, kHierarchyIID);
  EXPECT_EQ(GetSpreadLayerByName(fDoc, item.GetUID(), "Notes"), item);
  EXPECT_EQ(GetPageItemLayerName(item), PMString(""));
}

TEST_F(LayerTransformTest, LockAndVisibilityChangeOnlyWhenTheyDiffer) {
  const UID layer = FindOrCreateLayer(fDoc, "Locked", kTrue, kTrue);
  // Locking is measured by notifications, visibility by its command. The layer was made locked, so
  // locking it again must leave this count unchanged.
  const size_t notes = host::GetJournal().OfKind(host::JournalKind::kNotification).size();
  SetLayerLocked(fDoc, layer, kTrue);
  EXPECT_EQ(host::GetJournal().OfKind(host::JournalKind::kNotification).size(), notes);
  SetLayerLocked(fDoc, layer, kFalse);
  EXPECT_FALSE(Layer(layer)->IsLocked());

  SetLayerVisible(fDoc, layer, kTrue);
  EXPECT_EQ(Commands(kShowLayerCmdBoss), 0u);
  // Hiding goes through the same command class as showing, so this one counter covers both
  // directions.
  SetLayerVisible(fDoc, layer, kFalse);
  EXPECT_EQ(Commands(kShowLayerCmdBoss), 1u);
  EXPECT_FALSE(Layer(layer)->IsVisible());
  SetLayerVisible(fDoc, layer, kFalse);
  EXPECT_EQ(Commands(kShowLayerCmdBoss), 1u);
  SetLayerVisible(fDoc, kInvalidUID, kTrue);  // no layer: nothing
  EXPECT_EQ(Commands(kShowLayerCmdBoss), 1u);
}

TEST_F(LayerTransformTest, TransformsAboutThePoint) {
  const UIDRef item = Rectangle(100, 100, 200, 150);
  const PMPoint ref(120, 110);
  PMMatrix rotation;
  // The host's matrices turn the other way from the helpers' angles: rotating by 90 is expected as
  // -90, skewing by 10 as -10, and rotating by -30 as 30.
  rotation.Rotate(-90);
  PMMatrix skew;
  skew.SkewHorizontal(-10);
  struct Row {
    const char* what;
    std::function<void()> apply;
    PMMatrix matrix;  // what the host applies about the point
  };
  const Row rows[] = {
      {"rotate by 90", [&] { RotatePageItem(item, ref, 90); }, rotation},
      {"skew by 10", [&] { SkewPageItem(item, ref, 10); }, skew},
      {"scale by 2 and 0.5", [&] { ScalePageItem(item, ref, 2, 0.5); }, PMMatrix(2, 0, 0, 0.5, 0, 0)},
      {"rotate by -30 in the parent's space", [&] { RotatePageItemAboutPoint(item, ref, -30, kParentSpace); },
       [] { PMMatrix m; m.Rotate(30); return m; }()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The item is not reset between rows, so each row starts from where the last one left it and
    // is checked against a matrix read just before.
    const PMMatrix before = Placement(item);
    row.apply();
    ExpectMovedAbout(item, before, ref, row.matrix);
  }
  // Scaling by 1 and 1 leaves the geometry as it was.
  const PMMatrix before = Placement(item);
  ScalePageItem(item, ref, 1, 1);
  EXPECT_EQ(Placement(item), before);
}

TEST_F(LayerTransformTest, ResizeKeepsTheReferencePoint) {
  const UIDRef item = Rectangle(100, 100, 200, 150);
  InterfacePtr<IGeometry> geometry(item, kGeometryIID);
  const PMRect start = geometry->GetBoundsInPasteboard();
  // The last two arguments are the new width and height, not factors, and the given point stays in
  // place.
  ResizePageItem(item, start.LeftTop(), 50, 20);
  const PMRect after = geometry->GetBoundsInPasteboard();
  EXPECT_NEAR(after.Width(), 50, 1e-9);
  EXPECT_NEAR(after.Height(), 20, 1e-9);
  EXPECT_NEAR(after.Left(), start.Left(), 1e-9);
  EXPECT_NEAR(after.Top(), start.Top(), 1e-9);

  // Without the geometry utility the resize does nothing, so the width stays 50 and does not
  // become 80.
  host::MakeUtilityMissing(IGeometryUtils::kDefaultIID);
  ResizePageItem(item, start.LeftTop(), 80, 80);
  EXPECT_NEAR(geometry->GetBoundsInPasteboard().Width(), 50, 1e-9);
}

}  // namespace
