// The folders the plug-in library is built from, its layers from the bottom up, as the build
// names them (QV_PLUGIN_FOLDERS, separated by blanks).
#pragma once

#include <sstream>
#include <string>
#include <vector>

inline std::vector<std::string> PlugInFolders() {
  std::istringstream in(QV_PLUGIN_FOLDERS);
  std::vector<std::string> folders;
  for (std::string folder; in >> folder;) folders.push_back(folder);
  return folders;
}
