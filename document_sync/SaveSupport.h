// Small pieces the page, frame and new-item saves share: tag reads and the data
// field calls, which are never made for an empty item id (the server would take it for no item,
// or for whatever it keeps under the empty id).
#pragma once

#include "PMString.h"
#include "UIDRef.h"
#include "service_client/ServiceResult.h"

class CallFailures;
class ServiceClient;

// The page item's tag of the key; "" when not set.
PMString ItemTag(const UIDRef& item, const char* key);
// The name of the server item a save makes for the page item: the item's "Name" tag, the name it
// was built with and by which a user's script finds it, else kindName (the kind as the server
// names its items: "TextFrame", "Rectangle"). The server hands the item's name back as its Name:
// named after its kind, a frame came back from the next rebuild of its page (a check-out) as
// "TextFrame".
PMString ServerItemNameFor(const UIDRef& item, const char* kindName);
// "Item Reference" of the item on the server; "" without a call for an empty id.
PMString ReadItemReference(ServiceClient* client, const PMString& itemId);
// The same with the question's outcome: a reference that could not be read is no empty one.
ServiceResult<PMString> AskItemReference(ServiceClient* client, const PMString& itemId);
// SetDataFieldValue on the item; no call for an empty id (nothing to store: true). True when the
// server stored the field; callers that report a save count it.
bool16 SetItemField(ServiceClient* client, const PMString& itemId, const char* field, const PMString& value);
// DeleteItem; "" without a call for an empty id.
PMString DeleteServerItem(ServiceClient* client, const PMString& itemId);
// The error that the item could not be saved, with the reason (WriteFailureReason): why the latest
// failed call of the save's calls failed, or the server's answer that it did not store what was
// sent.
void AlertItemNotSaved(const CallFailures& calls);
