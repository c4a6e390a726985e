#include "panel_commands/BrowserCommands.h"

#include "AcquireWaitCursor.h"
#include "CAlert.h"
#include "HostIds.h"
#include "IDocument.h"
#include "ISelection.h"
#include "ITextModel.h"
#include "ITextVariables.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "panel_commands/CommandSupport.h"
#include "panel_commands/ProjectTreeCommands.h"
#include "plugin_frame/OptionKeys.h"
#include "item_trees/PanelServerAccess.h"
#include "server_alerts/CallAlerts.h"
#include "item_trees/ProjectTVDataNode.h"
#include "item_trees/TreeQueries.h"
#include "panels/TreeViews.h"
#include "plugin_frame/FolionetID.h"
#include "panels/PanelWidgets.h"
#include "document_helpers/StringHelpers.h"
#include "service_client/ServiceClient.h"

namespace {

// The field tree follows the item tree's selection: the first selected item node's fields, or
// an empty field tree when nothing is selected.
void FollowItemSelection() {
  PanelTreeView items(ItemTree::kContentItems);
  if (!items.controller) return;
  NodeIDList selected;
  items.controller->GetSelectedItems(selected);
  if (!selected.empty()) {
    PMString itemId;
    if (ItemIdOfNode(selected.front(), &itemId)) LoadContentItemFields(itemId);
    return;
  }
  ClearTreeView(ItemTree::kContentFields);
}

void AlertNodeNotReadAgain(const ServiceOutcome& failed, const PMString& itemId, ItemTree tree) {
  // A call the user action's time bound cut is named by the end of that action.
  if (failed.Status() == CallStatus::kPastActionBound) return;
  CAlert::ErrorAlert(KeyTextWithParameters(kFolionetStringPrefix "kNodeNotReadAgainStringKey",
                                           {GetNodeShownName(itemId, tree), CallFailureReason(failed)}));
  FollowSessionEnded(failed);
}

}  // namespace

bool ReloadBrowser(const BrowserTree& browser, const PMString& itemId, const char* doneKey) {
  AcquireWaitCursor wait;
  // Answers whether the read failed, having told so.
  const auto tellNotRead = [&](const ServiceOutcome& read) {
    if (!doneKey || read.Done()) return AlertIfCallFailed(read);
    CAlert::WarningAlert(KeyTextWithParameters(doneKey, {GetNodeShownName(itemId, browser.tree), CallFailureReason(read)}));
    FollowSessionEnded(read);
    return true;
  };
  PanelTreeView tree(browser.tree);
  if (!tree.Complete()) return false;
  if (OptionValue(kUsernameOptionKey).IsEmpty()) {
    ClearTreeItems(browser.tree);
    tree.manager->ChangeRoot(kFalse);
    return true;
  }
  ServiceClient* client = GetPanelServiceClient();
  if (itemId.IsEmpty() || itemId == GetTreeRootId(browser.tree)) {
    // A root that could not be read is told by its cause, and the tree stays as it is.
    const ServiceResult<PMString> rootId = client->GetLibrariesSettingsItemId(browser.settingsIndex);
    if (tellNotRead(rootId.Outcome())) return false;
    const ServiceOutcome root = SetTreeRoot(*rootId, browser.tree);
    tree.manager->ChangeRoot(kFalse);
    tellNotRead(root);  // a root whose read went unanswered is told
  } else {
    const ServiceResult<ItemOnServer> item = AskItemOnServer(client, itemId);
    switch (ItemOnServerAnswer(item)) {
      case ItemOnServer::kExists:
        // The node and its children are read again when next shown; selection and expansion stay.
        ResetTreeNodeChildren(itemId, browser.tree);
        tree.manager->NodeChanged(MakeProjectTVNodeID(itemId), kTrue);
        break;
      case ItemOnServer::kGone:
        RemoveTreeNode(itemId, browser.tree);
        break;
      case ItemOnServer::kUnanswered:
        // Told as a read that failed (after the command's own "done" when it names one), never as the
        // command that came before it not done: the node stays as it was shown.
        if (doneKey)
          tellNotRead(item.Outcome());
        else
          AlertNodeNotReadAgain(item.Outcome(), itemId, browser.tree);
        break;
    }
  }
  return true;
}

void ReloadContentBrowser(const PMString& itemId) {
  if (ReloadBrowser(kContentBrowser, itemId)) FollowItemSelection();
}

void ReloadLibraryBrowser(const PMString& itemId) { ReloadBrowser(kLibraryBrowser, itemId); }

void ReloadExtensionBrowser(const PMString& itemId) { ReloadBrowser(kExtensionBrowser, itemId); }

void ReloadTreeAt(ItemTree tree, const PMString& itemId) {
  if (tree == ItemTree::kLibraryBrowser)
    ReloadLibraryBrowser(itemId);
  else
    ReloadProjectTree(itemId);
}

void LoadContentItemFields(const PMString& itemId) {
  AcquireWaitCursor wait;
  PanelTreeView fields(ItemTree::kContentFields);
  if (!fields.Complete()) return;
  ServiceClient* client = GetPanelServiceClient();
  const ServiceResult<bool16> contentItem = client->CheckIfContentItem(itemId);
  if (contentItem.Failed() || !*contentItem) {
    ClearTreeItems(ItemTree::kContentFields);
    fields.controller->DeselectAll(kTrue, kTrue);
    fields.manager->ChangeRoot(kFalse);
    // A question that failed said nothing of the item: the fields are not shown, and why is told.
    AlertIfCallFailed(contentItem.Outcome());
    return;
  }
  const ServiceResult<PMString> templateId = client->GetItemTemplateID(itemId);
  if (AlertIfCallFailed(templateId.Outcome()) || templateId.value().IsEmpty()) return;
  const ServiceOutcome root = SetTreeRoot(*templateId, ItemTree::kContentFields);
  fields.controller->DeselectAll(kTrue, kTrue);
  fields.manager->ChangeRoot(kFalse);
  AlertIfCallFailed(root);
}

void UpdateContentBrowserButtons(SelectedKind selected) {
  EnablePanelWidget(kContentRefreshButtonWidgetID, selected ? kTrue : kFalse, kContentBrowserWidgetID);
}

void UpdateTemplateSectionButton(SelectedKind selected) {
  const bool16 field = selected && *selected != ItemKind::kTemplateSection ? kTrue : kFalse;
  EnablePanelWidget(kContentInsertFieldButtonWidgetID, field, kContentBrowserWidgetID);
}

void InsertFieldAtCursor() {
  AcquireWaitCursor wait;
  IDocument* document = FrontDocument();
  if (!document) {
    CAlert::InformationAlert(PMString(kFolionetStringPrefix "kOpenDocumentFirstStringKey"));
    return;
  }
  const PMString fieldId = GetSelectedNodeId(ItemTree::kContentFields);
  if (fieldId.IsEmpty()) return;
  const PMString fieldName = GetNodeName(fieldId, ItemTree::kContentFields);
  if (fieldName.IsEmpty()) return;
  PMString contents("FN:");
  contents.Append(fieldName);
  InsertTextVariableAtCursor(WideString(fieldName.GetUTF16()), WideString(contents.GetUTF16()), document);
}

bool InsertTextVariableAtCursor(const WideString& name, const WideString& contents, IDocument* document) {
  if (!document) return false;
  const PMString variableName(name.GetUTF16());
  // The cursor first: a variable is made only where it can be inserted, so that a missing cursor
  // leaves no stray variable in the document.
  InterfacePtr<ISelectionUtils> selectionUtils(UtilsBoss::QueryUtils<ISelectionUtils>());
  InterfacePtr<ITextSelection> cursor(
      selectionUtils ? static_cast<ITextSelection*>(selectionUtils->QuerySuite(kTextSelectionIID)) : nullptr);
  const UIDRef story = cursor ? cursor->GetStory() : kInvalidUIDRef;
  IDataBase* database = ::GetDataBase(document);
  if (!selectionUtils || !selectionUtils->GetActiveSelection() || !story.IsValid() ||
      story.GetDataBase() != database) {
    CAlert::InformationAlert(PMString(kFolionetStringPrefix "kCBPlaceCursorStringKey"));
    return false;
  }
  InterfacePtr<ITextVariableUtils> variableUtils(UtilsBoss::QueryUtils<ITextVariableUtils>());
  InterfacePtr<ITextVariableTable> table(document->GetDocWorkSpace(), kTextVariableTableIID);
  if (!variableUtils || !table) return false;

  AddVariableInfo info(kCustomTextVariableType);
  info.SetName(variableName);
  info.SetContents(PMString(contents.GetUTF16()));
  // A variable of that name is used again (the same field inserted twice gives one variable).
  if (variableUtils->AddVariable(table, info) == kInvalidUID) return false;
  // The instance takes the place of the selected text, or goes in at the caret.
  const int32 start = cursor->GetPosition();
  return variableUtils->InsertInstance(story, start, start + cursor->GetLength(), variableName) == kSuccess;
}
