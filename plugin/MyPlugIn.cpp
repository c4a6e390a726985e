// The plug-in object, the library's one export and the library entry.
#include "ISession.h"
#include "InterfacePtr.h"
#include "PlugIn.h"
#include "WResourceAccess.h"
#include "host/WinApi.h"
#include "plugin_frame/FolionetID.h"
#include "plugin_frame/ImplementationRegistration.h"

namespace {

class MyPlugIn : public PlugIn {
 public:
  bool16 Initialize() override { return kTrue; }
  bool16 IsCompatible() override { return kTrue; }
  // The plug-in has a start-up service: the host starts it when it loads the plug-in.
  bool16 LoadsAtStartup() override { return kTrue; }
  bool16 CanUnload() override { return kTrue; }
  void Terminate() override {}
  PluginID GetPluginID() const override { return fPluginID; }
  void SetPluginID(PluginID id) override { fPluginID = id; }
  IDFile GetResourceFile() override;
  void RegisterStaticImplementations(PluginID id) override;
  ~MyPlugIn() override = default;

 private:
  PluginID fPluginID = kInvalidPlugin;
};

// The library's own path, recorded by the library entry.
WBaseResourceAccess::ResourceFileInfo gResourceFileInfo;

MyPlugIn gPlugIn;

IDFile MyPlugIn::GetResourceFile() {
  WResourceAccess access(gResourceFileInfo);
  return access.GetResourceFile();
}

void MyPlugIn::RegisterStaticImplementations(PluginID id) {
  ISession* session = GetExecutionContextSession();
  if (!session) return;
  InterfacePtr<IObjectModel> objectModel(session, kObjectModelIID);
  if (!objectModel) return;
  for (ImplementationRegistration* record = GetImplementationRegistrationList(); record; record = record->fNext) {
    objectModel->RegisterImplementation(id, record->fImplementationID, record->fConstruct, record->fDestroy,
                                        record->fSize, record->fReadWrite, nullptr, nullptr);
  }
}

// Reasons the library entry is called for.
enum LibraryEntryReason { kProcessDetach = 0, kProcessAttach = 1, kThreadAttach = 2, kThreadDetach = 3 };

// On process attach, records the library's own path as the resource access's file. Answers
// success for every reason.
int LibraryEntry(const void* moduleAddress, int reason) {
  if (reason == kProcessAttach) {
    IDFile file;
    file.SetTString(host::GetModuleFileName(moduleAddress));
    gResourceFileInfo.file = file;
    gResourceFileInfo.flags = 0;
    gResourceFileInfo.version = 0;
    gResourceFileInfo.reserved = nullptr;
  }
  return 1;
}

// Runs after gResourceFileInfo is built (same file, later definition).
const int gLibraryEntered = LibraryEntry(&gResourceFileInfo, kProcessAttach);

}  // namespace

extern "C" __attribute__((visibility("default"))) IPlugIn* GetPlugIn() { return &gPlugIn; }
