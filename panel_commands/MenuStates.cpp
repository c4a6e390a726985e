/*
 * Switches items of the main panel's popup menu by removing the items of both states and then
 * adding the one that applies. Each change first collects the host's managers through
 * GetMenuContext and does nothing when one is missing, so a menu is not left half changed for that
 * reason. User name, server URL and resolution live in the plug-in's options; the logged-in form
 * reads its labels from there, so these options must be set before it is built.
 */
#include "panel_commands/MenuStates.h"

#include "HostIds.h"
#include "IActionComponent.h"
#include "IActionManager.h"
#include "IMenuManager.h"
#include "ISession.h"
#include "InterfacePtr.h"
#include "document_helpers/StringHelpers.h"
#include "plugin_frame/OptionKeys.h"
#include "plugin_frame/FolionetID.h"
#include "plugin_frame/MTFacade.h"

namespace {

// The menu changes need the session's application object, its action manager and the action
// manager's menu manager; without any of them the menu stays as it is.
struct MenuContext {
  InterfacePtr<IActionManager> actionManager;
  InterfacePtr<IMenuManager> menuManager;
  bool IsComplete() const { return actionManager && menuManager; }
};

// Walks from session to application to action manager to menu manager, each step needing the one
// before. It stops at the first that is missing and returns what it has, so callers must test
// IsComplete before using either pointer.
MenuContext GetMenuContext() {
  MenuContext context;
  ISession* session = GetExecutionContextSession();
  if (!session) return context;
  InterfacePtr<IPMUnknown> application(session, kApplicationIID);
  if (!application) return context;
  context.actionManager = InterfacePtr<IActionManager>(application, kActionManagerIID);
  if (!context.actionManager) return context;
  context.menuManager = InterfacePtr<IMenuManager>(context.actionManager, kMenuManagerIID);
  return context;
}

const PMString& PopupMenuName() {
  static const PMString name(kMTInternalPopupMenuNameKey, kFalse);
  return name;
}

// Without a facade the value is not stored, and the caller is not told.
void SetOption(const char* key, const char* value) {
  InterfacePtr<IMTFacade> facade(QueryMTFacade());
  if (facade) facade->SetValue(PMString(key), PMString(value));
}

}  // namespace

bool IsLoggedIn() { return !OptionValue(kUsernameOptionKey).IsEmpty(); }

void SetLoggedOutMenu() {
  MenuContext context = GetMenuContext();
  if (!context.IsComplete()) return;
  context.menuManager->RemoveMenuItem(PopupMenuName(), kMTLogInActionID);
  // Removing both session items before adding one keeps a repeated call from leaving two of them.
  context.menuManager->RemoveMenuItem(PopupMenuName(), kMTLogOffActionID);
  context.menuManager->AddMenuItem(kMTLogInActionID, PopupMenuName(), 2.0);
  context.menuManager->RemoveMenuItem(PopupMenuName(), kMTServerHostActionID);
  // The action goes as well as its menu item, because its name holds the server of the ended
  // session; the next log-in registers it again with the current URL.
  context.actionManager->RemoveAction(kMTServerHostActionID);
}

void SetLoggedInMenu() {
  MenuContext context = GetMenuContext();
  if (!context.IsComplete()) return;
  context.menuManager->RemoveMenuItem(PopupMenuName(), kMTLogInActionID);
  context.menuManager->RemoveMenuItem(PopupMenuName(), kMTLogOffActionID);
  context.menuManager->AddMenuItem(kMTLogOffActionID, PopupMenuName(), 2.0);
  PMString logOffName =
      KeyTextWithParameters(kFolionetStringPrefix "kMTLogOffParameterizedMenuKey", {OptionValue(kUsernameOptionKey)});
  // The text is already complete and contains a user name, so it must not be looked up as a
  // translation key.
  logOffName.SetTranslatable(kFalse);
  context.actionManager->SetActionName(logOffName, kMTLogOffActionID);

  // The server-host item names the server as the user chose it in the log-in dialog (its URL),
  // not by the name of its cache folder.
  PMString server = OptionValue(kURLOptionKey);
  server.SetTranslatable(kFalse);
  // The server-host item runs nothing; it is registered with whatever serves its id already.
  InterfacePtr<IActionComponent> component(context.actionManager->QueryActionComponent(kMTServerHostActionID));
  context.actionManager->AddAction(component, kMTServerHostActionID, server, PMString("KBSCE Other", kFalse), 128);
  // The action is registered first, since the menu item refers to it by its id.
  context.menuManager->AddMenuItem(kMTServerHostActionID, PopupMenuName(), 1.0);
}

void ShowUseHighResMenuItem() {
  MenuContext context = GetMenuContext();
  if (!context.IsComplete()) return;
  context.menuManager->RemoveMenuItem(PopupMenuName(), kMTUseHighResActionID);
  context.menuManager->RemoveMenuItem(PopupMenuName(), kMTUseLowResActionID);
  context.menuManager->AddMenuItem(kMTUseHighResActionID, PopupMenuName(), 5.0);
}

void ShowUseLowResMenuItem() {
  MenuContext context = GetMenuContext();
  if (!context.IsComplete()) return;
  context.menuManager->RemoveMenuItem(PopupMenuName(), kMTUseHighResActionID);
  context.menuManager->RemoveMenuItem(PopupMenuName(), kMTUseLowResActionID);
  context.menuManager->AddMenuItem(kMTUseLowResActionID, PopupMenuName(), 5.0);
}

// The menu offers the mode that is not in force: storing "false" shows the high-resolution item,
// storing "true" the low-resolution one.
void SetUseHighResOff() {
  SetOption(kUseHighResOptionKey, "false");
  ShowUseHighResMenuItem();
}

void SetUseHighResOn() {
  SetOption(kUseHighResOptionKey, "true");
  ShowUseLowResMenuItem();
}
