#include "tools/host-shell/HostShell.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <vector>

#include "HostIds.h"
#include "IActionManager.h"
#include "IMenuManager.h"
#include "ISession.h"
#include "InterfacePtr.h"
#include "host/FileRoot.h"
#include "host/Journal.h"
#include "host/ObjectModel.h"
#include "host/PlugInLoader.h"
#include "host/Session.h"
#include "host/Signals.h"
#include "plugin/IMTOptions.h"

namespace {

std::string Hex(uint32 value) {
  std::ostringstream out;
  out << "0x" << std::uppercase << std::hex << value;
  return out.str();
}

std::string Trim(const std::string& text) {
  const char* blanks = " \t\r\n";
  size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return std::string();
  size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

}  // namespace

HostShell::HostShell(std::ostream& out, std::string fileRoot) : fOut(out), fFileRoot(std::move(fileRoot)) {}

HostShell::~HostShell() { Stop(); }

bool HostShell::Start(const std::string& pluginPath) {
  std::error_code ignored;
  std::filesystem::create_directories(fFileRoot, ignored);
  host::SetFileRoot(PMString(fFileRoot));
  host::StartSession();
  host::GetJournal().Clear();
  std::string error;
  fLibrary = host::PlugInLibrary::Load(pluginPath, &error);
  if (!fLibrary) {
    fOut << "host-shell: the plug-in cannot be loaded: " << error << "\n";
    host::EndSession();
    return false;
  }
  fStarted = true;
  const host::PlugInResources& resources = fLibrary->Resources();
  size_t registered = 0;
  for (const host::RegistrationRecord& record : host::CurrentObjectModel()->RegistrationLog())
    if (record.plugin == resources.plugin && record.accepted) ++registered;
  fOut << "plug-in " << Hex(resources.plugin.Get()) << " \"" << resources.name << "\" loaded: " << registered
       << " implementations registered\n";
  if (fLibrary->GetPlugIn()->LoadsAtStartup()) {
    host::RunStartupServices();
    fOut << "start-up services started\n";
  }
  PrintSeen();
  return true;
}

bool HostShell::RunScript(const std::string& scriptPath) {
  std::ifstream script(scriptPath);
  if (!script) {
    fOut << "host-shell: the script " << scriptPath << " cannot be read\n";
    return false;
  }
  std::string line;
  while (std::getline(script, line)) {
    std::string verb = Trim(line);
    if (verb.empty() || verb[0] == '#') continue;
    if (!Run(verb)) return false;
  }
  return true;
}

bool HostShell::Run(const std::string& line) {
  fOut << "> " << line << "\n";
  if (line == "show registrations") {
    ShowRegistrations();
  } else if (line == "show options") {
    ShowOptions();
  } else if (line == "show menu") {
    ShowMenu();
  } else if (line == "show config") {
    ShowConfig();
  } else if (line == "shut down") {
    ShutDown();
  } else {
    fOut << "host-shell: unknown verb \"" << line << "\"\n";
    return false;
  }
  PrintSeen();
  return true;
}

void HostShell::Stop() {
  if (!fStarted) return;
  if (!fShutDown) host::RunShutdownServices();
  host::EndSession();
  fLibrary.reset();
  fStarted = false;
}

void HostShell::ShowRegistrations() {
  if (!fStarted) return;
  const host::PlugInResources& resources = fLibrary->Resources();
  std::vector<const host::RegistrationRecord*> records;
  for (const host::RegistrationRecord& record : host::CurrentObjectModel()->RegistrationLog())
    if (record.plugin == resources.plugin) records.push_back(&record);
  fOut << records.size() << " implementations of plug-in " << Hex(resources.plugin.Get())
       << ", in the order the host received them:\n";
  for (const host::RegistrationRecord* record : records) {
    fOut << "  " << Hex(record->implementation.Get());
    if (record->readWrite) fOut << "  persistent";
    if (!record->accepted) fOut << "  refused";
    fOut << "\n";
  }
}

void HostShell::ShowOptions() {
  InterfacePtr<IMTOptions> options(host::WorkspaceBoss(), IID_IMTOPTIONS);
  if (!options) {
    fOut << "no option store on the workspace\n";
    return;
  }
  fOut << options->Count() << " options:\n";
  for (int32 i = 0; i < options->Count(); ++i) {
    PMString key = options->KeyAt(i);
    fOut << "  " << key.GetUTF8String() << " = \"" << Shown(options->GetValue(key).GetUTF8String()) << "\"\n";
  }
}

void HostShell::ShowMenu() {
  ISession* session = GetExecutionContextSession();
  InterfacePtr<IMenuManager> menus(session, kMenuManagerIID);
  InterfacePtr<IActionManager> actions(session, kActionManagerIID);
  if (!menus || !actions) return;
  std::vector<PMString> names = menus->GetMenuNames();
  if (names.empty()) fOut << "no menu items\n";
  for (const PMString& name : names) {
    fOut << "menu \"" << name.GetUTF8String() << "\":\n";
    for (const IMenuManager::MenuItem& item : menus->GetMenuItems(name)) {
      fOut << "  " << std::fixed << std::setprecision(1) << item.position.GetValue() << "  action "
           << Hex(item.action.Get());
      PMString title = actions->GetActionName(item.action);
      if (!title.IsEmpty()) fOut << "  \"" << title.GetUTF8String() << "\"";
      fOut << "\n";
    }
  }
}

void HostShell::ShowConfig() {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  std::error_code error;
  fs::path cached = fs::path(fFileRoot) / "CachedData";
  if (fs::is_directory(cached, error)) {
    for (const fs::directory_entry& entry : fs::directory_iterator(cached, error)) {
      fs::path config = entry.path() / "config.ini";
      if (fs::is_regular_file(config, error)) files.push_back(config);
    }
  }
  std::sort(files.begin(), files.end());
  if (files.empty()) fOut << "no config.ini\n";
  for (const fs::path& file : files) {
    fOut << Shown(file.string()) << ":\n";
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) fOut << "  " << Shown(line) << "\n";
  }
}

void HostShell::ShutDown() {
  if (!fStarted || fShutDown) return;
  host::RunShutdownServices();
  fShutDown = true;
  fOut << "shut-down services stopped\n";
}

void HostShell::PrintSeen() {
  const std::vector<host::JournalEntry>& entries = host::GetJournal().Entries();
  for (size_t i = fJournalSeen; i < entries.size(); ++i) {
    const host::JournalEntry& entry = entries[i];
    if (entry.kind == host::JournalKind::kAlert) {
      fOut << "  alert (" << entry.what << "): " << Shown(entry.text);
      for (const std::string& detail : entry.details) fOut << "; " << Shown(detail);
      fOut << "\n";
    } else if (entry.kind == host::JournalKind::kDialog) {
      fOut << "  " << Shown(entry.Line()) << "\n";
    }
  }
  fJournalSeen = entries.size();
}

std::string HostShell::Shown(const std::string& text) const {
  std::string result = text;
  if (fFileRoot.empty()) return result;
  for (size_t at = result.find(fFileRoot); at != std::string::npos; at = result.find(fFileRoot, at + 6))
    result.replace(at, fFileRoot.size(), "<root>");
  return result;
}
