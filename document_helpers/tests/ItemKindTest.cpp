// The table of item kinds: every kind's name reads back as that kind, whatever its case; a name
// the table does not hold is told as unknown, never taken for a kind it resembles.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "document_helpers/ItemKind.h"

namespace {

std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

TEST(ItemKindTest, EveryNameRoundTripsInAnyCase) {
  std::set<std::string> names;
  for (int i = 1; i < static_cast<int>(ItemKind::kCount); ++i) {
    const ItemKind kind = static_cast<ItemKind>(i);
    const std::string name = WireName(kind);
    SCOPED_TRACE(name);
    EXPECT_FALSE(name.empty());
    EXPECT_TRUE(names.insert(Lower(name)).second) << "two kinds share the name";
    EXPECT_EQ(ParseItemKind(WireText(kind)), kind);
    EXPECT_EQ(ParseItemKind(PMString(Upper(name))), kind);
    EXPECT_EQ(ParseItemKind(PMString(Lower(name))), kind);
    EXPECT_EQ(WireText(kind).GetUTF8String(), name);
    EXPECT_FALSE(WireText(kind).IsTranslatable()) << "a wire name is sent as it is";
    EXPECT_NE(GroupOf(kind), ItemKindGroup::kNone);
  }
}

TEST(ItemKindTest, NamesAreTheServers) {
  struct Row {
    ItemKind kind;
    const char* name;
    ItemKindGroup group;
  };
  const Row rows[] = {
      {ItemKind::kTextFrame, "P_TextFrame", ItemKindGroup::kPageItem},
      {ItemKind::kEmptyImageFrame, "P_EmptyImageFrame", ItemKindGroup::kPageItem},
      {ItemKind::kStickyNote, "P_StickyNote", ItemKindGroup::kPageItem},
      {ItemKind::kPage, "P_Page", ItemKindGroup::kServerItem},
      {ItemKind::kContentMerge, "P_ContentMerge", ItemKindGroup::kServerItem},
      {ItemKind::kContentMergeNode, "ContentMerge", ItemKindGroup::kNode},
      {ItemKind::kPatternNode, "Pattern", ItemKindGroup::kNode},
      {ItemKind::kTemplateField, "Template field", ItemKindGroup::kNode},
      {ItemKind::kPagesFolder, "Pages folder", ItemKindGroup::kFolder},
      {ItemKind::kTextField, "Text field", ItemKindGroup::kField},
      {ItemKind::kQrCodeImage, "QR Code Image", ItemKindGroup::kField},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_STREQ(WireName(row.kind), row.name);
    EXPECT_EQ(GroupOf(row.kind), row.group);
    EXPECT_EQ(IsPageItemKind(row.kind), row.group == ItemKindGroup::kPageItem);
    EXPECT_EQ(IsFolderKind(row.kind), row.group == ItemKindGroup::kFolder);
  }
  EXPECT_TRUE(IsFolderKind(ItemKind::kFolder));
  EXPECT_FALSE(IsFolderKind(ItemKind::kUnknown));
}

TEST(ItemKindTest, UnknownNamesAreToldAsUnknown) {
  const char* const unknown[] = {"",        "P_",         "P_Pagex",    "Page",       " P_Page",
                                 "P_Page ", "P_Page\n",   "P-Page",     "null",       "p_text2",
                                 "Folders", "Pages folde", "P_TextFrameP_Page"};
  for (const char* name : unknown) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ParseItemKind(PMString(name)), ItemKind::kUnknown);
  }
  EXPECT_STREQ(WireName(ItemKind::kUnknown), "");
  EXPECT_EQ(GroupOf(ItemKind::kUnknown), ItemKindGroup::kNone);
  EXPECT_FALSE(IsPageItemKind(ItemKind::kUnknown));
  // A value outside the enumeration has no name either.
  EXPECT_STREQ(WireName(static_cast<ItemKind>(250)), "");
  EXPECT_EQ(GroupOf(ItemKind::kCount), ItemKindGroup::kNone);
}

TEST(ItemKindTest, ASetHoldsWhatWasPutIn) {
  constexpr ItemKindSet frames{ItemKind::kTextFrame, ItemKind::kImageFrame, ItemKind::kEmptyImageFrame};
  static_assert(frames.Contains(ItemKind::kImageFrame), "a set is made and read at compile time");
  EXPECT_TRUE(frames.Contains(ItemKind::kTextFrame));
  EXPECT_TRUE(frames.Contains(ItemKind::kEmptyImageFrame));
  EXPECT_FALSE(frames.Contains(ItemKind::kImage));
  EXPECT_FALSE(frames.Contains(ItemKind::kUnknown));
  EXPECT_FALSE(frames.Contains(ItemKind::kCount));
  EXPECT_FALSE(frames.IsEmpty());
  EXPECT_TRUE(ItemKindSet().IsEmpty());
  EXPECT_FALSE(ItemKindSet().Contains(ItemKind::kUnknown));
  EXPECT_TRUE(ItemKindSet{ItemKind::kUnknown}.Contains(ItemKind::kUnknown));
  // The last kind of the table has its own bit too.
  const ItemKind last = static_cast<ItemKind>(static_cast<int>(ItemKind::kCount) - 1);
  EXPECT_TRUE(ItemKindSet{last}.Contains(last));
  EXPECT_FALSE(ItemKindSet{last}.Contains(ItemKind::kTextFrame));
}

TEST(ItemKindTest, WithCaseOnlyTheServersSpellingIsAKind) {
  const struct {
    const char* name;
    ItemKind kind;
  } cases[] = {
      {"Pattern", ItemKind::kPatternNode},   {"pattern", ItemKind::kUnknown},
      {"P_MasterScript", ItemKind::kMasterScript}, {"p_masterscript", ItemKind::kUnknown},
      {"ContentMerge", ItemKind::kContentMergeNode}, {"CONTENTMERGE", ItemKind::kUnknown},
      {"", ItemKind::kUnknown},              {"Task ", ItemKind::kUnknown},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseItemKindWithCase(PMString(c.name)), c.kind) << c.name;
}

}  // namespace
