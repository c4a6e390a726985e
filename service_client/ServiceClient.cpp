// STAND-IN for the service client (see ServiceClient.h).
#include "service_client/ServiceClient.h"

namespace {
ServiceClient* gServiceClient = nullptr;
}  // namespace

ServiceClient::ServiceClient(PMString userName, int32 languageIndex, PMString url, PMString projectFolder,
                             PMString serverHost) {
  Assign(userName, languageIndex, url, projectFolder, serverHost);
}

ServiceClient::~ServiceClient() = default;

void ServiceClient::Assign(PMString userName, int32 languageIndex, PMString url, PMString projectFolder,
                           PMString serverHost) {
  fUserName = userName;
  fLanguageIndex = static_cast<int16>(languageIndex & 0xFFFF);
  fURL = url;
  fProjectFolder = projectFolder;
  fServerHost = serverHost;
}

void ServiceClient::LogOut() {
  ServiceClientStandInLogOffs().push_back({fUserName, fLanguageIndex, fURL, fProjectFolder, fServerHost});
  if (gServiceClient == this) gServiceClient = nullptr;
  delete this;
}

ServiceClient* GetServiceClient(PMString userName, int32 languageIndex, PMString url, PMString projectFolder,
                                PMString serverHost) {
  if (!gServiceClient) gServiceClient = new ServiceClient(userName, languageIndex, url, projectFolder, serverHost);
  gServiceClient->Assign(userName, languageIndex, url, projectFolder, serverHost);
  return gServiceClient;
}

std::vector<ServiceClientLogOff>& ServiceClientStandInLogOffs() {
  static std::vector<ServiceClientLogOff> logOffs;
  return logOffs;
}
