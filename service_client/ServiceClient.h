// The one process-wide server session.
//
// STAND-IN: until the service client proper lands, this holds only the connection settings and
// logs off locally; the real client replaces this file and ServiceClient.cpp with the proxy, the
// operation methods and the downloads, keeping GetServiceClient and ServiceClient::LogOut as they
// are declared here.
#pragma once

#include <vector>

#include "HostTypes.h"
#include "PMString.h"

class ServiceClient {
 public:
  ServiceClient(PMString userName, int32 languageIndex, PMString url, PMString projectFolder, PMString serverHost);
  ~ServiceClient();

  // Ends the server session and destroys the client; the next GetServiceClient makes a new one.
  void LogOut();

  const PMString& GetUserName() const { return fUserName; }
  int16 GetLanguageIndex() const { return fLanguageIndex; }
  const PMString& GetURL() const { return fURL; }
  const PMString& GetProjectFolder() const { return fProjectFolder; }
  const PMString& GetServerHost() const { return fServerHost; }

 private:
  friend ServiceClient* GetServiceClient(PMString, int32, PMString, PMString, PMString);
  void Assign(PMString userName, int32 languageIndex, PMString url, PMString projectFolder, PMString serverHost);

  PMString fUserName;
  int16 fLanguageIndex = 0;
  PMString fURL;
  PMString fProjectFolder;
  PMString fServerHost;
};

// The process-wide client, made on the first call; every call stores the five settings in it.
ServiceClient* GetServiceClient(PMString userName, int32 languageIndex, PMString url, PMString projectFolder,
                                PMString serverHost);

// STAND-IN ONLY: the settings of every session the stand-in ended, in order, so that callers'
// tests can see a log off happened. The real client's tests read the server's request log instead.
struct ServiceClientLogOff {
  PMString userName;
  int16 languageIndex = 0;
  PMString url;
  PMString projectFolder;
  PMString serverHost;
};
std::vector<ServiceClientLogOff>& ServiceClientStandInLogOffs();
