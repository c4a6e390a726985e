// Access to a plug-in's resource file. The library records its own path in a ResourceFileInfo
// when it loads; the resource file is the file "<name>.resources.xml" beside the library, where
// <name> is the library's file name without a leading "lib" and without its extension
// (libfolionet.so -> folionet.resources.xml).
#pragma once

#include "HostTypes.h"
#include "IDFile.h"

#pragma GCC visibility push(default)

class WBaseResourceAccess {
 public:
  struct ResourceFileInfo {
    IDFile file;            // the library's own path
    int16 flags = 0;
    int16 version = 0;
    void* reserved = nullptr;
  };

  explicit WBaseResourceAccess(const ResourceFileInfo& info) : fInfo(info) {}
  // The resource file that belongs to the recorded library; empty when no path was recorded.
  IDFile GetResourceFile() const;

 private:
  const ResourceFileInfo& fInfo;
};

using WResourceAccess = WBaseResourceAccess;

#pragma GCC visibility pop
