// The service client's environment inside the plug-in: options go through the option facade,
// the CA bundle comes from config.ini. Installed when the plug-in library loads.
#include "InterfacePtr.h"
#include "base/ConfigFile.h"
#include "base/IMTFacade.h"
#include "base/IniFileAccess.h"
#include "base/MTFacade.h"
#include "service_client/ServiceClientEnvironment.h"

namespace {

// Key of config.ini's section naming a PEM file of CA certificates trusted for HTTPS besides the
// system store.
const char kCAFileKey[] = "CAFile";

class PlugInEnvironment : public ServiceClientEnvironment {
 public:
  void StoreOption(const PMString& key, const PMString& value) override {
    InterfacePtr<IMTFacade> facade(QueryMTFacade());
    if (facade) facade->SetValue(key, value);
  }

  PMString GetCAFile() override {
    IniFileAccess ini;
    if (!ini.SetFile(ConfigFile::GetConfigFilePath())) return PMString();
    return ini.Read(PMString(ConfigFile::kSection), PMString(kCAFileKey));
  }
};

PlugInEnvironment gPlugInEnvironment;

[[maybe_unused]] const bool gInstalled = [] {
  SetServiceClientEnvironment(&gPlugInEnvironment);
  return true;
}();

}  // namespace
