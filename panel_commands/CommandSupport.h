// What the panel commands share: a tree view with the interfaces the commands change it through,
// option reads, kind comparison, the front document and the two checks that come before a change
// of a server item.
#pragma once

#include <cstddef>

#include "IDTypes.h"
#include "PMString.h"
#include "item_trees/TreeQueries.h"
#include "panels/TreeViews.h"  // PanelTreeView
#include "plugin_frame/MTFacade.h"  // OptionValue
#include "service_client/ServiceClient.h"  // ServiceAction

class IDocument;
class ServiceClient;

// The document of the session's active context; null without one. No reference is added.
IDocument* FrontDocument();

// The kind of a simple alert that a command's table names for an answer of the server.
enum class AlertKind { kNone, kInformation, kWarning };
// Shows the alert of that kind with the key; nothing for kNone or a null key.
void ShowAlertOfKind(AlertKind kind, const char* key);

// The user's privilege word on the item; a refusal shows the error alert "kNoPermissionStringKey"
// and gives false. A call that failed is no refusal, nor is one for an item the server answers it
// no longer knows (another session deleted it): the user is told why (TellWhyItemRefused), and the
// answer is false too.
bool CheckRightOrAlert(ServiceClient* client, const PMString& itemId, const char* privilege);
// The same for the item of a node of the tree: a refusal for an item the server answers it
// no longer knows (another session deleted it) says so instead ("kInvalidMasterSnippetReference")
// and removes the node from the tree (AlertItemGoneFromServer); when that question fails, the user
// is told why and the tree stays as it is.
bool CheckRightOrAlert(ServiceClient* client, const PMString& itemId, const char* privilege, ItemTree tree);
// The item may be edited; a lock shows the warning "kItemCantBeEdited" and gives false, a failed
// call tells why (AlertCallFailed) and gives false.
bool CheckEditableOrAlert(ServiceClient* client, const PMString& itemId);

// The name dialog of a new item (the item-name and display-name labels, the default name, an
// empty display name), then the server's name check: a refused name shows the warning
// "kNoValidNameStringKey"; a check that failed tells its cause (AlertCallFailed). False on cancel,
// a refused name or a failed check; the out-arguments are written on OK.
bool AskNewItemName(ServiceClient* client, const PMString& title, const PMString& defaultName, PMString* name,
                    PMString* displayName);

// One user action whose server calls are bounded in time together (ServiceAction: config.ini's
// "MaxActionSeconds"). When they passed the bound, the end of the action (the end of the outermost
// one, when actions nest) shows the error alert "kActionTimeBoundStringKey": the action's name
// (the translated key given), the bound in seconds and every operation not done, with the number
// of its calls when more than one.
class BoundedUserAction {
 public:
  explicit BoundedUserAction(const char* actionNameKey) : fNameKey(actionNameKey) {}
  ~BoundedUserAction();
  BoundedUserAction(const BoundedUserAction&) = delete;
  BoundedUserAction& operator=(const BoundedUserAction&) = delete;

 private:
  ServiceAction fAction;
  const char* fNameKey;
};
