// The review tree: the front document's page items that are linked to a field of a server content
// item, shown in the review panel (ReviewPanel, its tree view ReviewTree), with the panel's
// select-frame button (ReviewSelectFrameButton) and update button (ReviewUpdateButton).
#pragma once

#include "IDTypes.h"
#include "K2Vector.h"
#include "PMString.h"
#include "item_trees/TreeQueries.h"
#include "panels/TreeViews.h"
#include "plugin_frame/FolionetID.h"

class IDataBase;
class IDocument;
class IProjectTVDataModel;
class ProjectTVDataNode;

// The review panel's tree view with its data model (an RVDataModel), manager and controller; each
// null when the panel, the tree view or the interface is missing.
struct ReviewTreeView : PanelTreeView {
  ReviewTreeView();
};

// The review tree's data model, with a reference; null when the panel or the tree is missing.
IProjectTVDataModel* QueryReviewTreeDataModel();
// The review tree's node of the id, owned by its model (an RVDataNode once the tree was built);
// null when it is not loaded.
const ProjectTVDataNode* FindReviewTreeNode(const PMString& itemId);
// The item id of the review tree's first selected node; "" when nothing is selected.
PMString GetSelectedReviewNodeId();
// The review model's IsEmpty; false when the tree or its controller is missing.
bool16 IsReviewTreeEmpty();

// Rebuilds the review tree's data model (RVDataModel) from the document's linked page items (a
// null document empties it), has the tree view show it from its new root and updates the update
// button, under the wait cursor; nothing when the review panel, its tree or the tree's model,
// manager or controller is not found. The changes noted for UpdateReviewTree are used up.
void RefreshReviewTree(IDocument* document);

// Brings the review tree up to date with the document after the changes noted since it was last
// refreshed (below): updates in place only the nodes of the noted page items
// (RVDataModel::Update) when the tree shows that document, its document observer has watched it
// since and nothing unknown was noted; otherwise rebuilds it as RefreshReviewTree does. Then, as
// RefreshReviewTree, the tree view shows it from its root and the update button is updated.
// Either way the notes are used up.
void UpdateReviewTree(IDocument* document);

// Notes objects of a document (page items, or objects inside them) that changed: added, changed
// or deleted. The next UpdateReviewTree reads them again.
void NoteReviewTreeChanges(IDataBase* database, const K2Vector<UID>& objects);
// Notes a change that no note names (a document's observer was detached): the next
// UpdateReviewTree rebuilds.
void NoteReviewTreeUnknownChange();
// True when an unknown change was noted since the tree was last refreshed: the next
// UpdateReviewTree rebuilds, and objects noted until then are not read.
bool ReviewTreeRebuildsNext();

// Enables the update button by the review tree's selected node: disabled without a selection,
// by the node's page-item type (EnableReviewButton) when the node is a review node, unchanged
// otherwise.
void UpdateReviewButtons();

// Enables the update button while a user is logged in ("Username" set) and the type is not empty
// (a group node's "Content" or a frame's kind); disables it otherwise.
void EnableReviewButton(PMString pageItemType);
