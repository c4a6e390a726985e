#include "panel_commands/MTActionComponent.h"

#include "CAlert.h"
#include "InterfacePtr.h"
#include "panel_commands/BrowserCommands.h"
#include "panel_commands/ImageViewerCommands.h"
#include "panel_commands/CommandSupport.h"
#include "panel_commands/LogInDialog.h"
#include "panel_commands/MenuStates.h"
#include "panel_commands/PanelButtonStates.h"
#include "panel_commands/ProjectTreeCommands.h"
#include "panel_commands/SessionCommands.h"
#include "document_helpers/StringHelpers.h"
#include "plugin_frame/OptionKeys.h"
#include "plugin_frame/FolionetID.h"
#include "plugin_frame/ImplementationGlue.h"
#include "plugin_frame/MTFacade.h"

DEFINE_IMPLEMENTATION_GLUE(MTActionComponent)

namespace {
constexpr char kProductTitle[] = "Folionet";
constexpr char kVersionText[] = "1.0";
}  // namespace

void RefreshAllPanels() {
  // The browsers' reloads belong to their panels' commands. Afterwards every panel's buttons
  // follow its own tree's selection, whether its panel is shown or not.
  ReloadLibraryBrowser(PMString());
  ReloadImageViewer(PMString());
  ReloadExtensionBrowser(PMString());
  ReloadContentBrowser(PMString());
  AlignEveryPanelsButtons();
}

void ShowAboutBox() {
  PMString text = KeyTextWithParameters(kFolionetStringPrefix "kMTAboutBoxStringKey",
                                   {PMString(kProductTitle, kFalse), PMString(kVersionText, kFalse)});
  text.SetTranslatable(kFalse);
  CAlert::ModalAlert(text, PMString("OK"), PMString(), PMString(), 1, 1);
}

void MTActionComponent::DoAction(ActionID action) {
  if (action == kMTAboutActionID) {
    ShowAboutBox();
  } else if (action == kMTLanguageActionID) {
    if (IsLoggedIn() && SelectLanguage()) {
      ReloadProjectTree(PMString());
      ReloadImageViewer(PMString());
    }
  } else if (action == kMTLogInActionID) {
    // The log in's calls and those that fill the panels after it are one action in time.
    BoundedUserAction bounded(kFolionetStringPrefix "kLogInActionStringKey");
    if (LogInToServer()) {
      InterfacePtr<IMTFacade> facade(QueryMTFacade());
      const int32 index = facade ? facade->GetValue(PMString(kLanguageIndexOptionKey)).GetAsNumber() : 0;
      ShowLanguageFlagAndName(index);
      RefreshAllPanels();
    }
  } else if (action == kMTLogOffActionID) {
    LogOffFromServer();
  } else if (action == kMTClearCacheActionID) {
    if (IsLoggedIn()) ClearCache();
  } else if (action == kMTUseHighResActionID) {
    if (IsLoggedIn()) SetUseHighResOn();
  } else if (action == kMTUseLowResActionID) {
    if (IsLoggedIn()) SetUseHighResOff();
  } else if (action == kMTChangePasswordActionID) {
    OpenChangePasswordPage();
  } else if (action == kMTSettingsActionID) {
    EditSettings();
  }
  // The server-host item and every other id do nothing.
}

void MTActionComponent::UpdateActionStates(ActionStateList* states) {
  if (!states) return;
  const bool loggedIn = IsLoggedIn();
  constexpr uint32 kSessionMask = 0x869;  // language, clear cache, both resolutions, change password
  for (ActionState& entry : *states) {
    const int64_t offset = static_cast<int64_t>(entry.action.Get()) - static_cast<int64_t>(kMTLanguageActionID.Get());
    if (offset < 0 || offset > 11) continue;
    if ((kSessionMask >> offset) & 1u) entry.state = loggedIn ? 1 : 0;
  }
}
