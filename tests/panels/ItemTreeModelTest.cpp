// The item tree's data model against the loopback content server: lazy loading counted at the
// server, partial and hostile replies, resets, removals, refreshes and the root of each tree.
#include <gtest/gtest.h>

#include "ITextControlData.h"
#include "dialogs/WidgetHelpers.h"
#include "host/Journal.h"
#include "item_trees/ItemTreeModel.h"
#include "tests/panels/ItemTreeFixture.h"

namespace {

// Exercises the item-tree model against the loopback server and checks both the nodes it ends up
// with and the calls the server counted. SetRoot reads one item; the first need for its children
// then sends that item's child ids as one joined text, so replies are scripted under texts such as
// "a|b|c". A successful read rewrites the parent's list with a bar after each id, so a later read
// of the same list has to be scripted as "a|b|c|". Replies are scripted before the model call that
// needs them, and call counts are compared with a value taken just before the step. Some tests
// build an ItemTreeModel directly; those about flags, owner line and alerts go through the panel's
// data model.
class ItemTreeModelTest : public ItemTreeFixture {
 protected:
  // Lists the children the node holds now, without loading: a node's own count stays 0 until its
  // model has read the children. A null node gives an empty list too, so a missing node and a
  // childless one look alike here.
  static std::vector<std::string> ChildrenOf(const ProjectTVDataNode* node) {
    std::vector<std::string> ids;
    for (int32 i = 0; node && i < node->GetChildCount(); ++i) ids.push_back(Str(node->GetChild(i).GetItemID()));
    return ids;
  }
  static std::vector<std::string> Children(const ItemTreeModel& model, const char* id) {
    return ChildrenOf(model.GetNode(PMString(id)));
  }
  // The same listing for the panel's data model, which is reached through an interface and not as
  // an ItemTreeModel.
  static std::vector<std::string> PanelChildren(IProjectTVDataModel* model, const char* id) {
    return ChildrenOf(model->GetNode(PMString(id)));
  }
};

TEST_F(ItemTreeModelTest, ChildrenLoadInOneCallWhenFirstNeededAndNeverAgain) {
  ItemTreeModel model(PanelItemDataFetch());
  EXPECT_TRUE(model.SetRoot(PMString("doc-brochure-pages"), kFalse, kFalse, kProjectTreeKind).Done());
  // Setting the root costs one call. The child ids arrive with the root's own record, but no child
  // is read yet.
  EXPECT_EQ(Calls(), 1);
  EXPECT_EQ(Str(model.GetRootId()), "doc-brochure-pages");
  // The list is still the text the server sent, without a closing bar; that is how an unread list
  // differs from a read one here.
  EXPECT_EQ(Str(model.GetNode(PMString("doc-brochure-pages"))->GetChildIDs()), "page-cover|page-2|page-3");

  EXPECT_EQ(model.GetChildCount(PMString("doc-brochure-pages")), 3);
  EXPECT_EQ(Calls(), 2);
  EXPECT_EQ(model.GetChildCount(PMString("doc-brochure-pages")), 3);
  // Index lookups repeat on purpose: the call total checked below must still be 2 after these five
  // and the three lookups by position.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(model.GetChildIndex(PMString("doc-brochure-pages"), PMString("page-2")), 1);
  const char* expected[] = {"page-cover", "page-2", "page-3"};
  for (int32 n = 0; n < 3; ++n) EXPECT_EQ(Str(model.GetNthChildId(PMString("doc-brochure-pages"), n)), expected[n]);
  EXPECT_EQ(Calls(), 2);
  // Three children cost one request because the whole id list goes out as a single item id text.
  EXPECT_EQ(AskedIds(), (std::vector<std::string>{"doc-brochure-pages", "page-cover|page-2|page-3"}));

  const ProjectTVDataNode* page = model.GetNode(PMString("page-3"));
  ASSERT_TRUE(page);
  EXPECT_EQ(Str(page->GetParentID()), "doc-brochure-pages");
  EXPECT_EQ(Str(model.GetParentId(PMString("page-3"))), "doc-brochure-pages");
  // The root has no parent, and this is answered with an empty id.
  EXPECT_EQ(Str(model.GetParentId(PMString("doc-brochure-pages"))), "");
  EXPECT_EQ(Str(page->GetNote()), "locked for print");
  // The child ids are now those the server answered for, each followed by "|".
  EXPECT_EQ(Str(model.GetNode(PMString("doc-brochure-pages"))->GetChildIDs()), "page-cover|page-2|page-3|");
  // A node without child ids causes no call.
  EXPECT_EQ(model.GetChildCount(PMString("page-3")), 0);
  EXPECT_EQ(Calls(), 2);
  // Ids are the map's keys: another case is another (unloaded) item.
  EXPECT_EQ(model.GetNode(PMString("PAGE-3")), nullptr);
  EXPECT_EQ(model.GetChildCount(PMString("PAGE-3")), 0);
  EXPECT_EQ(Calls(), 2);
}

TEST_F(ItemTreeModelTest, TheServerIsAskedWithTheTreesKindAndFlags) {
  // The flags given to SetRoot are expected on the root's request. The children's request has its
  // own column because it differs: the work box sends fromWorkBox true for the root and false for
  // the children, while the image viewer sends fromImagesViewer true for both.
  const struct {
    ItemTree tree;
    bool fromWorkBox;
    bool fromImagesViewer;
    TreeKind kind;
    int caller;  // the tree kind as the server reads it
    bool childrenFromImagesViewer;
  } cases[] = {
      {ItemTree::kProjectTree, false, false, kProjectTreeKind, 0, false},
      {ItemTree::kWorkBox, true, false, kWorkBoxTreeKind, 4, false},
      {ItemTree::kImageViewer, false, true, kImageViewerTreeKind, 5, true},
      {ItemTree::kExtensionBrowser, false, false, kExtensionTreeKind, 3, false},
  };
  for (const auto& c : cases) {
    // Empties the request log for each case, so that request 0 is this root's read and request 1
    // its children's.
    server->Control("POST", "reset", R"({"what": ["requests"]})");
    InterfacePtr<IProjectTVDataModel> model = Model(c.tree);
    ASSERT_TRUE(model);
    model->SetRoot(PMString("prj-spring"), c.fromWorkBox, c.fromImagesViewer, c.kind);
    model->GetChildCount(PMString("prj-spring"));
    const qvtest::Json requests = server->Requests("CollectDataStringCaller");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0]["values"]["fromWorkBox"].AsBool(), c.fromWorkBox) << c.kind;
    EXPECT_EQ(requests[0]["values"]["fromImagesViewer"].AsBool(), c.fromImagesViewer) << c.kind;
    EXPECT_EQ(requests[0]["values"]["caller"].AsNumber(), c.caller);
    EXPECT_FALSE(requests[1]["values"]["fromWorkBox"].AsBool()) << c.kind;
    EXPECT_EQ(requests[1]["values"]["fromImagesViewer"].AsBool(), c.childrenFromImagesViewer) << c.kind;
    EXPECT_EQ(requests[1]["values"]["caller"].AsNumber(), c.caller);
    // Children take over the tree kind the root was set with.
    EXPECT_EQ(model->GetNode(PMString("prj-spring-docs"))->GetTreeKind(), c.kind);
  }
}

TEST_F(ItemTreeModelTest, RootsOfSomeKindsCarryTheTreesTitle) {
  // The same server item is the root in each case, so a differing name can come from the tree kind
  // alone. "Spring" marks the kinds that keep the item's own name.
  const struct {
    TreeKind kind;
    const char* name;
  } cases[] = {
      {kProjectTreeKind, "Spring"},
      {kExtensionTreeKind, "0x149700kEBTreeTitleKey"},
      {kWorkBoxTreeKind, "0x149700kWBTreeTitleKey"},
      {kImageViewerTreeKind, "Spring"},
      {kLibraryTreeKind, "0x149700kLBTreeTitleKey"},
      {kContentItemsTreeKind, "0x149700kCBTreeTitleKey"},
      {kContentFieldsTreeKind, "Spring"},
  };
  ItemTreeModel model(PanelItemDataFetch());
  for (const auto& c : cases) {
    // One model takes all the roots in turn: setting a root replaces the tree before it, with no
    // Clear needed between them.
    EXPECT_TRUE(model.SetRoot(PMString("prj-spring"), kFalse, kFalse, c.kind).Done());
    const ProjectTVDataNode* root = model.GetNode(PMString("prj-spring"));
    ASSERT_TRUE(root);
    EXPECT_EQ(Str(root->GetName()), c.name) << c.kind;
    // A tree title replaces the name and the display name alike. Where the item keeps its own
    // name, its display name stays separate: "Spring" is shown as "Spring catalogue".
    EXPECT_EQ(Str(root->GetDisplayName()), std::string(c.name) == "Spring" ? "Spring catalogue" : c.name);
    EXPECT_EQ(Str(root->GetItemType()), "P_Project");
  }
  // An empty root id counts as done and leaves the model without nodes, dropping the tree of the
  // last case.
  EXPECT_TRUE(model.SetRoot(PMString(), kFalse, kFalse, kWorkBoxTreeKind).Done());
  EXPECT_TRUE(model.IsEmpty());
  EXPECT_EQ(Str(model.GetRootId()), "");
  // A root the server does not answer for: an empty node under the requested id.
  EXPECT_TRUE(model.SetRoot(PMString("no-such-item"), kFalse, kFalse, kProjectTreeKind).Done());
  // Here the model is not empty although its root id is, so an empty root id must not be taken to
  // mean that there are no nodes. The node is found under the id that was asked for.
  EXPECT_FALSE(model.IsEmpty());
  EXPECT_EQ(Str(model.GetRootId()), "");
  ASSERT_TRUE(model.GetNode(PMString("no-such-item")));
  EXPECT_EQ(model.GetChildCount(PMString("no-such-item")), 0);
}

TEST_F(ItemTreeModelTest, AReplyForSomeChildrenKeepsJustThose) {
  Serve("r", Item("r", "Folder", "a|b|c"));
  // Asked for three ids, the server answers two records, separated by "#" and with one more "#" at
  // the end, which must not add a third child.
  Serve("a|b|c", Item("a") + "#" + Item("c") + "#");
  ItemTreeModel model(PanelItemDataFetch());
  EXPECT_TRUE(model.SetRoot(PMString("r"), kFalse, kFalse, kProjectTreeKind).Done());
  EXPECT_EQ(model.GetChildCount(PMString("r")), 2);
  EXPECT_EQ(Children(model, "r"), (std::vector<std::string>{"a", "c"}));
  // The id list shrinks to what was answered: "a|b|c" becomes "a|c|", so b is neither a child nor
  // an id still to be read.
  EXPECT_EQ(Str(model.GetNode(PMString("r"))->GetChildIDs()), "a|c|");
  // An id that is not among the children has the index -1, even though the server once named it.
  EXPECT_EQ(model.GetChildIndex(PMString("r"), PMString("b")), -1);
}

// A record without an id is no node: it is left out of its parent's children, and an empty id
// finds no node and asks the server for nothing.
TEST_F(ItemTreeModelTest, AnEmptyIdFindsNoNode) {
  Serve("r", Item("r", "Folder", "a|b"));
  // The record without an id is given a page kind, so that the search for pages at the end would
  // find it if it had been kept as a node.
  Serve("a|b", Item("a") + "#" + Item("", "P_Page") + "#");
  ItemTreeModel model(PanelItemDataFetch());
  EXPECT_TRUE(model.SetRoot(PMString("r"), kFalse, kFalse, kProjectTreeKind).Done());
  EXPECT_EQ(model.GetChildCount(PMString("r")), 1);
  EXPECT_EQ(Children(model, "r"), (std::vector<std::string>{"a"}));
  EXPECT_EQ(model.GetNode(PMString("")), nullptr);
  const int calls = Calls();
  EXPECT_EQ(model.GetChildCount(PMString("")), 0);
  // A position under an unknown parent is answered with an empty id, not with an error.
  EXPECT_EQ(model.GetNthChildId(PMString(""), 0), PMString(""));
  EXPECT_EQ(Calls(), calls);
  EXPECT_TRUE(model.GetNodeIdsOfKind(ItemKind::kPage).empty());
}

TEST_F(ItemTreeModelTest, AfterARemovalTheNthLookupFetchesTheChildrenOnce) {
  Serve("r", Item("r", "Folder", "a|b|c"));
  Serve("a|b|c", Item("a") + "#" + Item("b") + "#" + Item("c"));
  // After the server deleted b, it answers the stale list with a and c only.
  Serve("a|b|c|", Item("a") + "#" + Item("c"));
  ItemTreeModel model(PanelItemDataFetch());
  EXPECT_TRUE(model.SetRoot(PMString("r"), kFalse, kFalse, kProjectTreeKind).Done());
  ASSERT_EQ(model.GetChildCount(PMString("r")), 3);
  K2Vector<PMString> gone;
  gone.push_back(PMString("b"));
  model.RemoveNodes(gone);
  // Taken after the removal, so that just the calls of the lookups below are counted.
  const int before = Calls();
  // The count and the child at position 0 come from the nodes still held: 2 and a, with no call.
  EXPECT_EQ(model.GetChildCount(PMString("r")), 2);
  EXPECT_EQ(Str(model.GetNthChildId(PMString("r"), 0)), "a");
  EXPECT_EQ(Calls(), before);
  // Position 1 makes the model read the children again, at the cost of one call. The reply holds a
  // and c, so c moves up from position 2 to 1.
  EXPECT_EQ(Str(model.GetNthChildId(PMString("r"), 1)), "c");
  EXPECT_EQ(Calls(), before + 1);
  // Once the list has been read again, the same lookup and the count are answered without a
  // further call.
  EXPECT_EQ(Str(model.GetNthChildId(PMString("r"), 1)), "c");
  EXPECT_EQ(model.GetChildCount(PMString("r")), 2);
  EXPECT_EQ(Calls(), before + 1);
}

TEST_F(ItemTreeModelTest, ResetDropsDescendantsAndReReadsTheNodeThenItsChildren) {
  ItemTreeModel model(PanelItemDataFetch());
  EXPECT_TRUE(model.SetRoot(PMString("doc-brochure-pages"), kFalse, kFalse, kProjectTreeKind).Done());
  // Three levels are loaded, each by its own count, so that the reset has grandchildren and deeper
  // nodes to drop and not just direct children.
  ASSERT_EQ(model.GetChildCount(PMString("doc-brochure-pages")), 3);
  ASSERT_EQ(model.GetChildCount(PMString("page-cover")), 2);
  ASSERT_EQ(model.GetChildCount(PMString("frame-cover-title")), 1);
  model.ResetChildren(PMString("doc-brochure-pages"));
  for (const char* id : {"page-cover", "page-2", "frame-cover-title", "text-cover-title"})
    EXPECT_EQ(model.GetNode(PMString(id)), nullptr) << id;
  const ProjectTVDataNode* root = model.GetNode(PMString("doc-brochure-pages"));
  ASSERT_TRUE(root);
  // The reset node itself stays, childless and marked as needing a refresh. The mark makes the
  // next count read the node before its children.
  EXPECT_EQ(root->GetNeedsRefresh(), kTrue);
  EXPECT_EQ(root->GetChildCount(), 0);

  const int before = Calls();
  EXPECT_EQ(model.GetChildCount(PMString("doc-brochure-pages")), 3);
  // Two calls: one for the node, which brings a fresh child id list, and one for the children on
  // that list. The other order would ask for the old list.
  EXPECT_EQ(Calls(), before + 2);
  const std::vector<std::string> asked = AskedIds();
  EXPECT_EQ(asked[asked.size() - 2], "doc-brochure-pages");
  // No closing bar here: the request uses the list just received from the server, not the one
  // rewritten by the first load.
  EXPECT_EQ(asked.back(), "page-cover|page-2|page-3");
  EXPECT_EQ(model.GetNode(PMString("doc-brochure-pages"))->GetNeedsRefresh(), kFalse);
}

TEST_F(ItemTreeModelTest, RefreshReReadsTheNodesFieldsButNotItsChildren) {
  // Answers once, for SetRoot, so that the next reply scripted for r is the one the refresh gets.
  Serve("r", Item("r", "Folder", "a|b"), 1);
  Serve("a|b", Item("a") + "#" + Item("b"));
  ItemTreeModel model(PanelItemDataFetch());
  EXPECT_TRUE(model.SetRoot(PMString("r"), kFalse, kFalse, kProjectTreeKind).Done());
  ASSERT_EQ(model.GetChildCount(PMString("r")), 2);
  // Differs from the first record in its fields and also names other children, "x|y", which the
  // refresh has to ignore.
  Serve("r", "r;R;Shown;P_Page;tip;alt;;x|y;16;page.png;note;field;ref;Ref;info;", 1);
  EXPECT_TRUE(model.RefreshNode(PMString("r")).Done());
  const ProjectTVDataNode* root = model.GetNode(PMString("r"));
  EXPECT_EQ(Str(root->GetDisplayName()), "Shown");
  EXPECT_EQ(Str(root->GetItemType()), "P_Page");
  EXPECT_EQ(root->GetRights(), 16);
  EXPECT_EQ(Str(root->GetSecondaryInfo()), "info");
  // The children already loaded still match this list. Taking over "x|y" would leave the node
  // holding a and b under ids that name neither.
  EXPECT_EQ(Str(root->GetChildIDs()), "a|b|");
  EXPECT_EQ(Children(model, "r"), (std::vector<std::string>{"a", "b"}));
  // A call that failed answers its outcome and leaves the node as it was: its name, type and
  // rights are not read as empty.
  const struct {
    const char* script;
    CallStatus status;
  } failures[] = {
      {R"({"op": "CollectDataStringCaller", "match": {"itemID": "r"}, "drop": true})", CallStatus::kUnanswered},
      {R"({"op": "CollectDataStringCaller", "match": {"itemID": "r"}, "fault": {"code": "Receiver", "reason": "index rebuilding"}})",
       CallStatus::kRefused},
  };
  for (const auto& f : failures) {
    SCOPED_TRACE(CallStatusName(f.status));
    server->Script(f.script);
    // A dropped or refused call still reaches the server and is counted, so each failing refresh
    // adds exactly one.
    const int before = Calls();
    EXPECT_EQ(model.RefreshNode(PMString("r")).Status(), f.status);
    EXPECT_EQ(Calls(), before + 1);
    // Read through the pointer taken before the failure: a failing refresh leaves the node object
    // in place as well as its fields.
    EXPECT_EQ(Str(root->GetDisplayName()), "Shown");
    EXPECT_EQ(Str(root->GetItemType()), "P_Page");
    EXPECT_EQ(root->GetRights(), 16);
    EXPECT_EQ(Str(root->GetSecondaryInfo()), "info");
    EXPECT_EQ(Children(model, "r"), (std::vector<std::string>{"a", "b"}));
  }
  // An answer without the item (the server knows no such item) empties the fields.
  Serve("r", "", 1);
  // Done speaks of the call and not of the item: an empty answer is still an answer, so here,
  // unlike in the failures above, the fields are overwritten.
  EXPECT_TRUE(model.RefreshNode(PMString("r")).Done());
  EXPECT_EQ(Str(model.GetNode(PMString("r"))->GetDisplayName()), "");
  EXPECT_EQ(model.GetNode(PMString("r"))->GetRights(), 0);
}

TEST_F(ItemTreeModelTest, CyclicRepliesNeverLoopNorLoseTheRoot) {
  // r names itself and a; a names r, itself and x; x names a and r.
  Serve("r", Item("r", "Folder", "r|a|b"));
  // Of the three records, r is the parent itself and is skipped, which leaves a and b. Accepting r
  // as its own child would replace the root.
  Serve("r|a|b", Item("r", "Folder", "r|a|b") + "#" + Item("a", "Folder", "r|a|x") + "#" + Item("b"));
  // Under a, both its ancestor r and a itself are skipped, so x is the one child kept.
  Serve("r|a|x", Item("r", "Folder", "a") + "#" + Item("a", "Folder", "r") + "#" + Item("x", "Folder", "a|r|y"));
  // Under x, the ancestors a and r are skipped and y remains, which ends the chain r, a, x, y.
  Serve("a|r|y", Item("a") + "#" + Item("r") + "#" + Item("y", "P_Page"));
  ItemTreeModel model(PanelItemDataFetch());
  EXPECT_TRUE(model.SetRoot(PMString("r"), kFalse, kFalse, kProjectTreeKind).Done());
  EXPECT_EQ(model.GetChildCount(PMString("r")), 2);
  EXPECT_EQ(Children(model, "r"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(model.GetChildCount(PMString("a")), 1);
  EXPECT_EQ(Children(model, "a"), std::vector<std::string>{"x"});
  EXPECT_EQ(model.GetChildCount(PMString("x")), 1);
  EXPECT_EQ(Str(model.GetRootId()), "r");
  EXPECT_EQ(Str(model.GetParentId(PMString("a"))), "r");
  EXPECT_EQ(Str(model.GetParentId(PMString("y"))), "x");
  EXPECT_EQ(model.HasDescendantOfKind(PMString("r"), ItemKind::kPage), kTrue);
  // No node matches, so the search cannot stop early and has to go through the whole subtree; this
  // is the case that would run on for ever if a cycle had been kept.
  EXPECT_EQ(model.HasDescendantOfKind(PMString("r"), ItemKind::kSnippet), kFalse);

  // Removing a node whose child ids name its ancestors removes only what was loaded under it.
  K2Vector<PMString> ids;
  ids.push_back(PMString("a"));
  // x and y go with a. The lists of a and x also name r, but removal follows the loaded children
  // and not the id texts, so r and b stay.
  model.RemoveNodes(ids);
  EXPECT_EQ(model.GetNode(PMString("x")), nullptr);
  EXPECT_EQ(model.GetNode(PMString("y")), nullptr);
  ASSERT_TRUE(model.GetNode(PMString("r")));
  ASSERT_TRUE(model.GetNode(PMString("b")));
  EXPECT_EQ(Children(model, "r"), std::vector<std::string>{"b"});

  // A root whose unfetched child ids name itself survives a reset.
  Serve("s", Item("s", "Folder", "s"));
  EXPECT_TRUE(model.SetRoot(PMString("s"), kFalse, kFalse, kProjectTreeKind).Done());
  model.ResetChildren(PMString("s"));
  EXPECT_EQ(Str(model.GetRootId()), "s");
  // The count reads s and then its list, "s". The answer is the parent itself and is skipped, so
  // there are no children and the root is kept.
  EXPECT_EQ(model.GetChildCount(PMString("s")), 0);
  EXPECT_EQ(Str(model.GetRootId()), "s");
}

TEST_F(ItemTreeModelTest, AChildLoadedAgainElsewhereReplacesTheOldNodeAndItsDescendants) {
  Serve("r", Item("r", "Folder", "a|b"));
  // a and b both name c, which can have one node in the model because nodes are found by id.
  Serve("a|b", Item("a", "Folder", "c") + "#" + Item("b", "Folder", "c"));
  Serve("c", Item("c", "Folder", "d"));
  Serve("d", Item("d", "P_Page"));
  ItemTreeModel model(PanelItemDataFetch());
  EXPECT_TRUE(model.SetRoot(PMString("r"), kFalse, kFalse, kProjectTreeKind).Done());
  model.GetChildCount(PMString("r"));
  ASSERT_EQ(model.GetChildCount(PMString("a")), 1);
  ASSERT_EQ(model.GetChildCount(PMString("c")), 1);
  ASSERT_TRUE(model.GetNode(PMString("d")));
  // Reading b's children loads c a second time. The new c takes the place of the old one, and d,
  // loaded under the old c, goes with it.
  ASSERT_EQ(model.GetChildCount(PMString("b")), 1);
  EXPECT_EQ(Str(model.GetParentId(PMString("c"))), "b");
  EXPECT_EQ(model.GetNode(PMString("d")), nullptr);
  // So a still lists c while looking c up gives the node under b. A child list can therefore name
  // a node whose parent is another one.
  EXPECT_EQ(Children(model, "a"), std::vector<std::string>{"c"});  // a's copy stays
  // Removing a leaves c alone: c was loaded again under b.
  K2Vector<PMString> ids;
  ids.push_back(PMString("a"));
  model.RemoveNodes(ids);
  EXPECT_TRUE(model.GetNode(PMString("c")));
}

TEST_F(ItemTreeModelTest, LookupsByKindAndAlternateKey) {
  Serve("r", Item("r", "Folder", "a|b|c"));
  // Written out in full because Item leaves the alternate key empty. Kind and key differ in case
  // between a and b, so the lookups below show that both are compared without regard to case.
  Serve("a|b|c", "a;A;;P_Page;;Key-One;;;48;;;;;;;#b;B;;p_page;;key-one;;;48;;;;;;;#c;C;;Folder;;other;;;48;;;;;;;");
  ItemTreeModel model(PanelItemDataFetch());
  EXPECT_TRUE(model.SetRoot(PMString("r"), kFalse, kFalse, kProjectTreeKind).Done());
  EXPECT_EQ(model.FindNodeByAlternateKey(PMString("KEY-ONE")), nullptr);  // nothing fetched yet
  model.GetChildCount(PMString("r"));
  // Both a and b match "KEY-ONE"; the first child is the one returned.
  const ProjectTVDataNode* found = model.FindNodeByAlternateKey(PMString("KEY-ONE"));
  ASSERT_TRUE(found);
  EXPECT_EQ(Str(found->GetItemID()), "a");
  EXPECT_EQ(model.FindNodeByAlternateKey(PMString("none")), nullptr);
  // "P_Page" and "p_page" are the same kind, and the ids come back in child order.
  const K2Vector<PMString> pages = model.GetNodeIdsOfKind(ItemKind::kPage);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(Str(pages[0]), "a");
  EXPECT_EQ(Str(pages[1]), "b");
  // The folder found is c, below r.
  EXPECT_EQ(model.HasDescendantOfKind(PMString("r"), ItemKind::kFolder), kTrue);
  EXPECT_EQ(model.HasDescendantOfKind(PMString("c"), ItemKind::kFolder), kFalse);  // not the node itself
}

TEST_F(ItemTreeModelTest, DescendantSearchLoadsTheSubtree) {
  ItemTreeModel model(PanelItemDataFetch());
  EXPECT_TRUE(model.SetRoot(PMString("prj-spring"), kFalse, kFalse, kProjectTreeKind).Done());
  // No children were asked for before this, so the search itself has to load level after level
  // until it meets a text frame.
  EXPECT_EQ(model.HasDescendantOfKind(PMString("prj-spring"), ItemKind::kTextFrame), kTrue);
  // The frame is now an ordinary loaded node, which shows that the search keeps what it reads.
  EXPECT_TRUE(model.GetNode(PMString("frame-cover-title")));
  EXPECT_EQ(model.HasDescendantOfKind(PMString("doc-brochure"), ItemKind::kDocument), kFalse);
  // A search from an id that is not loaded answers false; it does not fetch that item first.
  EXPECT_EQ(model.HasDescendantOfKind(PMString("not-loaded"), ItemKind::kFolder), kFalse);
}

TEST_F(ItemTreeModelTest, RemovingTheRootLeavesNoRootAndClearEmpties) {
  ItemTreeModel model(PanelItemDataFetch());
  EXPECT_TRUE(model.SetRoot(PMString("doc-brochure-pages"), kFalse, kFalse, kProjectTreeKind).Done());
  model.GetChildCount(PMString("doc-brochure-pages"));
  K2Vector<PMString> ids;
  ids.push_back(PMString("doc-brochure-pages"));
  // Removing the root takes its loaded children with it and leaves the same state as Clear: no
  // nodes and an empty root id.
  model.RemoveNodes(ids);
  EXPECT_EQ(Str(model.GetRootId()), "");
  EXPECT_TRUE(model.IsEmpty());
  // An emptied model can be given a root again, even the one just removed.
  EXPECT_TRUE(model.SetRoot(PMString("doc-brochure-pages"), kFalse, kFalse, kProjectTreeKind).Done());
  model.Clear();
  EXPECT_TRUE(model.IsEmpty());
  EXPECT_EQ(model.GetNode(PMString("doc-brochure-pages")), nullptr);
}

TEST_F(ItemTreeModelTest, EmptyRepliesForChildrenLeaveTheNodeWithoutChildren) {
  Serve("r", Item("r", "Folder", "a|b"));
  // The call succeeds with an empty text, which means that none of the ids exist. That is a valid
  // answer, so the ids are dropped, whereas a failed read keeps them.
  Serve("a|b", "");
  ItemTreeModel model(PanelItemDataFetch());
  EXPECT_TRUE(model.SetRoot(PMString("r"), kFalse, kFalse, kProjectTreeKind).Done());
  EXPECT_EQ(model.GetChildCount(PMString("r")), 0);
  EXPECT_EQ(Str(model.GetNode(PMString("r"))->GetChildIDs()), "");
  const int calls = Calls();
  EXPECT_EQ(model.GetChildCount(PMString("r")), 0);
  EXPECT_EQ(Calls(), calls);  // no child ids left: no further call
}

// The owner line is the project tree's model's: a line set while no view of the tree was built (a
// check-out before the main panel was first made) is in the main panel's owner label as soon as
// the panel's tree view, built afterwards, reads its tree; a line set afterwards follows.
TEST_F(ItemTreeModelTest, TheOwnerLineIsShownByAViewBuiltAfterItWasSet) {
  // Looks the label up anew on each use, as the panel does not exist at first. A missing label
  // gives a text of its own, so it cannot pass for an empty owner line.
  const auto label = [] {
    InterfacePtr<ITextControlData> text(host::ui::FindWidget(host::ui::GetPanel(kMainPanelWidgetID), kOwnerLabelWidgetID),
                                        kTextControlDataIID);
    return text ? Str(text->GetString()) : std::string("(no label)");
  };
  const PMString checkedOut = OwnedByLabel(PMString("demo"), kFalse);
  // Goes to the model directly and not through the panel, so the line is set before any view
  // listens for it.
  FindItemTreeModel(ItemTree::kProjectTree)->SetOwnerLine(checkedOut);
  // Found by its panel, as a command finds it: the panel and its tree view are built now.
  InterfacePtr<IProjectTVDataModel> view = Model();
  ASSERT_TRUE(view);
  // No root has been set, so the line is shown even for an empty tree.
  EXPECT_EQ(Str(view->GetRootId()), "");
  EXPECT_EQ(label(), Str(checkedOut));
  // The view exists by now, so this change has to reach the label by itself, with no rebuilding in
  // between.
  FindItemTreeModel(ItemTree::kProjectTree)->SetOwnerLine(OwnedByLabel(PMString(), kTrue));
  EXPECT_EQ(label(), Str(OwnedByLabel(PMString(), kTrue)));
}

// A read of a folder's children that fails (the connection dropped, the server refused it, the
// session ended, no answer in time) is no answer about the children: the folder keeps its child
// ids, is not asked again nor shown empty for good, and the user is told the folder and why, once.
// Refresh (a reset of its children) reads it again.
TEST_F(ItemTreeModelTest, AFailedReadOfChildrenKeepsTheFolderUnreadAndSaysWhy) {
  const std::string name = "Pages";
  const struct {
    const char* what;
    const char* script;
    const char* reason;
  } failures[] = {
      {"dropped", R"({"op": "CollectDataStringCaller", "match": {"itemID": "page-cover|page-2|page-3"}, "drop": true})",
       "the server gave no answer"},
      {"refused",
       R"({"op": "CollectDataStringCaller", "match": {"itemID": "page-cover|page-2|page-3"}, "fault": {"code": "Receiver", "reason": "index rebuilding"}})",
       "the server refused it: index rebuilding"},
      {"session ended",
       R"({"op": "CollectDataStringCaller", "match": {"itemID": "page-cover|page-2|page-3"}, "fault": {"code": "Sender", "subcode": "ns1:NotLoggedIn", "reason": "not logged in"}})",
       "the session has ended: log in again"},
      {"no answer in time",
       R"({"op": "CollectDataStringCaller", "match": {"itemID": "page-cover|page-2|page-3"}, "delay": 3})",
       "the server did not answer in time"},
  };
  // The last case delays its reply by 3 seconds, longer than both the 1 second for receiving and
  // the 2 for the whole call, so it runs into the time limit.
  ServiceCallLimits limits;
  limits.receiveSeconds = 1;
  limits.callSeconds = 2;
  for (const auto& f : failures) {
    SCOPED_TRACE(f.what);
    InterfacePtr<IProjectTVDataModel> model = Model();
    // The root is read under the normal limits and before the failure is scripted: it has to
    // succeed, so that there are child ids whose read can fail.
    model->SetRoot(PMString("doc-brochure-pages"), kFalse, kFalse, kProjectTreeKind);
    GetPanelServiceClient()->SetCallLimits(limits);
    server->Script(f.script);
    // Marks where this case starts in the journal, so that alerts of earlier cases are not counted
    // again.
    const size_t from = host::GetJournal().Size();
    EXPECT_EQ(model->GetChildCount(PMString("doc-brochure-pages")), 0);
    // The list is unchanged, still without a closing bar. Clearing it, as an empty answer does,
    // would make the folder look truly empty.
    EXPECT_EQ(Str(model->GetNode(PMString("doc-brochure-pages"))->GetChildIDs()), "page-cover|page-2|page-3");
    // Drawn again: no call, no second alert.
    const int calls = Calls();
    EXPECT_EQ(model->GetChildCount(PMString("doc-brochure-pages")), 0);
    // The lookup by position must respect the failed read too; asking again here would repeat the
    // call on each drawing.
    EXPECT_EQ(Str(model->GetNthChildId(PMString("doc-brochure-pages"), 0)), "");
    EXPECT_EQ(Calls(), calls);
    std::vector<std::string> alerts;
    const auto& entries = host::GetJournal().Entries();
    for (size_t i = from; i < entries.size(); ++i)
      if (entries[i].kind == host::JournalKind::kAlert) alerts.push_back(entries[i].what + " " + entries[i].text);
    // Comparing the whole list checks the wording and also that there is exactly one alert after
    // three reads of the same folder.
    EXPECT_EQ(alerts, std::vector<std::string>{"error The contents of \"" + name + "\" could not be read from the "
                                               "server, and are not shown: " + f.reason + ". Press Refresh to try again."});
    // Refresh reads it again, and the server's children come.
    GetPanelServiceClient()->SetCallLimits(ServiceCallLimits());
    // One of the cases ends the session, so a new log in is needed before the reset can read
    // anything.
    ASSERT_EQ(GetPanelServiceClient()->LogIn(PMString("demo-password")).value(), kTrue);
    // The reset is what lifts the block on asking again; without it the count would stay 0 without
    // a call.
    model->ResetChildren(PMString("doc-brochure-pages"));
    EXPECT_EQ(model->GetChildCount(PMString("doc-brochure-pages")), 3);
    EXPECT_EQ(PanelChildren(model.get(), "doc-brochure-pages"), (std::vector<std::string>{"page-cover", "page-2", "page-3"}));
  }
}

// The model's own side of a failed read, against the server: the fetch's outcome is what the call
// came to, told to the listeners once and kept on the node; the node is not asked for again until
// its children are reset.
TEST_F(ItemTreeModelTest, AFailedReadIsToldWithTheCallsOutcomeAndKeptUntilReset) {
  // Records each failure it is told of, in order, so that a second telling of the same failure
  // would show as an extra entry.
  struct FailureHeard : ItemTreeListener {
    std::vector<std::pair<std::string, CallStatus>> heard;
    void FetchFailed(const PMString& itemId, const ServiceOutcome& outcome) override {
      heard.emplace_back(Str(itemId), outcome.Status());
    }
  };
  const struct {
    const char* script;
    CallStatus status;
    // The text expected with the outcome: the server's reason where it sent one, empty where the
    // connection was dropped.
    const char* answer;
  } failures[] = {
      {R"({"op": "CollectDataStringCaller", "match": {"itemID": "page-cover|page-2|page-3"}, "drop": true})",
       CallStatus::kUnanswered, ""},
      {R"({"op": "CollectDataStringCaller", "match": {"itemID": "page-cover|page-2|page-3"}, "fault": {"code": "Receiver", "reason": "index rebuilding"}})",
       CallStatus::kRefused, "index rebuilding"},
      {R"({"op": "CollectDataStringCaller", "match": {"itemID": "page-cover|page-2|page-3"}, "fault": {"code": "Sender", "subcode": "ns1:NotLoggedIn", "reason": "not logged in"}})",
       CallStatus::kSessionEnded, "not logged in"},
  };
  for (const auto& f : failures) {
    SCOPED_TRACE(CallStatusName(f.status));
    // Each case has a new model and listener, so no failure kept or heard in one case reaches the
    // next.
    ItemTreeModel model(PanelItemDataFetch());
    FailureHeard listener;
    model.AddListener(&listener);
    ASSERT_TRUE(model.SetRoot(PMString("doc-brochure-pages"), kFalse, kFalse, kProjectTreeKind).Done());
    server->Script(f.script);
    const size_t alertsBefore = host::GetJournal().Size();
    // Loads explicitly because the outcome is needed: a count of 0 cannot tell a failed read from
    // a folder without children.
    const ServiceOutcome outcome = model.LoadChildren(PMString("doc-brochure-pages"));
    EXPECT_EQ(outcome.Status(), f.status);
    EXPECT_EQ(Str(outcome.Answer()), f.answer);
    // FailedRead gives null for a node without a failed read, so this is checked before the status
    // is taken from it.
    ASSERT_NE(model.FailedRead(PMString("doc-brochure-pages")), nullptr);
    EXPECT_EQ(model.FailedRead(PMString("doc-brochure-pages"))->Status(), f.status);
    const int calls = Calls();
    EXPECT_EQ(model.GetChildCount(PMString("doc-brochure-pages")), 0);
    // Asking again repeats the kept outcome and not a success, and the call count shows that the
    // server was not involved.
    EXPECT_EQ(model.LoadChildren(PMString("doc-brochure-pages")).Status(), f.status);
    EXPECT_EQ(Calls(), calls);
    EXPECT_EQ(listener.heard, (std::vector<std::pair<std::string, CallStatus>>{{"doc-brochure-pages", f.status}}));
    // The model tells no user: only a view over it does.
    for (size_t i = alertsBefore; i < host::GetJournal().Entries().size(); ++i)
      EXPECT_NE(host::GetJournal().Entries()[i].kind, host::JournalKind::kAlert) << host::GetJournal().Entries()[i].text;

    ASSERT_EQ(GetPanelServiceClient()->LogIn(PMString("demo-password")).value(), kTrue);
    model.ResetChildren(PMString("doc-brochure-pages"));
    // The reset itself forgets the failure, before anything has been read again.
    EXPECT_EQ(model.FailedRead(PMString("doc-brochure-pages")), nullptr);
    EXPECT_EQ(model.GetChildCount(PMString("doc-brochure-pages")), 3);
    // The successful read adds nothing to the listener, so the one entry is still the first
    // failure.
    EXPECT_EQ(listener.heard.size(), 1u);
  }
}

}  // namespace
