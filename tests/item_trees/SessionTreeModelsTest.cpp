// The item trees' models belong to the session, not to a panel: with no panel in the session at
// all (the host's panel manager is missing), a tree is loaded, read again and changed through its
// model, and the project tree's model keeps the owner line its panel shows.
#include <gtest/gtest.h>

#include "IPanelMgr.h"
#include "dialogs/WidgetHelpers.h"
#include "document_sync/CheckOut.h"
#include "host/Faults.h"
#include "tests/panels/ItemTreeFixture.h"

namespace {

class SessionTreeModelsTest : public ItemTreeFixture {
 protected:
  void SetUp() override {
    ItemTreeFixture::SetUp();
    host::RemoveInterface(GetExecutionContextSession(), kPanelMgrIID);
  }
  static constexpr ItemTree kTree = ItemTree::kProjectTree;
};

TEST_F(SessionTreeModelsTest, EveryTreeHasAModelOfItsOwnWithNoPanel) {
  InterfacePtr<IPanelMgr> panels(GetExecutionContextSession(), kPanelMgrIID);
  ASSERT_FALSE(panels);
  for (const ItemTreeTraits& traits : kItemTrees) {
    ItemTreeModel* model = FindItemTreeModel(traits.tree);
    ASSERT_NE(model, nullptr) << traits.name;
    EXPECT_EQ(model, FindItemTreeModel(traits.tree)) << traits.name;
    EXPECT_EQ(model->IsImagesViewerTree(), traits.fromImagesViewer) << traits.name;
    for (const ItemTreeTraits& other : kItemTrees) {
      if (other.tree != traits.tree) {
        EXPECT_NE(model, FindItemTreeModel(other.tree)) << traits.name;
      }
    }
  }
}

TEST_F(SessionTreeModelsTest, RemovalsAndReloadsChangeTheModelWithNoPanel) {
  ASSERT_TRUE(SetTreeRoot(PMString("doc-brochure-pages"), kTree).Done());
  ASSERT_EQ(GetNodeChildCount(PMString("doc-brochure-pages"), kTree), 3);
  ASSERT_EQ(GetNodeChildCount(PMString("page-cover"), kTree), 2);

  RemoveTreeNode(PMString("page-2"), kTree);
  EXPECT_EQ(FindTreeNode(PMString("page-2"), kTree), nullptr);
  EXPECT_EQ(GetNodeChildCount(PMString("doc-brochure-pages"), kTree), 2);

  Serve("page-cover", Item("page-cover", "P_Page", "frame-new"));
  Serve("frame-new", Item("frame-new", "P_TextFrame"));
  EXPECT_TRUE(*ReloadTreeNodeChildren(PMString("page-cover"), kTree));
  EXPECT_EQ(FindTreeNode(PMString("frame-cover-title"), kTree), nullptr);
  EXPECT_EQ(GetNodeChildCount(PMString("page-cover"), kTree), 1);
  EXPECT_EQ(Str(GetNthChildId(PMString("page-cover"), 0, kTree)), "frame-new");
}

// The owner the server names for the selected item is kept by the project tree's model, whose
// views show it: asking leaves it there with no panel to show it.
TEST_F(SessionTreeModelsTest, TheOwnerAskedForIsKeptByTheProjectTreesModelWithNoPanel) {
  server->Script(R"({"op": "FetchOwnerOfItem", "reply": {"FetchOwnerOfItemResult": "someone"}})");
  EXPECT_TRUE(ShowOwnerOfItem(GetPanelServiceClient(), PMString("page-2"), kTrue).Done());
  EXPECT_EQ(Str(FindItemTreeModel(kTree)->OwnerLine()), Str(OwnedByLabel(PMString("someone"), kFalse)));
  server->Script(R"({"op": "FetchOwnerOfItem", "drop": true})");
  EXPECT_EQ(ShowOwnerOfItem(GetPanelServiceClient(), PMString("page-2"), kTrue).Status(), CallStatus::kUnanswered);
  EXPECT_EQ(Str(FindItemTreeModel(kTree)->OwnerLine()), "");
}

}  // namespace
