// The status of a file by its path, the path handed to the system from the stack.
#pragma once

#include <climits>
#include <cstring>
#include <string>

#include <sys/stat.h>

// The status of the file the path names (of a link itself when follow is false); false when there
// is none, with errno telling why. The path is handed to the system from the stack: a path just
// made lies on heap pages the kernel has not read before, and the kernel's first read of such a
// page costs far more than the status itself. A path too long for any call is handed over as it
// is: the system refuses it.
inline bool PathStatus(const std::string& path, bool follow, struct stat* st) {
  char onStack[PATH_MAX];
  const char* name = path.c_str();
  if (path.size() < sizeof onStack) {
    std::memcpy(onStack, name, path.size() + 1);
    name = onStack;
  }
  return (follow ? ::stat(name, st) : ::lstat(name, st)) == 0;
}
