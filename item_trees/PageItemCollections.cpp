/*
 * Gathers page items from a document, narrows them by their tag values, and selects, locks,
 * relinks or deletes them through the host's commands and suites. A collection is a UIDList tied
 * to one database; the filters copy what they keep into a new list, and SelectPageItemsByServerIds
 * runs the whole path from collecting through filtering to selecting. Nothing but the two constant
 * tag keys outlasts a call: the front document and its view are asked of the session each time.
 * The ancestor walk at the end works on node ids and two queries instead of page items.
 */
#include "item_trees/PageItemCollections.h"

#include <set>
#include <utility>
#include <vector>

#include "CmdUtils.h"
#include "HostIds.h"
#include "ICommand.h"
#include "IControlView.h"
#include "IDataBase.h"
#include "IDocument.h"
#include "IDocumentCommands.h"
#include "IHierarchy.h"
#include "ILayer.h"
#include "ILink.h"
#include "IPageItem.h"
#include "ISelection.h"
#include "ISession.h"
#include "ISpread.h"
#include "ITextModel.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "document_helpers/DocumentHelpers.h"
#include "document_helpers/PageItemOpacity.h"
#include "item_trees/TreeQueries.h"
#include "plugin_frame/FolionetID.h"

namespace {

// Both keys are built once, so the loops that read a tag from item after item do not construct the
// key string again each time.
const PMString kServerIdKey(kServerIdTagKey);
const PMString kFlowNameKey("FlowName");

// Without the type utility nothing counts as a group, and AppendFlattened then keeps a group as
// one single item.
bool IsGroup(const UIDRef& item, IPageItemTypeUtils* typeUtils) {
  return typeUtils && typeUtils->IsGroup(item);
}

// Appends the item, or the leaves of a group, to the list.
void AppendFlattened(UIDList& list, const UIDRef& item, IPageItemTypeUtils* typeUtils) {
  if (IsGroup(item, typeUtils)) {
    // FlattenGroup has already gone down through nested groups, so its leaves are appended without
    // another test. A group without leaves adds nothing, not even itself.
    const UIDList leaves = FlattenGroup(item);
    for (int32 i = 0; i < leaves.Length(); ++i) list.Append(leaves[i]);
  } else {
    list.Append(item.GetUID());
  }
}

// Whether the spread layer's document layer is visible. The answers of the document layers met
// are kept in seen: the spread layers of one document layer, one on each spread, ask it once.
bool LayerPasses(const UIDRef& spreadLayer, std::vector<std::pair<UID, bool>>& seen) {
  // A spread layer that lacks the interface is left out and not remembered, since no document
  // layer UID is known for it.
  InterfacePtr<ISpreadLayer> layer(spreadLayer, kSpreadLayerIID);
  if (!layer) return false;
  const UID documentLayerUID = layer->GetDocLayerUID();
  // A linear search is enough because the list holds one entry for each document layer met. With 3
  // document layers on 10 spreads, up to 30 spread layers are tested but visibility is asked at
  // most 3 times.
  for (const auto& [uid, visible] : seen)
    if (uid == documentLayerUID) return visible;
  InterfacePtr<IDocumentLayer> documentLayer(layer->QueryDocLayer());
  const bool visible = documentLayer && documentLayer->IsVisible();
  // A document layer that could not be had is stored as not visible, so it is not queried again
  // either. The answers hold for one collection only; keeping the list longer would miss a layer
  // shown or hidden in between.
  seen.emplace_back(documentLayerUID, visible);
  return visible;
}

// A spread layer with no items adds nothing whatever its layer, so its layer is asked only when it
// has items.
void CollectSpreadItems(UIDList& list, const UIDRef& spread, bool16 allLayers, IPageItemTypeUtils* typeUtils,
                        std::vector<std::pair<UID, bool>>& seen) {
  InterfacePtr<IHierarchy> spreadHierarchy(spread, kHierarchyIID);
  if (!spreadHierarchy) return;
  IDataBase* db = spread.GetDataBase();
  // Collecting changes no hierarchy: each count is read once.
  const int32 layers = spreadHierarchy->GetChildCount();
  for (int32 l = 0; l < layers; ++l) {
    const UIDRef spreadLayer(db, spreadHierarchy->GetChildUID(l));
    InterfacePtr<IHierarchy> layerHierarchy(spreadLayer, kHierarchyIID);
    // A spread layer without a hierarchy counts as having no items and is skipped by the next
    // test, which also keeps the null pointer out of the loop below.
    const int32 items = layerHierarchy ? layerHierarchy->GetChildCount() : 0;
    // With allLayers set, the visibility test is never reached and seen stays as it was.
    if (items == 0 || (!allLayers && !LayerPasses(spreadLayer, seen))) continue;
    for (int32 i = 0; i < items; ++i)
      AppendFlattened(list, UIDRef(db, layerHierarchy->GetChildUID(i)), typeUtils);
  }
}

// The tag store's value of the key; false when the object has no tag store.
bool ReadTag(const UIDRef& object, const PMString& key, PMString& value) {
  // True says only that a tag store was there; the value may still be empty, and callers test that
  // themselves. On false the value is left untouched.
  InterfacePtr<ITagStore> tags(object, kTagStoreIID);
  if (!tags) return false;
  value = tags->GetTag(key);
  return true;
}

// The manager comes from a Get call and carries no reference to release, unlike the Query result,
// which the InterfacePtr releases.
void DeselectEverything() {
  InterfacePtr<ISelectionUtils> selectionUtils(UtilsBoss::QueryUtils<ISelectionUtils>());
  if (!selectionUtils) return;
  if (ISelectionManager* manager = selectionUtils->GetActiveSelection()) manager->DeselectAll();
}

// The items replace the current selection. Without the selection utility or the layout suite
// nothing happens and the caller is not told.
void SelectWithLayoutSuite(const UIDList& items, int32 scrollMode) {
  InterfacePtr<ISelectionUtils> selectionUtils(UtilsBoss::QueryUtils<ISelectionUtils>());
  if (!selectionUtils) return;
  InterfacePtr<ILayoutSelectionSuite> layoutSuite(
      static_cast<ILayoutSelectionSuite*>(selectionUtils->QuerySuite(kLayoutSelectionSuiteIID)));
  if (layoutSuite) layoutSuite->SelectPageItems(items, ILayoutSelectionSuite::kReplace, scrollMode);
}

// The story of the text frame item's first child, with its text frame; false when missing.
bool StoryOfFrameItem(const UIDRef& frame, UIDRef& story) {
  // Goes from the frame item to its first child, from there to the text frame column, and from
  // that to the UID of the text model. Only the first child is looked at, so a frame holding a
  // graphic ends here with false. The story is written only on success.
  InterfacePtr<IHierarchy> hierarchy(frame, kHierarchyIID);
  if (!hierarchy || hierarchy->GetChildCount() < 1) return false;
  InterfacePtr<ITextFrameColumn> textFrame(UIDRef(frame.GetDataBase(), hierarchy->GetChildUID(0)), kTextFrameColumnIID);
  if (!textFrame || textFrame->GetTextModelUID() == kInvalidUID) return false;
  story = UIDRef(frame.GetDataBase(), textFrame->GetTextModelUID());
  return true;
}

}  // namespace

// ---- Collections -------------------------------------------------------------------------------

UIDList CollectDocumentPageItems(const UIDRef& document, bool16 allLayers) {
  IDataBase* db = document.GetDataBase();
  UIDList result(db);
  if (!db) return result;
  InterfacePtr<IPageItemTypeUtils> typeUtils(UtilsBoss::QueryUtils<IPageItemTypeUtils>());
  std::vector<std::pair<UID, bool>> seen;  // document layers and whether each is visible
  InterfacePtr<ISpreadList> spreads(document, kSpreadListIID);
  // One list of layer answers serves the ordinary and the master spreads, so a document layer met
  // on both is still asked once. If either spread list is missing, only its part is left out.
  if (spreads)
    for (int32 s = 0; s < spreads->GetSpreadCount(); ++s)
      CollectSpreadItems(result, UIDRef(db, spreads->GetNthSpreadUID(s)), allLayers, typeUtils, seen);
  InterfacePtr<IMasterSpreadList> masters(document, kMasterSpreadListIID);
  if (masters)
    for (int32 s = 0; s < masters->GetMasterSpreadCount(); ++s)
      CollectSpreadItems(result, UIDRef(db, masters->GetNthMasterSpreadUID(s)), allLayers, typeUtils, seen);
  return result;
}

UIDList CollectPageItemsOnPage(UID page, const UIDRef& document, bool16 flatten) {
  UIDList result(document.GetDataBase());
  // The answer is dropped here, so a page that cannot be read and a page without items both give
  // an empty list. Call ReadPageItemsOnPage where the difference matters.
  ReadPageItemsOnPage(page, document, flatten, &result);
  return result;
}

bool16 ReadPageItemsOnPage(UID page, const UIDRef& document, bool16 flatten, UIDList* items) {
  IDataBase* db = document.GetDataBase();
  *items = UIDList(db);
  // The caller's list has been emptied before this first exit, so no failure leaves items of an
  // earlier call in it.
  if (!db || page == kInvalidUID) return kFalse;
  InterfacePtr<IHierarchy> pageHierarchy(db, page, kHierarchyIID);
  if (!pageHierarchy) return kFalse;
  InterfacePtr<ISpread> spread(db, pageHierarchy->GetSpreadUID(), kSpreadIID);
  if (!spread) return kFalse;
  // The spread hands out items by the page's position on it, not by UID. A negative position means
  // the spread does not hold the page.
  const int32 index = spread->GetPageIndex(page);
  if (index < 0) return kFalse;
  // The raw items go into a list of their own, because a group among them may turn into several
  // entries, or none, on the way to the result.
  UIDList found(db);
  spread->GetItemsOnPage(index, &found, 0, 0, 1);
  InterfacePtr<IPageItemTypeUtils> typeUtils(UtilsBoss::QueryUtils<IPageItemTypeUtils>());
  for (int32 i = 0; i < found.Length(); ++i) {
    if (flatten)
      AppendFlattened(*items, found.GetRef(i), typeUtils);
    else
      items->Append(found[i]);
  }
  return kTrue;
}

UIDList CollectPageItemsOnPageFlattened(UID page, const UIDRef& document) {
  return CollectPageItemsOnPage(page, document, kTrue);
}

// Works depth first and keeps the hierarchy order: a group of A, a nested group of B and C, and
// then D gives A, B, C, D. The groups themselves never appear in the result.
UIDList FlattenGroup(const UIDRef& item) {
  IDataBase* db = item.GetDataBase();
  UIDList result(db);
  // An item that is no group gives an empty list, not a list of itself; AppendFlattened therefore
  // tests for a group before calling.
  if (!db || db->GetClass(item.GetUID()) != kGroupItemBoss) return result;
  InterfacePtr<IHierarchy> hierarchy(item, kHierarchyIID);
  if (!hierarchy) return result;
  for (int32 i = 0; i < hierarchy->GetChildCount(); ++i) {
    const UIDRef child(db, hierarchy->GetChildUID(i));
    if (db->GetClass(child.GetUID()) == kGroupItemBoss) {
      const UIDList leaves = FlattenGroup(child);
      for (int32 j = 0; j < leaves.Length(); ++j) result.Append(leaves[j]);
    } else {
      result.Append(child.GetUID());
    }
  }
  return result;
}

// ---- Tag filters -------------------------------------------------------------------------------

UIDList FilterPageItemsByFlowName(const UIDList& items, const PMString& flowName) {
  UIDList result(items.GetDataBase());
  for (int32 i = 0; i < items.Length(); ++i) {
    PMString value;
    // The test for an empty value matters when flowName is empty too: without it, every item with
    // a tag store but no flow name would match.
    if (ReadTag(items.GetRef(i), kFlowNameKey, value) && !value.IsEmpty() && value == flowName) result.Append(items[i]);
  }
  return result;
}

UIDList FilterUntaggedPageItems(const UIDList& items) {
  UIDList result(items.GetDataBase());
  for (int32 i = 0; i < items.Length(); ++i) {
    PMString value;
    // ReadTag has to succeed first, so an item without a tag store is not reported as untagged.
    // Such an item is in neither this result nor that of FilterTaggedPageItems.
    if (ReadTag(items.GetRef(i), kServerIdKey, value) && value.IsEmpty()) result.Append(items[i]);
  }
  return result;
}

UIDList FilterTaggedPageItems(const UIDList& items) {
  UIDList result(items.GetDataBase());
  for (int32 i = 0; i < items.Length(); ++i) {
    PMString value;
    if (ReadTag(items.GetRef(i), kServerIdKey, value) && !value.IsEmpty()) result.Append(items[i]);
  }
  return result;
}

UIDList FilterPageItemsByServerIds(const UIDList& items, const ServerIdList& ids) {
  return MatchPageItemsByServerIds(items, ids, nullptr);
}

UIDList MatchPageItemsByServerIds(const UIDList& items, const ServerIdList& ids, ServerIdList* matchedIds) {
  UIDList result(items.GetDataBase());
  // The ids are put into a sorted set once, before the loop. Against 500 ids an item then costs
  // about 9 comparisons instead of up to 500.
  const ServerIdLookup wanted(ids);
  for (int32 i = 0; i < items.Length(); ++i) {
    PMString value;
    if (!ReadTag(items.GetRef(i), kServerIdKey, value) || value.IsEmpty() || !wanted.Has(value)) continue;
    result.Append(items[i]);
    // Ids are appended in step with the kept items, so entry k belongs to item k if the caller
    // passed an empty list; the list is not cleared here. Two items with the same id add it twice.
    if (matchedIds) matchedIds->push_back(value);
  }
  return result;
}

ServerIdList ListDocumentServerIds(IDocument* document) {
  ServerIdList ids;
  if (!document) return ids;
  InterfacePtr<IPageList> pages(document, kPageListIID);
  if (!pages) return ids;
  IDataBase* db = ::GetDataBase(document);
  for (int32 i = 0; i < pages->GetPageCount(); ++i) {
    PMString value;
    // Pages without an id are skipped, so a position in the list is not a page index: pages with
    // the ids A, none and B give A and B, with B at 1 although its page index is 2. Repeated ids
    // are kept.
    if (ReadTag(UIDRef(db, pages->GetNthPageUID(i)), kServerIdKey, value) && !value.IsEmpty()) ids.push_back(value);
  }
  return ids;
}

// ---- Pages and the layout view -----------------------------------------------------------------

ILayoutControlData* QueryFrontLayoutControlData() {
  ISession* session = GetExecutionContextSession();
  IActiveContext* context = session ? session->GetActiveContext() : nullptr;
  IControlView* view = context ? context->GetContextView() : nullptr;
  if (!view) return nullptr;
  // QueryInterface adds a reference that passes to the caller, who must release it; the callers
  // here put it straight into an InterfacePtr.
  return static_cast<ILayoutControlData*>(view->QueryInterface(kLayoutControlDataIID));
}

IDocument* GetFrontDocument() {
  ISession* session = GetExecutionContextSession();
  IActiveContext* context = session ? session->GetActiveContext() : nullptr;
  return context ? context->GetContextDocument() : nullptr;
}

UID FindPageItemByServerId(const PMString& serverId) {
  // An empty id names no server item: it must not match the first page that has no link.
  if (serverId.IsEmpty()) return kInvalidUID;
  IDocument* document = GetFrontDocument();
  if (!document) return kInvalidUID;
  InterfacePtr<IPageList> pages(document, kPageListIID);
  if (!pages) return kInvalidUID;
  IDataBase* db = ::GetDataBase(document);
  for (int32 i = 0; i < pages->GetPageCount(); ++i) {
    const UID page = pages->GetNthPageUID(i);
    PMString value;
    if (!ReadTag(UIDRef(db, page), kServerIdKey, value) || !value.IsEqual(serverId, kTrue)) continue;
    // The search also changes the view: the page is shown before it is returned. Its UID is
    // returned whether or not the showing worked, and later pages with the same id are not
    // reached.
    ShowPageInFrontView(::GetUIDRef(document), page);
    return page;
  }
  return kInvalidUID;
}

void ShowPageInFrontView(const UIDRef& document, UID page) {
  if (page == kInvalidUID) return;
  InterfacePtr<ILayoutControlData> layoutData(QueryFrontLayoutControlData());
  if (!layoutData) return;
  IDataBase* db = document.GetDataBase();
  InterfacePtr<IHierarchy> pageHierarchy(db, page, kHierarchyIID);
  InterfacePtr<ICommand> show(CmdUtils::CreateCommand(kShowPageCmdBoss));
  if (!show) return;
  // The command's item list carries the page's parent in the hierarchy, while the page itself
  // travels in the UID data below.
  UIDList owner(db);
  if (pageHierarchy) owner.Append(pageHierarchy->GetParentUID());
  show->SetItemList(owner);
  if (InterfacePtr<IUIDData> pageData(show, kUIDDataIID); pageData) pageData->Set(db, page);
  if (InterfacePtr<IBoolData> flag(show, kBoolDataIID); flag) flag->Set(kFalse);
  // The layout data stays referenced by the InterfacePtr until the function returns, and so
  // through the processing of the command.
  if (InterfacePtr<ILayoutCmdData> viewData(show, kLayoutCmdDataIID); viewData) viewData->Set(document, layoutData);
  CmdUtils::ProcessCommand(show);
}

UID GetFrontLayoutPageUID() {
  InterfacePtr<ILayoutControlData> layoutData(QueryFrontLayoutControlData());
  return layoutData ? layoutData->GetPage() : kInvalidUID;
}

// ---- Selection ---------------------------------------------------------------------------------

void DeselectAll() {
  if (GetFrontDocument()) DeselectEverything();
}

void SelectPageItems(const UIDList& items, bool16 scroll) {
  if (!GetFrontDocument()) return;
  // Deselecting comes first and does not depend on the layout suite, so the old selection is
  // dropped even when the suite is missing.
  DeselectEverything();
  SelectWithLayoutSuite(items, scroll ? ILayoutSelectionSuite::kScrollIntoView : ILayoutSelectionSuite::kDontScroll);
}

void SelectPageItemsByServerIds(const ServerIdList* ids, int16 scroll) {
  IDocument* document = GetFrontDocument();
  if (!document) return;
  DeselectEverything();
  // This test stands after the deselection, so null ids still clear the selection, as do ids that
  // match nothing.
  if (!ids) return;
  const UIDList matched = FilterPageItemsByServerIds(CollectDocumentPageItems(::GetUIDRef(document), kFalse), *ids);
  if (matched.IsEmpty()) return;
  // Only the value 1 scrolls; a 2 does not, whereas SelectPageItems scrolls for any non-zero
  // value.
  SelectWithLayoutSuite(matched, scroll == 1 ? ILayoutSelectionSuite::kScrollIntoView : ILayoutSelectionSuite::kDontScroll);
}

// ---- Frames --------------------------------------------------------------------------------------

bool16 ClearFrameStory(const UIDRef& frame) {
  UIDRef story;
  if (!StoryOfFrameItem(frame, story)) return kFalse;
  InterfacePtr<ITextModelCmds> commands(story, kTextModelCmdsIID);
  InterfacePtr<ITextModel> text(story, kTextModelIID);
  if (!commands || !text) return kFalse;
  // The final character stays; a story holding nothing else has nothing to delete.
  const int32 length = text->TotalLength() - 1;
  // A total length of 12 deletes the 11 characters from index 0 on. A total length of 1 gives 0
  // here and counts as success without running a command.
  if (length <= 0) return kTrue;
  InterfacePtr<ICommand> erase(commands->DeleteCmd(0, length));
  if (!erase) return kFalse;
  return CmdUtils::ProcessCommand(erase) == kSuccess ? kTrue : kFalse;
}

bool16 IsFrameStoryInsertLocked(const UIDRef& frame) {
  UIDRef story;
  if (!StoryOfFrameItem(frame, story)) return kFalse;
  InterfacePtr<IItemLockData> locks(story, kItemLockDataIID);
  // A story without lock data also answers kFalse, so kFalse alone does not show that there is a
  // story to insert text into.
  return locks && locks->GetInsertLock() ? kTrue : kFalse;
}

bool16 RelinkFrameGraphic(const UIDRef& frame, const IDFile& file) {
  IDataBase* db = frame.GetDataBase();
  InterfacePtr<IHierarchy> hierarchy(frame, kHierarchyIID);
  if (!hierarchy || hierarchy->GetChildCount() < 1) return kFalse;
  const UIDRef graphic(db, hierarchy->GetChildUID(0));
  InterfacePtr<ILinkManager> linkManager(DocumentOf(db), kLinkManagerIID);
  InterfacePtr<ILinkObject> links(graphic, kLinkObjectIID);
  if (!linkManager || !links) return kFalse;
  InterfacePtr<IURIUtils> uriUtils(UtilsBoss::QueryUtils<IURIUtils>());
  if (!uriUtils) return kFalse;
  const PMString uri = uriUtils->IDFileToURI(file);
  InterfacePtr<ILinkUtils> linkUtils(UtilsBoss::QueryUtils<ILinkUtils>());
  InterfacePtr<ILinkRelinkUtils> relinkUtils(UtilsBoss::QueryUtils<ILinkRelinkUtils>());

  bool anyDone = false;
  bool anyFailed = false;
  for (int32 i = 0; i < links->GetLinkCount(); ++i) {
    const UIDRef linkRef(db, links->GetNthLinkUID(i));
    InterfacePtr<ILink> link(linkRef, kLinkIID);
    // A link without a resource is passed over and does not count as done; if all links are like
    // this, the answer is kFalse.
    if (!link || link->GetResource() == kInvalidUID) continue;
    const UID resource = link->GetResource();
    // Starting from failure makes a missing utility count as a failed link instead of passing
    // unnoticed.
    ErrorCode result = kFailure;
    // Both conditions must hold for an update in place. A link that already names the file but
    // whose resource is in another state is relinked to the same URI.
    if (linkManager->GetResourceURI(resource) == uri &&
        linkManager->GetResourceState(resource) == ILinkManager::kNormal) {
      if (linkUtils) result = linkUtils->UpdateLink(linkRef, kFalse, kFalse);
    } else if (relinkUtils) {
      result = relinkUtils->RelinkLink(linkRef, uri);
    }
    // Marks that a link was tried, not that it succeeded. A failure does not stop the loop: if the
    // first of two links fails and the second succeeds, both have been handled and the answer is
    // kFalse.
    anyDone = true;
    if (result != kSuccess) anyFailed = true;
  }
  return anyDone && !anyFailed ? kTrue : kFalse;
}

bool16 SetPageItemLocks(const UIDRef& item, uint8 lockState, int16 applyOpacity, PMReal opacity) {
  InterfacePtr<IItemLockData> locks(item, kItemLockDataIID);
  if (!locks) return kFalse;
  // Any non-zero state locks, so 1 and 2 have the same effect on both flags.
  const bool16 locked = lockState ? kTrue : kFalse;
  locks->SetInsertLock(locked);
  locks->SetAttributeLock(locked);
  if (applyOpacity == 1) SetItemOpacity(item, opacity);
  UIDRef story;
  // By now the item's own locks, and its opacity if asked for, are already set. A kFalse from here
  // on means that the story was not reached, not that nothing changed; only the kFalse at the top
  // leaves the item as it was.
  if (!StoryOfFrameItem(item, story)) return kFalse;
  InterfacePtr<IItemLockData> storyLocks(story, kItemLockDataIID);
  if (!storyLocks) return kFalse;
  storyLocks->SetInsertLock(locked);
  storyLocks->SetAttributeLock(locked);
  return kTrue;
}

void DeletePageItems(const UIDList& items) {
  if (items.IsEmpty()) return;
  InterfacePtr<ICommand> erase(CmdUtils::CreateCommand(kDeleteCmdBoss));
  if (!erase) return;
  for (int32 i = 0; i < items.Length(); ++i) {
    erase->SetItemList(UIDList(items.GetRef(i)));
    CmdUtils::ProcessCommand(erase);  // a failed deletion does not stop the others
  }
}

// ---- Records and trees -----------------------------------------------------------------------

K2Vector<PageItemRecord> CollectLinkedItemRecords(IDocument* document) {
  K2Vector<PageItemRecord> records;
  if (!document) return records;
  InterfacePtr<ITagStore> documentTags(document, kTagStoreIID);
  InterfacePtr<ISpreadList> spreads(document, kSpreadListIID);
  // The document's tag store is only a condition for going on; the field names and reference ids
  // come from the records built for the items.
  if (!documentTags || !spreads) return records;
  const UIDRef documentRef = ::GetUIDRef(document);
  IDataBase* db = documentRef.GetDataBase();
  for (int32 s = 0; s < spreads->GetSpreadCount(); ++s) {
    InterfacePtr<ISpread> spread(db, spreads->GetNthSpreadUID(s), kSpreadIID);
    if (!spread) continue;
    for (int32 p = 0; p < spread->GetNumPages(); ++p) {
      // A page that cannot be read gives an empty list here and adds no records, and the remaining
      // pages are still visited.
      const UIDList items = CollectPageItemsOnPageFlattened(spread->GetNthPageUID(p), documentRef);
      for (int32 i = 0; i < items.Length(); ++i) {
        PageItemRecord record(items.GetRef(i));
        // Both values are needed: an item with a field name but no reference id, or the reverse,
        // is left out.
        if (!GetRecordFieldName(record).IsEmpty() && !GetRecordItemReferenceID(record).IsEmpty())
          records.push_back(record);
      }
    }
  }
  return records;
}

PMString GetRecordFieldName(const ItemDataRecord& record) { return record.GetFieldName(); }

PMString GetRecordItemReferenceID(const ItemDataRecord& record) { return record.GetItemReferenceID(); }

PMString FindAncestorOfKind(PMString nodeId, const PMString& kind, ItemTree tree) {
  // Binds the tree to the two queries. The lambdas capture by reference, which holds because the
  // walk calls them only before it returns.
  return WalkToAncestorOfKind(
      nodeId, kind, [&](const PMString& id) { return GetNodeItemType(id, tree); },
      [&](const PMString& id) { return GetParentNodeId(id, tree); });
}

PMString WalkToAncestorOfKind(PMString nodeId, const PMString& kind, const NodeQuery& kindOf, const NodeQuery& parentOf) {
  // A tree that leads back to a node already passed would never end: every id is passed once,
  // and no walk is longer than this many steps.
  constexpr size_t kMaxSteps = 100000;
  std::set<PMString> passed;
  PMString type = kindOf(nodeId);
  // The kind is tested before the node is recorded, so a start node of the wanted kind is returned
  // at once without asking for a parent.
  while (type != kind && !type.IsEmpty()) {
    // If a has the parent b and b has the parent a, the walk records a and b, then fails to insert
    // a again and returns the empty text. The size test ends a chain of ever new ids when the set
    // reaches 100001 entries.
    if (!passed.insert(nodeId).second || passed.size() > kMaxSteps) return PMString();
    nodeId = parentOf(nodeId);
    type = kindOf(nodeId);
  }
  // Reached on a match and also at a node whose kind is empty. A caller that must tell the two
  // apart has to ask the kind of the returned node.
  return nodeId;
}

int32 FindStringIndex(const ServerIdList& ids, const PMString& text) { return ids.Location(text); }
