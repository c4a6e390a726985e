#include "document_sync/PageSave.h"

#include <algorithm>
#include <map>
#include <vector>

#include "CAlert.h"
#include "TaskProgressBar.h"
#include "UIDList.h"
#include "document_sync/FrameSave.h"
#include "document_sync/ItemListXml.h"
#include "document_sync/LinkedPages.h"
#include "document_sync/NewServerItems.h"
#include "document_sync/PageItemAttributeXml.h"
#include "document_sync/PageItemAttributes.h"
#include "document_sync/PageFields.h"
#include "document_sync/PageState.h"
#include "document_sync/Render.h"
#include "document_helpers/PageItemKind.h"
#include "document_helpers/PageItemTags.h"
#include "document_sync/SaveSupport.h"
#include "document_sync/TreeNodeAttributeXml.h"
#include "document_sync/XmlExport.h"
#include "item_trees/PanelServerAccess.h"
#include "server_alerts/CallAlerts.h"
#include "item_trees/ItemTrees.h"
#include "item_trees/TreeQueries.h"
#include "plugin_frame/FolionetID.h"
#include "item_trees/ItemDataRecord.h"
#include "item_trees/PageItemCollections.h"
#include "item_trees/PageItemRecord.h"
#include "document_helpers/StringHelpers.h"
#include "service_client/ServiceClient.h"
#include "page_builder/PageItemVocabulary.h"

namespace {

constexpr ItemTree kTree = ItemTree::kProjectTree;

// A task of a save's progress bar: what is done, in the string table's words, and to what.
PMString SaveTask(const char* key, const PMString& what) { return KeyTextWithNames(key, {what}); }

// What a page save stored on the server and what it did not, by what the user knows (the page,
// its frames as PageItemShown names them), each with the parts of it written: told when the
// server refused a part of the save, so that the user reads what the server now holds.
class SaveRecord {
 public:
  // Notes that the part (a string key) of what was stored or not; what is the page (no item) or the
  // page item, which is named as the user knows it.
  void Note(const PMString& what, const char* part, bool stored, UID item = kInvalidUID) {
    auto at = std::find_if(fEntries.begin(), fEntries.end(),
                           [&](const Entry& e) { return e.item == item && e.what == what; });
    if (at == fEntries.end()) at = fEntries.insert(fEntries.end(), Entry{what, item, {}, {}});
    std::vector<const char*>& parts = stored ? at->stored : at->notStored;
    if (std::find(parts.begin(), parts.end(), part) == parts.end()) parts.push_back(part);
  }
  void Note(const UIDRef& item, const char* part, bool stored) {
    PMString shown = PageItemShown(item);
    shown.SetTranslatable(kFalse);
    Note(shown, part, stored, item.GetUID());
  }
  void NoteAll(const std::vector<UIDRef>& items, const char* part, bool stored) {
    for (const UIDRef& item : items) Note(item, part, stored);
  }
  bool AnyStored() const {
    return std::any_of(fEntries.begin(), fEntries.end(), [](const Entry& e) { return !e.stored.empty(); });
  }
  // One error: the page, why the save was not done whole, what is stored on the server and what
  // is not (or only in part), each with its parts.
  void Alert(const PMString& pageName, const PMString& reason) const {
    PMString text = KeyTextWithParameters(kFolionetStringPrefix "kSaveNotWholeStringKey", {pageName, reason});
    const struct {
      const char* key;
      std::vector<const char*> Entry::*parts;
    } groups[] = {{kFolionetStringPrefix "kStoredOnServerStringKey", &Entry::stored},
                  {kFolionetStringPrefix "kNotStoredOnServerStringKey", &Entry::notStored}};
    for (const auto& group : groups) {
      std::vector<PMString> names;
      for (const Entry& entry : fEntries) {
        const std::vector<const char*>& parts = entry.*group.parts;
        if (parts.empty()) continue;
        PMString named = entry.what;
        named.Append(PMString(" (", kFalse));
        for (size_t i = 0; i < parts.size(); ++i) {
          if (i > 0) named.Append(PMString(", ", kFalse));
          named.Append(Translated(parts[i]));
        }
        named.Append(PMString(")", kFalse));
        named.SetTranslatable(kFalse);
        names.push_back(named);
      }
      if (names.empty()) continue;
      text.Append(PMString(" ", kFalse));
      text.Append(KeyTextWithNames(group.key, names));
      text.Append(PMString(".", kFalse));
    }
    text.SetTranslatable(kFalse);
    CAlert::ErrorAlert(text);
  }

 private:
  struct Entry {
    PMString what;
    UID item;
    std::vector<const char*> stored, notStored;
  };
  std::vector<Entry> fEntries;
};

constexpr const char* kFieldsPart = kFolionetStringPrefix "kSavePartFieldsStringKey";
constexpr const char* kAttributesPart = kFolionetStringPrefix "kSavePartAttributesStringKey";
constexpr const char* kTextPart = kFolionetStringPrefix "kSavePartTextStringKey";
constexpr const char* kMadePart = kFolionetStringPrefix "kSavePartMadeStringKey";
constexpr const char* kDeletedPart = kFolionetStringPrefix "kSavePartDeletedStringKey";
constexpr const char* kLayoutPart = kFolionetStringPrefix "kSavePartLayoutStringKey";

// The server items under the page that page items stand for: the children of its snippets and its
// sticky notes, in tree order, in ids; the page's other children (frames the server keeps directly
// under the page, as a rendition of the page links them) in direct. A page item linked to either is
// saved; only an item of ids that no page item carries any more is deleted. One progress task per
// child of the page. The reads of the tree that fail go into calls.
void CollectPageChildIds(const PMString& pageId, TaskProgressBar& progress, ServerIdList* ids, ServerIdList* direct,
                         ServerIdList* snippets, CallFailures& calls) {
  const int32 reads = TreeReadMark(kTree);
  const int32 count = GetNodeChildCount(pageId, kTree);
  for (int32 i = 0; i < count; ++i) {
    const PMString child = GetNthChildId(pageId, i, kTree);
    progress.DoTask(SaveTask(kFolionetStringPrefix "kSaveReadingTaskStringKey", GetNodeShownName(child, kTree)));
    if (child.IsEmpty()) continue;
    switch (GetNodeItemKind(child, kTree)) {
      case ItemKind::kSnippet: {
        snippets->push_back(child);
        const int32 members = GetNodeChildCount(child, kTree);
        for (int32 j = 0; j < members; ++j) {
          const PMString member = GetNthChildId(child, j, kTree);
          if (!member.IsEmpty()) ids->push_back(member);
        }
        break;
      }
      case ItemKind::kStickyNote:
        ids->push_back(child);
        break;
      default:
        direct->push_back(child);
        break;
    }
  }
  calls.Add(TreeReadFailuresSince(kTree, reads));
}

// Page items of the document linked to a server item that is gone lose the link: they are new
// again at their next save, instead of naming an item the server no longer has.
void Unlink(const UIDList& linked) {
  for (int32 i = 0; i < linked.Length(); ++i) SetPageItemServerId(linked.GetRef(i), PMString());
}
void Unlink(const UIDRef& document, const PMString& id) { Unlink(FindLinkedPageItems(document, id)); }

// Deletes the collected items that the document got for the page (or made on it) and that no
// page item on the page carries any more: what the user removed. An item the document never got
// (another session made it since) stays. A parent the deletions leave empty goes too, unless it is
// the page; a parent whose children could not be read stays, and that read's failure goes into
// failed. A page item elsewhere in the document (on the pasteboard) that still carries a deleted
// item's id loses it. The names of the items the server did not delete go into notDeleted, those
// it deleted into the record.
void DeleteVanishedItems(ServiceClient* client, const UIDRef& document, const ServerIdList& collected,
                         const ServerIdList& matched, const ServerIdList& got, std::vector<PMString>* notDeleted,
                         SaveRecord* record, CallFailures* failed) {
  const ServerIdLookup stays(matched), gotten(got);
  // The document's items linked to what may be deleted, read once: unlinking one id leaves the
  // others' links as they are.
  const std::map<PMString, UIDList> linkedOf = FindLinkedPageItemsOfIds(document, collected);
  for (const PMString& id : collected) {
    if (stays.Has(id) || !gotten.Has(id)) continue;
    const PMString name = GetNodeShownName(id, kTree);
    if (DeleteServerItem(client, id, *failed).IsEmpty()) {
      notDeleted->push_back(name);
      continue;
    }
    record->Note(name, kDeletedPart, true);
    if (const auto of = linkedOf.find(id); of != linkedOf.end()) Unlink(of->second);
    const PMString parentId = GetParentNodeId(id, kTree);
    const ItemKind parentKind = GetNodeItemKind(parentId, kTree);
    failed->Add(RemoveTreeNode(id, kTree));
    if (parentId.IsEmpty() || parentKind == ItemKind::kPage) continue;
    // The parent goes only when the server answered that it holds nothing more. A read of its
    // children that failed says nothing of them (it may hold items this document never got): the
    // parent stays, and the save is not called saved.
    const ServiceResult<int32> left = CountNodeChildren(parentId, kTree);
    if (!failed->Note(left.Outcome()) || *left != 0) continue;
    if (!DeleteServerItem(client, parentId, *failed).IsEmpty()) failed->Add(RemoveTreeNode(parentId, kTree));
  }
}

// The media and field pair of an image frame, "|"-joined, to the frame and its image child; false
// when either value holds the "|" itself, which would shift the field into another (nothing sent),
// or when the server did not store the pair on both. written is set once a pair was stored.
bool16 SendMediaAndField(ServiceClient* client, const PMString& id, const PMString& childId, const PMString& media,
                         const PMString& fieldName, CallFailures& calls, bool16* written) {
  const PMString separator("|", kFalse);
  if (media.IndexOf(separator) >= 0 || fieldName.IndexOf(separator) >= 0) return kFalse;
  const PMString names("MediaLibrary Reference|Item Field", kFalse);
  const PMString values = media + separator + fieldName;
  // Each pair sent is noted: a done one is told to the caller as written.
  const auto send = [&](const PMString& target) {
    if (!calls.Note(client->SetDataFieldsValues(target, names, values, separator).Outcome())) return kFalse;
    *written = kTrue;
    return kTrue;
  };
  bool16 stored = send(id);
  if (!childId.IsEmpty() && !send(childId)) stored = kFalse;
  return stored;
}

// Where the server keeps an item that a page item on the page carries but the page's children no
// longer list: gone, under the page itself (not in a snippet), under another page (moved there by
// another session), or elsewhere (a library's item, a content item); unknown when the question
// failed.
enum class ItemPlace { kGone, kUnderPage, kUnderOtherPage, kElsewhere, kUnknown };

constexpr int32 kMaxItemDepth = 32;  // a bound on the walk up a server that lists a cycle

// The place of the item, and its name on the server for an item under another page.
ItemPlace PlaceOnServer(ServiceClient* client, const PMString& id, const PMString& pageId, PMString* name,
                        CallFailures& calls) {
  const ItemOnServer state = calls.Take(AskItemOnServer(client, id));
  if (state != ItemOnServer::kExists) return state == ItemOnServer::kGone ? ItemPlace::kGone : ItemPlace::kUnknown;
  PMString chain = id;
  PMString current = id;
  for (int32 depth = 0; depth < kMaxItemDepth; ++depth) {
    const ServiceResult<PMString> parent = client->GetParentID(current);
    // A walk whose question failed says nothing of where the item is.
    if (!calls.Note(parent.Outcome())) return ItemPlace::kUnknown;
    current = *parent;
    if (current.IsEmpty()) break;
    if (current == pageId) return ItemPlace::kUnderPage;
    chain.Append(PMString("|", kFalse));
    chain.Append(current);
  }
  // The kinds of the item and its ancestors, in one call.
  const ServiceResult<PMString> kinds = client->CollectDataStringCaller(chain, kFalse, kFalse, kProjectTreeKind);
  if (!calls.Note(kinds.Outcome())) return ItemPlace::kUnknown;
  const PMString& strings = *kinds;
  bool underPage = false;
  for (const PMString& dataString : SplitString(strings, PMString("#", kFalse))) {
    const ItemDataRecord record(dataString);
    if (record.GetItemID() == id) *name = record.GetDisplayName();
    else if (record.GetItemKind() == ItemKind::kPage) underPage = true;
  }
  if (name->IsEmpty()) *name = id;
  return underPage ? ItemPlace::kUnderOtherPage : ItemPlace::kElsewhere;
}

// The page items on the page whose server ids the page's children do not list: an id the server no
// longer knows is cleared (the item is made anew with the page's new items). An item under another
// page that the document got for this page was moved there by another session: it is named in
// moved and not sent. One the document got for another page stands here because the user moved it
// here: its page items on this page lose the link and are made anew under this page (the other
// page's save deletes the item it left). The others stay as they are.
void SortOutUnlistedItems(ServiceClient* client, const UIDRef& document, const UIDList& onPage,
                          const ServerIdList& collected, const PMString& pageId, const ServerIdList& got,
                          std::vector<PMString>* moved, ServerIdList* movedIds, CallFailures& calls) {
  const ServerIdLookup listed(collected), gotten(got);
  ServerIdLookup seen;
  for (int32 i = 0; i < onPage.Length(); ++i) {
    const PMString id = GetPageItemServerId(onPage.GetRef(i));
    if (id.IsEmpty() || listed.Has(id) || !seen.Add(id)) continue;
    PMString name;
    const ItemPlace place = PlaceOnServer(client, id, pageId, &name, calls);
    if (place == ItemPlace::kGone) {
      Unlink(document, id);
    } else if (place == ItemPlace::kUnderOtherPage) {
      if (gotten.Has(id)) {
        moved->push_back(name);
        movedIds->push_back(id);
        continue;
      }
      for (int32 j = 0; j < onPage.Length(); ++j)
        if (GetPageItemServerId(onPage.GetRef(j)) == id) SetPageItemServerId(onPage.GetRef(j), PMString());
    }
  }
}

// The items of the page in both forms from one read: whole (groups kept) and flattened (groups by
// their leaves).
bool16 ReadPageItems(UID page, const UIDRef& document, UIDList* whole, UIDList* flattened) {
  if (!ReadPageItemsOnPage(page, document, kFalse, whole)) return kFalse;
  *flattened = UIDList(document.GetDataBase());
  for (int32 i = 0; i < whole->Length(); ++i) {
    const UIDList leaves = FlattenGroup(whole->GetRef(i));
    if (leaves.IsEmpty()) {
      flattened->Append((*whole)[i]);
    } else {
      for (int32 j = 0; j < leaves.Length(); ++j) flattened->Append(leaves[j]);
    }
  }
  return kTrue;
}

// After the save: the server's page is read again (its rendition). Each item linked on the page
// that the server does not hold under it (neither a page item of the rendition nor a child the
// page's node listed when the save began, such as a snippet a page item stands for) is named in
// missing, the moved ones, told already, aside; the page is recorded as got in the state the
// server now gives it, which goes to server. False when the page's items cannot be read from the
// document now: then nothing is checked, and the page's record stays as it was, since an empty
// page recorded in its place would leave the next save nothing the user may delete and report
// edits that were none.
bool RecordPageAfterSave(const UIDRef& document, UID page, const PMString& pageId, const ServerIdList& listed,
                         const ServerIdList& movedIds, std::vector<PMString>* missing, ServerPage* server,
                         CallFailures& calls) {
  UIDList items(document.GetDataBase());
  if (!ReadPageItemsOnPage(page, document, kTrue, &items)) return false;
  *server = ReadServerPage(document, pageId);
  calls.Note(server->fetched);
  if (server->read) {
    const ServerIdLookup held(server->itemIds), wasListed(listed), moved(movedIds);
    for (int32 i = 0; i < items.Length(); ++i) {
      const PMString id = GetPageItemServerId(items.GetRef(i));
      if (id.IsEmpty() || held.Has(id) || wasListed.Has(id) || moved.Has(id)) continue;
      PMString name = ItemTag(items.GetRef(i), "Name");
      if (name.IsEmpty()) name = id;
      name.SetTranslatable(kFalse);
      if (std::find(missing->begin(), missing->end(), name) == missing->end()) missing->push_back(name);
    }
  }
  RecordPageGot(document, page, server->read ? server->state : PMString());
  return true;
}

// The error that the page could not be read, so nothing of it was saved, with why: the cause of the
// read's call when it failed, else what its answer lacked (answeredKey).
void AlertPageNotRead(const PMString& pageId, const ServiceOutcome& read, const char* answeredKey) {
  const PMString reason = read.Failed() ? CallFailureReason(read) : Translated(answeredKey);
  CAlert::ErrorAlert(KeyTextWithParameters(kFolionetStringPrefix "kPageNotReadStringKey", {reason},
                                           {GetNodeShownName(pageId, kTree)}));
}

// A save writes over the server's page only as the document got it: the server's page now must be
// the one the document recorded (PageState). A page another user changed since, or one whose server
// state the document could not read when it got it, is not written: the user is told to check it
// out again, which brings it up to date. A page without the record (a file of an older version) is
// saved as before; its check-out records it. False, with the user told, when the save may not go
// on; a read of the server's page that fails is told as the page not read.
bool PageUpToDateOrAlert(const UIDRef& document, UID page, const PMString& pageId, CallFailures& calls) {
  const PMString got = PageStateGot(document, page);
  if (got.IsEmpty()) return true;
  const ServerPage now = ReadServerPage(document, pageId);
  calls.Note(now.fetched);
  if (now.read && now.state == got) return true;
  if (now.read)
    CAlert::ErrorAlert(KeyTextWithNames(kFolionetStringPrefix "kPageNotUpToDateStringKey", {GetNodeShownName(pageId, kTree)}));
  else
    AlertPageNotRead(pageId, now.fetched, kFolionetStringPrefix "kReasonPageFileNotReadStringKey");
  return false;
}

// What the server holds of the page's frames, read back after a save in which calls went
// unanswered: such a call may have been stored all the same (the reply was lost, or came after
// the time bound), so the user is told what the server holds, not that nothing was saved.
struct FramesReadBack {
  std::vector<PMString> withText;     // text frames whose static text there is the page's
  std::vector<PMString> otherText;    // text frames whose static text there is not the page's
  std::vector<PMString> present;      // other frames under the page there (their text, if any, elsewhere)
  std::vector<PMString> unknown;      // not linked (their item may have been made) or not read back
};

FramesReadBack ReadBackFrames(ServiceClient* client, UID page, const UIDRef& document, const ServerPage& server,
                              const ServerIdList& listed, CallFailures& calls) {
  FramesReadBack back;
  const ServerIdLookup held(server.itemIds), wasListed(listed);
  const UIDList items = CollectPageItemsOnPageFlattened(page, document);
  for (int32 i = 0; i < items.Length(); ++i) {
    const UIDRef item = items.GetRef(i);
    const ItemKind kind = PageItemKindOf(item);
    if (kind == ItemKind::kUnknown) continue;
    PMString shown = PageItemShown(item);
    shown.SetTranslatable(kFalse);
    const PMString id = GetPageItemServerId(item);
    if (id.IsEmpty() || !server.read) {
      back.unknown.push_back(shown);
      continue;
    }
    // An item not under the page there is named by the save's list of missing items.
    if (!held.Has(id) && !wasListed.Has(id)) continue;
    if (kind != ItemKind::kTextFrame) {
      back.present.push_back(shown);
      continue;
    }
    const ServiceResult<PMString> textId = client->GetFrameChildId(id, FrameChildWireText(ItemKind::kText));
    if (!calls.Note(textId.Outcome())) {
      back.unknown.push_back(shown);
      continue;
    }
    if (textId.value().IsEmpty()) {
      back.present.push_back(shown);
      continue;
    }
    const ServiceResult<PMString> stored = client->GetDataFieldValue(*textId, PMString("Content"));
    if (!calls.Note(stored.Outcome())) {
      back.unknown.push_back(shown);
      continue;
    }
    PMString story;
    GetFrameStoryXml(FindContainingPageItem(item), story);
    (*stored == story ? back.withText : back.otherText).push_back(shown);
  }
  return back;
}

// Tells what the read back found, in one error: the page, why calls went unanswered, and each
// group of frames by name.
void AlertReadBack(const PMString& pageName, const PMString& reason, const FramesReadBack& back) {
  PMString text = KeyTextWithParameters(kFolionetStringPrefix "kSaveUnansweredStringKey", {pageName, reason});
  const struct {
    const char* key;
    const std::vector<PMString>& names;
  } groups[] = {
      {kFolionetStringPrefix "kReadBackWithTextStringKey", back.withText},
      {kFolionetStringPrefix "kReadBackOtherTextStringKey", back.otherText},
      {kFolionetStringPrefix "kReadBackPresentStringKey", back.present},
      {kFolionetStringPrefix "kReadBackUnknownStringKey", back.unknown},
  };
  for (const auto& group : groups) {
    if (group.names.empty()) continue;
    text.Append(PMString(" ", kFalse));
    text.Append(KeyTextWithNames(group.key, group.names));
    text.Append(PMString(".", kFalse));
  }
  text.Append(PMString(" ", kFalse));
  text.Append(KeyTextWithParameters(kFolionetStringPrefix "kReadBackRestStringKey", {}));
  text.SetTranslatable(kFalse);
  CAlert::ErrorAlert(text);
}

}  // namespace

bool16 SaveLinkedItemFields(ServiceClient* client, const UIDRef& item, const PMString& id, bool16 withGroupId,
                            bool16* contentMerge, CallFailures& calls, bool16* written) {
  if (contentMerge) *contentMerge = kFalse;
  bool16 wroteAny = kFalse;
  // A field write noted: its outcome answers whether it was done, and a done one is counted.
  const auto field = [&](const PMString& target, const char* name, const PMString& value) {
    const bool16 done = SetItemField(client, target, name, value, calls);
    if (done && !target.IsEmpty()) wroteAny = kTrue;
    return done;
  };
  const ItemKind kind = PageItemKindOf(item);
  const PMString fieldName = ItemTag(item, "QuorvaneFieldname");
  const PMString referenceTag = ItemTag(item, "ItemReferenceID");
  bool16 stored = kTrue;
  if (withGroupId &&
      !field(id, vocabulary::WrittenName(vocabulary::kItemGroupID), GetPageItemGroupId(item)))
    stored = kFalse;
  switch (kind) {
    case ItemKind::kEmptyImageFrame:
    case ItemKind::kImageFrame: {
      // An image child or a parent's reference that could not be asked for is written to on no guess.
      const ServiceResult<PMString> child = client->GetImageFrameChildID(id);
      if (!calls.Note(child.Outcome())) {
        stored = kFalse;
        break;
      }
      const PMString& childId = *child;
      if (!SendMediaAndField(client, id, childId, ItemTag(item, "QuorvaneMediaID"), fieldName, calls, &wroteAny))
        stored = kFalse;
      const ServiceResult<PMString> parentReference = AskItemReference(client, GetParentNodeId(id, kTree));
      if (!calls.Note(parentReference.Outcome())) {
        stored = kFalse;
      } else if (parentReference.value().IsEmpty() && !referenceTag.IsEmpty() && !fieldName.IsEmpty()) {
        if (!field(id, "Item Reference", referenceTag)) stored = kFalse;
        if (!field(childId, "Item Reference", referenceTag)) stored = kFalse;
      }
      break;
    }
    case ItemKind::kTextFrame: {
      const PMString rendering = ItemTag(item, "RenderingID");
      if (!rendering.IsEmpty() && !field(id, "Xml Renderer", rendering)) stored = kFalse;
      const ServiceResult<PMString> merge = client->GetFrameChildId(id, FrameChildWireText(ItemKind::kContentMerge));
      // Whether a content-merge child holds the text is not known: nothing is written on a guess.
      if (!calls.Note(merge.Outcome())) {
        stored = kFalse;
      } else if (merge.value().IsEmpty()) {
        if (!SwitchStaticDynamicText(item, calls, &wroteAny)) stored = kFalse;
      } else {
        if (!field(id, "Item Reference", referenceTag)) stored = kFalse;
        if (contentMerge) *contentMerge = kTrue;
      }
      break;
    }
    default:
      break;
  }
  if (written && wroteAny) *written = kTrue;
  return stored;
}

bool16 SaveLinkedTexts(const UIDList& items, TaskProgressBar& progress, CallFailures& calls) {
  std::vector<ItemListEntry> texts;
  for (int32 i = 0; i < items.Length(); ++i) {
    const UIDRef frame = FindContainingPageItem(items.GetRef(i));
    // A story is saved with the first frame of its thread; an item without a story is named itself.
    progress.DoTask(SaveTask(kFolionetStringPrefix "kSaveTextTaskStringKey",
                             PageItemShown(frame.IsValid() ? frame : items.GetRef(i))));
    const PMString id = GetPageItemServerId(frame);
    if (id.IsEmpty() || PageItemKindOf(frame) != ItemKind::kTextFrame) continue;
    PMString story;
    GetFrameStoryXml(frame, story);
    texts.emplace_back(id, story);
  }
  return SendTextList(texts, calls);
}

namespace {

// The items whose attributes or story lose characters XML cannot carry (a control character in a
// label), as the user knows them: each written again in a scope of its own, which the save asks
// only once its writing left characters out.
std::vector<PMString> ItemsLosingCharacters(const UIDList& items) {
  std::vector<PMString> names;
  for (int32 i = 0; i < items.Length(); ++i) {
    const UIDRef item = items.GetRef(i);
    const CharactersLeftOut leftOut;
    static_cast<void>(ExportAttrsForKind(item, PageItemKindOf(item), NonTranslatable("image")));
    if (FindContainingPageItem(item) == item) {
      PMString story;
      GetFrameStoryXml(item, story);
    }
    if (leftOut.Count() > 0) names.push_back(PageItemShown(item));
  }
  return names;
}

bool16 SaveLinkedAttributes(ServiceClient* client, const UIDList& matched, TaskProgressBar& progress,
                            SaveRecord& record, CallFailures& calls) {
  bool16 stored = kTrue;
  std::vector<ItemListEntry> attributes;
  std::vector<UIDRef> listedItems;  // the frames of the attribute list
  for (int32 i = 0; i < matched.Length(); ++i) {
    const UIDRef item = matched.GetRef(i);
    progress.DoTask(SaveTask(kFolionetStringPrefix "kSaveItemTaskStringKey", PageItemShown(item)));
    const PMString id = GetPageItemServerId(item);
    if (id.IsEmpty()) continue;
    attributes.emplace_back(id, ExportItemAttrs(item, id, kTree, calls));
    // A call of the page's save that went unanswered (a question of an earlier item, the read of
    // this image frame's children its attributes name) leaves what the server holds of the page
    // unknown: nothing more is written for it, the attribute list neither.
    if (calls.AnyUnsettled()) return kFalse;
    listedItems.push_back(item);
    const bool16 fields = SaveLinkedItemFields(client, item, id, kTrue, nullptr, calls);
    record.Note(item, kFieldsPart, fields);
    if (!fields) stored = kFalse;
  }
  if (calls.AnyUnsettled()) return kFalse;
  const bool16 listStored = SendAttributeList(attributes, calls);
  record.NoteAll(listedItems, kAttributesPart, listStored);
  if (!listStored) stored = kFalse;
  return stored;
}

// SavePageToServer with the failures of the save's calls, of its helpers and of the tree's reads
// for it, in failed.
bool16 SavePageNotingCalls(const PMString& pageId, UID page, const UIDRef& document, int16 saveAttributes,
                           int16 saveText, CallFailures& failed, bool16* readBackTold) {
  ServiceClient* client = GetPanelServiceClient();
  // A page the server no longer has takes nothing; its answers below would be read as every item
  // gone. Nor does a page the server could not be asked about.
  if (failed.Take(AskItemOnServer(client, pageId)) != ItemOnServer::kExists) return kFalse;
  // The page's children as the server has them now: another session may have moved or deleted
  // some since the tree read them, and only what lies under the page is saved into it. A read that
  // is not answered stops the save before anything is sent: the page would read as one without
  // items, and none of its items would be sent.
  ServiceResult<bool16> children = ReloadTreeNodeChildren(pageId, kTree);
  const ServiceOutcome childrenRead = children.Outcome();
  if (!failed.Take(std::move(children))) {
    AlertPageNotRead(pageId, childrenRead, kFolionetStringPrefix "kReasonAnsweredNothingStringKey");
    return kFalse;
  }
  if (!PageUpToDateOrAlert(document, page, pageId, failed)) return kFalse;
  // What the writing leaves out, which the server can never hold, is told once the save is done.
  const CharactersLeftOut leftOut;
  // What is stored and what is not, told when the server refuses a part of the save.
  SaveRecord record;
  const PMString pageName = GetNodeShownName(pageId, kTree);
  bool16 saved = SavePageDataFields(pageId, document, page, failed);
  record.Note(pageName, kFieldsPart, saved);
  // Nothing below restacks the page's items: each layer's stacking order is read once.
  const StackingOrderScope stacking;
  UIDList whole(document.GetDataBase()), onPage(document.GetDataBase());
  if (!ReadPageItems(page, document, &whole, &onPage)) return kFalse;
  // What the document got for the page: only those items are the user's to delete.
  const ServerIdList got = PageItemsGot(document, page);
  std::vector<PMString> moved, notDeleted;
  ServerIdList movedIds;
  ServerIdList listed;    // every child id under the page that a page item may carry
  ServerIdList snippets;  // the page's snippets
  {
    // One task per child of the page, then one per linked item and pass (the attribute or
    // static/dynamic pass, and the text pass when the text is saved). The linked items are known
    // only after the children are read: every item on the page with a server id may be one, so
    // the bar counts those and never runs past its count.
    const int32 passes = saveText == 1 ? 2 : 1;
    const int32 reads = TreeReadMark(kTree);
    TaskProgressBar progress(SaveTask(kFolionetStringPrefix "kSavePageProgressStringKey",
                                      GetNodeShownName(pageId, kTree)),
                             GetNodeChildCount(pageId, kTree) + passes * FilterTaggedPageItems(onPage).Length());
    failed.Add(TreeReadFailuresSince(kTree, reads));
    ServerIdList collected;
    CollectPageChildIds(pageId, progress, &collected, &listed, &snippets, failed);
    listed.insert(listed.begin(), collected.begin(), collected.end());
    ServerIdList matchedIds;
    const UIDList matched = MatchPageItemsByServerIds(onPage, listed, &matchedIds);
    DeleteVanishedItems(client, document, collected, matchedIds, got, &notDeleted, &record, &failed);
    SortOutUnlistedItems(client, document, onPage, listed, pageId, got, &moved, &movedIds, failed);
    if (!matched.IsEmpty()) {
      if (saveAttributes == 1) {
        if (!SaveLinkedAttributes(client, matched, progress, record, failed)) saved = kFalse;
      } else {
        for (int32 i = 0; i < matched.Length(); ++i) {
          progress.DoTask(SaveTask(kFolionetStringPrefix "kSaveItemTaskStringKey", PageItemShown(matched.GetRef(i))));
          if (failed.AnyUnsettled()) continue;
          if (PageItemKindOf(matched.GetRef(i)) != ItemKind::kTextFrame) continue;
          const bool16 switched = SwitchStaticDynamicText(matched.GetRef(i), failed);
          record.Note(matched.GetRef(i), kFieldsPart, switched);
          if (!switched) saved = kFalse;
        }
      }
      if (saveText == 1 && !failed.AnyUnsettled()) {
        const bool16 texts = SaveLinkedTexts(matched, progress, failed);
        for (int32 i = 0; i < matched.Length(); ++i) {
          const UIDRef frame = FindContainingPageItem(matched.GetRef(i));
          if (frame.IsValid() && PageItemKindOf(frame) == ItemKind::kTextFrame && !GetPageItemServerId(frame).IsEmpty())
            record.Note(frame, kTextPart, texts);
        }
        if (!texts) saved = kFalse;
      }
    }
  }
  // A question of the page's save that went unanswered (where a frame's text lives, what its
  // server item holds) leaves the page's writes that depend on it on a guess, as does a write whose
  // outcome is not known: nothing more is written for the page, and the read back below tells the
  // user the page, the cause and what the server holds.
  if (!failed.AnyUnsettled()) {
    // An item made now takes its text whatever the user chose for the linked ones: the server
    // holds no earlier text of it, and every frame of the page stands on the server with its text.
    const NewItemsCount made = CreateSnippetsForNewItems(pageId, whole, 1);
    failed.Add(made.calls);
    record.NoteAll(made.storedItems, kMadePart, true);
    record.NoteAll(made.notStoredItems, kMadePart, false);
    if (made.stored < made.attempted) saved = kFalse;
  }
  if (!failed.AnyUnsettled()) {
    const bool16 cleared = SetItemField(client, pageId, "PageXml", PMString(), failed);
    record.Note(pageName, kLayoutPart, cleared);
    if (!cleared) saved = kFalse;
  }
  failed.Add(NotifyTreeNodeChanged(pageId, ItemTree::kProjectTree));
  std::vector<PMString> missing;
  listed.insert(listed.end(), snippets.begin(), snippets.end());
  ServerPage server;
  if (!RecordPageAfterSave(document, page, pageId, listed, movedIds, &missing, &server, failed)) {
    CAlert::ErrorAlert(KeyTextWithNames(kFolionetStringPrefix "kPageItemsNotReadAfterSaveStringKey",
                                        {GetNodeShownName(pageId, kTree)}));
    saved = kFalse;
  }
  // Calls that went unanswered may have been stored all the same: what the server holds is read
  // back and told (before the items missing there), as the save's outcome is not known otherwise.
  // A call the server refused by its answer stored nothing, and is told by what it was for.
  // A session that ended is refused every call, the read back too: the caller tells that.
  if (failed.AnyUnsettled() && failed.LatestUnsettled().Status() != CallStatus::kSessionEnded) {
    const PMString reason = CallFailureReason(failed.LatestUnsettled());
    AlertReadBack(GetNodeShownName(pageId, kTree), reason,
                  ReadBackFrames(client, page, document, server, listed, failed));
    if (readBackTold) *readBackTold = kTrue;
  }
  if (!notDeleted.empty()) {
    CAlert::ErrorAlert(KeyTextWithNames(kFolionetStringPrefix "kItemsNotDeletedStringKey", notDeleted));
    saved = kFalse;
  }
  if (!moved.empty()) {
    CAlert::ErrorAlert(KeyTextWithNames(kFolionetStringPrefix "kItemsMovedOnServerStringKey", moved));
    saved = kFalse;
  }
  if (!missing.empty()) {
    CAlert::ErrorAlert(KeyTextWithNames(kFolionetStringPrefix "kItemsNotOnServerStringKey", missing));
    saved = kFalse;
  }
  if (leftOut.Count() > 0) {
    const std::vector<PMString> losing = ItemsLosingCharacters(onPage);
    if (!losing.empty()) CAlert::WarningAlert(KeyTextWithNames(kFolionetStringPrefix "kCharactersLeftOutStringKey", losing));
  }
  // A call the server did not answer stored nothing, whatever the steps made of its empty answer.
  // One it refused by its answer is weighed by the step that made it.
  if (failed.AnyUnsettled()) saved = kFalse;
  // A save the server refused a part of, with the rest stored, is told as such: what the server
  // holds now and what it does not, with why (the read back told it after unanswered calls).
  if (!saved && failed.Any() && !failed.AnyUnsettled() && record.AnyStored()) {
    record.Alert(pageName, WriteFailureReason(failed));
    if (readBackTold) *readBackTold = kTrue;
  }
  return saved;
}

}  // namespace

bool16 SavePageToServer(const PMString& pageId, UID page, const UIDRef& document, int16 saveAttributes,
                        int16 saveText, CallFailures& calls, bool16* readBackTold) {
  if (readBackTold) *readBackTold = kFalse;
  // Every call of the save, also those its helpers and the tree make for it; what the save makes of
  // them is weighed on its own calls, and then they are the caller's too.
  CallFailures failed;
  const bool16 saved = SavePageNotingCalls(pageId, page, document, saveAttributes, saveText, failed, readBackTold);
  calls.Add(failed);
  return saved;
}
