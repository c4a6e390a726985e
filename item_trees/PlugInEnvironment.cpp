// The service client's environment inside the plug-in: options go through the option facade,
// the CA bundle and the bounds of a publish file's downloads and of a user action's calls come
// from config.ini. Installed when the plug-in library loads.
#include "InterfacePtr.h"
#include "plugin_frame/ConfigFile.h"
#include "plugin_frame/IMTFacade.h"
#include "plugin_frame/IniFileAccess.h"
#include "plugin_frame/MTFacade.h"
#include "service_client/ServiceClientEnvironment.h"

namespace {

// Key of config.ini's section naming a PEM file of CA certificates trusted for HTTPS besides the
// system store.
const char kCAFileKey[] = "CAFile";
// Key of config.ini's section bounding the files of one publish file, in mebibytes.
const char kMaxDownloadKey[] = "MaxDownloadMB";
// Keys bounding the time of the downloads of one publish file and of the calls of one user
// action, in seconds.
const char kMaxDownloadSecondsKey[] = "MaxDownloadSeconds";
const char kMaxActionSecondsKey[] = "MaxActionSeconds";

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
  PMString GetMaxDownloadSeconds() override { return ReadConfig(kMaxDownloadSecondsKey); }
  PMString GetMaxActionSeconds() override { return ReadConfig(kMaxActionSecondsKey); }
};

PlugInEnvironment gPlugInEnvironment;

[[maybe_unused]] const bool gInstalled = [] {
  SetServiceClientEnvironment(&gPlugInEnvironment);
  return true;
}();

}  // namespace
