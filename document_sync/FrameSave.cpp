#include "document_sync/FrameSave.h"

#include "CAlert.h"
#include "document_sync/AttributeSave.h"
#include "document_sync/HeldPages.h"
#include "document_sync/PageItemAttributes.h"
#include "document_sync/TreeNodeAttributeXml.h"
#include "document_helpers/PageItemKind.h"
#include "document_helpers/PageItemTags.h"
#include "document_sync/LinkedPages.h"
#include "document_sync/SaveSupport.h"
#include "plugin_frame/HostProduct.h"
#include "dialogs/ModalDialogs.h"
#include "item_trees/PanelServerAccess.h"
#include "item_trees/ItemTrees.h"
#include "item_trees/TreeQueries.h"
#include "plugin_frame/FolionetID.h"
#include "service_client/ServiceClient.h"

namespace {

PMString Key(const char* key) { return PMString(key); }

}  // namespace

bool16 SendAttributeList(const std::vector<ItemListEntry>& items, CallFailures& calls) {
  return calls.Note(GetPanelServiceClient()->SetItemsByXml(MakeItemListXml(items)).Outcome()) ? kTrue : kFalse;
}

bool16 SendTextList(const std::vector<ItemListEntry>& items, CallFailures& calls) {
  if (items.empty()) return kTrue;
  ServiceClient* client = GetPanelServiceClient();
  // One text lives in one place: a frame whose server item keeps its text in a static-text item
  // has that item rewritten; the others' texts go in one content list.
  bool16 stored = kTrue;
  std::vector<ItemListEntry> contents;
  for (const ItemListEntry& item : items) {
    const ServiceResult<PMString> staticText = client->GetFrameChildId(item.first, FrameChildWireText(ItemKind::kText));
    // Where the text lives is not known: it is written nowhere rather than into a second place.
    if (!calls.Note(staticText.Outcome()))
      stored = kFalse;
    else if (staticText.value().IsEmpty())
      contents.push_back(item);
    else if (!calls.Take(client->CreateStaticTextItem(item.first, item.second, PMString("text"))))
      stored = kFalse;
  }
  if (contents.empty()) return stored;
  const int32 sent = calls.Take(client->SetItemsContentByXml(MakeItemListXml(contents)));
  return sent == static_cast<int32>(contents.size()) ? stored : kFalse;
}

bool16 SaveFramesToServer(ItemTree tree, int16 saveAttributes, int16 saveText, const UIDList& items,
                          CallFailures& calls) {
  if (items.IsEmpty()) {
    CAlert::WarningAlert(Key(kFolionetStringPrefix "kNoFramesToSaveStringKey"));
    return kFalse;
  }
  bool16 stored = kTrue;
  if (saveAttributes == 1) {
    const StackingOrderScope stacking;
    std::vector<ItemListEntry> attributes;
    for (int32 i = 0; i < items.Length(); ++i) {
      const PMString id = GetPageItemServerId(items.GetRef(i));
      if (!id.IsEmpty()) attributes.emplace_back(id, ExportItemAttrs(items.GetRef(i), id, tree, calls));
    }
    if (!SendAttributeList(attributes, calls)) stored = kFalse;
  }
  if (saveText == 1) {
    std::vector<ItemListEntry> texts;
    for (int32 i = 0; i < items.Length(); ++i) {
      const PMString id = GetPageItemServerId(items.GetRef(i));
      if (id.IsEmpty() || PageItemKindOf(items.GetRef(i)) != ItemKind::kTextFrame) continue;
      PMString story;
      GetFrameStoryXml(items.GetRef(i), story);
      texts.emplace_back(id, story);
    }
    if (!SendTextList(texts, calls)) stored = kFalse;
  }
  return stored;
}

int32 SaveFramesDialog(ItemTree tree, const PMString& nodeId) {
  bool16 saveAttributes = kTrue, saveText = kFalse;
  if (IsHostProduct(HostProduct::kCopyEditing)) {
    const int16 answer = CAlert::ModalAlert(Key(kFolionetStringPrefix "kSaveLinkedFramesTextQuestionStringKey"), Key("OK"),
                                            Key("Cancel"), PMString(), 2, CAlert::eQuestionIcon);
    if (answer != 1) return 0;
    saveAttributes = kFalse;
    saveText = kTrue;
  } else if (!RunSaveOptionsDialog(Key(kFolionetStringPrefix "kMTSaveItemTitleStringKey"),
                                   Key(kFolionetStringPrefix "kMTSaveFrameStringKey"),
                                   Key(kFolionetStringPrefix "kMTSaveContentShortStringKey"), &saveAttributes,
                                   &saveText, kFalse, kFalse)) {
    return 0;
  }
  // A snippet whose children could not be read has frames that are not known: nothing is saved
  // and the user is told why, rather than told that the frames found were all of them.
  UnreadChildren unread;
  const UIDList items = FindChildLinkedPageItems(nodeId, tree, &unread);
  if (unread.Any()) {
    AlertChildrenNotRead(kFolionetStringPrefix "kFramesNotReadStringKey", unread);
    return 0;
  }
  ServiceClient* client = GetPanelServiceClient();
  // The frames go into the pages they stand on: only while the user holds each of them.
  if (!ItemPagesHeldOrAlert(client, items)) return 0;
  // An empty list was told by the save itself; a list the server did not store is told here,
  // with the reason.
  CallFailures calls;
  if (SaveFramesToServer(tree, saveAttributes ? 1 : 0, saveText ? 1 : 0, items, calls))
    CAlert::InformationAlert(Key(kFolionetStringPrefix "kItemsSavedRemindMasterStringKey"));
  else if (!items.IsEmpty())
    AlertItemNotSaved(calls);
  return 0;
}

bool16 SwitchStaticDynamicText(const UIDRef& frame, CallFailures& calls, bool16* written) {
  ServiceClient* client = GetPanelServiceClient();
  // Each write noted: the outcome answers whether it was done, and a done one is told to the caller.
  const auto wrote = [written](bool16 done) {
    if (done && written) *written = kTrue;
    return done;
  };
  const PMString id = GetPageItemServerId(frame);
  if (id.IsEmpty()) return kTrue;
  const PMString fieldName = ItemTag(frame, "QuorvaneFieldname");
  const PMString referenceTag = ItemTag(frame, "ItemReferenceID");
  const ServiceResult<PMString> staticTextAsked = client->GetFrameChildId(id, FrameChildWireText(ItemKind::kText));
  // Whether the frame has static text is not known: nothing is deleted or written on a guess.
  if (!calls.Note(staticTextAsked.Outcome())) return kFalse;
  const PMString& staticText = *staticTextAsked;
  const bool16 switched = ItemTag(frame, "StaticToDynamic").IsEqual(PMString("true"), kFalse);
  if (switched) {
    // A static-text item the server keeps keeps the mark too: the text would live in two places.
    if (!staticText.IsEmpty() && !wrote(calls.Note(client->DeleteItem(staticText).Outcome()) ? kTrue : kFalse))
      return kFalse;
    SetPageItemTag(frame, PMString("StaticToDynamic"), PMString());
  }
  if (!staticText.IsEmpty() && !switched) return kTrue;
  if (!fieldName.IsEmpty()) {
    const PMString parentId = GetParentNodeId(id, ItemTree::kProjectTree);
    if (!referenceTag.IsEmpty()) {
      const ServiceResult<PMString> parentReference = AskItemReference(client, parentId);
      if (!calls.Note(parentReference.Outcome())) return kFalse;
      if (parentReference.value().IsEmpty() && !wrote(SetItemField(client, id, "Item Reference", referenceTag, calls)))
        return kFalse;
    }
    return wrote(SetItemField(client, id, "Item Field", fieldName, calls));
  }
  PMString story;
  GetFrameStoryXml(frame, story);
  if (story.CharCount() <= 1) return kTrue;
  return wrote(calls.Note(client->CreateStaticTextItem(id, story, PMString("text")).Outcome()) ? kTrue : kFalse);
}
