/*
 * Turns the kind and position of a browser's selected node into enabled or disabled buttons, using
 * one table per browser. An update function reads the selected node's id from the tree, works out
 * facts about its parent, and takes the first table row that fits both kind and place. The row's
 * state string is then walked column by column against a parallel list of widget groups. String
 * position and group position are the only link between the two, so a column must be added,
 * removed or moved in both.
 */
#include "panel_commands/BrowserButtons.h"

#include <cstring>
#include <vector>

#include "K2Vector.h"
#include "panel_commands/CommandSupport.h"
#include "item_trees/ItemTrees.h"
#include "item_trees/TreeQueries.h"
#include "panels/TreeViews.h"
#include "document_helpers/StringHelpers.h"
#include "panels/PanelWidgets.h"

// clang-format off
//                                                                            Refresh Load Save Add Folder Delete Cut Copy Paste Moves
namespace {
using K = ItemKind;
// These kinds get only Refresh and the move buttons in the library browser.
constexpr ItemKindSet kLibraryFrames{K::kImage, K::kImageFrame, K::kRectangle, K::kEllipse, K::kPath,
                                     K::kLine,  K::kScript,     K::kTextFrame, K::kPolygon};
// Differs from the snapshot and snippet set below only in the Add column: these folders enable
// Add, those do not.
constexpr ItemKindSet kLibraryFolders{K::kMasterDocumentsFolder, K::kMasterGridsFolder, K::kProjectsFolder,
                                      K::kSoftTextsFolder};
constexpr ItemKindSet kSnapshotAndSnippetFolders{K::kSnapshotsFolder, K::kMasterSnippetsFolder};
// Split by parent in the matrix: directly inside a snapshots folder these kinds lose Load and Save
// but keep Delete, Cut, Copy and the moves.
constexpr ItemKindSet kMasterFiles{K::kFile, K::kMasterDocument};
// One row serves all three kinds here, while the extension matrix gives pattern nodes and master
// scripts rows of their own, which differ in Load.
constexpr ItemKindSet kLibraryExtensions{K::kPatternNode, K::kMasterScript, K::kTemplateField};
}  // namespace

// Row order matters because the first match wins: the kAnyKind row must stay last or it would hide
// the listed rows after it. Together with the kNoKind row it covers every selection. Example: a
// snapshots folder whose parent is the root gets "+---+--++-", so Refresh, Add folder, Copy and
// Paste are on. The header's extern declarations give these const arrays external linkage.
const ButtonMatrixRow kLibraryButtonMatrix[] = {
  {KindRule::kNoKind, {}, ParentRule::kAny,                                     "----------"},
  {KindRule::kListed, {K::kPattern}, ParentRule::kAny,                          "+----+-+-+"},
  {KindRule::kListed, {K::kMasterSnippet}, ParentRule::kAny,                    "+----+++++"},
  {KindRule::kListed, kLibraryFrames, ParentRule::kAny,                         "+--------+"},
  {KindRule::kListed, {K::kFolder}, ParentRule::kNotAtRoot,                     "+----++--+"},
  {KindRule::kListed, {K::kFolder}, ParentRule::kAtRoot,                        "+---------"},
  {KindRule::kListed, kLibraryFolders, ParentRule::kNotAtRoot,                  "+--+++++++"},
  {KindRule::kListed, kLibraryFolders, ParentRule::kAtRoot,                     "+--++--++-"},
  {KindRule::kListed, kSnapshotAndSnippetFolders, ParentRule::kNotAtRoot,       "+---++++++"},
  {KindRule::kListed, kSnapshotAndSnippetFolders, ParentRule::kAtRoot,          "+---+--++-"},
  {KindRule::kListed, {K::kProject}, ParentRule::kAny,                          "+----+++-+"},
  {KindRule::kListed, kMasterFiles, ParentRule::kNotUnderSnapshots,             "+++--+++-+"},
  {KindRule::kListed, kMasterFiles, ParentRule::kUnderSnapshots,                "+----+++-+"},
  {KindRule::kListed, {K::kText}, ParentRule::kAny,                             "+++----+-+"},
  {KindRule::kListed, kLibraryExtensions, ParentRule::kAny,                     "+------+-+"},
  {KindRule::kAnyKind, {}, ParentRule::kAny,                                    "+---------"},
};
//                                                                            Refresh Load Save Add Folder Delete Cut Copy Paste Moves Insert
const ButtonMatrixRow kExtensionButtonMatrix[] = {
  {KindRule::kNoKind, {}, ParentRule::kAny,                                     "-----------"},
  {KindRule::kListed, {K::kTask}, ParentRule::kAny,                             "++---------"},
  {KindRule::kListed, {K::kContentMergeNode}, ParentRule::kAny,                 "+++--+++-++"},
  {KindRule::kListed, {K::kPatternNode}, ParentRule::kAny,                      "++--------+"},
  {KindRule::kListed, {K::kMasterScript}, ParentRule::kAny,                     "+---------+"},
  {KindRule::kListed, {K::kContentMergeFolder}, ParentRule::kNotAtRoot,         "+--+++++++-"},
  {KindRule::kListed, {K::kContentMergeFolder}, ParentRule::kAtRoot,            "+--++--++--"},
  {KindRule::kAnyKind, {}, ParentRule::kAny,                                    "+----------"},
};
// clang-format on

const size_t kLibraryButtonMatrixCount = sizeof(kLibraryButtonMatrix) / sizeof(kLibraryButtonMatrix[0]);
// Counted here because the header declares the arrays without a size, so sizeof cannot be applied
// to them elsewhere.
const size_t kExtensionButtonMatrixCount = sizeof(kExtensionButtonMatrix) / sizeof(kExtensionButtonMatrix[0]);

namespace {

// The widgets of each column; the move column holds the four move buttons.
const std::vector<std::vector<WidgetID>> kLibraryColumns = {
    {kLibraryRefreshButtonWidgetID}, {kLibraryLoadButtonWidgetID}, {kLibrarySaveButtonWidgetID},
    {kLibraryAddButtonWidgetID},     {kLibraryAddFolderButtonWidgetID}, {kLibraryDeleteButtonWidgetID},
    {kLibraryCutButtonWidgetID},     {kLibraryCopyButtonWidgetID}, {kLibraryPasteButtonWidgetID},
    {kLibraryMoveFirstButtonWidgetID, kLibraryMoveLastButtonWidgetID, kLibraryUpButtonWidgetID,
     kLibraryDownButtonWidgetID}};
// Eleven groups for the eleven characters of an extension row; the last one, index 10, exists only
// in this browser.
const std::vector<std::vector<WidgetID>> kExtensionColumns = {
    {kExtensionRefreshButtonWidgetID}, {kExtensionLoadButtonWidgetID}, {kExtensionSaveButtonWidgetID},
    {kExtensionAddButtonWidgetID},     {kExtensionAddFolderButtonWidgetID}, {kExtensionDeleteButtonWidgetID},
    {kExtensionCutButtonWidgetID},     {kExtensionCopyButtonWidgetID}, {kExtensionPasteButtonWidgetID},
    {kExtensionMoveFirstButtonWidgetID, kExtensionMoveLastButtonWidgetID, kExtensionUpButtonWidgetID,
     kExtensionDownButtonWidgetID},
    {kExtensionInsertVariableButtonWidgetID}};

// No kind is no node; a kind the plug-in does not know (kUnknown) is a node of a kind no row lists.
bool KindMatches(const ButtonMatrixRow& row, SelectedKind selected) {
  switch (row.rule) {
    case KindRule::kNoKind: return !selected;
    // The test for a value comes first, since an empty selection must not be dereferenced.
    case KindRule::kListed: return selected && row.kinds.Contains(*selected);
    case KindRule::kAnyKind: return selected.has_value();
  }
  // Reached only if the rule holds a value outside the enumerators; such a row matches nothing.
  return false;
}

bool PlaceMatches(ParentRule rule, const NodePlace& place) {
  // Looks at the immediate parent only. A file in a plain folder that itself lies in a snapshots
  // folder has parent kind kFolder and so counts as not under snapshots.
  const bool underSnapshots = place.parentKind == ItemKind::kSnapshotsFolder;
  switch (rule) {
    case ParentRule::kAny: return true;
    case ParentRule::kNotAtRoot: return !place.parentAtRoot;
    case ParentRule::kAtRoot: return place.parentAtRoot;
    case ParentRule::kNotUnderSnapshots: return !underSnapshots;
    case ParentRule::kUnderSnapshots: return underSnapshots;
  }
  return false;
}

void ApplyRow(const ButtonMatrixRow* row, const std::vector<std::vector<WidgetID>>& columns, WidgetID panel) {
  // Runs over the widget groups, not the characters, so every button is set on each update and
  // none keeps its state from the previous selection.
  for (size_t column = 0; column < columns.size(); ++column) {
    // A null row, or a string too short to reach this column, turns the button off. The null test
    // must precede strlen.
    const bool on = row && std::strlen(row->states) > column && row->states[column] == '+';
    for (WidgetID widget : columns[column]) EnablePanelWidget(widget, on ? kTrue : kFalse, panel);
  }
}

// Both facts come from the parent's id, and they are independent: one compares ids, the other
// looks up a kind.
NodePlace PlaceOf(const PMString& nodeId, ItemTree tree) {
  NodePlace place;
  const PMString parentId = GetParentNodeId(nodeId, tree);
  place.parentAtRoot = parentId == GetTreeRootId(tree);
  place.parentKind = GetNodeItemKind(parentId, tree);
  return place;
}

}  // namespace

const ButtonMatrixRow* MatchButtonRow(const ButtonMatrixRow* rows, size_t count, SelectedKind selected,
                                      const NodePlace& place) {
  // Kind and place must both fit the same row. A plain folder below the root level fails the
  // kAtRoot row but passes the kNotAtRoot one.
  for (size_t i = 0; i < count; ++i)
    if (KindMatches(rows[i], selected) && PlaceMatches(rows[i].parent, place)) return &rows[i];
  // Callers must accept null; ApplyRow treats it as all buttons off.
  return nullptr;
}

// The kind comes from the caller but the place is read from the tree, so the kind passed must
// belong to the node selected there at the time of the call.
void UpdateLibraryButtons(SelectedKind selected) {
  const PMString selectedId = GetSelectedNodeId(ItemTree::kLibraryBrowser);
  // Computed even when nothing is selected; the result then has no effect, because the kNoKind row
  // accepts any place.
  const NodePlace place = PlaceOf(selectedId, ItemTree::kLibraryBrowser);
  ApplyRow(MatchButtonRow(kLibraryButtonMatrix, kLibraryButtonMatrixCount, selected, place), kLibraryColumns,
           kLibraryBrowserWidgetID);
}

// Same steps as for the library, but tree, matrix, count, columns and panel must all be the
// extension browser's; a library row would leave Insert variable off for lack of an eleventh
// character.
void UpdateExtensionButtons(SelectedKind selected) {
  const PMString selectedId = GetSelectedNodeId(ItemTree::kExtensionBrowser);
  const NodePlace place = PlaceOf(selectedId, ItemTree::kExtensionBrowser);
  ApplyRow(MatchButtonRow(kExtensionButtonMatrix, kExtensionButtonMatrixCount, selected, place), kExtensionColumns,
           kExtensionBrowserWidgetID);
}
