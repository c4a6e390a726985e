// The panels' view (MTPanelControlView) on the real panels of the resource file, against the
// loopback content server: the minimum size of a panel the user resizes, and the buttons and the
// language brought in line with the session when a panel is shown; the content browser's
// Insert-variable button by the selected field's kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FileUtils.h"
#include "IControlView.h"
#include "IPanelControlData.h"
#include "IPanelMgr.h"
#include "IPictureData.h"
#include "ITextControlData.h"
#include "ITreeViewMgr.h"
#include "panel_commands/BrowserCommands.h"
#include "panel_commands/SessionCommands.h"
#include "tests/panel_commands/SessionFixture.h"
#include "item_trees/PanelServerAccess.h"
#include "item_trees/ItemTrees.h"

namespace {

// The panels that the view serves, and the buttons (with the work box's command list) that their
// updaters set: for no selection each is disabled.
const struct {
  WidgetID panel;
  std::vector<WidgetID> buttons;
} kPanels[] = {
    {kMainPanelWidgetID,
     {kAddButtonWidgetID, kLoadButtonWidgetID, kSaveButtonWidgetID, kSaveContentButtonWidgetID, kDeleteButtonWidgetID,
      kDuplicateButtonWidgetID, kMoveFirstButtonWidgetID, kUpButtonWidgetID, kDownButtonWidgetID, kMoveLastButtonWidgetID,
      kRefreshButtonWidgetID, kAddNoteButtonWidgetID, kFindItemButtonWidgetID, kCheckOutButtonWidgetID,
      kCheckInButtonWidgetID, kSelectFrameButtonWidgetID}},
    {kWorkBoxWidgetID,
     {kWorkBoxRefreshButtonWidgetID, kWorkBoxOpenProjectButtonWidgetID, kWorkBoxAcceptButtonWidgetID,
      kWorkBoxCommandListWidgetID}},
    {kLibraryBrowserWidgetID,
     {kLibraryRefreshButtonWidgetID, kLibraryLoadButtonWidgetID, kLibrarySaveButtonWidgetID, kLibraryAddButtonWidgetID,
      kLibraryAddFolderButtonWidgetID, kLibraryDeleteButtonWidgetID, kLibraryCutButtonWidgetID, kLibraryCopyButtonWidgetID,
      kLibraryPasteButtonWidgetID, kLibraryMoveFirstButtonWidgetID, kLibraryMoveLastButtonWidgetID, kLibraryUpButtonWidgetID,
      kLibraryDownButtonWidgetID}},
    {kImageViewerWidgetID, {kImageViewerRefreshButtonWidgetID, kImageViewerFindButtonWidgetID}},
    {kContentBrowserWidgetID, {kContentRefreshButtonWidgetID, kContentInsertFieldButtonWidgetID}},
    {kExtensionBrowserWidgetID,
     {kExtensionRefreshButtonWidgetID, kExtensionLoadButtonWidgetID, kExtensionSaveButtonWidgetID,
      kExtensionAddButtonWidgetID, kExtensionAddFolderButtonWidgetID, kExtensionDeleteButtonWidgetID,
      kExtensionCutButtonWidgetID, kExtensionCopyButtonWidgetID, kExtensionPasteButtonWidgetID,
      kExtensionMoveFirstButtonWidgetID, kExtensionMoveLastButtonWidgetID, kExtensionUpButtonWidgetID,
      kExtensionDownButtonWidgetID, kExtensionInsertVariableButtonWidgetID}},
};

class PanelViewTest : public SessionFixture {
 protected:
  static IControlView* Widget(WidgetID panel, WidgetID id) {
    return host::ui::FindWidget(host::ui::GetPanel(panel), id);
  }
  static void ShowAgain(WidgetID panel) {
    InterfacePtr<IPanelMgr> panels(UtilsBoss::QueryUtils<IPanelMgr>());
    panels->HidePanelByWidgetID(panel);
    panels->ShowPanelByWidgetID(panel);
  }
  // Every panel shown, then every widget of them enabled by hand.
  static void ShowAndEnableEverything() {
    for (const auto& p : kPanels) ShowPanel(p.panel);
    for (const auto& p : kPanels) {
      InterfacePtr<IPanelControlData> children(host::ui::GetPanel(p.panel), kPanelControlDataIID);
      ASSERT_TRUE(children);
      for (int32 i = 0; i < children->Length(); ++i) children->GetWidget(i)->Enable(kTrue);
    }
  }
  // The buttons of the table that are enabled, as "panel/button".
  static std::vector<std::string> EnabledButtons() {
    std::vector<std::string> enabled;
    for (const auto& p : kPanels)
      for (WidgetID id : p.buttons) {
        IControlView* button = Widget(p.panel, id);
        if (!button || button->IsEnabled()) enabled.push_back(std::to_string(p.panel.Get()) + "/" + std::to_string(id.Get()));
      }
    return enabled;
  }
  static size_t ButtonCount() {
    size_t count = 0;
    for (const auto& p : kPanels) count += p.buttons.size();
    return count;
  }
  static std::string LanguageName() {
    InterfacePtr<ITextControlData> text(Widget(kMainPanelWidgetID, kLanguageNameWidgetID), kTextControlDataIID);
    return text ? Str(text->GetString()) : "<no name widget>";
  }
  static void SetLanguageName(const char* name) {
    InterfacePtr<ITextControlData> text(Widget(kMainPanelWidgetID, kLanguageNameWidgetID), kTextControlDataIID);
    ASSERT_TRUE(text);
    PMString shown(name);
    shown.SetTranslatable(kFalse);
    text->SetString(shown, kTrue, kFalse);
  }
};

TEST_F(PanelViewTest, AResizedPanelIsHeldAtItsMinimumSize) {
  const struct {
    PMReal width, height, keptWidth, keptHeight;
  } cases[] = {
      {200, 100, 340, 386},
      {339.99999999, 385.99999999, 339.99999999, 385.99999999},  // large enough
      {339.9999999, 385.9999999, 340, 386},
      {500, 385, 500, 386},
      {300, 700, 340, 700},
      {340, 386, 340, 386},
      {800, 900, 800, 900},
  };
  for (WidgetID panel : {kMainPanelWidgetID, kExtensionBrowserWidgetID}) {
    IControlView* view = ShowPanel(panel);
    ASSERT_TRUE(view);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(panel.Get()) + ": " + std::to_string(c.width) + " x " + std::to_string(c.height));
      ASSERT_TRUE(host::ui::ResizeWidget(view, PMPoint(c.width, c.height)));
      EXPECT_EQ(view->GetFrame().Width(), c.keptWidth);
      EXPECT_EQ(view->GetFrame().Height(), c.keptHeight);
    }
    // The view's own resize takes the size as given: only the user's resize is held.
    view->Resize(PMPoint(100, 50));
    EXPECT_EQ(view->GetFrame().Width(), 100);
    EXPECT_EQ(view->GetFrame().Height(), 50);
  }
}

TEST_F(PanelViewTest, ShowingAnyPanelLoggedOutPutsEveryPanelsButtonsInTheirStateForNoSelection) {
  for (WidgetID shown : {kExtensionBrowserWidgetID, kMainPanelWidgetID, kWorkBoxWidgetID}) {
    SCOPED_TRACE(shown.Get());
    ShowAndEnableEverything();
    ASSERT_EQ(EnabledButtons().size(), ButtonCount());
    StartLoggedOut();
    ShowAgain(shown);
    EXPECT_EQ(EnabledButtons(), std::vector<std::string>());
    // Widgets no updater sets keep their state.
    EXPECT_TRUE(Widget(kMainPanelWidgetID, kUpdateLanguageButtonWidgetID)->IsEnabled());
    SetOption("Username", "demo");
  }
}

// Logged in with nothing selected in any tree, showing any panel puts every panel's buttons in their
// state for no selection: only what needs no node stays, the work box's Refresh and the main
// panel's Select-frame (which works on the layout's selection). The language is shown again by the
// main panel only.
TEST_F(PanelViewTest, ShowingAnyPanelLoggedInSetsEveryPanelsButtonsByItsOwnTreesSelection) {
  const auto name = [](WidgetID panel, WidgetID id) { return std::to_string(panel.Get()) + "/" + std::to_string(id.Get()); };
  for (WidgetID shown : {kWorkBoxWidgetID, kLibraryBrowserWidgetID, kImageViewerWidgetID, kContentBrowserWidgetID, kExtensionBrowserWidgetID}) {
    SCOPED_TRACE(shown.Get());
    ShowAndEnableEverything();
    SetLanguageName("before");
    server->Control("POST", "reset", R"({"what": ["requests", "stats"]})");
    ShowAgain(shown);
    EXPECT_EQ(EnabledButtons(), (std::vector<std::string>{name(kMainPanelWidgetID, kSelectFrameButtonWidgetID),
                                                          name(kWorkBoxWidgetID, kWorkBoxRefreshButtonWidgetID)}));
    EXPECT_EQ(LanguageName(), "before");
    EXPECT_EQ(Calls("GetLanguageByIndex"), 0);
  }
}

// A node selected in the main panel's tree sets the main panel's buttons by its kind whichever
// panel is shown, and no other panel's: the extension browser shown has nothing selected in its
// own tree, so its buttons stay off.
TEST_F(PanelViewTest, ShowingAPanelTakesEachPanelsSelectionFromItsOwnTree) {
  ShowPanel(kMainPanelWidgetID);
  InterfacePtr<IProjectTVDataModel> model(QueryTreeDataModel(ItemTree::kProjectTree));
  ASSERT_TRUE(model);
  model->SetRoot(PMString("page-2"), kFalse, kFalse, kProjectTreeKind);
  IControlView* tree = Widget(kMainPanelWidgetID, kProjectTreeWidgetID);
  ASSERT_TRUE(tree);
  InterfacePtr<ITreeViewMgr>(tree, kTreeViewMgrIID)->ChangeRoot(kTrue);
  ASSERT_TRUE(host::ui::SelectTreeRow(tree, 0));
  ShowAndEnableEverything();
  for (const auto& p : kPanels)
    for (WidgetID id : p.buttons) Widget(p.panel, id)->Enable(kFalse);
  ShowAgain(kExtensionBrowserWidgetID);
  const std::vector<std::string> enabled = EnabledButtons();
  auto on = [&](WidgetID panel, WidgetID id) {
    const std::string name = std::to_string(panel.Get()) + "/" + std::to_string(id.Get());
    return std::find(enabled.begin(), enabled.end(), name) != enabled.end();
  };
  // A page: Load, Save, Delete and Check-out are on, Add is off.
  for (WidgetID id : {kLoadButtonWidgetID, kSaveButtonWidgetID, kDeleteButtonWidgetID, kCheckOutButtonWidgetID})
    EXPECT_TRUE(on(kMainPanelWidgetID, id)) << std::hex << id.Get();
  EXPECT_FALSE(on(kMainPanelWidgetID, kAddButtonWidgetID));
  for (WidgetID id : {kExtensionLoadButtonWidgetID, kExtensionSaveButtonWidgetID, kExtensionDeleteButtonWidgetID,
                      kExtensionCutButtonWidgetID, kExtensionCopyButtonWidgetID, kExtensionPasteButtonWidgetID})
    EXPECT_FALSE(on(kExtensionBrowserWidgetID, id)) << std::hex << id.Get();
  for (WidgetID id : {kLibraryLoadButtonWidgetID, kLibraryDeleteButtonWidgetID, kLibraryCutButtonWidgetID})
    EXPECT_FALSE(on(kLibraryBrowserWidgetID, id)) << std::hex << id.Get();
}

TEST_F(PanelViewTest, ShowingTheMainPanelLoggedInShowsTheLanguageAgainEachTime) {
  ShowPanel(kMainPanelWidgetID);
  SetOption("LanguageIndex", "1");
  const std::string second = Str(GetPanelServiceClient()->GetLanguageByIndex(1).value());
  ASSERT_FALSE(second.empty());
  server->Control("POST", "reset", R"({"what": ["requests", "stats"]})");
  for (int time = 0; time < 2; ++time) {
    SCOPED_TRACE(time);
    SetLanguageName("stale");
    ShowAgain(kMainPanelWidgetID);
    EXPECT_EQ(LanguageName(), second);
  }
  EXPECT_EQ(Calls("GetLanguageByIndex"), 2);
  // The flag of that language, downloaded into the cache, is the picture the panel shows.
  InterfacePtr<IPictureData> flag(Widget(kMainPanelWidgetID, kLanguageFlagWidgetID), kPictureDataIID);
  ASSERT_TRUE(flag);
  EXPECT_EQ(Str(FileUtils::SysFileToPMString(flag->GetPictureFile())), Str(GetPanelServiceClient()->DownloadCountryFlag().value()));
}

TEST_F(PanelViewTest, TheInsertVariableButtonIsEnabledForAFieldOnly) {
  ShowPanel(kContentBrowserWidgetID);
  IControlView* button = Widget(kContentBrowserWidgetID, kContentInsertFieldButtonWidgetID);
  ASSERT_TRUE(button);
  const struct {
    const char* kind;
    bool enabled;
  } cases[] = {
      {"Template field", true}, {"Template Section", false}, {"TEMPLATE section", false}, {"", false},
      {"Content", true},        {"Template Sections", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    button->Enable(c.enabled ? kFalse : kTrue);
    UpdateTemplateSectionButton(SelectedKindOf(PMString(c.kind)));
    EXPECT_EQ(button->IsEnabled() != kFalse, c.enabled);
  }
}

}  // namespace
