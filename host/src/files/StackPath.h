// A path handed to the system from the caller's stack.
//
// The system reads a path from the caller's memory. A string just made lies on heap pages the
// kernel has not read before, and on this system the kernel's first read of such a page costs far
// more than the call itself (tens of microseconds, more as the heap grows); the stack's pages are
// read by every call. A path is therefore copied onto the stack before it is handed over.
#pragma once

#include <climits>
#include <cstring>
#include <string>

namespace host::files {

class StackPath {
 public:
  explicit StackPath(const std::string& path) {
    // A path too long for any call is handed over as a copy of its own (the caller's string may be
    // one made for the call, gone when this is used): the system refuses it.
    if (path.size() >= sizeof fText) {
      fLong = path;
      fPath = fLong.c_str();
      return;
    }
    std::memcpy(fText, path.c_str(), path.size() + 1);
    fPath = fText;
  }
  StackPath(const StackPath&) = delete;
  StackPath& operator=(const StackPath&) = delete;

  const char* c_str() const { return fPath; }

 private:
  char fText[PATH_MAX];
  std::string fLong;  // a path too long for fText
  const char* fPath;
};

}  // namespace host::files
