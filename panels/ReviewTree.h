// The review tree: the front document's page items that are linked to a field of a server content
// item, shown in the review panel (panel widget 0x149929, tree view 0x14992A).
#pragma once

#include "IDTypes.h"

class IDocument;

constexpr WidgetID kRVPanelWidgetID{0x149929};
constexpr WidgetID kRVTreeViewWidgetID{0x14992A};

// Rebuilds the review tree's data model (RVDataModel) from the document's linked page items (a
// null document empties it), under the wait cursor; nothing when the review panel, its tree or
// the tree's model is not found.
void RefreshReviewTree(IDocument* document);
