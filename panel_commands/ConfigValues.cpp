/*
 * Reads and writes single keys of one ini section, opening the file anew in each call, so no state
 * is kept between calls.
 */
#include "panel_commands/ConfigValues.h"

#include <cstdio>

#include "FileUtils.h"
#include "plugin_frame/ConfigFile.h"
#include "plugin_frame/IniFileAccess.h"

PMString ReadConfigValue(const PMString& key) {
  PMString path = ConfigFile::GetConfigFilePath();
  IniFileAccess ini;
  if (!ini.SetFile(path)) return PMString();
  return ini.Read(PMString(ConfigFile::kSection), key);
}

bool WriteConfigValue(const PMString& key, const PMString& value) {
  // GetConfigFilePath creates the folder; an empty file is made when there is none.
  PMString path = ConfigFile::GetConfigFilePath();
  IDFile file = FileUtils::PMStringToSysFile(path);
  // Mode "w" empties an existing file, so without this test each write would lose the other keys.
  if (!FileUtils::DoesFileExist(file)) {
    if (std::FILE* created = FileUtils::OpenFile(file, "w")) std::fclose(created);
  }
  IniFileAccess ini;
  if (!ini.SetFile(path)) return false;
  return ini.Write(PMString(ConfigFile::kSection), key, value);
}
