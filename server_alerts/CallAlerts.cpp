#include "server_alerts/CallAlerts.h"

#include "CAlert.h"
#include "document_helpers/StringHelpers.h"
#include "plugin_frame/FolionetID.h"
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

bool OneFailureTold::Told() const { return gActionFailureTold; }

bool ItemExistsOrAlert(ServiceClient* client, const PMString& itemId) {
  const ServiceResult<ItemOnServer> item = AskItemOnServer(client, itemId);
  switch (ItemOnServerAnswer(item)) {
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
  // A refusing answer is the refusal whose cause is sought here.
  if (!refusal.RefusedByAnswer() && AlertIfCallFailed(refusal)) return ItemOnServer::kUnanswered;
  const ServiceResult<ItemOnServer> item = AskItemOnServer(client, itemId);
  if (ItemOnServerAnswer(item) == ItemOnServer::kGone)
    CAlert::WarningAlert(PMString(kFolionetStringPrefix "kInvalidMasterSnippetReference"));
  else if (*item == ItemOnServer::kUnanswered)
    AlertCallFailed(item.Outcome());
  return ItemOnServerAnswer(item);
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
    case CallStatus::kRefusedByAnswer:
    case CallStatus::kTimedOut:
    case CallStatus::kCancelled:
    case CallStatus::kCertificateRefused:
    case CallStatus::kMalformedReply:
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
    case CallStatus::kCancelled:
      key = kFolionetStringPrefix "kReasonCancelledStringKey";
      break;
    case CallStatus::kCertificateRefused:
      key = kFolionetStringPrefix "kReasonCertificateStringKey";
      break;
    case CallStatus::kNoServer:
      key = kFolionetStringPrefix "kReasonNoServerStringKey";
      break;
    case CallStatus::kMalformedReply:
      key = kFolionetStringPrefix "kReasonMalformedReplyStringKey";
      break;
    case CallStatus::kRefusedByAnswer:
      key = failed.Answer().IsEmpty() ? kFolionetStringPrefix "kReasonRefusedStringKey"
                                      : kFolionetStringPrefix "kReasonRefusedAnsweringStringKey";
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
  if (calls.AnyUnsettled()) return CallFailureReason(calls.LatestUnsettled());
  return KeyTextWithParameters(kFolionetStringPrefix "kReasonNotStoredStringKey", {});
}

bool RereadIfMayHaveBeenDone(const ServiceOutcome& call, const std::function<void()>& reread) {
  if (!call.MayHaveBeenDone()) return false;
  if (reread) reread();
  AlertMayHaveBeenDone(call);
  return true;
}

void AlertMayHaveBeenDone(const ServiceOutcome& call) {
  CAlert::ErrorAlert(KeyTextWithParameters(kFolionetStringPrefix "kAnswerLostStringKey", {CallFailureReason(call)}));
}

void AlertNotDoneBecause(const char* key, const ServiceOutcome& failed) {
  CAlert::ErrorAlert(KeyTextWithParameters(key, {CallFailureReason(failed)}));
  FollowSessionEnded(failed);
}

bool AlertIfCallFailed(const ServiceOutcome& call) {
  if (call.Done()) return false;
  AlertCallFailed(call);
  return true;
}

bool ItemNameAcceptedOrAlert(ServiceClient* client, const PMString& name, const char* refusedKey) {
  const ServiceResult<bool16> valid = client->IsItemNameValid(name);
  if (AlertIfCallFailed(valid.Outcome())) return false;
  if (*valid) return true;
  CAlert::WarningAlert(PMString(refusedKey ? refusedKey : kFolionetStringPrefix "kNoValidNameStringKey"));
  return false;
}

bool AlertIfCallUnanswered(const ServiceOutcome& call) {
  if (!CallWentUnanswered(call)) return false;
  AlertCallFailed(call);
  return true;
}

bool AlertIfCallFailedWithCause(const ServiceOutcome& call) {
  if (!CallWentUnanswered(call) && call.Status() != CallStatus::kRefused) return false;
  AlertCallFailed(call);
  return true;
}
