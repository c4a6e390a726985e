// The plug-in's string table: every key that the plug-in's code and resource file show has its
// English text in the resource file, and the host takes the table over when it loads the plug-in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CAlert.h"
#include "host/Journal.h"
#include "host/PlugInResources.h"
#include "host/StringTable.h"
#include "plugin_frame/FolionetID.h"
#include "tests/FolionetTest.h"
#include "tests/PlugInFolders.h"

namespace {

namespace fs = std::filesystem;


std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Keys in one file's text. In code: every literal with the plug-in's key prefix (the prefix macro
// followed by a literal counts as the joined literal), and every translatable literal handed to
// an alert, a menu, a dialog title, a widget text or SetKey. In a resource file: every title and
// text attribute of a view or widget, and every literal with the key prefix.
void ScanText(std::string text, bool resourceFile, const std::string& where, std::map<std::string, std::string>* keys) {
  static const std::regex joined(R"re(kFolionetStringPrefix\s*")re");
  text = std::regex_replace(text, joined, "\"" kFolionetStringPrefix);
  static const std::regex prefixed("\"(" kFolionetStringPrefix "k[A-Za-z0-9_]+)\"");
  for (std::sregex_iterator it(text.begin(), text.end(), prefixed), end; it != end; ++it)
    keys->emplace((*it)[1].str(), where);
  if (resourceFile) {
    static const std::regex attribute(R"re(\b(?:title|text)="([^"]+)")re");
    static const std::regex element(R"re(<(?:view|widget)\b[^>]*>)re");
    for (std::sregex_iterator it(text.begin(), text.end(), element), end; it != end; ++it) {
      const std::string tag = it->str();
      for (std::sregex_iterator a(tag.begin(), tag.end(), attribute); a != end; ++a) keys->emplace((*a)[1].str(), where);
    }
    return;
  }
  // The arguments of calls that show their text, up to the end of the statement.
  static const std::regex call(
      R"re(\b(?:CAlert::\w+|SetKey|SetTitle|AddMenuItem|AddAction|RenameAction|SetTextControlData)\s*\(([^;]*))re");
  // A literal, not marked "not translatable" by a kFalse after it.
  static const std::regex literal(R"re("((?:[^"\\]|\\.)*)"(\s*,\s*kFalse)?)re");
  for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
    const std::string arguments = (*it)[1].str();
    for (std::sregex_iterator l(arguments.begin(), arguments.end(), literal); l != end; ++l)
      if ((*l)[1].length() > 0 && !(*l)[2].matched) keys->emplace((*l)[1].str(), where);
  }
}

// Keys of every source and resource file below the folders, test folders left out; each with the
// first file that uses it.
std::map<std::string, std::string> ScanFolders(const fs::path& root, const std::vector<std::string>& folders) {
  std::map<std::string, std::string> keys;
  for (const std::string& folder : folders) {
    const fs::path top = root / folder;
    if (!fs::is_directory(top)) continue;
    for (auto it = fs::recursive_directory_iterator(top); it != fs::recursive_directory_iterator(); ++it) {
      if (it->is_directory() && it->path().filename() == "tests") {
        it.disable_recursion_pending();
        continue;
      }
      const std::string extension = it->path().extension().string();
      const bool resourceFile = extension == ".xml";
      if (!it->is_regular_file() || !(resourceFile || extension == ".cpp" || extension == ".h")) continue;
      ScanText(ReadFile(it->path()), resourceFile, fs::relative(it->path(), root).string(), &keys);
    }
  }
  return keys;
}

const fs::path kSourceRoot(QV_SOURCE_DIR);

host::PlugInResources ReadSourceResources() {
  host::PlugInResources resources;
  std::string error;
  EXPECT_TRUE(host::ReadPlugInResources(
      IDFile(PMString((kSourceRoot / "resources" / "folionet.resources.xml").string())), &resources, &error))
      << error;
  return resources;
}

class StringTableTest : public FolionetTest {
 protected:
  // Reads a resource file written by the test; the error when it is refused.
  std::string ReadWritten(const std::string& strings, host::PlugInResources* read) {
    const std::string path = FileRootPath() + "/written.resources.xml";
    std::ofstream(path) << "<resources plugin=\"0x149800\" name=\"Written\">" << strings << "</resources>";
    std::string error;
    const bool accepted = host::ReadPlugInResources(IDFile(PMString(path)), read, &error);
    EXPECT_EQ(accepted, error.empty()) << error;
    return error;
  }
};

TEST_F(StringTableTest, EveryKeyThePlugInShowsHasAnEnglishText) {
  // The folders whose code and resources the plug-in is built from.
  std::vector<std::string> folders = PlugInFolders();
  folders.push_back("resources");
  const std::map<std::string, std::string> used = ScanFolders(kSourceRoot, folders);
  // The scan reaches alerts, dialog and widget texts of the resource file and service names.
  for (const char* key : {kFolionetStringPrefix "kSettingsFileUnavailableStringKey", kFolionetStringPrefix "kMTSettingsMenuKey",
                          kFolionetStringPrefix "kMTDeleteButtonStringKey", kMTInternalPopupMenuNameKey,
                          "Document Responder Service", "Replace Responder Service"})
    EXPECT_EQ(used.count(key), 1u) << key;

  std::map<std::string, std::string> table;
  for (const auto& entry : ReadSourceResources().strings) table[entry.key] = entry.text;
  for (const auto& [key, where] : used) {
    auto found = table.find(key);
    if (found == table.end()) {
      ADD_FAILURE() << "\"" << key << "\" (" << where << ") has no text in the string table";
      continue;
    }
    EXPECT_FALSE(found->second.empty()) << key;
    // A text is what the user reads, never another key.
    EXPECT_EQ(found->second.find(kFolionetStringPrefix "k"), std::string::npos) << key << " = " << found->second;
  }
}

TEST_F(StringTableTest, TheScanFindsKeysInEachFormAndIgnoresTestsAndRunTimeTexts) {
  const fs::path root(FileRootPath());
  fs::create_directories(root / "plugin" / "tests");
  std::ofstream(root / "plugin" / "Code.cpp")
      << "void F() {\n"
         "  CAlert::WarningAlert(PMString(kFolionetStringPrefix \"kJoinedKey\"));\n"
         "  CAlert::ModalAlert(PMString(\"Plain alert\"), PMString(\"Yes\"),\n"
         "                     PMString(\"No\"), kNullString, 1, 4);\n"
         "  CAlert::ErrorAlert(PMString(\"built at run time\", kFalse));\n"
         "  name->SetKey(\"Some Service\");\n"
         "  const char* k = \"0x149700kLiteralKey\";\n"
         "  Log(\"not shown\");\n"
         "}\n";
  std::ofstream(root / "plugin" / "tests" / "CodeTest.cpp") << "CAlert::ErrorAlert(PMString(\"0x149700kTestOnly\"));\n";
  std::ofstream(root / "plugin" / "view.xml") << "<resources><view id=\"1\" title=\"View title\">\n"
                                                 "<widget id=\"2\" kind=\"button\" text=\"Button text\"/>\n"
                                                 "<class id=\"3\"/></view></resources>\n";
  std::map<std::string, std::string> keys = ScanFolders(root, {"plugin"});
  std::set<std::string> found;
  for (const auto& entry : keys) found.insert(entry.first);
  EXPECT_EQ(found, (std::set<std::string>{"0x149700kJoinedKey", "0x149700kLiteralKey", "Button text", "No",
                                          "Plain alert", "Some Service", "View title", "Yes"}));
}

TEST_F(StringTableTest, LoadingThePlugInPutsItsTableIntoTheHost) {
  // The fixture registered the plug-in with the resource file of the source tree.
  EXPECT_EQ(host::TranslationOf(kFolionetStringPrefix "kMTSettingsMenuKey"), PMString("Settings"));
  EXPECT_EQ(host::TranslationOf(kMTInternalPopupMenuNameKey), PMString("Folionet"));
  // An alert of a key shows its English text.
  host::GetJournal().Clear();
  CAlert::WarningAlert(PMString(kFolionetStringPrefix "kMTDomainAlreadyExistsStringKey"));
  const auto alerts = host::GetJournal().OfKind(host::JournalKind::kAlert);
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].text, kFolionetStringPrefix "kMTDomainAlreadyExistsStringKey");
  EXPECT_EQ(alerts[0].details, std::vector<std::string>{"shown \"This web server is already in the list.\""});
  // Every text of the table, as read.
  for (const auto& entry : ReadSourceResources().strings)
    EXPECT_EQ(host::TranslationOf(PMString(entry.key)).GetUTF8String(), entry.text) << entry.key;
}

TEST_F(StringTableTest, TheReaderTakesStringsInFileOrderAndRefusesMalformedOnes) {
  host::PlugInResources read;
  EXPECT_EQ(ReadWritten("<strings><string key=\"b\" text=\"B &amp; more\"/><string key=\"a\" text=\"\"/></strings>"
                        "<strings><string key=\"c\" text=\"\xC3\xA9t\xC3\xA9\"/></strings>",
                        &read),
            "");
  ASSERT_EQ(read.strings.size(), 3u);
  EXPECT_EQ(read.strings[0].key, "b");
  EXPECT_EQ(read.strings[0].text, "B & more");
  EXPECT_EQ(read.strings[1].text, "");
  EXPECT_EQ(read.strings[2].text, "\xC3\xA9t\xC3\xA9");

  struct Row {
    const char* strings;
    const char* fault;
  };
  const Row rows[] = {
      {"<strings><text key=\"a\" text=\"A\"/></strings>", "unexpected <text> in <strings>"},
      {"<strings><string text=\"A\"/></strings>", "<string> lacks \"key\""},
      {"<strings><string key=\"\" text=\"A\"/></strings>", "<string> lacks \"key\""},
      {"<strings><string key=\"a\"/></strings>", "<string key=\"a\"> lacks \"text\""},
      {"<strings><string key=\"a\" text=\"A\"/></strings><strings><string key=\"a\" text=\"B\"/></strings>",
       "string \"a\" given twice"},
  };
  for (const Row& row : rows) {
    const std::string error = ReadWritten(row.strings, &read);
    EXPECT_NE(error.find(row.fault), std::string::npos) << row.strings << ": " << error;
    EXPECT_NE(error.find("written.resources.xml"), std::string::npos) << error;
  }
}

}  // namespace
