#include "document_sync/NewServerItems.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "CAlert.h"
#include "IHierarchy.h"
#include "IPageItem.h"
#include "ISpread.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "document_helpers/StringHelpers.h"
#include "document_sync/AttributeSave.h"
#include "document_sync/FrameSave.h"
#include "document_sync/HeldPages.h"
#include "document_sync/ItemListXml.h"
#include "document_sync/PageItemAttributes.h"
#include "document_sync/PageState.h"
#include "document_helpers/DocumentHelpers.h"
#include "document_helpers/StringHelpers.h"
#include "item_trees/DocumentServer.h"
#include "plugin_frame/OptionKeys.h"
#include "document_helpers/PageItemKind.h"
#include "document_helpers/PageItemTags.h"
#include "document_sync/SaveSupport.h"
#include "dialogs/ModalDialogs.h"
#include "item_trees/PanelServerAccess.h"
#include "plugin_frame/FolionetID.h"
#include "plugin_frame/IMTFacade.h"
#include "plugin_frame/MTFacade.h"
#include "item_trees/ItemDataRecord.h"
#include "item_trees/PageItemCollections.h"
#include "item_trees/TreeQueries.h"
#include "service_client/ServiceClient.h"
#include "page_builder/PageItemVocabulary.h"

namespace {

// Shapes: the server kind made (its template), the item name and the attribute save, by page-item
// kind.
struct ShapeRow {
  ItemKind kind;
  ItemKind made;
  const char* itemName;
  bool16 (*saveAttributes)(const UIDRef&, const PMString&);
};
constexpr ShapeRow kShapes[] = {
    {ItemKind::kRectangle, ItemKind::kRectangle, "Rectangle", SaveRectangleAttrs},
    {ItemKind::kEllipse, ItemKind::kEllipse, "Ellipse", SaveEllipseAttrs},
    {ItemKind::kPath, ItemKind::kPath, "Path", SavePathAttrs},
    {ItemKind::kLine, ItemKind::kLine, "Line", SavePathAttrs},
    {ItemKind::kPolygon, ItemKind::kPath, "Path", SavePathAttrs},
};

const ShapeRow* FindShape(ItemKind kind) {
  for (const ShapeRow& row : kShapes)
    if (row.kind == kind) return &row;
  return nullptr;
}

// True for the kinds a server item is made for: text and image frames and the shapes.
bool MakesServerItem(ItemKind kind) {
  switch (kind) {
    case ItemKind::kTextFrame:
    case ItemKind::kImageFrame:
    case ItemKind::kEmptyImageFrame:
      return true;
    default:
      return FindShape(kind) != nullptr;
  }
}

bool IsGroup(const UIDRef& item) {
  InterfacePtr<IPageItemTypeUtils> typeUtils(UtilsBoss::QueryUtils<IPageItemTypeUtils>());
  return typeUtils && typeUtils->IsGroup(item);
}

void Add(NewItemsCount& sum, const NewItemsCount& part) {
  sum.attempted += part.attempted;
  sum.made += part.made;
  sum.stored += part.stored;
  sum.madeInPart += part.madeInPart;
  sum.notStored.insert(sum.notStored.end(), part.notStored.begin(), part.notStored.end());
  sum.alreadySaved.insert(sum.alreadySaved.end(), part.alreadySaved.begin(), part.alreadySaved.end());
}

// The server ids the document and the project tree already know, read once for a save: its pages',
// its page items' and their children's (an image frame's image), and those it recorded as got for
// each page. An id the server answers for a new item must be none of them, nor one it answered
// before in the same save: otherwise it names an item that exists already (a page, another user's
// frame), which the save would write into and might delete again. Such an answer is refused and
// named, and nothing is written under it.
class NewIdCheck {
 public:
  explicit NewIdCheck(const UIDRef& document) {
    InterfacePtr<IPageList> pages(document, kPageListIID);
    for (int32 i = 0; pages && i < pages->GetPageCount(); ++i) {
      const UID page = pages->GetNthPageUID(i);
      fKnown.Add(GetPageItemServerId(UIDRef(document.GetDataBase(), page)));
      for (const PMString& id : PageItemsGot(document, page)) fKnown.Add(id);
    }
    const UIDList items = CollectDocumentPageItems(document, kTrue);
    for (int32 i = 0; i < items.Length(); ++i) AddItemIds(items.GetRef(i), 0);
  }

  // Takes the id answered for a new item made for what (a page item's name, or the snippet's);
  // false, with the answer named, when the id is no new one.
  bool Take(const PMString& id, const PMString& what) {
    if (!fKnown.Has(id) && FindTreeNode(id, ItemTree::kProjectTree) == nullptr) {
      fKnown.Add(id);
      fTaken.Add(id);
      return true;
    }
    PMString named = what;
    named.Append(PMString(" (", kFalse));
    named.Append(GetNodeShownName(id, ItemTree::kProjectTree));
    named.Append(PMString(")", kFalse));
    named.SetTranslatable(kFalse);
    fRefused.push_back(named);
    return false;
  }

  // The answer of an add under the parent: its id when the server made an item, "" otherwise. An
  // add that went unanswered (no answer in time, a reply cut short) may have made the item all the
  // same: its parent is noted, so that RemoveUnansweredItems finds it.
  PMString Answered(const ServiceResult<PMString>& added, const PMString& parentId) {
    if (added.Failed() && added.Status() != CallStatus::kRefused && added.Status() != CallStatus::kSessionEnded &&
        fUnansweredUnder.Add(parentId))
      fParents.push_back(parentId);
    return added.Done() ? added.value() : PMString();
  }

  // Deletes what an unanswered add may have made, read from the server once the adds are done: a
  // child no one knows (not taken by this save, not in the document, not in the project tree) of a
  // parent this save made holds only this save's items, so it is one whose id never came back; under
  // another parent only an empty new snippet is taken for one. Left, each would stay on the server
  // without attributes.
  void RemoveUnansweredItems(ServiceClient* client) {
    for (const PMString& parentId : fParents) {
      const std::vector<PMString> unknown = UnknownChildren(client, parentId);
      if (unknown.empty()) continue;
      const bool ours = fTaken.Has(parentId);
      PMString ids;
      for (const PMString& id : unknown) {
        if (!ids.IsEmpty()) ids.Append(PMString("|", kFalse));
        ids.Append(id);
      }
      const ServiceResult<PMString> read = client->CollectDataStringCaller(ids, kFalse, kFalse, kProjectTreeKind);
      if (read.Failed()) continue;
      for (const PMString& dataString : SplitString(*read, PMString("#", kFalse))) {
        const ItemDataRecord record(dataString);
        const PMString& id = record.GetItemID();
        if (id.IsEmpty() || std::find(unknown.begin(), unknown.end(), id) == unknown.end()) continue;
        const bool emptyNewSnippet = record.GetItemKind() == ItemKind::kSnippet && record.GetChildIDs().IsEmpty() &&
                                     record.GetName() == NonTranslatable("New snippet");
        if (ours || emptyNewSnippet) DeleteServerItem(client, id);
      }
    }
  }

  // Tells the user of the answers refused, in one error.
  void AlertRefused() const {
    if (!fRefused.empty())
      CAlert::ErrorAlert(KeyTextWithNames(kFolionetStringPrefix "kNewItemNotNewStringKey", fRefused));
  }

 private:
  static constexpr int32 kMaxDepth = 32;  // a bound on the walk below a page item

  void AddItemIds(const UIDRef& item, int32 depth) {
    const PMString id = GetPageItemServerId(item);
    if (!id.IsEmpty()) fKnown.Add(id);
    InterfacePtr<IHierarchy> hierarchy(item, kHierarchyIID);
    for (int32 i = 0; hierarchy && depth < kMaxDepth && i < hierarchy->GetChildCount(); ++i)
      AddItemIds(UIDRef(item.GetDataBase(), hierarchy->GetChildUID(i)), depth + 1);
  }

  // The children of the parent as the server lists them now that no one knows; none when the read
  // fails.
  std::vector<PMString> UnknownChildren(ServiceClient* client, const PMString& parentId) const {
    std::vector<PMString> unknown;
    const ServiceResult<PMString> read = client->CollectDataStringCaller(parentId, kFalse, kFalse, kProjectTreeKind);
    if (read.Failed()) return unknown;
    const K2Vector<PMString> strings = SplitString(*read, PMString("#", kFalse));
    if (strings.empty()) return unknown;
    const ItemDataRecord record(strings[0]);
    if (record.GetItemID() != parentId) return unknown;
    for (const PMString& child : SplitString(record.GetChildIDs(), PMString("|", kFalse)))
      if (!child.IsEmpty() && !fKnown.Has(child) && FindTreeNode(child, ItemTree::kProjectTree) == nullptr)
        unknown.push_back(child);
    return unknown;
  }

  ServerIdLookup fKnown;
  ServerIdLookup fTaken;  // the ids this save took as new
  std::vector<PMString> fRefused;
  ServerIdLookup fUnansweredUnder;
  std::vector<PMString> fParents;  // the parents of unanswered adds, in order
};

// The page items of the list (groups by their leaves) for which a server item would be made,
// counted as attempted and not stored: their snippet could not be made.
void CountCreatableNotStored(const UIDList& items, NewItemsCount& count) {
  for (int32 i = 0; i < items.Length(); ++i) {
    const UIDRef item = items.GetRef(i);
    if (!GetPageItemServerId(item).IsEmpty()) continue;
    if (IsGroup(item)) {
      CountCreatableNotStored(FlattenGroup(item), count);
      continue;
    }
    if (MakesServerItem(PageItemKindOf(item))) {
      ++count.attempted;
      count.notStored.push_back(PageItemShownName(item));
    }
  }
}

// Writes the "Item Reference" a new item with a field name takes: its parent's, else the page
// item's own. False when the question for the parent's went unanswered (nothing is written on a
// guess) or the server did not store the field.
bool16 WriteReference(ServiceClient* client, const PMString& parentId, const UIDRef& item,
                      std::initializer_list<PMString> ids) {
  const ServiceResult<PMString> parent = AskItemReference(client, parentId);
  if (parent.Failed()) return kFalse;
  const PMString reference = parent.value().IsEmpty() ? ItemTag(item, "ItemReferenceID") : parent.value();
  for (const PMString& id : ids)
    if (!SetItemField(client, id, "Item Reference", reference)) return kFalse;
  return kTrue;
}

// A new item under the parent, tagged onto the page item, with its GroupID; "" when the server made
// none or answered an item that is no new one. *stored is cleared when the server did not store the
// GroupID.
PMString MakeItem(ServiceClient* client, NewIdCheck& check, const UIDRef& item, const PMString& templateName,
                  const char* itemName, const PMString& parentId, const PMString& groupId, NewItemsCount& count,
                  bool16* stored) {
  const PMString id =
      check.Answered(client->AddItem(templateName, parentId, ServerItemNameFor(item, itemName), PMString()), parentId);
  if (id.IsEmpty() || !check.Take(id, PageItemShownName(item))) return PMString();
  *stored = SetItemField(client, id, vocabulary::WrittenName(vocabulary::kItemGroupID), groupId);
  SetPageItemServerId(item, id);
  ++count.made;
  return id;
}

bool16 SaveNewTextFrame(ServiceClient* client, NewIdCheck& check, const UIDRef& frame, const PMString& parentId,
                        const PMString& groupId, int16 saveText, NewItemsCount& count) {
  bool16 stored = kFalse;
  const PMString id =
      MakeItem(client, check, frame, WireText(ItemKind::kTextFrame), "TextFrame", parentId, groupId, count, &stored);
  if (id.IsEmpty() || !stored) return kFalse;
  const PMString rendering = ItemTag(frame, "RenderingID");
  if (!rendering.IsEmpty() && !SetItemField(client, id, "Xml Renderer", rendering)) return kFalse;
  if (!SaveTextFrameAttrs(frame, id)) return kFalse;
  PMString story;
  GetFrameStoryXml(FindContainingPageItem(frame), story);
  const PMString fieldName = ItemTag(frame, "QuorvaneFieldname");
  if (!fieldName.IsEmpty()) {
    if (!SetItemField(client, id, "Item Field", fieldName) || !WriteReference(client, parentId, frame, {id}))
      return kFalse;
    // The item is made and tagged either way: a name the server keeps is a courtesy to its users.
    static_cast<void>(client->SetItemName(id, fieldName));
    if (saveText == 1 && !SendTextList({ItemListEntry(id, story)})) stored = kFalse;
  } else if (story.CharCount() > 1 && !client->CreateStaticTextItem(id, story, NonTranslatable("text")).value()) {
    stored = kFalse;
  }
  return stored;
}

bool16 SaveNewImageFrame(ServiceClient* client, NewIdCheck& check, const UIDRef& frame, const PMString& parentId,
                         const PMString& groupId, NewItemsCount& count) {
  bool16 stored = kFalse;
  const PMString frameId =
      MakeItem(client, check, frame, WireText(ItemKind::kImageFrame), "ImageFrame", parentId, groupId, count, &stored);
  if (frameId.IsEmpty() || !stored) return kFalse;
  // A frame item whose image child is refused stays made and tagged, without image child.
  const PMString imageId = check.Answered(
      client->AddItem(WireText(ItemKind::kImage), frameId, NonTranslatable("Image"), PMString()), frameId);
  if (imageId.IsEmpty() || !check.Take(imageId, PageItemShownName(frame))) return kFalse;
  InterfacePtr<IHierarchy> hierarchy(frame, kHierarchyIID);
  if (hierarchy && hierarchy->GetChildCount() > 0)
    SetPageItemServerId(UIDRef(frame.GetDataBase(), hierarchy->GetChildUID(0)), imageId);
  if (!SaveImageFrameAttrs(frame, frameId, imageId)) return kFalse;
  const PMString media = ItemTag(frame, "QuorvaneMediaID");
  if (!media.IsEmpty()) {
    for (const PMString& id : {frameId, imageId})
      if (!SetItemField(client, id, "MediaLibrary Reference", media)) return kFalse;
  }
  const PMString fieldName = ItemTag(frame, "QuorvaneFieldname");
  if (!fieldName.IsEmpty()) {
    if (!WriteReference(client, parentId, frame, {frameId, imageId})) return kFalse;
    for (const PMString& id : {frameId, imageId})
      if (!SetItemField(client, id, "Item Field", fieldName)) return kFalse;
    for (const PMString& id : {frameId, imageId}) static_cast<void>(client->SetItemName(id, fieldName));
  }
  return kTrue;
}

NewItemsCount SaveNewItemsChecked(NewIdCheck& check, const UIDList& items, const PMString& parentId, int16 saveText);

void SaveNewItem(ServiceClient* client, NewIdCheck& check, const UIDRef& item, const PMString& parentId,
                 int16 saveText, NewItemsCount& count) {
  const ItemKind kind = PageItemKindOf(item);
  const PMString serverId = GetPageItemServerId(item);
  const PMString groupId = GetPageItemGroupId(item);
  if (!serverId.IsEmpty()) {
    SetItemField(client, serverId, vocabulary::WrittenName(vocabulary::kItemGroupID), groupId);
    count.alreadySaved.push_back(PageItemShownName(item));
    return;
  }
  if (IsGroup(item)) {
    // The members of a group send their text as loose items do: made without it, a frame would
    // stand on the server without its text.
    Add(count, SaveNewItemsChecked(check, FlattenGroup(item), parentId, saveText));
    return;
  }
  bool16 stored = kFalse;
  const int32 attemptedBefore = count.attempted;
  const int32 madeBefore = count.made;
  switch (kind) {
    case ItemKind::kTextFrame:
      ++count.attempted;
      stored = SaveNewTextFrame(client, check, item, parentId, groupId, saveText, count);
      break;
    case ItemKind::kImageFrame:
    case ItemKind::kEmptyImageFrame:
      ++count.attempted;
      stored = SaveNewImageFrame(client, check, item, parentId, groupId, count);
      break;
    default:
      if (const ShapeRow* shape = FindShape(kind)) {
        ++count.attempted;
        const PMString id =
            MakeItem(client, check, item, WireText(shape->made), shape->itemName, parentId, groupId, count, &stored);
        stored = !id.IsEmpty() && stored && shape->saveAttributes(item, id);
      }
      break;
  }
  if (stored) {
    ++count.stored;
  } else if (count.attempted != attemptedBefore) {
    count.notStored.push_back(PageItemShownName(item));
    if (count.made != madeBefore) ++count.madeInPart;
  }
}

NewItemsCount SaveNewItemsChecked(NewIdCheck& check, const UIDList& items, const PMString& parentId, int16 saveText) {
  ServiceClient* client = GetPanelServiceClient();
  const StackingOrderScope stacking;  // making server items restacks no page item
  NewItemsCount count;
  for (int32 i = 0; i < items.Length(); ++i) SaveNewItem(client, check, items.GetRef(i), parentId, saveText, count);
  return count;
}

}  // namespace

NewItemsCount SaveNewItems(const UIDList& items, const PMString& parentId, int16 saveText) {
  NewIdCheck check(DocumentOf(items.GetDataBase()));
  const NewItemsCount count = SaveNewItemsChecked(check, items, parentId, saveText);
  check.RemoveUnansweredItems(GetPanelServiceClient());
  check.AlertRefused();
  return count;
}

int32 SavePageContentItems(const UIDList& items, const PMString& parentId, int16 saveText) {
  return SaveNewItems(items, parentId, saveText).stored;
}

NewItemsCount CreateSnippetsForNewItems(const PMString& parentId, const UIDList& items, int16 saveText) {
  NewItemsCount sum;
  for (int32 i = 0; i < items.Length(); ++i)
    if (!GetPageItemServerId(items.GetRef(i)).IsEmpty()) sum.alreadySaved.push_back(PageItemShownName(items.GetRef(i)));
  const UIDList untagged = FilterUntaggedPageItems(items);
  if (untagged.IsEmpty()) return sum;
  ServiceClient* client = GetPanelServiceClient();
  const StackingOrderScope stacking;  // one reading of the stacking order for every batch
  std::vector<UIDList> batches;
  UIDList rest(untagged.GetDataBase());
  for (int32 i = 0; i < untagged.Length(); ++i) {
    if (IsGroup(untagged.GetRef(i)))
      batches.emplace_back(untagged.GetRef(i));
    else
      rest.Append(untagged[i]);
  }
  if (!rest.IsEmpty()) batches.push_back(rest);
  NewIdCheck check(DocumentOf(untagged.GetDataBase()));
  const PMString snippetName = NonTranslatable("New snippet");
  for (const UIDList& batch : batches) {
    const PMString snippetId =
        check.Answered(client->AddItem(WireText(ItemKind::kSnippet), parentId, snippetName, PMString()), parentId);
    // An answer naming an item that exists already takes nothing and is not deleted either.
    if (snippetId.IsEmpty() || !check.Take(snippetId, snippetName)) {
      CountCreatableNotStored(batch, sum);
      continue;
    }
    const NewItemsCount made = SaveNewItemsChecked(check, batch, snippetId, saveText);
    if (made.made == 0) DeleteServerItem(client, snippetId);
    Add(sum, made);
  }
  check.RemoveUnansweredItems(client);
  check.AlertRefused();
  return sum;
}

bool16 CreateSnippetsForItems(const PMString& parentId, const UIDList& items, int16 saveText) {
  return CreateSnippetsForNewItems(parentId, items, saveText).stored > 0 ? kTrue : kFalse;
}

void TellSelectionSaved(const NewItemsCount& count, const CallFailures& calls) {
  // A call the server refused by its answer is counted in what was not stored.
  const bool callFailed = calls.AnyUnsettled();
  if (count.attempted == 0 && !callFailed) {
    // Items the server already holds are not saved again: the user reads that they are there.
    if (!count.alreadySaved.empty())
      CAlert::InformationAlert(KeyTextWithNames(kFolionetStringPrefix "kItemsAlreadySavedStringKey", count.alreadySaved));
    else
      CAlert::InformationAlert(PMString(kFolionetStringPrefix "kMTButtonEvents28StringKey"));
    return;
  }
  if (count.notStored.empty()) {
    if (callFailed)
      AlertCallFailed(calls.LatestUnsettled());
    else
      CAlert::InformationAlert(PMString(kFolionetStringPrefix "kItemsSavedRemindMasterStringKey"));
    return;
  }
  // Items made but not stored whole were refused a write, not their making.
  PMString reason = callFailed              ? CallFailedText(calls.LatestUnsettled())
                    : count.madeInPart > 0 ? KeyTextWithParameters(kFolionetStringPrefix "kCallFailedStringKey",
                                                                    {WriteFailureReason(calls)})
                                           : PMString(kFolionetStringPrefix "kFramesRefusedStringKey");
  reason.Translate();
  PMString text = KeyTextWithNames(kFolionetStringPrefix "kFramesNotSavedStringKey", count.notStored);
  text.Append(PMString(". ", kFalse));
  text.Append(reason);
  text.SetTranslatable(kFalse);
  CAlert::ErrorAlert(text);
}

namespace {

// Saves the layout selection with the save given and tells the user what came of it.
int32 SaveSelection(const PMString& parentId, NewItemsCount (*save)(const PMString&, const UIDList&)) {
  const UIDList selection = GetSelectedPageItems();
  if (!selection.IsEmpty() && !ClaimDocumentForSessionOrAlert(DocumentOf(selection.GetDataBase()))) return 0;
  CallFailures calls;
  NewItemsCount count;
  {
    const NotedCalls noted(calls);
    if (!selection.IsEmpty()) count = save(parentId, selection);
  }
  TellSelectionSaved(count, calls);
  return count.made;
}

}  // namespace

int32 SaveSelectionAsNewSnippets(const PMString& parentId) {
  return SaveSelection(parentId, [](const PMString& parent, const UIDList& items) {
    return CreateSnippetsForNewItems(parent, items, 0);
  });
}

int32 SaveSelectionIntoSnippet(const PMString& snippetId) {
  return SaveSelection(snippetId, [](const PMString& snippet, const UIDList& items) {
    return SaveNewItems(items, snippet, 0);
  });
}

bool16 CreateMasterSnippetItem() {
  InterfacePtr<IMTFacade> facade(QueryMTFacade());
  const PMString parentId = facade ? facade->GetValue(PMString(kSelectedItemIDOptionKey)) : PMString();
  ServiceClient* client = GetPanelServiceClient();
  if (!GetFrontDocument()) {
    CAlert::ErrorAlert(PMString(kFolionetStringPrefix "kMTSnippet1StringKey"));
    return kFalse;
  }
  PMString name, displayName;
  if (!RunRenameDialog(PMString(kFolionetStringPrefix "kMTAssignSnippetDialogTitleStringKey"),
                       NonTranslatable("New master snippet"), PMString(), PMString(), PMString(), &name, &displayName))
    return kFalse;
  if (!client->IsItemNameValid(name).value()) {
    CAlert::WarningAlert(PMString(kFolionetStringPrefix "kNoValidNameStringKey"));
    return kFalse;
  }
  if (client->AddMasterSnippetItem(parentId, name, displayName, PMString(), PMString()).value().IsEmpty()) {
    CAlert::ErrorAlert(PMString(kFolionetStringPrefix "kEBButtonEvents2StringKey"));
    return kFalse;
  }
  CAlert::InformationAlert(PMString(kFolionetStringPrefix "kMTSnippet2StringKey"));
  return kTrue;
}
