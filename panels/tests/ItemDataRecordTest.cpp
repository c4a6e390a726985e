// The item record parsed from the server's item data string.
#include <gtest/gtest.h>

#include "panels/ItemDataRecord.h"

namespace {

TEST(ItemDataRecord, FifteenFieldsFillEveryPosition) {
  // Fifteen values, each closed by a semicolon. The bars inside the eighth value do not split it:
  // the child ids stay one string.
  const ItemDataRecord r("id1;Name;Shown;P_Page;tip;alt;spare;c1|c2|c3;48;icon.png;note;Body;ref9;Ref nine;info;");
  EXPECT_EQ(r.GetItemID(), PMString("id1"));
  EXPECT_EQ(r.GetName(), PMString("Name"));
  EXPECT_EQ(r.GetDisplayName(), PMString("Shown"));
  EXPECT_EQ(r.GetItemType(), PMString("P_Page"));
  EXPECT_EQ(r.GetToolTip(), PMString("tip"));
  EXPECT_EQ(r.GetAlternateKey(), PMString("alt"));
  EXPECT_EQ(r.GetSpare(), PMString("spare"));
  EXPECT_EQ(r.GetChildIDs(), PMString("c1|c2|c3"));
  EXPECT_EQ(r.GetRights(), 48);
  EXPECT_EQ(r.GetIconName(), PMString("icon.png"));
  EXPECT_EQ(r.GetNote(), PMString("note"));
  EXPECT_EQ(r.GetFieldName(), PMString("Body"));
  EXPECT_EQ(r.GetItemReferenceID(), PMString("ref9"));
  EXPECT_EQ(r.GetItemReferenceDisplayName(), PMString("Ref nine"));
  EXPECT_EQ(r.GetSecondaryInfo(), PMString("info"));
  // Ids are data, so they must not be looked up in the string tables.
  EXPECT_FALSE(r.GetItemID().IsTranslatable());
}

TEST(ItemDataRecord, AnEmptyDisplayNameIsTheName) {
  // The third value is present but empty, which is what makes the name stand in for it.
  const ItemDataRecord r("id1;Name;;P_Page;;;;;0;;;;;;;");
  EXPECT_EQ(r.GetDisplayName(), PMString("Name"));
}

TEST(ItemDataRecord, NoItemIdMeansNoFields) {
  // The leading semicolon closes an empty id, so the values after it are discarded although they
  // are well formed.
  const ItemDataRecord leading(";Name;Shown;P_Page;");
  EXPECT_TRUE(leading.GetName().IsEmpty());
  EXPECT_TRUE(leading.GetItemType().IsEmpty());
  const ItemDataRecord noSeparator("just text");
  EXPECT_TRUE(noSeparator.GetItemID().IsEmpty());
  // The raw string is kept even when no field could be read from it.
  EXPECT_EQ(noSeparator.GetDataString(), PMString("just text"));
  EXPECT_TRUE(ItemDataRecord("").GetDataString().IsEmpty());
}

TEST(ItemDataRecord, TextAfterTheLastSeparatorIsNoField) {
  // Only id1 is closed by a semicolon here, so Name is not read; the second record adds the
  // closing semicolon and gets it.
  const ItemDataRecord one("id1;Name");
  EXPECT_EQ(one.GetItemID(), PMString("id1"));
  EXPECT_TRUE(one.GetName().IsEmpty());
  const ItemDataRecord two("id1;Name;");
  EXPECT_EQ(two.GetName(), PMString("Name"));
  EXPECT_TRUE(two.GetDisplayName().IsEmpty());  // position 2 never came
}

TEST(ItemDataRecord, FieldsBeyondTheFifteenthAreDropped) {
  // Seventeen values: o is the fifteenth and last one kept, p and q are dropped, and the ninth, 7,
  // is still read as the rights.
  const ItemDataRecord r("a;b;c;d;e;f;g;h;7;j;k;l;m;n;o;p;q;");
  EXPECT_EQ(r.GetSecondaryInfo(), PMString("o"));
  EXPECT_EQ(r.GetRights(), 7);
}

}  // namespace
