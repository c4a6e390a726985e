// The service client as the panels use it: the connection options "LanguageIndex" (as a
// number), "Username", "URL", "ProjectFolder" and "ServerHost" are read through the option
// facade, in this order, just before every server call and handed to GetServiceClient.
#pragma once

class ServiceClient;

// The client pointed at the current options; never null (a client without a usable URL fails
// each call, which the callers see as an empty answer).
ServiceClient* GetPanelServiceClient();

class PMString;

// What the server answered when asked whether an item exists: only kGone is its answer that the
// item does not exist; kUnanswered is a call that failed, which says nothing about the item.
enum class ItemOnServer { kExists, kGone, kUnanswered };
ItemOnServer AskItemOnServer(ServiceClient* client, const PMString& itemId);
// True when the server answers that the item exists; else the warning that it no longer exists on
// the server ("kInvalidMasterSnippetReference") or, when the question failed, why (AlertCallFailed).
bool ItemExistsOrAlert(ServiceClient* client, const PMString& itemId);

// Tells the user why the client's most recent failed call failed: the error "the session has
// ended: log in again" when the server refused it for want of a session, else "the server cannot
// be reached"; nothing for a call its user action's time bound refused or cut, which the end of
// that action names (BoundedUserAction).
void AlertCallFailed(const ServiceClient* client);
// The key of AlertCallFailed's text for the client's most recent failed call: the session ended,
// else the server cannot be reached.
const char* CallFailedKey(const ServiceClient* client);
// The same when the client's last call failed, answering true; false (and nothing shown) after a
// call the server answered.
bool AlertIfCallFailed(const ServiceClient* client);
// The same when a call failed since the client's FailedCallCount was failedBefore.
bool AlertIfCallsFailedSince(const ServiceClient* client, unsigned long long failedBefore);
