// The service client as the panels use it: the connection options "LanguageIndex" (as a
// number), "Username", "URL", "ProjectFolder" and "ServerHost" are read through the option
// facade, in this order, just before every server call and handed to GetServiceClient. It tells
// the user nothing of a call's outcome: server_alerts/CallAlerts.h does.
#pragma once

#include "service_client/CallWaiting.h"
#include "service_client/ServiceResult.h"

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
// Whether the exchange itself failed (no answer, the session ended, no connection, a reply not
// read, the action's time bound); false for a call the server answered, refused with a reason of
// its own, or answered without a file to keep, and for a request not made locally: the caller tells
// those as its own "not done".
bool CallWentUnanswered(const ServiceOutcome& call);
