// The host shell end to end: the built shell loads the built plug-in and plays the demo script.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ContentServer.h"
#include "plugin_frame/FolionetID.h"
#include "tests/FailureConditions.h"

namespace {

struct ShellRun {
  int exitCode = -1;
  std::string output;
};

class HostShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "host-shell-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    fRoot = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(fRoot, ignored);
  }

  ShellRun Shell(const std::string& plugin, const std::string& script) {
    return Command(std::string(QV_BINARY_DIR) + "/tools/host-shell/host-shell --plugin '" + plugin + "' --root '" +
                   fRoot + "' --script '" + script + "' 2>&1");
  }
  // The host shell with the plug-in linked in and its publishing verbs.
  ShellRun PublishShell(const std::string& script) {
    return Command(std::string(QV_BINARY_DIR) + "/plugin/publish-shell --root '" + fRoot + "' --script '" + script +
                   "' 2>&1");
  }
  ShellRun Command(const std::string& command) {
    ShellRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t read = 0;
    while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, read);
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
  }
  std::string Script(const std::string& content) {
    std::string path = fRoot + "-script.txt";
    std::ofstream(path) << content;
    fScripts.push_back(path);
    return path;
  }
  ~HostShellTest() override {
    for (const std::string& path : fScripts) std::remove(path.c_str());
  }

  const std::string fPlugin = std::string(QV_BINARY_DIR) + "/plugin/libfolionet.so";
  std::string fRoot;
  std::vector<std::string> fScripts;
};

TEST_F(HostShellTest, DemoShowsTheRegisteredPlugInAfterStartUp) {
  ShellRun run = Shell(fPlugin, std::string(QV_SOURCE_DIR) + "/tools/host-shell/demo.txt");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::string& out = run.output;
  // Every row of the implementation table, the last row first.
  const size_t rows = sizeof kFolionetImplementationIDs / sizeof kFolionetImplementationIDs[0];
  EXPECT_EQ(out.rfind("plug-in 0x149700 \"Folionet\" loaded: " + std::to_string(rows) +
                          " implementations registered\n"
                          "start-up services started\n",
                      0),
            0u)
      << out;
  // Each by the class name the implementation table gives, its id beside it.
  static const char* const kNames[] = {
#define QV_IMPLEMENTATION(Class, id, persistence, boss, interface) #Class,
#include "plugin_frame/Implementations.def"
#undef QV_IMPLEMENTATION
  };
  ASSERT_EQ(sizeof kNames / sizeof kNames[0], rows);
  std::string received;
  for (size_t i = rows; i-- > rows - 3;) {
    char id[16];
    std::snprintf(id, sizeof id, " (0x%X)\n", static_cast<unsigned>(kFolionetImplementationIDs[i].Get()));
    received += std::string("  ") + kNames[i] + id;
  }
  EXPECT_NE(out.find("> show registrations\n" + std::to_string(rows) +
                     " implementations of plug-in 0x149700, in the order the host received them:\n" + received),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("  MTButtonObserver (0x149701)\n  MTActionComponent (0x149700)\n> show options\n"),
            std::string::npos)
      << out;
  size_t persistent = 0;
  for (size_t at = out.find("  persistent"); at != std::string::npos; at = out.find("  persistent", at + 1)) ++persistent;
  EXPECT_EQ(persistent, 5u);

  // The options the workspace keeps: the password and the session's cookies are not among them.
  EXPECT_NE(out.find("17 options:\n  ClearMediaPanel = \"true\"\n  LanguageIndex = \"0\"\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("  ProjectFolder = \"<root>/CachedData/InDesignProjects\"\n"), std::string::npos) << out;
  EXPECT_NE(out.find("  UseHighRes = \"false\"\n"), std::string::npos) << out;

  // The resource file's menu after start-up: logged out, offering high resolution; the
  // session-bound items are disabled.
  EXPECT_NE(out.find("> show menu\nmenu \"Folionet\":\n"
                     "  2.0  action \"Log In...\" (0x149706)\n"
                     "  3.0  action \"Content Language...\" (0x149705)  disabled\n"
                     "  4.0  action \"Clear Cache\" (0x149708)  disabled\n"
                     "  5.0  action \"Use High Resolution\" (0x14970A)  disabled\n"
                     "  6.0  action \"Change Password...\" (0x149710)  disabled\n"
                     "  7.0  action \"Settings\" (0x149711)\n"
                     "  8.0  action \"About Folionet...\" (0x149703)\n> show config\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("> show config\n<root>/CachedData/InDesignFolionet/config.ini:\n  [IDFolionet]\n"
                     "  ProjectFolder=<root>/CachedData/InDesignProjects\n  WebHosts=localhost\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("> shut down\nshut-down services stopped\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("\"0x149700k"), std::string::npos) << out;
  EXPECT_TRUE(std::filesystem::is_directory(fRoot + "/CachedData/InDesignProjects"));
}

// A book file's page order is shown by what it means, for each order the pagination options know.
TEST_F(HostShellTest, ABooksPageOrderIsShownByItsMeaning) {
  const struct {
    int order;
    const char* shown;
  } orders[] = {{0, "continuing"}, {1, "on the next odd page"}, {2, "on the next even page"}};
  for (const auto& o : orders) {
    SCOPED_TRACE(o.order);
    const std::string book = fRoot + "/order.indb";
    std::ofstream(book) << "<HostBook version=\"1\" pageOrder=\"" << o.order
                        << "\" blankPage=\"false\" autoRepaginate=\"true\" repaginations=\"1\">"
                           "<Document file=\"" << fRoot << "/a.indd\"/></HostBook>";
    ShellRun run = Shell(fPlugin, Script("show book " + book + "\n"));
    EXPECT_NE(run.output.find("book <root>/order.indb: page order " + std::string(o.shown) +
                              ", repaginated automatically, 1 documents\n  <root>/a.indd\n"),
              std::string::npos)
        << run.output;
  }
}

TEST_F(HostShellTest, AnUnwritableRootShowsTheStartUpWarning) {
  std::string root = fRoot;
  fRoot = root + "/blocked";
  std::ofstream(fRoot) << "a file, not a folder";
  ShellRun run = Shell(fPlugin, Script("show options\n"));
  fRoot = root;
  EXPECT_NE(run.output.find("start-up services started\n  alert (warning): \"Folionet cannot find or create its "
                            "settings file config.ini. Check that its folder can be written to, then restart the "
                            "application.\"\n"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("  ProjectFolder = \"\"\n"), std::string::npos) << run.output;
}

// A write the shell makes for the user is said only when it was made: a config.ini that cannot be
// written leaves the log-in untried and says so.
TEST_F(HostShellTest, AWebHostThatCannotBeWrittenIsSaidAsSuch) {
  std::filesystem::create_directories(fRoot + "/CachedData/InDesignFolionet/config.ini");
  ShellRun run = Shell(fPlugin, Script("login http://127.0.0.1:9/ demo secret\nshow config\n"));
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("config.ini could not be written: WebHosts does not offer http://127.0.0.1:9/ "
                            "(<root>/CachedData/InDesignFolionet/config.ini)"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("WebHosts now offers"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("dialog open"), std::string::npos) << run.output;
}

// A short relative root is shown as <root> only where it starts a path, never inside a word.
TEST_F(HostShellTest, AShortRootIsReplacedOnlyAsAWholePath) {
  ShellRun run = Command("cd '" + fRoot + "' && " + std::string(QV_BINARY_DIR) +
                         "/tools/host-shell/host-shell --plugin '" + fPlugin + "' --root r --script '" +
                         Script("show options\nshow config\n") + "' 2>&1");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("  ProjectFolder = \"<root>/CachedData/InDesignProjects\"\n"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("> show config\n<root>/CachedData/InDesignFolionet/config.ini:\n  [IDFolionet]\n"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("<root>o"), std::string::npos) << run.output;  // "P<root>oject..."
}

TEST_F(HostShellTest, UnknownVerbStopsTheScriptWithAFailure) {
  ShellRun run = Shell(fPlugin, Script("show menu\nfly away\nshow options\n"));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find("host-shell: unknown verb \"fly away\""), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("> show options"), std::string::npos) << run.output;
}

TEST_F(HostShellTest, SettingsScriptRunsTheWebHostListAndPrintsIt) {
  ShellRun run = Shell(fPlugin, std::string(QV_SOURCE_DIR) + "/tools/host-shell/settings.txt");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::string& out = run.output;
  EXPECT_NE(out.find("  dialog open SettingsDialog (0x114) \"Settings\" | ProjectFolderText (0x149915) \"\"\n"), std::string::npos) << out;
  EXPECT_NE(out.find("  dialog open WebHostDialog (0x116) \"Add\" | EntryLabel (0x149717) \"Web server:\" | EntryText (0x149718) \"\" | "
                     "EntryHint (0x14991F) \"A host "
                     "name or IP address"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("StringKey)"), std::string::npos) << out;  // alerts show their text, not their key
  EXPECT_NE(out.find("  dialog kept open WebHostDialog (0x116) \"Add\" | focus EntryText (0x149718)\n"), std::string::npos) << out;
  EXPECT_NE(out.find("EntryText (0x149718) \"server-one\" | EntryHint (0x14991F)"), std::string::npos) << out;  // the edit preset
  EXPECT_NE(out.find("  alert (warning): \"This web server is already in the list.\"\n"),
            std::string::npos)
      << out;
  // The questions' icon by its kind, its number beside it.
  EXPECT_NE(out.find("; question icon (4); answered 2\n"), std::string::npos) << out;
  EXPECT_NE(out.find("; question icon (4); answered 1\n"), std::string::npos) << out;
  EXPECT_NE(out.find("  dialog close SettingsDialog (0x114) \"Settings\" | ok\n"), std::string::npos) << out;
  EXPECT_NE(out.find("  |   WebHostList (0x14991B) treeview list [server-1] selected []\n"), std::string::npos) << out;
  EXPECT_NE(out.find("  |     WebHostRow (0x149918) panel row web host 1 \"server-1\"\n"
                     "  |       WebHostRowText (0x149919) statictext \"server-1\"\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("  |   EditHostButton (0x14991E) button \"Edit\" disabled\n"), std::string::npos) << out;
  // Every text shows its English text; a key appears only after it, in parentheses.
  EXPECT_EQ(out.find("\"0x149700k"), std::string::npos) << out;
  EXPECT_EQ(out.find("host: "), std::string::npos) << out;  // no failure: every question was answered
}

TEST_F(HostShellTest, AnUnansweredDialogIsPrintedAsAFailure) {
  ShellRun run = Shell(fPlugin, Script("open dialog 278\n"));
  // The script runs to its end; the failure ends the shell with 1.
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("host-shell: 1 step of the script failed\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("  host: unanswered dialog: dialog WebHostDialog (0x116)"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("  dialog close WebHostDialog (0x116) | cancel\n"), std::string::npos) << run.output;
}

TEST_F(HostShellTest, TreeVerbsShowAPanelsTreeAndSelectARowByItsText) {
  // Nobody is logged in: each tree shows its root row reading "Refresh", with the unknown icon.
  const struct {
    const char* verb;
    const char* shown;
  } cases[] = {
      {"show tree MainPanel ProjectTree 2", "> show tree MainPanel ProjectTree 2\n  |   Refresh  [icon 300]\n"},
      {"select node MainPanel ProjectTree Refresh",
       "> select node MainPanel ProjectTree Refresh\n  |   Refresh  [icon 300]  (selected)\n"},
      {"select node MainPanel ProjectTree Not there", "> select node MainPanel ProjectTree Not there\nno row reads \"Not there\"\n"},
      {"right click MainPanel ProjectTree Not there", "> right click MainPanel ProjectTree Not there\nno row reads \"Not there\"\n"},
      {"show tree ContentBrowser ContentFieldsTree 1", "> show tree ContentBrowser ContentFieldsTree 1\n  | (no rows)\n"},
      {"show tree 0x123 ProjectTree 1", "> show tree 0x123 ProjectTree 1\nno tree ProjectTree (0x149709) in panel 0x123\n"},
  };
  std::string script;
  for (const auto& c : cases) script += std::string(c.verb) + "\n";
  ShellRun run = Shell(fPlugin, Script(script + "show tree MainPanel ProjectTree\n"));
  EXPECT_EQ(run.exitCode, 1) << run.output;
  for (const auto& c : cases) EXPECT_NE(run.output.find(c.shown), std::string::npos) << c.verb << "\n" << run.output;
  EXPECT_NE(run.output.find("host-shell: malformed verb \"show tree MainPanel ProjectTree\""), std::string::npos);
}

// A verb names a panel, a tree, a button or a dialog's field by its name or by its number, and
// the shell prints the name beside the number; a name the table lacks stops the script, saying
// so. A press shows its panel first, as the user opens a panel to press its button.
TEST_F(HostShellTest, VerbsTakeWidgetsByNameOrNumberAndPrintTheirNames) {
  ShellRun run = Shell(fPlugin, Script("press WorkBox WorkBoxOpenProjectButton\npress 0x149777 0x14977F\n"
                                       "show panel ImageViewer\nshow panel 0x14973D\n"
                                       "answer dialog set EntryText server-one\nanswer dialog set 0x149718 server-two\n"
                                       "answer dialog ok\nopen dialog 278\n"));
  EXPECT_EQ(run.exitCode, 1) << run.output;
  const std::string& out = run.output;
  const std::string disabled =
      "  host: the user cannot press widget WorkBoxOpenProjectButton (0x14977F): it is disabled\n";
  EXPECT_NE(out.find("> press WorkBox WorkBoxOpenProjectButton\n" + disabled + "> press 0x149777 0x14977F\n" +
                     disabled),
            std::string::npos)
      << out;
  const size_t byName = out.find("> show panel ImageViewer\n");
  const size_t byNumber = out.find("> show panel 0x14973D\n");
  ASSERT_NE(byName, std::string::npos) << out;
  ASSERT_NE(byNumber, std::string::npos) << out;
  const std::string panel = out.substr(out.find('\n', byName) + 1, byNumber - out.find('\n', byName) - 1);
  EXPECT_EQ(panel.rfind("  | ImageViewer (0x14973D) palette \"Images\"\n", 0), 0u) << panel;
  EXPECT_NE(panel.find("  |   ImageViewerTree (0x149744) treeview"), std::string::npos) << panel;
  EXPECT_NE(panel.find("  |   ImageViewerRefreshButton (0x14974D) button"), std::string::npos) << panel;
  EXPECT_EQ(out.compare(out.find('\n', byNumber) + 1, panel.size(), panel), 0) << out;
  // Both answers reach the dialog as the same field.
  EXPECT_NE(out.find("  dialog user WebHostDialog (0x116) \"set EntryText (0x149718) server-one\"\n"
                     "  dialog user WebHostDialog (0x116) \"set EntryText (0x149718) server-two\"\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("host-shell: 2 steps of the script failed\n"), std::string::npos) << out;

  const struct {
    const char* verb;
    const char* word;
  } unknown[] = {
      {"press WorkBox NoSuchButton", "NoSuchButton"},
      {"show tree Nowhere ProjectTree 1", "Nowhere"},
      {"select node MainPanel NoTree Refresh", "NoTree"},
      {"answer dialog set NoSuchField text", "NoSuchField"},
  };
  for (const auto& c : unknown) {
    SCOPED_TRACE(c.verb);
    run = Shell(fPlugin, Script(std::string(c.verb) + "\nshow menu\n"));
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find(std::string("host-shell: no widget is named \"") + c.word + "\" in \"" + c.verb + "\"\n"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("> show menu"), std::string::npos) << run.output;
  }
}

// "drag" drags a shown tree row onto the front layout: without a document or the row it says so;
// a verb without its point, or with a point that is no number, stops the script.
TEST_F(HostShellTest, TheDragVerbNeedsARowAPointAndADocument) {
  const struct {
    const char* verb;
    const char* shown;
  } cases[] = {
      {"drag MainPanel ProjectTree Refresh at 100 200.5", "no document is open\n"},
      {"drag MainPanel ProjectTree Not there at 1 2", "no row reads \"Not there\"\n"},
      {"drag 0x123 ProjectTree Refresh at 1 2", "no tree ProjectTree (0x149709) in panel 0x123\n"},
  };
  std::string script;
  for (const auto& c : cases) script += std::string(c.verb) + "\n";
  ShellRun run = Shell(fPlugin, Script(script));
  // Each drag that cannot be made is a step that failed; the script runs on.
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("host-shell: 3 steps of the script failed\n"), std::string::npos) << run.output;
  for (const auto& c : cases)
    EXPECT_NE(run.output.find(std::string("> ") + c.verb + "\n" + c.shown), std::string::npos) << run.output;
  for (const char* malformed : {"drag MainPanel ProjectTree Refresh", "drag MainPanel ProjectTree Refresh at x 2",
                                "drag MainPanel ProjectTree Refresh at 1 inf", "drag MainPanel ProjectTree at 1 2"}) {
    SCOPED_TRACE(malformed);
    run = Shell(fPlugin, Script(std::string(malformed) + "\nshow menu\n"));
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find(std::string("host-shell: malformed verb \"") + malformed + "\""), std::string::npos)
        << run.output;
  }
}

// "choose" picks a menu item by its text or its action id; the host refuses a disabled item and
// an unknown item stops the script.
TEST_F(HostShellTest, ChooseRunsAMenuItemByItsTextOrIdThroughTheHost) {
  ShellRun run = Shell(fPlugin, Script("answer alert OK\nchoose About Folionet...\nanswer dialog cancel\n"
                                       "choose 0x149711\nchoose Clear Cache\nchoose Print\nshow menu\n"));
  EXPECT_EQ(run.exitCode, 1) << run.output;
  const std::string& out = run.output;
  EXPECT_NE(out.find("> choose About Folionet...\n  alert (modal): \"Folionet version 1.0\""), std::string::npos)
      << out;
  EXPECT_NE(out.find("> choose 0x149711\n  dialog open SettingsDialog (0x114) \"Settings\""), std::string::npos) << out;
  EXPECT_NE(out.find("  dialog close SettingsDialog (0x114) \"Settings\" | cancel\n"), std::string::npos) << out;
  EXPECT_NE(out.find("> choose Clear Cache\n  host: action \"Clear Cache\" (0x149708) is disabled\n"), std::string::npos) << out;
  EXPECT_NE(out.find("host-shell: no menu item \"Print\""), std::string::npos) << out;
  EXPECT_EQ(out.find("> show menu"), std::string::npos) << out;
}

// The layout verbs need a front document and well-formed arguments: without a document each says
// so and changes nothing; a verb without its text or swatch, or a PDF path outside the file root,
// stops the script.
TEST_F(HostShellTest, LayoutVerbsNeedADocumentAndTheirArguments) {
  const struct {
    const char* verb;
    const char* shown;  // what follows the echoed verb; "" for a malformed verb
    int exitCode;       // 1: the step failed
  } cases[] = {
      {"type Title Spring chairs", "no document is open\n", 1},
      {"fill Backdrop Sky", "no document is open\n", 1},
      {"export pdf Exports/brochure.pdf", "no document is open\n", 1},
      {"answer progress never", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.verb);
    ShellRun run = Shell(fPlugin, Script(std::string(c.verb) + "\n"));
    EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
    EXPECT_NE(run.output.find(std::string("> ") + c.verb + "\n" + c.shown), std::string::npos) << run.output;
  }
  EXPECT_FALSE(std::filesystem::exists(fRoot + "/Exports"));
  for (const char* malformed : {"type Title", "fill Backdrop", "export pdf /tmp/brochure.pdf", "export svg a.svg",
                                "answer progress"}) {
    SCOPED_TRACE(malformed);
    ShellRun run = Shell(fPlugin, Script(std::string(malformed) + "\nshow menu\n"));
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find(std::string("host-shell: malformed verb \"") + malformed + "\""), std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("> show menu"), std::string::npos) << run.output;
  }
}

TEST_F(HostShellTest, AMissingPlugInIsReported) {
  ShellRun run = Shell(fRoot + "/none.so", Script("show menu\n"));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find("host-shell: the plug-in cannot be loaded"), std::string::npos) << run.output;
}

// The session verbs go through the plug-in's own log-in dialog and log-off question against the
// loopback content server; a refused log in shows the error and the dialog comes again.
TEST_F(HostShellTest, LogInAndLogOffVerbsRunThePlugInsDialogsAgainstTheServer) {
  qvtest::ContentServer& server = qvtest::SharedContentServer("");
  server.Reset();
  const std::string url = server.Url();
  ShellRun run = Shell(fPlugin, Script("login " + url + " demo wrong\nlogin " + url +
                                       " demo demo-password\nshow menu\nlogoff\nshow menu\n"));
  // The refused log in is a step that failed: the script runs on, and the shell ends with 1.
  ASSERT_EQ(run.exitCode, 1) << run.output;
  const std::string& out = run.output;
  EXPECT_NE(out.find("host-shell: 1 step of the script failed\n"), std::string::npos) << out;
  const size_t refused = out.find("alert (error): \"The server refused the log in.");
  ASSERT_NE(refused, std::string::npos) << out;
  EXPECT_NE(out.find("host: unanswered dialog", refused), std::string::npos) << out;  // the dialog again
  // The second verb finds the server in the list the first one added to config.ini.
  const size_t accepted = out.find("> login " + url + " demo (password hidden)\n  dialog open");
  ASSERT_NE(accepted, std::string::npos) << out;
  EXPECT_NE(out.find("alert (information): \"You are logged in.\"", accepted), std::string::npos) << out;
  // The dialog by its name; its drop-down offers the servers after its translated placeholder.
  EXPECT_NE(out.find("  dialog open LogInDialog (0xFA) \"Log In\" | ", accepted), std::string::npos) << out;
  EXPECT_NE(out.find("LogInServer (0x149776) [Select a web server|localhost|" + url + "] selected 0", accepted),
            std::string::npos)
      << out;
  // The logged-in menu names the server by its URL, not by its cache folder's name.
  EXPECT_NE(out.find("  1.0  action \"" + url + "\" (0x149712)\n  2.0  action \"Log Off demo\" (0x149707)\n", accepted),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("127.0.0.1_"), std::string::npos) << out;
  // No string key is shown where its translation exists.
  EXPECT_EQ(out.find("0x149700k"), std::string::npos) << out;
  // Neither password is ever shown: not in the echoed verb, the dialog's fields or what was typed.
  EXPECT_EQ(out.find("demo-password"), std::string::npos) << out;
  EXPECT_EQ(out.find("demo wrong"), std::string::npos) << out;
  EXPECT_NE(out.find("set LogInPassword (0x149711) (hidden)", accepted), std::string::npos) << out;
  const size_t logoff = out.find("> logoff\n  alert (modal): \"Do you want to log off?\"");
  ASSERT_NE(logoff, std::string::npos) << out;
  EXPECT_NE(out.find("> show menu\nmenu \"Folionet\":\n"
                     "  2.0  action \"Log In...\" (0x149706)\n  3.0  action \"Content Language...\" (0x149705)  disabled\n",
                     logoff),
            std::string::npos)
      << out;
}

// After log in the work box's Refresh loads the server's projects; its Open-project button makes
// the selected project the main panel's project tree, expanded down to the pages.
TEST_F(HostShellTest, AfterLogInTheWorkBoxOpensAProjectInTheMainTree) {
  qvtest::ContentServer& server = qvtest::SharedContentServer("");
  server.Reset();
  ShellRun run = Shell(fPlugin, Script("login " + server.Url() + " demo demo-password\n"
                                       "press WorkBox WorkBoxRefreshButton\n"
                                       "select node WorkBox WorkBoxTree Spring catalogue\npress WorkBox WorkBoxOpenProjectButton\n"
                                       "show tree MainPanel ProjectTree 2\nlogoff\nshow tree MainPanel ProjectTree 1\n"));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::string& out = run.output;
  const size_t shown = out.find("> show tree MainPanel ProjectTree 2\n"
                                "  | - Spring catalogue  [icon 300]  (selected)\n"
                                "  |   - Documents  [icon 302]\n"
                                "  |     - Spring brochure  [icon 304]\n"
                                "  |       - Pages  [icon 302]\n"
                                "  |         + Cover page  [icon 300]\n");
  ASSERT_NE(shown, std::string::npos) << out;
  // Log off empties the project tree again.
  EXPECT_NE(out.find("> show tree MainPanel ProjectTree 1\n  |   Refresh  [icon 300]\n", shown), std::string::npos) << out;
}

// A step that fails does not stop the script, but the shell ends with status 1 and says how many
// steps failed: a log in that reaches no server (whose alert says that no connection could be
// made, and whose dialog comes again unanswered), a download without a session, a log off that is
// no item of the menu, a publishing run whose log holds errors (each shown as its message, the
// master it did not find named). A script whose steps all succeed ends with 0.
TEST_F(HostShellTest, AStepThatFailsEndsThePublishShellWithStatusOne) {
  const std::string closed = qvtest::ClosedLoopbackUrl();
  ASSERT_FALSE(closed.empty());
  std::filesystem::create_directories(fRoot + "/pub");
  std::ofstream(fRoot + "/pub/publish.xml") << "<?xml version=\"1.0\"?><Project><Books><Book><Documents>"
                                               "<Document DocFilename=\"d.indd\" MasterFilename=\"none.indd\"/>"
                                               "</Documents></Book></Books></Project>";
  std::ofstream(fRoot + "/pub/fine.xml") << "<?xml version=\"1.0\"?><Project><Books><Book><Documents>"
                                            "<Document DocFilename=\"fine.indd\"/></Documents></Book></Books></Project>";

  ShellRun failed = PublishShell(Script("login " + closed + " demo demo-password\ndownload publish prj-spring\nlogoff\n"
                                        "publish " + fRoot + "/pub/publish.xml\npublish " + fRoot + "/pub/fine.xml\n"));
  EXPECT_EQ(failed.exitCode, 1) << failed.output;
  const std::string& out = failed.output;
  for (const char* shown : {"  alert (error): \"No connection to the web server could be made. Check the web server's "
                            "address and the network connection.\"\n",
                            "no publish file for prj-spring (no server)\n", "  host: action \"Log Off\" (0x149707) is no item of a menu",
                            "publish log: 1 error\n  Document DocFilename=\"d.indd\": Document of MasterFilename "
                            "attribute not found: \"none.indd\" (<root>/pub/none.indd).\n",
                            "publish log: 0 errors\n",
                            "publish-shell: 4 steps of the script failed\n"})
    EXPECT_NE(out.find(shown), std::string::npos) << shown << "\n" << out;
  EXPECT_EQ(out.find("The server refused the log in"), std::string::npos) << out;

  ShellRun fine = PublishShell(Script("publish " + fRoot + "/pub/fine.xml\n"));
  EXPECT_EQ(fine.exitCode, 0) << fine.output;
  EXPECT_EQ(fine.output.find("failed"), std::string::npos) << fine.output;
}

// Into a file, the shell writes each line whole as it ends, and a progress bar as it opens: while a
// log in waits for a server that never answers, the file already ends with the bar's task naming
// that server, and a Ctrl-C then leaves no line cut in two.
TEST_F(HostShellTest, WhileALogInWaitsTheFileHoldsWholeLinesUpToTheBarNamingTheServer) {
  qvtest::SilentLoopbackServer silent;
  const std::string url = silent.Url();
  ASSERT_FALSE(url.empty());
  const std::string script = Script("show registrations\nshow options\nlogin " + url + " demo demo-password\n");
  const std::string output = fRoot + "-out.txt";
  fScripts.push_back(output);
  const std::string shell = std::string(QV_BINARY_DIR) + "/tools/host-shell/host-shell";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int file = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (file < 0 || ::dup2(file, STDOUT_FILENO) < 0 || ::dup2(file, STDERR_FILENO) < 0) ::_exit(127);
    ::execl(shell.c_str(), shell.c_str(), "--plugin", fPlugin.c_str(), "--root", fRoot.c_str(), "--script",
            script.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  auto written = [&] {
    std::ifstream in(output, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const std::string waiting = "  dialog progress task \"Waiting for the answer of " + url + "\" | 1/1\n";
  const bool shown = qvtest::WaitUntil([&] { return silent.Accepted() == 1 && written().find(waiting) != std::string::npos; },
                                       std::chrono::seconds(60));
  ::kill(child, SIGINT);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  const std::string out = written();
  ASSERT_TRUE(shown) << out;
  EXPECT_TRUE(WIFSIGNALED(status)) << out;
  // Nothing was cut: the last line is the task, whole, and no alert of an answer came.
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.back(), '\n') << out;
  EXPECT_EQ(out.compare(out.size() - waiting.size(), waiting.size(), waiting), 0) << out;
  EXPECT_NE(out.find("  dialog progress \"Log In\" | tasks 1 | level 0 | no cancel button\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("alert"), std::string::npos) << out;
}

}  // namespace
