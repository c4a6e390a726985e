/*
 * These commands change the settings, the content language and the local cache, with the facade's
 * options as their shared state. EditSettings and SelectLanguage run a dialog first and write
 * nothing when it is cancelled. SelectLanguage then stores the chosen index and passes it on to
 * ShowLanguageFlagAndName, which reads flag and name through a client asked for with that index.
 * ClearCache builds its path from the project folder and server host options and deletes it only
 * after its checks and the user's OK.
 */
#include "panel_commands/SessionCommands.h"

#include <utility>

#include "CAlert.h"
#include "FileUtils.h"
#include "IControlView.h"
#include "IDocument.h"
#include "IPanelControlData.h"
#include "IPanelMgr.h"
#include "IPictureData.h"
#include "ISession.h"
#include "ITextControlData.h"
#include "InterfacePtr.h"
#include "K2Vector.h"
#include "UtilsBoss.h"
#include "panel_commands/ConfigValues.h"
#include "plugin_frame/OptionKeys.h"
#include "plugin_frame/ConfigFile.h"
#include "dialogs/ModalDialogs.h"
#include "server_alerts/CallAlerts.h"
#include "plugin_frame/ProjectFolder.h"
#include "item_trees/ItemTrees.h"
#include "plugin_frame/FolionetID.h"
#include "plugin_frame/MTFacade.h"
#include "document_helpers/StringHelpers.h"
#include "service_client/ServiceClient.h"

namespace {

// Without a facade the value is dropped silently; the callers get no sign of it.
void SetOption(const char* key, const PMString& value) {
  InterfacePtr<IMTFacade> facade(QueryMTFacade());
  if (facade) facade->SetValue(PMString(key), value);
}

// Answers null when the panel manager, the panel or the widget is missing. The callers need no
// separate test, because an interface pointer made from a null widget is null too.
IControlView* FindMainPanelWidget(WidgetID widget) {
  InterfacePtr<IPanelMgr> panels(UtilsBoss::QueryUtils<IPanelMgr>());
  if (!panels) return nullptr;
  IControlView* panel = panels->GetPanelFromWidgetID(kMainPanelWidgetID);
  InterfacePtr<IPanelControlData> widgets(panel, kPanelControlDataIID);
  return widgets ? widgets->FindWidget(widget, 9999) : nullptr;
}

bool AnyDocumentOpen() {
  InterfacePtr<IApplication> application(GetExecutionContextSession());
  if (!application) return false;
  InterfacePtr<IDocumentList> documents(application->QueryDocumentList());
  return documents && documents->GetDocCount() > 0;
}

}  // namespace

// The project folder is written twice: to the option, which ClearCache and the client requests
// here read, and to the config file, from which the dialog takes its start value next time. The
// web hosts go to the config file only.
void EditSettings() {
  const PMString folder = ReadConfigValue(PMString(ConfigFile::kProjectFolderKey));
  const PMString hosts = ReadConfigValue(PMString("WebHosts"));
  PMString title(kFolionetStringPrefix "kMTSettingsMenuKey");
  title.Translate();
  PMString newFolder;
  PMString newHosts;
  if (!RunSettingsDialog(title, folder, hosts, &newFolder, &newHosts)) return;
  SetOption(kProjectFolderOptionKey, newFolder);
  WriteConfigValue(PMString(ConfigFile::kProjectFolderKey), newFolder);
  WriteConfigValue(PMString("WebHosts"), newHosts);
}

// The language is kept as a position in the server's "|" list, not as a name: for
// "German|English|French" the choice of English stores "1". The list itself is fetched with index
// 0, and the stored index serves as the dialog's preselection.
bool SelectLanguage() {
  PMString languages;
  {
    InterfacePtr<IMTFacade> facade(QueryMTFacade());
    ServiceClient* client = GetServiceClient(OptionValue(kUsernameOptionKey), 0, OptionValue(kURLOptionKey), OptionValue(kProjectFolderOptionKey),
                                             OptionValue(kServerHostOptionKey));
    if (client) {
      // Without the server's list there is nothing to choose from: the cause is told instead of an
      // empty list.
      ServiceResult<PMString> listed = client->GetLanguageAsString();
      if (AlertIfCallFailed(listed.Outcome())) return false;
      languages = std::move(listed).value();
    }
  }
  const K2Vector<PMString> entries = SplitString(languages, PMString("|"));
  const int32 current = OptionValue(kLanguageIndexOptionKey).GetAsNumber();
  const int32 chosen = RunSelectLanguageDialog(PMString(kFolionetStringPrefix "kSelectLanguageStringKey"), entries,
                                               current, PMString(kFolionetStringPrefix "kLanguageStringKey"), nullptr);
  // A negative answer means nothing was chosen, so the option and the panel stay as they are.
  if (chosen < 0) return false;
  PMString index;
  index.AppendNumber(chosen);
  SetOption(kLanguageIndexOptionKey, index);
  // A flag or name that cannot be read does not undo the choice: the index is already stored and
  // the answer stays true.
  ShowLanguageFlagAndName(chosen);
  return true;
}

void ShowLanguageFlagAndName(int32 languageIndex) {
  ServiceClient* client = GetServiceClient(OptionValue(kUsernameOptionKey), languageIndex, OptionValue(kURLOptionKey), OptionValue(kProjectFolderOptionKey),
                                           OptionValue(kServerHostOptionKey));
  if (!client) return;
  // A read that failed leaves the flag or the name as it was, and its cause is told once; a flag
  // the server named but that could not be fetched is shown as none.
  const auto failed = [](const ServiceOutcome& read) {
    return read.Failed() && read.Status() != CallStatus::kNotDownloaded;
  };
  const ServiceResult<PMString> flag = client->DownloadCountryFlag();
  IControlView* flagWidget = FindMainPanelWidget(kLanguageFlagWidgetID);
  InterfacePtr<IPictureData> picture(flagWidget, kPictureDataIID);
  // The picture comes from flagWidget, so a picture that exists also proves the widget used for
  // the redraw.
  if (picture && !failed(flag.Outcome())) {
    picture->SetPictureFile(FileUtils::PMStringToSysFile(*flag));
    flagWidget->Invalidate();
  }
  const ServiceResult<PMString> name = client->GetLanguageByIndex(languageIndex);
  IControlView* nameWidget = FindMainPanelWidget(kLanguageNameWidgetID);
  InterfacePtr<ITextControlData> text(nameWidget, kTextControlDataIID);
  if (text && !failed(name.Outcome())) {
    PMString shown = *name;
    // The name is server data, not a string key, so it must not be looked up in the string table.
    shown.SetTranslatable(kFalse);
    text->SetString(shown, kTrue, kTrue);
  }
  if (failed(flag.Outcome()))
    AlertCallFailed(flag.Outcome());
  else if (failed(name.Outcome()))
    AlertCallFailed(name.Outcome());
}

// Only the whole names "." and ".." are refused, so "srv01" and "..a" pass while "srv01:8080" and
// "a/b" do not.
bool IsPlainHostLabel(const PMString& serverHost) {
  const std::u16string& text = serverHost.GetUTF16();
  if (text.empty() || text == u"." || text == u"..") return false;
  for (char16_t unit : text)
    if (unit == u'/' || unit == u'\\' || unit == u':' || unit == u'\0') return false;
  return true;
}

void ClearCache() {
  const PMString projectFolder = OptionValue(kProjectFolderOptionKey);
  const PMString serverHost = OptionValue(kServerHostOptionKey);
  if (AnyDocumentOpen()) {
    CAlert::ErrorAlert(PMString(kFolionetStringPrefix "kCloseDocumentsBeforeClearingCacheStringKey"));
    return;
  }
  // Only a folder named by a plain host label inside a project folder given by its full path is
  // deleted: an empty, a relative or a path-like server host would name the project folder itself
  // or a place outside it, and a relative project folder a place below the working directory.
  if (!IsAbsoluteProjectFolder(projectFolder) || !IsPlainHostLabel(serverHost)) {
    CAlert::ErrorAlert(PMString(kFolionetStringPrefix "kMTClearCacheUnSuccessfullLabelKey"));
    return;
  }
  IDFile folder = FileUtils::PMStringToSysFile(projectFolder);
  FileUtils::AppendPath(&folder, serverHost);
  const int16 answer = CAlert::ModalAlert(PMString(kFolionetStringPrefix "kClearCacheWarningStringKey"),
                                          PMString("OK"), PMString("Cancel"), PMString(), 2, 4);
  // Buttons count from 1, so 1 is OK; any other answer keeps the cache.
  if (answer != 1) return;
  // A folder that does not exist counts as cleared, and the deletion is then not tried.
  if (!FileUtils::DoesFileExist(folder) || FileUtils::DeleteDirectory(folder, kTrue)) {
    CAlert::InformationAlert(PMString(kFolionetStringPrefix "kMTClearCacheSuccessfullLabelKey"));
  } else {
    CAlert::ErrorAlert(PMString(kFolionetStringPrefix "kMTClearCacheUnSuccessfullLabelKey"));
  }
}
