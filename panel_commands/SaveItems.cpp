#include "panel_commands/SaveItems.h"

#include <functional>
#include <vector>

#include "AcquireWaitCursor.h"
#include "CAlert.h"
#include "HostIds.h"
#include "IDataBase.h"
#include "IDocument.h"
#include "IHierarchy.h"
#include "InterfacePtr.h"
#include "TaskProgressBar.h"
#include "UIDList.h"
#include "document_sync/ContentUpdate.h"
#include "document_sync/DocumentSave.h"
#include "document_sync/FrameSave.h"
#include "document_sync/HeldPages.h"
#include "document_sync/ItemListXml.h"
#include "document_sync/LinkedPages.h"
#include "document_sync/MasterDocuments.h"
#include "document_sync/PageItemAttributes.h"
#include "server_alerts/DocumentServerAlerts.h"
#include "plugin_frame/OptionKeys.h"
#include "document_helpers/PageItemTags.h"
#include "document_sync/PageSave.h"
#include "document_sync/SaveSupport.h"
#include "document_sync/TreeNodeAttributeXml.h"
#include "panel_commands/BrowserCommands.h"
#include "panel_commands/CommandSupport.h"
#include "panel_commands/MainPanelButtons.h"
#include "dialogs/ModalDialogs.h"
#include "panel_commands/ProjectTreeCommands.h"
#include "item_trees/PanelServerAccess.h"
#include "server_alerts/CallAlerts.h"
#include "item_trees/ItemTrees.h"
#include "panels/ReviewTree.h"
#include "item_trees/TreeQueries.h"
#include "panels/TreeViews.h"
#include "plugin_frame/FolionetID.h"
#include "plugin_frame/ISelectionSuite.h"
#include "item_trees/PageItemCollections.h"
#include "item_trees/PageItemRecord.h"
#include "document_helpers/StringHelpers.h"
#include "service_client/ServiceClient.h"

namespace {

PMString Key(const char* name) { return PMString(name); }

// A master save that was not done whole, told by what the server holds: no file, a file whose
// upload may have been stored (its answer lost: the tree is read again first), or the new file
// without all of its resources and setup (told as the document save tells it: the file reached
// the server); each with why.
void AlertMasterNotSaved(bool fileStored, const CallFailures& calls, const std::function<void()>& reread) {
  if (!calls.Any()) {
    CAlert::ErrorAlert(Key(kFolionetStringPrefix "kMasterNotSavedStringKey"));
    return;
  }
  if (!fileStored) {
    if (RereadIfMayHaveBeenDone(calls.Latest(), reread)) return;
    AlertNotDoneBecause(kFolionetStringPrefix "kMasterNotSavedBecauseStringKey", calls.Latest());
    return;
  }
  if (calls.AnyUnsettled() && calls.LatestUnsettled().MayHaveBeenDone())
    CAlert::ErrorAlert(KeyTextWithParameters(kFolionetStringPrefix "kMasterAttributesAnswerLostStringKey",
                                             {WriteFailureReason(calls)}));
  else
    CAlert::ErrorAlert(MasterNotSavedMessage(kTrue, kFalse, calls, kFalse));
  if (calls.AnyUnsettled()) FollowSessionEnded(calls.LatestUnsettled());
}

void AlertOpenMasterFirst() { CAlert::WarningAlert(Key(kFolionetStringPrefix "kOpenMasterFirstStringKey")); }

// The save-options dialog of the save commands; false when cancelled.
bool AskWhatToSave(bool16* frames, bool16* content, bool16 framesDisabled, bool16 contentDisabled) {
  return RunSaveOptionsDialog(Key(kFolionetStringPrefix "kMTSaveItemTitleStringKey"), Key(kFolionetStringPrefix "kMTSaveFrameStringKey"),
                              Key(kFolionetStringPrefix "kMTSaveContentShortStringKey"), frames, content, framesDisabled,
                              contentDisabled);
}

void RefreshFrontReviewTree() {
  if (IDocument* front = FrontDocument()) RefreshReviewTree(front);
}

// The page of the front document linked to the page item saved by the user's choice.
void SaveLinkedPage(ServiceClient* client, const PMString& id) {
  IDocument* front = FrontDocument();
  if (!front) {
    AlertOpenMasterFirst();
    return;
  }
  const UID page = FindPageItemByServerId(id);
  if (page == kInvalidUID) {
    CAlert::InformationAlert(Key(kFolionetStringPrefix "kNoPageLinkedToPageStringKey"));
    return;
  }
  const UIDRef document = ::GetUIDRef(front);
  if (IsHostProduct(HostProduct::kCopyEditing)) {
    // The copy-editing host saves the text of a page the user holds checked out, and only that.
    // A question that failed is told by its cause, not as a page the user does not hold.
    const ServiceResult<bool16> checkedOut = client->CheckItemIsCheckedOut(id);
    if (AlertIfCallFailed(checkedOut.Outcome())) return;
    if (!*checkedOut) {
      CAlert::InformationAlert(Key(kFolionetStringPrefix "kItemWasNotCheckedOutBefore"));
      return;
    }
    if (CAlert::ModalAlert(Key(kFolionetStringPrefix "kSavePageTextQuestionStringKey"), Key("OK"), Key("Cancel"), PMString(), 2,
                           CAlert::eQuestionIcon) != 1)
      return;
    if (!PagesHeldOrAlert(client, {id})) return;
    CallFailures calls;
    bool16 readBackTold = kFalse;
    if (SavePageToServer(id, page, document, 0, 1, calls, &readBackTold))
      CAlert::InformationAlert(Key(kFolionetStringPrefix "kItemsSavedRemindMasterStringKey"));
    else if (!readBackTold)
      AlertItemNotSaved(calls);
    return;
  }
  bool16 frames = kTrue, content = kFalse;
  if (!AskWhatToSave(&frames, &content, kFalse, kFalse)) return;
  // Asked again now that the user answered: the page is written only while the user holds it.
  if (!PagesHeldOrAlert(client, {id})) return;
  CallFailures calls;
  bool16 readBackTold = kFalse;
  if (!SavePageToServer(id, page, document, frames ? 1 : 0, content ? 1 : 0, calls, &readBackTold)) {
    // After unanswered calls, or a part the server refused, the page save told what the server
    // holds; "not saved" would say less.
    if (!readBackTold) AlertItemNotSaved(calls);
    return;
  }
  if (content) CAlert::InformationAlert(Key(kFolionetStringPrefix "kItemsSavedRemindMasterStringKey"));
  RefreshFrontReviewTree();
}

// The attributes of the front document's page items linked to the children of the folder's
// snippets.
void SaveSnippetsFolder(const PMString& folderId, ItemTree tree) {
  IDocument* front = FrontDocument();
  if (!front) {
    AlertOpenMasterFirst();
    return;
  }
  const bool16 copyEditing = IsHostProduct(HostProduct::kCopyEditing) ? kTrue : kFalse;
  bool16 frames = copyEditing ? kFalse : kTrue, content = kFalse;
  if (!AskWhatToSave(&frames, &content, copyEditing, kTrue)) return;
  // A folder or snippet whose children could not be read has frames that are not known: the others
  // are saved, and those nodes are named with the reason in place of a save that looks whole.
  UnreadChildren unread;
  ServerIdList ids;
  for (const PMString& child : ChildIdsOf(folderId, tree, &unread)) {
    if (GetNodeItemKind(child, tree) != ItemKind::kSnippet) continue;
    for (const PMString& member : ChildIdsOf(child, tree, &unread)) ids.push_back(member);
  }
  const UIDList items = FilterPageItemsByServerIds(CollectDocumentPageItems(::GetUIDRef(front), kFalse), ids);
  ServiceClient* client = GetPanelServiceClient();
  if (frames && !ItemPagesHeldOrAlert(client, items)) return;
  // One task per item, each done as that item is saved: the bar shows what has been sent so far,
  // and a frame the server did not store is named with the reason.
  TaskProgressBar progress(KeyTextWithNames(kFolionetStringPrefix "kSaveFramesProgressStringKey",
                                            {GetNodeShownName(folderId, tree)}),
                           frames ? items.Length() : 0);
  if (!frames) return;
  if (items.IsEmpty()) {
    AlertChildrenNotRead(kFolionetStringPrefix "kFramesNotReadStringKey", unread);
    return;
  }
  std::vector<PMString> notSaved;
  PMString reason;
  CallFailures saves;
  for (int32 i = 0; i < items.Length(); ++i) {
    const PMString shown = PageItemShown(items.GetRef(i));
    progress.DoTask(KeyTextWithNames(kFolionetStringPrefix "kSaveItemTaskStringKey", {shown}));
    CallFailures calls;
    const bool16 stored = SaveFramesToServer(tree, 1, 0, UIDList(items.GetRef(i)), calls);
    saves.Add(calls);
    if (stored) continue;
    notSaved.push_back(shown);
    reason = WriteFailureReason(calls);
  }
  if (!notSaved.empty()) {
    CAlert::ErrorAlert(KeyTextWithParameters(kFolionetStringPrefix "kFramesNotSavedBecauseStringKey", {reason}, notSaved));
    if (saves.Any()) FollowSessionEnded(saves.Latest());
  }
  AlertChildrenNotRead(kFolionetStringPrefix "kFramesNotReadStringKey", unread);
}

// True when the front document may be saved as the master's file (DocumentMayBeSavedAsMaster), or
// there is none (the upload then says that nothing was saved). Otherwise the error
// "kNotTheMasterStringKey" names the master and the front document, and nothing is sent.
bool FrontDocumentIsMasterOrAlert(const PMString& masterId, ItemTree tree) {
  IDocument* front = FrontDocument();
  if (!front || DocumentMayBeSavedAsMaster(::GetUIDRef(front), masterId)) return true;
  AlertDocumentIsNotTheMaster(GetNodeShownName(masterId, tree), ::GetUIDRef(front));
  return false;
}

// The item a selected page item is saved as: a linked image inside a frame stands for its frame,
// whose server id is read again. False when the item (or that frame) has no server id: no call is
// made with an empty id.
bool SavedItemOf(const UIDRef& selected, UIDRef* item, PMString* id) {
  *item = selected;
  *id = GetPageItemServerId(selected);
  if (id->IsEmpty()) return false;
  IDataBase* db = selected.GetDataBase();
  if (db && db->GetClass(selected.GetUID()) == kImageItemBoss) {
    InterfacePtr<IHierarchy> hierarchy(selected, kHierarchyIID);
    const UID parent = hierarchy ? hierarchy->GetParentUID() : kInvalidUID;
    if (parent == kInvalidUID) return false;
    *item = UIDRef(db, parent);
  }
  *id = GetPageItemServerId(*item);
  return !id->IsEmpty();
}

// True for the kinds whose save sends what lies under a document's node: the front document must
// be that document.
bool SavesUnderDocumentNode(ItemKind kind) {
  switch (kind) {
    case ItemKind::kPage:
    case ItemKind::kDocument:
    case ItemKind::kSnippet:
    case ItemKind::kSnippetsFolder:
    case ItemKind::kText:
      return true;
    default:
      return false;
  }
}

}  // namespace

void SaveSelectedItem(ItemTree tree) {
  AcquireWaitCursor wait;
  BoundedUserAction bounded(kFolionetStringPrefix "kSaveActionStringKey");
  const ItemKind kind = ParseItemKind(OptionValue(kSelectedMasterOptionKey));
  const PMString id = OptionValue(kSelectedItemIDOptionKey);
  ServiceClient* client = GetPanelServiceClient();
  // Every save sends the front document's content: only to the server the document belongs to,
  // and what lies under a document's node only from that document.
  if (IDocument* front = FrontDocument(); front && !ClaimDocumentForSessionOrAlert(::GetUIDRef(front))) return;
  if (SavesUnderDocumentNode(kind) && !FrontDocumentIsOfNodeOrAlert(id, tree)) return;
  if (!CheckRightOrAlert(client, id, "write", tree) || !CheckEditableOrAlert(client, id)) return;
  switch (kind) {
    case ItemKind::kDocument:
      SaveDocumentToServer(tree);
      RefreshFrontReviewTree();
      break;
    case ItemKind::kMasterDocument:
    case ItemKind::kFile: {
      // The front document becomes the master's file: only the master itself (or a new document)
      // may, never a document that merely stands in front.
      // Without a document there is nothing to save as the master: the user is asked to open one.
      if (!FrontDocument()) {
        AlertOpenMasterFirst();
        return;
      }
      if (!FrontDocumentIsMasterOrAlert(id, tree)) return;
      // "Saved" only when the server stored the file and the document's resources and setup; a name
      // that could not be read is told by its cause.
      const ServiceResult<PMString> named = client->GetItemNameByID(id);
      if (named.Failed()) {
        AlertNotDoneBecause(kFolionetStringPrefix "kMasterNotSavedBecauseStringKey", named.Outcome());
        break;
      }
      const PMString& name = *named;
      bool16 attributesStored = kFalse;
      CallFailures uploaded;
      const bool fileStored = !name.IsEmpty() && !UploadMasterDocument(name, id, kFalse, uploaded, &attributesStored).IsEmpty();
      if (fileStored && attributesStored)
        CAlert::InformationAlert(Key(kFolionetStringPrefix "kMasterDocumentSavedStringKey"));
      else
        AlertMasterNotSaved(fileStored, uploaded, [&] { ReloadTreeAt(tree, id); });
      break;
    }
    case ItemKind::kMasterSnippet:
      SaveFramesDialog(ItemTree::kLibraryBrowser, id);
      break;
    case ItemKind::kPage:
      SaveLinkedPage(client, id);
      break;
    case ItemKind::kText:
      UpdateFrameContent(id);
      break;
    case ItemKind::kSnippet:
      SaveFramesDialog(tree, id);
      break;
    case ItemKind::kSnippetsFolder:
      SaveSnippetsFolder(id, tree);
      break;
    default:
      CAlert::WarningAlert(Key(kFolionetStringPrefix "kLevelDeniedStringKey"));
      break;
  }
}

void SaveSelectedContent() {
  AcquireWaitCursor wait;
  BoundedUserAction bounded(kFolionetStringPrefix "kSaveActionStringKey");
  if (!FrontDocument()) {
    AlertOpenMasterFirst();
    return;
  }
  if (!ClaimDocumentForSessionOrAlert(::GetUIDRef(FrontDocument()))) return;
  const UIDList selected = GetSelectedPageItems();
  if (selected.IsEmpty() || FilterTaggedPageItems(selected).IsEmpty()) {
    CAlert::WarningAlert(Key(kFolionetStringPrefix "kSelectContentMergeFrameStringKey"));
    return;
  }
  ServiceClient* client = GetPanelServiceClient();
  bool16 frames = kTrue, content = kFalse;
  if (!AskWhatToSave(&frames, &content, kTrue, kFalse)) return;
  // The items go into the pages they stand on: only while the user holds each of them.
  if (!ItemPagesHeldOrAlert(client, FilterTaggedPageItems(selected))) return;
  // One task per item and pass.
  TaskProgressBar progress(Key(kFolionetStringPrefix "kSaveSelectionProgressStringKey"),
                           selected.Length() * (content ? 2 : 1));
  bool stored = true;
  bool16 written = kFalse;  // a data field or a list was stored: the server holds part of the save
  CallFailures calls;
  std::vector<ItemListEntry> attributes;
  std::vector<PMString> saved;  // the items whose nodes are read again once the writes are made
  const StackingOrderScope stacking;  // the save restacks nothing: each layer's order is read once
  for (int32 i = 0; i < selected.Length(); ++i) {
    progress.DoTask(KeyTextWithNames(kFolionetStringPrefix "kSaveItemTaskStringKey", {PageItemShown(selected.GetRef(i))}));
    UIDRef item;
    PMString id;
    if (!SavedItemOf(selected.GetRef(i), &item, &id)) continue;
    attributes.emplace_back(id, ExportSelectedItemAttrs(item, id, calls));
    // A call that went unanswered leaves what the server holds unknown: nothing more is written.
    if (calls.AnyUnsettled()) break;
    bool16 contentMerge = kFalse;
    if (!SaveLinkedItemFields(client, item, id, kFalse, &contentMerge, calls, &written)) stored = false;
    if (!contentMerge) saved.push_back(id);
    if (calls.AnyUnsettled()) break;
  }
  // The lists' writes: one whose answer was lost may have been made.
  CallFailures listCalls;
  if (!calls.AnyUnsettled() && !attributes.empty()) {
    const bool16 sent = SendAttributeList(attributes, listCalls);
    written = written || sent;
    stored = stored && sent;
  }
  if (!calls.AnyUnsettled() && !listCalls.AnyUnsettled() && content) {
    const bool16 sent = SaveLinkedTexts(selected, progress, listCalls);
    written = written || sent;
    stored = stored && sent;
  }
  calls.Add(listCalls);
  // The tree shows what the server holds after the writes; a read that failed is told by the reload.
  for (const PMString& id : saved) static_cast<void>(ReloadProjectTree(id));
  if (stored && !calls.AnyUnsettled()) {
    CAlert::InformationAlert(Key(kFolionetStringPrefix "kSelectedFramesSavedStringKey"));
    return;
  }
  // A call that went unanswered may have left something not done, stored or not.
  AlertItemNotSaved(calls);
  // What was stored before the failure stays, and a list whose answer was lost may have been
  // stored: the tree above was read back after the writes.
  if (written || listCalls.LatestUnsettled().MayHaveBeenDone())
    CAlert::ErrorAlert(Key(kFolionetStringPrefix "kSavePartlyWrittenStringKey"));
}

void SelectFrameInTree() {
  AcquireWaitCursor wait;
  ServiceClient* client = GetPanelServiceClient();
  if (!PanelTreeView(ItemTree::kProjectTree).Complete()) return;
  InterfacePtr<ISelectionSuite> suite(QuerySelectionSuite());
  if (!suite) {
    CAlert::InformationAlert(Key(kFolionetStringPrefix "kNoSelectedFrameInDocStringKey"));
    return;
  }
  if (suite->IsSelectionEmpty()) return;
  const UIDList selected = suite->GetSelectedItems();
  for (int32 i = 0; i < selected.Length(); ++i) {
    const PMString id = GetPageItemServerId(selected.GetRef(i));
    if (id.IsEmpty()) continue;
    // A question that failed is told by its cause: no other frame is looked for on a guess.
    const ServiceResult<bool16> exists = client->CheckIfItemExist(id);
    if (AlertIfCallFailed(exists.Outcome())) return;
    if (!*exists) continue;
    RevealAndSelectTreeNode(id, ItemTree::kProjectTree);
    return;
  }
}
