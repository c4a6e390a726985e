#include "document_sync/PageSave.h"

#include <vector>

#include "TaskProgressBar.h"
#include "UIDList.h"
#include "document_sync/FrameSave.h"
#include "document_sync/ItemListXml.h"
#include "document_sync/NewServerItems.h"
#include "document_sync/PageFields.h"
#include "base/PageItemKind.h"
#include "base/PageItemTags.h"
#include "document_sync/SaveSupport.h"
#include "document_sync/TreeNodeAttributeXml.h"
#include "base/PanelServerAccess.h"
#include "base/PanelTrees.h"
#include "base/TreeQueries.h"
#include "base/FolionetID.h"
#include "base/PageItemCollections.h"
#include "service_client/ServiceClient.h"

namespace {

constexpr WidgetID kPanel = kMainPanelWidgetID;
constexpr WidgetID kTree = kProjectTreeWidgetID;

PMString Updating() { return PMString(kFolionetStringPrefix "kUpdatingStringKey"); }

// The server items under the page that page items stand for: the children of its snippets and its
// sticky notes, in tree order.
ServerIdList CollectPageChildIds(const PMString& pageId, TaskProgressBar& progress) {
  ServerIdList ids;
  const int32 count = GetNodeChildCount(pageId, kPanel, kTree);
  for (int32 i = 0; i < count; ++i) {
    progress.DoTask(Updating());
    const PMString child = GetNthChildId(pageId, i, kPanel, kTree);
    if (child.IsEmpty()) continue;
    const PMString kind = GetNodeItemType(child, kPanel, kTree);
    if (IsKindOf(kind, "P_Snippet")) {
      const int32 members = GetNodeChildCount(child, kPanel, kTree);
      for (int32 j = 0; j < members; ++j) {
        const PMString member = GetNthChildId(child, j, kPanel, kTree);
        if (!member.IsEmpty()) ids.push_back(member);
      }
    } else if (IsKindOf(kind, "P_StickyNote")) {
      ids.push_back(child);
    }
  }
  return ids;
}

// Deletes the collected items no page item carries any more, and a parent they leave empty unless
// it is the page.
void DeleteVanishedItems(ServiceClient* client, const ServerIdList& collected, const ServerIdList& matched) {
  for (const PMString& id : collected) {
    if (FindStringIndex(matched, id) >= 0) continue;
    if (DeleteServerItem(client, id).IsEmpty()) continue;
    const PMString parentId = GetParentNodeId(id, kPanel, kTree);
    const PMString parentKind = GetNodeItemType(parentId, kPanel, kTree);
    RemoveTreeNode(id, kPanel, kTree);
    if (parentId.IsEmpty() || GetNodeChildCount(parentId, kPanel, kTree) != 0 || IsKindOf(parentKind, "P_Page"))
      continue;
    if (!DeleteServerItem(client, parentId).IsEmpty()) RemoveTreeNode(parentId, kPanel, kTree);
  }
}

// The media and field pair of an image frame, "|"-joined, to the frame and its image child; false
// when either value holds the "|" itself, which would shift the field into another (nothing sent),
// or when the server did not store the pair on both.
bool16 SendMediaAndField(ServiceClient* client, const PMString& id, const PMString& childId, const PMString& media,
                         const PMString& fieldName) {
  const PMString separator("|", kFalse);
  if (media.IndexOf(separator) >= 0 || fieldName.IndexOf(separator) >= 0) return kFalse;
  const PMString names("MediaLibrary Reference|Item Field", kFalse);
  const PMString values = media + separator + fieldName;
  bool16 stored = FieldWriteStored(client->SetDataFieldsValues(id, names, values, separator)) ? kTrue : kFalse;
  if (!childId.IsEmpty() && !FieldWriteStored(client->SetDataFieldsValues(childId, names, values, separator)))
    stored = kFalse;
  return stored;
}

}  // namespace

bool16 SaveLinkedItemFields(ServiceClient* client, const UIDRef& item, const PMString& id, bool16 withGroupId,
                            bool16* contentMerge) {
  if (contentMerge) *contentMerge = kFalse;
  const PMString kind = GetPageItemKind(item);
  const PMString fieldName = ItemTag(item, "QuorvaneFieldname");
  const PMString referenceTag = ItemTag(item, "ItemReferenceID");
  bool16 stored = kTrue;
  if (withGroupId && !SetItemField(client, id, "GroupID", GetPageItemGroupId(item))) stored = kFalse;
  if (IsKindOf(kind, "P_EmptyImageFrame") || IsKindOf(kind, "P_ImageFrame")) {
    const PMString childId = client->GetImageFrameChildID(id);
    if (!SendMediaAndField(client, id, childId, ItemTag(item, "QuorvaneMediaID"), fieldName)) stored = kFalse;
    const PMString parentReference = ReadItemReference(client, GetParentNodeId(id, kPanel, kTree));
    if (parentReference.IsEmpty() && !referenceTag.IsEmpty() && !fieldName.IsEmpty()) {
      if (!SetItemField(client, id, "Item Reference", referenceTag)) stored = kFalse;
      if (!SetItemField(client, childId, "Item Reference", referenceTag)) stored = kFalse;
    }
    return stored;
  }
  if (IsKindOf(kind, "P_TextFrame")) {
    const PMString rendering = ItemTag(item, "RenderingID");
    if (!rendering.IsEmpty() && !SetItemField(client, id, "Xml Renderer", rendering)) stored = kFalse;
    if (client->GetFrameChildId(id, PMString("p_contentmerge")).IsEmpty()) {
      SwitchStaticDynamicText(item);
    } else {
      if (!SetItemField(client, id, "Item Reference", referenceTag)) stored = kFalse;
      if (contentMerge) *contentMerge = kTrue;
    }
  }
  return stored;
}

bool16 SaveLinkedTexts(const UIDList& items, TaskProgressBar& progress) {
  std::vector<ItemListEntry> texts;
  for (int32 i = 0; i < items.Length(); ++i) {
    progress.DoTask(Updating());
    const UIDRef frame = FindContainingPageItem(items.GetRef(i));
    const PMString id = GetPageItemServerId(frame);
    if (id.IsEmpty() || GetPageItemKind(frame) != PMString("P_TextFrame")) continue;
    PMString story;
    GetFrameStoryXml(frame, story);
    texts.emplace_back(id, story);
  }
  return SendTextList(texts);
}

namespace {

bool16 SaveLinkedAttributes(ServiceClient* client, const UIDList& matched, TaskProgressBar& progress) {
  bool16 stored = kTrue;
  std::vector<ItemListEntry> attributes;
  for (int32 i = 0; i < matched.Length(); ++i) {
    progress.DoTask(Updating());
    const UIDRef item = matched.GetRef(i);
    const PMString id = GetPageItemServerId(item);
    if (id.IsEmpty()) continue;
    attributes.emplace_back(id, ExportItemAttrs(item, id, kPanel, kTree));
    if (!SaveLinkedItemFields(client, item, id, kTrue, nullptr)) stored = kFalse;
  }
  if (!SendAttributeList(attributes)) stored = kFalse;
  return stored;
}

}  // namespace

bool16 SavePageToServer(const PMString& pageId, UID page, const UIDRef& document, int16 saveAttributes,
                        int16 saveText) {
  ServiceClient* client = GetPanelServiceClient();
  bool16 saved = SavePageDataFields(pageId, document, page);
  UIDList onPage(document.GetDataBase());
  if (!ReadPageItemsOnPage(page, document, kTrue, &onPage)) return kFalse;
  {
    TaskProgressBar progress(PMString(), GetNodeChildCount(pageId, kPanel, kTree));
    const ServerIdList collected = CollectPageChildIds(pageId, progress);
    ServerIdList matchedIds;
    const UIDList matched = MatchPageItemsByServerIds(onPage, collected, &matchedIds);
    DeleteVanishedItems(client, collected, matchedIds);
    if (!matched.IsEmpty()) {
      if (saveAttributes == 1) {
        if (!SaveLinkedAttributes(client, matched, progress)) saved = kFalse;
      } else {
        for (int32 i = 0; i < matched.Length(); ++i) {
          progress.DoTask(Updating());
          if (IsKindOf(GetPageItemKind(matched.GetRef(i)), "P_TextFrame")) SwitchStaticDynamicText(matched.GetRef(i));
        }
      }
      if (saveText == 1 && !SaveLinkedTexts(matched, progress)) saved = kFalse;
    }
  }
  UIDList whole(document.GetDataBase());
  ReadPageItemsOnPage(page, document, kFalse, &whole);
  const NewItemsCount made = CreateSnippetsForNewItems(pageId, whole, saveText);
  if (made.stored < made.attempted) saved = kFalse;
  if (!SetItemField(client, pageId, "PageXml", PMString())) saved = kFalse;
  NotifyTreeNodeChanged(pageId, kMainPanelWidgetID, kProjectTreeWidgetID);
  return saved;
}
