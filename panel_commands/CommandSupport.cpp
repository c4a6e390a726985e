/*
 * Holds the steps panel commands run before and around a change of a server item. Each check asks
 * the server one question, shows an alert itself when the answer is no or the call failed, and
 * returns false, so a caller can stop without a second message. BoundedUserAction works by scope:
 * it lives as long as the command's block, and its destructor reports what the time bound cut.
 */
#include "panel_commands/CommandSupport.h"

#include "CAlert.h"
#include "HostIds.h"
#include "IControlView.h"
#include "IDocument.h"
#include "IPanelControlData.h"
#include "IPanelMgr.h"
#include "ISession.h"
#include "dialogs/ModalDialogs.h"
#include "item_trees/PanelServerAccess.h"
#include "server_alerts/CallAlerts.h"
#include "server_alerts/TreeAlerts.h"
#include "plugin_frame/FolionetID.h"
#include "plugin_frame/MTFacade.h"
#include "document_helpers/StringHelpers.h"
#include "panel_commands/MenuStates.h"
#include "service_client/ServiceClient.h"

IDocument* FrontDocument() {
  ISession* session = GetExecutionContextSession();
  IActiveContext* context = session ? session->GetActiveContext() : nullptr;
  return context ? context->GetContextDocument() : nullptr;
}

void ShowAlertOfKind(AlertKind kind, const char* key) {
  if (kind == AlertKind::kNone || !key) return;
  const PMString text(key);
  if (kind == AlertKind::kWarning)
    CAlert::WarningAlert(text);
  else
    CAlert::InformationAlert(text);
}

bool CheckRightOrAlert(ServiceClient* client, const PMString& itemId, const char* privilege) {
  const ServiceResult<bool16> right = client->CheckRequestedPrivelege(itemId, PMString(privilege));
  if (right.Done() && *right) return true;
  // A call that answered no and a call that failed both come here. Only kExists leaves missing
  // permission as the reason; after any other result this alert would mislead.
  if (TellWhyItemRefused(client, itemId, right.Outcome()) == ItemOnServer::kExists)
    CAlert::ErrorAlert(PMString(kFolionetStringPrefix "kNoPermissionStringKey"));
  return false;
}

bool CheckRightOrAlert(ServiceClient* client, const PMString& itemId, const char* privilege, ItemTree tree) {
  const ServiceResult<bool16> right = client->CheckRequestedPrivelege(itemId, PMString(privilege));
  if (right.Done() && *right) return true;
  // True here means the user was already told why, so the permission alert is left for a plain
  // refusal.
  if (!TellWhyRefused(client, itemId, right.Outcome(), tree))
    CAlert::ErrorAlert(PMString(kFolionetStringPrefix "kNoPermissionStringKey"));
  return false;
}

bool CheckEditableOrAlert(ServiceClient* client, const PMString& itemId) {
  const ServiceResult<bool16> editable = client->CheckIfItemCanBeEdited(itemId);
  if (editable.Done() && *editable) return true;
  if (!AlertIfCallFailed(editable.Outcome())) CAlert::WarningAlert(PMString(kFolionetStringPrefix "kItemCantBeEdited"));
  return false;
}

bool AskNewItemName(ServiceClient* client, const PMString& title, const PMString& defaultName, PMString* name,
                    PMString* displayName) {
  if (!RunNameDialog(title, defaultName, PMString(kFolionetStringPrefix "kMTItemNameStringKey"), PMString(),
                     PMString(kFolionetStringPrefix "kMTItemDisplayNameStringKey"), name, displayName))
    return false;
  // Both names are already written when this check refuses, so callers must go by the result, not
  // by the strings.
  return ItemNameAcceptedOrAlert(client, *name);
}

BoundedUserAction::~BoundedUserAction() {
  if (!fAction.Started() || !fAction.BoundPassed()) return;
  PMString name(fNameKey);
  name.Translate();
  PMString seconds;
  seconds.AppendNumber(static_cast<int32>(fAction.Seconds()));
  PMString notDone;
  notDone.SetTranslatable(kFalse);
  // One call of A and three of B give "A, B" followed by the count text for 3; A gets no count.
  for (const auto& [operation, calls] : fAction.NotDone()) {
    if (!notDone.IsEmpty()) notDone.Append(PMString(", ", kFalse));
    notDone.Append(PMString(operation.c_str(), kFalse));
    if (calls > 1) {
      PMString count;
      count.AppendNumber(static_cast<int32>(calls));
      notDone.Append(KeyTextWithParameters(kFolionetStringPrefix "kActionCallsStringKey", {count}));
    }
  }
  PMString message = KeyTextWithParameters(kFolionetStringPrefix "kActionTimeBoundStringKey", {name, seconds, notDone});
  // The text is already translated and filled in, so it must not be looked up as a key.
  message.SetTranslatable(kFalse);
  CAlert::ErrorAlert(message);
}
