// What the user is told of a server call, with the plug-in registered, against the loopback
// content server.
#include <string>
#include <vector>

#include "host/Journal.h"
#include "server_alerts/CallAlerts.h"
#include "tests/panels/ItemTreeFixture.h"

namespace {

// The plug-in's client logged in to the loopback server as "demo".
using CallAlertsTest = ItemTreeFixture;

// The one check of a new item's name: the server's yes, its no (the warning the caller names, or
// the plain one), and a check that got no answer, which is told by its cause and is neither.
TEST_F(CallAlertsTest, TheItemNameCheckTellsARefusalAndACheckThatFailedApart) {
  ServiceClient* client = GetPanelServiceClient();
  struct Row {
    const char* name;
    const char* script;
    const char* refusedKey;
    bool accepted;
    std::vector<std::string> alerts;
  };
  const Row rows[] = {
      {"Cover", nullptr, nullptr, true, {}},
      {"a|b", nullptr, nullptr, false, {"warning 0x149700kNoValidNameStringKey"}},
      {"a|b", nullptr, "0x149700kMTButtonEvents32StringKey", false, {"warning 0x149700kMTButtonEvents32StringKey"}},
      {"Cover", R"({"op": "IsItemNameValid", "drop": true})", nullptr, false,
       {"error 0x149700kServerUnansweredStringKey"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.name) + (row.script ? " unanswered" : ""));
    if (row.script) server->Script(row.script);
    const size_t from = host::GetJournal().Entries().size();
    EXPECT_EQ(ItemNameAcceptedOrAlert(client, PMString(row.name), row.refusedKey), row.accepted);
    std::vector<std::string> alerts;
    const auto& entries = host::GetJournal().Entries();
    for (size_t i = from; i < entries.size(); ++i)
      if (entries[i].kind == host::JournalKind::kAlert) alerts.push_back(entries[i].what + " " + entries[i].text);
    EXPECT_EQ(alerts, row.alerts);
  }
  EXPECT_EQ(server->Requests("IsItemNameValid").size(), 4u);
}

}  // namespace
