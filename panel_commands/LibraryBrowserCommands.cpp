/*
 * Creates folders in the library browser, moves items among their siblings and pastes what was cut
 * or copied; the move and the paste checks take the browser as a parameter. The commands keep no
 * state between them: each run reads the selected node, and for a paste the source and command,
 * from the option values. Checks come first, then the server call that makes the change, then a
 * reload of the tree nodes concerned, so the tree is refreshed from the server and not patched
 * here. An outcome that leaves open whether the server made the change ends the command with a
 * reread, not with a plain failure alert.
 */
#include "panel_commands/LibraryBrowserCommands.h"

#include "CAlert.h"
#include "panel_commands/BrowserCommands.h"
#include "panel_commands/CommandSupport.h"
#include "panel_commands/ItemCreation.h"
#include "plugin_frame/OptionKeys.h"
#include "item_trees/PanelServerAccess.h"
#include "server_alerts/CallAlerts.h"
#include "item_trees/TreeQueries.h"
#include "plugin_frame/FolionetID.h"
#include "service_client/ServiceClient.h"


namespace {

// Decides where CreateLibraryFolder may add a folder. A kind missing from this list gets no new
// folder there, even when kHeldKinds has a row for it, as with kContentMergeFolder.
bool IsSpecialFolder(ItemKind kind) {
  switch (kind) {
    case ItemKind::kProjectsFolder:
    case ItemKind::kSoftTextsFolder:
    case ItemKind::kMasterGridsFolder:
    case ItemKind::kMasterSnippetsFolder:
    case ItemKind::kSnapshotsFolder:
    case ItemKind::kMasterDocumentsFolder:
      return true;
    default:
      return false;
  }
}

// The server's move of the item; a call done is a move made (any answer but "SUCCESS" refuses it).
ServiceResult<PMString> MoveOnServer(ServiceClient* client, const PMString& itemId, MoveType type) {
  // kLast leaves the switch and shares the final return, so there is a return on every path; a
  // value outside the four named ones would also move the item last.
  switch (type) {
    case MoveType::kUp: return client->MoveItemUp(itemId);
    case MoveType::kDown: return client->MoveItemDown(itemId);
    case MoveType::kFirst: return client->MoveItemFirst(itemId);
    case MoveType::kLast: break;
  }
  return client->MoveItemLast(itemId);
}

}  // namespace

// Checks neither right nor edit lock, so the caller must do both first, as CreateLibraryFolder
// does. True only when the server confirmed the new folder. False covers a name dialog that gave
// no name, a refusal, a failed call and an uncertain outcome; after the last the folder may exist
// all the same.
bool AddFolderAfterNameDialog(const PMString& parentId, const PMString& defaultName, const PMString& templateName,
                              void (*reload)(const PMString&)) {
  ServiceClient* client = GetPanelServiceClient();
  PMString name;
  PMString displayName;
  if (!AskNewItemName(client, PMString(kFolionetStringPrefix "kLBAddNewFolderStringKey"), defaultName, &name,
                      &displayName))
    return false;
  const ServiceResult<PMString> newId = client->AddLibraryFolder(parentId, name, displayName, templateName);
  if (newId.RefusedByAnswer()) {
    CAlert::WarningAlert(PMString(kFolionetStringPrefix "kFolderNotCreatedStringKey"));
    return false;
  }
  // Has to come before the general failure alert: when the folder may have been made although the
  // answer was lost, rereading the parent shows whether it is there, so the user does not create
  // it a second time.
  if (RereadIfMayHaveBeenDone(newId.Outcome(), [&] { reload(parentId); })) return false;
  if (AlertIfCallFailed(newId.Outcome())) return false;
  reload(parentId);
  CAlert::InformationAlert(PMString(kFolionetStringPrefix "kFolderCreatedStringKey"));
  return true;
}

void CreateLibraryFolder() {
  // The folder's kind goes back to the server as the server spelled it.
  const PMString kindName = OptionValue(kSelectedMasterOptionKey);
  const ItemKind kind = ParseItemKind(kindName);
  const PMString folderId = OptionValue(kSelectedItemIDOptionKey);
  ServiceClient* client = GetPanelServiceClient();
  if (!CheckRightOrAlert(client, folderId, "create") || !CheckEditableOrAlert(client, folderId)) return;
  // An ordinary folder ends the command without an alert, and only after the right and lock checks
  // have had their chance to show one.
  if (!IsSpecialFolder(kind)) return;
  // The parent's kind name is passed on as the template of the new folder, so a folder added below
  // a kSoftTextsFolder is requested as one of that kind too.
  AddFolderAfterNameDialog(folderId, PMString("New folder"), kindName, ReloadLibraryBrowser);
}

// True only for a move the server confirmed. The tree is then still in its old order and the
// caller must reload it, because reread is handed on only for the outcome that may have been done.
// Keeping the two apart lets MoveBrowserItem give its reload after a confirmed move a message of
// its own.
bool MoveSelectedItem(MoveType type, const std::function<void()>& reread) {
  const PMString itemId = OptionValue(kSelectedItemIDOptionKey);
  ServiceClient* client = GetPanelServiceClient();
  if (!CheckRightOrAlert(client, itemId, "write") || !CheckEditableOrAlert(client, itemId)) return false;
  const ServiceResult<PMString> reply = MoveOnServer(client, itemId, type);
  if (RereadIfMayHaveBeenDone(reply.Outcome(), reread)) return false;
  if (reply.RefusedByAnswer()) {
    CAlert::ErrorAlert(PMString(kFolionetStringPrefix "kMoveSelectedItemFailedStringKey"));
    return false;
  }
  // AlertIfCallFailed answers true when the call failed, hence the negation: a done call gives
  // true.
  return !AlertIfCallFailed(reply.Outcome());
}

void MoveBrowserItem(const BrowserTree& browser, MoveType type) {
  // Reloading at the parent re-reads its children in their new order; an empty parent id (or the
  // root's) rebuilds the whole tree.
  const PMString parentId = GetParentNodeId(OptionValue(kSelectedItemIDOptionKey), browser.tree);
  // The parent was looked up before the move and still holds afterwards, since a move changes the
  // order among siblings and not the parent.
  const auto reload = [&] { ReloadBrowser(browser, parentId); };
  // The move was made: a parent that cannot be read again still shows the order from before, and
  // the user reads that the item was moved all the same.
  if (MoveSelectedItem(type, reload))
    ReloadBrowser(browser, parentId, kFolionetStringPrefix "kItemMovedOrderNotReadStringKey");
}

void MoveLibraryItemUpDown(bool up) { MoveBrowserItem(kLibraryBrowser, up ? MoveType::kUp : MoveType::kDown); }

void MoveLibraryItemFirstLast(bool first) {
  MoveBrowserItem(kLibraryBrowser, first ? MoveType::kFirst : MoveType::kLast);
}

// clang-format off
const PasteReplyRow kLibraryPasteReplies[] = {
  {0,  PasteAlert::kWarning, kFolionetStringPrefix "kItemCannotBePastedHereStringKey", true,  PasteSnapshot::kNone},
  {1,  PasteAlert::kInformation, kFolionetStringPrefix "kItemMovedStringKey", true,  PasteSnapshot::kNone},
  {7,  PasteAlert::kInformation, kFolionetStringPrefix "kItemMovedStringKey", true,  PasteSnapshot::kNone},
  {11, PasteAlert::kInformation, kFolionetStringPrefix "kItemMovedStringKey", true,  PasteSnapshot::kNone},
  {15, PasteAlert::kInformation, kFolionetStringPrefix "kItemMovedStringKey", true,  PasteSnapshot::kNone},
  {2,  PasteAlert::kInformation, kFolionetStringPrefix "kItemCopiedStringKey", true,  PasteSnapshot::kNone},
  {8,  PasteAlert::kInformation, kFolionetStringPrefix "kItemCopiedStringKey", true,  PasteSnapshot::kNone},
  {12, PasteAlert::kInformation, kFolionetStringPrefix "kItemCopiedStringKey", true,  PasteSnapshot::kNone},
  {16, PasteAlert::kInformation, kFolionetStringPrefix "kItemCopiedStringKey", true,  PasteSnapshot::kNone},
  {3,  PasteAlert::kInformation, kFolionetStringPrefix "kItemMovedStringKey",  true,  PasteSnapshot::kNone},
  {4,  PasteAlert::kInformation, kFolionetStringPrefix "kItemCopiedStringKey",  true,  PasteSnapshot::kNone},
  {5,  PasteAlert::kInformation, kFolionetStringPrefix "kItemMovedStringKey",  true,  PasteSnapshot::kNone},
  {6,  PasteAlert::kInformation, kFolionetStringPrefix "kItemCopiedStringKey",  true,  PasteSnapshot::kNone},
  {9,  PasteAlert::kInformation, kFolionetStringPrefix "kItemMovedIntoProjectStringKey", true,  PasteSnapshot::kNone},
  {10, PasteAlert::kInformation, kFolionetStringPrefix "kItemCopiedIntoProjectStringKey", true,  PasteSnapshot::kNone},
  {17, PasteAlert::kInformation, kFolionetStringPrefix "kMasterDocumentMovedStringKey", true,  PasteSnapshot::kNone},
  {18, PasteAlert::kInformation, kFolionetStringPrefix "kMasterDocumentCopiedStringKey", true,  PasteSnapshot::kNone},
  {25, PasteAlert::kInformation, kFolionetStringPrefix "kSoftTextMovedStringKey", true,  PasteSnapshot::kNone},
  {26, PasteAlert::kInformation, kFolionetStringPrefix "kSoftTextCopiedStringKey", true,  PasteSnapshot::kNone},
  {27, PasteAlert::kInformation, kFolionetStringPrefix "kMasterGridMovedStringKey", true,  PasteSnapshot::kNone},
  {28, PasteAlert::kInformation, kFolionetStringPrefix "kMasterGridCopiedStringKey", true,  PasteSnapshot::kNone},
  {31, PasteAlert::kInformation, kFolionetStringPrefix "kMasterSnippetMovedStringKey", true,  PasteSnapshot::kNone},
  {32, PasteAlert::kInformation, kFolionetStringPrefix "kMasterSnippetCopiedStringKey", true,  PasteSnapshot::kNone},
  {33, PasteAlert::kInformation, kFolionetStringPrefix "kSnapshotMovedStringKey", true,  PasteSnapshot::kNone},
  {34, PasteAlert::kInformation, kFolionetStringPrefix "kSnapshotCopiedStringKey", true,  PasteSnapshot::kNone},
  {35, PasteAlert::kWarning, kFolionetStringPrefix "kItemCannotBePastedHereStringKey", false, PasteSnapshot::kNone},
  {37, PasteAlert::kWarning, kFolionetStringPrefix "kItemCannotBePastedHereStringKey", false, PasteSnapshot::kNone},
  {36, PasteAlert::kInformation, kFolionetStringPrefix "kSnapshotMadeStringKey", true,  PasteSnapshot::kDocumentItems},
  {38, PasteAlert::kInformation, kFolionetStringPrefix "kSnapshotMadeStringKey", true,  PasteSnapshot::kCurrentPage},
  {40, PasteAlert::kInformation, kFolionetStringPrefix "kItemPastedStringKey", true,  PasteSnapshot::kNone},
};
// clang-format on
const size_t kLibraryPasteReplyCount = sizeof(kLibraryPasteReplies) / sizeof(kLibraryPasteReplies[0]);

// Codes are unique in the table, so the order of its rows has no effect on the result.
PasteReplyRow LibraryPasteReply(int32 code) {
  for (const PasteReplyRow& row : kLibraryPasteReplies)
    if (row.code == code) return row;
  // A code without a row, 13 for example, shows no alert and takes no snapshot but still reloads,
  // so the tree follows whatever the server did under that code.
  return PasteReplyRow{code, PasteAlert::kNone, nullptr, true, PasteSnapshot::kNone};
}

namespace {

// What a folder of the browsers takes from the other browser: each special folder holds the
// items its kind names, and folders of its own kind.
struct HeldKinds {
  ItemKind folderKind;
  ItemKindSet heldKinds;
};
// Consulted only for a source found in the other browser's tree. A folder kind without a row takes
// nothing from there, so a new kind needs a row of its own. kFile stands in two rows: both master
// document and snapshot folders take it.
constexpr HeldKinds kHeldKinds[] = {
    {ItemKind::kContentMergeFolder,
     {ItemKind::kContentMergeNode, ItemKind::kContentMerge, ItemKind::kContentMergeFolder}},
    {ItemKind::kMasterDocumentsFolder, {ItemKind::kMasterDocument, ItemKind::kFile, ItemKind::kMasterDocumentsFolder}},
    {ItemKind::kMasterSnippetsFolder, {ItemKind::kMasterSnippet, ItemKind::kMasterSnippetsFolder}},
    {ItemKind::kSoftTextsFolder, {ItemKind::kText, ItemKind::kSoftTextsFolder}},
    {ItemKind::kSnapshotsFolder, {ItemKind::kFile, ItemKind::kSnapshotsFolder}},
    {ItemKind::kProjectsFolder, {ItemKind::kProject, ItemKind::kProjectsFolder}},
    {ItemKind::kMasterGridsFolder, {ItemKind::kMasterGridsFolder}},
};

// Looks up the row of the target's kind and tests the item against it: kSoftTextsFolder with kText
// gives true, with kFile false. A target that is no listed folder, such as a page, gives false for
// every item.
bool FolderHolds(ItemKind folderKind, ItemKind itemKind) {
  for (const HeldKinds& row : kHeldKinds)
    if (row.folderKind == folderKind) return row.heldKinds.Contains(itemKind);
  return false;
}

// The browser whose cut or copy can be pasted in the given one: the clipboard serves both.
const BrowserTree& OtherBrowser(const BrowserTree& browser) {
  return browser.tree == kLibraryBrowser.tree ? kExtensionBrowser : kLibraryBrowser;
}

// True when the target is the source or one of its descendants in the browser's tree: the
// target's loaded ancestors, up to the root, are walked.
bool LiesInside(const BrowserTree& browser, const PMString& targetId, const PMString& sourceId) {
  // The walk starts at the target itself, so pasting an item onto itself counts as inside. With C
  // below B below A, source A and target C, it compares C, B, then A and answers true; with source
  // C and target A it passes A, runs out of parents and answers false.
  for (PMString id = targetId; !id.IsEmpty(); id = GetParentNodeId(id, browser.tree))
    if (id == sourceId) return true;
  return false;
}

}  // namespace

// Local check before the server is asked. A source in the same tree must not contain the target; a
// source in the other browser's tree must be of a kind the target folder holds. Each refusal shows
// its own warning.
bool PasteFitsTarget(const BrowserTree& browser, const PMString& sourceId, const PMString& targetId) {
  // Within one tree only the nesting is tested; whether the kinds go together is left to the
  // server's reply code.
  if (FindTreeNode(sourceId, browser.tree)) {
    if (!LiesInside(browser, targetId, sourceId)) return true;
    CAlert::WarningAlert(PMString(kFolionetStringPrefix "kPasteIntoItselfStringKey"));
    return false;
  }
  const BrowserTree& other = OtherBrowser(browser);
  // A source loaded in neither tree has no node to read a kind from, so nothing is refused here
  // and the server decides.
  if (!FindTreeNode(sourceId, other.tree)) return true;
  const ItemKind sourceKind = GetNodeItemKind(sourceId, other.tree);
  if (FolderHolds(GetNodeItemKind(targetId, browser.tree), sourceKind)) return true;
  CAlert::WarningAlert(PMString(kFolionetStringPrefix "kItemCannotBePastedHereStringKey"));
  return false;
}

// Fills the request step by step and may leave it half filled on false: client is set only once
// the paste fits the target. Callers must use the request only after true.
bool ReadPasteRequest(const BrowserTree& browser, PasteRequest* paste) {
  paste->targetId = OptionValue(kSelectedItemIDOptionKey);
  paste->sourceId = OptionValue(kCpItemIDOptionKey);
  paste->command = OptionValue(kCpCommandOptionKey);
  // Nothing cut or copied: there is nothing to hand the server.
  if (paste->sourceId.IsEmpty() || paste->command.IsEmpty()) return false;
  if (!PasteFitsTarget(browser, paste->sourceId, paste->targetId)) return false;
  paste->client = GetPanelServiceClient();
  return CheckRightOrAlert(paste->client, paste->targetId, "create");
}

// Once the server has answered, only code 0 gives false; the alert, the snapshot and the reload
// follow from the code's row in kLibraryPasteReplies.
bool PasteLibraryItem() {
  PasteRequest paste;
  if (!ReadPasteRequest(kLibraryBrowser, &paste)) return false;
  const PMString& sourceId = paste.sourceId;
  const PMString& targetId = paste.targetId;
  const ServiceResult<int32> answer = paste.client->ProcessCopyAndPasteCommand(sourceId, targetId, paste.command);
  // Both ends are reread because a cut that went through changes two places: the source's old
  // parent loses the item and the target gains it.
  if (RereadIfMayHaveBeenDone(answer.Outcome(), [&] {
        ReloadLibraryBrowser(GetParentNodeId(sourceId, ItemTree::kLibraryBrowser));
        ReloadLibraryBrowser(targetId);
      }))
    return false;
  // A failed call pasted nothing: it is told by its cause, not as the server's refusal (0).
  if (AlertIfCallFailed(answer.Outcome())) return false;
  const int32 code = *answer;
  const PasteReplyRow row = LibraryPasteReply(code);
  // Stays true for the rows without a snapshot. Code 36 asks for kDocumentItems and passes true to
  // AddPageSnapshot, code 38 asks for kCurrentPage and passes false.
  bool showAlert = true;
  // The snapshot goes below the target and becomes the source's preview; its alert follows only
  // when the snapshot was made.
  if (row.snapshot != PasteSnapshot::kNone)
    showAlert = AddPageSnapshot(ItemTree::kLibraryBrowser, targetId,
                                row.snapshot == PasteSnapshot::kDocumentItems, sourceId);
  if (showAlert) ShowAlertOfKind(row.alert, row.key);
  // Only 35 and 37 skip the reload; code 0 shows the same warning but reloads.
  if (row.reload) {
    ReloadLibraryBrowser(GetParentNodeId(sourceId, ItemTree::kLibraryBrowser));
    ReloadLibraryBrowser(targetId);
  }
  return code != 0;
}
