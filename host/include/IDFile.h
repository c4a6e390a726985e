// A file or folder on the real file system, named by its path (UTF-16 like every host string;
// UTF-8 towards the system).
#pragma once

#include <string>

#include "HostTypes.h"
#include "PMString.h"

#pragma GCC visibility push(default)

class IDFile {
 public:
  IDFile() = default;
  explicit IDFile(const PMString& path) : fPath(path) {}

  const PMString& GetPath() const { return fPath; }
  void SetPath(const PMString& path) { fPath = path; }
  // The path as the platform gives it (a module path, for instance).
  void SetTString(const PMString& path) { fPath = path; }
  bool16 IsEmpty() const { return fPath.IsEmpty(); }
  // The path in the system's encoding, for the C and C++ file functions.
  std::string GetSysPath() const { return fPath.GetUTF8String(); }

  friend bool operator==(const IDFile& a, const IDFile& b) { return a.fPath == b.fPath; }
  friend bool operator!=(const IDFile& a, const IDFile& b) { return !(a == b); }

 private:
  PMString fPath;
};

// Questions about one file.
class AFile {
 public:
  // True when anything (a file or a folder) exists at the file's path.
  static bool16 Exists(const IDFile& file);
  // True when the file holds no bytes: a missing file and a file of length 0 are empty; a folder
  // is not.
  static bool16 IsEmpty(const IDFile& file);
};

#pragma GCC visibility pop
