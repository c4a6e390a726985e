// The client inside the plug-in: the cookie text of a log in lands in the option store through the
// facade, and config.ini's CAFile decides which HTTPS servers are trusted.
#include <fstream>
#include <string>
#include <vector>

#include "ContentServer.h"
#include "tests/FolionetTest.h"
#include "InterfacePtr.h"
#include "plugin_frame/ConfigFile.h"
#include "plugin_frame/IMTFacade.h"
#include "plugin_frame/MTFacade.h"
#include "service_client/ServiceClient.h"
#include "plugin_frame/FolionetID.h"
#include "host/Journal.h"
#include "host/ScriptedUser.h"
#include "host/UI.h"
#include "panel_commands/LogInDialog.h"
#include "item_trees/PanelServerAccess.h"
#include "item_trees/TreeQueries.h"

namespace {

PMString S(const std::string& utf8) { return PMString(utf8.c_str()); }

class PlugInEnvironmentTest : public FolionetTest {
 protected:
  void TearDown() override {
    static_cast<void>(LogOutServiceClient(PMString(), PMString()));  // no usable URL: no call
    FolionetTest::TearDown();
  }

  // The process's loopback server with the given kind of certificate, back to its fresh state.
  static qvtest::ContentServer& Server(const std::string& tls = "") {
    qvtest::ContentServer& server = qvtest::SharedContentServer(tls);
    server.Reset();
    return server;
  }

  PMString Option(const char* key) {
    InterfacePtr<IMTFacade> facade(QueryMTFacade());
    return facade ? facade->GetValue(PMString(key)) : PMString("(no facade)");
  }

  // The plug-in's client logged in to the server as "demo"; null when the log in failed.
  static ServiceClient* LoggedInClient(qvtest::ContentServer& server) {
    ServiceClient* client = GetServiceClient(S("demo"), 0, S(server.Url()), PMString(), S("127.0.0.1"));
    return client->LogIn(S("demo-password")).value() ? client : nullptr;
  }

  static void WriteConfig(const std::string& text) {
    std::ofstream(ConfigFile::GetConfigFilePath().GetUTF8String(), std::ios::binary) << text;
  }
};

TEST_F(PlugInEnvironmentTest, LogInStoresTheCookieTextAsAnOption) {
  qvtest::ContentServer& server = Server();
  ServiceClient* client = GetServiceClient(S("demo"), 0, S(server.Url()), PMString(), S("127.0.0.1"));
  ASSERT_EQ(client->LogIn(S("demo-password")).value(), kTrue);
  const std::string token = client->GetCookies().at("QvSession");
  EXPECT_EQ(Option("CookiesCollection"), S("QvSession|" + token + "|/|,"));
}

TEST_F(PlugInEnvironmentTest, TheCaFileOfConfigIniIsTrustedForHttps) {
  qvtest::ContentServer& server = Server("ca");
  const std::string dir = server.CertDir();

  WriteConfig("[IDFolionet]\nProjectFolder=/tmp\n");
  ServiceClient* client = GetServiceClient(S("demo"), 0, S(server.TlsUrl()), PMString(), S("localhost"));
  EXPECT_TRUE(client->LogIn(S("demo-password")).Failed());
  static_cast<void>(client->LogOut());
  EXPECT_EQ(server.Requests().size(), 0u);

  WriteConfig("[IDFolionet]\nProjectFolder=/tmp\nCAFile=" + dir + "/ca.pem\n");
  client = GetServiceClient(S("demo"), 0, S(server.TlsUrl()), PMString(), S("localhost"));
  EXPECT_EQ(client->LogIn(S("demo-password")).value(), kTrue);
  EXPECT_TRUE(server.Requests("LogIn")[0]["tls"].AsBool());
}

// A log in to a server whose certificate the client does not trust is told as a certificate
// refused, naming config.ini's CAFile setting, not as a password refused; nothing reaches the
// server.
TEST_F(PlugInEnvironmentTest, ACertificateNotTrustedIsToldAsSuchNamingTheCaFileSetting) {
  qvtest::ContentServer& server = Server("ca");
  WriteConfig("[IDFolionet]\nProjectFolder=/tmp\nWebHosts=" + server.TlsUrl() + "\n");
  host::QueueAnswer("dialog", host::ui::DialogAction("set", kLogInUserWidgetID, "demo"));
  host::QueueAnswer("dialog", host::ui::DialogAction("set", kLogInPasswordWidgetID, "demo-password"));
  host::QueueAnswer("dialog", host::ui::DialogAction("choose", kLogInServerWidgetID, "1"));
  host::QueueAnswer("dialog", "ok");
  host::QueueAnswer("dialog", "cancel");
  const size_t from = host::GetJournal().Entries().size();
  EXPECT_FALSE(LogInToServer());
  std::vector<std::string> alerts;
  const auto& entries = host::GetJournal().Entries();
  for (size_t i = from; i < entries.size(); ++i)
    if (entries[i].kind == host::JournalKind::kAlert) alerts.push_back(entries[i].what + " " + entries[i].text);
  EXPECT_EQ(alerts, std::vector<std::string>{"error 0x149700kServerCertificateRefusedStringKey"});
  PMString text("0x149700kServerCertificateRefusedStringKey");
  text.Translate();
  EXPECT_NE(text.GetUTF8String().find("CAFile in config.ini"), std::string::npos) << text.GetUTF8String();
  EXPECT_EQ(server.Requests().size(), 0u);
}

// An item named by the server: its display name, else its name (asked only then), else its id; a
// question that got no answer counts as no name.
TEST_F(PlugInEnvironmentTest, AServerItemIsShownByItsDisplayNameElseItsNameElseItsId) {
  qvtest::ContentServer& server = Server();
  ServiceClient* client = LoggedInClient(server);
  ASSERT_TRUE(client);
  struct Row {
    const char* id;
    const char* script;
    const char* shown;
    size_t nameQuestions;
  };
  const Row rows[] = {
      {"page-cover", nullptr, "Cover page", 0},
      {"frame-cover-title", nullptr, "Title", 1},
      {"no-such-item", nullptr, "no-such-item", 1},
      {"page-cover", R"({"op": "GetItemDisplayNameByID", "drop": true})", "Cover", 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    server.Control("POST", "reset", R"({"what": ["requests"]})");
    if (row.script) server.Script(row.script);
    CallFailures calls;
    const PMString shown = ServerItemShownName(client, S(row.id), calls);
    EXPECT_EQ(calls.Any(), row.script != nullptr);
    EXPECT_EQ(shown.GetUTF8String(), row.shown);
    EXPECT_FALSE(shown.IsTranslatable());
    EXPECT_EQ(server.Requests("GetItemNameByID").size(), row.nameQuestions);
  }
}

}  // namespace
