#include "item_trees/PageItemRecord.h"

#include "HostIds.h"
#include "IPageItem.h"
#include "IPageItemData.h"
#include "InterfacePtr.h"
#include "UtilsBoss.h"
#include "document_helpers/PageItemKind.h"
#include "document_helpers/PageItemTags.h"
#include "plugin_frame/FolionetID.h"

int32 PageItemRecord::IconIdOfKind(const PMString& kind) {
  static const struct {
    const char* kind;
    int32 icon;
  } kIcons[] = {
      {"P_ImageFrame", 312}, {"P_TextFrame", 313}, {"P_EmptyImageFrame", 312}, {"P_Rectangle", 310},
      {"P_Ellipse", 308},    {"P_Line", 309},      {"P_Polygon", 324},         {"P_Path", 317},
  };
  for (const auto& entry : kIcons)
    if (kind.IsEqual(PMString(entry.kind), kFalse)) return entry.icon;
  return 300;
}

PMString PageItemRecord::TemporaryId(const UIDRef& pageItem) {
  PMString id("tempID", kFalse);
  id.AppendNumber(static_cast<int32>(pageItem.GetUID().Get()));
  id.SetTranslatable(kFalse);
  return id;
}

PageItemRecord::PageItemRecord(const UIDRef& pageItem) : fPageItemRef(pageItem) {
  fPageItemType = GetPageItemKind(pageItem);
  fPageItemType.SetTranslatable(kFalse);
  fIconId = IconIdOfKind(fPageItemType);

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

PMString PageItemKindShown(const PMString& kind) {
  const bool text = kind.IsEqual(PMString("P_TextFrame", kFalse), kFalse);
  const bool image = kind.IsEqual(PMString("P_ImageFrame", kFalse), kFalse) ||
                     kind.IsEqual(PMString("P_EmptyImageFrame", kFalse), kFalse);
  PMString shown(text    ? kFolionetStringPrefix "kMTTextFrameStringKey"
                 : image ? kFolionetStringPrefix "kMTImageFrameStringKey"
                         : kFolionetStringPrefix "kMTFrameStringKey");
  shown.Translate();
  shown.SetTranslatable(kFalse);
  return shown;
}

PMString PageItemShown(const UIDRef& pageItem) {
  PMString shown = PageItemKindShown(GetPageItemKind(pageItem));
  PMString name;
  InterfacePtr<IPageItemNameUtils> names(UtilsBoss::QueryUtils<IPageItemNameUtils>());
  if (names) name = names->GetPageItemName(pageItem);
  if (name.IsEmpty()) name = GetPageItemTag(pageItem, PMString("Name", kFalse));
  if (!name.IsEmpty()) {
    shown.Append(PMString(" \"", kFalse));
    shown.Append(name);
    shown.Append(PMString("\"", kFalse));
  }
  shown.SetTranslatable(kFalse);
  return shown;
}
