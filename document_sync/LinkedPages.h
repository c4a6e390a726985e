// Linked pages and linked page items of the front document. A page is linked to a server item when
// its "QuorvaneID" tag equals the item's id; the first such page in the document's page order is
// the item's linked page. A page item is linked when its own "QuorvaneID" tag equals the id.
//
// The clear and delete operations do nothing and say nothing without a front document or without
// a linked page. The child walks take the children of an item's node in an item tree and skip
// children whose id is empty.
#pragma once

#include <map>
#include <vector>

#include "IDTypes.h"
#include "PMReal.h"
#include "PMString.h"
#include "UIDList.h"
#include "UIDRef.h"
#include "item_trees/ItemTrees.h"
#include "item_trees/PageItemCollections.h"
#include "service_client/ServiceResult.h"

// The nodes whose children a walk could not read (the read failed now, or failed before and was
// not reset since): their shown names and the failed reads. The walk takes such a node for one
// whose children are not known, never for one without children.
struct UnreadChildren {
  std::vector<PMString> names;
  CallFailures reads;
  bool Any() const { return !names.empty(); }
};
// The error of the key (its "^1" the reason of the latest failed read) followed by the names of
// the nodes whose children could not be read; after a read refused for want of a session, the
// session-ended action follows.
void AlertChildrenNotRead(const char* key, const UnreadChildren& unread);
// The ids of the children of the item's node, in tree order, empty ids skipped; none when their
// read failed, which is noted in unread (when given).
ServerIdList ChildIdsOf(const PMString& itemId, ItemTree tree, UnreadChildren* unread);

// Sets both lock flags and the opacity (percent) of every page item on the item's linked page,
// groups replaced by their members, and the locks of each text frame's story. The answer is that of
// the last item handled (true when it was a text frame whose story was reached); 0 when no item
// was handled. Without a front document the warning "kOpenMasterFirstStringKey" is shown.
int16 SetLinkedPageLockState(const PMString& itemId, int16 lockFlag, PMReal opacity);

// Deletes every page item on the item's linked page (groups by their members); the page stays.
void ClearPageItemsOfPage(const PMString& itemId);
// ClearPageItemsOfPage for every page node below the item's node, depth first in tree order.
void ClearPagesUnderItem(const PMString& itemId, ItemTree tree);

// Deletes that page of the front document.
void DeletePageByUid(UID page);
// Deletes the linked page of every child of the item's node.
void DeleteChildLinkedPages(const PMString& itemId, ItemTree tree);

// Deletes every page item of the front document (all layers, groups by their members) that is
// linked to the id.
void DeleteLinkedPageItems(const PMString& itemId);
// DeleteLinkedPageItems for every child of the item's node.
void DeleteAllChildLinkedPageItems(const PMString& itemId, ItemTree tree);
// The front document's page items (spreads and master spreads, visible layers, groups as their
// members, in collection order) whose "QuorvaneID" equals the id of one of the children of the
// item's node in the tree (children without an id are skipped). Without a front document
// the warning "kOpenMasterFirstStringKey" is shown and the list is empty. A node whose children
// could not be read is noted in unread (when given).
UIDList FindChildLinkedPageItems(const PMString& itemId, ItemTree tree, UnreadChildren* unread = nullptr);

// The same on a given document, whether or not it is in front; the view is not scrolled.
int16 SetLinkedPageLockState(const UIDRef& document, const PMString& itemId, int16 lockFlag, PMReal opacity);
// The first page of the document, in page order, linked to the id; kInvalidUID when none.
UID FindLinkedPage(const UIDRef& document, const PMString& itemId);
// The page items of the document (all layers, groups by their members) linked to the id.
UIDList FindLinkedPageItems(const UIDRef& document, const PMString& itemId);
// The same for each of the ids, from one reading of the document's items: an id no item is linked
// to has no entry.
std::map<PMString, UIDList> FindLinkedPageItemsOfIds(const UIDRef& document, const ServerIdList& ids);
void ClearPageItemsOfPage(const UIDRef& document, const PMString& itemId);
void ClearPagesUnderItem(const UIDRef& document, const PMString& itemId, ItemTree tree);
// What those two clear, without clearing it: the page items on the item's linked page, and on the
// linked page of every page node below the item's node (groups by their members, each once). A
// node below the item whose children could not be read is noted in unread (when given): the pages
// under it are not known.
UIDList PageItemsOfLinkedPage(const UIDRef& document, const PMString& itemId);
UIDList PageItemsOfPagesUnderItem(const UIDRef& document, const PMString& itemId, ItemTree tree,
                                  UnreadChildren* unread = nullptr);
void DeleteLinkedPageItems(const UIDRef& document, const PMString& itemId);
