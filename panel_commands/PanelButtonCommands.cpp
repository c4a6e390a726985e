#include "panel_commands/PanelButtonCommands.h"

#include "HostIds.h"
#include "IPanelMgr.h"
#include "ISession.h"
#include "InterfacePtr.h"
#include "document_sync/CheckOut.h"
#include "panel_commands/BrowserCommands.h"
#include "panel_commands/ExtensionBrowserCommands.h"
#include "panel_commands/ImageViewerCommands.h"
#include "panel_commands/ItemCreation.h"
#include "panel_commands/ItemEditing.h"
#include "panel_commands/LibraryBrowserCommands.h"
#include "panel_commands/OpenItems.h"
#include "panel_commands/ProjectTreeCommands.h"
#include "panel_commands/SaveItems.h"
#include "panel_commands/WorkBoxCommands.h"
#include "plugin_frame/OptionKeys.h"
#include "item_trees/PanelTrees.h"
#include "item_trees/ProjectTVDataNode.h"
#include "panel_commands/ReviewCommands.h"
#include "item_trees/TreeQueries.h"
#include "plugin_frame/FolionetID.h"
#include "plugin_frame/IMTFacade.h"
#include "plugin_frame/MTFacade.h"

namespace {

constexpr WidgetID kNoWidget = kInvalidWidgetID;

#define KEY(name) kFolionetStringPrefix name
using A = ButtonAction;
using F = ButtonFlag;

bool RunReloadProjectTree(const PMString& selectedId) {
  ReloadProjectTree(selectedId);
  return true;
}

bool RunReloadWorkBox(const PMString& selectedId) {
  ReloadWorkBox(selectedId);
  return true;
}

bool RunLookupProjectOfDocument(const PMString&) {
  LookupProjectOfDocument();
  return true;
}

bool RunWorkflowCommandRow(const PMString&) {
  RunWorkflowCommand();
  return true;
}

bool RunReloadImageViewer(const PMString& selectedId) {
  ReloadImageViewer(selectedId);
  return true;
}

bool RunShowImageViewerFind(const PMString&) {
  ShowImageViewerFind();
  return true;
}

bool RunFindReferencedItem(const PMString&) {
  FindReferencedItem();
  return true;
}

// A command without an argument or result of its own, as a row's run function.
template <void (*Command)()>
bool Run(const PMString&) {
  Command();
  return true;
}
template <void (*Command)(const PMString&)>
bool RunWithSelected(const PMString& selectedId) {
  Command(selectedId);
  return true;
}
template <void (*Command)(bool), bool kFlag>
bool RunWithFlag(const PMString&) {
  Command(kFlag);
  return true;
}
// A command of a panel's tree, given the panel's and the tree's widget ids.
template <void (*Command)(WidgetID, WidgetID), uint32 kPanel, uint32 kTree>
bool RunInTree(const PMString&) {
  Command(WidgetID(kPanel), WidgetID(kTree));
  return true;
}
template <bool16 (*Command)()>
bool RunChecked(const PMString&) {
  return Command();
}
template <bool (*Command)()>
bool RunPaste(const PMString&) {
  return Command();
}

}  // namespace

// clang-format off
const PanelButtonRow kPanelButtonCommands[] = {
  // Main panel, on the project tree.
  {kAddButtonWidgetID, KEY("kMTAddButtonStringKey"), F::kNone, kMainPanelWidgetID, kProjectTreeWidgetID, A::kCommand, "AddNewItem", RunInTree<AddNewItem, kMainPanelWidgetID.Get(), kProjectTreeWidgetID.Get()>},
  {kLoadButtonWidgetID, KEY("kMTLoadButtonStringKey"), F::kNone, kMainPanelWidgetID, kProjectTreeWidgetID, A::kCommand, "OpenSelectedItem", RunInTree<OpenSelectedItem, kMainPanelWidgetID.Get(), kProjectTreeWidgetID.Get()>},
  {kSaveButtonWidgetID, KEY("kMTSaveButtonStringKey"), F::kNone, kMainPanelWidgetID, kProjectTreeWidgetID, A::kCommand, "SaveSelectedItem", RunInTree<SaveSelectedItem, kMainPanelWidgetID.Get(), kProjectTreeWidgetID.Get()>},
  {kSaveContentButtonWidgetID, KEY("kMTSaveContentButtonStringKey"), F::kNone, kMainPanelWidgetID, kProjectTreeWidgetID, A::kLayoutCommand, "SaveSelectedContent", Run<SaveSelectedContent>},
  {kDeleteButtonWidgetID, KEY("kMTDeleteButtonStringKey"), F::kNone, kMainPanelWidgetID, kProjectTreeWidgetID, A::kCommand, "DeleteSelectedItem", RunInTree<DeleteSelectedItem, kMainPanelWidgetID.Get(), kProjectTreeWidgetID.Get()>},
  {kUpButtonWidgetID, KEY("kMTUpButtonStringKey"), F::kNone, kMainPanelWidgetID, kProjectTreeWidgetID, A::kCommand, "MoveProjectItemUpDown", RunWithFlag<MoveProjectItemUpDown, true>},
  {kDownButtonWidgetID, KEY("kMTDownButtonStringKey"), F::kNone, kMainPanelWidgetID, kProjectTreeWidgetID, A::kCommand, "MoveProjectItemUpDown", RunWithFlag<MoveProjectItemUpDown, false>},
  {kRefreshButtonWidgetID, KEY("kMTRefreshButtonStringKey"), F::kNone, kMainPanelWidgetID, kProjectTreeWidgetID, A::kRefresh, "ReloadProjectTree", RunReloadProjectTree},
  {kMoveFirstButtonWidgetID, KEY("kMTMoveFirstButtonStringKey"), F::kNone, kMainPanelWidgetID, kProjectTreeWidgetID, A::kCommand, "MoveProjectItemFirstLast", RunWithFlag<MoveProjectItemFirstLast, true>},
  {kMoveLastButtonWidgetID, KEY("kMTMoveLastButtonStringKey"), F::kNone, kMainPanelWidgetID, kProjectTreeWidgetID, A::kCommand, "MoveProjectItemFirstLast", RunWithFlag<MoveProjectItemFirstLast, false>},
  {kDuplicateButtonWidgetID, KEY("kMTDuplicateButtonStringKey"), F::kNone, kMainPanelWidgetID, kProjectTreeWidgetID, A::kCommand, "DuplicateProjectItem", RunInTree<DuplicateProjectItem, kMainPanelWidgetID.Get(), kProjectTreeWidgetID.Get()>},
  {kSelectFrameButtonWidgetID, KEY("kMTSelectFrameInTreeStringKey"), F::kNone, kMainPanelWidgetID, kProjectTreeWidgetID, A::kLayoutCommand, "SelectFrameInTree", Run<SelectFrameInTree>},
  {kAddNoteButtonWidgetID, KEY("kMTAddNoteStringKey"), F::kNone, kMainPanelWidgetID, kProjectTreeWidgetID, A::kCommand, "AddNoteToPage", Run<AddNoteToPage>},
  {kCheckOutButtonWidgetID, KEY("kWBCheckOutImageButtonStringKey"), F::kNone, kMainPanelWidgetID, kProjectTreeWidgetID, A::kCommand, "CheckOutSelectedPageItem", RunChecked<CheckOutSelectedPageItem>},
  {kCheckInButtonWidgetID, KEY("kWBCheckInImageButtonStringKey"), F::kNone, kMainPanelWidgetID, kProjectTreeWidgetID, A::kCommand, "CheckInSelectedPageItem", RunChecked<CheckInSelectedPageItem>},
  {kFindItemButtonWidgetID, KEY("kMTFindItemButtonStringKey"), F::kNone, kMainPanelWidgetID, kProjectTreeWidgetID, A::kCommand, "FindReferencedItem", RunFindReferencedItem},
  // Review panel.
  {kReviewSelectFrameButtonWidgetID, KEY("kMTSelectFrameInTreeStringKey"), F::kNone, kReviewPanelWidgetID, kReviewTreeWidgetID, A::kLayoutCommand, "ShowSelectedFrameInReviewTree", Run<ShowSelectedFrameInReviewTree>},
  {kReviewUpdateButtonWidgetID, KEY("kMTUpdateCorrespondingItemStringKey"), F::kNone, kReviewPanelWidgetID, kReviewTreeWidgetID, A::kRefresh, "UpdateSelectedFramesFromServer", RunWithSelected<UpdateSelectedFramesFromServer>},
  // Image viewer: nothing recorded; the refresh passes its tree's selection.
  {kImageViewerRefreshButtonWidgetID, KEY("kMTRefreshButtonStringKey"), F::kNone, kNoWidget, kNoWidget, A::kRefresh, "ReloadImageViewer", RunReloadImageViewer},
  {kImageViewerFindButtonWidgetID, KEY("kIVFindButtonStringKey"), F::kNone, kNoWidget, kNoWidget, A::kCommand, "ShowImageViewerFind", RunShowImageViewerFind},
  // Work box.
  {kWorkBoxRefreshButtonWidgetID, KEY("kWBRefreshImageButtonStringKey"), F::kWorkBox, kWorkBoxWidgetID, kWorkBoxTreeWidgetID, A::kRefresh, "ReloadWorkBox", RunReloadWorkBox},
  {kWorkBoxOpenProjectButtonWidgetID, KEY("kWBOpenProjectImageButtonStringKey"), F::kWorkBox, kWorkBoxWidgetID, kWorkBoxTreeWidgetID, A::kCommand, "LookupProjectOfDocument", RunLookupProjectOfDocument},
  {kWorkBoxAcceptButtonWidgetID, KEY("kWBAcceptImageButtonStringKey"), F::kWorkBox, kWorkBoxWidgetID, kWorkBoxTreeWidgetID, A::kCommand, "RunWorkflowCommand", RunWorkflowCommandRow},
  // Library browser.
  {kLibraryRefreshButtonWidgetID, KEY("kLBRefreshButtonStringKey"), F::kLibraryBrowser, kLibraryBrowserWidgetID, kLibraryTreeWidgetID, A::kRefresh, "ReloadLibraryBrowser", RunWithSelected<ReloadLibraryBrowser>},
  {kLibraryLoadButtonWidgetID, KEY("kMTLoadButtonStringKey"), F::kLibraryBrowser, kLibraryBrowserWidgetID, kLibraryTreeWidgetID, A::kCommand, "OpenSelectedItem", RunInTree<OpenSelectedItem, kLibraryBrowserWidgetID.Get(), kLibraryTreeWidgetID.Get()>},
  {kLibrarySaveButtonWidgetID, KEY("kMTSaveButtonStringKey"), F::kLibraryBrowser, kLibraryBrowserWidgetID, kLibraryTreeWidgetID, A::kCommand, "SaveSelectedItem", RunInTree<SaveSelectedItem, kLibraryBrowserWidgetID.Get(), kLibraryTreeWidgetID.Get()>},
  {kLibraryAddButtonWidgetID, KEY("kLBAddButtonStringKey"), F::kLibraryBrowser, kLibraryBrowserWidgetID, kLibraryTreeWidgetID, A::kCommand, "AddNewItem", RunInTree<AddNewItem, kLibraryBrowserWidgetID.Get(), kLibraryTreeWidgetID.Get()>},
  {kLibraryAddFolderButtonWidgetID, KEY("kLBAddFolderButtonStringKey"), F::kLibraryBrowser, kLibraryBrowserWidgetID, kLibraryTreeWidgetID, A::kCommand, "CreateLibraryFolder", Run<CreateLibraryFolder>},
  {kLibraryDeleteButtonWidgetID, KEY("kMTDeleteButtonStringKey"), F::kLibraryBrowser, kLibraryBrowserWidgetID, kLibraryTreeWidgetID, A::kCommand, "DeleteSelectedItem", RunInTree<DeleteSelectedItem, kLibraryBrowserWidgetID.Get(), kLibraryTreeWidgetID.Get()>},
  {kLibraryCutButtonWidgetID, KEY("kLBCutButtonStringKey"), F::kLibraryBrowser, kLibraryBrowserWidgetID, kLibraryTreeWidgetID, A::kCut, nullptr, nullptr},
  {kLibraryCopyButtonWidgetID, KEY("kLBCopyButtonStringKey"), F::kLibraryBrowser, kLibraryBrowserWidgetID, kLibraryTreeWidgetID, A::kCopy, nullptr, nullptr},
  {kLibraryPasteButtonWidgetID, KEY("kLBPasteButtonStringKey"), F::kLibraryBrowser, kLibraryBrowserWidgetID, kLibraryTreeWidgetID, A::kPaste, "PasteLibraryItem", RunPaste<PasteLibraryItem>},
  {kLibraryMoveFirstButtonWidgetID, KEY("kMTMoveFirstButtonStringKey"), F::kLibraryBrowser, kLibraryBrowserWidgetID, kLibraryTreeWidgetID, A::kCommand, "MoveLibraryItemFirstLast", RunWithFlag<MoveLibraryItemFirstLast, true>},
  {kLibraryMoveLastButtonWidgetID, KEY("kMTMoveLastButtonStringKey"), F::kLibraryBrowser, kLibraryBrowserWidgetID, kLibraryTreeWidgetID, A::kCommand, "MoveLibraryItemFirstLast", RunWithFlag<MoveLibraryItemFirstLast, false>},
  {kLibraryUpButtonWidgetID, KEY("kMTUpButtonStringKey"), F::kLibraryBrowser, kLibraryBrowserWidgetID, kLibraryTreeWidgetID, A::kCommand, "MoveLibraryItemUpDown", RunWithFlag<MoveLibraryItemUpDown, true>},
  {kLibraryDownButtonWidgetID, KEY("kMTDownButtonStringKey"), F::kLibraryBrowser, kLibraryBrowserWidgetID, kLibraryTreeWidgetID, A::kCommand, "MoveLibraryItemUpDown", RunWithFlag<MoveLibraryItemUpDown, false>},
  // Extension browser (its cut, copy and paste mark the library-browser flag).
  {kExtensionRefreshButtonWidgetID, KEY("kCBRefreshButtonStringKey"), F::kNone, kExtensionBrowserWidgetID, kExtensionTreeWidgetID, A::kRefresh, "ReloadExtensionBrowser", RunWithSelected<ReloadExtensionBrowser>},
  {kExtensionLoadButtonWidgetID, KEY("kMTLoadButtonStringKey"), F::kNone, kExtensionBrowserWidgetID, kExtensionTreeWidgetID, A::kCommand, "LoadExtensionItem", Run<LoadExtensionItem>},
  {kExtensionSaveButtonWidgetID, KEY("kMTSaveButtonStringKey"), F::kNone, kExtensionBrowserWidgetID, kExtensionTreeWidgetID, A::kCommand, "SaveExtensionItem", Run<SaveExtensionItem>},
  {kExtensionAddButtonWidgetID, KEY("kLBAddButtonStringKey"), F::kNone, kExtensionBrowserWidgetID, kExtensionTreeWidgetID, A::kCommand, "CreateContentMergeItem", Run<CreateContentMergeItem>},
  {kExtensionAddFolderButtonWidgetID, KEY("kLBAddFolderButtonStringKey"), F::kNone, kExtensionBrowserWidgetID, kExtensionTreeWidgetID, A::kCommand, "CreateContentMergeFolder", Run<CreateContentMergeFolder>},
  {kExtensionDeleteButtonWidgetID, KEY("kMTDeleteButtonStringKey"), F::kNone, kExtensionBrowserWidgetID, kExtensionTreeWidgetID, A::kCommand, "DeleteExtensionItem", Run<DeleteExtensionItem>},
  {kExtensionCutButtonWidgetID, KEY("kLBCutButtonStringKey"), F::kLibraryBrowser, kExtensionBrowserWidgetID, kExtensionTreeWidgetID, A::kCut, nullptr, nullptr},
  {kExtensionCopyButtonWidgetID, KEY("kLBCopyButtonStringKey"), F::kLibraryBrowser, kExtensionBrowserWidgetID, kExtensionTreeWidgetID, A::kCopy, nullptr, nullptr},
  {kExtensionPasteButtonWidgetID, KEY("kLBPasteButtonStringKey"), F::kLibraryBrowser, kExtensionBrowserWidgetID, kExtensionTreeWidgetID, A::kPaste, "PasteExtensionItem", RunPaste<PasteExtensionItem>},
  {kExtensionMoveFirstButtonWidgetID, KEY("kMTMoveFirstButtonStringKey"), F::kNone, kExtensionBrowserWidgetID, kExtensionTreeWidgetID, A::kCommand, "MoveExtensionItemFirstLast", RunWithFlag<MoveExtensionItemFirstLast, true>},
  {kExtensionMoveLastButtonWidgetID, KEY("kMTMoveLastButtonStringKey"), F::kNone, kExtensionBrowserWidgetID, kExtensionTreeWidgetID, A::kCommand, "MoveExtensionItemFirstLast", RunWithFlag<MoveExtensionItemFirstLast, false>},
  {kExtensionUpButtonWidgetID, KEY("kMTUpButtonStringKey"), F::kNone, kExtensionBrowserWidgetID, kExtensionTreeWidgetID, A::kCommand, "MoveExtensionItemUpDown", RunWithFlag<MoveExtensionItemUpDown, true>},
  {kExtensionDownButtonWidgetID, KEY("kMTDownButtonStringKey"), F::kNone, kExtensionBrowserWidgetID, kExtensionTreeWidgetID, A::kCommand, "MoveExtensionItemUpDown", RunWithFlag<MoveExtensionItemUpDown, false>},
  {kExtensionInsertVariableButtonWidgetID, KEY("kMTInsertVarButtonStringKey"), F::kNone, kExtensionBrowserWidgetID, kExtensionTreeWidgetID, A::kCommand, "InsertExtensionVariable", Run<InsertExtensionVariable>},
  // Content browser: refresh records the item tree, insert-variable the field tree.
  {kContentRefreshButtonWidgetID, KEY("kCBRefreshButtonStringKey"), F::kNone, kContentBrowserWidgetID, kContentItemsTreeWidgetID, A::kRefresh, "ReloadContentBrowser", RunWithSelected<ReloadContentBrowser>},
  {kContentInsertFieldButtonWidgetID, KEY("kMTInsertVarButtonStringKey"), F::kNone, kContentBrowserWidgetID, kContentFieldsTreeWidgetID, A::kCommand, "InsertFieldAtCursor", Run<InsertFieldAtCursor>},
  // Buttons with a tooltip only.
  {kUpdateLanguageButtonWidgetID, KEY("kMTUpdateLanguageStringKey"), F::kNone, kNoWidget, kNoWidget, A::kNone, nullptr, nullptr},
  {kPlaceButtonWidgetID, KEY("kMTPlaceStringKey"), F::kNone, kNoWidget, kNoWidget, A::kNone, nullptr, nullptr},
  {kEmptyButtonWidgetID, KEY("kMTEmptyStringKey"), F::kNone, kNoWidget, kNoWidget, A::kNone, nullptr, nullptr},
  {kSetSnippetButtonWidgetID, KEY("kMTSetSnippetStringKey"), F::kNone, kNoWidget, kNoWidget, A::kNone, nullptr, nullptr},
};
// clang-format on

const size_t kPanelButtonCommandCount = sizeof(kPanelButtonCommands) / sizeof(kPanelButtonCommands[0]);

const PanelButtonRow* FindPanelButton(WidgetID button) {
  for (const PanelButtonRow& row : kPanelButtonCommands)
    if (row.button == button) return &row;
  return nullptr;
}

namespace {

void SetOption(IMTFacade* facade, const char* key, const PMString& value) {
  if (facade) facade->SetValue(PMString(key), value);
}

// The tree a refresh row passes the selection of: the image viewer's refresh records nothing but
// still passes its tree's selection.
void RefreshTreeOf(const PanelButtonRow& row, WidgetID* panel, WidgetID* tree) {
  *panel = row.panel;
  *tree = row.tree;
  if (row.button == kImageViewerRefreshButtonWidgetID) {
    *panel = kImageViewerWidgetID;
    *tree = kImageViewerTreeWidgetID;
  }
}

}  // namespace

bool StoreSelectedTreeItem(WidgetID panelWidgetId, WidgetID treeWidgetId) {
  // GetSelectedNodeId answers "" unless the first selected node is an item node of the tree.
  PMString itemId = GetSelectedNodeId(panelWidgetId, treeWidgetId);
  const ProjectTVDataNode* node = itemId.IsEmpty() ? nullptr : FindTreeNode(itemId, panelWidgetId, treeWidgetId);
  PMString itemType;
  if (node)
    itemType = node->GetItemType();
  else
    itemId = PMString();
  InterfacePtr<IMTFacade> facade(QueryMTFacade());
  SetOption(facade, kSelectedMasterOptionKey, itemType);
  SetOption(facade, kSelectedItemIDOptionKey, itemId);
  return node != nullptr;
}

void RunPanelButton(WidgetID button) {
  InterfacePtr<IMTFacade> facade(QueryMTFacade());
  SetOption(facade, kFromLibraryBrowserOptionKey, PMString("false"));
  SetOption(facade, kFromWorkBoxOptionKey, PMString("false"));
  // Without the application's panel lookup no tree can be read: the press ends here.
  InterfacePtr<IPMUnknown> application(GetExecutionContextSession(), kApplicationIID);
  InterfacePtr<IPanelMgr> panels(application, kPanelMgrIID);
  if (!panels) return;
  const PanelButtonRow* row = FindPanelButton(button);
  if (!row || row->action == ButtonAction::kNone) return;
  if (row->flag == ButtonFlag::kLibraryBrowser) SetOption(facade, kFromLibraryBrowserOptionKey, PMString("true"));
  if (row->flag == ButtonFlag::kWorkBox) SetOption(facade, kFromWorkBoxOptionKey, PMString("true"));
  // The selection recorded is the row's own tree's, never one another tree left: a row that works
  // on a node does nothing when its tree has none selected.
  const bool nodeSelected = row->panel != kInvalidWidgetID && StoreSelectedTreeItem(row->panel, row->tree);
  const bool needsNode = row->panel != kInvalidWidgetID && row->action != ButtonAction::kRefresh &&
                         row->action != ButtonAction::kLayoutCommand;
  if (needsNode && !nodeSelected) return;

  switch (row->action) {
    case ButtonAction::kCut:
    case ButtonAction::kCopy: {
      const PMString selected = facade ? facade->GetValue(PMString(kSelectedItemIDOptionKey)) : PMString();
      SetOption(facade, kCpCommandOptionKey, PMString(row->action == ButtonAction::kCut ? "cut" : "copy"));
      SetOption(facade, kCpItemIDOptionKey, selected);
      return;
    }
    case ButtonAction::kRefresh: {
      WidgetID panel;
      WidgetID tree;
      RefreshTreeOf(*row, &panel, &tree);
      const PMString selected = GetSelectedNodeId(panel, tree);
      if (row->run) row->run(selected);
      return;
    }
    case ButtonAction::kPaste: {
      // A failed paste keeps the clipboard.
      const bool pasted = row->run && row->run(PMString());
      if (pasted) {
        SetOption(facade, kCpCommandOptionKey, PMString());
        SetOption(facade, kCpItemIDOptionKey, PMString());
      }
      return;
    }
    case ButtonAction::kCommand:
    case ButtonAction::kLayoutCommand:
      if (row->run) row->run(PMString());
      return;
    case ButtonAction::kNone:
      return;
  }
}
