// Scripts installed where the plug-in runs them from: the scripts folder, by default the folder
// "Scripts" beside config.ini of the host product running now.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "host/FileRoot.h"
#include "host/Scripts.h"
#include "plugin_frame/ConfigFile.h"

namespace qvtest {

// The default scripts folder below the host's file root, made when missing.
inline std::string ScriptsFolder() {
  const std::filesystem::path folder = std::filesystem::path(host::FileRoot().GetUTF8String()) / "CachedData" /
                                       ConfigFile::FolderName().GetUTF8String() / "Scripts";
  std::filesystem::create_directories(folder);
  return std::filesystem::canonical(folder).string();
}

// A script file of that name in the scripts folder; answers its path, which is the path the
// plug-in runs it by.
inline std::string InstallScript(const std::string& name) {
  const std::string path = ScriptsFolder() + "/" + name;
  std::ofstream(path) << "// script\n";
  return path;
}

// Installs the script with a callback that counts its runs.
inline std::string InstallCountedScript(const std::string& name, int& runs) {
  const std::string path = InstallScript(name);
  host::RegisterScript(path, [&runs](const RunScriptParams&) {
    ++runs;
    return ErrorCode(kSuccess);
  });
  return path;
}

}  // namespace qvtest
