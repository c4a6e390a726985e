/*
 * Resolves server ids to pages and page items through their "QuorvaneID" tag, then locks, clears,
 * deletes or collects what it finds. Two local walks over an item tree drive the operations on
 * children: one visits direct children, the other descends until it meets page nodes. Page
 * operations without a document argument look the page up with FindPageItemByServerId, which also
 * brings it into view; those given a document use FindLinkedPage and leave the view alone. Failed
 * child reads gather in an UnreadChildren that the caller can hand to AlertChildrenNotRead once
 * the walk is over.
 */
#include "document_sync/LinkedPages.h"

#include <functional>
#include <set>

#include "CAlert.h"
#include "CmdUtils.h"
#include "HostIds.h"
#include "ICommand.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "InterfacePtr.h"
#include "UIDList.h"
#include "document_helpers/PageItemTags.h"
#include "plugin_frame/FolionetID.h"
#include "item_trees/PageItemCollections.h"
#include "server_alerts/CallAlerts.h"
#include "item_trees/TreeQueries.h"
#include "document_helpers/StringHelpers.h"
#include "ISpread.h"
#include "document_helpers/PageItemTags.h"

namespace {

// Calls visit with the id of every child of the item's node that has one, in tree order. A read of
// the children that failed, now or before, visits none and is noted in unread (when given).
void ForEachChildId(const PMString& itemId, ItemTree tree,
                    const std::function<void(const PMString&)>& visit, UnreadChildren* unread = nullptr) {
  const ServiceResult<int32> counted = CountNodeChildren(itemId, tree);
  // A failed count is kept apart from a count of 0: both visit nothing, but only the failure
  // leaves a name and an outcome in unread.
  if (counted.Failed()) {
    if (unread) {
      unread->reads.Note(counted.Outcome());
      unread->names.push_back(GetNodeShownName(itemId, tree));
    }
    return;
  }
  // The count is taken once and children are then fetched by index, so visit must not add or
  // remove children of this node.
  const int32 count = *counted;
  for (int32 i = 0; i < count; ++i) {
    const PMString child = GetNthChildId(itemId, i, tree);
    if (!child.IsEmpty()) visit(child);
  }
}

// Calls visit with the id of every page node below the item's node, depth first in tree order;
// the walk does not go below a page.
void ForEachPageNodeUnder(const PMString& itemId, ItemTree tree,
                          const std::function<void(const PMString&)>& visit, UnreadChildren* unread = nullptr) {
  // With a page P and a folder holding page Q below the node, visit gets P, then Q. The starting
  // node itself is not tested, so starting on a page does not visit that page. One unread serves
  // all levels: a branch that fails is noted there and its siblings are still walked.
  ForEachChildId(
      itemId, tree,
      [&](const PMString& child) {
        if (GetNodeItemKind(child, tree) == ItemKind::kPage)
          visit(child);
        else
          ForEachPageNodeUnder(child, tree, visit, unread);
      },
      unread);
}

// Deletes every page item on the page (groups by their members); nothing for kInvalidUID.
void ClearItemsOnPage(const UIDRef& document, UID page) {
  // Callers pass the result of their lookup straight in, so an id without a linked page ends here.
  if (page == kInvalidUID) return;
  const UIDList items = CollectPageItemsOnPageFlattened(page, document);
  if (!items.IsEmpty()) DeletePageItems(items);
}

// Processes the host's delete-page command on the page, its flag cleared.
void DeletePage(IDocument* document, UID page) {
  InterfacePtr<ICommand> erase(CmdUtils::CreateCommand(kDeletePageCmdBoss));
  if (!erase) return;
  InterfacePtr<IBoolData> flag(erase, kBoolDataIID);
  if (flag) flag->Set(kFalse);
  // The UID is joined to this document's database, so it must come from the same document; in
  // another one the same number can name a different object.
  erase->SetItemList(UIDList(UIDRef(::GetDataBase(document), page)));
  CmdUtils::ProcessCommand(erase);
}

}  // namespace

int16 SetLinkedPageLockState(const PMString& itemId, int16 lockFlag, PMReal opacity) {
  IDocument* document = GetFrontDocument();
  if (!document) {
    CAlert::WarningAlert(PMString(kFolionetStringPrefix "kOpenMasterFirstStringKey"));
    return 0;
  }
  // The lookup is made for its effect on the view as well as its answer; the overload called next
  // finds the page again by its tag.
  if (FindPageItemByServerId(itemId) == kInvalidUID) return 0;  // shows the page in the front view
  return SetLinkedPageLockState(::GetUIDRef(document), itemId, lockFlag, opacity);
}

int16 SetLinkedPageLockState(const UIDRef& document, const PMString& itemId, int16 lockFlag, PMReal opacity) {
  const UID page = FindLinkedPage(document, itemId);
  if (page == kInvalidUID) return 0;
  const UIDList items = CollectPageItemsOnPageFlattened(page, document);
  int16 result = 0;
  // Each pass overwrites result, so answers of 1, 1 and 0 give 0. The cast keeps the low eight
  // bits of lockFlag: 256 would arrive as 0.
  for (int32 i = 0; i < items.Length(); ++i)
    result = SetPageItemLocks(items.GetRef(i), static_cast<uint8>(lockFlag), 1, opacity);
  return result;
}

void ClearPageItemsOfPage(const PMString& itemId) {
  IDocument* document = GetFrontDocument();
  if (!document) return;
  ClearItemsOnPage(::GetUIDRef(document), FindPageItemByServerId(itemId));
}

void ClearPageItemsOfPage(const UIDRef& document, const PMString& itemId) {
  ClearItemsOnPage(document, FindLinkedPage(document, itemId));
}

void ClearPagesUnderItem(const PMString& itemId, ItemTree tree) {
  ForEachPageNodeUnder(itemId, tree, [](const PMString& page) { ClearPageItemsOfPage(page); });
}

void ClearPagesUnderItem(const UIDRef& document, const PMString& itemId, ItemTree tree) {
  ForEachPageNodeUnder(itemId, tree,
                       [&](const PMString& page) { ClearPageItemsOfPage(document, page); });
}

UIDList PageItemsOfLinkedPage(const UIDRef& document, const PMString& itemId) {
  const UID page = FindLinkedPage(document, itemId);
  // Even the empty list carries the document's database, as the filled one does.
  return page == kInvalidUID ? UIDList(document.GetDataBase()) : CollectPageItemsOnPageFlattened(page, document);
}

UIDList PageItemsOfPagesUnderItem(const UIDRef& document, const PMString& itemId, ItemTree tree,
                                  UnreadChildren* unread) {
  UIDList items(document.GetDataBase());
  std::set<uint32> taken;  // two nodes can name one linked page
  ForEachPageNodeUnder(
      itemId, tree,
      [&](const PMString& page) {
        const UIDList onPage = PageItemsOfLinkedPage(document, page);
        // insert reports true only for a UID not yet taken: items 10 and 11 met again through a
        // second node are not appended twice, and the order of first meeting stays.
        for (int32 i = 0; i < onPage.Length(); ++i)
          if (taken.insert(onPage[i].Get()).second) items.Append(onPage[i]);
      },
      unread);
  return items;
}

void AlertChildrenNotRead(const char* key, const UnreadChildren& unread) {
  // The walk notes a name and a read together, so a list with names also has a latest failure to
  // report.
  if (!unread.Any()) return;
  CAlert::ErrorAlert(KeyTextWithParameters(key, {CallFailureReason(unread.reads.Latest())}, unread.names));
  FollowSessionEnded(unread.reads.Latest());
}

ServerIdList ChildIdsOf(const PMString& itemId, ItemTree tree, UnreadChildren* unread) {
  ServerIdList ids;
  ForEachChildId(itemId, tree, [&ids](const PMString& child) { ids.push_back(child); }, unread);
  return ids;
}

UID FindLinkedPage(const UIDRef& document, const PMString& itemId) {
  InterfacePtr<IPageList> pages(document, kPageListIID);
  // An empty id is turned away first, since it could otherwise equal the tag of a page that
  // carries none.
  if (!pages || itemId.IsEmpty()) return kInvalidUID;
  for (int32 i = 0; i < pages->GetPageCount(); ++i) {
    const UID page = pages->GetNthPageUID(i);
    if (GetPageItemTag(UIDRef(document.GetDataBase(), page), PMString("QuorvaneID")) == itemId) return page;
  }
  return kInvalidUID;
}

UIDList FindLinkedPageItems(const UIDRef& document, const PMString& itemId) {
  ServerIdList ids;
  ids.push_back(itemId);
  return FilterPageItemsByServerIds(CollectDocumentPageItems(document, kTrue), ids);
}

std::map<PMString, UIDList> FindLinkedPageItemsOfIds(const UIDRef& document, const ServerIdList& ids) {
  std::map<PMString, UIDList> linked;
  ServerIdList matchedIds;
  const UIDList matched = MatchPageItemsByServerIds(CollectDocumentPageItems(document, kTrue), ids, &matchedIds);
  // matchedIds runs parallel to matched, entry i being the id that item i is linked to.
  // try_emplace makes a list at the first item of an id and returns the existing one after that:
  // items linked to A, B, A give A two items and B one.
  for (int32 i = 0; i < matched.Length(); ++i)
    linked.try_emplace(matchedIds[i], matched.GetDataBase()).first->second.Append(matched[i]);
  return linked;
}

void DeletePageByUid(UID page) {
  IDocument* document = GetFrontDocument();
  if (document) DeletePage(document, page);
}

void DeleteChildLinkedPages(const PMString& itemId, ItemTree tree) {
  // The page is looked up afresh for each child and held by UID, so no page position has to
  // survive the deletion before it.
  ForEachChildId(itemId, tree, [](const PMString& child) {
    const UID page = FindPageItemByServerId(child);
    IDocument* document = GetFrontDocument();
    if (page != kInvalidUID && document) DeletePage(document, page);
  });
}

void DeleteLinkedPageItems(const PMString& itemId) {
  IDocument* document = GetFrontDocument();
  if (document) DeleteLinkedPageItems(::GetUIDRef(document), itemId);
}

void DeleteLinkedPageItems(const UIDRef& document, const PMString& itemId) {
  DeletePageItems(FindLinkedPageItems(document, itemId));
}

void DeleteAllChildLinkedPageItems(const PMString& itemId, ItemTree tree) {
  // Each child collects the document's items anew, so no list outlives the deletions made for an
  // earlier child.
  ForEachChildId(itemId, tree, [](const PMString& child) { DeleteLinkedPageItems(child); });
}

UIDList FindChildLinkedPageItems(const PMString& itemId, ItemTree tree, UnreadChildren* unread) {
  IDocument* document = GetFrontDocument();
  // Checked before the children are read, so without a document nothing is added to unread.
  if (!document) {
    CAlert::WarningAlert(PMString(kFolionetStringPrefix "kOpenMasterFirstStringKey"));
    return UIDList();
  }
  // kFalse leaves out hidden layers, where FindLinkedPageItems passes kTrue: a linked item on a
  // hidden layer is missing here, yet DeleteAllChildLinkedPageItems would delete it.
  return FilterPageItemsByServerIds(CollectDocumentPageItems(::GetUIDRef(document), kFalse),
                                    ChildIdsOf(itemId, tree, unread));
}
