// Page-item collections, selection and tag queries over the host's document model. Every function
// is stateless and runs on the host's user-interface thread; a missing interface or object gives
// the empty or invalid answer (empty list, kInvalidUID, invalid UIDRef, false).
//
// Collection order of a document: its ordinary spreads, then its master spreads; within a spread
// its spread layers and within a layer its items, in hierarchy order; groups replaced by their
// leaves. Unless all layers are asked for, only the layers whose document layer is visible are
// taken: items on hidden layers are left out.
#pragma once

#include <functional>
#include <set>

#include "IDFile.h"
#include "IDTypes.h"
#include "K2Vector.h"
#include "PMReal.h"
#include "PMString.h"
#include "UIDList.h"
#include "item_trees/ItemTrees.h"
#include "item_trees/PageItemRecord.h"

class IDocument;
class ILayoutControlData;

// Lists of server ids are searched linearly, first match, with exact comparison.
using ServerIdList = K2Vector<PMString>;

// Server ids asked after by value, with exact comparison: where a loop over a page's items asks of
// each whether a list holds its id, or keeps each id once, the list's ids go in here first, so
// that the loop costs n log n and not n times the list's length.
class ServerIdLookup {
 public:
  ServerIdLookup() = default;
  explicit ServerIdLookup(const ServerIdList& ids) : fIds(ids.begin(), ids.end()) {}
  bool Has(const PMString& id) const { return fIds.count(id) != 0; }
  // Adds the id; true when it was not there before.
  bool Add(const PMString& id) { return fIds.insert(id).second; }

 private:
  std::set<PMString> fIds;
};

// ---- Collections -------------------------------------------------------------------------------
UIDList CollectDocumentPageItems(const UIDRef& document, bool16 allLayers);
// The items on one page (only the document's database is used); groups replaced by their leaves
// when flatten is set.
UIDList CollectPageItemsOnPage(UID page, const UIDRef& document, bool16 flatten);
// The same into items (emptied first), telling a page that cannot be read (no database, an
// invalid page, a page without hierarchy or spread) from a page without items: false only for the
// first.
bool16 ReadPageItemsOnPage(UID page, const UIDRef& document, bool16 flatten, UIDList* items);
UIDList CollectPageItemsOnPageFlattened(UID page, const UIDRef& document);
// The leaves of a group, through nested groups; empty for an item that is no group.
UIDList FlattenGroup(const UIDRef& item);

// ---- Tag filters (a new list on the input's database; an item without tags is never kept) ------
// The items whose "FlowName" is not empty and equals the name.
UIDList FilterPageItemsByFlowName(const UIDList& items, const PMString& flowName);
// The items whose "QuorvaneID" is empty.
UIDList FilterUntaggedPageItems(const UIDList& items);
// The items whose "QuorvaneID" is not empty.
UIDList FilterTaggedPageItems(const UIDList& items);
// The items whose "QuorvaneID" is not empty and one of the ids.
UIDList FilterPageItemsByServerIds(const UIDList& items, const ServerIdList& ids);
// As FilterPageItemsByServerIds; each kept item's id is also appended to matchedIds when given.
UIDList MatchPageItemsByServerIds(const UIDList& items, const ServerIdList& ids, ServerIdList* matchedIds = nullptr);
// The non-empty "QuorvaneID" values of the document's pages, in page order.
ServerIdList ListDocumentServerIds(IDocument* document);

// ---- Pages and the layout view -----------------------------------------------------------------
// The document of the session's active context; null without one. No reference is added.
IDocument* GetFrontDocument();
// The first page of the front document whose "QuorvaneID" equals the id, shown in the front
// layout view; kInvalidUID when none, for an empty id or without a front document. Finds pages,
// not frames.
UID FindPageItemByServerId(const PMString& serverId);
// Shows the page in the front layout view (nothing for kInvalidUID or without a layout view).
void ShowPageInFrontView(const UIDRef& document, UID page);
// The current page of the front layout view; kInvalidUID without one.
UID GetFrontLayoutPageUID();
// The layout control data of the front layout view, with a reference; null without one.
ILayoutControlData* QueryFrontLayoutControlData();

// ---- Selection ---------------------------------------------------------------------------------
// The layout selection as the plug-in's selection suite reports it.
UIDList GetSelectedPageItems();
// Deselects everything in the front document.
void DeselectAll();
// Deselects everything and selects the items; scrolls them into view when scroll is non-zero.
void SelectPageItems(const UIDList& items, bool16 scroll);
// Deselects everything and selects the front document's items tagged with one of the ids
// (collection order, visible layers); scrolls them into view when scroll is 1. No ids: only
// deselects.
void SelectPageItemsByServerIds(const ServerIdList* ids, int16 scroll);
// Selects the items tagged with the id, without scrolling; the item when exactly one is
// selected, else an invalid UIDRef.
UIDRef SelectPageItemByServerId(const PMString& serverId);
// Selects the item tagged with the id and takes its text frame out of its thread when it can.
void RevealPageItemByServerId(const PMString& serverId);

// ---- Frames --------------------------------------------------------------------------------------
// Deletes the story text of a text frame item (the whole story, also the text in other frames of
// its thread), all but the final character. True when nothing was to delete or the delete command
// succeeded.
bool16 ClearFrameStory(const UIDRef& frame);
// True when the story of a text frame item refuses new text (its insert lock is set, as on a page
// the user does not hold checked out); false for an unlocked story or an item without one.
bool16 IsFrameStoryInsertLocked(const UIDRef& frame);
// Points every link of the frame's graphic at the file: a link to that file that is in order is
// updated in place, any other is relinked. True when at least one link was updated or relinked
// and none of them failed.
bool16 RelinkFrameGraphic(const UIDRef& frame, const IDFile& file);
// Sets both lock flags of the item to lockState and, when applyOpacity is 1, its opacity. A text
// frame item's story gets the same locks; the answer is true only then.
bool16 SetPageItemLocks(const UIDRef& item, uint8 lockState, int16 applyOpacity, PMReal opacity);
// Deletes the items one by one, each with its own run of one delete command.
void DeletePageItems(const UIDList& items);

// ---- Records and trees -----------------------------------------------------------------------
// The review tree's records: the page items of the document's ordinary spreads, page by page,
// groups flattened, whose field name and item reference id are both set. Empty for a null
// document or one without tags.
K2Vector<PageItemRecord> CollectLinkedItemRecords(IDocument* document);
PMString GetRecordFieldName(const ItemDataRecord& record);
PMString GetRecordItemReferenceID(const ItemDataRecord& record);

// Walks up an item tree from the node to the nearest node of the kind (the node itself first).
// The walk ends at a node whose kind is empty (not loaded, above the root), which is answered;
// on a tree that leads back to a node already passed it ends with the empty text.
PMString FindAncestorOfKind(PMString nodeId, const PMString& kind, ItemTree tree);
// The walk of FindAncestorOfKind over any tree, given the kind and the parent of a node.
using NodeQuery = std::function<PMString(const PMString& nodeId)>;
PMString WalkToAncestorOfKind(PMString nodeId, const PMString& kind, const NodeQuery& kindOf, const NodeQuery& parentOf);
// Index of the first equal string, -1 when absent.
int32 FindStringIndex(const ServerIdList& ids, const PMString& text);
