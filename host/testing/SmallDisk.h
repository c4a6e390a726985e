// A folder on a file system of its own that holds only a few bytes, so that what a test writes
// there runs out of room as on a full disk: a write beyond it fails with ENOSPC, part way through
// when it is larger than what is left.
#pragma once

#include <cstddef>
#include <string>

namespace host {

class SmallDisk {
 public:
  // Makes the folder (it must not be there) and mounts a tmpfs of the size there, rounded up to
  // whole pages. Mounting needs the right to (root, as the tests run in CI): where the system
  // refuses it for want of that right, Refused() says so and the test skips itself naming why;
  // any other failure fails the test.
  SmallDisk(const std::string& folder, size_t bytes);
  // Unmounts the file system: what was written there goes with it.
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool Mounted() const { return fMounted; }
  // Why the process may not mount a file system ("" when it may): the test cannot run here.
  const std::string& Refused() const { return fRefused; }
  const std::string& Folder() const { return fFolder; }
  // The bytes still free there.
  size_t FreeBytes() const;

 private:
  std::string fFolder;
  bool fMounted = false;
  std::string fRefused;
};

}  // namespace host
