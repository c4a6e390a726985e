/*
 * Both functions take a node out only after the user was warned, the first on its caller's word,
 * the second on the server's answer.
 */
#include "server_alerts/TreeAlerts.h"

#include "CAlert.h"
#include "item_trees/TreeQueries.h"
#include "plugin_frame/FolionetID.h"
#include "server_alerts/CallAlerts.h"

void AlertItemGoneFromServer(const PMString& itemId, ItemTree tree) {
  CAlert::WarningAlert(PMString(kFolionetStringPrefix "kInvalidMasterSnippetReference"));
  RemoveTreeNode(itemId, tree);
}

bool TellWhyRefused(ServiceClient* client, const PMString& itemId, const ServiceOutcome& refusal, ItemTree tree) {
  const ItemOnServer item = TellWhyItemRefused(client, itemId, refusal);
  // TellWhyItemRefused has already shown the warning, so AlertItemGoneFromServer here would tell
  // the user twice.
  if (item == ItemOnServer::kGone) RemoveTreeNode(itemId, tree);
  return item != ItemOnServer::kExists;
}
