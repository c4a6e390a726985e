// The service client's environment inside the plug-in: options go through the option facade,
// the CA bundle and the bound of a publish file's downloads come from config.ini. Installed when the plug-in library loads.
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
// Key of config.ini's section bounding the files of one publish file, in mebibytes.
const char kMaxDownloadKey[] = "MaxDownloadMB";

PMString ReadConfig(const char* key) {
  IniFileAccess ini;
  if (!ini.SetFile(ConfigFile::GetConfigFilePath())) return PMString();
  return ini.Read(PMString(ConfigFile::kSection), PMString(key));
}

class PlugInEnvironment : public ServiceClientEnvironment {
 public:
  void StoreOption(const PMString& key, const PMString& value) override {
    InterfacePtr<IMTFacade> facade(QueryMTFacade());
    if (facade) facade->SetValue(key, value);
  }

  PMString GetCAFile() override { return ReadConfig(kCAFileKey); }
  PMString GetMaxDownloadMB() override { return ReadConfig(kMaxDownloadKey); }
};

PlugInEnvironment gPlugInEnvironment;

[[maybe_unused]] const bool gInstalled = [] {
  SetServiceClientEnvironment(&gPlugInEnvironment);
  return true;
}();

}  // namespace
