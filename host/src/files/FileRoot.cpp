/*
 * Holds one root folder for the whole process: SetFileRoot replaces it, and while it is empty
 * FileRoot answers a folder below the system's temporary one.
 */
#include "host/FileRoot.h"

#include <filesystem>

namespace host {
namespace {
PMString& Root() {
  static PMString root;
  return root;
}
}  // namespace

void SetFileRoot(const PMString& folder) { Root() = folder; }

PMString FileRoot() {
  if (Root().IsEmpty()) {
    std::error_code error;
    std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    if (error) temp = "/tmp";
    return PMString((temp / "folionet-host").string());
  }
  return Root();
}

}  // namespace host
