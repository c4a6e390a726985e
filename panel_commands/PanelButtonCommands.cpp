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
#include "base/OptionKeys.h"
#include "base/PanelTrees.h"
#include "base/ProjectTVDataNode.h"
#include "panels/ReviewCommands.h"
#include "base/TreeQueries.h"
#include "base/FolionetID.h"
#include "base/IMTFacade.h"
#include "base/MTFacade.h"

namespace {

constexpr WidgetID kNoWidget = kInvalidWidgetID;
constexpr WidgetID kReviewPanel{0x149929};
constexpr WidgetID kReviewTree{0x14992A};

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
  {WidgetID(0x149701), KEY("kMTAddButtonStringKey"), F::kNone, kMainPanelWidgetID, kProjectTreeWidgetID, A::kCommand, "AddNewItem", RunInTree<AddNewItem, kMainPanelWidgetID.Get(), kProjectTreeWidgetID.Get()>},
  {WidgetID(0x149702), KEY("kMTLoadButtonStringKey"), F::kNone, kMainPanelWidgetID, kProjectTreeWidgetID, A::kCommand, "OpenSelectedItem", RunInTree<OpenSelectedItem, kMainPanelWidgetID.Get(), kProjectTreeWidgetID.Get()>},
  {WidgetID(0x149703), KEY("kMTSaveButtonStringKey"), F::kNone, kMainPanelWidgetID, kProjectTreeWidgetID, A::kCommand, "SaveSelectedItem", RunInTree<SaveSelectedItem, kMainPanelWidgetID.Get(), kProjectTreeWidgetID.Get()>},
  {WidgetID(0x149704), KEY("kMTSaveContentButtonStringKey"), F::kNone, kMainPanelWidgetID, kProjectTreeWidgetID, A::kLayoutCommand, "SaveSelectedContent", Run<SaveSelectedContent>},
  {WidgetID(0x149705), KEY("kMTDeleteButtonStringKey"), F::kNone, kMainPanelWidgetID, kProjectTreeWidgetID, A::kCommand, "DeleteSelectedItem", RunInTree<DeleteSelectedItem, kMainPanelWidgetID.Get(), kProjectTreeWidgetID.Get()>},
  {WidgetID(0x149706), KEY("kMTUpButtonStringKey"), F::kNone, kMainPanelWidgetID, kProjectTreeWidgetID, A::kCommand, "MoveProjectItemUpDown", RunWithFlag<MoveProjectItemUpDown, true>},
  {WidgetID(0x149707), KEY("kMTDownButtonStringKey"), F::kNone, kMainPanelWidgetID, kProjectTreeWidgetID, A::kCommand, "MoveProjectItemUpDown", RunWithFlag<MoveProjectItemUpDown, false>},
  {WidgetID(0x149708), KEY("kMTRefreshButtonStringKey"), F::kNone, kMainPanelWidgetID, kProjectTreeWidgetID, A::kRefresh, "ReloadProjectTree", RunReloadProjectTree},
  {WidgetID(0x149729), KEY("kMTMoveFirstButtonStringKey"), F::kNone, kMainPanelWidgetID, kProjectTreeWidgetID, A::kCommand, "MoveProjectItemFirstLast", RunWithFlag<MoveProjectItemFirstLast, true>},
  {WidgetID(0x14972A), KEY("kMTMoveLastButtonStringKey"), F::kNone, kMainPanelWidgetID, kProjectTreeWidgetID, A::kCommand, "MoveProjectItemFirstLast", RunWithFlag<MoveProjectItemFirstLast, false>},
  {WidgetID(0x14972F), KEY("kMTDuplicateButtonStringKey"), F::kNone, kMainPanelWidgetID, kProjectTreeWidgetID, A::kCommand, "DuplicateProjectItem", RunInTree<DuplicateProjectItem, kMainPanelWidgetID.Get(), kProjectTreeWidgetID.Get()>},
  {WidgetID(0x14973A), KEY("kMTSelectFrameInTreeStringKey"), F::kNone, kMainPanelWidgetID, kProjectTreeWidgetID, A::kLayoutCommand, "SelectFrameInTree", Run<SelectFrameInTree>},
  {WidgetID(0x149750), KEY("kMTAddNoteStringKey"), F::kNone, kMainPanelWidgetID, kProjectTreeWidgetID, A::kCommand, "AddNoteToPage", Run<AddNoteToPage>},
  {WidgetID(0x149784), KEY("kWBCheckOutImageButtonStringKey"), F::kNone, kMainPanelWidgetID, kProjectTreeWidgetID, A::kCommand, "CheckOutSelectedPageItem", RunChecked<CheckOutSelectedPageItem>},
  {WidgetID(0x149785), KEY("kWBCheckInImageButtonStringKey"), F::kNone, kMainPanelWidgetID, kProjectTreeWidgetID, A::kCommand, "CheckInSelectedPageItem", RunChecked<CheckInSelectedPageItem>},
  {WidgetID(0x1498F8), KEY("kMTFindItemButtonStringKey"), F::kNone, kMainPanelWidgetID, kProjectTreeWidgetID, A::kCommand, "FindReferencedItem", RunFindReferencedItem},
  // Review panel.
  {WidgetID(0x14973B), KEY("kMTSelectFrameInTreeStringKey"), F::kNone, kReviewPanel, kReviewTree, A::kLayoutCommand, "ShowSelectedFrameInReviewTree", Run<ShowSelectedFrameInReviewTree>},
  {WidgetID(0x14992B), KEY("kMTUpdateCorrespondingItemStringKey"), F::kNone, kReviewPanel, kReviewTree, A::kRefresh, "UpdateSelectedFramesFromServer", RunWithSelected<UpdateSelectedFramesFromServer>},
  // Image viewer: nothing recorded; the refresh passes its tree's selection.
  {WidgetID(0x14974D), KEY("kMTRefreshButtonStringKey"), F::kNone, kNoWidget, kNoWidget, A::kRefresh, "ReloadImageViewer", RunReloadImageViewer},
  {WidgetID(0x149751), KEY("kIVFindButtonStringKey"), F::kNone, kNoWidget, kNoWidget, A::kCommand, "ShowImageViewerFind", RunShowImageViewerFind},
  // Work box.
  {WidgetID(0x14977D), KEY("kWBRefreshImageButtonStringKey"), F::kWorkBox, kWorkBoxPanelWidgetID, kWorkBoxTreeWidgetID, A::kRefresh, "ReloadWorkBox", RunReloadWorkBox},
  {WidgetID(0x14977F), KEY("kWBOpenProjectImageButtonStringKey"), F::kWorkBox, kWorkBoxPanelWidgetID, kWorkBoxTreeWidgetID, A::kCommand, "LookupProjectOfDocument", RunLookupProjectOfDocument},
  {WidgetID(0x149786), KEY("kWBAcceptImageButtonStringKey"), F::kWorkBox, kWorkBoxPanelWidgetID, kWorkBoxTreeWidgetID, A::kCommand, "RunWorkflowCommand", RunWorkflowCommandRow},
  // Library browser.
  {WidgetID(0x149793), KEY("kLBRefreshButtonStringKey"), F::kLibraryBrowser, kLibraryPanelWidgetID, kLibraryTreeWidgetID, A::kRefresh, "ReloadLibraryBrowser", RunWithSelected<ReloadLibraryBrowser>},
  {WidgetID(0x149796), KEY("kMTLoadButtonStringKey"), F::kLibraryBrowser, kLibraryPanelWidgetID, kLibraryTreeWidgetID, A::kCommand, "OpenSelectedItem", RunInTree<OpenSelectedItem, kLibraryPanelWidgetID.Get(), kLibraryTreeWidgetID.Get()>},
  {WidgetID(0x149797), KEY("kMTSaveButtonStringKey"), F::kLibraryBrowser, kLibraryPanelWidgetID, kLibraryTreeWidgetID, A::kCommand, "SaveSelectedItem", RunInTree<SaveSelectedItem, kLibraryPanelWidgetID.Get(), kLibraryTreeWidgetID.Get()>},
  {WidgetID(0x149798), KEY("kLBAddButtonStringKey"), F::kLibraryBrowser, kLibraryPanelWidgetID, kLibraryTreeWidgetID, A::kCommand, "AddNewItem", RunInTree<AddNewItem, kLibraryPanelWidgetID.Get(), kLibraryTreeWidgetID.Get()>},
  {WidgetID(0x14979A), KEY("kLBAddFolderButtonStringKey"), F::kLibraryBrowser, kLibraryPanelWidgetID, kLibraryTreeWidgetID, A::kCommand, "CreateLibraryFolder", Run<CreateLibraryFolder>},
  {WidgetID(0x14979B), KEY("kMTDeleteButtonStringKey"), F::kLibraryBrowser, kLibraryPanelWidgetID, kLibraryTreeWidgetID, A::kCommand, "DeleteSelectedItem", RunInTree<DeleteSelectedItem, kLibraryPanelWidgetID.Get(), kLibraryTreeWidgetID.Get()>},
  {WidgetID(0x14979E), KEY("kLBCutButtonStringKey"), F::kLibraryBrowser, kLibraryPanelWidgetID, kLibraryTreeWidgetID, A::kCut, nullptr, nullptr},
  {WidgetID(0x14979F), KEY("kLBCopyButtonStringKey"), F::kLibraryBrowser, kLibraryPanelWidgetID, kLibraryTreeWidgetID, A::kCopy, nullptr, nullptr},
  {WidgetID(0x1497A0), KEY("kLBPasteButtonStringKey"), F::kLibraryBrowser, kLibraryPanelWidgetID, kLibraryTreeWidgetID, A::kPaste, "PasteLibraryItem", RunPaste<PasteLibraryItem>},
  {WidgetID(0x1498F4), KEY("kMTMoveFirstButtonStringKey"), F::kLibraryBrowser, kLibraryPanelWidgetID, kLibraryTreeWidgetID, A::kCommand, "MoveLibraryItemFirstLast", RunWithFlag<MoveLibraryItemFirstLast, true>},
  {WidgetID(0x1498F5), KEY("kMTMoveLastButtonStringKey"), F::kLibraryBrowser, kLibraryPanelWidgetID, kLibraryTreeWidgetID, A::kCommand, "MoveLibraryItemFirstLast", RunWithFlag<MoveLibraryItemFirstLast, false>},
  {WidgetID(0x1498F6), KEY("kMTUpButtonStringKey"), F::kLibraryBrowser, kLibraryPanelWidgetID, kLibraryTreeWidgetID, A::kCommand, "MoveLibraryItemUpDown", RunWithFlag<MoveLibraryItemUpDown, true>},
  {WidgetID(0x1498F7), KEY("kMTDownButtonStringKey"), F::kLibraryBrowser, kLibraryPanelWidgetID, kLibraryTreeWidgetID, A::kCommand, "MoveLibraryItemUpDown", RunWithFlag<MoveLibraryItemUpDown, false>},
  // Extension browser (its cut, copy and paste mark the library-browser flag).
  {WidgetID(0x1497BE), KEY("kCBRefreshButtonStringKey"), F::kNone, kExtensionPanelWidgetID, kExtensionTreeWidgetID, A::kRefresh, "ReloadExtensionBrowser", RunWithSelected<ReloadExtensionBrowser>},
  {WidgetID(0x1497C0), KEY("kMTLoadButtonStringKey"), F::kNone, kExtensionPanelWidgetID, kExtensionTreeWidgetID, A::kCommand, "LoadExtensionItem", Run<LoadExtensionItem>},
  {WidgetID(0x1497C1), KEY("kMTSaveButtonStringKey"), F::kNone, kExtensionPanelWidgetID, kExtensionTreeWidgetID, A::kCommand, "SaveExtensionItem", Run<SaveExtensionItem>},
  {WidgetID(0x149818), KEY("kLBAddButtonStringKey"), F::kNone, kExtensionPanelWidgetID, kExtensionTreeWidgetID, A::kCommand, "CreateContentMergeItem", Run<CreateContentMergeItem>},
  {WidgetID(0x149819), KEY("kLBAddFolderButtonStringKey"), F::kNone, kExtensionPanelWidgetID, kExtensionTreeWidgetID, A::kCommand, "CreateContentMergeFolder", Run<CreateContentMergeFolder>},
  {WidgetID(0x14981A), KEY("kMTDeleteButtonStringKey"), F::kNone, kExtensionPanelWidgetID, kExtensionTreeWidgetID, A::kCommand, "DeleteExtensionItem", Run<DeleteExtensionItem>},
  {WidgetID(0x14981B), KEY("kLBCutButtonStringKey"), F::kLibraryBrowser, kExtensionPanelWidgetID, kExtensionTreeWidgetID, A::kCut, nullptr, nullptr},
  {WidgetID(0x14981C), KEY("kLBCopyButtonStringKey"), F::kLibraryBrowser, kExtensionPanelWidgetID, kExtensionTreeWidgetID, A::kCopy, nullptr, nullptr},
  {WidgetID(0x14981D), KEY("kLBPasteButtonStringKey"), F::kLibraryBrowser, kExtensionPanelWidgetID, kExtensionTreeWidgetID, A::kPaste, "PasteExtensionItem", RunPaste<PasteExtensionItem>},
  {WidgetID(0x14981E), KEY("kMTMoveFirstButtonStringKey"), F::kNone, kExtensionPanelWidgetID, kExtensionTreeWidgetID, A::kCommand, "MoveExtensionItemFirstLast", RunWithFlag<MoveExtensionItemFirstLast, true>},
  {WidgetID(0x14981F), KEY("kMTMoveLastButtonStringKey"), F::kNone, kExtensionPanelWidgetID, kExtensionTreeWidgetID, A::kCommand, "MoveExtensionItemFirstLast", RunWithFlag<MoveExtensionItemFirstLast, false>},
  {WidgetID(0x149820), KEY("kMTUpButtonStringKey"), F::kNone, kExtensionPanelWidgetID, kExtensionTreeWidgetID, A::kCommand, "MoveExtensionItemUpDown", RunWithFlag<MoveExtensionItemUpDown, true>},
  {WidgetID(0x149821), KEY("kMTDownButtonStringKey"), F::kNone, kExtensionPanelWidgetID, kExtensionTreeWidgetID, A::kCommand, "MoveExtensionItemUpDown", RunWithFlag<MoveExtensionItemUpDown, false>},
  {WidgetID(0x149822), KEY("kMTInsertVarButtonStringKey"), F::kNone, kExtensionPanelWidgetID, kExtensionTreeWidgetID, A::kCommand, "InsertExtensionVariable", Run<InsertExtensionVariable>},
  // Content browser: refresh records the item tree, insert-variable the field tree.
  {WidgetID(0x1497FB), KEY("kCBRefreshButtonStringKey"), F::kNone, kContentBrowserPanelWidgetID, kContentItemsTreeWidgetID, A::kRefresh, "ReloadContentBrowser", RunWithSelected<ReloadContentBrowser>},
  {WidgetID(0x149810), KEY("kMTInsertVarButtonStringKey"), F::kNone, kContentBrowserPanelWidgetID, kContentFieldsTreeWidgetID, A::kCommand, "InsertFieldAtCursor", Run<InsertFieldAtCursor>},
  // Buttons with a tooltip only.
  {WidgetID(0x149754), KEY("kMTUpdateLanguageStringKey"), F::kNone, kNoWidget, kNoWidget, A::kNone, nullptr, nullptr},
  {WidgetID(0x149760), KEY("kMTPlaceStringKey"), F::kNone, kNoWidget, kNoWidget, A::kNone, nullptr, nullptr},
  {WidgetID(0x149761), KEY("kMTEmptyStringKey"), F::kNone, kNoWidget, kNoWidget, A::kNone, nullptr, nullptr},
  {WidgetID(0x149772), KEY("kMTSetSnippetStringKey"), F::kNone, kNoWidget, kNoWidget, A::kNone, nullptr, nullptr},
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
  if (row.button == WidgetID(0x14974D)) {
    *panel = kImageViewerPanelWidgetID;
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
