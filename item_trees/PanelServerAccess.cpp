#include "plugin_frame/OptionKeys.h"
#include "item_trees/PanelServerAccess.h"

#include "CAlert.h"
#include "document_helpers/StringHelpers.h"
#include "InterfacePtr.h"
#include "plugin_frame/FolionetID.h"
#include "plugin_frame/IMTFacade.h"
#include "plugin_frame/MTFacade.h"
#include "service_client/ServiceClient.h"

namespace {
void (*gSessionEndedAction)() = nullptr;
}  // namespace

ServiceClient* GetPanelServiceClient() {
  PMString language;
  PMString user;
  PMString url;
  PMString folder;
  PMString host;
  InterfacePtr<IMTFacade> facade(QueryMTFacade());
  if (facade) {
    language = facade->GetValue(PMString(kLanguageIndexOptionKey));
    user = facade->GetValue(PMString(kUsernameOptionKey));
    url = facade->GetValue(PMString(kURLOptionKey));
    folder = facade->GetValue(PMString(kProjectFolderOptionKey));
    host = facade->GetValue(PMString(kServerHostOptionKey));
  }
  return GetServiceClient(user, language.GetAsNumber(), url, folder, host);
}

ItemOnServer AskItemOnServer(ServiceClient* client, const PMString& itemId) {
  const ServiceResult<bool16> exists = client->CheckIfItemExist(itemId);
  if (exists.Failed()) return ItemOnServer::kUnanswered;
  return *exists ? ItemOnServer::kExists : ItemOnServer::kGone;
}

bool ItemExistsOrAlert(ServiceClient* client, const PMString& itemId) {
  switch (AskItemOnServer(client, itemId)) {
    case ItemOnServer::kExists:
      return true;
    case ItemOnServer::kGone:
      CAlert::WarningAlert(PMString(kFolionetStringPrefix "kInvalidMasterSnippetReference"));
      return false;
    case ItemOnServer::kUnanswered:
      AlertCallFailed(client);
      return false;
  }
  return false;
}

ItemOnServer TellWhyItemRefused(ServiceClient* client, const PMString& itemId) {
  if (AlertIfCallFailed(client)) return ItemOnServer::kUnanswered;
  const ItemOnServer item = AskItemOnServer(client, itemId);
  if (item == ItemOnServer::kGone)
    CAlert::WarningAlert(PMString(kFolionetStringPrefix "kInvalidMasterSnippetReference"));
  else if (item == ItemOnServer::kUnanswered)
    AlertCallFailed(client);
  return item;
}

void AlertCallFailed(const ServiceClient* client) {
  // A call the user action's time bound refused or cut: the end of the action names every call
  // not made, in one alert.
  if (client->LastFailurePastActionBound()) return;
  CAlert::ErrorAlert(PMString(CallFailedKey(client)));
  FollowSessionEnded(client);
}

void FollowSessionEnded(const ServiceClient* client) {
  if (client->LastFailure() == ServiceClient::CallOutcome::kSessionEnded && gSessionEndedAction) gSessionEndedAction();
}

const char* CallFailedKey(const ServiceClient* client) {
  return client->LastFailure() == ServiceClient::CallOutcome::kSessionEnded
             ? kFolionetStringPrefix "kSessionEndedStringKey"
             : kFolionetStringPrefix "kServerUnansweredStringKey";
}

void SetSessionEndedAction(void (*action)()) { gSessionEndedAction = action; }

bool AlertIfCallFailed(const ServiceClient* client) {
  if (!client->LastCallFailed()) return false;
  AlertCallFailed(client);
  return true;
}

bool AlertIfCallsFailedSince(const ServiceClient* client, unsigned long long failedBefore) {
  if (client->FailedCallCount() == failedBefore) return false;
  AlertCallFailed(client);
  return true;
}

bool AlertIfSessionEndedSince(const ServiceClient* client, unsigned long long failedBefore) {
  if (client->FailedCallCount() == failedBefore ||
      client->LastFailure() != ServiceClient::CallOutcome::kSessionEnded)
    return false;
  AlertCallFailed(client);
  return true;
}

void AlertCallFailed(const ServiceOutcome& failed) {
  // A call the user action's time bound refused or cut: the end of the action names every call
  // not made, in one alert.
  if (failed.Status() == CallStatus::kPastActionBound) return;
  CAlert::ErrorAlert(PMString(CallFailedKey(failed)));
  if (failed.Status() == CallStatus::kSessionEnded && gSessionEndedAction) gSessionEndedAction();
}

const char* CallFailedKey(const ServiceOutcome& failed) {
  return failed.Status() == CallStatus::kSessionEnded ? kFolionetStringPrefix "kSessionEndedStringKey"
                                                      : kFolionetStringPrefix "kServerUnansweredStringKey";
}

bool AlertIfCallsFailed(const CallFailures& calls) {
  if (!calls.Any()) return false;
  AlertCallFailed(calls.Latest());
  return true;
}

PMString CallFailureReason(const ServiceClient* client) {
  const char* key = kFolionetStringPrefix "kReasonNoAnswerStringKey";
  const PMString said = client->GetLastFaultReason();
  if (client->LastFailure() == ServiceClient::CallOutcome::kSessionEnded)
    key = kFolionetStringPrefix "kReasonSessionEndedStringKey";
  else if (client->LastFailurePastActionBound())
    key = kFolionetStringPrefix "kReasonActionBoundStringKey";
  else if (client->LastCallTimedOut())
    key = kFolionetStringPrefix "kReasonNoAnswerInTimeStringKey";
  else if (!said.IsEmpty())
    key = kFolionetStringPrefix "kReasonServerSaidStringKey";
  else if (client->LastCallRefusedCertificate())
    key = kFolionetStringPrefix "kReasonCertificateStringKey";
  else if (client->LastCallFoundNoServer())
    key = kFolionetStringPrefix "kReasonNoServerStringKey";
  PMString quoted = CutServerText(said, kShownServerTextCharacters);
  quoted.SetTranslatable(kFalse);
  return KeyTextWithParameters(key, {quoted});
}

PMString WriteFailureReason(const ServiceClient* client, unsigned long long failedBefore) {
  if (client->FailedCallCount() != failedBefore) return CallFailureReason(client);
  return KeyTextWithParameters(kFolionetStringPrefix "kReasonNotStoredStringKey", {});
}
