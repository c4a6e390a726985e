// Loading a plug-in the way the host does: open the library, take its plug-in object from the
// export "GetPlugIn", read its resource file, give it its plug-in id, have it register its
// implementations and put its boss definitions into the object model.
#pragma once

#include <memory>
#include <string>

#include "IDFile.h"
#include "IPlugIn.h"
#include "host/PlugInResources.h"

#pragma GCC visibility push(default)

namespace host {

// Registers a plug-in object with the running session: reads its resource file (the one given,
// or the plug-in's own GetResourceFile), sets the plug-in id the file names, calls
// RegisterStaticImplementations, defines the file's classes and add-ins and registers its actions
// and menu items with the session's action and menu managers. False, with a
// message, when there is no session, the plug-in refuses to initialise, or the resource file
// cannot be read or applied. A file that binds an interface to an implementation nobody
// registered is refused before any of its classes is defined, and each such binding is reported
// as a failure (host/Failures.h).
bool RegisterPlugIn(IPlugIn* plugIn, std::string* error, const IDFile* resourceFile = nullptr,
                    PlugInResources* resourcesRead = nullptr);

// A loaded plug-in library. It is unloaded (Terminate, then the library closed) when the object
// goes; end the session first, so that no object of the plug-in outlives its code.
class PlugInLibrary {
 public:
  // Opens the library and registers its plug-in with the running session; null, with a message,
  // when the library cannot be opened, lacks "GetPlugIn", or registration fails.
  static std::unique_ptr<PlugInLibrary> Load(const std::string& path, std::string* error);
  ~PlugInLibrary();
  PlugInLibrary(const PlugInLibrary&) = delete;
  PlugInLibrary& operator=(const PlugInLibrary&) = delete;

  IPlugIn* GetPlugIn() const { return fPlugIn; }
  const PlugInResources& Resources() const { return fResources; }
  const std::string& Path() const { return fPath; }

 private:
  PlugInLibrary() = default;
  void* fHandle = nullptr;
  IPlugIn* fPlugIn = nullptr;
  PlugInResources fResources;
  std::string fPath;
};

}  // namespace host

#pragma GCC visibility pop
