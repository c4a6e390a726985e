// A fresh folder under the system's temporary folder for one test, removed afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

// Makes a uniquely named folder on construction and deletes it with all its contents on
// destruction; copying is deleted so that two objects cannot remove the same folder.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "host-files-XXXXXX").string();
    // mkdtemp replaces the X's in place; if it fails, fPath stays empty and the destructor removes
    // nothing.
    if (::mkdtemp(pattern.data())) fPath = pattern;
  }
  ~TempFolder() {
    std::error_code error;
    if (!fPath.empty()) std::filesystem::remove_all(fPath, error);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return fPath; }
  std::string Sub(const std::string& relative) const { return (fPath / relative).string(); }

 private:
  std::filesystem::path fPath;
};
