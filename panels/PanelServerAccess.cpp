/*
 * Looks up the service client for the values the facade holds at the time of the call, read afresh
 * each time. Without a facade the strings stay empty and the language number comes from an empty
 * string.
 */
#include "panels/PanelServerAccess.h"

#include "InterfacePtr.h"
#include "plugin/IMTFacade.h"
#include "plugin/MTFacade.h"
#include "service_client/ServiceClient.h"

ServiceClient* GetPanelServiceClient() {
  PMString language;
  PMString user;
  PMString url;
  PMString folder;
  PMString host;
  InterfacePtr<IMTFacade> facade(QueryMTFacade());
  if (facade) {
    language = facade->GetValue(PMString("LanguageIndex"));
    user = facade->GetValue(PMString("Username"));
    url = facade->GetValue(PMString("URL"));
    folder = facade->GetValue(PMString("ProjectFolder"));
    host = facade->GetValue(PMString("ServerHost"));
  }
  return GetServiceClient(user, language.GetAsNumber(), url, folder, host);
}
