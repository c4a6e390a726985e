// The master-snippet drop's work against the loopback content server: the library's master
// snippet is rendered into a real front document, its items lose their server id and move
// together to the drop point; a page item under the point, a rendering without items, a hostile
// id and a move the host cannot make or refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IGeometry.h"
#include "ISelection.h"
#include "host/Faults.h"
#include "drag_and_drop/DragFlavors.h"
#include "drag_and_drop/MTProjectFlavorHelper.h"
#include "tests/panels/OfferedFlavors.h"
#include "drag_and_drop/MasterSnippetDrop.h"
#include "item_trees/ItemTrees.h"
#include "item_trees/TreeQueries.h"
#include "tests/panels/RenderingMediaDropFixture.h"
#include "item_trees/PageItemCollections.h"

namespace {

constexpr char kSnippet[] = "snippet-banner";
constexpr double kMm = 72.0 / 25.4;

class MasterSnippetDropTest : public RenderingMediaDropFixture {
 protected:
  void SetUp() override {
    RenderingMediaDropFixture::SetUp();
    ServeMasterSnippet();
    // The library browser shows the master snippets, as when the user drags one of its rows.
    InterfacePtr<IProjectTVDataModel> library = Model(ItemTree::kLibraryBrowser);
    ASSERT_TRUE(library);
    library->SetRoot(PMString("master-snippets"), kFalse, kFalse, kProjectTreeKind);
    ASSERT_EQ(Str(library->GetNthChildId(PMString("master-snippets"), 0)), kSnippet);
    ASSERT_EQ(GetNodeChildCount(PMString(kSnippet), ItemTree::kLibraryBrowser), 2);
    server->Control("POST", "reset", R"({"what": ["requests", "stats"]})");
  }

  ErrorCode Drop(const PMPoint& point, const UIDRef& under = UIDRef(), const char* id = kSnippet) {
    return DropMasterSnippetAtPoint(under, point, PMString(id));
  }
  static PMRect Bounds(const UIDRef& item) {
    InterfacePtr<IGeometry> geometry(item, kGeometryIID);
    return geometry ? geometry->GetBoundsInPasteboard() : PMRect();
  }
  // The joint pasteboard bounds of the items.
  static PMRect JointBounds(const UIDList& items) {
    PMRect joint = Bounds(items.GetRef(0));
    for (int32 i = 1; i < items.Length(); ++i) {
      const PMRect r = Bounds(items.GetRef(i));
      joint = PMRect(std::min(joint.Left(), r.Left()), std::min(joint.Top(), r.Top()), std::max(joint.Right(), r.Right()),
                     std::max(joint.Bottom(), r.Bottom()));
    }
    return joint;
  }
  // The page items of the document, groups as their members.
  UIDList DocumentItems() const { return CollectDocumentPageItems(fDoc.document, kTrue); }
  static void ExpectLeftTopAt(const UIDList& items, const PMPoint& point) {
    const PMRect joint = JointBounds(items);
    EXPECT_NEAR(joint.Left(), point.X(), 1e-6);
    EXPECT_NEAR(joint.Top(), point.Y(), 1e-6);
  }
  static size_t Transforms(size_t from) {
    size_t count = 0;
    const auto& entries = host::GetJournal().Entries();
    for (size_t i = from; i < entries.size(); ++i)
      if (entries[i].kind == host::JournalKind::kCommand && entries[i].id == kTransformCmdBoss.Get()) ++count;
    return count;
  }
};

TEST_F(MasterSnippetDropTest, TheRenderedItemsLoseTheirIdsAndLandWithTheirLeftTopCornerAtThePoint) {
  const UIDRef before = Frame("rect", PMRect(200, 300, 250, 350));
  const PMRect beforeBounds = Bounds(before);
  SelectPageItems(UIDList(before), kFalse);
  const PMPoint point(-250, 120);  // on the page, whose top is at 0
  const size_t from = JournalSize();
  EXPECT_EQ(Drop(point), kSuccess);
  EXPECT_EQ(Calls("BuildPublishXml"), 1);

  const UIDList layer = DocumentItems();
  ASSERT_EQ(layer.Length(), 3);  // the frame made before and the snippet's title and strip
  UIDList placed(layer.GetDataBase());
  for (int32 i = 0; i < layer.Length(); ++i)
    if (layer[i] != before.GetUID()) placed.Append(layer[i]);
  ASSERT_EQ(placed.Length(), 2);
  for (int32 i = 0; i < placed.Length(); ++i) {
    // The tag is there, emptied: a later rendering of the master snippet leaves the item alone.
    EXPECT_EQ(Tag(placed.GetRef(i), "QuorvaneID"), "");
  }
  ExpectLeftTopAt(placed, point);
  // The items keep the rendition's sizes (millimetres): a title of 200 x 40, a strip of 260 x 20.
  EXPECT_NEAR(Bounds(placed.GetRef(0)).Width(), 200 * kMm, 1e-6);
  EXPECT_NEAR(Bounds(placed.GetRef(0)).Height(), 40 * kMm, 1e-6);
  EXPECT_NEAR(Bounds(placed.GetRef(1)).Width(), 260 * kMm, 1e-6);
  EXPECT_NEAR(Bounds(placed.GetRef(1)).Height(), 20 * kMm, 1e-6);
  EXPECT_EQ(Transforms(from), 1u);
  EXPECT_EQ(GetSelectedPageItems().Length(), 0);
  EXPECT_EQ(Bounds(before), beforeBounds);

  // Dropped again, the master snippet is placed a second time and the first copy stays.
  EXPECT_EQ(Drop(PMPoint(0, 0)), kSuccess);
  EXPECT_EQ(DocumentItems().Length(), 5);
  ExpectLeftTopAt(placed, point);
}

TEST_F(MasterSnippetDropTest, OverAPageItemTheDropIsRefusedAndNothingIsRendered) {
  const UIDRef under = Frame("text", PMRect(-200, -300, 0, -200));
  const size_t from = JournalSize();
  EXPECT_EQ(Drop(PMPoint(-150, -250), under), kSuccess);
  EXPECT_EQ(AlertKeys(from), One("information kItemCannotBeDroppedHereStringKey"));
  EXPECT_EQ(Calls("BuildPublishXml"), 0);
  EXPECT_EQ(DocumentItems().Length(), 1);
}

TEST_F(MasterSnippetDropTest, ARenderingWithoutItemsEndsQuietlyWithoutAMove) {
  // The tree is loaded; the server now renders the master snippet as an empty Pages.
  server->Control("POST", "reset", R"({"what": ["scripts"]})");
  server->Script(R"({"op": "BuildPublishXml", "times": -1, "reply": {"BuildPublishXmlResult": ")" + server->Url() +
                 R"(quillworks/files/renditions/empty.xml"}})");
  const size_t from = JournalSize();
  EXPECT_EQ(Drop(PMPoint(10, 10)), kSuccess);
  EXPECT_EQ(Calls("BuildPublishXml"), 1);
  EXPECT_EQ(Transforms(from), 0u);
  EXPECT_EQ(DocumentItems().Length(), 0);
}

TEST_F(MasterSnippetDropTest, AnIdThatCouldNotNameACacheFolderRendersNothing) {
  for (const char* id : {"../snippet-banner", "a/b", "", ".."}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(Drop(PMPoint(10, 10), UIDRef(), id), kSuccess);
  }
  EXPECT_EQ(Calls("BuildPublishXml"), 0);
  EXPECT_EQ(DocumentItems().Length(), 0);
}

TEST_F(MasterSnippetDropTest, AMoveTheHostCannotMakeOrRefusesIsTheDropsResult) {
  host::FailCommand(kTransformCmdBoss, 7);
  EXPECT_EQ(Drop(PMPoint(10, 10)), 7);
  EXPECT_EQ(DocumentItems().Length(), 2);  // rendered, not moved
  host::MakeUtilityMissing(kTransformUtilsIID);
  EXPECT_EQ(Drop(PMPoint(10, 10)), kFailure);
}

TEST_F(MasterSnippetDropTest, TheLayoutTakesADragOnlyWhenItOffersAMasterSnippet) {
  MTProjectFlavorHelper helper(nullptr);
  OfferedFlavors snippetSecond({kIVCustomFlavor, kMTProjectFlavor}), others({kCBFieldFlavor, kPageItemFlavor});
  EXPECT_EQ(helper.CouldAcceptTypes(nullptr, &snippetSecond, nullptr, nullptr),
            DragDrop::TargetResponse(2, 1, 0));
  EXPECT_EQ(helper.CouldAcceptTypes(nullptr, &others, nullptr, nullptr),
            DragDrop::kWontAcceptTargetResponse);
  EXPECT_EQ(helper.CouldAcceptTypes(nullptr, nullptr, nullptr, nullptr), DragDrop::kWontAcceptTargetResponse);
}

}  // namespace
