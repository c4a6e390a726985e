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
  // Shows the panel and loads its tree from the root.
  void LoadTree(WidgetID panel, WidgetID tree, const char* root, int32 kind) {
    ShowPanel(panel);
    Model(panel, tree)->SetRoot(PMString(root), kFalse, kFalse, kind);
    InterfacePtr<ITreeViewMgr>(host::ui::FindWidget(host::ui::GetPanel(panel), tree), kTreeViewMgrIID)->ChangeRoot(kFalse);
    GetNodeChildCount(PMString(root), panel, tree);
  }
  // Selects the node as the user does: the tree tells its observers.
  static void Select(WidgetID panel, WidgetID tree, const char* id) {
    InterfacePtr<ITreeViewController> controller(host::ui::FindWidget(host::ui::GetPanel(panel), tree),
                                                 kTreeViewControllerIID);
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
  LoadTree(kLibraryBrowserWidgetID, kLibraryTreeWidgetID, "library", kLibraryTreeKind);
  LoadTree(kContentBrowserWidgetID, kContentItemsTreeWidgetID, "content", kContentItemsTreeKind);
  LoadTree(kWorkBoxWidgetID, kWorkBoxTreeWidgetID, "projects", kWorkBoxTreeKind);
  const struct {
    WidgetID panel;
    WidgetID tree;
    const char* id;
    const char* master;
    const char* library;
    const char* workBox;
  } cases[] = {
      {kLibraryBrowserWidgetID, kLibraryTreeWidgetID, "masters", "Master documents folder", "true", "false"},
      {kContentBrowserWidgetID, kContentItemsTreeWidgetID, "content-lamp", "ContentMerge", "false", "false"},
      {kWorkBoxWidgetID, kWorkBoxTreeWidgetID, "prj-spring", "P_Project", "false", "true"},
      {kLibraryBrowserWidgetID, kLibraryTreeWidgetID, "", "", "false", "false"},
  };
  for (const auto& c : cases) {
    Select(c.panel, c.tree, c.id);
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
  LoadTree(kMainPanelWidgetID, kProjectTreeWidgetID, "prj-spring", kProjectTreeKind);
  GetNodeChildCount(PMString("prj-spring-docs"), kMainPanelWidgetID, kProjectTreeWidgetID);
  server->Script(R"({"op": "CheckIfItemExist", "match": {"itemPath": "prj-spring-docs"}, "reply": {"CheckIfItemExistResult": false}})");
  const size_t from = JournalSize();
  Select(kMainPanelWidgetID, kProjectTreeWidgetID, "prj-spring-docs");
  ASSERT_EQ(Alerts(from).size(), 1u);
  EXPECT_NE(Alerts(from)[0].find("kInvalidMasterSnippetReference"), std::string::npos) << Alerts(from)[0];
  EXPECT_EQ(Get("SelectedItemID"), "prj-spring-docs");
  EXPECT_EQ(Get("SelectedMaster"), "Documents folder");
  EXPECT_TRUE(Enabled(kAddButtonWidgetID));  // Add, as a documents folder

  // The same item again, still on the server: no warning.
  const size_t again = JournalSize();
  Select(kMainPanelWidgetID, kProjectTreeWidgetID, "prj-spring");
  Select(kMainPanelWidgetID, kProjectTreeWidgetID, "prj-spring-docs");
  EXPECT_TRUE(Alerts(again).empty());
  EXPECT_EQ(Calls("CheckIfItemExist"), 3);

  Select(kMainPanelWidgetID, kProjectTreeWidgetID, "");
  EXPECT_EQ(Get("SelectedItemID"), "");
  EXPECT_FALSE(Enabled(kRefreshButtonWidgetID));  // nothing selected: every button off
}

// Clearing the content browser's item selection empties its field tree.
TEST_F(TreeSelectionTest, ClearingTheContentItemSelectionEmptiesTheFieldTree) {
  LoadTree(kContentBrowserWidgetID, kContentItemsTreeWidgetID, "content", kContentItemsTreeKind);
  LoadTree(kContentBrowserWidgetID, kContentFieldsTreeWidgetID, "template-product", kContentFieldsTreeKind);
  ASSERT_FALSE(Model(kContentBrowserWidgetID, kContentFieldsTreeWidgetID)->IsEmpty());
  Select(kContentBrowserWidgetID, kContentItemsTreeWidgetID, "content-chair");
  EXPECT_FALSE(Model(kContentBrowserWidgetID, kContentFieldsTreeWidgetID)->IsEmpty());
  Select(kContentBrowserWidgetID, kContentItemsTreeWidgetID, "");
  EXPECT_TRUE(Model(kContentBrowserWidgetID, kContentFieldsTreeWidgetID)->IsEmpty());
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
