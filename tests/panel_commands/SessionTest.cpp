// Log in, log off, the popup menu and the session commands against the loopback content server.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "IActionComponent.h"
#include "host/Failures.h"
#include "host/Menus.h"
#include "FileUtils.h"
#include "IControlView.h"
#include "IPictureData.h"
#include "TestSupport.h"
#include "ITextControlData.h"
#include "UtilsBoss.h"
#include "host/UI.h"
#include "host/StandInPlatform.h"
#include "host/WinApi.h"
#include "item_trees/PanelServerAccess.h"
#include "panel_commands/ConfigValues.h"
#include "panel_commands/LogInDialog.h"
#include "panel_commands/MenuStates.h"
#include "panel_commands/SessionCommands.h"
#include "tests/FailureConditions.h"
#include "tests/panel_commands/SessionFixture.h"
#include "service_client/Downloads.h"

namespace {

namespace fs = std::filesystem;

class SessionTest : public SessionFixture {
 protected:
  // Chooses the action from the popup menu through the host, as the user does.
  static void Choose(ActionID action) { EXPECT_TRUE(host::ChooseMenuAction(action)); }
  // Runs the action through the host's action manager whatever its state, as a shortcut would.
  static void Perform(ActionID action) {
    InterfacePtr<IActionManager> actions = Actions();
    ASSERT_TRUE(actions);
    actions->PerformAction(action);
  }
  // The menu's items from the resource file with the given run-time items, in position order.
  static std::vector<std::string> MenuWith(std::vector<std::string> items) {
    for (const char* fixed : {"3.0 0x149705 Content Language...", "4.0 0x149708 Clear Cache",
                              "6.0 0x149710 Change Password...", "7.0 0x149711 Settings",
                              "8.0 0x149703 About Folionet..."})
      items.push_back(fixed);
    std::stable_sort(items.begin(), items.end(), [](const std::string& a, const std::string& b) {
      return std::stod(a) < std::stod(b);
    });
    return items;
  }

  // The log-in dialog offers the loopback server as its first host.
  void OfferServer() { WriteConfigValue(PMString("WebHosts"), PMString(server->Url().c_str())); }

  static void AnswerLogIn(const std::string& user, const std::string& password) {
    host::QueueAnswer("dialog", host::ui::DialogAction("set", kLogInUserWidgetID, user));
    host::QueueAnswer("dialog", host::ui::DialogAction("set", kLogInPasswordWidgetID, password));
    host::QueueAnswer("dialog", host::ui::DialogAction("choose", kLogInServerWidgetID, "1"));
    host::QueueAnswer("dialog", "ok");
  }

  static std::vector<std::string> DialogLines(size_t from) {
    std::vector<std::string> lines;
    const auto& entries = host::GetJournal().Entries();
    for (size_t i = from; i < entries.size(); ++i)
      if (entries[i].kind == host::JournalKind::kDialog) lines.push_back(entries[i].Line());
    return lines;
  }
};

TEST_F(SessionTest, LogInWritesTheSessionInOrderKeepsNoPasswordAndRebuildsTheMenu) {
  StartLoggedOut();
  SetLoggedOutMenu();
  OfferServer();
  AnswerLogIn("demo", "demo-password");
  const size_t from = JournalSize();
  Choose(kMTLogInActionID);

  const std::string url = server->Url();
  EXPECT_EQ(Get("Username"), "demo");
  EXPECT_EQ(Get("URL"), url.back() == '/' ? url : url + "/");
  EXPECT_EQ(Get("Password"), "");  // never kept
  EXPECT_FALSE(Get("CookiesCollection").empty());
  EXPECT_FALSE(Get("LanguageIndex").empty());
  EXPECT_EQ(OptionWrites(from),
            (std::vector<std::string>{"ServerHost", "CookiesCollection", "Username", "URL", "LanguageIndex"}));
  EXPECT_EQ(Alerts(from), std::vector<std::string>{"information 0x149700kMTMenuEvents4StringKey"});
  // The server-host item names the server by its URL, not by its cache folder.
  EXPECT_EQ(PopupMenu(), MenuWith({"1.0 0x149712 " + Get("URL"), "2.0 0x149707 Log Off demo"}));
  // The server now knows the session: a tree loads with the log-in's cookie.
  InterfacePtr<IProjectTVDataModel> model(Model());
  Serve("after-login", Item("after-login"));
  model->SetRoot(PMString("after-login"), kFalse, kFalse, kProjectTreeKind);
  EXPECT_EQ(GetTreeRootId(ItemTree::kProjectTree), PMString("after-login"));
  // The browsers are rebuilt from their settings items; the panels of later commands are
  // refreshed through their reloads.
  EXPECT_EQ(Str(GetTreeRootId(ItemTree::kLibraryBrowser)), "library");
  EXPECT_EQ(Str(GetTreeRootId(ItemTree::kContentItems)), "content");
  EXPECT_EQ(Str(GetTreeRootId(ItemTree::kExtensionBrowser)), "extensions");
  EXPECT_EQ(Str(GetTreeRootId(ItemTree::kImageViewer)), "media");
  // The review panel's update button follows its tree: nothing is selected there, so it is off.
  IControlView* update = host::ui::FindWidget(host::ui::GetPanel(kReviewPanelWidgetID), kReviewUpdateButtonWidgetID);
  ASSERT_TRUE(update);
  EXPECT_FALSE(update->IsEnabled());
}

// A log in whose default-language question went unanswered: the log in stands, the language
// stays as it was (not language 0), and why is told after the log in's own alert.
TEST_F(SessionTest, ALogInWhoseDefaultLanguageWentUnansweredKeepsTheLanguageAndSaysWhy) {
  for (const Unanswered& c : UnansweredWays("GetUserDefaultLanguage")) {
    SCOPED_TRACE(c.what);
    StartLoggedOut();
    SetLoggedOutMenu();
    SetOption("LanguageIndex", "1");
    OfferServer();
    AnswerLogIn("demo", "demo-password");
    server->Script(c.script);
    const size_t from = JournalSize();
    Choose(kMTLogInActionID);
    EXPECT_EQ(Get("Username"), "demo");
    EXPECT_EQ(Get("LanguageIndex"), "1");
    EXPECT_EQ(OptionWrites(from), (std::vector<std::string>{"ServerHost", "CookiesCollection", "Username", "URL"}));
    EXPECT_EQ(AlertKeys(from), (std::vector<std::string>{"information kMTMenuEvents4StringKey", c.told}));
  }
}

// The calls of a log in and of the panels it fills are bounded together by config.ini's
// "MaxActionSeconds": with every call answered slowly, the log in stops once the bound is passed,
// makes no call after it, and ends with one error naming the calls not made.
TEST_F(SessionTest, ALogInWhoseCallsPassTheTimeBoundStopsAndNamesWhatWasNotDone) {
  StartLoggedOut();
  SetLoggedOutMenu();
  OfferServer();
  WriteConfigValue(PMString("MaxActionSeconds"), PMString("2"));
  server->Script(R"({"op": "*", "times": -1, "delay": 0.8})");
  AnswerLogIn("demo", "demo-password");
  const size_t from = JournalSize();
  Choose(kMTLogInActionID);
  const std::vector<std::string> alerts = Alerts(from);
  ASSERT_FALSE(alerts.empty());
  const std::string& last = alerts.back();
  EXPECT_EQ(last.rfind("error The log in stopped: the server took more than 2 s in all to answer its calls "
                       "(MaxActionSeconds in config.ini). Not done: ", 0),
            0u)
      << last;
  EXPECT_EQ(std::count(alerts.begin(), alerts.end(), last), 1);
  // The log in itself was answered in time; of the calls after it, at most the one the bound cut
  // reached the server.
  EXPECT_EQ(Get("Username"), "demo");
  const qvtest::Json requests = server->Requests();
  std::string calls;
  size_t count = 0;
  for (const qvtest::Json& r : requests.AsArray())
    if (r["kind"].AsString() != "file") {
      ++count;
      calls += r["op"].AsString() + " ";
    }
  EXPECT_LE(count, 4u) << calls;
  EXPECT_EQ(host::QueuedAnswers(), 0u);
}

TEST_F(SessionTest, ARefusedLogInAlertsAndShowsTheDialogAgainUntilCancelled) {
  StartLoggedOut();
  SetLoggedOutMenu();
  OfferServer();
  const std::vector<std::string> menuBefore = PopupMenu();
  AnswerLogIn("demo", "wrong");
  host::QueueAnswer("dialog", "cancel");
  const size_t from = JournalSize();
  EXPECT_FALSE(LogInToServer());
  EXPECT_EQ(Alerts(from), std::vector<std::string>{"error 0x149700kLoginFailedStringKey"});
  EXPECT_EQ(Get("Username"), "");
  EXPECT_FALSE(Get("ServerHost").empty());  // written before the server was asked
  EXPECT_EQ(PopupMenu(), menuBefore);
}

// A server nobody listens at did not refuse the log in: the alert says that no connection could
// be made; a log in whose connection dropped, or whose reply was no SOAP, says that the server did
// not answer; a server that answers and refuses keeps the refusal's text.
TEST_F(SessionTest, ALogInThatReachesNoServerSaysSoRatherThanRefused) {
  StartLoggedOut();
  const std::string closed = qvtest::ClosedLoopbackUrl();
  ASSERT_FALSE(closed.empty());
  const struct {
    std::string server;
    std::string script;  // "" none
    const char* alert;
  } cases[] = {{closed, "", "error 0x149700kServerNotReachedStringKey"},
               {server->Url(), R"({"op": "LogIn", "drop": true})", "error 0x149700kServerUnansweredStringKey"},
               {server->Url(), R"({"op": "LogIn", "http_status": 502})", "error 0x149700kServerUnansweredStringKey"},
               {server->Url(), "", "error 0x149700kLoginFailedStringKey"}};
  for (const auto& c : cases) {
    if (!c.script.empty()) server->Script(c.script);
    WriteConfigValue(PMString("WebHosts"), PMString(c.server.c_str()));
    AnswerLogIn("demo", "wrong");
    host::QueueAnswer("dialog", "cancel");
    const size_t from = JournalSize();
    EXPECT_FALSE(LogInToServer());
    EXPECT_EQ(Alerts(from), std::vector<std::string>{c.alert}) << c.server;
    EXPECT_EQ(Get("Username"), "");
  }
}

// A server that takes the connection and never answers is not said to have refused the log in:
// the alert says that it did not answer within the time allowed. While the log in waits, the wait
// cursor is held and a bar without a cancel button names the server waited for; both go when it
// ends.
TEST_F(SessionTest, ALogInToAServerThatNeverAnswersShowsTheWaitAndSaysItDidNotAnswerInTime) {
  StartLoggedOut();
  std::atomic<bool> waitCursorHeld{false};
  std::atomic<size_t> journalWhileWaiting{0};
  // Taken on the server's thread as the connection arrives, while the log in waits for its answer.
  qvtest::SilentLoopbackServer silent([&] {
    waitCursorHeld = host::ui::WaitCursorHeld();
    journalWhileWaiting = JournalSize();
  });
  const std::string url = silent.Url();
  ASSERT_FALSE(url.empty());
  WriteConfigValue(PMString("WebHosts"), PMString(url.c_str()));
  ServiceCallLimits limits;
  limits.receiveSeconds = 1;
  limits.callSeconds = 3;
  GetServiceClient(PMString(), 0, PMString(), PMString(), PMString())->SetCallLimits(limits);
  AnswerLogIn("demo", "demo-password");
  host::QueueAnswer("dialog", "cancel");
  const size_t from = JournalSize();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(LogInToServer());
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_EQ(Alerts(from), std::vector<std::string>{"error 0x149700kServerDidNotAnswerStringKey"});
  EXPECT_EQ(Get("Username"), "");
  ASSERT_EQ(silent.Accepted(), 1);
  EXPECT_TRUE(waitCursorHeld);
  EXPECT_FALSE(host::ui::WaitCursorHeld());
  // What the user saw while waiting: the bar open with its one task, not yet closed.
  const size_t waiting = journalWhileWaiting;
  ASSERT_GT(waiting, from);
  std::vector<std::string> bar;
  for (size_t i = from; i < host::GetJournal().Size(); ++i) {
    const host::JournalEntry& entry = host::GetJournal().Entries()[i];
    if (entry.kind != host::JournalKind::kDialog || entry.what.rfind("progress", 0) != 0) continue;
    bar.push_back((i < waiting ? "while waiting: " : "after: ") + entry.Line());
  }
  ASSERT_EQ(bar.size(), 3u) << ::testing::PrintToString(bar);
  EXPECT_NE(bar[0].find("while waiting: "), std::string::npos) << bar[0];
  EXPECT_NE(bar[0].find("0x149700kMTLogInDialogTitleKey"), std::string::npos) << bar[0];
  EXPECT_NE(bar[0].find("no cancel button"), std::string::npos) << bar[0];
  EXPECT_NE(bar[1].find("while waiting: "), std::string::npos) << bar[1];
  EXPECT_NE(bar[1].find("Waiting for the answer of " + url), std::string::npos) << bar[1];
  EXPECT_NE(bar[2].find("after: "), std::string::npos) << bar[2];
  EXPECT_NE(bar[2].find("progress end"), std::string::npos) << bar[2];
  // The client gave up the connection it waited on.
  EXPECT_TRUE(qvtest::WaitUntil([&] { return silent.ClosedByClient() == 1; }));
}

// A log in that waits on a silent server longer than a few seconds shows a bar the user can
// cancel inside the log in's own; the cancel ends the wait at once, and the alert says that the
// user stopped waiting, not that the server refused or could not be reached.
TEST_F(SessionTest, ALogInTheUserStopsWaitingForEndsAtOnceAndSaysSo) {
  StartLoggedOut();
  SetCallWaiting(ServerWaitBar());
  struct Unset {
    ~Unset() { SetCallWaiting(nullptr); }
  } unset;
  qvtest::SilentLoopbackServer silent;
  const std::string url = silent.Url();
  ASSERT_FALSE(url.empty());
  WriteConfigValue(PMString("WebHosts"), PMString(url.c_str()));
  AnswerLogIn("demo", "demo-password");
  host::QueueAnswer("progress", "1");
  host::QueueAnswer("dialog", "cancel");
  const size_t from = JournalSize();
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(LogInToServer());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_EQ(host::QueuedAnswers(), 0u);
  EXPECT_EQ(Alerts(from), std::vector<std::string>{"error 0x149700kLogInCancelledStringKey"});
  EXPECT_EQ(Get("Username"), "");
  std::vector<std::string> bars;
  for (const std::string& line : DialogLines(from))
    if (line.find("0x149700kWaitingForServerStringKey") != std::string::npos) bars.push_back(line);
  ASSERT_FALSE(bars.empty());
  EXPECT_NE(bars[0].find("level 1"), std::string::npos) << bars[0];
  EXPECT_TRUE(qvtest::WaitUntil([&] { return silent.ClosedByClient() == 1; }));
}

TEST_F(SessionTest, TheLogInDialogRefusesOkUntilUserPasswordAndServerAreGiven) {
  StartLoggedOut();
  OfferServer();
  for (const std::string& answer :
       {std::string("ok"), host::ui::DialogAction("set", kLogInUserWidgetID, "demo"), std::string("ok"),
        host::ui::DialogAction("set", kLogInPasswordWidgetID, "secret"), std::string("ok"), std::string("cancel")})
    host::QueueAnswer("dialog", answer);
  const size_t from = JournalSize();
  EXPECT_FALSE(LogInToServer());
  std::string kept;
  for (const std::string& line : DialogLines(from))
    if (line.find("kept open") != std::string::npos) kept += line.substr(line.find("focus")) + ";";
  EXPECT_EQ(kept, host::ui::DialogAction("focus", kLogInUserWidgetID) + ";" +
                      host::ui::DialogAction("focus", kLogInPasswordWidgetID) + ";" +
                      host::ui::DialogAction("focus", kLogInServerWidgetID) + ";");
}

TEST_F(SessionTest, LogOffResetsTheSessionInOrderEmptiesTheTreesAndRebuildsTheMenu) {
  SetLoggedInMenu();
  InterfacePtr<IProjectTVDataModel> model(Model());
  Serve("r", Item("r"));
  model->SetRoot(PMString("r"), kFalse, kFalse, kProjectTreeKind);
  SetOption("cpItemID", "kept");
  host::QueueAnswer("alert", "No");
  EXPECT_FALSE(LogOffFromServer());
  EXPECT_EQ(Get("Username"), "demo");

  host::QueueAnswer("alert", "Yes");
  const size_t from = JournalSize();
  EXPECT_TRUE(LogOffFromServer());
  EXPECT_EQ(OptionWrites(from),
            (std::vector<std::string>{"Username", "SelectedItemID", "SelectedMaster", "ProjectItemID", "LanguageIndex",
                                      "fromLibraryBrowser", "fromWorkBox", "dragItemId", "ClearMediaPanel",
                                      "cpCommand", "cpID", "CookiesCollection"}));
  EXPECT_EQ(Get("Username"), "");
  EXPECT_EQ(Get("cpItemID"), "kept");
  EXPECT_TRUE(GetTreeRootId(ItemTree::kProjectTree).IsEmpty());
  EXPECT_EQ(PopupMenu(), MenuWith({"2.0 0x149706 Log In..."}));
}

TEST_F(SessionTest, LogOffClearsTheUserEvenWhenTheServerCannotBeReached) {
  SetOption("URL", "http://127.0.0.1:1/");
  host::QueueAnswer("alert", "Yes");
  EXPECT_TRUE(LogOffFromServer());
  EXPECT_EQ(Get("Username"), "");
  EXPECT_EQ(Get("LanguageIndex"), "0");
}

TEST_F(SessionTest, TheTypedServerBecomesTheUrlAndTheServerHost) {
  struct Case {
    const char* typed;
    const char* url;
    const char* host;
  } const cases[] = {
      {"Content.Example.com:8080/quorvane", "http://Content.Example.com:8080/quorvane/", "content.example.com_8080"},
      {"https://Secure.example.com/", "https://Secure.example.com/", "secure.example.com"},
      {"HTTPS://host.example.com", "HTTPS://host.example.com/", "host.example.com"},
      {"localhost", "http://localhost/", "localhost"},
      {"http://h.example.com/path/", "http://h.example.com/path/", "h.example.com"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(Str(LogInUrl(PMString(c.typed))), c.url);
    EXPECT_EQ(Str(LogInServerHost(PMString(c.typed))), c.host);
  }
}

// The server host names the server's cache folder: two servers never share one, and every name is
// one plain folder name.
TEST_F(SessionTest, EveryServerGetsACacheFolderOfItsOwn) {
  const struct {
    const char* typed;
    const char* host;
  } cases[] = {
      {"127.0.0.1:44085", "127.0.0.1_44085"},
      {"127.0.0.14:4085", "127.0.0.14_4085"},
      {"http://127.0.0.1:44085/", "127.0.0.1_44085"},
      {"HTTP://Host.Example.com:80/x", "host.example.com_80"},
      {"host.example.com", "host.example.com"},
      {"host.example.com:", "host.example.com_"},
      {"a_b:1", "a%5Fb_1"},
      {"a:b_1", "a_b%5F1"},
      {"a:1:2", "a_1%3A2"},
      {"a:12", "a_12"},
      {"a%5Fb:1", "a%255fb_1"},  // lower-cased first
  };
  std::set<std::string> seen;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const PMString host = LogInServerHost(PMString(c.typed));
    EXPECT_EQ(Str(host), c.host);
    EXPECT_TRUE(downloads::IsSafePathComponent(host));
    seen.insert(Str(host));
  }
  // "127.0.0.1:44085" and its spelling with the scheme are one server; every other text is another.
  EXPECT_EQ(seen.size(), std::size(cases) - 1);
}

// A server typed with its scheme in capitals is the same server: the log in goes through and the
// session's cache folder keeps host and port apart.
TEST_F(SessionTest, TheSchemeOfTheServerIsReadWithoutRegardToCase) {
  StartLoggedOut();
  SetLoggedOutMenu();
  const std::string url = server->Url();
  ASSERT_EQ(url.rfind("http://", 0), 0u);
  const std::string typed = "HTTP://" + url.substr(7);
  WriteConfigValue(PMString("WebHosts"), PMString(typed.c_str()));
  AnswerLogIn("demo", "demo-password");
  const size_t from = JournalSize();
  Choose(kMTLogInActionID);
  EXPECT_EQ(Alerts(from), std::vector<std::string>{"information 0x149700kMTMenuEvents4StringKey"});
  EXPECT_EQ(Get("Username"), "demo");
  EXPECT_EQ(Get("ServerHost"), "127.0.0.1_" + std::to_string(server->port()));
}

TEST_F(SessionTest, MenuActionsNeedASessionAndTheResolutionItemFollowsTheOption) {
  InterfacePtr<IActionComponent> component(UtilsBoss::QueryUtils<IActionComponent>());
  ASSERT_TRUE(component);
  auto states = [&] {
    ActionStateList list;
    for (uint32 id = 0x149703; id <= 0x149712; ++id) list.push_back({ActionID(id), 1});
    component->UpdateActionStates(&list);
    std::string enabled;
    for (const ActionState& state : list) enabled += state.state ? '1' : '0';
    return enabled;
  };
  // 0x149705 language, 0x149708 cache, 0x14970A/B resolutions, 0x149710 change password.
  EXPECT_EQ(states(), "1111111111111111");
  StartLoggedOut();
  EXPECT_EQ(states(), "1101101001111011");
  component->UpdateActionStates(nullptr);

  // The host asks the component: logged out, the menu refuses the session-bound items.
  InterfacePtr<IActionManager> actions = Actions();
  ShowUseHighResMenuItem();
  EXPECT_FALSE(actions->IsActionEnabled(kMTUseHighResActionID));
  EXPECT_FALSE(actions->IsActionEnabled(kMTLanguageActionID));
  EXPECT_TRUE(actions->IsActionEnabled(kMTSettingsActionID));
  EXPECT_FALSE(host::ChooseMenuAction(kMTUseHighResActionID));
  const std::vector<std::string> refused = host::TakeFailures();
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_NE(refused[0].find("disabled"), std::string::npos) << refused[0];
  Perform(kMTUseHighResActionID);  // logged out, even without the menu: nothing
  EXPECT_NE(Get("UseHighRes"), "true");

  SetOption("Username", "demo");
  Choose(kMTUseHighResActionID);
  EXPECT_EQ(Get("UseHighRes"), "true");
  EXPECT_EQ(PopupMenu(), MenuWith({"5.0 0x14970B Use Low Resolution"}));
  Choose(kMTUseLowResActionID);
  EXPECT_EQ(Get("UseHighRes"), "false");
  EXPECT_EQ(PopupMenu(), MenuWith({"5.0 0x14970A Use High Resolution"}));

  // The server-host item is registered with nothing serving it: choosing it does nothing.
  SetOption("URL", "https://content.example.com/");
  SetLoggedInMenu();
  const size_t from = JournalSize();
  Choose(kMTServerHostActionID);
  size_t effects = 0;
  const auto& entries = host::GetJournal().Entries();
  for (size_t i = from; i < entries.size(); ++i) effects += entries[i].kind != host::JournalKind::kMenu;
  EXPECT_EQ(effects, 0u);
}

TEST_F(SessionTest, ChangePasswordOpensOnlyWebAddresses) {
  struct Case {
    const char* url;
    const char* opened;  // "" for nothing
  } const cases[] = {
      {"http://h.example.com/", "http://h.example.com/quorvane/login/changepassword.aspx"},
      {"HTTPS://h.example.com/", "HTTPS://h.example.com/quorvane/login/changepassword.aspx"},
      {"file:///etc/", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    host::ClearOpenedDocuments();
    SetOption("URL", c.url);
    Choose(kMTChangePasswordActionID);
    if (*c.opened) {
      ASSERT_EQ(host::OpenedDocuments().size(), 1u);
      EXPECT_EQ(Str(host::OpenedDocuments()[0].target), c.opened);
      EXPECT_EQ(host::OpenedDocuments()[0].showCommand, 5);
    } else {
      EXPECT_TRUE(host::OpenedDocuments().empty());
    }
  }
}

TEST_F(SessionTest, ClearingTheCacheDeletesOnlyAPlainHostFolderInsideTheProjectFolder) {
  const fs::path root = FileRootPath();
  const fs::path project = root / "project";
  struct Case {
    const char* serverHost;
    bool deleted;
  } const cases[] = {
      {"127.0.0.1", true}, {"", false},        {".", false},    {"..", false},  {"../outside", false},
      {"a/b", false},      {"a\\b", false},    {"c:", false},   {"missing-host", true},
  };
  SetOption("ProjectFolder", project.string().c_str());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.serverHost);
    fs::create_directories(project / "127.0.0.1" / "Flags");
    fs::create_directories(root / "outside");
    std::ofstream(project / "keep.txt") << "x";
    std::ofstream(root / "outside" / "keep.txt") << "x";
    std::ofstream(project / "127.0.0.1" / "Flags" / "de.png") << "x";
    SetOption("ServerHost", c.serverHost);
    if (c.deleted) host::QueueAnswer("alert", "OK");
    const size_t from = JournalSize();
    ClearCache();
    EXPECT_TRUE(fs::exists(project / "keep.txt"));
    EXPECT_TRUE(fs::exists(root / "outside" / "keep.txt"));
    if (c.deleted) {
      EXPECT_EQ(Alerts(from).back(), "information 0x149700kMTClearCacheSuccessfullLabelKey");
      EXPECT_EQ(fs::exists(project / "127.0.0.1"), std::string(c.serverHost) != "127.0.0.1");
    } else {
      EXPECT_EQ(Alerts(from), std::vector<std::string>{"error 0x149700kMTClearCacheUnSuccessfullLabelKey"});
      EXPECT_TRUE(fs::exists(project / "127.0.0.1" / "Flags" / "de.png"));
    }
  }
}

TEST_F(SessionTest, AnOpenDocumentBlocksTheCacheClearingWithoutAQuestion) {
  const fs::path project = fs::path(FileRootPath()) / "project";
  fs::create_directories(project / "127.0.0.1");
  SetOption("ProjectFolder", project.string().c_str());
  ASSERT_TRUE(host::NewTestDocument(PMString("open.indd")).document.IsValid());
  const size_t from = JournalSize();
  Choose(kMTClearCacheActionID);
  EXPECT_EQ(Alerts(from), std::vector<std::string>{"error 0x149700kMTMenuEvents5StringKey"});
  EXPECT_TRUE(fs::exists(project / "127.0.0.1"));
  // Logged out, the menu item is disabled and the action, run anyway, does nothing at all.
  StartLoggedOut();
  InterfacePtr<IActionManager> actions = Actions();
  EXPECT_FALSE(actions->IsActionEnabled(kMTClearCacheActionID));
  const size_t later = JournalSize();
  Perform(kMTClearCacheActionID);
  EXPECT_TRUE(Alerts(later).empty());
}

TEST_F(SessionTest, CancellingTheCacheQuestionDeletesNothing) {
  const fs::path project = fs::path(FileRootPath()) / "project";
  fs::create_directories(project / "127.0.0.1");
  SetOption("ProjectFolder", project.string().c_str());
  host::QueueAnswer("alert", "Cancel");
  ClearCache();
  EXPECT_TRUE(fs::exists(project / "127.0.0.1"));
}

TEST_F(SessionTest, ChoosingALanguageStoresItsIndexAndShowsItsName) {
  const PMString expected = GetPanelServiceClient()->GetLanguageByIndex(1).value();
  ASSERT_FALSE(expected.IsEmpty());
  IControlView* name = host::ui::FindWidget(host::ui::GetPanel(kMainPanelWidgetID), kLanguageNameWidgetID);
  ASSERT_TRUE(name);
  host::QueueAnswer("dialog", "cancel");
  EXPECT_FALSE(SelectLanguage());
  EXPECT_EQ(Get("LanguageIndex"), "0");

  // Without the server's list of languages there is nothing to choose: the cause is told and no
  // dialog of an empty list is shown.
  server->Script(R"({"op": "GetLanguageAsString", "drop": true})");
  const size_t from = JournalSize();
  EXPECT_FALSE(SelectLanguage());
  EXPECT_EQ(Alerts(from), std::vector<std::string>{"error 0x149700kServerUnansweredStringKey"});
  EXPECT_EQ(Get("LanguageIndex"), "0");

  host::QueueAnswer("dialog", host::ui::DialogAction("choose", kLanguageListWidgetID, "1"));
  host::QueueAnswer("dialog", "ok");
  EXPECT_TRUE(SelectLanguage());
  EXPECT_EQ(Get("LanguageIndex"), "1");
  InterfacePtr<ITextControlData> text(name, kTextControlDataIID);
  EXPECT_EQ(text->GetString(), expected);
  // The flag of that language, downloaded into the cache, is the picture the panel shows.
  IControlView* flag = host::ui::FindWidget(host::ui::GetPanel(kMainPanelWidgetID), kLanguageFlagWidgetID);
  InterfacePtr<IPictureData> picture(flag, kPictureDataIID);
  ASSERT_TRUE(picture);
  const std::string shown = Str(FileUtils::SysFileToPMString(picture->GetPictureFile()));
  EXPECT_NE(shown.find("Flags"), std::string::npos) << shown;
  EXPECT_TRUE(fs::is_regular_file(shown)) << shown;
  EXPECT_EQ(Str(FileUtils::SysFileToPMString(picture->GetPictureFile())),
            Str(GetPanelServiceClient()->DownloadCountryFlag().value()));
}

// The language's flag or name whose read went unanswered stays as it was, not blanked, and why is
// told once; the other of the two follows the language shown.
TEST_F(SessionTest, AnUnansweredFlagOrNameReadKeepsWhatThePanelShowedAndIsTold) {
  IControlView* flag = host::ui::FindWidget(host::ui::GetPanel(kMainPanelWidgetID), kLanguageFlagWidgetID);
  InterfacePtr<IPictureData> picture(flag, kPictureDataIID);
  InterfacePtr<ITextControlData> name(host::ui::FindWidget(host::ui::GetPanel(kMainPanelWidgetID), kLanguageNameWidgetID),
                                      kTextControlDataIID);
  ASSERT_TRUE(picture && name);
  const auto shownFlag = [&] { return Str(FileUtils::SysFileToPMString(picture->GetPictureFile())); };
  for (const char* op : {"DownloadCountryFlag", "GetLanguageByIndex"}) {
    for (const Unanswered& c : UnansweredWays(op)) {
      SCOPED_TRACE(std::string(op) + " " + c.what);
      ShowLanguageFlagAndName(1);
      const std::string flagBefore = shownFlag();
      const std::string nameBefore = Str(name->GetString());
      ASSERT_FALSE(flagBefore.empty());
      ASSERT_FALSE(nameBefore.empty());
      server->Script(c.script);
      const size_t from = JournalSize();
      ShowLanguageFlagAndName(1);
      EXPECT_EQ(shownFlag(), flagBefore);
      EXPECT_EQ(Str(name->GetString()), nameBefore);
      EXPECT_EQ(AlertKeys(from), One(c.told));
    }
  }
}

// The settings dialog edits config.ini; a host the web-host dialog refuses keeps that dialog open.
TEST_F(SessionTest, SettingsKeepAnInvalidHostOpenAndWriteTheFolderAndHostsOnOk) {
  WriteConfigValue(PMString("ProjectFolder"), PMString("/old"));
  WriteConfigValue(PMString("WebHosts"), PMString("a.example.com"));
  host::QueueAnswer("dialog", "cancel");
  Choose(kMTSettingsActionID);
  EXPECT_EQ(Str(ReadConfigValue(PMString("ProjectFolder"))), "/old");

  const std::string folder = FileRootPath() + "/projects";
  for (const std::string& answer : std::vector<std::string>{host::ui::DialogAction("press", kAddHostButtonWidgetID), host::ui::DialogAction("set", kEntryTextWidgetID, "not a host!"), "ok", host::ui::DialogAction("set", kEntryTextWidgetID, "b.example.com"),
                                   "ok", host::ui::DialogAction("set", kProjectFolderTextWidgetID, folder), "ok"})
    host::QueueAnswer("dialog", answer);
  const size_t from = JournalSize();
  Choose(kMTSettingsActionID);
  EXPECT_EQ(Alerts(from), std::vector<std::string>{"warning 0x149700kMTDomainNotValidLabelKey"});
  std::string kept;
  for (const auto& entry : host::GetJournal().Entries())
    if (entry.kind == host::JournalKind::kDialog && entry.Line().find("kept open") != std::string::npos) kept += "kept;";
  EXPECT_EQ(kept, "kept;");
  EXPECT_EQ(Str(ReadConfigValue(PMString("WebHosts"))), "a.example.com|b.example.com");
  EXPECT_EQ(Str(ReadConfigValue(PMString("ProjectFolder"))), folder);
  EXPECT_EQ(Get("ProjectFolder"), folder);
}

// A web host kept with a user name and password, typed into config.ini by hand or left by an
// older version, is listed and written back without them.
TEST_F(SessionTest, SettingsWriteTheWebHostsWithoutUserNameAndPassword) {
  WriteConfigValue(PMString("WebHosts"), PMString("http://user:secret@a.example.com:8080/|HTTPS://x@b.example.com|c.example.com"));
  host::QueueAnswer("dialog", host::ui::DialogAction("set", kProjectFolderTextWidgetID, FileRootPath() + "/projects"));
  host::QueueAnswer("dialog", "ok");
  Choose(kMTSettingsActionID);
  EXPECT_EQ(Str(ReadConfigValue(PMString("WebHosts"))), "http://a.example.com:8080/|HTTPS://b.example.com|c.example.com");
}

TEST_F(SessionTest, TheAboutBoxNamesTheProductAndVersion) {
  host::QueueAnswer("alert", "OK");
  const size_t from = JournalSize();
  Choose(kMTAboutActionID);
  EXPECT_EQ(Alerts(from), std::vector<std::string>{"modal Folionet version 1.0"});
}

TEST_F(SessionTest, AParameterisedTextThatDoesNotFitItsParametersFallsBackToTheKey) {
  EXPECT_EQ(Str(FormatTranslated("0x149700kMTLogOffParameterizedMenuKey", {PMString("ann")})), "Log Off ann");
  EXPECT_EQ(Str(FormatTranslated("0x149700kMTLogOffMenuKey", {PMString("ann")})), "0x149700kMTLogOffMenuKey ann");
  EXPECT_EQ(Str(FormatTranslated("0x149700kMTAboutBoxStringKey", {PMString("one")})),
            "0x149700kMTAboutBoxStringKey one");
}

}  // namespace
