#include "panel_commands/MenuStates.h"

#include "HostIds.h"
#include "IActionManager.h"
#include "IMenuManager.h"
#include "ISession.h"
#include "InterfacePtr.h"
#include "plugin/FolionetID.h"
#include "plugin/FrameCalls.h"
#include "plugin/MTFacade.h"

namespace {

// The menu changes need the session's application object, its action manager and the action
// manager's menu manager; without any of them the menu stays as it is.
struct MenuContext {
  InterfacePtr<IActionManager> actionManager;
  InterfacePtr<IMenuManager> menuManager;
  bool IsComplete() const { return actionManager && menuManager; }
};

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

}  // namespace

void SetLoggedOutMenu() {
  MenuContext context = GetMenuContext();
  if (!context.IsComplete()) return;
  context.menuManager->RemoveMenuItem(PopupMenuName(), kMTLogInActionID);
  context.menuManager->RemoveMenuItem(PopupMenuName(), kMTLogOffActionID);
  context.menuManager->AddMenuItem(kMTLogInActionID, PopupMenuName(), 2.0);
  context.menuManager->RemoveMenuItem(PopupMenuName(), kMTServerHostActionID);
  context.actionManager->RemoveAction(kMTServerHostActionID);
}

void ShowUseHighResMenuItem() {
  MenuContext context = GetMenuContext();
  if (!context.IsComplete()) return;
  context.menuManager->RemoveMenuItem(PopupMenuName(), kMTUseHighResActionID);
  context.menuManager->RemoveMenuItem(PopupMenuName(), kMTUseLowResActionID);
  context.menuManager->AddMenuItem(kMTUseHighResActionID, PopupMenuName(), 5.0);
}

void SetUseHighResOff() {
  InterfacePtr<IMTFacade> facade(QueryMTFacade());
  if (facade) facade->SetValue(PMString("UseHighRes"), PMString("false"));
  ShowUseHighResMenuItem();
}
