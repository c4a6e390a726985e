// The file an output of the publishing run replaces, kept aside while the output is made: a second
// name of it (a hard link; a copy where the file system takes no link) under a hidden name in the
// same folder. Once the output is whole the kept name goes; when the output fails, the kept file
// goes back under its name, so that the name holds what it held before the run (and, when there
// was no file, what the run wrote there goes).
#pragma once

#include <string>

class EarlierFile {
 public:
  EarlierFile() = default;
  ~EarlierFile();  // puts back a file still kept, as Abandon does
  EarlierFile(const EarlierFile&) = delete;
  EarlierFile& operator=(const EarlierFile&) = delete;
  EarlierFile(EarlierFile&& other) noexcept;
  EarlierFile& operator=(EarlierFile&& other) noexcept;

  // Before the output is first written to path: keeps the regular file there. False, with the
  // system's reason in *why, when there is one and it cannot be kept; nothing is kept then.
  bool Keep(const std::string& path, std::string* why);
  // Whether a file was there when Keep was called.
  bool Existed() const { return fExisted; }
  // The output is whole: the kept name goes.
  void Drop();
  // The output failed: the name holds what it held before (no file when there was none). False,
  // with the reason in *why, when that could not be done; a kept file then stays under its hidden
  // name, which *why names.
  bool PutBack(std::string* why);
  // The run stops where it is: an earlier file goes back under its name; what the run wrote under
  // a name that had no file stays. True when a file was put back.
  bool Abandon();

 private:
  std::string fPath;
  std::string fKept;  // the hidden name of the earlier file; "" when none is kept
  bool fExisted = false;
};
