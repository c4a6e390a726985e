/*
 * Cuts an item data string at its semicolons in one left-to-right pass and stores each piece by
 * its position, keeping the whole string beside the pieces.
 */
#include "item_trees/ItemDataRecord.h"

ItemDataRecord::ItemDataRecord(PMString dataString) {
  if (dataString.IsEmpty()) return;
  fDataString = dataString;
  fDataString.SetTranslatable(kFalse);
  Parse();
}

void ItemDataRecord::Parse() {
  if (fDataString.IsEmpty()) return;
  int32 end = fDataString.IndexOf(UTF16TextChar(';'));
  // No field at all, or an empty item id: the record stays empty.
  if (end <= 0) return;
  int32 start = 0;
  int32 position = 0;
  while (end >= 0) {
    PMString field = fDataString.Substring(start, end - start);
    // Marks the piece as literal data, so it is not looked up as a string key for translation.
    field.SetTranslatable(kFalse);
    switch (position) {
      case 0: fItemID = field; break;
      case 1: fName = field; break;
      // Position 1 has already set the name, so "12;Cover;;" gives "Cover" here; with "12;Cover;"
      // this case never runs and the display name stays empty.
      case 2: fDisplayName = field.IsEmpty() ? fName : field; break;
      case 3:
        fItemType = field;
        fItemKind = ParseItemKind(field);
        break;
      case 4: fToolTip = field; break;
      case 5: fAlternateKey = field; break;
      case 6: fSpare = field; break;
      case 7: fChildIDs = field; break;
      case 8: fRights = field.GetAsNumber(); break;
      case 9: fIconName = field; break;
      case 10: fNote = field; break;
      case 11: fFieldName = field; break;
      case 12: fItemReferenceID = field; break;
      case 13: fItemReferenceDisplayName = field; break;
      case 14: fSecondaryInfo = field; break;
      default: break;  // further fields are counted and dropped
    }
    ++position;
    // Skips the separator: after "12" in "12;Cover;;" end is 2, so the next field starts at 3.
    start = end + 1;
    end = fDataString.IndexOf(UTF16TextChar(';'), start);
  }
}
