// ItemDataRecord: one server item as its item data string describes it. The string is a run of
// fields, each followed by ";", whose position gives their meaning:
//   0 ItemID, 1 Name, 2 DisplayName (Name when empty), 3 ItemType, 4 ToolTip, 5 AlternateKey,
//   6 Spare, 7 ChildIDs ("|"-joined), 8 Rights (decimal), 9 IconName, 10 Note, 11 FieldName,
//   12 ItemReferenceID, 13 ItemReferenceDisplayName, 14 SecondaryInfo.
// Text after the last ";" is not a field; positions above 14 are dropped. A string without ";"
// or starting with ";" (no item id) fills no field.
#pragma once

#include "PMString.h"
#include "document_helpers/ItemKind.h"

class ItemDataRecord {
 public:
  // Every field empty and not translatable, Rights 0.
  ItemDataRecord() = default;
  // Parses the data string; an empty text gives an empty record.
  explicit ItemDataRecord(PMString dataString);
  virtual ~ItemDataRecord() = default;
  ItemDataRecord(const ItemDataRecord&) = default;
  ItemDataRecord& operator=(const ItemDataRecord&) = default;

  PMString GetDataString() const { return fDataString; }
  PMString GetItemID() const { return fItemID; }
  PMString GetName() const { return fName; }
  PMString GetDisplayName() const { return fDisplayName; }
  PMString GetItemType() const { return fItemType; }
  // The kind ItemType names (ParseItemKind); kUnknown for a type the plug-in does not know.
  ItemKind GetItemKind() const { return fItemKind; }
  PMString GetToolTip() const { return fToolTip; }
  PMString GetAlternateKey() const { return fAlternateKey; }
  PMString GetSpare() const { return fSpare; }
  PMString GetChildIDs() const { return fChildIDs; }
  int32 GetRights() const { return fRights; }
  PMString GetIconName() const { return fIconName; }
  PMString GetNote() const { return fNote; }
  PMString GetFieldName() const { return fFieldName; }
  PMString GetItemReferenceID() const { return fItemReferenceID; }
  PMString GetItemReferenceDisplayName() const { return fItemReferenceDisplayName; }
  PMString GetSecondaryInfo() const { return fSecondaryInfo; }

 protected:
  // Fills the positional fields from the data string; run by the constructor only.
  void Parse();

  PMString fDataString{"", kFalse};
  PMString fItemID{"", kFalse};
  PMString fName{"", kFalse};
  PMString fDisplayName{"", kFalse};
  PMString fItemType{"", kFalse};
  ItemKind fItemKind = ItemKind::kUnknown;
  PMString fToolTip{"", kFalse};
  PMString fAlternateKey{"", kFalse};
  PMString fSpare{"", kFalse};
  PMString fChildIDs{"", kFalse};
  int32 fRights = 0;
  PMString fIconName{"", kFalse};
  PMString fNote{"", kFalse};
  PMString fFieldName{"", kFalse};
  PMString fItemReferenceID{"", kFalse};
  PMString fItemReferenceDisplayName{"", kFalse};
  PMString fSecondaryInfo{"", kFalse};
};
