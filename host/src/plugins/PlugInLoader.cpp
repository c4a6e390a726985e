// Loading plug-in libraries.
#include "host/PlugInLoader.h"

#include <dlfcn.h>

#include "host/ObjectModel.h"
#include "host/Session.h"
#include "host/UI.h"

namespace host {

bool RegisterPlugIn(IPlugIn* plugIn, std::string* error, const IDFile* resourceFile, PlugInResources* resourcesRead) {
  auto fail = [error](const std::string& message) {
    if (error) *error = message;
    return false;
  };
  if (!plugIn) return fail("no plug-in object");
  ObjectModel* model = CurrentObjectModel();
  if (!model) return fail("no session to register the plug-in with");
  if (!plugIn->Initialize()) return fail("the plug-in refused to initialise");
  IDFile file = resourceFile ? *resourceFile : plugIn->GetResourceFile();
  if (file.IsEmpty()) return fail("the plug-in names no resource file");
  PlugInResources resources;
  std::string message;
  if (!ReadPlugInResources(file, &resources, &message)) return fail(message);
  plugIn->SetPluginID(resources.plugin);
  plugIn->RegisterStaticImplementations(resources.plugin);
  if (!ApplyPlugInResources(resources, *model, &message)) return fail(message);
  std::vector<ViewResource> views;
  if (!ReadViewResources(file, resources.plugin, &views, &message)) return fail(message);
  for (const ViewResource& view : views) AddViewResource(view);
  if (resourcesRead) *resourcesRead = std::move(resources);
  return true;
}

std::unique_ptr<PlugInLibrary> PlugInLibrary::Load(const std::string& path, std::string* error) {
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    if (error) {
      const char* reason = dlerror();
      *error = path + ": " + (reason ? reason : "cannot be opened");
    }
    return nullptr;
  }
  auto getPlugIn = reinterpret_cast<GetPlugInFunc>(dlsym(handle, "GetPlugIn"));
  if (!getPlugIn) {
    if (error) *error = path + ": exports no GetPlugIn";
    dlclose(handle);
    return nullptr;
  }
  std::unique_ptr<PlugInLibrary> library(new PlugInLibrary());
  library->fHandle = handle;
  library->fPath = path;
  library->fPlugIn = getPlugIn();
  if (!RegisterPlugIn(library->fPlugIn, error, nullptr, &library->fResources)) {
    // Implementations may be registered already: the library stays loaded, so that none of
    // them points into unloaded code.
    library->fHandle = nullptr;
    library->fPlugIn = nullptr;
    return nullptr;
  }
  return library;
}

PlugInLibrary::~PlugInLibrary() {
  if (fPlugIn) fPlugIn->Terminate();
  if (fHandle) dlclose(fHandle);
}

}  // namespace host
