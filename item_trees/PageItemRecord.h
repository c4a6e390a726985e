// PageItemRecord: one page item as the review tree shows it, an item record filled from the page
// item's tags and kind instead of a server string.
#pragma once

#include "UIDRef.h"
#include "document_helpers/ItemKind.h"
#include "item_trees/ItemDataRecord.h"

class PageItemRecord : public ItemDataRecord {
 public:
  // ItemID from "QuorvaneID" ("tempID" and the UID when empty), FieldName and DisplayName from
  // "QuorvaneFieldname" (DisplayName the item's name when that is empty), ItemReferenceID from "ItemReferenceID", ItemReferenceDisplayName from
  // "ItemReferenceDisplayName", RenderingID from "RenderingID"; the kind and its icon from the
  // item's kind. Without a tag store only the kind and the reference are filled.
  explicit PageItemRecord(const UIDRef& pageItem);
  PageItemRecord(const PageItemRecord&) = default;
  PageItemRecord& operator=(const PageItemRecord&) = default;
  ~PageItemRecord() override = default;

  PMString GetRenderingID() const { return fRenderingID; }
  PMString GetPageItemType() const { return fPageItemType; }
  ItemKind GetPageItemKind() const { return fPageItemKind; }
  UIDRef GetPageItemRef() const { return fPageItemRef; }
  int32 GetIconId() const { return fIconId; }

  // The review tree's id of a page item without a server id: "tempID" and its UID in decimal.
  static PMString TemporaryId(const UIDRef& pageItem);

  // The row icon of an item kind: 300 for any kind but the page items'.
  static int32 IconIdOfKind(ItemKind kind);

 private:
  PMString fRenderingID;
  PMString fPageItemType;
  ItemKind fPageItemKind = ItemKind::kUnknown;
  UIDRef fPageItemRef;
  int32 fIconId = 300;
};

// A kind of page item in the user's words, from the string table: "text frame" for a text frame,
// "image frame" for an image frame (empty or not), "frame" for any other kind.
PMString PageItemKindShown(ItemKind kind);

// The page item as the user knows it: its kind in the user's words and its name in quotes, the
// one the layers list gives it or else the one its publish file gave it (the tag "Name"); the kind
// alone for an item named neither way. Messages and progress bars name page items so, never by
// their server ids.
PMString PageItemShown(const UIDRef& pageItem);
