// The review tree: the front document's page items that are linked to a field of a server content
// item, shown in the review panel (panel widget 0x149929, tree view 0x14992A).
#pragma once

#include "IDTypes.h"

class IDocument;

constexpr WidgetID kRVPanelWidgetID{0x149929};
constexpr WidgetID kRVTreeViewWidgetID{0x14992A};

// Rebuilds the review tree from the document's linked page items (a null document empties it),
// under the wait cursor; nothing when the review panel or its tree is not found.
//
// The review tree's model does not build nodes yet: the call collects the records the tree will
// show and records them in the journal (kind "plug-in", what "RefreshReviewTree": the document,
// whether the tree was found, and the item id of every record in order).
void RefreshReviewTree(IDocument* document);
