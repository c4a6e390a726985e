// Start-up and shut-down on a real file root: the options, the menu, config.ini.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ContentServer.h"
#include "FolionetTest.h"
#include "IMenuManager.h"
#include "ISession.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "host/FileRoot.h"
#include "host/Journal.h"
#include "host/Locale.h"
#include "host/Session.h"
#include "host/Signals.h"
#include "panel_commands/ConfigValues.h"
#include "plugin_frame/ConfigFile.h"
#include "plugin_frame/HostProduct.h"
#include "plugin_frame/IMTFacade.h"
#include "plugin_frame/IMTOptions.h"
#include "item_trees/PanelServerAccess.h"
#include "service_client/CallWaiting.h"
#include "service_client/ServiceClient.h"

namespace {

// Runs the plug-in's start-up and shut-down services against a real folder and checks what they
// leave behind. A test prepares files, options or the locale, starts the services itself, then
// compares three traces: the host journal of commands, menu changes and alerts, the option values
// read through the facade, and the bytes of config.ini. The journal shows option values only
// because the fixture registers a describer before the test body runs. Start-up resets options
// such as the user name and the URL, so tests that need a user or a server set them after it.
std::string ReadFile(const std::string& path) {
  std::stringstream content;
  // Binary mode keeps "\r\n" as it is, so callers compare exact bytes. A file that cannot be
  // opened gives an empty string, not an error.
  content << std::ifstream(path, std::ios::binary).rdbuf();
  return content.str();
}

// The set-up does not run the start-up services, so a test can first seed options, write a
// config.ini or change the locale or the file root.
class StartupShutdownTest : public FolionetTest {
 protected:
  void SetUp() override {
    FolionetTest::SetUp();
    // Every command of the option store shows the pair it writes in the journal.
    host::SetDataDescriber(IID_IMTOPTIONS, [](IPMUnknown* data) {
      // The cast relies on the describer being registered for IID_IMTOPTIONS alone. Pairs are
      // joined without a separator: one pair reads "LanguageIndex=0", two would run together.
      auto* options = static_cast<IMTOptions*>(data);
      std::string text;
      for (int32 i = 0; i < options->Count(); ++i) {
        PMString key = options->KeyAt(i);
        text += key.GetUTF8String() + "=" + options->GetValue(key).GetUTF8String();
      }
      return text;
    });
  }
  void TearDown() override {
    // Shut-down comes first, while the describer and the base fixture's state still exist. In
    // tests that shut down themselves this is a second run, so they must leave nothing that would
    // make it act again.
    host::RunShutdownServices();
    host::SetDataDescriber(IID_IMTOPTIONS, nullptr);
    FolionetTest::TearDown();
  }

  InterfacePtr<IMTFacade> Facade() { return InterfacePtr<IMTFacade>(UtilsBoss::QueryUtils<IMTFacade>()); }
  PMString Option(const char* key) { return Facade()->GetValue(PMString(key)); }
  // Only joins the path below the current file root; nothing is created.
  std::string CachedData(const std::string& name) { return FileRootPath() + "/CachedData/" + name; }

  // The option pairs written by processed commands, in order.
  static std::vector<std::string> OptionWrites() {
    std::vector<std::string> writes;
    // Takes every command in the journal, not only those of the option store. One without details
    // becomes an empty string, so the list keeps one entry per command and an unexpected command
    // breaks an exact comparison.
    for (const host::JournalEntry& entry : host::GetJournal().OfKind(host::JournalKind::kCommand))
      writes.push_back(entry.details.empty() ? std::string() : entry.details.front());
    return writes;
  }
  // The popup menu's items: action id and position.
  static std::vector<std::pair<uint32, double>> PopupMenu() {
    std::vector<std::pair<uint32, double>> items;
    // Without a menu manager the list stays empty, which fails a comparison with expected items
    // instead of crashing.
    InterfacePtr<IMenuManager> menus(GetExecutionContextSession(), kMenuManagerIID);
    if (!menus) return items;
    for (const IMenuManager::MenuItem& item : menus->GetMenuItems(PMString("0x149700kMTInternalPopupMenuNameKey")))
      items.push_back({item.action.Get(), item.position.GetValue()});
    return items;
  }
  // Compares the alert's text with the string key itself, not with a translated message.
  static size_t WarningsShown(const std::string& key) {
    size_t count = 0;
    for (const host::JournalEntry& entry : host::GetJournal().OfKind(host::JournalKind::kAlert))
      if (entry.what == "warning" && entry.text == key) ++count;
    return count;
  }
};

TEST_F(StartupShutdownTest, FreshRootGetsTheLoggedOutOptionsMenuAndANewConfigFile) {
  InterfacePtr<IMTFacade> facade = Facade();
  // Values the host restored with the workspace.
  facade->SetValue(PMString("cpItemID"), PMString("item-42"));
  facade->SetValue(PMString("WorkflowCommands"), PMString("Approve|Reject"));
  facade->SetValue(PMString("dragSrcFlavor"), PMString("node-9"));
  facade->SetValue(PMString("Username"), PMString("anna"));
  facade->SetValue(PMString("LanguageIndex"), PMString("4"));
  facade->SetValue(PMString("UseHighRes"), PMString("true"));
  // Drops the commands of the seeding above, so that the journal holds the start-up's writes only.
  host::GetJournal().Clear();

  host::RunStartupServices();

  const std::string projects = CachedData("InDesignProjects");
  // The order counts as well as the values. ProjectFolder comes twice: emptied among the resets,
  // then set as the last write to the new projects folder. cpItemID, WorkflowCommands and
  // dragSrcFlavor are missing because start-up leaves them alone.
  const std::vector<std::string> expectedWrites = {
      "Username=",         "URL=",          "Password=",           "ServerHost=",     "ProjectFolder=",
      "SelectedItemID=",   "SelectedMaster=", "ProjectItemID=",    "LanguageIndex=0", "fromLibraryBrowser=false",
      "fromWorkBox=false", "dragItemId=",   "cpCommand=",          "cpID=",           "PrevIVPanel=0",
      "PrevIVItemId=",     "ClearMediaPanel=true", "CookiesCollection=", "UseHighRes=false",
      "ProjectFolder=" + projects,
  };
  EXPECT_EQ(OptionWrites(), expectedWrites);

  // The values after all writes: the seeded Username, LanguageIndex and UseHighRes are replaced,
  // while the last three rows still hold their seeds.
  const std::pair<const char*, std::string> options[] = {
      {"Username", ""},           {"URL", ""},
      {"Password", ""},           {"ServerHost", ""},
      {"ProjectFolder", projects}, {"LanguageIndex", "0"},
      {"UseHighRes", "false"},    {"fromLibraryBrowser", "false"},
      {"fromWorkBox", "false"},   {"ClearMediaPanel", "true"},
      {"PrevIVPanel", "0"},       {"cpItemID", "item-42"},
      {"WorkflowCommands", "Approve|Reject"}, {"dragSrcFlavor", "node-9"},
  };
  for (const auto& option : options) EXPECT_EQ(Option(option.first).GetUTF8String(), option.second) << option.first;

  // config.ini with its section and both keys; the projects folder exists.
  const std::string config = CachedData("InDesignFolionet") + "/config.ini";
  // Stops here when the file is missing, as the content checks below would only repeat that
  // failure.
  ASSERT_TRUE(std::filesystem::is_regular_file(config));
  EXPECT_TRUE(std::filesystem::is_directory(projects));
  EXPECT_EQ(ReadFile(config), "[IDFolionet]\nProjectFolder=" + projects + "\nWebHosts=localhost\n");
  EXPECT_EQ(ReadConfigValue(PMString("WebHosts")), PMString("localhost"));

  // Logged out, offering high resolution, between the resource file's items.
  const std::vector<std::pair<uint32, double>> menu = {{0x149706, 2.0}, {0x149705, 3.0}, {0x149708, 4.0},
                                                       {0x14970A, 5.0}, {0x149710, 6.0}, {0x149711, 7.0},
                                                       {0x149703, 8.0}};
  EXPECT_EQ(PopupMenu(), menu);
  EXPECT_EQ(WarningsShown("0x149700kMTStartUpShutDown1StringKey"), 0u);
}

TEST_F(StartupShutdownTest, ExistingConfigFileIsLeftUnchangedAndItsProjectFolderUsed) {
  const std::string folder = CachedData("InDesignFolionet");
  std::filesystem::create_directories(folder);
  // The comment line, the "\r\n" ends, the spaces around "=" and the key order all differ from
  // what start-up writes into a new file, so any rewriting would show. The value must also be read
  // without its trailing "\r".
  const std::string content = "; kept as it is\r\n[IDFolionet]\r\nWebHosts = a.example|b.example\r\nProjectFolder=/srv/cache\r\n";
  // The temporary stream closes at the end of the statement, so the content is on disk before
  // start-up reads it.
  std::ofstream(folder + "/config.ini", std::ios::binary) << content;
  host::RunStartupServices();
  EXPECT_EQ(ReadFile(folder + "/config.ini"), content);
  EXPECT_EQ(Option("ProjectFolder"), PMString("/srv/cache"));
  // The default projects folder is made only along with a new config.ini, not beside an existing
  // one.
  EXPECT_FALSE(std::filesystem::exists(CachedData("InDesignProjects")));
}

TEST_F(StartupShutdownTest, ExistingConfigFileWithoutProjectFolderLeavesTheOptionEmpty) {
  const std::string folder = CachedData("InDesignFolionet");
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/config.ini") << "[IDFolionet]\nWebHosts=localhost\n";
  host::RunStartupServices();
  // A missing key is not replaced by the default folder that a new file would get.
  EXPECT_TRUE(Option("ProjectFolder").IsEmpty());
}

// The first 16-bit field of the locale decides the host product and so the folders.
TEST_F(StartupShutdownTest, LocaleDecidesTheFolderNames) {
  // In these rows the high byte alone decides: 0x01 and 0xFF give the layout host, whatever the
  // low byte. So 0x0107 is true, while 0x0200 and 0xFE00 are false.
  const std::pair<uint16, bool> table[] = {
      {0x0100, true},  {0x0107, true},  {0x01FF, true},  {0xFF00, true},  {0xFFFF, true},
      {0x0000, false}, {0x0200, false}, {0x02FF, false}, {0x0300, false}, {0xFE00, false}, {0x8000, false},
  };
  for (const auto& row : table) {
    host::SetLocaleFeatureSet(row.first);
    EXPECT_EQ(IsHostProduct(HostProduct::kLayout), row.second) << std::hex << row.first;
    EXPECT_EQ(ConfigFile::FolderName(), PMString(row.second ? "InDesignFolionet" : "InCopyFolionet"));
    EXPECT_EQ(ConfigFile::ProjectsFolderName(), PMString(row.second ? "InDesignProjects" : "InCopyProjects"));
  }
  // The locale is shared state; putting it back lets the fixture's shut-down run as the layout
  // host.
  host::SetLocaleFeatureSet(host::kLayoutHostFeatureSet);
}

TEST_F(StartupShutdownTest, CopyEditingHostKeepsItsOwnConfigFile) {
  host::SetLocaleFeatureSet(host::kCopyEditingHostFeatureSet);
  host::RunStartupServices();
  // Only the start-up needs the other locale. The checks below spell out the folder names, so they
  // do not depend on it.
  host::SetLocaleFeatureSet(host::kLayoutHostFeatureSet);
  const std::string projects = CachedData("InCopyProjects");
  EXPECT_EQ(ReadFile(CachedData("InCopyFolionet") + "/config.ini"),
            "[IDFolionet]\nProjectFolder=" + projects + "\nWebHosts=localhost\n");
  EXPECT_EQ(Option("ProjectFolder").GetUTF8String(), projects);
  EXPECT_FALSE(std::filesystem::exists(CachedData("InDesignFolionet")));
}

TEST_F(StartupShutdownTest, UnwritableRootShowsTheWarningAndStops) {
  // A file where the root folder should be: nothing can be created under it.
  const std::string blocked = FileRootPath() + "/blocked";
  std::ofstream(blocked) << "not a folder";
  host::SetFileRoot(PMString(blocked));
  host::RunStartupServices();
  EXPECT_EQ(WarningsShown("0x149700kMTStartUpShutDown1StringKey"), 1u);
  EXPECT_TRUE(Option("ProjectFolder").IsEmpty());
  // The option reset comes before the file step, so it has taken effect although start-up stopped
  // there.
  EXPECT_EQ(Option("LanguageIndex"), PMString("0"));
  // The menu was reset once only: the second reset comes after the file was read.
  size_t loginAdded = 0;
  for (const host::JournalEntry& entry : host::GetJournal().OfKind(host::JournalKind::kMenu))
    if (entry.what == "add item" && entry.id == 0x149706) ++loginAdded;
  EXPECT_EQ(loginAdded, 1u);
  // No option command after the resolution switch.
  EXPECT_EQ(OptionWrites().back(), "UseHighRes=false");
}

TEST_F(StartupShutdownTest, ShutdownWithoutAUserLogsNobodyOff) {
  qvtest::ContentServer& server = qvtest::SharedContentServer();
  // The server is shared between tests, so requests recorded earlier must go before counting.
  server.Reset();
  host::RunStartupServices();
  // With an address set, the missing user name is what keeps the log-off from being sent.
  Facade()->SetValue(PMString("URL"), PMString(server.Url().c_str()));
  host::RunShutdownServices();
  EXPECT_EQ(server.Requests().size(), 0u);
}

TEST_F(StartupShutdownTest, ShutdownLogsTheUserOffOnce) {
  qvtest::ContentServer& server = qvtest::SharedContentServer();
  server.Reset();
  host::RunStartupServices();
  // Every call shows the bar of a long wait from the start-up on, the log-off at shut-down too.
  EXPECT_EQ(GetCallWaiting(), ServerWaitBar());
  InterfacePtr<IMTFacade> facade = Facade();
  // Set after start-up, which would have emptied the user name, URL and host and put the language
  // index back to 0.
  facade->SetValue(PMString("Username"), PMString("anna"));
  facade->SetValue(PMString("URL"), PMString(server.Url().c_str()));
  facade->SetValue(PMString("LanguageIndex"), PMString("3"));
  facade->SetValue(PMString("ServerHost"), PMString("localhost"));
  host::RunShutdownServices();
  // Shut-down also takes the wait bar out again, after the log-off has used it.
  EXPECT_EQ(GetCallWaiting(), nullptr);
  const qvtest::Json requests = server.Requests();
  // Guards the indexing below: with no request there would be no first element to read.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0]["op"].AsString(), "LogOut");
  // The user name is the only field sent; the language index and the server host set above do not
  // go along.
  ASSERT_EQ(requests[0]["fields"].size(), 1u);
  EXPECT_EQ(requests[0]["fields"][0][0].AsString(), "username");
  EXPECT_EQ(requests[0]["fields"][0][1].AsString(), "anna");
  // The options stay for the host to store.
  EXPECT_EQ(Option("Username"), PMString("anna"));
  // Leaves no user for the shut-down that the fixture's tear-down runs again, so it has nobody to
  // log off.
  facade->SetValue(PMString("Username"), PMString());
}

TEST_F(StartupShutdownTest, ConfigValuesAreWrittenIntoANewFileAndReadBack) {
  // No start-up runs in this test, so there is no config.ini yet, and reading a key from a missing
  // file gives an empty value.
  EXPECT_TRUE(ReadConfigValue(PMString("WebHosts")).IsEmpty());
  WriteConfigValue(PMString("WebHosts"), PMString("localhost|example.org"));
  EXPECT_EQ(ReadConfigValue(PMString("WebHosts")), PMString("localhost|example.org"));
  // The write made the folder, the file and the section, but added no ProjectFolder key: that
  // default comes from start-up, not from writing a value.
  EXPECT_EQ(ReadFile(CachedData("InDesignFolionet") + "/config.ini"), "[IDFolionet]\nWebHosts=localhost|example.org\n");
}

}  // namespace
