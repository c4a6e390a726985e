// The review tree: the front document's page items that are linked to a field of a server content
// item, shown in the review panel (panel widget 0x149929, tree view 0x14992A), with the panel's
// select-frame button (0x14973B) and update button (0x14992B).
#pragma once

#include "IDTypes.h"
#include "PMString.h"

class IDocument;

constexpr WidgetID kRVPanelWidgetID{0x149929};
constexpr WidgetID kRVTreeViewWidgetID{0x14992A};
constexpr WidgetID kRVSelectFrameButtonWidgetID{0x14973B};
constexpr WidgetID kRVUpdateButtonWidgetID{0x14992B};
// The main panel's select-frame button.
constexpr WidgetID kMTSelectFrameButtonWidgetID{0x14973A};

// Rebuilds the review tree's data model (RVDataModel) from the document's linked page items (a
// null document empties it), has the tree view show it from its new root and updates the update
// button, under the wait cursor; nothing when the review panel, its tree or the tree's model,
// manager or controller is not found.
void RefreshReviewTree(IDocument* document);

// Enables the update button by the review tree's selected node: disabled without a selection,
// by the node's page-item type (EnableReviewButton) when the node is a review node, unchanged
// otherwise.
void UpdateReviewButtons();

// Enables the update button while a user is logged in ("Username" set) and the type is not empty
// (a group node's "Content" or a frame's kind); disables it otherwise.
void EnableReviewButton(PMString pageItemType);
