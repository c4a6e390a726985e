// The main panel's project tree against the loopback content server's demo data: reload from the
// project, reload at a changed or deleted item, expanding down to the pages, revealing items
// through their parents, find-item, and the main panel's buttons by the selected node's kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ITreeViewController.h"
#include "ITreeViewMgr.h"
#include "ITextControlData.h"
#include "host/Locale.h"
#include "panel_commands/MainPanelButtons.h"
#include "panel_commands/PanelButtonCommands.h"
#include "panel_commands/ProjectTreeCommands.h"
#include "tests/panel_commands/SessionFixture.h"
#include "item_trees/ProjectTVDataNode.h"

namespace {

class ProjectTreeTest : public SessionFixture {
 protected:
  void SetUp() override {
    SessionFixture::SetUp();
    ShowPanel(kMainPanelWidgetID);
    ShowPanel(kContentBrowserWidgetID);
  }
  void TearDown() override {
    host::SetLocaleFeatureSet(host::kLayoutHostFeatureSet);
    SessionFixture::TearDown();
  }

  static InterfacePtr<ITreeViewMgr> Manager(ItemTree tree = ItemTree::kProjectTree) {
    return InterfacePtr<ITreeViewMgr>(TreeViewOf(tree), kTreeViewMgrIID);
  }
  static InterfacePtr<ITreeViewController> Controller(ItemTree tree = ItemTree::kProjectTree) {
    return InterfacePtr<ITreeViewController>(TreeViewOf(tree), kTreeViewControllerIID);
  }
  static bool Loaded(const char* id, ItemTree tree = ItemTree::kProjectTree) {
    return Model(tree)->GetNode(PMString(id)) != nullptr;
  }
  static bool Expanded(const char* id) { return Manager()->IsNodeExpanded(MakeProjectTVNodeID(PMString(id))); }
  static std::string Selected(ItemTree tree = ItemTree::kProjectTree) { return Str(GetSelectedNodeId(tree)); }
  static bool Enabled(WidgetID widget) {
    IControlView* view = host::ui::FindWidget(host::ui::GetPanel(kMainPanelWidgetID), widget);
    return view && view->IsEnabled();
  }
  static std::string Label() {
    InterfacePtr<ITextControlData> text(host::ui::FindWidget(host::ui::GetPanel(kMainPanelWidgetID), kOwnerLabelWidgetID),
                                        kTextControlDataIID);
    return text ? Str(text->GetString()) : "(none)";
  }
  void Missing(const std::string& id) {
    server->Script(R"({"op": "CheckIfItemExist", "match": {"itemPath": )" + qvtest::Json::Quote(id) +
                   R"(}, "reply": {"CheckIfItemExistResult": false}})");
  }
};

// A rebuild sets the root from "ProjectItemID" and expands down to the pages: folders and the
// document are expanded, the pages stay collapsed with their page items and their children loaded.
TEST_F(ProjectTreeTest, ReloadRebuildsFromTheProjectAndExpandsDownToThePages) {
  SetOption("ProjectItemID", "prj-spring");
  ReloadProjectTree(PMString());
  EXPECT_EQ(Str(GetProjectTreeRootId()), "prj-spring");
  for (const char* id : {"prj-spring-docs", "doc-brochure", "doc-brochure-pages"}) EXPECT_TRUE(Expanded(id)) << id;
  for (const char* id : {"page-cover", "page-2", "page-3"}) EXPECT_FALSE(Expanded(id)) << id;
  for (const char* id : {"frame-cover-title", "text-cover-title", "frame-cover-photo-image", "snippet-offer"})
    EXPECT_TRUE(Loaded(id)) << id;
  // Every node's children were asked for once.
  const std::vector<std::string> asked = AskedIds();
  EXPECT_EQ(std::set<std::string>(asked.begin(), asked.end()).size(), asked.size());

  // The root's own id rebuilds too; with "ProjectItemID" empty the tree ends empty.
  SetOption("ProjectItemID", "");
  ReloadProjectTree(PMString("prj-spring"));
  EXPECT_TRUE(Model()->IsEmpty());
  EXPECT_FALSE(Loaded("prj-spring-docs"));
}

// Reload at an existing page selects it and re-reads its children; at an item the server no
// longer knows, its node and loaded descendants go and nothing is selected in its place (not its
// parent, which the user did not choose), and the buttons follow the empty selection.
TEST_F(ProjectTreeTest, ReloadAtAnItemRereadsItOrDropsItAndSelectsNothingInItsPlace) {
  SetOption("ProjectItemID", "prj-spring");
  ReloadProjectTree(PMString());
  const int before = Calls();
  ReloadProjectTree(PMString("page-cover"));
  EXPECT_EQ(Selected(), "page-cover");
  EXPECT_TRUE(Expanded("frame-cover-title"));  // below a page nothing has the stop kind
  EXPECT_GT(Calls(), before);
  EXPECT_TRUE(Enabled(kCheckOutButtonWidgetID));  // a page's check-out

  Missing("page-cover");
  ReloadProjectTree(PMString("page-cover"));
  EXPECT_FALSE(Loaded("page-cover"));
  EXPECT_FALSE(Loaded("text-cover-title"));
  EXPECT_EQ(Selected(), "");
  EXPECT_FALSE(Enabled(kAddButtonWidgetID));
  EXPECT_FALSE(Enabled(kDeleteButtonWidgetID));
  EXPECT_FALSE(Enabled(kCheckOutButtonWidgetID));
}

// Revealing loads the parent chain from the server up to the first loaded node; an item three
// levels below the root costs one existence check and one parent query per level.
TEST_F(ProjectTreeTest, RevealLoadsTheParentChainAndSelectsTheItem) {
  SetOption("ProjectItemID", "prj-spring");
  Model()->SetRoot(PMString("prj-spring"), kFalse, kFalse, kProjectTreeKind);
  Manager()->ChangeRoot(kFalse);
  RevealItemInProjectTree(PMString("doc-brochure-pages"), ItemTree::kProjectTree);
  EXPECT_EQ(Selected(), "doc-brochure-pages");
  EXPECT_EQ(Calls("GetParentID"), 3);  // doc-brochure-pages, doc-brochure, prj-spring-docs
  EXPECT_TRUE(Loaded("page-cover"));   // the reload at each parent expanded down to the pages
}

// A server whose parent does not list the item: the reveal ends after a pass that adds nothing
// (one parent query), and the item is not selected; the reload at the parent selected the parent.
TEST_F(ProjectTreeTest, RevealOfAnItemItsParentDoesNotListEnds) {
  Serve("doc-brochure-pages", Item("doc-brochure-pages", "Pages folder", "page-cover|page-3"));
  Serve("page-cover|page-3", Item("page-cover", "P_Page") + "#" + Item("page-3", "P_Page"));
  SetOption("ProjectItemID", "prj-spring");
  ReloadProjectTree(PMString());
  Controller()->DeselectAll(kTrue, kFalse);
  ASSERT_FALSE(Loaded("page-2"));
  RevealItemInProjectTree(PMString("page-2"), ItemTree::kProjectTree);
  EXPECT_FALSE(Loaded("page-2"));
  EXPECT_EQ(Selected(), "doc-brochure-pages");
  EXPECT_EQ(Calls("GetParentID"), 1);

  // A parent chain that never reaches a loaded node ends at the server's top: false.
  EXPECT_FALSE(RevealItemViaParents(PMString("media-chair"), ItemTree::kProjectTree));
  EXPECT_FALSE(RevealItemViaParents(PMString("no-such-item"), ItemTree::kProjectTree));
}

// A parent chain that turns back on itself is walked no deeper than the fixed depth.
TEST_F(ProjectTreeTest, RevealOfACyclicParentChainStopsAtTheDepthBound) {
  for (const char* pair : {R"("x", "y")", R"("y", "x")"}) {
    const std::string p(pair);
    const std::string id = p.substr(0, p.find(','));
    const std::string parent = p.substr(p.find(',') + 2);
    server->Script(R"({"op": "CheckIfItemExist", "match": {"itemPath": )" + id +
                   R"(}, "times": -1, "reply": {"CheckIfItemExistResult": true}})");
    server->Script(R"({"op": "GetParentID", "match": {"itemID": )" + id + R"(}, "times": -1, "reply": {"GetParentIDResult": )" +
                   parent + "}}");
  }
  SetOption("ProjectItemID", "prj-spring");
  ReloadProjectTree(PMString());
  RevealItemInProjectTree(PMString("x"), ItemTree::kProjectTree);
  EXPECT_FALSE(Loaded("x"));
  EXPECT_EQ(Calls("GetParentID"), kMaxRevealDepth);
}

// Expanding stops at the stop kind in any letter case.
TEST_F(ProjectTreeTest, ExpandingStopsAtTheStopKindInAnyCase) {
  Model()->SetRoot(PMString("prj-spring"), kFalse, kFalse, kProjectTreeKind);
  Manager()->ChangeRoot(kFalse);
  EXPECT_TRUE(ExpandTreeToItem(ItemTree::kProjectTree, PMString("prj-spring"), ItemKind::kPage));
  EXPECT_TRUE(Expanded("doc-brochure-pages"));
  EXPECT_FALSE(Expanded("page-cover"));
  const TreeViewMissing missing(ItemTree::kProjectTree);
  ASSERT_TRUE(missing.Changed());
  EXPECT_FALSE(ExpandTreeToItem(ItemTree::kProjectTree, PMString("prj-spring"), ItemKind::kPage));
}

// The find-item button reveals the selected item's "Item Reference" in the content browser's item
// tree; an item without one selects nothing there.
TEST_F(ProjectTreeTest, FindItemRevealsTheReferencedItemInTheContentBrowser) {
  Model(ItemTree::kContentItems)
      ->SetRoot(PMString("content"), kFalse, kFalse, kContentItemsTreeKind);
  SetOption("SelectedItemID", "page-2");
  FindReferencedItem();
  EXPECT_EQ(Selected(ItemTree::kContentItems), "");

  SetOption("ProjectItemID", "prj-spring");
  ReloadProjectTree(PMString());
  Controller()->Select(MakeProjectTVNodeID(PMString("frame-cover-title")), kTrue, kFalse);
  RunPanelButton(kFindItemButtonWidgetID);
  EXPECT_EQ(Selected(ItemTree::kContentItems), "content-chair");
}

// The main panel's buttons by kind, host product and session, as one table. The tree below the
// scripted root holds one node of each kind; some have a page below them, some not.
TEST_F(ProjectTreeTest, MainPanelButtonsFollowTheKindTheHostAndTheSession) {
  const std::string kids = "proj|proj0|book|doc|page|snip|sf|frame|pf|df|img|scr|odd|fp";
  Serve("r", Item("r", "Folder", kids));
  Serve(kids, Item("proj", "P_Project", "pg1") + "#" + Item("proj0", "P_Project") + "#" + Item("book", "P_Book") + "#" +
                  Item("doc", "P_Document") + "#" + Item("page", "P_Page") + "#" + Item("snip", "P_Snippet") + "#" +
                  Item("sf", "Snippets folder", "snip2") + "#" + Item("frame", "P_TextFrame") + "#" +
                  Item("pf", "Pages folder", "pg2") + "#" + Item("df", "Documents folder", "doc2") + "#" +
                  Item("img", "P_Image") + "#" + Item("scr", "P_Script") + "#" + Item("odd", "Odd kind") + "#" +
                  "fp;PAGES;;Folder;;;;;48;;;;;;;");
  Serve("pg1", Item("pg1", "P_Page"));
  Serve("pg2", Item("pg2", "P_Page"));
  Serve("snip2", Item("snip2", "P_Snippet"));
  Serve("doc2", Item("doc2", "P_Document", "pg3"));
  Serve("pg3", Item("pg3", "P_Page"));
  Model()->SetRoot(PMString("r"), kFalse, kFalse, kProjectTreeKind);
  Manager()->ChangeRoot(kFalse);
  // Loaded down to the pages, as the reload that shows a tree loads it: the states are decided from
  // the loaded nodes.
  ASSERT_TRUE(ExpandTreeToItem(ItemTree::kProjectTree, PMString("r"), ItemKind::kPage));
  ASSERT_EQ(GetNodeChildCount(PMString("r"), ItemTree::kProjectTree), 14);
  ASSERT_EQ(GetNodeChildCount(PMString("sf"), ItemTree::kProjectTree), 1);

  const WidgetID columns[] = {kAddButtonWidgetID, kLoadButtonWidgetID, kSaveButtonWidgetID, kSaveContentButtonWidgetID,
                              kDeleteButtonWidgetID, kDuplicateButtonWidgetID, kMoveFirstButtonWidgetID, kUpButtonWidgetID,
                              kDownButtonWidgetID, kMoveLastButtonWidgetID, kRefreshButtonWidgetID, kAddNoteButtonWidgetID,
                              kFindItemButtonWidgetID, kCheckOutButtonWidgetID, kCheckInButtonWidgetID};
  // Columns: Add Load Save SaveContent Delete Duplicate MoveFirst Up Down MoveLast Refresh AddNote
  // FindItem CheckOut CheckIn.
  const struct {
    const char* node;
    const char* kind;
    bool copyEditing;
    const char* buttons;
    bool loggedOut = false;  // the logged-out rows come last: nothing enables select-frame again
  } cases[] = {
      {"proj", "P_Project", false, "010100000010000"},   // a page below
      {"proj", "P_Project", true, "000100000010000"},    // never loaded on the copy-editing host
      {"proj0", "P_Project", false, "000100000010000"},  // no page yet
      {"book", "P_Book", false, "100100000010000"},
      {"doc", "P_Document", false, "101110111110000"},
      {"doc", "P_Document", true, "100010111110000"},
      {"page", "P_Page", false, "011111111111011"},
      {"page", "p_PAGE", true, "011111111111011"},
      {"snip", "P_Snippet", false, "000111111110100"},  // not below a snippets folder
      {"snip2", "P_Snippet", true, "011111111110100"},  // below one, on either host
      {"sf", "Snippets folder", false, "101111111110000"},
      {"sf", "Snippets folder", true, "100111111110000"},
      {"frame", "P_TextFrame", false, "000110111110100"},
      {"pf", "Pages folder", false, "110111111110000"},
      {"pf", "Pages folder", true, "100111111110000"},
      {"df", "Documents folder", false, "110110111110000"},
      {"img", "P_Image", false, "000100000010000"},
      {"scr", "P_Script", false, "000110111110000"},
      {"r", "Folder", false, "000000000010000"},
      {"fp", "Folder", false, "100000000010000"},  // named "PAGES"
      {"fp", "Books folder", false, "100000000010000"},
      {"odd", "Odd kind", false, "000000000000000"},
      {"odd", "", false, "000000000000000"},
      // Logged out the kind still decides; select-frame-in-tree is disabled.
      {"page", "P_Page", false, "011111111111011", true},
      {"frame", "P_TextFrame", true, "000110111110100", true},
  };
  for (const auto& c : cases) {
    host::SetLocaleFeatureSet(c.copyEditing ? host::kCopyEditingHostFeatureSet : host::kLayoutHostFeatureSet);
    SetOption("Username", c.loggedOut ? "" : "demo");
    Controller()->Select(MakeProjectTVNodeID(PMString(c.node)), kTrue, kFalse);
    UpdateMainPanelButtons(SelectedKindOf(PMString(c.kind)));
    std::string shown;
    for (WidgetID column : columns) shown += Enabled(column) ? '1' : '0';
    EXPECT_EQ(shown, c.buttons) << c.node << " " << c.kind << (c.copyEditing ? " copy-editing" : "");
    EXPECT_EQ(Enabled(kSelectFrameButtonWidgetID), !c.loggedOut) << c.node;  // left alone while logged in
  }
}

// A button's state never loads a subtree: a project, document or documents folder whose nodes below
// are not loaded yet is decided from what is loaded (no page: Load off), without a call for item
// data; once the reload has loaded the tree down to its pages, Load is on.
TEST_F(ProjectTreeTest, MainPanelButtonsAreDecidedFromTheLoadedNodesAndLoadNothing) {
  Serve("deep", Item("deep", "P_Project", "l1"));
  Serve("l1", Item("l1", "Documents folder", "l2"));
  Serve("l2", Item("l2", "P_Document", "l3"));
  Serve("l3", Item("l3", "Folder", "l4"));
  Serve("l4", Item("l4", "Folder", "l5"));
  Serve("l5", Item("l5", "P_Page"));
  Model()->SetRoot(PMString("deep"), kFalse, kFalse, kProjectTreeKind);
  Manager()->ChangeRoot(kFalse);
  ASSERT_EQ(GetNodeChildCount(PMString("deep"), ItemTree::kProjectTree), 1);
  ASSERT_EQ(GetNodeChildCount(PMString("l1"), ItemTree::kProjectTree), 1);
  // Each selection in turn: the Load button's state, and no call for item data on the way.
  const auto selectEach = [this](bool loadOn) {
    const struct {
      const char* node;
      const char* kind;
    } selections[] = {{"deep", "P_Project"}, {"l1", "Documents folder"}, {"l2", "P_Document"}};
    for (const auto& selection : selections) {
      const int calls = Calls();
      Controller()->Select(MakeProjectTVNodeID(PMString(selection.node)), kTrue, kFalse);
      UpdateMainPanelButtons(SelectedKindOf(PMString(selection.kind)));
      EXPECT_EQ(Calls(), calls) << selection.node;
      EXPECT_EQ(Enabled(kLoadButtonWidgetID), loadOn) << selection.node;
    }
  };
  selectEach(false);
  EXPECT_FALSE(Loaded("l3"));
  EXPECT_FALSE(Loaded("l5"));

  SetOption("ProjectItemID", "deep");
  ReloadProjectTree(PMString());
  EXPECT_TRUE(Loaded("l5"));
  selectEach(true);
}

// The owner label names the selected item's owner (or nobody) and is emptied without a selection,
// with no owner query; logged out, select-frame-in-tree is disabled too.
TEST_F(ProjectTreeTest, OwnerLabelAndTheLoggedOutSession) {
  SetOption("ProjectItemID", "prj-spring");
  ReloadProjectTree(PMString());
  ReloadProjectTree(PMString("page-cover"));
  EXPECT_EQ(Label(), "Owned by demo");
  ReloadProjectTree(PMString("page-2"));
  EXPECT_EQ(Label(), "Owned by nobody");

  Controller()->DeselectAll(kTrue, kFalse);
  const int queries = Calls("FetchOwnerOfItem");
  SetOption("Username", "");
  UpdateMainPanelButtons(std::nullopt);
  EXPECT_EQ(Label(), "");
  EXPECT_EQ(Calls("FetchOwnerOfItem"), queries);
  EXPECT_FALSE(Enabled(kSelectFrameButtonWidgetID));
  EXPECT_FALSE(Enabled(kRefreshButtonWidgetID));
}

// A rebuild whose root read went unanswered is told as a tree not shown, with its cause (not as a
// command not done: commands the server did rebuild the tree); nothing below the root is asked for.
TEST_F(ProjectTreeTest, ARebuildWhoseRootReadWentUnansweredIsTold) {
  SetOption("ProjectItemID", "prj-spring");
  const std::string told = "error The project tree could not be read from the server, and is not shown: ";
  const struct {
    Unanswered way;
    const char* reason;
  } cases[] = {{UnansweredWays("CollectDataStringCaller")[0], "the server gave no answer"},
               {UnansweredWays("CollectDataStringCaller")[1], "the server refused it: down"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.way.what);
    server->Script(c.way.script);
    const int reads = Calls("CollectDataStringCaller");
    const size_t from = JournalSize();
    ReloadProjectTree(PMString());
    EXPECT_EQ(AlertKeys(from), One(told + c.reason + ". Press Refresh to try again."));
    EXPECT_EQ(Calls("CollectDataStringCaller"), reads + 1);
  }
}

// An owner question that went unanswered is no answer: the label names nobody, not even "nobody",
// and why is told.
TEST_F(ProjectTreeTest, AnUnansweredOwnerQuestionEmptiesTheLabelAndIsTold) {
  SetOption("ProjectItemID", "prj-spring");
  ReloadProjectTree(PMString());
  for (const Unanswered& c : UnansweredWays("FetchOwnerOfItem")) {
    SCOPED_TRACE(c.what);
    ReloadProjectTree(PMString("page-cover"));
    ASSERT_EQ(Label(), "Owned by demo");
    server->Script(c.script);
    const size_t from = JournalSize();
    Controller()->Select(MakeProjectTVNodeID(PMString("page-2")), kTrue, kTrue);
    EXPECT_EQ(Label(), "");
    EXPECT_EQ(AlertKeys(from), One(c.told));
    server->Control("POST", "reset", R"({"what": ["scripts"]})");
  }
}

}  // namespace
