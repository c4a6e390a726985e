// The library and extension browsers' button states as data: each browser has a matrix whose rows
// name node kinds (and, for folders, where the node's parent is) and give every button's state.
#pragma once

#include <cstddef>

#include "IDTypes.h"
#include "PMString.h"
#include "document_helpers/ItemKind.h"
#include "panel_commands/PanelButtonStates.h"

// What a row asks of the selected node's parent.
enum class ParentRule {
  kAny,
  kNotAtRoot,          // the parent is not the tree's root
  kAtRoot,             // the parent is the tree's root (equal ids)
  kNotUnderSnapshots,  // the parent is no snapshots folder
  kUnderSnapshots,     // the parent is a snapshots folder
};

// Which selected nodes a row is for.
enum class KindRule {
  kNoKind,  // a node without a kind (nothing selected)
  kListed,  // a node of one of the row's kinds
  kAnyKind, // any node with a kind, also one the plug-in does not know
};

struct ButtonMatrixRow {
  KindRule rule;
  ItemKindSet kinds;  // the kinds of a kListed row
  ParentRule parent;
  const char* states;  // one character per button column: '+' enabled, '-' disabled
};

// Where the selected node sits, for the parent rules.
struct NodePlace {
  bool parentAtRoot = false;
  ItemKind parentKind = ItemKind::kUnknown;
};

// The first row that matches the node's kind (none for no node) and the place; null when none
// does.
const ButtonMatrixRow* MatchButtonRow(const ButtonMatrixRow* rows, size_t count, SelectedKind selected,
                                      const NodePlace& place);

// The library browser: columns Refresh, Load, Save, Add, Add folder, Delete, Cut, Copy, Paste and
// the four move buttons (always alike).
extern const ButtonMatrixRow kLibraryButtonMatrix[];
extern const size_t kLibraryButtonMatrixCount;
// The extension browser: the same columns, then Insert variable.
extern const ButtonMatrixRow kExtensionButtonMatrix[];
extern const size_t kExtensionButtonMatrixCount;

// Enables the library browser's buttons by the kind of its selected node (read from its tree).
void UpdateLibraryButtons(SelectedKind selected);
// Enables the extension browser's buttons by the kind of its selected node (read from its tree).
void UpdateExtensionButtons(SelectedKind selected);
