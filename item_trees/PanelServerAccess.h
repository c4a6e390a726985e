// The service client as the panels use it: the connection options "LanguageIndex" (as a
// number), "Username", "URL", "ProjectFolder" and "ServerHost" are read through the option
// facade, in this order, just before every server call and handed to GetServiceClient.
#pragma once

#include <functional>

#include "service_client/CallWaiting.h"
#include "service_client/ServiceResult.h"

class CallFailures;
class ServiceClient;

// What every call shows while it waits long for the server's answer: once it has waited
// kWaitBarAfterSeconds, a progress bar "kWaitingForServerStringKey" with a task a second saying how
// long ("kWaitingForServerTaskStringKey"), whose cancel stops the wait (the call fails as
// cancelled). The start-up sets it as the client's CallWaiting.
constexpr int kWaitBarAfterSeconds = 5;
CallWaiting* ServerWaitBar();

// The client pointed at the current options; never null (a client without a usable URL fails
// each call, which the callers see as an empty answer).
ServiceClient* GetPanelServiceClient();

class PMString;

// What the server answered when asked whether an item exists: only kGone is its answer that the
// item does not exist; kUnanswered is a call that failed, which says nothing about the item. The
// result's outcome is the question's.
enum class ItemOnServer { kExists, kGone, kUnanswered };
ServiceResult<ItemOnServer> AskItemOnServer(ServiceClient* client, const PMString& itemId);
// The question's answer, kUnanswered when it failed: an answer that names the failure itself, which
// a caller reads without asking the outcome first (its kUnanswered branch tells the outcome).
inline ItemOnServer ItemOnServerAnswer(const ServiceResult<ItemOnServer>& item) {
  return item.Failed() ? ItemOnServer::kUnanswered : *item;
}
// True when the server answers that the item exists; else the warning that it no longer exists on
// the server ("kInvalidMasterSnippetReference") or, when the question failed, why (AlertCallFailed).
bool ItemExistsOrAlert(ServiceClient* client, const PMString& itemId);
// After the server refused something on the item, what to tell instead of the refusal: a refusing
// call that failed otherwise than by a refusing answer (refusal, its outcome) is told by its reason
// (AlertCallFailed); else the server is
// asked whether the
// item exists, and an item it answers is gone (another session deleted it) is told so
// ("kInvalidMasterSnippetReference"), a failure of that question by its reason. Answers what was
// learnt of the item: kExists when the refusal stands and nothing was told.
ItemOnServer TellWhyItemRefused(ServiceClient* client, const PMString& itemId, const ServiceOutcome& refusal);

// Tells the user why the failed call whose outcome is given failed: the error "the session has
// ended: log in again" when the server refused it for want of a session, and then the session-ended
// action runs; the server's own reason when it refused the call with one or by its answer, or that
// it did not answer in time, that its certificate was refused, or that its answer could not be
// read (a reply not well formed, or without the operation's reply); else "the server cannot be
// reached"; nothing for a call its user action's time bound refused or cut, which the end of that
// action names (BoundedUserAction).
void AlertCallFailed(const ServiceOutcome& failed);
// While one lives, the failed calls of one user action are told once: AlertCallFailed shows the
// first failure and passes over the ones after it (a selection whose item question failed asks the
// panel's own questions of the same server next). They nest: the outermost one ends the action.
class OneFailureTold {
 public:
  OneFailureTold();
  ~OneFailureTold();
  OneFailureTold(const OneFailureTold&) = delete;
  OneFailureTold& operator=(const OneFailureTold&) = delete;
};
// AlertCallFailed's text: a key to translate, or a text of the reason that is not translated again.
PMString CallFailedText(const ServiceOutcome& failed);
// AlertCallFailed for the latest failure of a step's calls when one failed, answering true; false
// (and nothing shown) when every call was done.
bool AlertIfCallsFailed(const CallFailures& calls);
// The same only when the latest failure of the step's calls was a refusal for want of a session: a
// step whose failure has a message of its own adds this reason before it.
bool AlertIfSessionEnded(const CallFailures& calls);
// What the plug-in does once it has told the user that the session has ended: the start-up sets
// the logged-out menu here, so that the menu offers to log in again as the alert says. Null (the
// default) does nothing.
void SetSessionEndedAction(void (*action)());

// Why the failed call failed, as a clause that follows a message's colon: the session has ended,
// the user action ran past its time bound, the server did not answer in time, the server refused it
// with a reason (quoted, cut to kShownServerTextCharacters) or by its answer (the answer quoted when
// it is not empty), the server's answer could not be read, the server's certificate was refused,
// no connection could be made, or no usable answer came (a dropped connection, an HTTP error, a
// reply that is no SOAP). Not translated again.
PMString CallFailureReason(const ServiceOutcome& failed);
// Why writes that the server did not store whole failed: CallFailureReason of the latest failure
// among the step's calls that the server's answer did not settle, else (none failed, or the server
// refused by its answer) that the server answered it did not store all of what was sent.
PMString WriteFailureReason(const CallFailures& calls);
// The error whose key takes CallFailureReason of the failed call as its one parameter ("... could not
// be deleted: ^1."), then FollowSessionEnded.
void AlertNotDoneBecause(const char* key, const ServiceOutcome& failed);
// After an alert that gave one of these reasons: when the call was refused for want of a session,
// the action of SetSessionEndedAction runs, as after AlertCallFailed.
void FollowSessionEnded(const ServiceOutcome& failed);
// For a call that changes what the server holds and whose answer was lost after the server got the
// request (ServiceOutcome::MayHaveBeenDone): first `reread` reads again from the server what the call
// would have changed (a tree node, whether the user holds a page), then the user is told that the
// answer was lost and the call may have been done ("kAnswerLostStringKey" with CallFailureReason),
// answering true; false (nothing read, nothing shown) for any other outcome, which the caller tells
// as before.
bool RereadIfMayHaveBeenDone(const ServiceOutcome& call, const std::function<void()>& reread);
// The alert of RereadIfMayHaveBeenDone, for a caller that has read again itself.
void AlertMayHaveBeenDone(const ServiceOutcome& call);
// AlertCallFailed when the call failed, answering true; false (and nothing shown) for a call the
// server answered.
bool AlertIfCallFailed(const ServiceOutcome& call);
// The server's check of a new item's name, told to the user: true for a name the server accepts.
// A name it refuses shows the warning of refusedKey ("kNoValidNameStringKey" when null). A check that failed (no answer, the session
// ended, no connection ...) says nothing of the name: its cause is told (AlertCallFailed), never a
// refusal, and the answer is false, so that nothing is made under a name not checked.
bool ItemNameAcceptedOrAlert(ServiceClient* client, const PMString& name,
                             const char* refusedKey = nullptr);
// Whether the exchange itself failed (no answer, the session ended, no connection, a reply not
// read, the action's time bound); false for a call the server answered, refused with a reason of
// its own, or answered without a file to keep, and for a request not made locally: the caller tells
// those as its own "not done".
bool CallWentUnanswered(const ServiceOutcome& call);
// AlertCallFailed when CallWentUnanswered, answering true; false (and nothing shown) otherwise.
bool AlertIfCallUnanswered(const ServiceOutcome& call);
// The same, and also for a call the server refused with a reason of its own (a fault), whose
// reason is told: false only for an outcome that names no cause, which the caller tells as its own
// "not done".
bool AlertIfCallUnansweredOrRefusedWithReason(const ServiceOutcome& call);
