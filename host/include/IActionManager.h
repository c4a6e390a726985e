// The host's actions: what a menu item runs. Each action has an id, a name, the shortcut-editor
// area it is listed in, flags and the component that serves it. Every change is recorded in the
// journal (kind "menu").
#pragma once

#include "IPMUnknown.h"
#include "MenuIds.h"
#include "PMString.h"

#pragma GCC visibility push(default)

class IActionComponent;

class IActionManager : public IPMUnknown {
 public:
  enum { kDefaultIID = 40101 };  // kActionManagerIID

  // Registers the action with the component (which may be null for an action nothing serves);
  // an action registered already is replaced.
  virtual void AddAction(IActionComponent* component, ActionID action, const PMString& name,
                         const PMString& area, uint32 flags) = 0;
  // Removes the action; nothing happens for an action that is not registered.
  virtual void RemoveAction(ActionID action) = 0;
  // The action's name; the empty text for an action that is not registered.
  virtual PMString GetActionName(ActionID action) const = 0;
  virtual void SetActionName(const PMString& name, ActionID action) = 0;
  // The component that serves the action, with a reference; null when none does. An action of a
  // plug-in's resource file is served by the action component of the class the file names.
  virtual IActionComponent* QueryActionComponent(ActionID action) const = 0;

  // The host's own enabled state of the action (enabled when registered). The component's
  // UpdateActionStates starts from it; nothing happens for an action that is not registered.
  virtual void EnableAction(ActionID action, bool16 enable) = 0;
  // Whether the action is enabled now: the host's state as the serving component updates it.
  // False for an action that is not registered.
  virtual bool16 IsActionEnabled(ActionID action) const = 0;
  // The check mark of the action's menu items (none when registered); nothing happens for an
  // action that is not registered.
  virtual void CheckAction(ActionID action, bool16 checked) = 0;
  virtual bool16 IsActionChecked(ActionID action) const = 0;
  // Runs the action: its component's DoAction, whatever the action's state (as a shortcut or a
  // script would). False when the action is not registered or nothing serves it.
  virtual bool16 PerformAction(ActionID action) = 0;
};

#pragma GCC visibility pop
