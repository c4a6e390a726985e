// The action manager and the menu manager of the session.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <iomanip>
#include <map>
#include <sstream>

#include "CPMUnknown.h"
#include "HostIds.h"
#include "IActionComponent.h"
#include "IActionManager.h"
#include "IMenuManager.h"
#include "ISession.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "host/Failures.h"
#include "host/Journal.h"
#include "host/Menus.h"
#include "host/ObjectModel.h"
#include "host/PlugInResources.h"
#include "host/Session.h"
#include "host/StringTable.h"

namespace {

// Keeps the session's actions and the menus that list them, and journals changes as they are made.
// The two managers share only action IDs: a menu item holds an ID and a position, while the name,
// the state and the component that does the work stay with the action manager. A plug-in's
// resources fill both managers; later a text or number is turned into an ID, checked against the
// menus and the enabled state, and performed through its component. Held components must be
// released before the session's objects go.
void Record(const char* what, ActionID action, const PMString& text, std::vector<std::string> details = {}) {
  host::JournalEntry entry;
  entry.kind = host::JournalKind::kMenu;
  entry.what = what;
  entry.id = action.Get();
  entry.text = text.GetUTF8String();
  entry.details = std::move(details);
  host::GetJournal().Add(std::move(entry));
}

// Fixed notation keeps one decimal whatever the size, so position 10 is journaled as "10.0".
std::string PositionText(PMReal position) {
  std::ostringstream out;
  out << std::fixed << std::setprecision(1) << position.GetValue();
  return out.str();
}

// The action component of a class that serves actions: the session's own object for the session
// and the utility classes, a new object of the class otherwise (it goes with its last reference).
IActionComponent* QueryComponentOfClass(ClassID componentClass) {
  if (componentClass == kUtilsBoss) return UtilsBoss::QueryUtils<IActionComponent>();
  if (componentClass == kSessionBoss) {
    host::Boss* session = host::SessionBoss();
    return session ? static_cast<IActionComponent*>(session->QueryInterface(kActionComponentIID)) : nullptr;
  }
  host::ObjectModel* model = host::CurrentObjectModel();
  return model ? static_cast<IActionComponent*>(model->CreateObject(componentClass, kActionComponentIID)) : nullptr;
}

class ActionManager : public CPMUnknown<IActionManager> {
 public:
  using CPMUnknown::CPMUnknown;
  ~ActionManager() override { ReleaseAll(); }

  void AddAction(IActionComponent* component, ActionID action, const PMString& name, const PMString& area,
                 uint32 flags) override {
    // The new reference is taken before Add, which releases the entry it replaces: if the same
    // component is added again under the same ID, the other order could drop its last reference. A
    // null component is accepted and leaves an action that has a name but cannot be performed.
    if (component) component->AddRef();
    Action entry;
    entry.component = component;
    Add(action, std::move(entry), name, area, flags);
  }
  // An action of a resource file: its component is asked for when the host needs it, so the
  // action manager holds no reference to an object of the session (which would keep the object
  // past the end of the session, into the action manager's own destruction).
  void AddResourceAction(ClassID componentClass, ActionID action, const PMString& name, const PMString& area,
                         uint32 flags) {
    Action entry;
    entry.componentClass = componentClass;
    Add(action, std::move(entry), name, area, flags);
  }
  // An unknown action leaves no journal entry. Menu items that list the action stay where they
  // are, as the menu manager is not told.
  void RemoveAction(ActionID action) override {
    if (!RemoveQuietly(action)) return;
    Record("remove action", action, PMString());
  }
  // An unknown action has an empty name, which FindMenuAction skips.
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
  // The caller gets a reference of its own in either case: a held component is given an extra one,
  // and a component served by class is queried or created on the spot. Null means that the action
  // is unknown or nothing serves it.
  IActionComponent* QueryActionComponent(ActionID action) const override {
    auto it = fActions.find(action);
    if (it == fActions.end()) return nullptr;
    if (it->second.component) {
      it->second.component->AddRef();
      return it->second.component;
    }
    return it->second.componentClass == kInvalidClass ? nullptr : QueryComponentOfClass(it->second.componentClass);
  }
  void EnableAction(ActionID action, bool16 enable) override {
    auto it = fActions.find(action);
    // Any nonzero value counts as true, so both sides are compared as bool; a call that changes
    // nothing is not journaled.
    if (it == fActions.end() || it->second.enabled == (enable != kFalse)) return;
    it->second.enabled = enable != kFalse;
    Record(enable ? "enable action" : "disable action", action, it->second.name);
  }
  // The component has the last word: the stored flag only seeds the state it may overwrite, so an
  // action stored as disabled still reads as enabled when the component sets 1. Without a
  // component the stored flag decides.
  bool16 IsActionEnabled(ActionID action) const override {
    auto it = fActions.find(action);
    if (it == fActions.end()) return kFalse;
    ActionStateList states{ActionState{action, static_cast<int16>(it->second.enabled ? 1 : 0)}};
    InterfacePtr<IActionComponent> component(QueryActionComponent(action));
    if (component) component->UpdateActionStates(&states);
    // Reading the first entry relies on the component changing the state in place and leaving the
    // entry in the list.
    return states.front().state != 0 ? kTrue : kFalse;
  }
  void CheckAction(ActionID action, bool16 checked) override {
    auto it = fActions.find(action);
    if (it == fActions.end() || it->second.checked == (checked != kFalse)) return;
    it->second.checked = checked != kFalse;
    Record(checked ? "check action" : "uncheck action", action, it->second.name);
  }
  // Unlike the enabled state, this is the stored flag alone; the component is not asked.
  bool16 IsActionChecked(ActionID action) const override {
    auto it = fActions.find(action);
    return it != fActions.end() && it->second.checked ? kTrue : kFalse;
  }
  // Does not look at the enabled state: ChooseMenuAction checks that before it calls this. The
  // local reference keeps the component alive through DoAction, even when the action removes
  // itself from the manager. The result tells only whether there was a component to call.
  bool16 PerformAction(ActionID action) override {
    InterfacePtr<IActionComponent> component(QueryActionComponent(action));
    if (!component) return kFalse;
    component->DoAction(action);
    return kTrue;
  }

  // Lets every component go; the session does so before its objects go.
  void ReleaseAll() {
    for (auto& entry : fActions)
      if (entry.second.component) entry.second.component->Release();
    // With the map empty, the destructor's own call finds nothing to release a second time.
    fActions.clear();
  }

 private:
  // AddAction fills component and AddResourceAction fills componentClass; QueryActionComponent
  // looks at the component first.
  struct Action {
    IActionComponent* component = nullptr;  // held with a reference
    ClassID componentClass = kInvalidClass;  // or the class whose component serves it
    PMString name;
    PMString area;
    uint32 flags = 0;
    bool enabled = true;
    bool checked = false;
  };
  // The old entry must be removed before the assignment, which would overwrite its component
  // pointer without releasing it. A replaced action starts again as enabled and unchecked, and the
  // journal shows only the add.
  void Add(ActionID action, Action entry, const PMString& name, const PMString& area, uint32 flags) {
    RemoveQuietly(action);
    entry.name = name;
    entry.area = area;
    entry.flags = flags;
    fActions[action] = std::move(entry);
    std::ostringstream flagText;
    flagText << "flags " << flags;
    Record("add action", action, name, {"area " + area.GetUTF8String(), flagText.str()});
  }
  // Works without the journal so that Add can replace an entry; RemoveAction uses the result to
  // decide whether there is a removal to record.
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
    // An action stands at most once in a menu, so adding it again moves it to the new position.
    items.erase(std::remove_if(items.begin(), items.end(), [&](const MenuItem& i) { return i.action == action; }),
                items.end());
    // Finds the first item with a greater position, so equal positions keep the order in which
    // they were added: with items at 10, 20 and 30, a new one at 20 goes in just before 30. The
    // search needs the list sorted, which inserting here maintains.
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
    // The first match is enough, since AddMenuItem keeps one item per action. A menu that loses
    // its last item stays in the map, and GetMenuNames leaves it out.
    auto it = std::find_if(items.begin(), items.end(), [&](const MenuItem& i) { return i.action == action; });
    if (it == items.end()) return;
    items.erase(it);
    Record("remove item", action, menuName);
  }
  // Returns a copy, so a caller's loop is not disturbed by later changes to the menu; an unknown
  // menu gives an empty list.
  std::vector<MenuItem> GetMenuItems(const PMString& menuName) const override {
    auto menu = fMenus.find(menuName);
    return menu == fMenus.end() ? std::vector<MenuItem>() : menu->second;
  }
  // The names come in the map's key order, not in the order the menus were added.
  std::vector<PMString> GetMenuNames() const override {
    std::vector<PMString> names;
    for (const auto& menu : fMenus)
      if (!menu.second.empty()) names.push_back(menu.first);
    return names;
  }

 private:
  std::map<PMString, std::vector<MenuItem>> fMenus;
};

InterfacePtr<IActionManager> SessionActions() {
  return InterfacePtr<IActionManager>(GetExecutionContextSession(), kActionManagerIID);
}

// For example, 6699 becomes "0x1A2B": the prefix is plain text, so only the digits are made upper
// case.
std::string HexText(uint32 value) {
  std::ostringstream out;
  out << "0x" << std::hex << std::uppercase << value;
  return out.str();
}

}  // namespace

namespace host {

void RegisterResourceMenus(const PlugInResources& resources) {
  InterfacePtr<IActionManager> actions = SessionActions();
  InterfacePtr<IMenuManager> menus(actions, kMenuManagerIID);
  if (!actions || !menus) return;
  // AddResourceAction is not part of the interface. The cast holds because
  // RegisterMenuImplementations binds kActionManagerIID to ActionManager; binding another class
  // there would break it, here and in ReleaseMenuActions.
  auto* manager = static_cast<ActionManager*>(actions.get());
  for (const PlugInResources::Action& action : resources.actions)
    manager->AddResourceAction(action.componentClass, action.id, PMString(action.name.c_str()),
                               PMString(action.area.c_str(), kFalse), action.flags);
  for (const PlugInResources::MenuItem& item : resources.menuItems)
    menus->AddMenuItem(item.action, PMString(item.menu.c_str(), kFalse), item.position);
}

// Empties the action manager but leaves it on the session. The reference QueryInterface gave is
// returned only after ReleaseAll has finished with the object.
void ReleaseMenuActions() {
  Boss* session = SessionBoss();
  IPMUnknown* actions = session ? session->QueryInterface(kActionManagerIID) : nullptr;
  if (!actions) return;
  static_cast<ActionManager*>(static_cast<IActionManager*>(actions))->ReleaseAll();
  actions->Release();
}

// Refuses, with a reported failure, when the managers are missing, when no menu lists the action,
// or when it is disabled at this moment.
bool ChooseMenuAction(ActionID action) {
  InterfacePtr<IActionManager> actions = SessionActions();
  InterfacePtr<IMenuManager> menus(actions, kMenuManagerIID);
  if (!actions || !menus) {
    ReportFailure("no menus to choose action " + HexText(action.Get()) + " from");
    return false;
  }
  bool inMenu = false;
  for (const PMString& menu : menus->GetMenuNames())
    for (const IMenuManager::MenuItem& item : menus->GetMenuItems(menu)) inMenu = inMenu || item.action == action;
  if (!inMenu) {
    ReportFailure("action " + HexText(action.Get()) + " is no item of a menu");
    return false;
  }
  if (!actions->IsActionEnabled(action)) {
    ReportFailure("action " + HexText(action.Get()) + " is disabled");
    return false;
  }
  // Recorded before the action runs, so the journal shows the choice ahead of whatever the action
  // records, with the name it had when chosen.
  Record("choose action", action, actions->GetActionName(action));
  actions->PerformAction(action);
  return true;
}

ActionID FindMenuAction(const std::string& idOrText) {
  InterfacePtr<IActionManager> actions = SessionActions();
  InterfacePtr<IMenuManager> menus(actions, kMenuManagerIID);
  if (!actions || !menus || idOrText.empty()) return kInvalidActionID;
  uint32 number = 0;
  bool isNumber = false;
  // Only a leading digit starts a number, because strtoull would also take leading spaces and
  // signs.
  if (std::isdigit(static_cast<unsigned char>(idOrText[0]))) {
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(idOrText.c_str(), &end, 0);
    // Base 0 makes "42", "0x2A" and "052" the same ID. Text after the digits, as in "12 Columns",
    // an overflow or a value beyond 32 bits leaves the input to be matched as a name only.
    isNumber = errno == 0 && end && *end == '\0' && value <= 0xFFFFFFFFull;
    number = static_cast<uint32>(value);
  }
  for (const PMString& menu : menus->GetMenuNames()) {
    for (const IMenuManager::MenuItem& item : menus->GetMenuItems(menu)) {
      // The first item that matches by ID or by name wins, in menu name order and then by
      // position.
      if (isNumber && item.action.Get() == number) return item.action;
      PMString name = actions->GetActionName(item.action);
      if (name.IsEmpty()) continue;
      // A translatable name is compared in its translated form, and the comparison is exact,
      // including case.
      PMString shown = name.IsTranslatable() ? TranslationOf(name) : name;
      if (shown.GetUTF8String() == idOrText) return item.action;
    }
  }
  return kInvalidActionID;
}

void RegisterMenuImplementations(ObjectModel& model) {
  RegisterHostImpl<ActionManager>(model, kActionManagerImpl);
  RegisterHostImpl<MenuManager>(model, kMenuManagerImpl);
  // Both interfaces sit on the session's class, which is why the functions above can ask the
  // action manager for the menu manager.
  model.AddInterfaces(kSessionBoss, {{kActionManagerIID, kActionManagerImpl}, {kMenuManagerIID, kMenuManagerImpl}});
}

}  // namespace host
