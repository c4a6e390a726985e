// The panel buttons' table, their observer and the tips, against the loopback content server.
#include "HostIds.h"
#include "IControlView.h"
#include "ITip.h"
#include "ITreeViewMgr.h"
#include "IWidgetParent.h"
#include "panel_commands/MTTipHandler.h"
#include "host/Faults.h"
#include "host/UI.h"
#include "dialogs/MTDialogController.h"
#include "item_trees/PanelTrees.h"
#include "panel_commands/PanelButtonCommands.h"
#include "tests/panel_commands/SessionFixture.h"

namespace {

class ButtonsTest : public SessionFixture {
 protected:
  // Shows the tree with one served root row of the id and kind, and selects that row. The
  // server lists the item, so it says that the item exists; it grants no right on it.
  void SelectRootRow(ItemTree itemTree, const char* id, const char* kind) {
    const WidgetID panel = PanelTreeOf(itemTree).panel;
    const WidgetID treeId = PanelTreeOf(itemTree).tree;
    InterfacePtr<IProjectTVDataModel> model(QueryTreeDataModel(itemTree));
    ASSERT_TRUE(model);
    Serve(id, Item(id, kind));
    server->Script(std::string(R"({"op": "CheckIfItemExist", "match": {"itemPath": ")") + id +
                   R"("}, "times": -1, "reply": {"CheckIfItemExistResult": true}})");
    model->SetRoot(PMString(id), kFalse, kFalse, kProjectTreeKind);
    IControlView* tree = host::ui::FindWidget(ShowPanel(panel), treeId);
    ASSERT_TRUE(tree);
    InterfacePtr<ITreeViewMgr> manager(tree, kTreeViewMgrIID);
    manager->ChangeRoot(kTrue);
    ASSERT_TRUE(host::ui::SelectTreeRow(tree, 0));
  }
  // Shows the main panel's project tree with the demo root and selects its first row.
  void SelectProjectRoot() { SelectRootRow(ItemTree::kProjectTree, "root-1", "P_Page"); }
};

// Each press: the flags it leaves, the clipboard, and the command it reached on the node selected in
// its own tree (the save of an item the server grants no right on refuses it with the missing right).
TEST_F(ButtonsTest, PressesSetTheFlagsTheClipboardAndReachTheirCommand) {
  struct Case {
    WidgetID button;
    const char* library;
    const char* workBox;
    const char* cpCommand;
    const char* cpItem;
    std::vector<std::string> alerts = {};
  };
  // The refreshes first: the library's reloads its tree from the server's library root.
  const Case refreshes[] = {
      {kUpdateLanguageButtonWidgetID, "false", "false", "", ""},                    // tooltip only
      {kWorkBoxRefreshButtonWidgetID, "false", "true", "", ""},                     // work box refresh
      {kLibraryRefreshButtonWidgetID, "true", "false", "", ""},                     // library refresh
  };
  const Case cases[] = {
      {kLibraryCutButtonWidgetID, "true", "false", "cut", "item-7"},            // library cut
      {kExtensionCopyButtonWidgetID, "true", "false", "copy", "item-8"},           // extension copy: library flag
      // A refused paste keeps it: the extension's content-merge item has no place in the library.
      {kLibraryPasteButtonWidgetID, "true", "false", "copy", "item-8", {"warning 0x149700kItemCannotBePastedHereStringKey"}},
      {kSaveButtonWidgetID, "false", "false", "copy", "item-8", {"error 0x149700kNoPermissionStringKey"}},  // main panel save
      {kExtensionMoveFirstButtonWidgetID, "false", "false", "copy", "item-8", {"error 0x149700kNoPermissionStringKey"}},  // extension move first
      {kCheckOutButtonWidgetID, "false", "false", "copy", "item-8", {"warning 0x149700kOpenMasterFirstStringKey"}},  // check-out
  };
  auto press = [&](const Case& c) {
    SCOPED_TRACE(c.button.Get());
    const size_t from = JournalSize();
    RunPanelButton(c.button);
    EXPECT_EQ(Get("fromLibraryBrowser"), c.library);
    EXPECT_EQ(Get("fromWorkBox"), c.workBox);
    EXPECT_EQ(Get("cpCommand"), c.cpCommand);
    EXPECT_EQ(Get("cpItemID"), c.cpItem);
    EXPECT_EQ(Alerts(from), c.alerts);
  };
  for (const Case& c : refreshes) press(c);
  SelectRootRow(ItemTree::kLibraryBrowser, "item-7", "P_MasterSnippet");
  SelectRootRow(ItemTree::kExtensionBrowser, "item-8", "ContentMerge");
  SelectProjectRoot();
  for (const Case& c : cases) press(c);
  EXPECT_EQ(Get("SelectedItemID"), "root-1");  // the check-out's own tree's node
  EXPECT_EQ(Get("SelectedMaster"), "P_Page");
}

// A press in a panel whose tree has nothing selected never works on the node another tree left
// recorded: the recorded selection is emptied, the commands that need a node do nothing (no alert,
// no request), and only the refreshes and the commands on the layout's selection run.
TEST_F(ButtonsTest, APressWithNothingSelectedInItsTreeDoesNotTakeAnotherTreesNode) {
  SelectProjectRoot();
  const struct {
    WidgetID button;
    bool runs;
  } cases[] = {
      {kExtensionDeleteButtonWidgetID, false},  // extension delete
      {kExtensionLoadButtonWidgetID, false},  // extension load
      {kExtensionCutButtonWidgetID, false},  // extension cut
      {kExtensionPasteButtonWidgetID, false},  // extension paste
      {kLibraryDeleteButtonWidgetID, false},  // library delete
      {kLibraryLoadButtonWidgetID, false},  // library load
      {kLibraryPasteButtonWidgetID, false},  // library paste
      {kWorkBoxOpenProjectButtonWidgetID, false},  // work box open project
      {kWorkBoxAcceptButtonWidgetID, false},  // work box accept
      {kContentInsertFieldButtonWidgetID, false},  // content browser insert field
      {kReviewUpdateButtonWidgetID, true},   // review update: a refresh of its own tree's selection
      {kReviewSelectFrameButtonWidgetID, true},   // review: the layout's selection
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button.Get());
    RunPanelButton(kSaveButtonWidgetID);  // the main panel's Save records the project tree's node
    ASSERT_EQ(Get("SelectedItemID"), "root-1");
    SetOption("cpCommand", "");
    SetOption("cpItemID", "");
    server->Control("POST", "reset", R"({"what": ["requests", "stats"]})");
    const size_t from = JournalSize();
    RunPanelButton(c.button);
    EXPECT_EQ(Get("SelectedItemID"), "");
    EXPECT_EQ(Get("SelectedMaster"), "");
    EXPECT_EQ(Get("cpCommand"), "");
    EXPECT_EQ(Get("cpItemID"), "");
    if (!c.runs) {
      EXPECT_EQ(Alerts(from), None());
      EXPECT_EQ(server->Requests().size(), 0u);
    }
  }
}

TEST_F(ButtonsTest, EveryRowHasItsTipAndEitherACommandOrNoneAtAll) {
  size_t rows = 0;
  for (size_t i = 0; i < kPanelButtonCommandCount; ++i) {
    const PanelButtonRow& row = kPanelButtonCommands[i];
    ++rows;
    EXPECT_EQ(FindPanelButton(row.button), &row) << "a button listed twice";
    EXPECT_EQ(std::string(row.tipKey).rfind("0x149700k", 0), 0u);
    const bool clipboard = row.action == ButtonAction::kCut || row.action == ButtonAction::kCopy;
    const bool none = row.action == ButtonAction::kNone;
    EXPECT_EQ(row.command == nullptr, clipboard || none) << std::hex << row.button.Get();
    // Every row with a command runs it: none waits for a command still to come.
    EXPECT_EQ(row.run == nullptr, clipboard || none) << std::hex << row.button.Get();
  }
  EXPECT_EQ(rows, 56u);  // the panels' push buttons
  EXPECT_EQ(FindPanelButton(kProjectTreeWidgetID), nullptr);
}

// Without the application's panel lookup a press only resets the browser flags.
TEST_F(ButtonsTest, APressWithoutThePanelLookupOnlyResetsTheFlags) {
  SetOption("fromLibraryBrowser", "true");
  SetOption("cpCommand", "copy");
  host::RemoveInterface(GetExecutionContextSession(), kPanelMgrIID);
  RunPanelButton(kLibraryCutButtonWidgetID);  // library cut
  EXPECT_EQ(Get("fromLibraryBrowser"), "false");
  EXPECT_EQ(Get("cpCommand"), "copy");
  const size_t from = JournalSize();
  RunPanelButton(kSaveButtonWidgetID);  // main panel save
  EXPECT_TRUE(Alerts(from).empty());
}

// A real press on the main panel's Save button records the selected node first.
TEST_F(ButtonsTest, APressThroughTheHostRecordsTheSelectedNodeBeforeTheCommand) {
  SelectProjectRoot();
  IControlView* save = host::ui::FindWidget(host::ui::GetPanel(kMainPanelWidgetID), kSaveButtonWidgetID);
  ASSERT_TRUE(save);
  const size_t from = JournalSize();
  ASSERT_TRUE(host::ui::PressButton(save));
  EXPECT_EQ(Get("SelectedItemID"), "root-1");
  EXPECT_EQ(Get("SelectedMaster"), "P_Page");
  // One press, one run: the server grants no right on "root-1", so the save stops at the right.
  EXPECT_EQ(Alerts(from), std::vector<std::string>{"error 0x149700kNoPermissionStringKey"});
}

TEST_F(ButtonsTest, TipsOfButtonsAreTheirKeysAndOtherWidgetsHaveNone) {
  IControlView* panel = host::ui::GetPanel(kMainPanelWidgetID);
  struct Case {
    WidgetID widget;
    const char* tip;
  } const cases[] = {
      {kSaveButtonWidgetID, "0x149700kMTSaveButtonStringKey"},
      {kRefreshButtonWidgetID, "0x149700kMTRefreshButtonStringKey"},
      {kUpdateLanguageButtonWidgetID, "0x149700kMTUpdateLanguageStringKey"},  // a button without a command still has its tip
  };
  for (const Case& c : cases) {
    InterfacePtr<ITip> tip(host::ui::FindWidget(panel, c.widget), ITip::kDefaultIID);
    ASSERT_TRUE(tip) << std::hex << c.widget.Get();
    const PMString text = tip->GetTipText();
    EXPECT_EQ(Str(text), c.tip);
    EXPECT_TRUE(text.IsTranslatable());
  }
  IControlView* cut = host::ui::FindWidget(host::ui::GetPanel(kLibraryBrowserWidgetID), kLibraryCutButtonWidgetID);
  InterfacePtr<ITip> cutTip(cut, ITip::kDefaultIID);
  ASSERT_TRUE(cutTip);
  EXPECT_EQ(Str(cutTip->GetTipText()), "0x149700kLBCutButtonStringKey");
}

// A tree row's tip is its item's tool-tip text from the main project tree, never translated; an
// item that tree has not loaded has none, whichever tree the row is in.
TEST_F(ButtonsTest, ARowsTipComesFromTheMainProjectTree) {
  auto firstRow = [](ItemTree itemTree, const std::string& root) -> IPMUnknown* {
    const WidgetID panelId = PanelTreeOf(itemTree).panel;
    const WidgetID treeId = PanelTreeOf(itemTree).tree;
    InterfacePtr<IProjectTVDataModel> model(QueryTreeDataModel(itemTree));
    if (!model) return nullptr;
    model->SetRoot(PMString(root.c_str()), kFalse, kFalse, kProjectTreeKind);
    IControlView* tree = host::ui::FindWidget(ShowPanel(panelId), treeId);
    InterfacePtr<ITreeViewMgr> manager(tree, kTreeViewMgrIID);
    if (!manager) return nullptr;
    manager->ChangeRoot(kTrue);
    IControlView* text = host::ui::FindWidget(tree, kTreeRowTextWidgetID);  // the row's text
    InterfacePtr<IWidgetParent> parent(text, kWidgetParentIID);
    return parent ? parent->GetParent() : nullptr;
  };
  Serve("tip-root", "tip-root;Spring;;Folder;Spring catalogue, 2 pages;;;;48;;;;;;;");
  Serve("lib-root", "lib-root;Library;;Folder;Only in the library;;;;48;;;;;;;");
  IPMUnknown* projectRow = firstRow(ItemTree::kProjectTree, "tip-root");
  ASSERT_TRUE(projectRow);
  const PMString tip = GetTreeNodeTip(projectRow);
  EXPECT_EQ(Str(tip), "Spring catalogue, 2 pages");
  IPMUnknown* libraryRow = firstRow(ItemTree::kLibraryBrowser, "lib-root");
  ASSERT_TRUE(libraryRow);
  EXPECT_EQ(Str(GetTreeNodeTip(libraryRow)), "");
}

}  // namespace
