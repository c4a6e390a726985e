#include "panel_commands/ItemEditing.h"

#include <vector>

#include "AcquireWaitCursor.h"
#include "CAlert.h"
#include "IDocument.h"
#include "document_helpers/StringHelpers.h"
#include "document_sync/CheckOut.h"
#include "document_sync/ContentUpdate.h"
#include "document_sync/LinkedPages.h"
#include "panel_commands/CommandSupport.h"
#include "panel_commands/LibraryBrowserCommands.h"
#include "panel_commands/ProjectTreeCommands.h"
#include "plugin_frame/OptionKeys.h"
#include "item_trees/DocumentServer.h"
#include "item_trees/PanelServerAccess.h"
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

struct DeleteKindRow {
  const char* kinds;  // "|"-joined, compared without case
  DeletingPanel panel;
  LinkedRemoval removal;
};

// clang-format off
constexpr DeleteKindRow kDeleteKinds[] = {
  {"P_Page", DeletingPanel::kMainPanel, LinkedRemoval::kLinkedPage},
  {"P_Document", DeletingPanel::kMainPanel, LinkedRemoval::kNone},
  {"P_TextFrame|P_ImageFrame|P_Line|P_Ellipse|P_Rectangle|P_Path|P_Script|P_Pattern|P_Image|P_Polygon|"
   "P_StickyNote|P_ContentMerge", DeletingPanel::kAny, LinkedRemoval::kLinkedPageItems},
  {"P_Snippet", DeletingPanel::kMainPanel, LinkedRemoval::kChildLinkedPageItems},
  {"P_MasterSnippet", DeletingPanel::kLibraryBrowser, LinkedRemoval::kChildLinkedPageItems},
  {"P_MasterDocument|File", DeletingPanel::kLibraryBrowser, LinkedRemoval::kNone},
  {"P_Text", DeletingPanel::kAny, LinkedRemoval::kNone},
  {"P_Project", DeletingPanel::kLibraryBrowser, LinkedRemoval::kNone},
  {"Master documents folder|Snapshots folder|Folder|Master grids folder|Master snippets folder|"
   "Soft texts folder|Projects folder", DeletingPanel::kLibraryBrowser, LinkedRemoval::kNone},
  {"Documents folder", DeletingPanel::kAny, LinkedRemoval::kNone},
  {"Pages folder", DeletingPanel::kAny, LinkedRemoval::kChildLinkedPages},
  {"Snippets folder", DeletingPanel::kMainPanel, LinkedRemoval::kNone},
};
// clang-format on

const DeleteKindRow* FindDeleteKind(const PMString& kind) {
  for (const DeleteKindRow& row : kDeleteKinds)
    if (KindIsOneOf(row.kinds, kind)) return &row;
  return nullptr;
}

bool MaySendDelete(DeletingPanel allowed, WidgetID panelWidgetId) {
  switch (allowed) {
    case DeletingPanel::kAny: return true;
    case DeletingPanel::kMainPanel: return panelWidgetId == kMainPanelWidgetID;
    case DeletingPanel::kLibraryBrowser: return panelWidgetId == kLibraryBrowserWidgetID;
  }
  return false;
}

void RemoveFromFrontDocument(LinkedRemoval removal, const PMString& itemId, WidgetID panelWidgetId,
                             WidgetID treeWidgetId) {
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
      DeleteAllChildLinkedPageItems(itemId, panelWidgetId, treeWidgetId);
      return;
    case LinkedRemoval::kChildLinkedPages:
      DeleteChildLinkedPages(itemId, panelWidgetId, treeWidgetId);
      return;
  }
}

// The lines the question adds for a server document that is open in the host: the pages of it the
// user holds checked out, and its changes not saved. Deleting the server document takes both with
// it, so the user reads them before answering.
void AppendOpenDocumentLines(const PMString& itemId, const PMString& kind, PMString* question) {
  if (!SameKind(kind, PMString("P_Document"))) return;
  IDocument* document = FindOpenDocumentOf(itemId);
  if (!document) return;
  std::vector<PMString> held;
  for (const CheckedOutPage& page : CheckedOutPagesOf(::GetUIDRef(document))) held.push_back(page.name);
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

void DeleteSelectedItem(WidgetID panelWidgetId, WidgetID treeWidgetId) {
  AcquireWaitCursor wait;
  const PMString itemId = OptionValue(kSelectedItemIDOptionKey);
  const PMString kind = OptionValue(kSelectedMasterOptionKey);
  ServiceClient* client = GetPanelServiceClient();
  if (!CheckRightOrAlert(client, itemId, "delete") || !CheckEditableOrAlert(client, itemId)) return;
  PMString question = BuildDeleteConfirmation(itemId, panelWidgetId, treeWidgetId);
  AppendOpenDocumentLines(itemId, kind, &question);
  const DeleteKindRow* row = FindDeleteKind(kind);
  if (!row) {
    CAlert::WarningAlert(PMString(kFolionetStringPrefix "kLevelDeniedStringKey"));
    return;
  }
  if (!MaySendDelete(row->panel, panelWidgetId)) {
    CAlert::ErrorAlert(PMString(kFolionetStringPrefix "kWrongTreeSelectedStringKey"));
    return;
  }
  // Only OK deletes: Cancel, and an alert closed without a button (0), delete nothing.
  if (CAlert::ModalAlert(question, PMString("OK"), PMString("Cancel"), PMString(), 2, 4) != 1) return;
  // The child walks read the node's children from the tree; they are loaded now, while the server
  // still knows them (the question has loaded them already when it counted them).
  if (row->removal == LinkedRemoval::kChildLinkedPageItems || row->removal == LinkedRemoval::kChildLinkedPages)
    GetNodeChildCount(itemId, panelWidgetId, treeWidgetId);
  // The server first: a refused or failed delete leaves the document and the tree as they were.
  if (client->DeleteItem(itemId).IsEmpty()) {
    CAlert::ErrorAlert(PMString(kFolionetStringPrefix "kDeleteItemFailedStringKey"));
    return;
  }
  RemoveFromFrontDocument(row->removal, itemId, panelWidgetId, treeWidgetId);
  RemoveTreeNode(itemId, panelWidgetId, treeWidgetId);
}

void DuplicateProjectItem(WidgetID panelWidgetId, WidgetID treeWidgetId) {
  AcquireWaitCursor wait;
  const PMString itemId = OptionValue(kSelectedItemIDOptionKey);
  const PMString kind = OptionValue(kSelectedMasterOptionKey);
  const PMString parentId = GetParentNodeId(itemId, panelWidgetId, treeWidgetId);
  ServiceClient* client = GetPanelServiceClient();
  // The copy is made below the parent: the right is asked there.
  if (!CheckRightOrAlert(client, parentId, "create")) return;
  if (SameKind(kind, PMString("P_Page")) || SameKind(kind, PMString("Pages folder"))) {
    DuplicateSelectedItem(itemId);
  } else if (SameKind(kind, PMString("P_Snippet"))) {
    DuplicateProjectTreeItem(itemId);
  } else {
    CAlert::WarningAlert(PMString(kFolionetStringPrefix "kLevelDeniedStringKey"));
  }
}

namespace {

void MoveProjectItem(MoveType type) {
  AcquireWaitCursor wait;
  if (MoveSelectedItem(type)) ReloadProjectTree(PMString());
}

}  // namespace

void MoveProjectItemUpDown(bool up) { MoveProjectItem(up ? MoveType::kUp : MoveType::kDown); }

void MoveProjectItemFirstLast(bool first) { MoveProjectItem(first ? MoveType::kFirst : MoveType::kLast); }
