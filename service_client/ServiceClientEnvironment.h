// What the service client needs of the plug-in around it: the option facade, through which a log
// in publishes its cookies, and the configuration file, which may name a CA bundle for HTTPS and
// bound the files a publish file names, the time of their downloads and the time of the calls of
// one user action.
//
// The plug-in installs its environment when it loads; without one, options are not written and
// HTTPS checks servers against the system's CA store only.
#pragma once

#include "PMString.h"

class ServiceClientEnvironment {
 public:
  virtual ~ServiceClientEnvironment() = default;
  // Stores one option (IMTFacade::SetValue); the outcome is not examined.
  virtual void StoreOption(const PMString& key, const PMString& value) = 0;
  // The value of "CAFile" in config.ini's section: a PEM file of CA certificates trusted besides
  // the system store; empty when not configured.
  virtual PMString GetCAFile() = 0;
  // The value of "MaxDownloadMB" in config.ini's section: the bound of the files one downloaded XML
  // names, in mebibytes; empty when not configured (downloads::ReferencedFilesBound).
  virtual PMString GetMaxDownloadMB() { return PMString(); }
  // The value of "MaxDownloadSeconds": the bound in seconds of the downloads of one publish file
  // together (downloads::PublishDownloadSeconds); empty when not configured.
  virtual PMString GetMaxDownloadSeconds() { return PMString(); }
  // The value of "MaxActionSeconds": the bound in seconds of the calls of one user action together
  // (ServiceAction); empty when not configured.
  virtual PMString GetMaxActionSeconds() { return PMString(); }
};

// A setting's text read as a whole number of at least 1 and at most 9 digits; fallback for
// anything else (empty, a sign, a blank, a fraction, 0).
long long PositiveSetting(const PMString& text, long long fallback);

// Installs the environment that clients use from now on (null: none); answers the previous one.
// The environment must outlive every use.
ServiceClientEnvironment* SetServiceClientEnvironment(ServiceClientEnvironment* environment);
ServiceClientEnvironment* GetServiceClientEnvironment();
