/*
 * Builds the paths of the configuration file, the projects folder and the scripts folder, and
 * reads two settings from that file. Folder names depend on the host product, so the two hosts do
 * not share a configuration. The readers get the path from GetConfigFilePath, open it with a
 * short-lived IniFileAccess and fall back to a default when the file or key gives nothing.
 */
#include "plugin_frame/ConfigFile.h"

#include <string>

#include "FileUtils.h"
#include "plugin_frame/HostProduct.h"
#include "plugin_frame/IniFileAccess.h"

namespace ConfigFile {

const char* const kSection = "IDFolionet";
const char* const kProjectFolderKey = "ProjectFolder";
const char* const kWebHostsKey = "WebHosts";
const char* const kScriptsFolderKey = "ScriptsFolder";
const char* const kMaxPictureMegapixelsKey = "MaxPictureMegapixels";
const char* const kDefaultWebHost = "localhost";

// The layout host keeps its files under its own names; every other host under the copy-editing
// host's.
PMString FolderName() { return PMString(IsHostProduct(HostProduct::kLayout) ? "InDesignFolionet" : "InCopyFolionet"); }

PMString ProjectsFolderName() {
  return PMString(IsHostProduct(HostProduct::kLayout) ? "InDesignProjects" : "InCopyProjects");
}

IDFile GetConfigFolder() {
  IDFile folder = FileUtils::GetAppLocalCachedDataFolder(FolderName());
  FileUtils::CreateFolderIfNeeded(folder, kTrue);
  return folder;
}

// Asking for the path also creates the folder through GetConfigFolder, but not the file itself.
PMString GetConfigFilePath() {
  IDFile file = GetConfigFolder();
  FileUtils::AppendPath(&file, PMString("config.ini"));
  return FileUtils::SysFileToPMString(file);
}

PMString GetDefaultProjectsPath() {
  IDFile folder = FileUtils::GetAppLocalCachedDataFolder(ProjectsFolderName());
  FileUtils::CreateFolderIfNeeded(folder, kTrue);
  return FileUtils::SysFileToPMString(folder);
}

PMString GetScriptsFolderPath() {
  IniFileAccess ini;
  if (ini.SetFile(GetConfigFilePath())) {
    PMString configured = ini.Read(PMString(kSection), PMString(kScriptsFolderKey));
    // Read gives the empty text for a missing key as well as an empty one, so both lead to the
    // default folder below.
    if (!configured.IsEmpty()) {
      configured.SetTranslatable(kFalse);
      return configured;
    }
  }
  IDFile folder = FileUtils::GetAppLocalCachedDataFolder(FolderName());
  FileUtils::AppendPath(&folder, PMString("Scripts"));
  PMString path = FileUtils::SysFileToPMString(folder);
  path.SetTranslatable(kFalse);
  return path;
}

int64 GetMaxPictureMegapixels(PMString* refused) {
  // Cleared first, so that the early returns below leave "" and not a text from an earlier call.
  if (refused) *refused = PMString();
  IniFileAccess ini;
  if (!ini.SetFile(GetConfigFilePath())) return 0;
  const PMString value = ini.Read(PMString(kSection), PMString(kMaxPictureMegapixelsKey));
  std::string text = value.GetUTF8String();
  const size_t first = text.find_first_not_of(" \t");
  // A value of blanks alone counts as not set: the result is 0 and *refused stays empty.
  if (first == std::string::npos) return 0;
  // For " 250 " first is 1 and the last non-blank is at 3, so the length is 3 + 1 - 1 = 3 and
  // "250" remains.
  text = text.substr(first, text.find_last_not_of(" \t") + 1 - first);
  // Seven characters are enough for the upper limit 1000000, and the cap keeps std::stoll from
  // throwing on overflow. Leading zeros count too, so "00000250" is refused; "2.5" and "-5" fail
  // on their characters.
  const bool digits = text.size() <= 7 && text.find_first_not_of("0123456789") == std::string::npos;
  // The 0 for a text that is not a number falls below the range tested next, so it is refused in
  // the same way as a number out of range.
  const int64 megapixels = digits ? std::stoll(text) : 0;
  if (megapixels >= 1 && megapixels <= 1000000) return megapixels;
  if (refused) {
    *refused = value;
    refused->SetTranslatable(kFalse);
  }
  return 0;
}

}  // namespace ConfigFile
