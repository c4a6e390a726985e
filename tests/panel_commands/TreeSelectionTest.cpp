// The item trees' selection observer: what a selection records, the browser flags, the warning
// for an item gone from the server, and the panel updates that follow.
#include <gtest/gtest.h>

#include <string>

#include "ITreeViewController.h"
#include "ITreeViewMgr.h"
#include "tests/panel_commands/SessionFixture.h"
#include "item_trees/ProjectTVDataNode.h"

namespace {

class TreeSelectionTest : public SessionFixture {
 protected:
  // Shows the tree's panel and loads the tree from the root.
  void LoadTree(ItemTree tree, const char* root, TreeKind kind) {
    ShowPanel(PanelTreeOf(tree).panel);
    Model(tree)->SetRoot(PMString(root), kFalse, kFalse, kind);
    InterfacePtr<ITreeViewMgr>(TreeViewOf(tree), kTreeViewMgrIID)->ChangeRoot(kFalse);
    GetNodeChildCount(PMString(root), tree);
  }
  // Selects the node as the user does: the tree tells its observers.
  static void Select(ItemTree tree, const char* id) {
    InterfacePtr<ITreeViewController> controller(TreeViewOf(tree), kTreeViewControllerIID);
    if (*id)
      controller->Select(MakeProjectTVNodeID(PMString(id)), kTrue, kTrue);
    else
      controller->DeselectAll(kTrue, kTrue);
  }
  static bool Enabled(WidgetID widget) {
    IControlView* view = host::ui::FindWidget(host::ui::GetPanel(kMainPanelWidgetID), widget);
    return view && view->IsEnabled();
  }
};

// Each selection resets both flags, records the item and its kind, and sets the flag of the
// library browser or the work box; an empty selection clears the recorded item.
TEST_F(TreeSelectionTest, ASelectionRecordsTheItemAndTheFlagOfItsPanel) {
  LoadTree(ItemTree::kLibraryBrowser, "library", kLibraryTreeKind);
  LoadTree(ItemTree::kContentItems, "content", kContentItemsTreeKind);
  LoadTree(ItemTree::kWorkBox, "projects", kWorkBoxTreeKind);
  const struct {
    ItemTree tree;
    const char* id;
    const char* master;
    const char* library;
    const char* workBox;
  } cases[] = {
      {ItemTree::kLibraryBrowser, "masters", "Master documents folder", "true", "false"},
      {ItemTree::kContentItems, "content-lamp", "ContentMerge", "false", "false"},
      {ItemTree::kWorkBox, "prj-spring", "P_Project", "false", "true"},
      {ItemTree::kLibraryBrowser, "", "", "false", "false"},
  };
  for (const auto& c : cases) {
    Select(c.tree, c.id);
    EXPECT_EQ(Get("SelectedItemID"), c.id);
    EXPECT_EQ(Get("SelectedMaster"), c.master) << c.id;
    EXPECT_EQ(Get("fromLibraryBrowser"), c.library) << c.id;
    EXPECT_EQ(Get("fromWorkBox"), c.workBox) << c.id;
  }
  EXPECT_TRUE(Alerts().empty());
}

// A node whose item was deleted on the server gives the warning and is still recorded; the main
// panel's buttons follow its kind.
TEST_F(TreeSelectionTest, AnItemDeletedOnTheServerWarnsAndIsStillRecorded) {
  LoadTree(ItemTree::kProjectTree, "prj-spring", kProjectTreeKind);
  GetNodeChildCount(PMString("prj-spring-docs"), ItemTree::kProjectTree);
  server->Script(R"({"op": "CheckIfItemExist", "match": {"itemPath": "prj-spring-docs"}, "reply": {"CheckIfItemExistResult": false}})");
  const size_t from = JournalSize();
  Select(ItemTree::kProjectTree, "prj-spring-docs");
  ASSERT_EQ(Alerts(from).size(), 1u);
  EXPECT_NE(Alerts(from)[0].find("kInvalidMasterSnippetReference"), std::string::npos) << Alerts(from)[0];
  EXPECT_EQ(Get("SelectedItemID"), "prj-spring-docs");
  EXPECT_EQ(Get("SelectedMaster"), "Documents folder");
  EXPECT_TRUE(Enabled(kAddButtonWidgetID));  // Add, as a documents folder

  // The same item again, still on the server: no warning.
  const size_t again = JournalSize();
  Select(ItemTree::kProjectTree, "prj-spring");
  Select(ItemTree::kProjectTree, "prj-spring-docs");
  EXPECT_TRUE(Alerts(again).empty());
  EXPECT_EQ(Calls("CheckIfItemExist"), 3);

  Select(ItemTree::kProjectTree, "");
  EXPECT_EQ(Get("SelectedItemID"), "");
  EXPECT_FALSE(Enabled(kRefreshButtonWidgetID));  // nothing selected: every button off
}

// Clearing the content browser's item selection empties its field tree.
TEST_F(TreeSelectionTest, ClearingTheContentItemSelectionEmptiesTheFieldTree) {
  LoadTree(ItemTree::kContentItems, "content", kContentItemsTreeKind);
  LoadTree(ItemTree::kContentFields, "template-product", kContentFieldsTreeKind);
  ASSERT_FALSE(Model(ItemTree::kContentFields)->IsEmpty());
  Select(ItemTree::kContentItems, "content-chair");
  EXPECT_FALSE(Model(ItemTree::kContentFields)->IsEmpty());
  Select(ItemTree::kContentItems, "");
  EXPECT_TRUE(Model(ItemTree::kContentFields)->IsEmpty());
  EXPECT_EQ(Get("SelectedMaster"), "");
}

// Logged out, a tree's only row is the placeholder that names no item: selecting it asks the
// server nothing and shows no warning.
TEST_F(TreeSelectionTest, ThePlaceholderRowOfALoggedOutTreeNamesNoItem) {
  StartLoggedOut();
  ShowPanel(kMainPanelWidgetID);
  const size_t from = JournalSize();
  InterfacePtr<ITreeViewController> controller(
      host::ui::FindWidget(host::ui::GetPanel(kMainPanelWidgetID), kProjectTreeWidgetID), kTreeViewControllerIID);
  controller->Select(MakeProjectTVNodeID(PMString()), kTrue, kTrue);
  EXPECT_TRUE(Alerts(from).empty());
  EXPECT_EQ(Calls("CheckIfItemExist"), 0);
}

}  // namespace
