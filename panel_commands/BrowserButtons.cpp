#include "panel_commands/BrowserButtons.h"

#include <cstring>
#include <vector>

#include "K2Vector.h"
#include "panel_commands/CommandSupport.h"
#include "item_trees/PanelTrees.h"
#include "item_trees/TreeQueries.h"
#include "document_helpers/StringHelpers.h"
#include "dialogs/WidgetHelpers.h"

// clang-format off
//                                                                            Refresh Load Save Add Folder Delete Cut Copy Paste Moves
const ButtonMatrixRow kLibraryButtonMatrix[] = {
  {"", ParentRule::kAny,                                                        "----------"},
  {"P_Pattern", ParentRule::kAny,                                               "+----+-+-+"},
  {"P_MasterSnippet", ParentRule::kAny,                                         "+----+++++"},
  {"P_Image|P_ImageFrame|P_Rectangle|P_Ellipse|P_Path|P_Line|P_Script|P_TextFrame|P_Polygon", ParentRule::kAny,
                                                                                "+--------+"},
  {"Folder", ParentRule::kNotAtRoot,                                            "+----++--+"},
  {"Folder", ParentRule::kAtRoot,                                               "+---------"},
  {"Master documents folder|Master grids folder|Projects folder|Soft texts folder", ParentRule::kNotAtRoot,
                                                                                "+--+++++++"},
  {"Master documents folder|Master grids folder|Projects folder|Soft texts folder", ParentRule::kAtRoot,
                                                                                "+--++--++-"},
  {"Snapshots folder|Master snippets folder", ParentRule::kNotAtRoot,          "+---++++++"},
  {"Snapshots folder|Master snippets folder", ParentRule::kAtRoot,             "+---+--++-"},
  {"P_Project", ParentRule::kAny,                                               "+----+++-+"},
  {"File|P_MasterDocument", ParentRule::kNotUnderSnapshots,                     "+++--+++-+"},
  {"File|P_MasterDocument", ParentRule::kUnderSnapshots,                        "+----+++-+"},
  {"P_Text", ParentRule::kAny,                                                  "+++----+-+"},
  {"Pattern|P_MasterScript|Template field", ParentRule::kAny,                   "+------+-+"},
  {"*", ParentRule::kAny,                                                       "+---------"},
};
//                                                                            Refresh Load Save Add Folder Delete Cut Copy Paste Moves Insert
const ButtonMatrixRow kExtensionButtonMatrix[] = {
  {"", ParentRule::kAny,                                                        "-----------"},
  {"Task", ParentRule::kAny,                                                    "++---------"},
  {"ContentMerge", ParentRule::kAny,                                            "+++--+++-++"},
  {"Pattern", ParentRule::kAny,                                                 "++--------+"},
  {"P_MasterScript", ParentRule::kAny,                                          "+---------+"},
  {"Content merge folder", ParentRule::kNotAtRoot,                              "+--+++++++-"},
  {"Content merge folder", ParentRule::kAtRoot,                                 "+--++--++--"},
  {"*", ParentRule::kAny,                                                       "+----------"},
};
// clang-format on

const size_t kLibraryButtonMatrixCount = sizeof(kLibraryButtonMatrix) / sizeof(kLibraryButtonMatrix[0]);
const size_t kExtensionButtonMatrixCount = sizeof(kExtensionButtonMatrix) / sizeof(kExtensionButtonMatrix[0]);

namespace {

// The widgets of each column; the move column holds the four move buttons.
const std::vector<std::vector<WidgetID>> kLibraryColumns = {
    {kLibraryRefreshButtonWidgetID}, {kLibraryLoadButtonWidgetID}, {kLibrarySaveButtonWidgetID},
    {kLibraryAddButtonWidgetID},     {kLibraryAddFolderButtonWidgetID}, {kLibraryDeleteButtonWidgetID},
    {kLibraryCutButtonWidgetID},     {kLibraryCopyButtonWidgetID}, {kLibraryPasteButtonWidgetID},
    {kLibraryMoveFirstButtonWidgetID, kLibraryMoveLastButtonWidgetID, kLibraryUpButtonWidgetID,
     kLibraryDownButtonWidgetID}};
const std::vector<std::vector<WidgetID>> kExtensionColumns = {
    {kExtensionRefreshButtonWidgetID}, {kExtensionLoadButtonWidgetID}, {kExtensionSaveButtonWidgetID},
    {kExtensionAddButtonWidgetID},     {kExtensionAddFolderButtonWidgetID}, {kExtensionDeleteButtonWidgetID},
    {kExtensionCutButtonWidgetID},     {kExtensionCopyButtonWidgetID}, {kExtensionPasteButtonWidgetID},
    {kExtensionMoveFirstButtonWidgetID, kExtensionMoveLastButtonWidgetID, kExtensionUpButtonWidgetID,
     kExtensionDownButtonWidgetID},
    {kExtensionInsertVariableButtonWidgetID}};

bool KindMatches(const char* kinds, const PMString& kind) {
  if (std::strcmp(kinds, "*") == 0) return true;
  if (*kinds == '\0') return kind.IsEmpty();
  if (kind.IsEmpty()) return false;
  return KindIsOneOf(kinds, kind);
}

bool PlaceMatches(ParentRule rule, const NodePlace& place) {
  const bool underSnapshots = SameKind(place.parentKind, PMString("Snapshots folder"));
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
  for (size_t column = 0; column < columns.size(); ++column) {
    const bool on = row && std::strlen(row->states) > column && row->states[column] == '+';
    for (WidgetID widget : columns[column]) EnablePanelWidget(widget, on ? kTrue : kFalse, panel);
  }
}

NodePlace PlaceOf(const PMString& nodeId, WidgetID panel, WidgetID tree) {
  NodePlace place;
  const PMString parentId = GetParentNodeId(nodeId, panel, tree);
  place.parentAtRoot = parentId == GetTreeRootId(panel, tree);
  place.parentKind = GetNodeItemType(parentId, panel, tree);
  return place;
}

}  // namespace

const ButtonMatrixRow* MatchButtonRow(const ButtonMatrixRow* rows, size_t count, const PMString& kind,
                                      const NodePlace& place) {
  for (size_t i = 0; i < count; ++i)
    if (KindMatches(rows[i].kinds, kind) && PlaceMatches(rows[i].parent, place)) return &rows[i];
  return nullptr;
}

void UpdateLibraryButtons(const PMString& nodeKind) {
  const PMString selectedId = GetSelectedNodeId(kLibraryBrowserWidgetID, kLibraryTreeWidgetID);
  const NodePlace place = PlaceOf(selectedId, kLibraryBrowserWidgetID, kLibraryTreeWidgetID);
  ApplyRow(MatchButtonRow(kLibraryButtonMatrix, kLibraryButtonMatrixCount, nodeKind, place), kLibraryColumns,
           kLibraryBrowserWidgetID);
}

void UpdateExtensionButtons(const PMString& nodeKind) {
  const PMString selectedId = GetSelectedNodeId(kExtensionBrowserWidgetID, kExtensionTreeWidgetID);
  const NodePlace place = PlaceOf(selectedId, kExtensionBrowserWidgetID, kExtensionTreeWidgetID);
  ApplyRow(MatchButtonRow(kExtensionButtonMatrix, kExtensionButtonMatrixCount, nodeKind, place), kExtensionColumns,
           kExtensionBrowserWidgetID);
}
