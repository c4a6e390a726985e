// Loading plug-in libraries.
#include "host/PlugInLoader.h"

#include <dlfcn.h>

#include <sstream>

#include "host/Failures.h"
#include "host/Menus.h"
#include "host/ObjectModel.h"
#include "host/Session.h"
#include "host/UI.h"

namespace host {

namespace {

// The bindings of the resource file whose implementation nobody registered (neither the host nor
// the plug-in): each would build null whenever its interface is asked for. One line each.
std::vector<std::string> UnregisteredBindings(const PlugInResources& resources, const ObjectModel& model) {
  std::vector<std::string> found;
  auto check = [&](const ClassDefinition& definition, const char* what) {
    for (const InterfaceBinding& binding : definition.interfaces) {
      if (model.FindImplementation(binding.implementation)) continue;
      std::ostringstream line;
      line << std::hex << std::uppercase << what << " 0x" << definition.id.Get() << " binds interface 0x"
           << binding.interfaceID.Get() << " to implementation 0x" << binding.implementation.Get()
           << ", which nobody registered";
      found.push_back(line.str());
    }
  };
  for (const ClassDefinition& definition : resources.classes) check(definition, "class");
  for (const ClassDefinition& addIn : resources.addIns) check(addIn, "add-in to class");
  return found;
}

}  // namespace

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
  // A faulty resource file is refused before any of its classes is defined, and each unbound
  // implementation is reported with the host's failures.
  const std::vector<std::string> unbound = UnregisteredBindings(resources, *model);
  if (!unbound.empty()) {
    for (const std::string& line : unbound) ReportFailure(file.GetSysPath() + ": " + line);
    return fail(file.GetSysPath() + ": " + unbound.front() +
                (unbound.size() > 1 ? " (and " + std::to_string(unbound.size() - 1) + " more)" : ""));
  }
  if (!ApplyPlugInResources(resources, *model, &message)) return fail(message);
  std::vector<ViewResource> views;
  if (!ReadViewResources(file, resources.plugin, &views, &message)) return fail(message);
  for (const ViewResource& view : views) AddViewResource(view);
  RegisterResourceMenus(resources);
  if (resourcesRead) *resourcesRead = std::move(resources);
  return true;
}

std::unique_ptr<PlugInLibrary> PlugInLibrary::Load(const std::string& path, std::string* error) {
  // The library stays mapped after it is closed: LeakSanitizer's check at exit reads the
  // thread-local blocks of every library that ever ran, and one of an unmapped library crashes it.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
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
