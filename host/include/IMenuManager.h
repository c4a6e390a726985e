// The host's menus: named menus whose items each run one action, ordered by their position (a
// real number). Every change is recorded in the journal (kind "menu").
#pragma once

#include <vector>

#include "IPMUnknown.h"
#include "MenuIds.h"
#include "PMReal.h"
#include "PMString.h"

#pragma GCC visibility push(default)

class IMenuManager : public IPMUnknown {
 public:
  enum { kDefaultIID = 53764 };  // kMenuManagerIID

  struct MenuItem {
    ActionID action;
    PMReal position;
  };

  // Adds an item for the action to the menu at the position; an item of the action already in
  // that menu moves to the new position.
  virtual void AddMenuItem(ActionID action, const PMString& menuName, PMReal position, uint32 flags = 0) = 0;
  // Removes the menu's item of the action; nothing happens when the menu has none.
  virtual void RemoveMenuItem(const PMString& menuName, ActionID action) = 0;
  // The menu's items in position order (equal positions in the order of adding).
  virtual std::vector<MenuItem> GetMenuItems(const PMString& menuName) const = 0;
  // The names of the menus that hold items, in name order.
  virtual std::vector<PMString> GetMenuNames() const = 0;
};

#pragma GCC visibility pop
