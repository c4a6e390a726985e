// The action manager and the menu manager of the session.
#include <algorithm>
#include <iomanip>
#include <map>
#include <sstream>

#include "CPMUnknown.h"
#include "HostIds.h"
#include "IActionComponent.h"
#include "IActionManager.h"
#include "IMenuManager.h"
#include "InterfacePtr.h"
#include "host/Journal.h"
#include "host/Menus.h"
#include "host/ObjectModel.h"

namespace {

void Record(const char* what, ActionID action, const PMString& text, std::vector<std::string> details = {}) {
  host::JournalEntry entry;
  entry.kind = host::JournalKind::kMenu;
  entry.what = what;
  entry.id = action.Get();
  entry.text = text.GetUTF8String();
  entry.details = std::move(details);
  host::GetJournal().Add(std::move(entry));
}

std::string PositionText(PMReal position) {
  std::ostringstream out;
  out << std::fixed << std::setprecision(1) << position.GetValue();
  return out.str();
}

class ActionManager : public CPMUnknown<IActionManager> {
 public:
  using CPMUnknown::CPMUnknown;
  ~ActionManager() override {
    for (auto& entry : fActions)
      if (entry.second.component) entry.second.component->Release();
  }

  void AddAction(IActionComponent* component, ActionID action, const PMString& name, const PMString& area,
                 uint32 flags) override {
    if (component) component->AddRef();
    RemoveQuietly(action);
    fActions[action] = Action{component, name, area, flags};
    std::ostringstream flagText;
    flagText << "flags " << flags;
    Record("add action", action, name, {"area " + area.GetUTF8String(), flagText.str()});
  }
  void RemoveAction(ActionID action) override {
    if (!RemoveQuietly(action)) return;
    Record("remove action", action, PMString());
  }
  PMString GetActionName(ActionID action) const override {
    auto it = fActions.find(action);
    return it == fActions.end() ? PMString() : it->second.name;
  }
  void SetActionName(const PMString& name, ActionID action) override {
    auto it = fActions.find(action);
    if (it == fActions.end()) return;
    it->second.name = name;
    Record("rename action", action, name);
  }
  IActionComponent* QueryActionComponent(ActionID action) const override {
    auto it = fActions.find(action);
    if (it == fActions.end() || !it->second.component) return nullptr;
    it->second.component->AddRef();
    return it->second.component;
  }

 private:
  struct Action {
    IActionComponent* component = nullptr;
    PMString name;
    PMString area;
    uint32 flags = 0;
  };
  bool RemoveQuietly(ActionID action) {
    auto it = fActions.find(action);
    if (it == fActions.end()) return false;
    if (it->second.component) it->second.component->Release();
    fActions.erase(it);
    return true;
  }
  std::map<ActionID, Action> fActions;
};

class MenuManager : public CPMUnknown<IMenuManager> {
 public:
  using CPMUnknown::CPMUnknown;

  void AddMenuItem(ActionID action, const PMString& menuName, PMReal position, uint32 flags) override {
    std::vector<MenuItem>& items = fMenus[menuName];
    items.erase(std::remove_if(items.begin(), items.end(), [&](const MenuItem& i) { return i.action == action; }),
                items.end());
    auto at = std::upper_bound(items.begin(), items.end(), position,
                               [](PMReal p, const MenuItem& i) { return p.GetValue() < i.position.GetValue(); });
    items.insert(at, MenuItem{action, position});
    std::vector<std::string> details{"position " + PositionText(position)};
    if (flags) details.push_back("flags " + std::to_string(flags));
    Record("add item", action, menuName, details);
  }
  void RemoveMenuItem(const PMString& menuName, ActionID action) override {
    auto menu = fMenus.find(menuName);
    if (menu == fMenus.end()) return;
    std::vector<MenuItem>& items = menu->second;
    auto it = std::find_if(items.begin(), items.end(), [&](const MenuItem& i) { return i.action == action; });
    if (it == items.end()) return;
    items.erase(it);
    Record("remove item", action, menuName);
  }
  std::vector<MenuItem> GetMenuItems(const PMString& menuName) const override {
    auto menu = fMenus.find(menuName);
    return menu == fMenus.end() ? std::vector<MenuItem>() : menu->second;
  }
  std::vector<PMString> GetMenuNames() const override {
    std::vector<PMString> names;
    for (const auto& menu : fMenus)
      if (!menu.second.empty()) names.push_back(menu.first);
    return names;
  }

 private:
  std::map<PMString, std::vector<MenuItem>> fMenus;
};

}  // namespace

namespace host {

void RegisterMenuImplementations(ObjectModel& model) {
  RegisterHostImpl<ActionManager>(model, kActionManagerImpl);
  RegisterHostImpl<MenuManager>(model, kMenuManagerImpl);
  model.AddInterfaces(kSessionBoss, {{kActionManagerIID, kActionManagerImpl}, {kMenuManagerIID, kMenuManagerImpl}});
}

}  // namespace host
