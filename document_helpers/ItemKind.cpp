/*
 * Translates between item kinds, their names and their groups through one table. The table and the
 * enumerators come from the same ItemKinds.def, so a kind's number is also its row. Parsing
 * searches the rows; the other lookups index them.
 */
#include "document_helpers/ItemKind.h"

#include <cstddef>
#include <iterator>

namespace {

struct KindEntry {
  ItemKindGroup group;
  const char* name;
};

constexpr KindEntry kKinds[] = {
    {ItemKindGroup::kNone, ""},
#define ITEM_KIND(group, id, name) {ItemKindGroup::k##group, name},
#include "document_helpers/ItemKinds.def"
#undef ITEM_KIND
};
static_assert(std::size(kKinds) == static_cast<size_t>(ItemKind::kCount), "one entry a kind");

// kCount or a value beyond it falls back to row 0, the unknown kind, so no lookup reads past the
// table.
constexpr size_t Index(ItemKind kind) {
  return kind < ItemKind::kCount ? static_cast<size_t>(kind) : 0;
}

}  // namespace

ItemKind ParseItemKind(const PMString& name) {
  if (name.IsEmpty()) return ItemKind::kUnknown;
  // Row 0 holds the empty name of kUnknown and is skipped.
  for (size_t i = 1; i < std::size(kKinds); ++i)
    if (name.Compare(kFalse, PMString(kKinds[i].name, kFalse)) == 0) return static_cast<ItemKind>(i);
  return ItemKind::kUnknown;
}

ItemKind ParseItemKindWithCase(const PMString& name) {
  const ItemKind kind = ParseItemKind(name);
  return name == WireText(kind) ? kind : ItemKind::kUnknown;
}

const char* WireName(ItemKind kind) { return kKinds[Index(kind)].name; }

PMString WireText(ItemKind kind) { return PMString(WireName(kind), kFalse); }

PMString FrameChildWireText(ItemKind kind) {
  PMString text = WireText(kind);
  text.ToLower();
  return text;
}

ItemKindGroup GroupOf(ItemKind kind) { return kKinds[Index(kind)].group; }
