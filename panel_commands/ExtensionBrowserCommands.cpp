#include "panel_commands/ExtensionBrowserCommands.h"

#include "AcquireWaitCursor.h"
#include "CAlert.h"
#include "PMString.h"
#include "UIDList.h"
#include "document_sync/ContentUpdate.h"
#include "panel_commands/BrowserCommands.h"
#include "panel_commands/CommandSupport.h"
#include "panel_commands/LibraryBrowserCommands.h"
#include "plugin_frame/OptionKeys.h"
#include "item_trees/PanelServerAccess.h"
#include "server_alerts/CallAlerts.h"
#include "item_trees/TreeQueries.h"
#include "panels/TreeViews.h"
#include "plugin_frame/FolionetID.h"
#include "document_helpers/PageItemTags.h"
#include "document_helpers/StringHelpers.h"
#include "item_trees/PageItemCollections.h"
#include "service_client/ServiceClient.h"


namespace {


// The text variable of an extension item kind (compared exactly).
struct VariablePrefix {
  ItemKind kind;
  const char* namePrefix;
  const char* contents;
};
constexpr VariablePrefix kVariablePrefixes[] = {
    {ItemKind::kPatternNode, "PTR:", "PTR"},
    {ItemKind::kMasterScript, "SCR:", "SCR"},
    {ItemKind::kContentMergeNode, "MRG:", "MRG"},
};

// The create commands: the "create" right on the selected folder, the folder's kind, the name
// dialog and the server's name check, then the new item or folder; the browser reloads at the
// folder when it was made.
void CreateInContentMergeFolder(bool folder) {
  const PMString kind = OptionValue(kSelectedMasterOptionKey);
  const PMString folderId = OptionValue(kSelectedItemIDOptionKey);
  ServiceClient* client = GetPanelServiceClient();
  if (!CheckRightOrAlert(client, folderId, "create")) return;
  if (ParseItemKind(kind) != ItemKind::kContentMergeFolder) return;
  PMString name;
  PMString displayName;
  const PMString title(folder ? kFolionetStringPrefix "kLBAddNewFolderStringKey" : kFolionetStringPrefix "kAddItemStringKey");
  if (!AskNewItemName(client, title, PMString(folder ? "New folder" : "New item"), &name, &displayName)) return;
  // A folder's template name is the kind as the option holds it.
  const ServiceResult<PMString> newId = folder ? client->AddLibraryFolder(folderId, name, displayName, kind)
                                               : client->AddContentMergeItem(folderId, name, displayName);
  // An item whose answer was lost may have been made: the folder is read again before that is told.
  if (RereadIfMayHaveBeenDone(newId.Outcome(), [&folderId] { ReloadExtensionBrowser(folderId); })) return;
  if (newId.RefusedByAnswer()) {
    CAlert::WarningAlert(PMString(folder ? kFolionetStringPrefix "kFolderNotCreatedStringKey"
                                         : kFolionetStringPrefix "kItemNotCreatedStringKey"));
    return;
  }
  if (AlertIfCallFailed(newId.Outcome())) return;
  ReloadExtensionBrowser(folderId);
  CAlert::InformationAlert(PMString(folder ? kFolionetStringPrefix "kFolderCreatedStringKey"
                                           : kFolionetStringPrefix "kItemCreatedStringKey"));
}

}  // namespace

void CreateContentMergeItem() { CreateInContentMergeFolder(false); }

void CreateContentMergeFolder() { CreateInContentMergeFolder(true); }

void DeleteExtensionItem() {
  ServiceClient* client = GetPanelServiceClient();
  const PMString itemId = OptionValue(kSelectedItemIDOptionKey);
  if (!CheckRightOrAlert(client, itemId, "delete") || !CheckEditableOrAlert(client, itemId)) return;
  if (OptionValue(kSelectedMasterOptionKey).IsEmpty()) {
    CAlert::WarningAlert(PMString(kFolionetStringPrefix "kLevelDeniedStringKey"));
    return;
  }
  const ServiceResult<PMString> question = BuildDeleteConfirmation(itemId, ItemTree::kExtensionBrowser);
  if (AlertIfCallFailed(question.Outcome())) return;  // what goes with the item is not known
  // Only OK deletes: Cancel, and an alert closed without a button (0), delete nothing.
  if (CAlert::ModalAlert(*question, PMString("OK"), PMString("Cancel"), PMString(), 2, 4) != 1) return;
  const ServiceResult<PMString> reply = client->DeleteItem(itemId);
  // An answer lost after the server got the delete: the item is asked for again, and its node goes
  // when the server no longer has it.
  if (RereadIfMayHaveBeenDone(reply.Outcome(), [&] { ReloadExtensionBrowser(itemId); })) return;
  if (reply.RefusedByAnswer()) {
    // The server refused: the item is still there, and the user is told what the server answered.
    AlertNotDoneBecause(kFolionetStringPrefix "kDeleteItemFailedStringKey", reply.Outcome());
    return;
  }
  // A failed call is told by its cause; the item stays in the tree, as after a refusal.
  if (AlertIfCallFailed(reply.Outcome())) return;
  RemoveTreeNode(itemId, ItemTree::kExtensionBrowser);
}

void InsertExtensionVariable() {
  AcquireWaitCursor wait;
  const PMString itemId = OptionValue(kSelectedItemIDOptionKey);
  const ItemKind kind = ParseItemKindWithCase(OptionValue(kSelectedMasterOptionKey));
  IDocument* document = FrontDocument();
  if (!document) {
    CAlert::InformationAlert(PMString(kFolionetStringPrefix "kOpenMasterFirstStringKey"));
    return;
  }
  for (const VariablePrefix& prefix : kVariablePrefixes) {
    if (kind != prefix.kind) continue;
    PMString name(prefix.namePrefix);
    name.Append(itemId);
    InsertTextVariableAtCursor(WideString(name), WideString(prefix.contents), document);
    return;
  }
}

void LoadExtensionItem() {
  AcquireWaitCursor wait;
  switch (ParseItemKindWithCase(OptionValue(kSelectedMasterOptionKey))) {
    case ItemKind::kTask:
      RunTaskOnSelectedItem();
      break;
    case ItemKind::kContentMergeNode:
      ApplySoftText(OptionValue(kSelectedItemIDOptionKey));
      break;
    default:
      break;
  }
}

namespace {

// A task answered with nothing (run, the outcome of its call): the session has ended, or the server
// answers that the task is gone (its node goes from the tree too), or the server's fault says why,
// or the server gave no answer at all. A question the server does not answer removes nothing.
void TellWhyTaskFailed(ServiceClient* client, const PMString& taskId, const ServiceOutcome& run) {
  if (run.Status() == CallStatus::kSessionEnded) {
    AlertCallFailed(run);
    return;
  }
  const PMString& reason = run.Answer();
  const ServiceResult<ItemOnServer> task = AskItemOnServer(client, taskId);
  if (ItemOnServerAnswer(task) == ItemOnServer::kGone) {
    CAlert::ErrorAlert(PMString(kFolionetStringPrefix "kTaskNotFoundStringKey"));
    ReloadExtensionBrowser(taskId);
    return;
  }
  if (*task == ItemOnServer::kUnanswered) {
    AlertCallFailed(task.Outcome());
    return;
  }
  if (reason.IsEmpty()) {
    CAlert::ErrorAlert(PMString(kFolionetStringPrefix "kTaskNoAnswerStringKey"));
    return;
  }
  CAlert::ErrorAlert(KeyTextWithParameters(kFolionetStringPrefix "kTaskFailedStringKey",
                                           {CutServerText(reason, kShownServerTextCharacters)}));
}

}  // namespace

void RunTaskOnSelectedItem() {
  ServiceClient* client = GetPanelServiceClient();
  const PMString itemId = OptionValue(kSelectedItemIDOptionKey);
  const ServiceResult<PMString> reply =
      client->ExecuteTask(itemId, GetSelectedNodeId(ItemTree::kProjectTree),
                          GetSelectedNodeId(ItemTree::kContentItems),
                          GetSelectedNodeId(ItemTree::kLibraryBrowser),
                          GetSelectedNodeId(ItemTree::kImageViewer),
                          GetSelectedNodeId(ItemTree::kWorkBox));
  if (reply.Failed() || reply.value().IsEmpty()) {
    TellWhyTaskFailed(client, itemId, reply.Outcome());
    return;
  }
  // The server's own words: shown as they are (cut to a readable length), never looked up as a key.
  CAlert::InformationAlert(CutServerText(reply.value(), kShownServerTextCharacters));
}

void SaveExtensionItem() {
  const PMString itemId = OptionValue(kSelectedItemIDOptionKey);
  ServiceClient* client = GetPanelServiceClient();
  if (!CheckRightOrAlert(client, itemId, "write") || !CheckEditableOrAlert(client, itemId)) return;
  const PMString nothingToSave(kFolionetStringPrefix "kSelectContentMergeFrameStringKey");
  const UIDList selection = GetSelectedPageItems();
  if (selection.IsEmpty() || FilterTaggedPageItems(selection).IsEmpty()) {
    CAlert::WarningAlert(nothingToSave);
    return;
  }
  // The first selected frame names the item, whether or not it is one of the tagged ones.
  const PMString linkedId = GetPageItemTag(selection.GetRef(0), PMString(kServerIdTagKey));
  if (linkedId.IsEmpty()) {
    CAlert::WarningAlert(nothingToSave);
    return;
  }
  const ServiceResult<PMString> linkedKind = client->GetItemTemplateName(linkedId);
  if (AlertIfCallFailed(linkedKind.Outcome())) return;
  if (ParseItemKindWithCase(*linkedKind) != ItemKind::kContentMergeNode) {
    CAlert::WarningAlert(nothingToSave);
    return;
  }
  UpdateFrameContent(linkedId);
}

bool PasteExtensionItem() {
  PasteRequest paste;
  if (!ReadPasteRequest(kExtensionBrowser, &paste)) return false;
  const PMString& sourceId = paste.sourceId;
  const PMString& targetId = paste.targetId;
  const ServiceResult<int32> answer =
      paste.client->ProcessCopyAndPasteCommandExtensionBrowser(sourceId, targetId, paste.command);
  if (RereadIfMayHaveBeenDone(answer.Outcome(), [&] {
        ReloadExtensionBrowser(GetParentNodeId(sourceId, ItemTree::kExtensionBrowser));
        ReloadExtensionBrowser(targetId);
      }))
    return false;
  // A failed call that the server did not get pasted nothing: it is told by its cause and nothing
  // is reloaded.
  if (AlertIfCallFailed(answer.Outcome())) return false;
  const int32 code = *answer;
  if (code == 0) {
    CAlert::WarningAlert(PMString(kFolionetStringPrefix "kItemCannotBePastedHereStringKey"));
    return false;
  }
  if (code == 1) CAlert::InformationAlert(PMString(kFolionetStringPrefix "kItemMovedStringKey"));
  if (code == 2) CAlert::InformationAlert(PMString(kFolionetStringPrefix "kItemCopiedStringKey"));
  ReloadExtensionBrowser(GetParentNodeId(sourceId, ItemTree::kExtensionBrowser));
  ReloadExtensionBrowser(targetId);
  return true;
}

void MoveExtensionItemUpDown(bool up) { MoveBrowserItem(kExtensionBrowser, up ? MoveType::kUp : MoveType::kDown); }

void MoveExtensionItemFirstLast(bool first) {
  MoveBrowserItem(kExtensionBrowser, first ? MoveType::kFirst : MoveType::kLast);
}
