/*
 * Turns a button press into a command by way of one table. RunPanelButton looks the widget up in
 * kPanelButtonCommands, writes the row's browser flag and the selected node of the row's tree into
 * the facade's options, and then acts by the row's ButtonAction. Commands such as
 * FindReferencedItem read the node from those options, so the options must be written before a
 * row's run function is called. The small adapters give commands of different signatures the one
 * function type the table holds. Cut and Copy run no command: they leave an operation and an item
 * id in two options, which a successful Paste empties.
 */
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
#include "item_trees/ItemTrees.h"
#include "item_trees/ProjectTVDataNode.h"
#include "panel_commands/ReviewCommands.h"
#include "panels/ReviewTree.h"
#include "item_trees/TreeQueries.h"
#include "panels/TreeViews.h"
#include "plugin_frame/FolionetID.h"
#include "plugin_frame/IMTFacade.h"
#include "plugin_frame/MTFacade.h"

namespace {

// Joins two adjacent string literals at compile time, so the argument must be a literal itself; a
// const char* variable would not compile here.
#define KEY(name) kFolionetStringPrefix name
using A = ButtonAction;
using F = ButtonFlag;
using S = ButtonSelection;

// The tree named in kNothing and kReview is only a filler for the aggregate: StoreRowSelection and
// RefreshSelection read it for Of::kItemTree alone.
constexpr ButtonSelection kNothing{S::Of::kNothing, ItemTree::kProjectTree};
constexpr ButtonSelection kReview{S::Of::kReviewTree, ItemTree::kProjectTree};
constexpr ButtonSelection InTree(ItemTree tree) { return {S::Of::kItemTree, tree}; }

// Written out because ReloadProjectTree returns a CallFailures and takes a second, defaulted
// parameter, so its address does not fit RunWithSelected. The default selection mode applies and
// the returned failures are dropped; the function shows its own alerts.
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

// Returns true like the other adapters of commands without a result. RunPanelButton looks at the
// result for paste rows only, so the constant decides nothing here.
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
  // The command is a template argument and not a captured value, so each command gets an
  // instantiation of its own whose address is a plain function pointer, as PanelButtonRow::run
  // requires.
  Command();
  return true;
}
// For the refresh rows whose reload returns nothing: RunPanelButton hands them the id from
// RefreshSelection, which is empty when nothing is selected.
template <void (*Command)(const PMString&)>
bool RunWithSelected(const PMString& selectedId) {
  Command(selectedId);
  return true;
}
// Lets one move command serve two buttons. In the table true stands for up or first and false for
// down or last, so swapping the flag in a row reverses its button.
template <void (*Command)(bool), bool kFlag>
bool RunWithFlag(const PMString&) {
  Command(kFlag);
  return true;
}
// A command on one of the item trees, given the tree.
template <void (*Command)(ItemTree), ItemTree kTree>
bool RunInTree(const PMString&) {
  Command(kTree);
  return true;
}
// Separate from RunPaste because a function pointer given as a template argument must match in its
// return type: bool16 here, bool there. The check-out and check-in rows that use it are kCommand
// rows, so their result goes no further than the press.
template <bool16 (*Command)()>
bool RunChecked(const PMString&) {
  return Command();
}
// The one adapter whose result has an effect: false makes RunPanelButton keep the cut or copied
// item for another try. A paste command must therefore return true only when the paste was done.
template <bool (*Command)()>
bool RunPaste(const PMString&) {
  return Command();
}

}  // namespace

// clang-format off
const PanelButtonRow kPanelButtonCommands[] = {
  // Main panel, on the project tree.
  {kAddButtonWidgetID, KEY("kMTAddButtonStringKey"), F::kNone, InTree(ItemTree::kProjectTree), A::kCommand, "AddNewItem", RunInTree<AddNewItem, ItemTree::kProjectTree>},
  {kLoadButtonWidgetID, KEY("kMTLoadButtonStringKey"), F::kNone, InTree(ItemTree::kProjectTree), A::kCommand, "OpenSelectedItem", RunInTree<OpenSelectedItem, ItemTree::kProjectTree>},
  {kSaveButtonWidgetID, KEY("kMTSaveButtonStringKey"), F::kNone, InTree(ItemTree::kProjectTree), A::kCommand, "SaveSelectedItem", RunInTree<SaveSelectedItem, ItemTree::kProjectTree>},
  {kSaveContentButtonWidgetID, KEY("kMTSaveContentButtonStringKey"), F::kNone, InTree(ItemTree::kProjectTree), A::kLayoutCommand, "SaveSelectedContent", Run<SaveSelectedContent>},
  {kDeleteButtonWidgetID, KEY("kMTDeleteButtonStringKey"), F::kNone, InTree(ItemTree::kProjectTree), A::kCommand, "DeleteSelectedItem", RunInTree<DeleteSelectedItem, ItemTree::kProjectTree>},
  {kUpButtonWidgetID, KEY("kMTUpButtonStringKey"), F::kNone, InTree(ItemTree::kProjectTree), A::kCommand, "MoveProjectItemUpDown", RunWithFlag<MoveProjectItemUpDown, true>},
  {kDownButtonWidgetID, KEY("kMTDownButtonStringKey"), F::kNone, InTree(ItemTree::kProjectTree), A::kCommand, "MoveProjectItemUpDown", RunWithFlag<MoveProjectItemUpDown, false>},
  {kRefreshButtonWidgetID, KEY("kMTRefreshButtonStringKey"), F::kNone, InTree(ItemTree::kProjectTree), A::kRefresh, "ReloadProjectTree", RunReloadProjectTree},
  {kMoveFirstButtonWidgetID, KEY("kMTMoveFirstButtonStringKey"), F::kNone, InTree(ItemTree::kProjectTree), A::kCommand, "MoveProjectItemFirstLast", RunWithFlag<MoveProjectItemFirstLast, true>},
  {kMoveLastButtonWidgetID, KEY("kMTMoveLastButtonStringKey"), F::kNone, InTree(ItemTree::kProjectTree), A::kCommand, "MoveProjectItemFirstLast", RunWithFlag<MoveProjectItemFirstLast, false>},
  {kDuplicateButtonWidgetID, KEY("kMTDuplicateButtonStringKey"), F::kNone, InTree(ItemTree::kProjectTree), A::kCommand, "DuplicateProjectItem", RunInTree<DuplicateProjectItem, ItemTree::kProjectTree>},
  {kSelectFrameButtonWidgetID, KEY("kMTSelectFrameInTreeStringKey"), F::kNone, InTree(ItemTree::kProjectTree), A::kLayoutCommand, "SelectFrameInTree", Run<SelectFrameInTree>},
  {kAddNoteButtonWidgetID, KEY("kMTAddNoteStringKey"), F::kNone, InTree(ItemTree::kProjectTree), A::kCommand, "AddNoteToPage", Run<AddNoteToPage>},
  {kCheckOutButtonWidgetID, KEY("kWBCheckOutImageButtonStringKey"), F::kNone, InTree(ItemTree::kProjectTree), A::kCommand, "CheckOutSelectedPageItem", RunChecked<CheckOutSelectedPageItem>},
  {kCheckInButtonWidgetID, KEY("kWBCheckInImageButtonStringKey"), F::kNone, InTree(ItemTree::kProjectTree), A::kCommand, "CheckInSelectedPageItem", RunChecked<CheckInSelectedPageItem>},
  {kFindItemButtonWidgetID, KEY("kMTFindItemButtonStringKey"), F::kNone, InTree(ItemTree::kProjectTree), A::kCommand, "FindReferencedItem", RunFindReferencedItem},
  // Review panel.
  {kReviewSelectFrameButtonWidgetID, KEY("kMTSelectFrameInTreeStringKey"), F::kNone, kReview, A::kLayoutCommand, "ShowSelectedFrameInReviewTree", Run<ShowSelectedFrameInReviewTree>},
  {kReviewUpdateButtonWidgetID, KEY("kMTUpdateCorrespondingItemStringKey"), F::kNone, kReview, A::kRefresh, "UpdateSelectedFramesFromServer", RunWithSelected<UpdateSelectedFramesFromServer>},
  // Image viewer: nothing recorded; the refresh passes its tree's selection.
  {kImageViewerRefreshButtonWidgetID, KEY("kMTRefreshButtonStringKey"), F::kNone, kNothing, A::kRefresh, "ReloadImageViewer", RunReloadImageViewer},
  {kImageViewerFindButtonWidgetID, KEY("kIVFindButtonStringKey"), F::kNone, kNothing, A::kCommand, "ShowImageViewerFind", RunShowImageViewerFind},
  // Work box.
  {kWorkBoxRefreshButtonWidgetID, KEY("kWBRefreshImageButtonStringKey"), F::kWorkBox, InTree(ItemTree::kWorkBox), A::kRefresh, "ReloadWorkBox", RunReloadWorkBox},
  {kWorkBoxOpenProjectButtonWidgetID, KEY("kWBOpenProjectImageButtonStringKey"), F::kWorkBox, InTree(ItemTree::kWorkBox), A::kCommand, "LookupProjectOfDocument", RunLookupProjectOfDocument},
  {kWorkBoxAcceptButtonWidgetID, KEY("kWBAcceptImageButtonStringKey"), F::kWorkBox, InTree(ItemTree::kWorkBox), A::kCommand, "RunWorkflowCommand", RunWorkflowCommandRow},
  // Library browser.
  {kLibraryRefreshButtonWidgetID, KEY("kLBRefreshButtonStringKey"), F::kLibraryBrowser, InTree(ItemTree::kLibraryBrowser), A::kRefresh, "ReloadLibraryBrowser", RunWithSelected<ReloadLibraryBrowser>},
  {kLibraryLoadButtonWidgetID, KEY("kMTLoadButtonStringKey"), F::kLibraryBrowser, InTree(ItemTree::kLibraryBrowser), A::kCommand, "OpenSelectedItem", RunInTree<OpenSelectedItem, ItemTree::kLibraryBrowser>},
  {kLibrarySaveButtonWidgetID, KEY("kMTSaveButtonStringKey"), F::kLibraryBrowser, InTree(ItemTree::kLibraryBrowser), A::kCommand, "SaveSelectedItem", RunInTree<SaveSelectedItem, ItemTree::kLibraryBrowser>},
  {kLibraryAddButtonWidgetID, KEY("kLBAddButtonStringKey"), F::kLibraryBrowser, InTree(ItemTree::kLibraryBrowser), A::kCommand, "AddNewItem", RunInTree<AddNewItem, ItemTree::kLibraryBrowser>},
  {kLibraryAddFolderButtonWidgetID, KEY("kLBAddFolderButtonStringKey"), F::kLibraryBrowser, InTree(ItemTree::kLibraryBrowser), A::kCommand, "CreateLibraryFolder", Run<CreateLibraryFolder>},
  {kLibraryDeleteButtonWidgetID, KEY("kMTDeleteButtonStringKey"), F::kLibraryBrowser, InTree(ItemTree::kLibraryBrowser), A::kCommand, "DeleteSelectedItem", RunInTree<DeleteSelectedItem, ItemTree::kLibraryBrowser>},
  {kLibraryCutButtonWidgetID, KEY("kLBCutButtonStringKey"), F::kLibraryBrowser, InTree(ItemTree::kLibraryBrowser), A::kCut, nullptr, nullptr},
  {kLibraryCopyButtonWidgetID, KEY("kLBCopyButtonStringKey"), F::kLibraryBrowser, InTree(ItemTree::kLibraryBrowser), A::kCopy, nullptr, nullptr},
  {kLibraryPasteButtonWidgetID, KEY("kLBPasteButtonStringKey"), F::kLibraryBrowser, InTree(ItemTree::kLibraryBrowser), A::kPaste, "PasteLibraryItem", RunPaste<PasteLibraryItem>},
  {kLibraryMoveFirstButtonWidgetID, KEY("kMTMoveFirstButtonStringKey"), F::kLibraryBrowser, InTree(ItemTree::kLibraryBrowser), A::kCommand, "MoveLibraryItemFirstLast", RunWithFlag<MoveLibraryItemFirstLast, true>},
  {kLibraryMoveLastButtonWidgetID, KEY("kMTMoveLastButtonStringKey"), F::kLibraryBrowser, InTree(ItemTree::kLibraryBrowser), A::kCommand, "MoveLibraryItemFirstLast", RunWithFlag<MoveLibraryItemFirstLast, false>},
  {kLibraryUpButtonWidgetID, KEY("kMTUpButtonStringKey"), F::kLibraryBrowser, InTree(ItemTree::kLibraryBrowser), A::kCommand, "MoveLibraryItemUpDown", RunWithFlag<MoveLibraryItemUpDown, true>},
  {kLibraryDownButtonWidgetID, KEY("kMTDownButtonStringKey"), F::kLibraryBrowser, InTree(ItemTree::kLibraryBrowser), A::kCommand, "MoveLibraryItemUpDown", RunWithFlag<MoveLibraryItemUpDown, false>},
  // Extension browser (its cut, copy and paste mark the library-browser flag).
  {kExtensionRefreshButtonWidgetID, KEY("kCBRefreshButtonStringKey"), F::kNone, InTree(ItemTree::kExtensionBrowser), A::kRefresh, "ReloadExtensionBrowser", RunWithSelected<ReloadExtensionBrowser>},
  {kExtensionLoadButtonWidgetID, KEY("kMTLoadButtonStringKey"), F::kNone, InTree(ItemTree::kExtensionBrowser), A::kCommand, "LoadExtensionItem", Run<LoadExtensionItem>},
  {kExtensionSaveButtonWidgetID, KEY("kMTSaveButtonStringKey"), F::kNone, InTree(ItemTree::kExtensionBrowser), A::kCommand, "SaveExtensionItem", Run<SaveExtensionItem>},
  {kExtensionAddButtonWidgetID, KEY("kLBAddButtonStringKey"), F::kNone, InTree(ItemTree::kExtensionBrowser), A::kCommand, "CreateContentMergeItem", Run<CreateContentMergeItem>},
  {kExtensionAddFolderButtonWidgetID, KEY("kLBAddFolderButtonStringKey"), F::kNone, InTree(ItemTree::kExtensionBrowser), A::kCommand, "CreateContentMergeFolder", Run<CreateContentMergeFolder>},
  {kExtensionDeleteButtonWidgetID, KEY("kMTDeleteButtonStringKey"), F::kNone, InTree(ItemTree::kExtensionBrowser), A::kCommand, "DeleteExtensionItem", Run<DeleteExtensionItem>},
  {kExtensionCutButtonWidgetID, KEY("kLBCutButtonStringKey"), F::kLibraryBrowser, InTree(ItemTree::kExtensionBrowser), A::kCut, nullptr, nullptr},
  {kExtensionCopyButtonWidgetID, KEY("kLBCopyButtonStringKey"), F::kLibraryBrowser, InTree(ItemTree::kExtensionBrowser), A::kCopy, nullptr, nullptr},
  {kExtensionPasteButtonWidgetID, KEY("kLBPasteButtonStringKey"), F::kLibraryBrowser, InTree(ItemTree::kExtensionBrowser), A::kPaste, "PasteExtensionItem", RunPaste<PasteExtensionItem>},
  {kExtensionMoveFirstButtonWidgetID, KEY("kMTMoveFirstButtonStringKey"), F::kNone, InTree(ItemTree::kExtensionBrowser), A::kCommand, "MoveExtensionItemFirstLast", RunWithFlag<MoveExtensionItemFirstLast, true>},
  {kExtensionMoveLastButtonWidgetID, KEY("kMTMoveLastButtonStringKey"), F::kNone, InTree(ItemTree::kExtensionBrowser), A::kCommand, "MoveExtensionItemFirstLast", RunWithFlag<MoveExtensionItemFirstLast, false>},
  {kExtensionUpButtonWidgetID, KEY("kMTUpButtonStringKey"), F::kNone, InTree(ItemTree::kExtensionBrowser), A::kCommand, "MoveExtensionItemUpDown", RunWithFlag<MoveExtensionItemUpDown, true>},
  {kExtensionDownButtonWidgetID, KEY("kMTDownButtonStringKey"), F::kNone, InTree(ItemTree::kExtensionBrowser), A::kCommand, "MoveExtensionItemUpDown", RunWithFlag<MoveExtensionItemUpDown, false>},
  {kExtensionInsertVariableButtonWidgetID, KEY("kMTInsertVarButtonStringKey"), F::kNone, InTree(ItemTree::kExtensionBrowser), A::kCommand, "InsertExtensionVariable", Run<InsertExtensionVariable>},
  // Content browser: refresh records the item tree, insert-variable the field tree.
  {kContentRefreshButtonWidgetID, KEY("kCBRefreshButtonStringKey"), F::kNone, InTree(ItemTree::kContentItems), A::kRefresh, "ReloadContentBrowser", RunWithSelected<ReloadContentBrowser>},
  {kContentInsertFieldButtonWidgetID, KEY("kMTInsertVarButtonStringKey"), F::kNone, InTree(ItemTree::kContentFields), A::kCommand, "InsertFieldAtCursor", Run<InsertFieldAtCursor>},
  // Buttons with a tooltip only.
  {kUpdateLanguageButtonWidgetID, KEY("kMTUpdateLanguageStringKey"), F::kNone, kNothing, A::kNone, nullptr, nullptr},
  {kPlaceButtonWidgetID, KEY("kMTPlaceStringKey"), F::kNone, kNothing, A::kNone, nullptr, nullptr},
  {kEmptyButtonWidgetID, KEY("kMTEmptyStringKey"), F::kNone, kNothing, A::kNone, nullptr, nullptr},
  {kSetSnippetButtonWidgetID, KEY("kMTSetSnippetStringKey"), F::kNone, kNothing, A::kNone, nullptr, nullptr},
};
// clang-format on

const size_t kPanelButtonCommandCount = sizeof(kPanelButtonCommands) / sizeof(kPanelButtonCommands[0]);

// Searches the table from the top, so the first row with the id wins and a second row for the same
// widget would never be reached. The pointer leads into the constant table: it stays valid and the
// caller does not own it.
const PanelButtonRow* FindPanelButton(WidgetID button) {
  for (const PanelButtonRow& row : kPanelButtonCommands)
    if (row.button == button) return &row;
  // RunPanelButton takes null as a button without a command and ends the press.
  return nullptr;
}

namespace {

// Does nothing without a facade, which spares the callers a check before each write. The options
// then keep what they held.
void SetOption(IMTFacade* facade, const char* key, const PMString& value) {
  if (facade) facade->SetValue(PMString(key), value);
}

// The selected item id a refresh row passes: the image viewer's refresh records nothing but still
// passes its tree's selection.
PMString RefreshSelection(const PanelButtonRow& row) {
  // Tested ahead of the switch because this row's selection is kNothing, for which the switch
  // would end in the empty string.
  if (row.button == kImageViewerRefreshButtonWidgetID) return GetSelectedNodeId(ItemTree::kImageViewer);
  switch (row.selection.of) {
    case ButtonSelection::Of::kItemTree:
      return GetSelectedNodeId(row.selection.tree);
    case ButtonSelection::Of::kReviewTree:
      return GetSelectedReviewNodeId();
    case ButtonSelection::Of::kNothing:
      break;
  }
  // Reached by refresh rows that record nothing, apart from the image viewer's; an empty id means
  // no selected item to the reload commands.
  return PMString();
}

// Records the item id and item type of the selected node in the options; false, with both
// emptied, when there is none.
bool StoreSelection(const PMString& itemId, const ProjectTVDataNode* node) {
  // Queried anew for each call; the InterfacePtr releases its reference when the function returns.
  InterfacePtr<IMTFacade> facade(QueryMTFacade());
  // Both options are written whether or not there is a node, so type and id always belong
  // together. An id whose node could not be found is not recorded: with itemId "42" and a null
  // node both options become empty.
  SetOption(facade, kSelectedMasterOptionKey, node ? node->GetItemType() : PMString());
  SetOption(facade, kSelectedItemIDOptionKey, node ? itemId : PMString());
  return node != nullptr;
}

// StoreSelectedTreeItem for the row's tree; false for a row that records nothing.
bool StoreRowSelection(const ButtonSelection& selection) {
  // Only the two cases that name a tree touch the options.
  switch (selection.of) {
    case ButtonSelection::Of::kItemTree:
      return StoreSelectedTreeItem(selection.tree);
    case ButtonSelection::Of::kReviewTree: {
      // The review tree has its own selection and node lookups and is no ItemTree value, so it
      // cannot go through StoreSelectedTreeItem. The lookup is skipped for an empty id, and the
      // null node then empties both options.
      const PMString itemId = GetSelectedReviewNodeId();
      return StoreSelection(itemId, itemId.IsEmpty() ? nullptr : FindReviewTreeNode(itemId));
    }
    case ButtonSelection::Of::kNothing:
      break;
  }
  // For a row that records nothing, the options keep the selection of an earlier press.
  // RunPanelButton does not take this false for a missing node, as it looks at recordsSelection as
  // well.
  return false;
}

}  // namespace

bool StoreSelectedTreeItem(ItemTree tree) {
  // GetSelectedNodeId answers "" unless the first selected node is an item node of the tree.
  const PMString itemId = GetSelectedNodeId(tree);
  // The id alone is not enough: its node must also be found in the tree's model, since the item
  // type comes from the node. If either is missing, both options are emptied and the answer is
  // false.
  return StoreSelection(itemId, itemId.IsEmpty() ? nullptr : FindTreeNode(itemId, tree));
}

// The order of the steps matters: reset the flags, find the row, set its flag, record the
// selection, stop if a needed node is missing, and only then run the command, which may read any
// of these options.
void RunPanelButton(WidgetID button) {
  InterfacePtr<IMTFacade> facade(QueryMTFacade());
  // Both flags are reset before the first possible return, so a press that ends early cannot leave
  // the "true" of an earlier library or work box press behind. The options hold text, not
  // booleans.
  SetOption(facade, kFromLibraryBrowserOptionKey, PMString("false"));
  SetOption(facade, kFromWorkBoxOptionKey, PMString("false"));
  // Without the application's panel lookup no tree can be read: the press ends here.
  InterfacePtr<IPMUnknown> application(GetExecutionContextSession(), kApplicationIID);
  InterfacePtr<IPanelMgr> panels(application, kPanelMgrIID);
  if (!panels) return;
  const PanelButtonRow* row = FindPanelButton(button);
  // A tooltip-only button or an unknown id ends here, with the flags at "false" and the recorded
  // selection as it was.
  if (!row || row->action == ButtonAction::kNone) return;
  // A row carries one flag, so at most one of the two options is "true" after this. It follows the
  // row and not the tree: Cut in the extension browser sets the library flag, while Refresh in the
  // same browser leaves it "false".
  if (row->flag == ButtonFlag::kLibraryBrowser) SetOption(facade, kFromLibraryBrowserOptionKey, PMString("true"));
  if (row->flag == ButtonFlag::kWorkBox) SetOption(facade, kFromWorkBoxOptionKey, PMString("true"));
  // The selection recorded is the row's own tree's, never one another tree left: a row that works
  // on a node does nothing when its tree has none selected.
  const bool recordsSelection = row->selection.of != ButtonSelection::Of::kNothing;
  // Called for every action, refresh and layout rows included. Those go on after a false answer,
  // but by then the options have been emptied if the row names a tree.
  const bool nodeSelected = StoreRowSelection(row->selection);
  // Traced for an empty project tree selection: Delete is a kCommand row, so needsNode is true and
  // the press stops; Refresh and Save Content run all the same. The image viewer's Find is a
  // kCommand row too, but records nothing, so it runs without a node.
  const bool needsNode =
      recordsSelection && row->action != ButtonAction::kRefresh && row->action != ButtonAction::kLayoutCommand;
  if (needsNode && !nodeSelected) return;

  switch (row->action) {
    case ButtonAction::kCut:
    case ButtonAction::kCopy: {
      // Reads back the id StoreRowSelection has just written. The check above has made sure that a
      // node was selected, so the id is that of the row's own tree.
      const PMString selected = facade ? facade->GetValue(PMString(kSelectedItemIDOptionKey)) : PMString();
      // Only the operation and the id are noted; no item is moved or copied until a paste row
      // runs. A second Cut or Copy replaces the first, and the library and extension browsers
      // share the same two options.
      SetOption(facade, kCpCommandOptionKey, PMString(row->action == ButtonAction::kCut ? "cut" : "copy"));
      SetOption(facade, kCpItemIDOptionKey, selected);
      return;
    }
    case ButtonAction::kRefresh: {
      // Asks the tree again instead of reading the option, because the two can differ: a selected
      // id whose node is not in the model empties the option but is still passed to the reload.
      const PMString selected = RefreshSelection(*row);
      if (row->run) row->run(selected);
      return;
    }
    case ButtonAction::kPaste: {
      // A failed paste keeps the clipboard.
      const bool pasted = row->run && row->run(PMString());
      if (pasted) {
        // Operation and id are emptied together, so that neither is left without the other and a
        // further Paste does not find the same item again.
        SetOption(facade, kCpCommandOptionKey, PMString());
        SetOption(facade, kCpItemIDOptionKey, PMString());
      }
      return;
    }
    case ButtonAction::kCommand:
    case ButtonAction::kLayoutCommand:
      // The argument is empty because these commands get no id from the press; the result is
      // ignored, also where RunChecked passes on a real one.
      if (row->run) row->run(PMString());
      return;
    // Already handled by the early return above; the case is here so that the switch names every
    // ButtonAction.
    case ButtonAction::kNone:
      return;
  }
}
