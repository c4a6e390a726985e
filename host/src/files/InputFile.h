// Reading a whole input file of the host (a picture drawn by an export, a file read stream).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "HostTypes.h"

namespace host::files {

// A regular file opened for reading; Fd() is -1 when the name cannot be opened or is no regular
// file (a folder, a pipe, a device). The open neither waits for a pipe's writer nor takes a
// terminal, so a pipe named as a file is refused at once. Closed when it goes.
class RegularFile {
 public:
  explicit RegularFile(const std::string& path);
  ~RegularFile();
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  int Fd() const { return fFd; }
  const struct stat& Status() const { return fStatus; }  // the open file's status

 private:
  int fFd = -1;
  struct stat fStatus {};
};

// Reads the regular file at path into *bytes (whose room is kept from call to call); false, with
// *bytes left empty, when it cannot be opened, is no regular file (a folder, a pipe, a device) or
// holds more than maxBytes (opened as RegularFile opens it).
bool ReadWholeFile(const std::string& path, std::vector<uint8>* bytes, size_t maxBytes);

}  // namespace host::files
