// What the host asks of a loaded plug-in library. The library's one export, GetPlugIn, answers
// its plug-in object; the host gives it its plug-in id, reads its resource file and has it
// register its implementation classes with the object model.
#pragma once

#include "HostTypes.h"
#include "IDFile.h"
#include "IDTypes.h"

#pragma GCC visibility push(default)

class IPlugIn {
 public:
  // True when the plug-in can run in this host; a plug-in that answers false is not used.
  virtual bool16 Initialize() = 0;
  // True when the plug-in's ids and resources are complete.
  virtual bool16 IsCompatible() = 0;
  // True when the host must start the plug-in's start-up services as soon as it is loaded.
  virtual bool16 LoadsAtStartup() = 0;
  // True when the library may be unloaded before the host ends.
  virtual bool16 CanUnload() = 0;
  // Called once before the library is unloaded.
  virtual void Terminate() = 0;
  virtual PluginID GetPluginID() const = 0;
  virtual void SetPluginID(PluginID id) = 0;
  // The plug-in's resource file (boss definitions and, later, panels, dialogs, menus, strings).
  virtual IDFile GetResourceFile() = 0;
  // Hands every implementation class of the plug-in to the object model, under the plug-in id.
  virtual void RegisterStaticImplementations(PluginID id) = 0;
  virtual ~IPlugIn() = default;
};

// The type of the library's export "GetPlugIn".
using GetPlugInFunc = IPlugIn* (*)();

#pragma GCC visibility pop
