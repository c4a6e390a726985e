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
#include "server_alerts/DocumentServerAlerts.h"
#include "plugin_frame/OptionKeys.h"
#include "document_helpers/PageItemKind.h"
#include "document_helpers/PageItemTags.h"
#include "document_sync/SaveSupport.h"
#include "dialogs/ModalDialogs.h"
#include "item_trees/PanelServerAccess.h"
#include "server_alerts/CallAlerts.h"
#include "plugin_frame/FolionetID.h"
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
  bool16 (*saveAttributes)(const UIDRef&, const PMString&, CallFailures&);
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
  sum.keptInPart.insert(sum.keptInPart.end(), part.keptInPart.begin(), part.keptInPart.end());
  sum.notStored.insert(sum.notStored.end(), part.notStored.begin(), part.notStored.end());
  sum.storedItems.insert(sum.storedItems.end(), part.storedItems.begin(), part.storedItems.end());
  sum.notStoredItems.insert(sum.notStoredItems.end(), part.notStoredItems.begin(), part.notStoredItems.end());
  sum.alreadySaved.insert(sum.alreadySaved.end(), part.alreadySaved.begin(), part.alreadySaved.end());
  sum.calls.Add(part.calls);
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
    fCalls.Note(added.Outcome());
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
      if (!fCalls.Note(read.Outcome())) continue;
      for (const PMString& dataString : SplitString(*read, PMString("#", kFalse))) {
        const ItemDataRecord record(dataString);
        const PMString& id = record.GetItemID();
        if (id.IsEmpty() || std::find(unknown.begin(), unknown.end(), id) == unknown.end()) continue;
        const bool emptyNewSnippet = record.GetItemKind() == ItemKind::kSnippet && record.GetChildIDs().IsEmpty() &&
                                     record.GetName() == NonTranslatable("New snippet");
        if (ours || emptyNewSnippet) DeleteServerItem(client, id, fCalls);
      }
    }
  }

  // The failures among the calls of the save the check is for: the check's own, and those of the
  // helpers it is handed to.
  CallFailures& Calls() { return fCalls; }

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
  std::vector<PMString> UnknownChildren(ServiceClient* client, const PMString& parentId) {
    std::vector<PMString> unknown;
    const ServiceResult<PMString> read = client->CollectDataStringCaller(parentId, kFalse, kFalse, kProjectTreeKind);
    if (!fCalls.Note(read.Outcome())) return unknown;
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
  CallFailures fCalls;
};

// Tells the user of the items made in part that the server keeps, in one error naming their frames.
void AlertKeptInPart(const NewItemsCount& count) {
  if (!count.keptInPart.empty())
    CAlert::ErrorAlert(KeyTextWithNames(kFolionetStringPrefix "kItemsKeptInPartStringKey", count.keptInPart));
}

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
      count.notStoredItems.push_back(item);
    }
  }
}

// Writes the "Item Reference" a new item with a field name takes: its parent's, else the page
// item's own. False when the question for the parent's went unanswered (nothing is written on a
// guess) or the server did not store the field.
bool16 WriteReference(ServiceClient* client, const PMString& parentId, const UIDRef& item,
                      std::initializer_list<PMString> ids, CallFailures& calls) {
  const ServiceResult<PMString> parent = AskItemReference(client, parentId);
  if (!calls.Note(parent.Outcome())) return kFalse;
  const PMString reference = parent.value().IsEmpty() ? ItemTag(item, "ItemReferenceID") : parent.value();
  for (const PMString& id : ids)
    if (!SetItemField(client, id, "Item Reference", reference, calls)) return kFalse;
  return kTrue;
}

// The image child of an image frame: the page item its image item is tagged onto.
UIDRef ImageOf(const UIDRef& frame) {
  InterfacePtr<IHierarchy> hierarchy(frame, kHierarchyIID);
  if (!hierarchy || hierarchy->GetChildCount() == 0) return UIDRef();
  return UIDRef(frame.GetDataBase(), hierarchy->GetChildUID(0));
}

// A new item under the parent for the page item, tagged onto it while the save writes into it (the
// attributes sent name it); "" when the server made none or answered an item that is no new one.
PMString MakeItem(ServiceClient* client, NewIdCheck& check, const UIDRef& item, const PMString& templateName,
                  const char* itemName, const PMString& parentId) {
  const PMString id =
      check.Answered(client->AddItem(templateName, parentId, ServerItemNameFor(item, itemName), PMString()), parentId);
  if (id.IsEmpty() || !check.Take(id, PageItemShownName(item))) return PMString();
  SetPageItemServerId(item, id);
  return id;
}

// Writes a new text frame item's fields, attributes and text (static, or sent when asked for a
// frame with a field name); false at the first the server did not store.
bool16 FillTextFrameItem(ServiceClient* client, const UIDRef& frame, const PMString& id, const PMString& parentId,
                         const PMString& groupId, int16 saveText, CallFailures& calls) {
  if (!SetItemField(client, id, vocabulary::WrittenName(vocabulary::kItemGroupID), groupId, calls)) return kFalse;
  const PMString rendering = ItemTag(frame, "RenderingID");
  if (!rendering.IsEmpty() && !SetItemField(client, id, "Xml Renderer", rendering, calls)) return kFalse;
  if (!SaveTextFrameAttrs(frame, id, calls)) return kFalse;
  PMString story;
  GetFrameStoryXml(FindContainingPageItem(frame), story);
  const PMString fieldName = ItemTag(frame, "QuorvaneFieldname");
  if (fieldName.IsEmpty())
    return story.CharCount() <= 1 ||
                   calls.Note(client->CreateStaticTextItem(id, story, NonTranslatable("text")).Outcome())
               ? kTrue
               : kFalse;
  if (!SetItemField(client, id, "Item Field", fieldName, calls) || !WriteReference(client, parentId, frame, {id}, calls))
    return kFalse;
  // The item takes the field's name, by which the server's users and the next rebuild of the page
  // know it: an item whose name was not stored is not whole.
  if (!calls.Note(client->SetItemName(id, fieldName).Outcome())) return kFalse;
  return saveText != 1 || SendTextList({ItemListEntry(id, story)}, calls) ? kTrue : kFalse;
}

// Writes a new image frame item's fields and attributes, with its image child made here too
// (*imageId set once the server made it); false at the first the server did not store.
bool16 FillImageFrameItem(ServiceClient* client, NewIdCheck& check, const UIDRef& frame, const PMString& frameId,
                          const PMString& parentId, const PMString& groupId, PMString* imageId) {
  CallFailures& calls = check.Calls();
  if (!SetItemField(client, frameId, vocabulary::WrittenName(vocabulary::kItemGroupID), groupId, calls)) return kFalse;
  const PMString image = check.Answered(
      client->AddItem(WireText(ItemKind::kImage), frameId, NonTranslatable("Image"), PMString()), frameId);
  if (image.IsEmpty() || !check.Take(image, PageItemShownName(frame))) return kFalse;
  *imageId = image;
  SetPageItemServerId(ImageOf(frame), image);
  if (!SaveImageFrameAttrs(frame, frameId, image, calls)) return kFalse;
  const PMString media = ItemTag(frame, "QuorvaneMediaID");
  if (!media.IsEmpty()) {
    for (const PMString& id : {frameId, image})
      if (!SetItemField(client, id, "MediaLibrary Reference", media, calls)) return kFalse;
  }
  const PMString fieldName = ItemTag(frame, "QuorvaneFieldname");
  if (!fieldName.IsEmpty()) {
    if (!WriteReference(client, parentId, frame, {frameId, image}, calls)) return kFalse;
    for (const PMString& id : {frameId, image})
      if (!SetItemField(client, id, "Item Field", fieldName, calls)) return kFalse;
    for (const PMString& id : {frameId, image})
      if (!calls.Note(client->SetItemName(id, fieldName).Outcome())) return kFalse;
  }
  return kTrue;
}

// What was made on the server for one page item: its item (and an image frame's image child), and
// whether every write into it was stored.
struct MadeItem {
  PMString id, imageId;
  bool16 whole = kFalse;
};

// The page item stays linked to the item made for it only when that was made whole: a frame never
// names an item that lacks what it holds, which a later save would take as saved. An item made in
// part is unlinked (an image frame's image too) and deleted again; one the server keeps is named
// (keptInPart). True when linked.
bool KeepLinkWhenWhole(ServiceClient* client, const UIDRef& item, const MadeItem& made, NewItemsCount& count,
                       CallFailures& calls) {
  if (made.id.IsEmpty()) return false;
  if (made.whole) {
    ++count.made;
    return true;
  }
  SetPageItemServerId(item, PMString());
  if (!made.imageId.IsEmpty()) SetPageItemServerId(ImageOf(item), PMString());
  ++count.madeInPart;
  if (!calls.Note(client->DeleteItem(made.id).Outcome())) count.keptInPart.push_back(PageItemShownName(item));
  return false;
}

NewItemsCount SaveNewItemsChecked(NewIdCheck& check, const UIDList& items, const PMString& parentId, int16 saveText);

void SaveNewItem(ServiceClient* client, NewIdCheck& check, const UIDRef& item, const PMString& parentId,
                 int16 saveText, NewItemsCount& count) {
  const ItemKind kind = PageItemKindOf(item);
  const PMString serverId = GetPageItemServerId(item);
  const PMString groupId = GetPageItemGroupId(item);
  if (!serverId.IsEmpty()) {
    SetItemField(client, serverId, vocabulary::WrittenName(vocabulary::kItemGroupID), groupId, check.Calls());
    count.alreadySaved.push_back(PageItemShownName(item));
    return;
  }
  if (IsGroup(item)) {
    // The members of a group send their text as loose items do: made without it, a frame would
    // stand on the server without its text.
    Add(count, SaveNewItemsChecked(check, FlattenGroup(item), parentId, saveText));
    return;
  }
  MadeItem made;
  switch (kind) {
    case ItemKind::kTextFrame:
      made.id = MakeItem(client, check, item, WireText(ItemKind::kTextFrame), "TextFrame", parentId);
      made.whole = !made.id.IsEmpty() &&
                   FillTextFrameItem(client, item, made.id, parentId, groupId, saveText, check.Calls());
      break;
    case ItemKind::kImageFrame:
    case ItemKind::kEmptyImageFrame:
      made.id = MakeItem(client, check, item, WireText(ItemKind::kImageFrame), "ImageFrame", parentId);
      made.whole =
          !made.id.IsEmpty() && FillImageFrameItem(client, check, item, made.id, parentId, groupId, &made.imageId);
      break;
    default: {
      const ShapeRow* shape = FindShape(kind);
      if (!shape) return;
      made.id = MakeItem(client, check, item, WireText(shape->made), shape->itemName, parentId);
      made.whole = !made.id.IsEmpty() &&
                   SetItemField(client, made.id, vocabulary::WrittenName(vocabulary::kItemGroupID), groupId,
                                check.Calls()) &&
                   shape->saveAttributes(item, made.id, check.Calls());
      break;
    }
  }
  ++count.attempted;
  if (KeepLinkWhenWhole(client, item, made, count, check.Calls())) {
    ++count.stored;
    count.storedItems.push_back(item);
  } else {
    count.notStored.push_back(PageItemShownName(item));
    count.notStoredItems.push_back(item);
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
  NewItemsCount count = SaveNewItemsChecked(check, items, parentId, saveText);
  check.RemoveUnansweredItems(GetPanelServiceClient());
  count.calls.Add(check.Calls());
  check.AlertRefused();
  AlertKeptInPart(count);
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
    // An item made in part that the server keeps stays under its snippet, where it is named.
    if (made.made == 0 && made.keptInPart.empty()) DeleteServerItem(client, snippetId, check.Calls());
    Add(sum, made);
  }
  check.RemoveUnansweredItems(client);
  sum.calls.Add(check.Calls());
  check.AlertRefused();
  AlertKeptInPart(sum);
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
      CAlert::InformationAlert(PMString(kFolionetStringPrefix "kSelectContentMergeFrameStringKey"));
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
  NewItemsCount count;
  if (!selection.IsEmpty()) count = save(parentId, selection);
  TellSelectionSaved(count, count.calls);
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
  const PMString parentId = OptionValue(kSelectedItemIDOptionKey);
  ServiceClient* client = GetPanelServiceClient();
  if (!GetFrontDocument()) {
    CAlert::ErrorAlert(PMString(kFolionetStringPrefix "kOpenDocumentBeforeSnippetStringKey"));
    return kFalse;
  }
  PMString name, displayName;
  if (!RunRenameDialog(PMString(kFolionetStringPrefix "kMTAssignSnippetDialogTitleStringKey"),
                       NonTranslatable("New master snippet"), PMString(), PMString(), PMString(), &name, &displayName))
    return kFalse;
  if (!ItemNameAcceptedOrAlert(client, name)) return kFalse;
  // Not made: why, the server's refusal (no item answered) or why it could not be asked.
  const ServiceResult<PMString> made = client->AddMasterSnippetItem(parentId, name, displayName, PMString(), PMString());
  if (made.Failed() || made.value().IsEmpty()) {
    const ServiceOutcome why = made.Failed() ? made.Outcome() : ServiceOutcome(CallStatus::kRefusedByAnswer);
    AlertNotDoneBecause(kFolionetStringPrefix "kMasterSnippetNotCreatedStringKey", why);
    return kFalse;
  }
  CAlert::InformationAlert(PMString(kFolionetStringPrefix "kMasterSnippetCreatedStringKey"));
  return kTrue;
}
