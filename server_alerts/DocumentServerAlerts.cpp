/*
 * Each check gets its verdict from the item trees' document code, shows at most one warning and
 * answers kFalse on a refusal, so a caller only has to stop.
 */
#include "server_alerts/DocumentServerAlerts.h"

#include "CAlert.h"
#include "item_trees/DocumentServer.h"
#include "plugin_frame/FolionetID.h"

bool16 ClaimDocumentForSessionOrAlert(const UIDRef& document) {
  switch (ClaimDocumentForSession(document)) {
    case DocumentClaim::kClaimed:
      return kTrue;
    case DocumentClaim::kOfAnotherServer:
      CAlert::WarningAlert(PMString(kFolionetStringPrefix "kDocumentOfAnotherServerStringKey"));
      return kFalse;
    case DocumentClaim::kOfNoServer:
      CAlert::WarningAlert(PMString(kFolionetStringPrefix "kDocumentOfNoServerStringKey"));
      return kFalse;
  }
  // A verdict that matches no case above still refuses the document, but without a warning.
  return kFalse;
}

bool16 FrontDocumentIsOfNodeOrAlert(const PMString& itemId, ItemTree tree) {
  if (FrontDocumentIsOfNode(itemId, tree)) return kTrue;
  CAlert::WarningAlert(PMString(kFolionetStringPrefix "kFrontDocumentNotOfItemStringKey"));
  return kFalse;
}
