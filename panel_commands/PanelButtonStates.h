// Every panel's buttons brought in line with its own tree's selection at once: when a panel is
// shown and after log in, so that no panel offers a button its selection does not allow. The
// panels' button updaters take the selected node's kind as a SelectedKind.
#pragma once

#include <optional>

#include "PMString.h"
#include "document_helpers/ItemKind.h"
#include "item_trees/ItemTrees.h"

// The kind of the node a panel's buttons are set for; none (std::nullopt) when no node is
// selected. A selected node of a kind the plug-in does not know is ItemKind::kUnknown: the buttons
// meant for any node still follow it.
using SelectedKind = std::optional<ItemKind>;

// The kind a node of the item type is selected as (ParseItemKind, without regard to case); none
// for the empty type, which names no node.
SelectedKind SelectedKindOf(const PMString& itemType);
// The kind of the node selected in the tree; none when nothing is selected or the selected node is
// not loaded.
SelectedKind SelectedKindIn(ItemTree tree);

// Sets the buttons of the main panel, the work box, the library, content and extension browsers,
// the image viewer and the review panel each by the kind of the node selected in that panel's own
// tree (none when none is selected, which leaves only what needs no node, such as the work box's
// Refresh while a user is logged in).
void AlignEveryPanelsButtons();
