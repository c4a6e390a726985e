#include "plugin/MTStartupShutdown.h"

#include <cstdio>

#include "CAlert.h"
#include "FileUtils.h"
#include "InterfacePtr.h"
#include "plugin/ConfigFile.h"
#include "plugin/FrameCalls.h"
#include "plugin/IniFileAccess.h"
#include "plugin/ImplementationGlue.h"
#include "plugin/MTFacade.h"
#include "service_client/ServiceClient.h"

namespace {

// The options of a logged-out session, written in this order at every start. "cpItemID",
// "WorkflowCommands" and "dragSrcFlavor" are not touched: they keep what the host restored.
const char* const kStartupOptions[][2] = {
    {"Username", ""},          {"URL", ""},           {"Password", ""},          {"ServerHost", ""},
    {"ProjectFolder", ""},     {"SelectedItemID", ""}, {"SelectedMaster", ""},   {"ProjectItemID", ""},
    {"LanguageIndex", "0"},    {"fromLibraryBrowser", "false"}, {"fromWorkBox", "false"},
    {"dragItemId", ""},        {"cpCommand", ""},     {"cpID", ""},              {"PrevIVPanel", "0"},
    {"PrevIVItemId", ""},      {"ClearMediaPanel", "true"},     {"CookiesCollection", ""},
};

}  // namespace

MTStartupShutdown::MTStartupShutdown(IPMUnknown* boss) : CPMUnknown<IStartupShutdownService>(boss) {}

void MTStartupShutdown::Startup() {
  InterfacePtr<IMTFacade> facade(QueryMTFacade());
  if (facade) {
    for (const auto& option : kStartupOptions) facade->SetValue(PMString(option[0]), PMString(option[1]));
  }
  SetLoggedOutMenu();
  SetUseHighResOff();

  // The folder for the host product (created when missing) and config.ini in it.
  PMString path = ConfigFile::GetConfigFilePath();
  IniFileAccess ini;
  IDFile file = FileUtils::PMStringToSysFile(path);
  if (!AFile::Exists(file)) {
    std::FILE* created = FileUtils::OpenFile(file, "w");
    PMString projectsPath = ConfigFile::GetDefaultProjectsPath();
    if (ini.SetFile(path)) {
      ini.Write(PMString(ConfigFile::kSection), PMString(ConfigFile::kProjectFolderKey), projectsPath);
      ini.Write(PMString(ConfigFile::kSection), PMString(ConfigFile::kWebHostsKey),
                PMString(ConfigFile::kDefaultWebHost));
    }
    if (created) std::fclose(created);
  }
  if (!ini.SetFile(path)) {
    CAlert::WarningAlert(PMString(kFolionetStringPrefix "kMTStartUpShutDown1StringKey"));
    return;
  }
  if (facade) {
    facade->SetValue(PMString(ConfigFile::kProjectFolderKey),
                     ini.Read(PMString(ConfigFile::kSection), PMString(ConfigFile::kProjectFolderKey)));
  }
  SetLoggedOutMenu();
}

void MTStartupShutdown::Shutdown() {
  InterfacePtr<IMTFacade> facade(QueryMTFacade());
  if (!facade) return;
  PMString url = facade->GetValue(PMString("URL"));
  PMString userName = facade->GetValue(PMString("Username"));
  if (userName.IsEmpty()) return;
  ServiceClient* client = GetServiceClient(userName, 0, url, PMString(), PMString());
  if (client) client->LogOut();
}

DEFINE_IMPLEMENTATION_GLUE(MTStartupShutdown)
