// The item trees and the tree queries: every tree is found through the panel-tree table, every
// query answers empty without its tree view, and the delete question is built from the server.
#include <gtest/gtest.h>

#include <iterator>

#include "ITreeViewController.h"
#include "ITreeViewWidgetMgr.h"
#include "host/UI.h"
#include "panels/CBFieldsTreeviewWidgetMgr.h"
#include "panels/CBTreeviewWidgetMgr.h"
#include "panels/EBTreeviewWidgetMgr.h"
#include "item_trees/PanelTrees.h"
#include "panels/ReviewTree.h"
#include "tests/panels/ItemTreeFixture.h"

namespace {

class TreeQueriesTest : public ItemTreeFixture {
 protected:
  // The demo's pages folder as the project tree's root, its pages loaded.
  void LoadPages() {
    InterfacePtr<IProjectTVDataModel> model = Model();
    ASSERT_TRUE(model);
    model->SetRoot(PMString("doc-brochure-pages"), kFalse, kFalse, kProjectTreeKind);
    ASSERT_EQ(model->GetChildCount(PMString("doc-brochure-pages")), 3);
  }
  static constexpr ItemTree kTree = ItemTree::kProjectTree;
  static IControlView* TreeView() { return TreeViewOf(kTree); }
};

TEST_F(TreeQueriesTest, EveryTreeOfTheTableHasItsModelAdapterAndRowManager) {
  const struct {
    WidgetID tree;
    const char* manager;
  } managers[] = {
      {kProjectTreeWidgetID, "project"}, {kWorkBoxTreeWidgetID, "project"},
      {kLibraryTreeWidgetID, "project"}, {kImageViewerTreeWidgetID, "project"},
      {kContentItemsTreeWidgetID, "content items"}, {kContentFieldsTreeWidgetID, "content fields"},
      {kExtensionTreeWidgetID, "extension"},
  };
  ASSERT_EQ(std::size(kPanelTrees), std::size(managers));
  for (size_t i = 0; i < std::size(kPanelTrees); ++i) {
    const PanelTree& tree = kPanelTrees[i];
    const ItemTreeTraits& traits = TraitsOf(tree.item);
    const char* name = traits.name;
    EXPECT_EQ(tree.tree, managers[i].tree) << name;
    InterfacePtr<IProjectTVDataModel> model = Model(tree.item);
    ASSERT_TRUE(model) << name;
    EXPECT_TRUE(model->IsEmpty());
    IControlView* view = host::ui::FindWidget(host::ui::GetPanel(tree.panel), tree.tree);
    ASSERT_TRUE(view) << name;
    InterfacePtr<ITreeViewHierarchyAdapter> adapter(view);
    EXPECT_TRUE(adapter) << name;
    InterfacePtr<ITreeViewWidgetMgr> manager(view);
    ASSERT_TRUE(manager) << name;
    const std::string kind = managers[i].manager;
    auto* mgr = static_cast<ITreeViewWidgetMgr*>(manager.get());
    EXPECT_EQ(dynamic_cast<CBTreeviewWidgetMgr*>(mgr) != nullptr, kind == "content items") << name;
    EXPECT_EQ(dynamic_cast<CBFieldsTreeviewWidgetMgr*>(mgr) != nullptr, kind == "content fields") << name;
    EXPECT_EQ(dynamic_cast<EBTreeviewWidgetMgr*>(mgr) != nullptr, kind == "extension") << name;
    EXPECT_TRUE(dynamic_cast<ProjectTVWidgetMgr*>(mgr) != nullptr) << name;
    EXPECT_EQ(traits.fromWorkBox, traits.kind == kWorkBoxTreeKind ? kTrue : kFalse);
    EXPECT_EQ(traits.fromImagesViewer, traits.kind == kImageViewerTreeKind ? kTrue : kFalse);
  }
  EXPECT_TRUE(ReviewModel());
}

TEST_F(TreeQueriesTest, EveryQueryAnswersEmptyWithoutItsTree) {
  LoadPages();
  int calls = 0;
  // The tree view is not found in its panel and the session holds no models: the queries of the
  // tree have nothing to ask. (Finding the view lays its rows out, which reads children: the count
  // starts after.)
  const TreeViewMissing missing(kTree);
  ASSERT_TRUE(missing.Changed());
  const ModelsMissing noModels;
  ASSERT_TRUE(noModels.Changed());
  calls = Calls();
  const PMString id("page-2");
  EXPECT_EQ(FindTreeNode(id, kTree), nullptr);
  EXPECT_EQ(Str(GetNodeDisplayName(id, kTree)), "");
  EXPECT_EQ(Str(GetNodeName(id, kTree)), "");
  EXPECT_EQ(Str(GetNodeItemType(id, kTree)), "");
  EXPECT_EQ(Str(GetNodeIconName(id, kTree)), "");
  EXPECT_EQ(Str(GetNodeToolTip(id, kTree)), "");
  EXPECT_EQ(NodeHasRights(id, 16, kTree), kFalse);
  EXPECT_EQ(GetNodeChildCount(id, kTree), 0);
  EXPECT_EQ(Str(GetNthChildId(PMString("doc-brochure-pages"), 0, kTree)), "");
  EXPECT_EQ(Str(GetParentNodeId(id, kTree)), "");
  EXPECT_EQ(Str(GetTreeRootId(kTree)), "");
  EXPECT_TRUE(GetNodeIdsOfKind(ItemKind::kPage, kTree).empty());
  EXPECT_EQ(NodeHasDescendantOfKind(PMString("doc-brochure-pages"), ItemKind::kPage, kTree), kFalse);
  EXPECT_EQ(Str(FindAncestorIdOfKind(id, ItemKind::kPage, kTree)), "");
  EXPECT_EQ(IsTreeEmpty(kTree), kFalse);
  EXPECT_EQ(Str(GetSelectedNodeId(kTree)), "");
  ClearTreeView(kTree);
  RemoveTreeNode(id, kTree);
  EXPECT_FALSE(*ReloadTreeNodeChildren(PMString("doc-brochure-pages"), kTree));
  EXPECT_TRUE(RefreshTreeNode(id, kTree).Done());
  EXPECT_TRUE(SetTreeRoot(id, kTree).Done());
  ResetTreeNodeChildren(PMString("doc-brochure-pages"), kTree);
  ClearTreeItems(kTree);
  EXPECT_EQ(Calls(), calls);
  // The tree itself was left as it was.
  const ItemTreeModel& model = noModels.Held(kTree);
  ASSERT_NE(model.GetNode(PMString("page-3")), nullptr);
  EXPECT_EQ(Str(model.GetNode(PMString("page-3"))->GetDisplayName()), "Page 3");
  ASSERT_NE(model.GetNode(id), nullptr);
  EXPECT_EQ(Str(model.GetNode(id)->GetName()), "Page 2");
  EXPECT_EQ(Str(model.GetNode(id)->GetItemType()), "P_Page");
  EXPECT_EQ(Str(model.GetNode(id)->GetIconName()), "page.png");
  EXPECT_EQ(Str(model.GetRootId()), "doc-brochure-pages");
  EXPECT_EQ(noModels.Held(ItemTree::kWorkBox).IsEmpty(), kTrue);
}

// The items of a tree are the model's: asking about them looks no widget up, so they are answered
// while the tree view is not found; what the view holds (the selection, the rows) is not.
TEST_F(TreeQueriesTest, QuestionsAboutTheItemsAreAnsweredByTheModelWithoutItsView) {
  LoadPages();
  ASSERT_EQ(GetNodeChildCount(PMString("page-cover"), kTree), 2);
  InterfacePtr<ITreeViewController> controller(TreeView(), kTreeViewControllerIID);
  ASSERT_TRUE(controller);
  controller->Select(MakeProjectTVNodeID(PMString("page-2")), kTrue, kFalse);
  ASSERT_EQ(Str(GetSelectedNodeId(kTree)), "page-2");
  const TreeViewMissing missing(kTree);
  ASSERT_TRUE(missing.Changed());
  const PMString id("page-2");
  ASSERT_NE(FindTreeNode(id, kTree), nullptr);
  EXPECT_EQ(Str(GetNodeDisplayName(id, kTree)), "Page 2");
  EXPECT_EQ(Str(GetNodeItemType(id, kTree)), "P_Page");
  EXPECT_EQ(Str(GetParentNodeId(id, kTree)), "doc-brochure-pages");
  EXPECT_EQ(Str(GetTreeRootId(kTree)), "doc-brochure-pages");
  EXPECT_EQ(GetNodeChildCount(PMString("doc-brochure-pages"), kTree), 3);
  EXPECT_EQ(Str(GetNthChildId(PMString("doc-brochure-pages"), 2, kTree)), "page-3");
  EXPECT_EQ(GetNodeIdsOfKind(ItemKind::kPage, kTree).size(), 3u);
  EXPECT_EQ(NodeHasLoadedDescendantOfKind(PMString("doc-brochure-pages"), ItemKind::kTextFrame, kTree), kTrue);
  // The selection is the view's: not found, nothing is selected.
  EXPECT_EQ(Str(GetSelectedNodeId(kTree)), "");
}

// Removing a node and reading a node's children again go to the tree's model, which the session
// holds: they are done while no view of the tree is found, and the view follows the model.
TEST_F(TreeQueriesTest, RemovalsAndReloadsChangeTheModelWithoutItsViewAndTheViewFollows) {
  LoadPages();
  ASSERT_EQ(GetNodeChildCount(PMString("page-cover"), kTree), 2);
  InterfacePtr<ITreeViewController> controller(TreeView(), kTreeViewControllerIID);
  ASSERT_TRUE(controller);
  controller->Select(MakeProjectTVNodeID(PMString("frame-cover-title")), kTrue, kFalse);
  Serve("page-3", Item("page-3", "P_Page", "frame-late"));
  Serve("frame-late", Item("frame-late", "P_TextFrame"));
  {
    const TreeViewMissing missing(kTree);
    ASSERT_TRUE(missing.Changed());
    RemoveTreeNode(PMString("page-cover"), kTree);
    EXPECT_EQ(FindTreeNode(PMString("page-cover"), kTree), nullptr);
    EXPECT_EQ(FindTreeNode(PMString("frame-cover-title"), kTree), nullptr);
    EXPECT_EQ(GetNodeChildCount(PMString("doc-brochure-pages"), kTree), 2);
    EXPECT_TRUE(*ReloadTreeNodeChildren(PMString("page-3"), kTree));
    EXPECT_EQ(Str(GetNthChildId(PMString("page-3"), 0, kTree)), "frame-late");
  }
  // The selected frame went with its page: nothing is selected in its place.
  EXPECT_EQ(Str(GetSelectedNodeId(kTree)), "");
}

// The commands set a tree's root, reset a node's children and empty a tree through its model:
// the view is not needed for it, and the root is read with the tree's own kind and flags.
TEST_F(TreeQueriesTest, RootResetAndClearGoToTheTreesModelWithTheTreesKindAndFlags) {
  for (const ItemTreeTraits& traits : kItemTrees) {
    const ItemTree tree = traits.tree;
    ASSERT_TRUE(Model(tree)) << traits.name;
    server->Control("POST", "reset", R"({"what": ["requests"]})");
    {
      const TreeViewMissing missing(tree);
      ASSERT_TRUE(missing.Changed()) << traits.name;
      EXPECT_TRUE(SetTreeRoot(PMString("prj-spring"), tree).Done()) << traits.name;
    }
    const qvtest::Json requests = server->Requests("CollectDataStringCaller");
    ASSERT_EQ(requests.size(), 1u) << traits.name;
    EXPECT_EQ(requests[0]["values"]["itemID"].AsString(), "prj-spring") << traits.name;
    EXPECT_EQ(requests[0]["values"]["fromWorkBox"].AsBool(), traits.fromWorkBox != kFalse) << traits.name;
    EXPECT_EQ(requests[0]["values"]["fromImagesViewer"].AsBool(), traits.fromImagesViewer != kFalse) << traits.name;
    EXPECT_EQ(requests[0]["values"]["caller"].AsNumber(), traits.kind) << traits.name;
    EXPECT_EQ(Str(GetTreeRootId(tree)), "prj-spring") << traits.name;

    ASSERT_GT(GetNodeChildCount(PMString("prj-spring"), tree), 0) << traits.name;
    const PMString child = GetNthChildId(PMString("prj-spring"), 0, tree);
    ASSERT_NE(FindTreeNode(child, tree), nullptr) << traits.name;
    {
      const TreeViewMissing missing(tree);
      ResetTreeNodeChildren(PMString("prj-spring"), tree);
    }
    EXPECT_EQ(FindTreeNode(child, tree), nullptr) << traits.name;
    EXPECT_NE(FindTreeNode(PMString("prj-spring"), tree), nullptr) << traits.name;

    {
      const TreeViewMissing missing(tree);
      ClearTreeItems(tree);
    }
    EXPECT_EQ(Str(GetTreeRootId(tree)), "") << traits.name;
    EXPECT_EQ(IsTreeEmpty(tree), kTrue) << traits.name;
  }
}

// A lower layer tells the tree that a node's server item changed: the tree's model passes it on
// to the tree view's observers, which read the node and its children again.
TEST_F(TreeQueriesTest, ANodeChangedOnTheServerIsReadAgainByTheTreesObservers) {
  InterfacePtr<IPanelMgr> panels(GetExecutionContextSession(), kPanelMgrIID);
  panels->ShowPanelByWidgetID(kMainPanelWidgetID);  // its tree's observer attaches
  LoadPages();
  ASSERT_EQ(GetNodeChildCount(PMString("page-cover"), kTree), 2);
  ASSERT_EQ(Str(GetNthChildId(PMString("page-cover"), 0, kTree)), "frame-cover-title");
  Serve("page-cover", Item("page-cover", "P_Page", "frame-new"));
  Serve("frame-new", Item("frame-new", "P_TextFrame"));
  const int calls = Calls();
  NotifyTreeNodeChanged(PMString("page-cover"), kTree);
  EXPECT_GT(Calls(), calls);
  EXPECT_EQ(FindTreeNode(PMString("frame-cover-title"), kTree), nullptr);
  EXPECT_EQ(GetNodeChildCount(PMString("page-cover"), kTree), 1);
  EXPECT_EQ(Str(GetNthChildId(PMString("page-cover"), 0, kTree)), "frame-new");
  // Without a model of the tree there is nobody to tell, and nothing is read.
  const ModelsMissing noModels;
  const int after = Calls();
  NotifyTreeNodeChanged(PMString("doc-brochure-pages"), ItemTree::kWorkBox);
  EXPECT_EQ(Calls(), after);
}

TEST_F(TreeQueriesTest, RightsAreTestedByEveryBitOfTheMask) {
  Serve("r", Item("r", "Folder", "a|b"));
  Serve("a|b", Item("a", "Folder", "", 48) + "#" + Item("b", "Folder", "", 16));
  Model()->SetRoot(PMString("r"), kFalse, kFalse, kProjectTreeKind);
  ASSERT_EQ(GetNodeChildCount(PMString("r"), kTree), 2);
  const struct {
    const char* id;
    int32 mask;
    bool16 has;
  } cases[] = {{"a", 16, kTrue}, {"a", 48, kTrue}, {"b", 48, kFalse}, {"b", 16, kTrue}, {"b", 32, kFalse},
               {"missing", 0, kFalse}, {"missing", 16, kFalse}};
  for (const auto& c : cases)
    EXPECT_EQ(NodeHasRights(PMString(c.id), c.mask, kTree), c.has) << c.id << " " << c.mask;
}

TEST_F(TreeQueriesTest, NthChildPastTheCountAsksNothing) {
  LoadPages();
  const int calls = Calls();
  EXPECT_EQ(Str(GetNthChildId(PMString("doc-brochure-pages"), 2, kTree)), "page-3");
  EXPECT_EQ(Str(GetNthChildId(PMString("doc-brochure-pages"), 3, kTree)), "");
  EXPECT_EQ(Str(GetNthChildId(PMString("doc-brochure-pages"), -1, kTree)), "");
  EXPECT_EQ(Calls(), calls);
  EXPECT_EQ(GetNodeChildCount(PMString("page-cover"), kTree), 2);
  EXPECT_EQ(Calls(), calls + 1);
}

// The walks by kind: the node's kind as its type was read, the nearest ancestor of a kind, a
// descendant of a kind (the search loads what it needs), a loaded descendant of a kind; the unknown
// kind matches no node, even one of a type the plug-in does not know.
TEST_F(TreeQueriesTest, AncestorsAndDescendantsByKind) {
  Model()->SetRoot(PMString("prj-spring"), kFalse, kFalse, kProjectTreeKind);
  ASSERT_EQ(NodeHasDescendantOfKind(PMString("prj-spring"), ItemKind::kPage, kTree), kTrue);
  // The search loaded the pages with one call and stopped at the first.
  EXPECT_EQ(GetNodeIdsOfKind(ItemKind::kPage, kTree).size(), 3u);
  EXPECT_EQ(NodeHasDescendantOfKind(PMString("prj-spring"), ItemKind::kUnknown, kTree), kFalse);
  EXPECT_EQ(GetNodeItemKind(PMString("page-cover"), kTree), ItemKind::kPage);
  EXPECT_EQ(GetNodeItemKind(PMString("not-loaded"), kTree), ItemKind::kUnknown);
  const struct {
    const char* id;
    ItemKind kind;
    const char* found;
  } cases[] = {
      {"page-cover", ItemKind::kDocument, "doc-brochure"},
      {"page-cover", ItemKind::kPage, "page-cover"},
      {"page-cover", ItemKind::kProject, "prj-spring"},
      {"page-cover", ItemKind::kSnippet, ""},
      {"page-cover", ItemKind::kUnknown, ""},
      {"not-loaded", ItemKind::kPage, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Str(FindAncestorIdOfKind(PMString(c.id), c.kind, kTree)), c.found) << WireName(c.kind);
  EXPECT_EQ(NodeHasLoadedDescendantOfKind(PMString("prj-spring"), ItemKind::kPage, kTree), kTrue);
  EXPECT_EQ(NodeHasLoadedDescendantOfKind(PMString("prj-spring"), ItemKind::kDocument, kTree), kTrue);
  EXPECT_EQ(NodeHasLoadedDescendantOfKind(PMString("page-cover"), ItemKind::kPage, kTree), kFalse);
  EXPECT_EQ(NodeHasLoadedDescendantOfKind(PMString("prj-spring"), ItemKind::kUnknown, kTree), kFalse);
  EXPECT_TRUE(GetNodeIdsOfKind(ItemKind::kUnknown, kTree).empty());
}

TEST_F(TreeQueriesTest, SelectionRemovalAndRefresh) {
  LoadPages();
  IControlView* tree = TreeView();
  ASSERT_TRUE(tree);
  InterfacePtr<ITreeViewController> controller(tree);
  ASSERT_TRUE(controller);
  EXPECT_EQ(Str(GetSelectedNodeId(kTree)), "");
  controller->Select(MakeProjectTVNodeID(PMString("page-2")), kTrue, kFalse);
  EXPECT_EQ(Str(GetSelectedNodeId(kTree)), "page-2");

  // Removing the selected page leaves nothing selected: its parent is not selected in its place.
  RemoveTreeNode(PMString("page-2"), kTree);
  EXPECT_EQ(FindTreeNode(PMString("page-2"), kTree), nullptr);
  EXPECT_EQ(Str(GetSelectedNodeId(kTree)), "");
  NodeIDList selected;
  controller->GetSelectedItems(selected);
  EXPECT_TRUE(selected.empty());
  // Removing a node other than the selected one (nor one above it) keeps the selection.
  controller->Select(MakeProjectTVNodeID(PMString("page-3")), kTrue, kFalse);
  RemoveTreeNode(PMString("page-cover"), kTree);
  EXPECT_EQ(Str(GetSelectedNodeId(kTree)), "page-3");

  // Refreshing re-reads the node with one call.
  const int calls = Calls();
  server->Control("POST", "reset", R"({"what": ["requests"]})");
  EXPECT_TRUE(RefreshTreeNode(PMString("page-3"), kTree).Done());
  EXPECT_EQ(Calls(), calls + 1);
  EXPECT_EQ(AskedIds(), std::vector<std::string>{"page-3"});

  // Removing the root leaves no root and selects nothing.
  controller->DeselectAll(kTrue, kFalse);
  RemoveTreeNode(PMString("doc-brochure-pages"), kTree);
  EXPECT_EQ(Str(GetTreeRootId(kTree)), "");
  EXPECT_EQ(Str(GetSelectedNodeId(kTree)), "");
  EXPECT_EQ(IsTreeEmpty(kTree), kTrue);

  LoadPages();
  ClearTreeView(kTree);
  EXPECT_EQ(IsTreeEmpty(kTree), kTrue);
  // What is left is the row of the empty root.
  const std::vector<host::ui::TreeRow> rows = host::ui::TreeRows(tree);
  ASSERT_EQ(rows.size(), 1u);
  PMString id("x");
  EXPECT_TRUE(ItemIdOfNode(rows[0].node, &id));
  EXPECT_EQ(Str(id), "");
}

// The count a decision to delete asks tells a read that failed from "none": the read's outcome
// comes with it, kept until the node's children are reset, and a node the tree has not loaded
// counts -1.
TEST_F(TreeQueriesTest, CountingChildrenAnswersWhetherTheirReadFailed) {
  LoadPages();
  const struct {
    const char* what;
    const char* id;
    const char* script;  // the answer to the next read of children; null: the server's
    CallStatus status;
    int32 count;
    int calls;  // the calls the count makes
  } cases[] = {
      {"loaded", "doc-brochure-pages", nullptr, CallStatus::kDone, 3, 0},
      {"not loaded", "page-9", nullptr, CallStatus::kDone, -1, 0},
      {"none to read", "page-3", nullptr, CallStatus::kDone, 0, 0},
      {"refused", "page-cover", R"({"op": "CollectDataStringCaller", "fault": {"code": "Receiver", "reason": "down"}})",
       CallStatus::kRefused, -1, 1},
      {"refused before", "page-cover", nullptr, CallStatus::kRefused, -1, 0},
      {"dropped", "page-2", R"({"op": "CollectDataStringCaller", "drop": true})", CallStatus::kUnanswered, -1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.script) server->Script(c.script);
    const int calls = Calls();
    const ServiceResult<int32> counted = CountNodeChildren(PMString(c.id), kTree);
    EXPECT_EQ(counted.Status(), c.status);
    EXPECT_EQ(*counted, c.count);
    EXPECT_EQ(Calls(), calls + c.calls);
    // The count of the same question that cannot fail reads the failure as none.
    if (c.status != CallStatus::kDone) {
      EXPECT_EQ(GetNodeChildCount(PMString(c.id), kTree), 0);
    }
  }
  // Once its children are reset, the node is read again and counts what the server holds.
  Model()->ResetChildren(PMString("page-cover"));
  const ServiceResult<int32> again = CountNodeChildren(PMString("page-cover"), kTree);
  EXPECT_TRUE(again.Done());
  EXPECT_EQ(*again, 2);
}

TEST_F(TreeQueriesTest, DeleteConfirmationNamesFlowChildrenAndLinks) {
  LoadPages();
  ASSERT_EQ(GetNodeChildCount(PMString("page-cover"), kTree), 2);
  const std::string first = "Do you want to delete \"Cover page\"?";
  const std::string flow = "The item belongs to a content flow: every item of the flow is deleted with it.";
  const std::string children = "Its sub-items are deleted too.";
  const std::string links = "Other items link to it; those links are removed.";
  const struct {
    const char* id;
    const char* fields;  // GetDataFieldsValues answer; null: the demo data's
    int links;
    std::string text;
  } cases[] = {
      {"page-cover", "null|3", 2, first + "\n" + children + "\n" + links},
      {"page-cover", "", 0, first + "\n" + children},
      {"page-cover", "Story 1|3", 2, first + "\n" + flow},
      {"page-3", "|", 1, "Do you want to delete \"Page 3\"?\n" + links},
  };
  for (const auto& c : cases) {
    server->Control("POST", "reset", R"({"what": ["scripts"]})");
    server->Script(std::string("{\"op\": \"GetDataFieldsValues\", \"reply\": {\"GetDataFieldsValuesResult\": ") +
                   qvtest::Json::Quote(c.fields) + "}}");
    server->Script("{\"op\": \"GetNumberOfLinksForItem\", \"reply\": {\"GetNumberOfLinksForItemResult\": " +
                   std::to_string(c.links) + "}}");
    const ServiceResult<PMString> question = BuildDeleteConfirmation(PMString(c.id), kTree);
    EXPECT_TRUE(question.Done());
    EXPECT_EQ(Str(*question), c.text) << c.id << " " << c.fields;
  }
  const qvtest::Json asked = server->Requests("GetDataFieldsValues");
  ASSERT_GT(asked.size(), 0u);
  EXPECT_EQ(asked[0]["values"]["fieldnames"].AsString(), "FlowName|FlowOrder");
  EXPECT_EQ(asked[0]["values"]["fieldSeperator"].AsString(), "|");
}

// A read that a line of the question stands on and that fails (the flow fields, the links, the
// children) gives no question but the read's outcome, for the command to tell why and delete
// nothing: a line left out would tell the user that nothing goes with the item. The name's read
// is one of them: the user confirms the delete of the item the server names.
TEST_F(TreeQueriesTest, DeleteConfirmationIsNotBuiltWhenWhatGoesWithTheItemCouldNotBeRead) {
  LoadPages();
  const struct {
    const char* what;
    const char* id;
    const char* script;
    CallStatus status;
    const char* text;  // the question when it is built
  } cases[] = {
      {"flow refused", "page-3", R"({"op": "GetDataFieldsValues", "fault": {"code": "Receiver", "reason": "down"}})",
       CallStatus::kRefused, ""},
      {"links dropped", "page-3", R"({"op": "GetNumberOfLinksForItem", "drop": true})", CallStatus::kUnanswered, ""},
      {"children refused", "page-cover",
       R"({"op": "CollectDataStringCaller", "fault": {"code": "Receiver", "reason": "down"}})", CallStatus::kRefused,
       ""},
      {"children refused before", "page-cover", nullptr, CallStatus::kRefused, ""},
      {"name refused", "page-3", R"({"op": "GetItemDisplayNameByID", "fault": {"code": "Receiver", "reason": "down"}})",
       CallStatus::kRefused, ""},
      {"name dropped", "page-3", R"({"op": "GetItemDisplayNameByID", "drop": true})", CallStatus::kUnanswered, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server->Control("POST", "reset", R"({"what": ["scripts"]})");
    if (c.script) server->Script(c.script);
    const ServiceResult<PMString> question = BuildDeleteConfirmation(PMString(c.id), kTree);
    EXPECT_EQ(question.Status(), c.status);
    EXPECT_EQ(Str(*question), c.text);
  }
  // Read again after a reset, the children give their line.
  Model()->ResetChildren(PMString("page-cover"));
  const ServiceResult<PMString> question = BuildDeleteConfirmation(PMString("page-cover"), kTree);
  EXPECT_TRUE(question.Done());
  EXPECT_NE(Str(*question).find("Its sub-items are deleted too."), std::string::npos) << Str(*question);
}

}  // namespace
