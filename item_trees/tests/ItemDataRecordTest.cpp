// The item record parsed from the server's item data string.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "item_trees/ItemDataRecord.h"

namespace {

// The record's fields in the order of their positions, Rights as decimal text.
std::vector<std::string> Fields(const ItemDataRecord& r) {
  // Each entry's place matches the position of its field in the data string, so a whole record
  // compares against one list. Rights are a number and go through to_string, which is why a record
  // without rights shows "0" and not an empty text.
  return {r.GetItemID().GetUTF8String(),      r.GetName().GetUTF8String(),
          r.GetDisplayName().GetUTF8String(), r.GetItemType().GetUTF8String(),
          r.GetToolTip().GetUTF8String(),     r.GetAlternateKey().GetUTF8String(),
          r.GetSpare().GetUTF8String(),       r.GetChildIDs().GetUTF8String(),
          std::to_string(r.GetRights()),      r.GetIconName().GetUTF8String(),
          r.GetNote().GetUTF8String(),        r.GetFieldName().GetUTF8String(),
          r.GetItemReferenceID().GetUTF8String(), r.GetItemReferenceDisplayName().GetUTF8String(),
          r.GetSecondaryInfo().GetUTF8String()};
}

// What a record without fields gives: fifteen entries, with "0" in the ninth place for the rights.
const std::vector<std::string> kEmpty = {"", "", "", "", "", "", "", "", "0", "", "", "", "", "", ""};

// The item type is read into its kind once, as the record is made; a type the plug-in does not
// know, and a record without fields, have the unknown kind.
TEST(ItemDataRecord, TheItemTypeIsReadIntoItsKind) {
  // The type is the fourth field. P_Pages differs from P_Page by one letter and must stay unknown,
  // so a near match is not enough. The last row names a known type but has no item id, which
  // leaves the whole record without fields and so without a kind.
  const struct {
    const char* data;
    ItemKind kind;
  } cases[] = {
      {"id1;Name;Shown;P_Page;", ItemKind::kPage},
      {"id1;Name;Shown;p_snippet;", ItemKind::kSnippet},
      {"id1;Name;Shown;Pages folder;", ItemKind::kPagesFolder},
      {"id1;Name;Shown;P_Pages;", ItemKind::kUnknown},
      {"id1;Name;Shown;;", ItemKind::kUnknown},
      {";Name;Shown;P_Page;", ItemKind::kUnknown},
  };
  for (const auto& c : cases) EXPECT_EQ(ItemDataRecord(PMString(c.data)).GetItemKind(), c.kind) << c.data;
}

// A field counts only when a separator ends it: "id1;Name" gives the id alone, while "id1;Name;"
// gives both. The display name falls back to the name only when its position came and was empty,
// so "id1;Name;" leaves it empty but "id1;Name;;P_Page;" makes it Name.
TEST(ItemDataRecord, FieldsByPosition) {
  const struct {
    const char* what;
    const char* data;
    std::vector<std::string> fields;
  } cases[] = {
      {"fifteen fields", "id1;Name;Shown;P_Page;tip;alt;spare;c1|c2|c3;48;icon.png;note;Body;ref9;Ref nine;info;",
       {"id1", "Name", "Shown", "P_Page", "tip", "alt", "spare", "c1|c2|c3", "48", "icon.png", "note", "Body", "ref9",
        "Ref nine", "info"}},
      {"empty display name is the name", "id1;Name;;P_Page;;;;;0;;;;;;;",
       {"id1", "Name", "Name", "P_Page", "", "", "", "", "0", "", "", "", "", "", ""}},
      {"no item id", ";Name;Shown;P_Page;", kEmpty},
      {"no separator", "just text", kEmpty},
      {"empty", "", kEmpty},
      {"text after the last separator", "id1;Name", {"id1", "", "", "", "", "", "", "", "0", "", "", "", "", "", ""}},
      {"two fields: position 2 never came", "id1;Name;",
       {"id1", "Name", "", "", "", "", "", "", "0", "", "", "", "", "", ""}},
      {"sixteen fields and more", "a;b;c;d;e;f;g;h;7;j;k;l;m;n;o;p;q;",
       {"a", "b", "c", "d", "e", "f", "g", "h", "7", "j", "k", "l", "m", "n", "o"}},
      {"rights not a number", "a;b;c;d;e;f;g;h;many;j;",
       {"a", "b", "c", "d", "e", "f", "g", "h", "0", "j", "", "", "", "", ""}},
      {"a lone separator", ";", kEmpty},
      {"only an id", "only;", {"only", "", "", "", "", "", "", "", "0", "", "", "", "", "", ""}},
  };
  for (const auto& c : cases) {
    const ItemDataRecord record{PMString(c.data)};
    EXPECT_EQ(Fields(record), c.fields) << c.what;
    // The record keeps the full text it was given, even where no field was taken from it ("just
    // text") or where fields past the fifteenth were dropped.
    EXPECT_EQ(record.GetDataString().GetUTF8String(), c.data) << c.what;
    EXPECT_FALSE(record.GetItemID().IsTranslatable()) << c.what;
    EXPECT_FALSE(record.GetDataString().IsTranslatable()) << c.what;
  }
  EXPECT_EQ(Fields(ItemDataRecord()), kEmpty);
}

}  // namespace
