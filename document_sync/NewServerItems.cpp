#include "document_sync/NewServerItems.h"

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

  ServerIdLookup fKnown;
  std::vector<PMString> fRefused;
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

// The reference a new item with a field name takes: its parent's, else the page item's own.
PMString ReferenceFor(ServiceClient* client, const PMString& parentId, const UIDRef& item) {
  const PMString parentReference = ReadItemReference(client, parentId);
  return parentReference.IsEmpty() ? ItemTag(item, "ItemReferenceID") : parentReference;
}

// A new item under the parent, tagged onto the page item, with its GroupID; "" when the server made
// none or answered an item that is no new one.
PMString MakeItem(ServiceClient* client, NewIdCheck& check, const UIDRef& item, const PMString& templateName,
                  const char* itemName, const PMString& parentId, const PMString& groupId, NewItemsCount& count) {
  const PMString id = client->AddItem(templateName, parentId, ServerItemNameFor(item, itemName), PMString()).value();
  if (id.IsEmpty() || !check.Take(id, PageItemShownName(item))) return PMString();
  SetItemField(client, id, vocabulary::WrittenName(vocabulary::kItemGroupID), groupId);
  SetPageItemServerId(item, id);
  ++count.made;
  return id;
}

bool16 SaveNewTextFrame(ServiceClient* client, NewIdCheck& check, const UIDRef& frame, const PMString& parentId,
                        const PMString& groupId, int16 saveText, NewItemsCount& count) {
  const PMString id = MakeItem(client, check, frame, WireText(ItemKind::kTextFrame), "TextFrame", parentId, groupId, count);
  if (id.IsEmpty()) return kFalse;
  const PMString rendering = ItemTag(frame, "RenderingID");
  if (!rendering.IsEmpty()) SetItemField(client, id, "Xml Renderer", rendering);
  bool16 stored = SaveTextFrameAttrs(frame, id);
  PMString story;
  GetFrameStoryXml(FindContainingPageItem(frame), story);
  const PMString fieldName = ItemTag(frame, "QuorvaneFieldname");
  if (!fieldName.IsEmpty()) {
    SetItemField(client, id, "Item Field", fieldName);
    SetItemField(client, id, "Item Reference", ReferenceFor(client, parentId, frame));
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
  const PMString frameId =
      MakeItem(client, check, frame, WireText(ItemKind::kImageFrame), "ImageFrame", parentId, groupId, count);
  if (frameId.IsEmpty()) return kFalse;
  // A frame item whose image child is refused stays made and tagged, without image child.
  const PMString imageId = client->AddItem(WireText(ItemKind::kImage), frameId, NonTranslatable("Image"), PMString()).value();
  if (imageId.IsEmpty() || !check.Take(imageId, PageItemShownName(frame))) return kFalse;
  const bool16 stored = SaveImageFrameAttrs(frame, frameId, imageId);
  InterfacePtr<IHierarchy> hierarchy(frame, kHierarchyIID);
  if (hierarchy && hierarchy->GetChildCount() > 0)
    SetPageItemServerId(UIDRef(frame.GetDataBase(), hierarchy->GetChildUID(0)), imageId);
  const PMString media = ItemTag(frame, "QuorvaneMediaID");
  if (!media.IsEmpty()) {
    SetItemField(client, frameId, "MediaLibrary Reference", media);
    SetItemField(client, imageId, "MediaLibrary Reference", media);
  }
  const PMString fieldName = ItemTag(frame, "QuorvaneFieldname");
  if (!fieldName.IsEmpty()) {
    const PMString reference = ReferenceFor(client, parentId, frame);
    for (const PMString& id : {frameId, imageId}) SetItemField(client, id, "Item Reference", reference);
    for (const PMString& id : {frameId, imageId}) SetItemField(client, id, "Item Field", fieldName);
    for (const PMString& id : {frameId, imageId}) static_cast<void>(client->SetItemName(id, fieldName));
  }
  return stored;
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
            MakeItem(client, check, item, WireText(shape->made), shape->itemName, parentId, groupId, count);
        stored = !id.IsEmpty() && shape->saveAttributes(item, id);
      }
      break;
  }
  if (stored)
    ++count.stored;
  else if (count.attempted != attemptedBefore)
    count.notStored.push_back(PageItemShownName(item));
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
    const PMString snippetId = client->AddItem(WireText(ItemKind::kSnippet), parentId, snippetName, PMString()).value();
    // An answer naming an item that exists already takes nothing and is not deleted either.
    if (snippetId.IsEmpty() || !check.Take(snippetId, snippetName)) {
      CountCreatableNotStored(batch, sum);
      continue;
    }
    const NewItemsCount made = SaveNewItemsChecked(check, batch, snippetId, saveText);
    if (made.made == 0) DeleteServerItem(client, snippetId);
    Add(sum, made);
  }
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
  PMString reason = callFailed ? CallFailedText(calls.LatestUnsettled()) : PMString(kFolionetStringPrefix "kFramesRefusedStringKey");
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
  // A check that failed said nothing of the name: its cause is told instead of a refusal.
  const ServiceResult<bool16> valid = client->IsItemNameValid(name);
  if (AlertIfCallFailed(valid.Outcome())) return kFalse;
  if (!*valid) {
    CAlert::WarningAlert(PMString(kFolionetStringPrefix "kNoValidNameStringKey"));
    return kFalse;
  }
  // Not made: why, the server's refusal (no item answered) or why it could not be asked.
  const ServiceResult<PMString> made = client->AddMasterSnippetItem(parentId, name, displayName, PMString(), PMString());
  if (made.Failed() || made.value().IsEmpty()) {
    const ServiceOutcome why = made.Failed() ? made.Outcome() : ServiceOutcome(CallStatus::kRefusedByAnswer);
    AlertNotDoneBecause(kFolionetStringPrefix "kMasterSnippetNotCreatedStringKey", why);
    return kFalse;
  }
  CAlert::InformationAlert(PMString(kFolionetStringPrefix "kMTSnippet2StringKey"));
  return kTrue;
}
