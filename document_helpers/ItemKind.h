// The kinds of the server's items and of the browser trees' nodes as a type: one enumerator for
// each name of ItemKinds.def, the table that holds them all. A name read from the server becomes
// a kind through ParseItemKind, the one place kinds are compared; a kind goes back to the server
// as its WireName. Code decides on kinds with switches over ItemKind, never on their names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "HostTypes.h"
#include "PMString.h"

enum class ItemKind : uint8 {
  kUnknown,  // a name the table does not hold, the empty name among them
#define ITEM_KIND(group, id, name) k##id,
#include "document_helpers/ItemKinds.def"
#undef ITEM_KIND
  kCount
};

// What a kind is (the groups of the table).
enum class ItemKindGroup : uint8 {
  kNone,        // kUnknown
  kPageItem,    // an item of a page's content, made from a page item of the host
  kServerItem,  // any other item of the server's content
  kNode,        // a node kind of the browser trees
  kFolder,      // a folder of the server
  kField,       // a field of a content item (the content browser's field tree)
};

// The kind a name given by the server names, compared without regard to case (as the server's
// names are); kUnknown for a name the table does not hold, which the caller tells as such.
ItemKind ParseItemKind(const PMString& name);
// The same for the commands that take a kind only as the server spells it: a name that differs
// from the table's in case is kUnknown.
ItemKind ParseItemKindWithCase(const PMString& name);
// The name of the kind as the server writes it; "" for kUnknown.
const char* WireName(ItemKind kind);
// The same as a text that is never translated, for the service client's requests.
PMString WireText(ItemKind kind);
// The name of the kind as the server's frame-child query takes it: its wire name in lower case.
PMString FrameChildWireText(ItemKind kind);
ItemKindGroup GroupOf(ItemKind kind);
inline bool IsPageItemKind(ItemKind kind) { return GroupOf(kind) == ItemKindGroup::kPageItem; }
// A folder: the tree node "Folder" or any folder of the server.
inline bool IsFolderKind(ItemKind kind) {
  return kind == ItemKind::kFolder || GroupOf(kind) == ItemKindGroup::kFolder;
}

// A set of kinds, for the tables that give several kinds one row (which buttons a kind enables,
// what its delete takes along). Holds only what was put in: kUnknown only when listed.
class ItemKindSet {
 public:
  constexpr ItemKindSet() = default;
  constexpr ItemKindSet(std::initializer_list<ItemKind> kinds) {
    for (ItemKind kind : kinds) fBits |= Bit(kind);
  }
  constexpr bool Contains(ItemKind kind) const { return kind < ItemKind::kCount && (fBits & Bit(kind)) != 0; }
  constexpr bool IsEmpty() const { return fBits == 0; }

 private:
  static constexpr uint64_t Bit(ItemKind kind) {
    return kind < ItemKind::kCount ? uint64_t{1} << static_cast<unsigned>(kind) : 0;
  }
  uint64_t fBits = 0;
};
static_assert(static_cast<size_t>(ItemKind::kCount) <= 64, "a set holds every kind in one word");
