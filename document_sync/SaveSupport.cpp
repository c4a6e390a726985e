/*
 * Wraps single server calls on one item so that an empty id is answered here without a call. The
 * write and delete wrappers hand their outcomes to the caller's CallFailures, which
 * AlertItemNotSaved reads afterwards for the reason.
 */
#include "document_sync/SaveSupport.h"

#include "CAlert.h"
#include "document_helpers/PageItemTags.h"
#include "document_helpers/StringHelpers.h"
#include "server_alerts/CallAlerts.h"
#include "plugin_frame/FolionetID.h"
#include "service_client/ServiceClient.h"

PMString ItemTag(const UIDRef& item, const char* key) { return GetPageItemTag(item, PMString(key)); }

// Both the tag and the fallback end up not translatable, so a name that matches a string key is
// used as written.
PMString ServerItemNameFor(const UIDRef& item, const char* kindName) {
  PMString name = ItemTag(item, "Name");
  if (name.IsEmpty()) name = PMString(kindName, kFalse);
  name.SetTranslatable(kFalse);
  return name;
}

PMString ReadItemReference(ServiceClient* client, const PMString& itemId) {
  return AskItemReference(client, itemId).value();
}

ServiceResult<PMString> AskItemReference(ServiceClient* client, const PMString& itemId) {
  if (itemId.IsEmpty()) return {ServiceOutcome(), PMString()};
  return client->GetDataFieldValue(itemId, PMString("Item Reference"));
}

// An empty id gives kTrue and leaves calls untouched, so kTrue alone does not prove that anything
// was sent.
bool16 SetItemField(ServiceClient* client, const PMString& itemId, const char* field, const PMString& value,
                    CallFailures& calls) {
  if (itemId.IsEmpty()) return kTrue;
  return calls.Note(client->SetDataFieldValue(itemId, PMString(field), value).Outcome()) ? kTrue : kFalse;
}

PMString DeleteServerItem(ServiceClient* client, const PMString& itemId, CallFailures& calls) {
  if (itemId.IsEmpty()) return PMString();
  return calls.Take(client->DeleteItem(itemId));
}

// The error is shown first, even with no failure noted; Latest is read only when calls holds one.
void AlertItemNotSaved(const CallFailures& calls) {
  CAlert::ErrorAlert(KeyTextWithParameters(kFolionetStringPrefix "kItemNotSavedBecauseStringKey", {WriteFailureReason(calls)}));
  if (calls.Any()) FollowSessionEnded(calls.Latest());
}
