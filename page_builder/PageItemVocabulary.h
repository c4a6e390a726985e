// The vocabulary of page items shared by the page-content builder (the readers) and the attribute
// writers of document_sync: one table (PageItemVocabulary.def) holds every attribute and element
// name of a page-item element with the rule for its values and what each direction does with it.
// A reader takes a name through ReadName, a writer through WrittenName; both answer the name's
// text and note the use, by the kind of element being read or written (ElementScope), so that a
// test can hold the two directions against each other: a name read for an element of a kind is
// written for an element of that kind, or the table says why not.
#pragma once

#include <cstddef>
#include <string_view>

#include "HostTypes.h"
#include "WideString.h"
#include "document_helpers/ItemKind.h"
#include "page_builder/PublishNumbers.h"

namespace vocabulary {

// The form a value takes.
enum class ValueForm : uint8 {
  kText,         // any text, kept as it is
  kFlag,         // "True" or "False"
  kWord,         // a word of an enumeration
  kWords,        // words or fields joined by a separator
  kCode,         // a whole-number code
  kName,         // the name of something the document holds: a swatch, style, layer or preset
  kColor,        // a swatch name or a colour text ("c=..", "#RRGGBB")
  kElement,      // a child element
  kNumber,       // a number of its kind, without a unit (or in points)
  kLength,       // a number of its kind in the builder's units; the writers write millimetres
  kNumbers,      // numbers of its kind joined by a separator
};
struct ValueRule {
  ValueForm form;
  NumberKind number;  // for the number forms
};

// What the two directions do with a name.
enum class NameUse : uint8 {
  kBoth,         // read and written
  kLoss,         // one direction only: a loss of the round trip, by its key
  kUnwritten,    // read and not written, and no loss: an instruction to the build, or a value the
                 // server gives the element
  kWrittenOnly,  // written for the server and never read back
};
struct Use {
  NameUse use;
  const char* why;  // the loss's key, or the reason
};

enum Name : uint16 {
#define PAGE_NAME(group, id, text, rule, use) k##group##id,
#define PAGE_NAME_IN(scope, group, id, use)
#include "page_builder/PageItemVocabulary.def"
#undef PAGE_NAME_IN
#undef PAGE_NAME
  kNameCount
};

// The kind of element a name is read from or written for. kAnyElement: no kind is known (a
// reader or writer outside an element's build or export); a name written for any element counts
// for every kind.
enum class ElementScope : uint8 {
  kAnyElement,
  kRectangle,
  kEllipse,
  kPolygon,
  kPath,
  kLine,
  kTextFrame,
  kImageFrame,
  kImage,
  kStickyNote,
  kInline,
  kStory,
  kTable,
  kRow,
  kCell,
  kCount
};
const char* ScopeName(ElementScope scope);
// The kind an element of the scope is written back as: a sticky note is a text frame of the host,
// written as one; every other kind as itself.
ElementScope WrittenAs(ElementScope scope);
// The scope of a page-item element's tag ("Rectangle" ... "ImageFrame", "Image", "Inline"), of a
// written item kind (an empty image frame's is that of an image frame); kAnyElement for another.
ElementScope ScopeOfTag(const WideString& tag);
ElementScope ScopeOfKind(ItemKind kind);

struct Entry {
  const char* group;
  const char* text;
  ValueRule rule;
  Use use;
};
const Entry& EntryOf(Name name);
// The use of the name for elements of the scope: the table's own for that kind, else the name's.
Use UseIn(ElementScope scope, Name name);

// The name's text, noting that a reader consults it for an element of the current scope.
const char* ReadName(Name name);
// The name's text, noting that a writer writes it for an element of the current scope.
const char* WrittenName(Name name);
// The same for an element's tag, as the tags compare.
std::u16string_view ReadTag(Name name);
// The name's text, noting nothing (for messages that name it).
const char* TextOf(Name name);
inline NumberKind NumberOf(Name name) { return EntryOf(name).rule.number; }

// While one lives, the names read and written are noted for elements of its scope; the scope
// before is restored when it goes.
class Scope {
 public:
  explicit Scope(ElementScope scope);
  ~Scope();
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

 private:
  ElementScope fOuter;
};
ElementScope CurrentScope();

// ---- What the tests hold the directions against ----
constexpr uint8 kRead = 1;
constexpr uint8 kWritten = 2;
// kRead and kWritten as the name was read and written for elements of the scope since the last
// ForgetUses.
uint8 UsesOf(ElementScope scope, Name name);
void ForgetUses();

}  // namespace vocabulary
