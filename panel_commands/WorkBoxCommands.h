// The work box: the projects tree with the workflow of the selected item (owner, workflow, state,
// two information lines) and the workflow commands that can be run on it with a comment.
#pragma once

#include <vector>

#include "PMString.h"
#include "panel_commands/PanelButtonStates.h"

// Reloads the work-box tree from the server's projects root (empty id or the root's), or
// re-reads an item, or drops an item the server no longer knows and selects its parent.
void ReloadWorkBox(const PMString& itemId);
// The kind a work-box node of the item type is selected as: SelectedKindOf, except that a pattern
// is one only as the server spells it (ParseItemKindWithCase; in another case kUnknown).
SelectedKind WorkBoxKindOf(const PMString& itemType);
// Enables the work box's buttons for the selected node's kind (WorkBoxKindOf) and shows the
// selected item's workflow.
void UpdateWorkBoxButtons(SelectedKind selected);
// The buttons as the work box's own tree's selection has them, without asking the server: with
// nothing selected as UpdateWorkBoxButtons(std::nullopt); with a selected node Refresh and Open-project by
// its kind, the command list and Accept as the node's workflow left them when it was selected.
void AlignWorkBoxButtons();
// Shows the workflow information of the item in "SelectedItemID".
void UpdateWorkBoxInfo();
// The nine fields of a workflow information reply (workflow, state, four information fields, a
// note, the owner, the commands): each runs to the next "|", the last to the end of the text, so
// that the commands keep their own "|". A reply with fewer fields reads the missing ones as "".
std::vector<PMString> SplitWorkflowInfo(const PMString& text);
// Fills the command drop-down with the names of a "|"-joined list of id and name pairs; an
// empty or "null" list disables it and the Accept button and clears the information texts.
void FillWorkflowCommandList(const PMString& commands);
// The id of the command whose name the drop-down filled from the list shows at the index; "" for
// an index that shows none.
PMString WorkflowCommandId(const PMString& commands, int32 index);
// The Accept button: runs the chosen workflow command on the selected item with a comment.
void RunWorkflowCommand();
// The Open-project button: opens the project of the selected item in the main panel.
void LookupProjectOfDocument();
