/*
 * Gathers the connection options into local strings and passes them on in one call; nothing is
 * kept here between calls.
 */
#include "base/OptionKeys.h"
#include "base/PanelServerAccess.h"

#include "InterfacePtr.h"
#include "base/IMTFacade.h"
#include "base/MTFacade.h"
#include "service_client/ServiceClient.h"

ServiceClient* GetPanelServiceClient() {
  PMString language;
  PMString user;
  PMString url;
  PMString folder;
  PMString host;
  InterfacePtr<IMTFacade> facade(QueryMTFacade());
  // Without a facade the five strings stay empty and the client is still requested with them.
  if (facade) {
    language = facade->GetValue(PMString(kLanguageIndexOptionKey));
    user = facade->GetValue(PMString(kUsernameOptionKey));
    url = facade->GetValue(PMString(kURLOptionKey));
    folder = facade->GetValue(PMString(kProjectFolderOptionKey));
    host = facade->GetValue(PMString(kServerHostOptionKey));
  }
  return GetServiceClient(user, language.GetAsNumber(), url, folder, host);
}
