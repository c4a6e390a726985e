// The stand-in's action and menu managers: one of each per session, on the session object (the
// application), reached as IActionManager (kActionManagerIID) and IMenuManager (kMenuManagerIID).
#pragma once

#include <string>

#include "IDTypes.h"
#include "PMString.h"

#pragma GCC visibility push(default)

namespace host {

class ObjectModel;
struct PlugInResources;

// Registers the two managers with a new session's object model; the session calls it.
void RegisterMenuImplementations(ObjectModel& model);

// Registers the actions of a plug-in's resource file with the session's action manager (each
// served by the action component of the class it names, asked for when the host needs it, so no
// reference is held), then adds the file's menu items. The plug-in loader calls it.
void RegisterResourceMenus(const PlugInResources& resources);

// Removes every action, letting go of the components the action manager holds, so that none of
// them outlives the objects of the session; the session calls it first when it ends.
void ReleaseMenuActions();

// Chooses an action from a menu as the user does: the action must be an item of a menu and
// enabled now (its component updates the state first); then the action manager performs it.
// Otherwise a failure is reported (host/Failures.h) and nothing runs. Each choice that runs is a
// journal entry of kind "menu" ("choose action").
bool ChooseMenuAction(ActionID action);
// The action of the first menu item (menus in name order, items in position order) whose id is
// the text (decimal or "0x" hexadecimal) or whose name reads the text (translated through the
// string table); kInvalidActionID when none is.
ActionID FindMenuAction(const std::string& idOrText);

}  // namespace host

#pragma GCC visibility pop
