// What the plug-in tells the user of its server calls: why a call failed, once per user action,
// that an answer was lost after the server may have done the call, and the server's refusals of an
// item's name or of an item gone. The questions themselves are the item trees' (PanelServerAccess.h).
#pragma once

#include <functional>

#include "item_trees/PanelServerAccess.h"
#include "service_client/ServiceResult.h"

class CallFailures;
class PMString;
class ServiceClient;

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
  // Whether a failure of the action was told while this one lives.
  bool Told() const;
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
// AlertCallFailed when CallWentUnanswered, answering true; false (and nothing shown) otherwise.
bool AlertIfCallUnanswered(const ServiceOutcome& call);
// AlertCallFailed when the call went unanswered or the server refused it with a reason of its own
// (a fault), answering true; false (and nothing shown) for a call the server answered, also with an
// answer by which it refuses or without a file to keep: the caller tells those as its own "not done".
bool AlertIfCallFailedWithCause(const ServiceOutcome& call);
