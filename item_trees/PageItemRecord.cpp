/*
 * Fills a record from a page item in the document and builds the words that name such an item to
 * the user. The record settles the kind first, since type text and icon follow from it, then reads
 * the tags, with fallbacks for an empty server id and an empty field name. PageItemShown works
 * without a record and asks for kind and name afresh on each call.
 */
#include "item_trees/PageItemRecord.h"

#include "HostIds.h"
#include "IPageItem.h"
#include "IPageItemData.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "document_helpers/PageItemKind.h"
#include "document_helpers/PageItemTags.h"
#include "plugin_frame/FolionetID.h"

int32 PageItemRecord::IconIdOfKind(ItemKind kind) {
  switch (kind) {
    case ItemKind::kImageFrame:
    case ItemKind::kEmptyImageFrame:
      return 312;
    case ItemKind::kTextFrame:
      return 313;
    case ItemKind::kRectangle:
      return 310;
    case ItemKind::kEllipse:
      return 308;
    case ItemKind::kLine:
      return 309;
    case ItemKind::kPolygon:
      return 324;
    case ItemKind::kPath:
      return 317;
    default:
      return 300;
  }
}

PMString PageItemRecord::TemporaryId(const UIDRef& pageItem) {
  PMString id("tempID", kFalse);
  // A page item with UID 345 gets "tempID345". The database is left out, so the id tells items
  // apart within one document only.
  id.AppendNumber(static_cast<int32>(pageItem.GetUID().Get()));
  id.SetTranslatable(kFalse);
  return id;
}

PageItemRecord::PageItemRecord(const UIDRef& pageItem) : fPageItemRef(pageItem) {
  fPageItemKind = PageItemKindOf(pageItem);
  fPageItemType = WireText(fPageItemKind);
  fIconId = IconIdOfKind(fPageItemKind);

  // The kind, type text and icon need no tag store, so they are set before this return; a record
  // without a store gets no temporary id either.
  InterfacePtr<ITagStore> tags(pageItem, kTagStoreIID);
  if (!tags) return;
  auto tag = [&tags](const char* key) {
    PMString value = tags->GetTag(PMString(key));
    value.SetTranslatable(kFalse);
    return value;
  };
  fItemID = tag(kServerIdTagKey);
  if (fItemID.IsEmpty()) fItemID = TemporaryId(pageItem);
  fFieldName = tag(kFieldNameTagKey);
  fRenderingID = tag("RenderingID");
  fItemReferenceID = tag("ItemReferenceID");
  fItemReferenceDisplayName = tag("ItemReferenceDisplayName");
  fDisplayName = fFieldName;
  // A frame without a field is shown by the name the layers list gives it.
  if (fDisplayName.IsEmpty()) {
    InterfacePtr<IPageItemNameUtils> names(UtilsBoss::QueryUtils<IPageItemNameUtils>());
    if (names) fDisplayName = names->GetPageItemName(pageItem);
    fDisplayName.SetTranslatable(kFalse);
  }
}

PMString PageItemKindShown(ItemKind kind) {
  const char* key = kFolionetStringPrefix "kMTFrameStringKey";
  switch (kind) {
    case ItemKind::kTextFrame:
      key = kFolionetStringPrefix "kMTTextFrameStringKey";
      break;
    case ItemKind::kImageFrame:
    case ItemKind::kEmptyImageFrame:
      key = kFolionetStringPrefix "kMTImageFrameStringKey";
      break;
    default:
      break;
  }
  // Translated while it is still a string table key, then marked untranslatable so that the
  // finished words are not looked up again.
  PMString shown(key);
  shown.Translate();
  shown.SetTranslatable(kFalse);
  return shown;
}

PMString PageItemShown(const UIDRef& pageItem) {
  PMString shown = PageItemKindShown(PageItemKindOf(pageItem));
  PMString name;
  InterfacePtr<IPageItemNameUtils> names(UtilsBoss::QueryUtils<IPageItemNameUtils>());
  if (names) name = names->GetPageItemName(pageItem);
  if (name.IsEmpty()) name = GetPageItemTag(pageItem, PMString("Name", kFalse));
  // For a text frame named Intro the kind's words are followed by "Intro" in quotes; an empty name
  // adds no empty pair of quotes.
  if (!name.IsEmpty()) {
    shown.Append(PMString(" \"", kFalse));
    shown.Append(name);
    shown.Append(PMString("\"", kFalse));
  }
  shown.SetTranslatable(kFalse);
  return shown;
}
