#include "panel_commands/ItemEditing.h"

#include <set>
#include <utility>
#include <vector>

#include "AcquireWaitCursor.h"
#include "CAlert.h"
#include "IDocument.h"
#include "document_helpers/StringHelpers.h"
#include "document_sync/CheckOut.h"
#include "document_sync/ContentUpdate.h"
#include "document_sync/HeldPages.h"
#include "document_helpers/ItemKind.h"
#include "document_sync/LinkedPages.h"
#include "item_trees/ItemDataRecord.h"
#include "item_trees/ItemTrees.h"
#include "panel_commands/CommandSupport.h"
#include "panel_commands/LibraryBrowserCommands.h"
#include "panel_commands/ProjectTreeCommands.h"
#include "plugin_frame/OptionKeys.h"
#include "item_trees/DocumentServer.h"
#include "item_trees/PanelServerAccess.h"
#include "server_alerts/CallAlerts.h"
#include "item_trees/TreeQueries.h"
#include "plugin_frame/FolionetID.h"
#include "item_trees/PageItemCollections.h"
#include "service_client/ServiceClient.h"

namespace {

// What deleting a kind removes from the front document besides the server item.
enum class LinkedRemoval {
  kNone,
  kLinkedPage,            // the page whose "QuorvaneID" is the item's id
  kLinkedPageItems,       // every page item tagged with the item's id
  kChildLinkedPageItems,  // every page item tagged with the id of one of the node's children
  kChildLinkedPages,      // the page linked to each child of the node
};

// The panel that may delete a kind.
enum class DeletingPanel { kAny, kMainPanel, kLibraryBrowser };

// What must hold on the server before an item of the kind is deleted (asked before the question).
enum class DeleteGuard {
  kNone,                    // nothing beyond the item's own right and lock
  kNoLockedPagesBelow,      // a document: no page in it locked or checked out to another user (the
                            // user's own checked-out pages are named by the question)
  kNoHeldPagesBelow,        // a folder of pages: no page in it locked or checked out to anyone
  kPageAboveHeldByTheUser,  // an item under a page changes that page: the user holds it now
};

struct DeleteKindRow {
  ItemKindSet kinds;
  DeletingPanel panel;
  LinkedRemoval removal;
  DeleteGuard guard;
};

// clang-format off
constexpr DeleteKindRow kDeleteKinds[] = {
  {{ItemKind::kPage}, DeletingPanel::kMainPanel, LinkedRemoval::kLinkedPage, DeleteGuard::kNone},
  {{ItemKind::kDocument}, DeletingPanel::kMainPanel, LinkedRemoval::kNone, DeleteGuard::kNoLockedPagesBelow},
  {{ItemKind::kTextFrame, ItemKind::kImageFrame, ItemKind::kLine, ItemKind::kEllipse, ItemKind::kRectangle,
    ItemKind::kPath, ItemKind::kScript, ItemKind::kPattern, ItemKind::kImage, ItemKind::kPolygon,
    ItemKind::kStickyNote, ItemKind::kContentMerge},
   DeletingPanel::kAny, LinkedRemoval::kLinkedPageItems, DeleteGuard::kPageAboveHeldByTheUser},
  {{ItemKind::kSnippet}, DeletingPanel::kMainPanel, LinkedRemoval::kChildLinkedPageItems,
   DeleteGuard::kPageAboveHeldByTheUser},
  {{ItemKind::kMasterSnippet}, DeletingPanel::kLibraryBrowser, LinkedRemoval::kChildLinkedPageItems,
   DeleteGuard::kPageAboveHeldByTheUser},
  {{ItemKind::kMasterDocument, ItemKind::kFile}, DeletingPanel::kLibraryBrowser, LinkedRemoval::kNone,
   DeleteGuard::kPageAboveHeldByTheUser},
  {{ItemKind::kText}, DeletingPanel::kAny, LinkedRemoval::kNone, DeleteGuard::kPageAboveHeldByTheUser},
  {{ItemKind::kProject}, DeletingPanel::kLibraryBrowser, LinkedRemoval::kNone, DeleteGuard::kNoHeldPagesBelow},
  {{ItemKind::kMasterDocumentsFolder, ItemKind::kSnapshotsFolder, ItemKind::kFolder, ItemKind::kMasterGridsFolder,
    ItemKind::kMasterSnippetsFolder, ItemKind::kSoftTextsFolder, ItemKind::kProjectsFolder},
   DeletingPanel::kLibraryBrowser, LinkedRemoval::kNone, DeleteGuard::kNoHeldPagesBelow},
  {{ItemKind::kDocumentsFolder}, DeletingPanel::kAny, LinkedRemoval::kNone, DeleteGuard::kNoHeldPagesBelow},
  {{ItemKind::kPagesFolder}, DeletingPanel::kAny, LinkedRemoval::kChildLinkedPages, DeleteGuard::kNoHeldPagesBelow},
  {{ItemKind::kSnippetsFolder}, DeletingPanel::kMainPanel, LinkedRemoval::kNone, DeleteGuard::kPageAboveHeldByTheUser},
};
// clang-format on

constexpr size_t kIdsPerDataRead = 200;  // the ids of one data-string read

// Whether the walk for pages goes on below an item of the kind: pages lie in folders, projects,
// books and documents (and under a kind the plug-in does not know, to be safe); not below a page,
// a snippet or any other item.
bool MayHoldPages(ItemKind kind) {
  switch (GroupOf(kind)) {
    case ItemKindGroup::kFolder:
    case ItemKindGroup::kNone:
      return true;
    case ItemKindGroup::kPageItem:
    case ItemKindGroup::kField:
      return false;
    case ItemKindGroup::kServerItem:
    case ItemKindGroup::kNode:
      break;
  }
  switch (kind) {
    case ItemKind::kProject:
    case ItemKind::kBook:
    case ItemKind::kDocument:
    case ItemKind::kFolder:
      return true;
    // Nodes of the workflow and of the browsers' settings are walked as kinds the plug-in does not
    // know are.
    case ItemKind::kWorkflow:
    case ItemKind::kState:
    case ItemKind::kContentBrowserSettings:
    case ItemKind::kLibraryBrowserSettings:
    case ItemKind::kExtensionsBrowserSettings:
      return true;
    default:
      return false;
  }
}

// Which pages below an item stop its delete: those locked or checked out to anyone, or only those
// locked or checked out to another user.
enum class HeldBy { kAnyone, kOthers };

// The names of the pages the server holds below the item (not the item itself) that are locked or
// checked out (to anyone, or to another user). The server's tree is read as it stands now, one
// level per read (the data strings of a level's items give the next level's ids), each item once,
// so a server that lists a cycle ends the walk too and the reads grow with the items below; then
// each page is asked whether it may be edited (neither locked nor checked out to another user)
// and, for kAnyone, whether the user holds it. False when a call failed (noted in calls): the
// pages are then not known, and the caller tells why.
bool HeldOrLockedPagesBelow(ServiceClient* client, const PMString& itemId, int32 treeKind, HeldBy heldBy,
                            std::vector<PMString>* held, CallFailures& calls) {
  const PMString separator("|", kFalse);
  std::set<PMString> seen{itemId};
  std::vector<PMString> level{itemId};
  std::vector<std::pair<PMString, PMString>> pages;  // id, shown name
  for (int32 depth = 0; !level.empty(); ++depth) {
    std::vector<PMString> next;
    for (size_t from = 0; from < level.size(); from += kIdsPerDataRead) {
      PMString ids;
      for (size_t i = from; i < level.size() && i < from + kIdsPerDataRead; ++i) {
        if (i > from) ids.Append(separator);
        ids.Append(level[i]);
      }
      const PMString strings = calls.Take(client->CollectDataStringCaller(ids, kFalse, kFalse, treeKind));
      for (const PMString& dataString : SplitString(strings, PMString("#", kFalse))) {
        const ItemDataRecord record(dataString);
        if (record.GetItemID().IsEmpty()) continue;
        if (depth > 0 && record.GetItemKind() == ItemKind::kPage) {
          const PMString name = record.GetDisplayName();
          pages.emplace_back(record.GetItemID(), name.IsEmpty() ? record.GetItemID() : name);
          continue;
        }
        if (depth > 0 && !MayHoldPages(record.GetItemKind())) continue;
        for (const PMString& child : SplitString(record.GetChildIDs(), separator))
          if (!child.IsEmpty() && seen.insert(child).second) next.push_back(child);
      }
    }
    level.swap(next);
  }
  for (const auto& [id, name] : pages)
    if (!calls.Take(client->CheckIfItemCanBeEdited(id)) ||
        (heldBy == HeldBy::kAnyone && calls.Take(client->CheckItemIsCheckedOut(id))))
      held->push_back(name);
  return !calls.Any();
}

// True when nothing the item holds stops its delete: no page below it is locked or checked out
// (to anyone, or to another user). Otherwise the error names those pages (or a failed call tells
// why), and nothing is deleted.
bool NoHeldPagesBelowOrAlert(ServiceClient* client, const PMString& itemId, HeldBy heldBy, const char* errorKey,
                             ItemTree tree) {
  std::vector<PMString> held;
  CallFailures calls;
  if (!HeldOrLockedPagesBelow(client, itemId, TraitsOf(tree).kind, heldBy, &held, calls)) {
    AlertCallFailed(calls.Latest());
    return false;
  }
  if (held.empty()) return true;
  CAlert::ErrorAlert(KeyTextWithNames(errorKey, held));
  return false;
}

// True when the item lies under no server page, or under one the user holds checked out now (asked
// of the server at this moment, as a save asks): deleting it changes that page. Otherwise the
// error names the page (or a failed call tells why), and nothing is deleted.
bool PageAboveHeldOrAlert(ServiceClient* client, const PMString& itemId) {
  PMString pageId;
  CallFailures calls;
  if (!FindServerPageAbove(client, itemId, &pageId, calls)) {
    AlertIfCallsFailed(calls);
    return false;
  }
  if (pageId.IsEmpty()) return true;
  switch (AskPageHeld(client, pageId, calls)) {
    case PageHold::kHeld:
      return true;
    case PageHold::kNotHeld:
      CAlert::ErrorAlert(
          KeyTextWithNames(kFolionetStringPrefix "kDeleteOnPageNotHeldStringKey", {ServerPageName(client, pageId)}));
      return false;
    case PageHold::kGone:
      // The page went from the server (another session deleted it), and the item with it.
      CAlert::WarningAlert(PMString(kFolionetStringPrefix "kInvalidMasterSnippetReference"));
      return false;
    case PageHold::kUnknown:
      AlertIfCallsFailed(calls);
      return false;
  }
  return false;
}

// True when the kind's guard lets the delete go on to the question; otherwise it told the user why.
bool GuardAllowsDelete(DeleteGuard guard, ServiceClient* client, const PMString& itemId, ItemTree tree) {
  switch (guard) {
    case DeleteGuard::kNone:
      return true;
    case DeleteGuard::kNoLockedPagesBelow:
      return NoHeldPagesBelowOrAlert(client, itemId, HeldBy::kOthers,
                                     kFolionetStringPrefix "kDeleteHoldsLockedPagesStringKey", tree);
    case DeleteGuard::kNoHeldPagesBelow:
      return NoHeldPagesBelowOrAlert(client, itemId, HeldBy::kAnyone,
                                     kFolionetStringPrefix "kDeleteHoldsHeldPagesStringKey", tree);
    case DeleteGuard::kPageAboveHeldByTheUser:
      return PageAboveHeldOrAlert(client, itemId);
  }
  return false;
}

// True when the server lets the item be changed (not locked, not checked out to another user).
// Otherwise a page is named with why it stays; another item gets the plain "locked" warning.
bool EditableOrAlert(ServiceClient* client, const PMString& itemId, ItemKind kind) {
  if (kind != ItemKind::kPage) return CheckEditableOrAlert(client, itemId);
  const ServiceResult<bool16> editable = client->CheckIfItemCanBeEdited(itemId);
  if (editable.Done() && *editable) return true;
  if (!AlertIfCallFailed(editable.Outcome()))
    CAlert::ErrorAlert(KeyTextWithNames(kFolionetStringPrefix "kDeletePageNotFreeStringKey", {ServerPageName(client, itemId)}));
  return false;
}

const DeleteKindRow* FindDeleteKind(ItemKind kind) {
  for (const DeleteKindRow& row : kDeleteKinds)
    if (row.kinds.Contains(kind)) return &row;
  return nullptr;
}

bool MaySendDelete(DeletingPanel allowed, ItemTree tree) {
  switch (allowed) {
    case DeletingPanel::kAny: return true;
    case DeletingPanel::kMainPanel: return tree == ItemTree::kProjectTree;
    case DeletingPanel::kLibraryBrowser: return tree == ItemTree::kLibraryBrowser;
  }
  return false;
}

void RemoveFromFrontDocument(LinkedRemoval removal, const PMString& itemId, ItemTree tree) {
  switch (removal) {
    case LinkedRemoval::kNone:
      return;
    case LinkedRemoval::kLinkedPage: {
      const UID page = FindPageItemByServerId(itemId);
      if (page != kInvalidUID) DeletePageByUid(page);
      return;
    }
    case LinkedRemoval::kLinkedPageItems:
      DeleteLinkedPageItems(itemId);
      return;
    case LinkedRemoval::kChildLinkedPageItems:
      // A page item may stand for the snippet itself (a page's rectangle built from it): it goes
      // with the snippet, as those of its children do.
      DeleteLinkedPageItems(itemId);
      DeleteAllChildLinkedPageItems(itemId, tree);
      return;
    case LinkedRemoval::kChildLinkedPages:
      DeleteChildLinkedPages(itemId, tree);
      return;
  }
}

// The lines the question adds for a server document that is open in the host: the pages of it the
// user holds checked out, and its changes not saved. Deleting the server document takes both with
// it, so the user reads them before answering.
void AppendOpenDocumentLines(const PMString& itemId, ItemKind kind, PMString* question) {
  if (kind != ItemKind::kDocument) return;
  IDocument* document = FindOpenDocumentOf(itemId);
  if (!document) return;
  std::vector<PMString> held;
  for (const CheckedOutPage& page : CheckedOutPagesTellingFailures(::GetUIDRef(document))) held.push_back(page.name);
  if (!held.empty()) {
    question->Append(PMString("\n", kFalse));
    question->Append(KeyTextWithNames(kFolionetStringPrefix "kDeleteOpenDocumentHeldStringKey", held));
    question->Append(PMString(".", kFalse));
  }
  if (document->IsModified()) {
    question->Append(PMString("\n", kFalse));
    PMString unsaved(kFolionetStringPrefix "kDeleteOpenDocumentUnsavedStringKey");
    unsaved.Translate();
    question->Append(unsaved);
  }
  question->SetTranslatable(kFalse);
}

}  // namespace

void DeleteSelectedItem(ItemTree tree) {
  AcquireWaitCursor wait;
  const PMString itemId = OptionValue(kSelectedItemIDOptionKey);
  const ItemKind kind = ParseItemKind(OptionValue(kSelectedMasterOptionKey));
  ServiceClient* client = GetPanelServiceClient();
  if (!CheckRightOrAlert(client, itemId, "delete") || !EditableOrAlert(client, itemId, kind)) return;
  const ServiceResult<PMString> asked = BuildDeleteConfirmation(itemId, tree);
  if (AlertIfCallFailed(asked.Outcome())) return;  // what goes with the item is not known
  PMString question = *asked;
  AppendOpenDocumentLines(itemId, kind, &question);
  const DeleteKindRow* row = FindDeleteKind(kind);
  if (!row) {
    CAlert::WarningAlert(PMString(kFolionetStringPrefix "kLevelDeniedStringKey"));
    return;
  }
  if (!MaySendDelete(row->panel, tree)) {
    CAlert::ErrorAlert(PMString(kFolionetStringPrefix "kWrongTreeSelectedStringKey"));
    return;
  }
  // A folder or a document goes with every page in it, an item under a page changes that page.
  if (!GuardAllowsDelete(row->guard, client, itemId, tree)) return;
  // Only OK deletes: Cancel, and an alert closed without a button (0), delete nothing.
  if (CAlert::ModalAlert(question, PMString("OK"), PMString("Cancel"), PMString(), 2, 4) != 1) return;
  // The child walks read the node's children from the tree; they are loaded now, while the server
  // still knows them (the question has loaded them already when it counted them).
  if (row->removal == LinkedRemoval::kChildLinkedPageItems || row->removal == LinkedRemoval::kChildLinkedPages)
    GetNodeChildCount(itemId, tree);
  // The server first: a delete it refused (by its answer or a fault) or that failed leaves the
  // document and the tree as they were, and the user is told the item and why. A delete whose
  // answer was lost may have been made: the server is asked whether it still has the item, and one
  // it no longer has goes from the document and the tree as after a delete answered.
  const ServiceResult<PMString> deleted = client->DeleteItem(itemId);
  if (RereadIfMayHaveBeenDone(deleted.Outcome(), [&] {
        if (ItemOnServerAnswer(AskItemOnServer(client, itemId)) != ItemOnServer::kGone) return;
        RemoveFromFrontDocument(row->removal, itemId, tree);
        RemoveTreeNode(itemId, tree);
      }))
    return;
  if (deleted.Failed()) {
    CAlert::ErrorAlert(KeyTextWithParameters(kFolionetStringPrefix "kItemNotDeletedBecauseStringKey",
                                             {GetNodeShownName(itemId, tree), CallFailureReason(deleted.Outcome())}));
    FollowSessionEnded(deleted.Outcome());
    return;
  }
  RemoveFromFrontDocument(row->removal, itemId, tree);
  RemoveTreeNode(itemId, tree);
}

void DuplicateProjectItem(ItemTree tree) {
  AcquireWaitCursor wait;
  const PMString itemId = OptionValue(kSelectedItemIDOptionKey);
  const ItemKind kind = ParseItemKind(OptionValue(kSelectedMasterOptionKey));
  const PMString parentId = GetParentNodeId(itemId, tree);
  ServiceClient* client = GetPanelServiceClient();
  // The copy is made below the parent: the right is asked there.
  if (!CheckRightOrAlert(client, parentId, "create")) return;
  switch (kind) {
    case ItemKind::kPage:
    case ItemKind::kPagesFolder:
      DuplicateSelectedItem(itemId);
      break;
    case ItemKind::kSnippet:
      DuplicateProjectTreeItem(itemId);
      break;
    default:
      CAlert::WarningAlert(PMString(kFolionetStringPrefix "kLevelDeniedStringKey"));
      break;
  }
}

namespace {

void MoveProjectItem(MoveType type) {
  AcquireWaitCursor wait;
  const auto rebuild = [] { ReloadProjectTree(PMString()); };
  if (MoveSelectedItem(type, rebuild)) rebuild();
}

}  // namespace

void MoveProjectItemUpDown(bool up) { MoveProjectItem(up ? MoveType::kUp : MoveType::kDown); }

void MoveProjectItemFirstLast(bool first) { MoveProjectItem(first ? MoveType::kFirst : MoveType::kLast); }
