#include "panel_commands/ItemCreation.h"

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
  const PMString newId = UploadMasterDocument(name, parentId, kTrue, uploaded);
  if (newId.IsEmpty()) {
    CAlert::InformationAlert(PMString(kFolionetStringPrefix "kFileNotUploadedStringKey"));
    return;
  }
  // The item is made under its name; a display name the server refuses leaves it showing that name.
  // A display-name call that failed is told by its cause in place of the success alert: the item is
  // there, but not all the user asked for was done.
  const ServiceResult<bool16> shown = client->SetItemDisplayName(newId, displayName);
  ReloadLibraryBrowser(parentId);
  if (!shown.RefusedByAnswer() && AlertIfCallFailed(shown.Outcome())) return;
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

bool AddPageSnapshot(ItemTree, const PMString& parentId, bool wholeDocument, const PMString& previewId) {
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
  // preview's reference least of all.
  const ServiceResult<PMString> uploaded = client->AddOrSaveMediaDocumentByteArray(parentId, fileName, written, kTrue);
  if (uploaded.RefusedByAnswer()) {
    CAlert::WarningAlert(PMString(kFolionetStringPrefix "kFileNotUploadedStringKey"));
    return false;
  }
  if (AlertIfCallFailed(uploaded.Outcome())) return false;
  const PMString& newId = *uploaded;
  // The item is made under its name; a display name the server refuses leaves it showing that name.
  // The preview is written whatever became of the display name; a call of the two that failed is
  // told once, by the latest cause, and the snapshot counts as not made.
  CallFailures calls;
  const ServiceResult<bool16> shown = client->SetItemDisplayName(newId, displayName);
  if (!shown.RefusedByAnswer()) calls.Note(shown.Outcome());
  calls.Note(client->SetDataFieldValue(previewId, PMString("Preview Reference"), newId).Outcome());
  return !AlertIfCallsFailed(calls);
}
