#include "panel_commands/ItemCreation.h"

#include <functional>

#include "AcquireWaitCursor.h"
#include "CAlert.h"
#include "FileUtils.h"
#include "IDFile.h"
#include "IDocument.h"
#include "UIDList.h"
#include "document_builder/Snapshots.h"
#include "document_sync/MasterDocuments.h"
#include "document_sync/NewServerItems.h"
#include "panel_commands/BrowserCommands.h"
#include "panel_commands/CommandSupport.h"
#include "panel_commands/LibraryBrowserCommands.h"
#include "plugin_frame/OptionKeys.h"
#include "dialogs/ModalDialogs.h"
#include "panel_commands/ProjectTreeCommands.h"
#include "server_alerts/DocumentServerAlerts.h"
#include "item_trees/PanelServerAccess.h"
#include "server_alerts/CallAlerts.h"
#include "item_trees/TreeQueries.h"
#include "plugin_frame/FolionetID.h"
#include "item_trees/PageItemCollections.h"
#include "service_client/Downloads.h"
#include "service_client/ServiceClient.h"
#include "document_helpers/StringHelpers.h"

namespace {

// The answer 1 (OK) of an OK/Cancel question whose default is Cancel.
bool Confirmed(const char* questionKey) {
  return CAlert::ModalAlert(PMString(questionKey), PMString("OK"), PMString("Cancel"), PMString(), 2, 4) == 1;
}

void ReloadProjectTreeAt(const PMString& itemId) { ReloadProjectTree(itemId); }

// A folder of the given template below a book or document.
void AddFolderBelow(const PMString& parentId, const char* defaultName, const char* templateName) {
  AddFolderAfterNameDialog(parentId, PMString(defaultName), PMString(templateName), ReloadProjectTreeAt);
}

// A document or page in a plain "Documents" or "Pages" folder, after the user confirmed.
void AddItemInPlainFolder(const PMString& parentId, const char* questionKey, const char* templateName,
                          const char* name, const char* successKey) {
  if (!Confirmed(questionKey)) return;
  ServiceClient* client = GetPanelServiceClient();
  const ServiceResult<PMString> newId = client->AddItem(PMString(templateName), parentId, PMString(name), PMString());
  if (newId.RefusedByAnswer()) {
    CAlert::InformationAlert(PMString(kFolionetStringPrefix "kServerDidNotCreateItemStringKey"));
    return;
  }
  if (RereadIfMayHaveBeenDone(newId.Outcome(), [&] { ReloadProjectTree(parentId); })) return;
  if (AlertIfCallFailed(newId.Outcome())) return;
  ReloadProjectTree(parentId);
  CAlert::InformationAlert(PMString(successKey));
}

// An item made by the server from one of its branches of the type, chosen in the add-item dialog.
struct BranchRow {
  const char* branchType;
  const char* titleKey;
  const char* defaultName;
  void (*reload)(const PMString& itemId);
  const char* successKey;
};

void AddItemFromBranch(const PMString& parentId, const BranchRow& row) {
  ServiceClient* client = GetPanelServiceClient();
  const ServiceResult<PMString> branches = client->FetchBranchesFromFolder(PMString(row.branchType));
  if (AlertIfCallFailed(branches.Outcome()) || branches.value().IsEmpty()) return;
  PMString name;
  PMString displayName;
  PMString branch;
  if (!RunAddItemDialog(PMString(row.titleKey), PMString(row.defaultName), PMString(), PMString(kFolionetStringPrefix "kMTBranchLabelKey"),
                        *branches, &name, &displayName, &branch))
    return;
  if (branch.IsEmpty()) {
    CAlert::WarningAlert(PMString(kFolionetStringPrefix "kEnterNameAndBranchStringKey"));
    return;
  }
  if (!ItemNameAcceptedOrAlert(client, name, kFolionetStringPrefix "kEnterNameAndBranchStringKey")) return;
  const ServiceResult<bool16> added =
      client->AddItemFromBranch(PMString(row.branchType), branch, name, displayName, parentId);
  if (added.RefusedByAnswer()) {
    CAlert::InformationAlert(PMString(kFolionetStringPrefix "kServerDidNotCreateItemStringKey"));
    return;
  }
  if (RereadIfMayHaveBeenDone(added.Outcome(), [&] { row.reload(parentId); })) return;
  if (AlertIfCallFailed(added.Outcome())) return;
  row.reload(parentId);
  CAlert::InformationAlert(PMString(row.successKey));
}

const BranchRow kProjectBranches{"Project branches", kFolionetStringPrefix "kMTAddNewProjectKey", "New Project",
                                 ReloadLibraryBrowser, kFolionetStringPrefix "kItemCreatedStringKey"};
const BranchRow kPageBranches{"Page branches", kFolionetStringPrefix "kMTAddNewPageKey", "New Page",
                              ReloadProjectTreeAt, kFolionetStringPrefix "kPageCreatedStringKey"};
const BranchRow kDocumentBranches{"Document branches", kFolionetStringPrefix "kMTAddNewDocumentKey", "New Document",
                                  ReloadProjectTreeAt, kFolionetStringPrefix "kItemCreatedStringKey"};

// An item an upload made whose next step failed: the item, the name it is shown by, how its tree
// is read again, and the messages of its kind.
struct HalfMadeUpload {
  ServiceClient* client;
  PMString id;
  PMString shownName;
  std::function<void()> reread;
  const char* removedKey;  // "... not made: ^1 (^2), so ... removed from the server again."
  const char* leftKey;     // "... \"^1\" was uploaded, but ^2 (^3), and its removal ... not confirmed (^4) ..."

  // Removes the upload after the step (the key of its clause) failed for the reason, and tells
  // the user why the item was not made: with the upload gone the server holds what it held
  // before; an upload whose removal was not confirmed is named, and the tree is read again.
  // Answers false, the item not made.
  bool Remove(const char* stepKey, const PMString& reason, const ServiceOutcome& failed) const {
    const ServiceResult<PMString> removed = client->DeleteItem(id);
    if (removed.Done()) {
      CAlert::ErrorAlert(KeyTextWithParameters(removedKey, {Translated(stepKey), reason}));
    } else {
      reread();
      CAlert::ErrorAlert(KeyTextWithParameters(
          leftKey, {shownName, Translated(stepKey), reason, CallFailureReason(removed.Outcome())}));
    }
    FollowSessionEnded(removed.Done() ? failed : removed.Outcome());
    return false;
  }
  bool Remove(const char* stepKey, const ServiceOutcome& failed) const {
    return Remove(stepKey, CallFailureReason(failed), failed);
  }
};

// The front document uploaded as a new master document below the folder.
void AddMasterDocument(const PMString& parentId) {
  if (!FrontDocument()) {
    CAlert::InformationAlert(PMString(kFolionetStringPrefix "kOpenMasterFirstStringKey"));
    return;
  }
  ServiceClient* client = GetPanelServiceClient();
  PMString name;
  PMString displayName;
  if (!AskNewItemName(client, PMString(kFolionetStringPrefix "kLBAddNewMasterDocumentStringKey"), PMString("New master"), &name, &displayName))
    return;
  CallFailures uploaded;
  bool16 attributesStored = kFalse;
  const PMString newId = UploadMasterDocument(name, parentId, kTrue, uploaded, &attributesStored);
  const auto reread = [&] { ReloadLibraryBrowser(parentId); };
  if (newId.IsEmpty()) {
    // A refusing answer or nothing sent is the file not uploaded; a failed call is told by its
    // cause, and one whose answer was lost may have made the master.
    if (!uploaded.AnyUnsettled()) {
      CAlert::InformationAlert(PMString(kFolionetStringPrefix "kFileNotUploadedStringKey"));
    } else if (!RereadIfMayHaveBeenDone(uploaded.LatestUnsettled(), reread)) {
      AlertNotDoneBecause(kFolionetStringPrefix "kMasterNotSavedBecauseStringKey", uploaded.LatestUnsettled());
    }
    return;
  }
  // The master is made once it carries its resources, setup and display name; a step that failed
  // leaves a master nobody asked for: it is removed again.
  const HalfMadeUpload made{client,
                            newId,
                            ShownName(displayName, [&] { return name; }, newId),
                            reread,
                            kFolionetStringPrefix "kMasterRemovedStringKey",
                            kFolionetStringPrefix "kMasterLeftStringKey"};
  if (!attributesStored) {
    made.Remove(kFolionetStringPrefix "kMasterStepAttributesStringKey", WriteFailureReason(uploaded),
                uploaded.AnyUnsettled() ? uploaded.LatestUnsettled() : uploaded.Latest());
    return;
  }
  const ServiceResult<bool16> shown = client->SetItemDisplayName(newId, displayName);
  if (shown.Failed()) {
    made.Remove(kFolionetStringPrefix "kUploadStepDisplayNameStringKey", shown.Outcome());
    return;
  }
  ReloadLibraryBrowser(parentId);
  CAlert::InformationAlert(PMString(kFolionetStringPrefix "kMasterDocumentSavedStringKey"));
}

// A master snippet below a folder whose node allows snippets (rights bit 32).
void AddMasterSnippet(const PMString& parentId, ItemTree tree) {
  if (!NodeHasRights(parentId, 32, tree)) {
    CAlert::ErrorAlert(PMString(kFolionetStringPrefix "kNoPermissionStringKey"));
    return;
  }
  if (CreateMasterSnippetItem()) ReloadLibraryBrowser(parentId);
}

void AddSoftText(const PMString& parentId) {
  if (!Confirmed(kFolionetStringPrefix "kAddSoftTextQuestionStringKey")) return;
  const ServiceResult<PMString> newId = GetPanelServiceClient()->AddSoftTextItem(parentId, PMString("New Text item"));
  if (newId.RefusedByAnswer()) {
    CAlert::InformationAlert(PMString(kFolionetStringPrefix "kServerDidNotCreateItemStringKey"));
    return;
  }
  if (AlertIfCallFailed(newId.Outcome())) return;
  ReloadLibraryBrowser(parentId);
  CAlert::InformationAlert(PMString(kFolionetStringPrefix "kSoftTextCreatedStringKey"));
}

}  // namespace

void AddNewItem(ItemTree tree) {
  AcquireWaitCursor wait;
  const ItemKind kind = ParseItemKind(OptionValue(kSelectedMasterOptionKey));
  const PMString itemId = OptionValue(kSelectedItemIDOptionKey);
  const PMString nodeName = GetNodeName(itemId, tree);
  ServiceClient* client = GetPanelServiceClient();
  if (!CheckRightOrAlert(client, itemId, "create") || !CheckEditableOrAlert(client, itemId)) return;

  switch (kind) {
    case ItemKind::kBook:
      AddFolderBelow(itemId, "Documents", WireName(ItemKind::kDocumentsFolder));
      break;
    case ItemKind::kDocument:
      AddFolderBelow(itemId, "Pages", WireName(ItemKind::kPagesFolder));
      break;
    case ItemKind::kFolder:
      // A plain folder by its name, compared with case; any other name makes nothing.
      if (nodeName == PMString("Documents"))
        AddItemInPlainFolder(itemId, kFolionetStringPrefix "kAddDocument", "Document Branch", "New Document",
                             kFolionetStringPrefix "kDocumentCreatedStringKey");
      else if (nodeName == PMString("Pages"))
        AddItemInPlainFolder(itemId, kFolionetStringPrefix "kAddPage", WireName(ItemKind::kPage), "New Page",
                             kFolionetStringPrefix "kPageCreatedStringKey");
      break;
    case ItemKind::kMasterDocumentsFolder:
      AddMasterDocument(itemId);
      break;
    case ItemKind::kMasterSnippetsFolder:
      AddMasterSnippet(itemId, tree);
      break;
    case ItemKind::kProjectsFolder:
      AddItemFromBranch(itemId, kProjectBranches);
      break;
    case ItemKind::kSoftTextsFolder:
      AddSoftText(itemId);
      break;
    case ItemKind::kPagesFolder:
      AddItemFromBranch(itemId, kPageBranches);
      break;
    case ItemKind::kDocumentsFolder:
      AddItemFromBranch(itemId, kDocumentBranches);
      break;
    default:
      CAlert::WarningAlert(PMString(kFolionetStringPrefix "kLevelDeniedStringKey"));
      break;
  }
}

void AddNoteToPage() {
  AcquireWaitCursor wait;
  const ItemKind kind = ParseItemKind(OptionValue(kSelectedMasterOptionKey));
  const PMString pageId = OptionValue(kSelectedItemIDOptionKey);
  ServiceClient* client = GetPanelServiceClient();
  if (!CheckRightOrAlert(client, pageId, "create")) return;
  if (kind != ItemKind::kPage) {
    CAlert::WarningAlert(PMString(kFolionetStringPrefix "kLevelDeniedStringKey"));
    return;
  }
  if (!FrontDocument()) {
    CAlert::InformationAlert(PMString(kFolionetStringPrefix "kOpenMasterFirstStringKey"));
    return;
  }
  if (FindPageItemByServerId(pageId) == kInvalidUID) {
    CAlert::InformationAlert(PMString(kFolionetStringPrefix "kPageNotInFrontDocumentStringKey"));
    return;
  }
  PMString name;
  PMString displayName;
  if (!AskNewItemName(client, PMString(kFolionetStringPrefix "kMTAddNoteTitle"), PMString("New note"), &name, &displayName)) return;
  const ServiceResult<PMString> note = client->AddStickyNote(pageId, name, displayName);
  // A note whose answer was lost may have been made: the tree is read again before that is told.
  if (RereadIfMayHaveBeenDone(note.Outcome(), [] { ReloadProjectTree(PMString()); })) return;
  if (note.RefusedByAnswer()) {
    CAlert::ErrorAlert(PMString(kFolionetStringPrefix "kItemNotCreatedStringKey"));
    return;
  }
  if (AlertIfCallFailed(note.Outcome())) return;
  ReloadProjectTree(PMString());
}

bool IsValidSnapshotName(const PMString& name) {
  if (!downloads::IsSafePathComponent(name)) return false;
  const std::u16string& text = name.GetUTF16();
  if (text.find(u"..") != std::u16string::npos) return false;
  return text.find_first_of(u"<>\"|?*") == std::u16string::npos;
}

bool AddPageSnapshot(ItemTree tree, const PMString& parentId, bool wholeDocument, const PMString& previewId) {
  AcquireWaitCursor wait;
  ServiceClient* client = GetPanelServiceClient();
  if (!CheckRightOrAlert(client, parentId, "create")) return false;
  IDocument* document = FrontDocument();
  if (!document) {
    CAlert::WarningAlert(PMString(kFolionetStringPrefix "kOpenMasterFirstStringKey"));
    return false;
  }
  // The snapshot shows the front document's pages: it goes only to the server they are of.
  if (!ClaimDocumentForSessionOrAlert(::GetUIDRef(document))) return false;
  PMString name;
  PMString displayName;
  if (!RunNameDialog(PMString(kFolionetStringPrefix "kLBAddSnapshotStringKey"), PMString("snapshot"), PMString(kFolionetStringPrefix "kMTItemNameStringKey"), PMString(),
                     PMString(kFolionetStringPrefix "kMTItemDisplayNameStringKey"), &name, &displayName))
    return false;
  // The name becomes a file name in the snapshot folder: it is checked here before the server's
  // own check, so that no name leads out of that folder.
  if (!IsValidSnapshotName(name)) {
    CAlert::WarningAlert(PMString(kFolionetStringPrefix "kNoValidNameStringKey"));
    return false;
  }
  if (!ItemNameAcceptedOrAlert(client, name)) return false;
  // The snapshot is written before it is uploaded: a folder that cannot be made (a file in its
  // place) or a file that cannot be written (a full disk) is said, and nothing is uploaded.
  const IDFile folder = ServerCacheFolder(PMString("Snapshots"));
  if (folder.IsEmpty()) {
    CAlert::WarningAlert(PMString(kFolionetStringPrefix "kSnapshotNotWrittenStringKey"));
    return false;
  }
  PMString fileName(name);
  fileName.Append(".jpg");
  IDFile target(folder);
  FileUtils::AppendPath(&target, fileName);

  const UIDRef documentRef = ::GetUIDRef(document);
  PMString written;
  if (wholeDocument) {
    const UIDList items = CollectDocumentPageItems(documentRef, kFalse);
    if (items.IsEmpty()) {
      CAlert::InformationAlert(PMString(kFolionetStringPrefix "kNoPageItemsToPictureStringKey"));
      return false;
    }
    written = ExportItemsSnapshotJpeg(documentRef, items, target.GetPath(), PMString("90.0"));
  } else {
    written = ExportPageSnapshotJpeg(documentRef, GetFrontLayoutPageUID(), target.GetPath(), PMString("90.0"));
  }
  if (written.IsEmpty() || !FileUtils::DoesFileExist(IDFile(written))) {
    CAlert::WarningAlert(PMString(kFolionetStringPrefix "kSnapshotNotWrittenStringKey"));
    return false;
  }

  // Only the service's answer of a new item's id made the snapshot, as for a master's upload: an
  // answer that refuses the upload ("FAILED" among them) made nothing, and nothing follows it, the
  // preview's reference least of all. An upload whose answer was lost may have made it: the tree is
  // read again before the user is told so.
  const auto reread = [&] { ReloadTreeAt(tree, parentId); };
  const ServiceResult<PMString> uploaded = client->AddOrSaveMediaDocumentByteArray(parentId, fileName, written, kTrue);
  if (uploaded.RefusedByAnswer()) {
    CAlert::WarningAlert(PMString(kFolionetStringPrefix "kFileNotUploadedStringKey"));
    return false;
  }
  if (RereadIfMayHaveBeenDone(uploaded.Outcome(), reread)) return false;
  if (AlertIfCallFailed(uploaded.Outcome())) return false;
  const HalfMadeUpload made{client,
                            *uploaded,
                            ShownName(displayName, [&] { return name; }, *uploaded),
                            reread,
                            kFolionetStringPrefix "kSnapshotRemovedStringKey",
                            kFolionetStringPrefix "kSnapshotLeftStringKey"};
  // The snapshot is made once it carries its display name and is the item's preview. A step that
  // failed leaves an upload nobody asked for alone: it is removed again.
  const ServiceResult<bool16> shown = client->SetItemDisplayName(made.id, displayName);
  if (shown.Failed()) return made.Remove(kFolionetStringPrefix "kUploadStepDisplayNameStringKey", shown.Outcome());
  const ServiceResult<int32> preview = client->SetDataFieldValue(previewId, PMString("Preview Reference"), made.id);
  // A preview write whose answer was lost may have made the snapshot the preview: removing it then
  // could leave the preview naming an item that is gone, so it stays and the user is told so.
  if (preview.Outcome().MayHaveBeenDone()) {
    reread();
    CAlert::ErrorAlert(KeyTextWithParameters(kFolionetStringPrefix "kSnapshotPreviewAnswerLostStringKey",
                                             {made.shownName, CallFailureReason(preview.Outcome())}));
    return false;
  }
  if (preview.Failed()) return made.Remove(kFolionetStringPrefix "kSnapshotStepPreviewStringKey", preview.Outcome());
  return true;
}
