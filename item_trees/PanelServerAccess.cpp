#include "plugin_frame/OptionKeys.h"
#include "item_trees/PanelServerAccess.h"

#include <memory>

#include "CAlert.h"
#include "TaskProgressBar.h"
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

// The bar of a call that waits long for the server: opened once the call has waited
// kWaitBarAfterSeconds, a task a second, closed when the call ends; its cancel stops the wait.
class ServerWaitBarImpl : public CallWaiting {
 public:
  bool Waited(int seconds, int boundSeconds) override {
    if (seconds < kWaitBarAfterSeconds) return true;
    if (!bar) {
      const int32 tasks = boundSeconds > seconds ? boundSeconds - seconds + 1 : 1;
      bar = std::make_unique<TaskProgressBar>(PMString(kFolionetStringPrefix "kWaitingForServerStringKey"), tasks);
    }
    PMString number;
    number.AppendNumber(static_cast<int32>(seconds));
    bar->DoTask(KeyTextWithParameters(kFolionetStringPrefix "kWaitingForServerTaskStringKey", {number}));
    return !bar->WasCancelled();
  }
  void Ended() override { bar.reset(); }

 private:
  std::unique_ptr<TaskProgressBar> bar;
};
}  // namespace

CallWaiting* ServerWaitBar() {
  static ServerWaitBarImpl bar;
  return &bar;
}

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

bool CallWentUnanswered(const ServiceOutcome& call) {
  switch (call.Status()) {
    case CallStatus::kDone:
    case CallStatus::kRefusedByAnswer:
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

bool AlertIfCallUnansweredOrRefusedWithReason(const ServiceOutcome& call) {
  if (call.Status() != CallStatus::kRefused || call.Answer().IsEmpty()) return AlertIfCallUnanswered(call);
  AlertCallFailed(call);
  return true;
}
