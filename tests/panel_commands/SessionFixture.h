// Fixture of the panel-command tests: the item-tree fixture's session (plug-in registered, the
// loopback content server with its demo data, the demo user logged in), plus helpers to read the
// option store, the popup menu, the alerts and the option writes in their order.
#pragma once

#include <string>
#include <vector>

#include "IActionManager.h"
#include "IMenuManager.h"
#include "host/Journal.h"
#include "host/ScriptedUser.h"
#include "tests/panels/ItemTreeFixture.h"
#include "UtilsBoss.h"
#include "host/UI.h"
#include "plugin_frame/FolionetID.h"
#include "plugin_frame/IMTOptions.h"

class SessionFixture : public ItemTreeFixture {
 protected:
  void SetUp() override {
    ItemTreeFixture::SetUp();
    // Every command of the option store shows the key it writes in the journal.
    host::SetDataDescriber(IID_IMTOPTIONS, [](IPMUnknown* data) {
      auto* options = static_cast<IMTOptions*>(data);
      std::string text = "options";
      for (int32 i = 0; i < options->Count(); ++i) text += " " + options->KeyAt(i).GetUTF8String() + "=";
      return text;
    });
  }
  void TearDown() override {
    host::SetDataDescriber(IID_IMTOPTIONS, nullptr);
    ItemTreeFixture::TearDown();
  }

  // Shows the panel as the user's workspace does, so that its widgets take gestures.
  static IControlView* ShowPanel(WidgetID panel) {
    InterfacePtr<IPanelMgr> panels(UtilsBoss::QueryUtils<IPanelMgr>());
    if (panels) panels->ShowPanelByWidgetID(panel);
    return host::ui::GetPanel(panel);
  }

  // Logs the fixture's user out, so that a test starts from the logged-out session.
  void StartLoggedOut() {
    static_cast<void>(LogOutServiceClient(PMString("demo"), PMString(server->Url().c_str())));
    SetOption("Username", "");
    SetOption("CookiesCollection", "");
  }

  static std::string Get(const char* key) {
    InterfacePtr<IMTFacade> facade(QueryMTFacade());
    return facade ? facade->GetValue(PMString(key)).GetUTF8String() : std::string();
  }

  // The session's action manager, as the plug-in reaches it.
  static InterfacePtr<IActionManager> Actions() {
    InterfacePtr<IPMUnknown> application(GetExecutionContextSession(), kApplicationIID);
    return InterfacePtr<IActionManager>(application, kActionManagerIID);
  }

  // The popup menu's items as "position action-id name" (the name as the user reads it).
  static std::vector<std::string> PopupMenu() {
    std::vector<std::string> items;
    InterfacePtr<IActionManager> actions = Actions();
    InterfacePtr<IMenuManager> menus(actions, kMenuManagerIID);
    if (!menus) return items;
    for (const IMenuManager::MenuItem& item : menus->GetMenuItems(PMString(kMTInternalPopupMenuNameKey, kFalse))) {
      char line[64];
      std::snprintf(line, sizeof line, "%.1f 0x%X ", ::ToDouble(item.position), static_cast<unsigned>(item.action.Get()));
      PMString name = actions->GetActionName(item.action);
      name.Translate();
      items.push_back(line + name.GetUTF8String());
    }
    return items;
  }

  // The keys of the option writes journaled since the entry index, in order.
  static std::vector<std::string> OptionWrites(size_t from = 0) {
    std::vector<std::string> keys;
    const auto& entries = host::GetJournal().Entries();
    for (size_t i = from; i < entries.size(); ++i) {
      if (entries[i].kind != host::JournalKind::kCommand || entries[i].id != kMTChangeOptionsCmdBoss.Get()) continue;
      const std::string line = entries[i].Line();
      const size_t at = line.find("options ");
      const size_t end = at == std::string::npos ? at : line.find('=', at);
      if (end != std::string::npos) keys.push_back(line.substr(at + 8, end - at - 8));
    }
    return keys;
  }

  // The alerts since the entry index as "kind text".
  static std::vector<std::string> Alerts(size_t from = 0) {
    std::vector<std::string> alerts;
    const auto& entries = host::GetJournal().Entries();
    for (size_t i = from; i < entries.size(); ++i)
      if (entries[i].kind == host::JournalKind::kAlert) alerts.push_back(entries[i].what + " " + entries[i].text);
    return alerts;
  }

  // The alerts since the entry as "kind key" with the plug-in's prefix left out.
  static std::vector<std::string> AlertKeys(size_t from) {
    std::vector<std::string> alerts;
    for (std::string alert : Alerts(from)) {
      const size_t prefix = alert.find("0x149700");
      if (prefix != std::string::npos) alert.erase(prefix, 8);
      alerts.push_back(alert);
    }
    return alerts;
  }
  static std::vector<std::string> One(const std::string& alert) { return {alert}; }

  // The ways a question of the operation goes unanswered, as the server scripts them (the
  // connection dropped; a fault with a reason), each with what the user is told (AlertKeys).
  struct Unanswered {
    std::string what;
    std::string script;
    std::string told;
  };
  static std::vector<Unanswered> UnansweredWays(const std::string& op, int times = 1) {
    const std::string head = R"({"op": ")" + op + R"(", "times": )" + std::to_string(times);
    return {{"dropped", head + R"(, "drop": true})", "error kServerUnansweredStringKey"},
            {"faulted", head + R"(, "fault": {"code": "Receiver", "reason": "down"}})",
             "error It was not done: the server refused it: down."}};
  }
  static std::vector<std::string> None() { return {}; }

  static size_t JournalSize() { return host::GetJournal().Size(); }
};
