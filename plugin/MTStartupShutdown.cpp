#include "plugin/MTStartupShutdown.h"

#include <cstdio>

#include "CAlert.h"
#include "FileUtils.h"
#include "InterfacePtr.h"
#include "plugin_frame/OptionKeys.h"
#include "plugin_frame/ConfigFile.h"
#include "item_trees/PanelServerAccess.h"
#include "server_alerts/CallAlerts.h"
#include "panel_commands/MenuStates.h"
#include "plugin_frame/IniFileAccess.h"
#include "plugin_frame/ImplementationGlue.h"
#include "plugin_frame/MTFacade.h"
#include "service_client/ServiceClient.h"

namespace {

// The options of a logged-out session, written in this order at every start. "cpItemID",
// "WorkflowCommands" and "dragSrcFlavor" are not touched: they keep what the host restored.
const char* const kStartupOptions[][2] = {
    {kUsernameOptionKey, ""},          {kURLOptionKey, ""},           {kPasswordOptionKey, ""},          {kServerHostOptionKey, ""},
    {kProjectFolderOptionKey, ""},     {kSelectedItemIDOptionKey, ""}, {kSelectedMasterOptionKey, ""},   {kProjectItemIDOptionKey, ""},
    {kLanguageIndexOptionKey, "0"},    {kFromLibraryBrowserOptionKey, "false"}, {kFromWorkBoxOptionKey, "false"},
    {kDragItemIdOptionKey, ""},        {kCpCommandOptionKey, ""},     {kCpIDOptionKey, ""},              {kPrevIVPanelOptionKey, "0"},
    {kPrevIVItemIdOptionKey, ""},      {kClearMediaPanelOptionKey, "true"},     {kCookiesCollectionOptionKey, ""},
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
  // Once the user is told that the server's session has ended, the menu offers to log in again.
  SetSessionEndedAction(&SetLoggedOutMenu);
  // A call that waits long for the server shows a bar the user can cancel.
  SetCallWaiting(ServerWaitBar());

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
    CAlert::WarningAlert(PMString(kFolionetStringPrefix "kSettingsFileUnavailableStringKey"));
    return;
  }
  if (facade) {
    facade->SetValue(PMString(ConfigFile::kProjectFolderKey),
                     ini.Read(PMString(ConfigFile::kSection), PMString(ConfigFile::kProjectFolderKey)));
  }
  SetLoggedOutMenu();
}

void MTStartupShutdown::Shutdown() {
  SetSessionEndedAction(nullptr);
  // The log-off below may still show the wait; nothing does after the shut-down.
  struct StopWaitBar {
    ~StopWaitBar() { SetCallWaiting(nullptr); }
  } stopWaitBar;
  InterfacePtr<IMTFacade> facade(QueryMTFacade());
  if (!facade) return;
  PMString url = facade->GetValue(PMString(kURLOptionKey));
  PMString userName = facade->GetValue(PMString(kUsernameOptionKey));
  if (userName.IsEmpty()) return;
  ServiceClient* client = GetServiceClient(userName, 0, url, PMString(), PMString());
  // The host is shutting down: there is no one left to tell of a log-out the server did not answer.
  if (client) static_cast<void>(client->LogOut());
}

DEFINE_IMPLEMENTATION_GLUE(MTStartupShutdown)
