// Double and right clicks on the rows of the item trees, given by the host to the row's handler
// from the row's text outwards: a double click selects the linked page items by the node's kind
// (or, in the review tree, by its page items) and still reaches the host's own handler; a right
// click edits the item's properties, except on the copy-editing host, where the host's handling of
// the release takes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IControlView.h"
#include "IPanelControlData.h"
#include "ITreeNodeIDData.h"
#include "ITreeViewMgr.h"
#include "host/Locale.h"
#include "host/UI.h"
#include "tests/document_sync/SaveFixture.h"
#include "panel_commands/TreeNodeMouse.h"
#include "panels/ReviewTree.h"

namespace {

class TreeNodeMouseTest : public SaveFixture {
 protected:
  void TearDown() override {
    host::SetLocaleFeatureSet(host::kLayoutHostFeatureSet);
    SaveFixture::TearDown();
  }
  static IControlView* ProjectTree() {
    return host::ui::FindWidget(host::ui::GetPanel(kMainPanelWidgetID), kProjectTreeWidgetID);
  }
  static void Expand(const char* id) {
    InterfacePtr<ITreeViewMgr> manager(ProjectTree(), kTreeViewMgrIID);
    manager->ExpandNode(MakeProjectTVNodeID(PMString(id)));
  }
  // The row of the item in the project tree (the tree lays its rows out when asked); null when the
  // node has no row.
  static IControlView* Row(const char* id) {
    IControlView* tree = ProjectTree();
    host::ui::FindWidget(tree, kTreeRowTextWidgetID);  // an inspection: the rows are laid out
    InterfacePtr<IPanelControlData> rows(tree, kPanelControlDataIID);
    for (int32 i = 0; rows && i < rows->Length(); ++i) {
      IControlView* row = rows->GetWidget(i);
      PMString itemId;
      if (ReadRowItemId(row, &itemId) && itemId == PMString(id)) return row;
    }
    return nullptr;
  }
  static IControlView* RowText(const char* id) {
    IControlView* row = Row(id);
    InterfacePtr<IPanelControlData> parts(row, kPanelControlDataIID);
    return parts ? parts->FindWidget(kTreeRowTextWidgetID) : nullptr;
  }
  std::vector<UID> SelectedUIDs() const {
    std::vector<UID> uids;
    const UIDList selected = GetSelectedPageItems();
    for (int32 i = 0; i < selected.Length(); ++i) uids.push_back(selected[i]);
    return uids;
  }
  void SelectAll() {
    UIDList all(fDoc.GetDataBase());
    for (const UIDRef& item : {fTitle, fRect, fEllipse, fOffer, fThird}) all.Append(item.GetUID());
    SelectPageItems(all, kFalse);
  }
};

// A double click by the row's kind: a page is shown (or the user told that no page has its id), a
// frame selects its page item, a text or image its parent frame's, a snippet its children's; every
// double click reaches the host's own handler of the row.
TEST_F(TreeNodeMouseTest, ADoubleClickSelectsThePageItemsOfTheRowsItemByItsKind) {
  Expand("page-cover");
  Expand("page-2");
  Expand("frame-cover-title");
  const std::string snippetChild =
      NewServerItem("P_Rectangle", "snippet-offer", "Child");  // the server's new child of the snippet
  SetPageItemTag(fEllipse, "QuorvaneID", snippetChild.c_str());
  ReloadProjectTree(PMString("snippet-offer"));
  const std::vector<UID> all = {fTitle.GetUID(), fRect.GetUID(), fEllipse.GetUID(), fOffer.GetUID(),
                                 fThird.GetUID()};
  struct Case {
    const char* id;
    std::vector<UID> selected;
    std::vector<std::string> alerts;
    UID shownPage;  // kInvalidUID: none shown
  };
  const Case cases[] = {
      {"page-2", all, {}, fPage[1].GetUID()},  // a page selects nothing
      {"page-3", all, {"information 0x149700kNoPageLinkedToItemStringKey"}, kInvalidUID},
      {"frame-cover-title", {fTitle.GetUID()}, {}, kInvalidUID},
      {"text-cover-title", {fTitle.GetUID()}, {}, kInvalidUID},
      {"frame-cover-photo", {}, {}, kInvalidUID},  // no page item carries it
      {"snippet-offer", {fEllipse.GetUID()}, {}, kInvalidUID},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    SelectAll();
    IControlView* text = RowText(c.id);
    ASSERT_TRUE(text);
    const size_t from = JournalSize();
    ASSERT_TRUE(host::ui::DoubleClickWidget(text));
    EXPECT_EQ(Alerts(from), c.alerts);
    EXPECT_EQ(SelectedUIDs(), c.selected);
    if (c.shownPage != kInvalidUID) {
      EXPECT_EQ(GetFrontLayoutPageUID(), c.shownPage);
    }
    const std::vector<std::string> calls = host::ui::DefaultHandlerCalls(Row(c.id));
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "ButtonDblClk");
  }
}

// In the review tree a frame selects its own page item, a content group its children's, and any
// other shape only clears the selection.
TEST_F(TreeNodeMouseTest, AReviewTreeNodeSelectsItsOwnOrItsChildrensPageItems) {
  for (const UIDRef& item : {fTitle, fRect}) {
    SetPageItemTag(item, "QuorvaneFieldname", "Title");
    SetPageItemTag(item, "ItemReferenceID", "content-chair");
  }
  SetPageItemTag(fRect, "QuorvaneID", "rect-on-cover");
  ShowPanel(kReviewPanelWidgetID);
  RefreshReviewTree(GetFrontDocument());
  const struct {
    const char* id;
    std::vector<UID> selected;
  } cases[] = {
      {"frame-cover-title", {fTitle.GetUID()}},
      {"content-chair", {fTitle.GetUID(), fRect.GetUID()}},
      {"rect-on-cover", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    ASSERT_TRUE(FindReviewTreeNode(PMString(c.id)));
    SelectAll();
    SelectReviewNodePageItems(PMString(c.id));
    EXPECT_EQ(SelectedUIDs(), c.selected);
  }
}

// A right click opens the item-properties editor, tells the user of a change and re-reads the
// node, and never reaches the host's handler; on the copy-editing host the host's handling of the
// release takes it and nothing is edited.
TEST_F(TreeNodeMouseTest, ARightClickEditsTheItemExceptOnTheCopyEditingHost) {
  struct Case {
    uint16 featureSet;
    std::vector<std::string> dialog;
    std::vector<std::string> alerts;
    std::vector<std::string> hostCalls;
    const char* masterPrefix;  // on the server afterwards
  };
  const Case cases[] = {
      {host::kLayoutHostFeatureSet, {"cancel"}, {}, {}, "(unset)"},
      {host::kLayoutHostFeatureSet,
       {host::ui::DialogAction("set", kMasterPrefixWidgetID, "B"), "ok"},
       {"information 0x149700kItemChangedStringKey"},
       {},
       "B"},
      {host::kCopyEditingHostFeatureSet, {}, {}, {"RButtonUp"}, "B"},  // unchanged
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.featureSet);
    host::SetLocaleFeatureSet(c.featureSet);
    SetOption("fromWorkBox", "false");
    server->Control("POST", "reset", R"({"what": ["requests"]})");
    IControlView* row = Row("page-2");
    ASSERT_TRUE(row);
    for (const std::string& answer : c.dialog) host::QueueAnswer("dialog", answer);
    const size_t calls = host::ui::DefaultHandlerCalls(row).size();
    const size_t from = JournalSize();
    ASSERT_TRUE(host::ui::ClickWidget(RowText("page-2"), true));
    EXPECT_EQ(Alerts(from), c.alerts);
    const std::vector<std::string> after = host::ui::DefaultHandlerCalls(row);
    EXPECT_EQ(std::vector<std::string>(after.begin() + static_cast<long>(calls), after.end()), c.hostCalls);
    EXPECT_EQ(Field("page-2", "MasterPrefix"), c.masterPrefix);
    if (!c.alerts.empty()) {
      EXPECT_EQ(AskedIds(), std::vector<std::string>{"page-2"});  // the node re-read
    }
  }
}

// After a successful edit the user is told; a renumbering reloads the row's tree at the item, any
// other edit re-reads only the item's node.
TEST_F(TreeNodeMouseTest, AnEditedRowIsRefreshedOrItsTreeReloaded) {
  IControlView* row = Row("page-2");
  ASSERT_TRUE(row);
  RowTree tree;
  ASSERT_TRUE(FindRowTree(row, &tree));
  EXPECT_FALSE(tree.review);
  EXPECT_EQ(tree.tree, ItemTree::kProjectTree);
  for (const bool reload : {false, true}) {
    SCOPED_TRACE(reload);
    server->Control("POST", "reset", R"({"what": ["requests"]})");
    const size_t from = JournalSize();
    ShowEditedRowItem(row, tree, reload);
    EXPECT_EQ(Alerts(from), std::vector<std::string>{"information 0x149700kItemChangedStringKey"});
    if (reload) {
      EXPECT_GT(Requests("CheckIfItemExist"), 0);  // the reload at the item
    } else {
      EXPECT_EQ(Requests("CheckIfItemExist"), 0);
      EXPECT_EQ(AskedIds(), std::vector<std::string>{"page-2"});  // only the node re-read
    }
  }
}

// A re-read of the edited item that fails (no answer, the server's refusal) is no answer about the
// item: its node keeps its name, type and rights, and the user is told why after the edit's notice.
TEST_F(TreeNodeMouseTest, AnEditedRowWhoseReReadFailsStaysAsItWasAndTheUserIsToldWhy) {
  IControlView* row = Row("page-2");
  ASSERT_TRUE(row);
  RowTree tree;
  ASSERT_TRUE(FindRowTree(row, &tree));
  const PMString id("page-2");
  const std::string name = GetNodeDisplayName(id, tree.tree).GetUTF8String();
  const std::string type = GetNodeItemType(id, tree.tree).GetUTF8String();
  ASSERT_FALSE(name.empty());
  ASSERT_EQ(type, "P_Page");
  ASSERT_EQ(NodeHasRights(id, 16, tree.tree), kTrue);
  const struct {
    const char* script;
    const char* why;
  } failures[] = {
      {R"({"op": "CollectDataStringCaller", "match": {"itemID": "page-2"}, "drop": true})",
       "error 0x149700kServerUnansweredStringKey"},
      {R"({"op": "CollectDataStringCaller", "match": {"itemID": "page-2"}, "fault": {"code": "Receiver", "reason": "index rebuilding"}})",
       "error It was not done: the server refused it: index rebuilding."},
  };
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.script);
    server->Control("POST", "reset", R"({"what": ["requests"]})");
    server->Script(failure.script);
    const size_t from = JournalSize();
    ShowEditedRowItem(row, tree, false);
    EXPECT_EQ(Requests("CollectDataStringCaller"), 1);
    EXPECT_EQ(Alerts(from), (std::vector<std::string>{"information 0x149700kItemChangedStringKey",
                                                      failure.why}));
    EXPECT_EQ(GetNodeDisplayName(id, tree.tree).GetUTF8String(), name);
    EXPECT_EQ(GetNodeItemType(id, tree.tree).GetUTF8String(), type);
    EXPECT_EQ(NodeHasRights(id, 16, tree.tree), kTrue);
  }
}

}  // namespace
