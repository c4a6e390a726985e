// The panels' push buttons as data: for each button widget its tooltip key, the browser flag its
// press sets, the tree whose selection is recorded before the command runs, and the command.
#pragma once

#include <cstddef>

#include "IDTypes.h"
#include "PMString.h"
#include "item_trees/ItemTrees.h"

// What a press runs after the selection is recorded. The commands, the clipboard rows and paste
// work on the selected node of the row's own tree: with nothing selected there the press does
// nothing. Only the refresh rows and the commands that work on the layout selection run without.
enum class ButtonAction {
  kNone,           // tooltip-only button: nothing
  kCommand,        // the row's command, on the selected node of the row's tree
  kLayoutCommand,  // the row's command, on the layout selection: it needs no node of the tree
  kRefresh,        // the row's command, given the selected item id of the row's tree ("" when none)
  kCut,            // "cpCommand" := "cut", "cpItemID" := "SelectedItemID"
  kCopy,           // "cpCommand" := "copy", "cpItemID" := "SelectedItemID"
  kPaste,          // the row's paste command; when it succeeds the clipboard options are emptied
};

enum class ButtonFlag { kNone, kLibraryBrowser, kWorkBox };

// The tree whose selection a press records: none (the command reads its tree itself), one of the
// item trees (`tree`), or the review panel's tree.
struct ButtonSelection {
  enum class Of { kNothing, kItemTree, kReviewTree };
  Of of;
  ItemTree tree;  // read for kItemTree only
};

struct PanelButtonRow {
  WidgetID button;
  const char* tipKey;
  ButtonFlag flag;
  ButtonSelection selection;
  ButtonAction action;
  const char* command;  // the command's name; null for the clipboard and tooltip-only rows
  // The command; null for the clipboard and tooltip-only rows. The argument is the selected id of
  // a refresh row, else empty. The result matters only to paste rows.
  bool (*run)(const PMString& selectedId);
};

extern const PanelButtonRow kPanelButtonCommands[];
extern const size_t kPanelButtonCommandCount;

// The row of the button widget id; null when the id is no button of the panels.
const PanelButtonRow* FindPanelButton(WidgetID button);

// Records the first selected node of the tree in "SelectedMaster" (its item type) and
// "SelectedItemID", and answers whether there was one. With none (the tree, its selection or the
// node in its model missing) both are emptied, so that no command takes a node another tree left
// there for one of this tree.
bool StoreSelectedTreeItem(ItemTree tree);

// Runs the press of a button as its observer does on a press (see MTButtonObserver).
void RunPanelButton(WidgetID button);
