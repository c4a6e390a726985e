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
int gOneFailureDepth = 0;      // OneFailureTold objects alive
bool gActionFailureTold = false;  // a failure was told since the outermost one began
}  // namespace

OneFailureTold::OneFailureTold() {
  if (gOneFailureDepth++ == 0) gActionFailureTold = false;
}

OneFailureTold::~OneFailureTold() {
  if (--gOneFailureDepth == 0) gActionFailureTold = false;
}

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

ServiceResult<ItemOnServer> AskItemOnServer(ServiceClient* client, const PMString& itemId) {
  const ServiceResult<bool16> exists = client->CheckIfItemExist(itemId);
  if (exists.Failed()) return {exists.Outcome(), ItemOnServer::kUnanswered};
  return {exists.Outcome(), *exists ? ItemOnServer::kExists : ItemOnServer::kGone};
}

bool ItemExistsOrAlert(ServiceClient* client, const PMString& itemId) {
  const ServiceResult<ItemOnServer> item = AskItemOnServer(client, itemId);
  switch (*item) {
    case ItemOnServer::kExists:
      return true;
    case ItemOnServer::kGone:
      CAlert::WarningAlert(PMString(kFolionetStringPrefix "kInvalidMasterSnippetReference"));
      return false;
    case ItemOnServer::kUnanswered:
      AlertCallFailed(item.Outcome());
      return false;
  }
  return false;
}

ItemOnServer TellWhyItemRefused(ServiceClient* client, const PMString& itemId, const ServiceOutcome& refusal) {
  if (AlertIfCallFailed(refusal)) return ItemOnServer::kUnanswered;
  const ServiceResult<ItemOnServer> item = AskItemOnServer(client, itemId);
  if (*item == ItemOnServer::kGone)
    CAlert::WarningAlert(PMString(kFolionetStringPrefix "kInvalidMasterSnippetReference"));
  else if (*item == ItemOnServer::kUnanswered)
    AlertCallFailed(item.Outcome());
  return *item;
}

void SetSessionEndedAction(void (*action)()) { gSessionEndedAction = action; }

void AlertCallFailed(const ServiceOutcome& failed) {
  // A call the user action's time bound refused or cut: the end of the action names every call
  // not made, in one alert.
  if (failed.Status() == CallStatus::kPastActionBound) return;
  if (gOneFailureDepth > 0) {
    if (gActionFailureTold) return;
    gActionFailureTold = true;
  }
  CAlert::ErrorAlert(CallFailedText(failed));
  FollowSessionEnded(failed);
}

PMString CallFailedText(const ServiceOutcome& failed) {
  switch (failed.Status()) {
    case CallStatus::kSessionEnded:
      return PMString(kFolionetStringPrefix "kSessionEndedStringKey");
    case CallStatus::kRefused:
      // The server answered with a reason of its own: that reason, not "cannot be reached".
      if (failed.Answer().IsEmpty()) break;
      return KeyTextWithParameters(kFolionetStringPrefix "kCallFailedStringKey", {CallFailureReason(failed)});
    case CallStatus::kTimedOut:
    case CallStatus::kCertificateRefused:
      return KeyTextWithParameters(kFolionetStringPrefix "kCallFailedStringKey", {CallFailureReason(failed)});
    default:
      break;
  }
  return PMString(kFolionetStringPrefix "kServerUnansweredStringKey");
}

bool AlertIfCallsFailed(const CallFailures& calls) { return AlertIfCallFailed(calls.Latest()); }

bool AlertIfSessionEnded(const CallFailures& calls) {
  if (!calls.Any() || calls.Latest().Status() != CallStatus::kSessionEnded) return false;
  AlertCallFailed(calls.Latest());
  return true;
}

void FollowSessionEnded(const ServiceOutcome& failed) {
  if (failed.Status() == CallStatus::kSessionEnded && gSessionEndedAction) gSessionEndedAction();
}

PMString CallFailureReason(const ServiceOutcome& failed) {
  const char* key = kFolionetStringPrefix "kReasonNoAnswerStringKey";
  switch (failed.Status()) {
    case CallStatus::kSessionEnded:
      key = kFolionetStringPrefix "kReasonSessionEndedStringKey";
      break;
    case CallStatus::kPastActionBound:
      key = kFolionetStringPrefix "kReasonActionBoundStringKey";
      break;
    case CallStatus::kTimedOut:
      key = kFolionetStringPrefix "kReasonNoAnswerInTimeStringKey";
      break;
    case CallStatus::kCertificateRefused:
      key = kFolionetStringPrefix "kReasonCertificateStringKey";
      break;
    case CallStatus::kNoServer:
      key = kFolionetStringPrefix "kReasonNoServerStringKey";
      break;
    default:
      if (!failed.Answer().IsEmpty()) key = kFolionetStringPrefix "kReasonServerSaidStringKey";
      break;
  }
  PMString quoted = CutServerText(failed.Answer(), kShownServerTextCharacters);
  quoted.SetTranslatable(kFalse);
  return KeyTextWithParameters(key, {quoted});
}

PMString WriteFailureReason(const CallFailures& calls) {
  if (calls.Any()) return CallFailureReason(calls.Latest());
  return KeyTextWithParameters(kFolionetStringPrefix "kReasonNotStoredStringKey", {});
}

bool AlertIfCallFailed(const ServiceOutcome& call) {
  if (call.Done()) return false;
  AlertCallFailed(call);
  return true;
}

bool CallWentUnanswered(const ServiceOutcome& call) {
  switch (call.Status()) {
    case CallStatus::kDone:
    case CallStatus::kNotDownloaded:
    case CallStatus::kNotSent:
      return false;
    case CallStatus::kRefused:
      return call.Answer().IsEmpty();
    default:
      return true;
  }
}

bool AlertIfCallUnanswered(const ServiceOutcome& call) {
  if (!CallWentUnanswered(call)) return false;
  AlertCallFailed(call);
  return true;
}
