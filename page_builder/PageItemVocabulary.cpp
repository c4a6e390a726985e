/*
 * Answers the texts of the names and records, per element scope, which were read and which
 * written. The entry table and the scope exceptions both expand from PageItemVocabulary.def. A
 * Scope object sets the current thread's scope, and ReadName, ReadTag and WrittenName then mark a
 * bit under that scope as they answer. To compare the two directions, call ForgetUses, run the
 * reader and the writer, then ask UsesOf.
 */
#include "page_builder/PageItemVocabulary.h"

#include <atomic>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace vocabulary {

namespace {

constexpr ValueRule Text{ValueForm::kText, NumberKind::kReal};
constexpr ValueRule Flag{ValueForm::kFlag, NumberKind::kReal};
constexpr ValueRule Word{ValueForm::kWord, NumberKind::kReal};
constexpr ValueRule Words{ValueForm::kWords, NumberKind::kReal};
constexpr ValueRule Code{ValueForm::kCode, NumberKind::kWholeNumber};
constexpr ValueRule Name{ValueForm::kName, NumberKind::kReal};
constexpr ValueRule Color{ValueForm::kColor, NumberKind::kReal};
constexpr ValueRule Element{ValueForm::kElement, NumberKind::kReal};
constexpr ValueRule Number(NumberKind kind) { return {ValueForm::kNumber, kind}; }
constexpr ValueRule Length(NumberKind kind) { return {ValueForm::kLength, kind}; }
constexpr ValueRule Numbers(NumberKind kind) { return {ValueForm::kNumbers, kind}; }

constexpr Use Both{NameUse::kBoth, ""};
constexpr Use Loss(const char* key) { return {NameUse::kLoss, key}; }
constexpr Use Unwritten(const char* why) { return {NameUse::kUnwritten, why}; }
constexpr Use WrittenOnly(const char* why) { return {NameUse::kWrittenOnly, why}; }

// The .def expands here in the same order as in the Name enum, so a Name is the index of its
// entry.
const Entry kEntries[] = {
#define PAGE_NAME(group, id, text, rule, use) {#group, text, rule, use},
#define PAGE_NAME_IN(scope, group, id, use)
#include "page_builder/PageItemVocabulary.def"
#undef PAGE_NAME_IN
#undef PAGE_NAME
};
static_assert(std::size(kEntries) == kNameCount, "one entry a name");

struct ScopedUse {
  ElementScope scope;
  vocabulary::Name name;
  Use use;
};
// The last row keeps the array from being empty when the .def has no PAGE_NAME_IN line; its scope,
// kCount, belongs to no element.
const ScopedUse kScopedUses[] = {
#define PAGE_NAME(group, id, text, rule, use)
#define PAGE_NAME_IN(scope, group, id, use) {ElementScope::k##scope, k##group##id, use},
#include "page_builder/PageItemVocabulary.def"
#undef PAGE_NAME_IN
#undef PAGE_NAME
    {ElementScope::kCount, kNameCount, Both}};

// The order must follow ElementScope, because ScopeName indexes by the enum and ScopeOfTag casts
// an index back: "TextFrame" at 6 is kTextFrame.
constexpr const char* kScopeNames[] = {"any element", "Rectangle", "Ellipse", "Polygon", "Path", "Line",
                                       "TextFrame", "ImageFrame", "Image", "StickyNote", "Inline", "Story",
                                       "Table",       "Row",       "Cell"};
static_assert(std::size(kScopeNames) == static_cast<size_t>(ElementScope::kCount), "one name a scope");

constexpr size_t kScopes = static_cast<size_t>(ElementScope::kCount);
// All threads share the marks, hence the atomics, while the scope below is each thread's own.
std::atomic<uint8> gUses[kScopes][kNameCount];
thread_local ElementScope gScope = ElementScope::kAnyElement;

// The bits add up: a name read (1) and later written (2) in one scope holds 3. Relaxed order is
// enough, as no other data depends on a mark.
const char* Note(vocabulary::Name name, uint8 use) {
  if (name >= kNameCount) return "";
  gUses[static_cast<size_t>(gScope)][name].fetch_or(use, std::memory_order_relaxed);
  return kEntries[name].text;
}

}  // namespace

const char* ScopeName(ElementScope scope) {
  return scope < ElementScope::kCount ? kScopeNames[static_cast<size_t>(scope)] : "";
}

ElementScope WrittenAs(ElementScope scope) {
  return scope == ElementScope::kStickyNote ? ElementScope::kTextFrame : scope;
}

ElementScope ScopeOfTag(const WideString& tag) {
  // Starts at 1 because entry 0, "any element", is a label and not a tag.
  for (size_t i = 1; i < kScopes; ++i)
    if (tag == WideString(kScopeNames[i])) return static_cast<ElementScope>(i);
  return ElementScope::kAnyElement;
}

ElementScope ScopeOfKind(ItemKind kind) {
  switch (kind) {
    case ItemKind::kRectangle:
      return ElementScope::kRectangle;
    case ItemKind::kEllipse:
      return ElementScope::kEllipse;
    case ItemKind::kPolygon:
      return ElementScope::kPolygon;
    case ItemKind::kPath:
      return ElementScope::kPath;
    case ItemKind::kLine:
      return ElementScope::kLine;
    case ItemKind::kTextFrame:
      return ElementScope::kTextFrame;
    case ItemKind::kImageFrame:
    case ItemKind::kEmptyImageFrame:
      return ElementScope::kImageFrame;
    case ItemKind::kImage:
      return ElementScope::kImage;
    case ItemKind::kStickyNote:
      return ElementScope::kStickyNote;
    default:
      return ElementScope::kAnyElement;
  }
}

// An out-of-range name gets the first entry, so that the reference is valid; ReadName and
// WrittenName answer "" for it.
const Entry& EntryOf(vocabulary::Name name) { return kEntries[name < kNameCount ? name : 0]; }

// The scope is matched as given: a caller comparing with what was written maps it through
// WrittenAs first.
Use UseIn(ElementScope scope, vocabulary::Name name) {
  for (const ScopedUse& scoped : kScopedUses)
    if (scoped.scope == scope && scoped.name == name) return scoped.use;
  return EntryOf(name).use;
}

const char* ReadName(vocabulary::Name name) { return Note(name, kRead); }

std::u16string_view ReadTag(vocabulary::Name name) {
  // The texts as tags compare, made once.
  static const std::vector<std::u16string> tags = [] {
    std::vector<std::u16string> made;
    for (const Entry& entry : kEntries) made.emplace_back(entry.text, entry.text + std::strlen(entry.text));
    return made;
  }();
  Note(name, kRead);
  return tags[name < kNameCount ? name : 0];
}
const char* WrittenName(vocabulary::Name name) { return Note(name, kWritten); }
const char* TextOf(vocabulary::Name name) { return EntryOf(name).text; }

// Scopes nest: an inner one restores the outer one's value, so they must end in reverse order on
// the thread that made them.
Scope::Scope(ElementScope scope) : fOuter(gScope) { gScope = scope; }
Scope::~Scope() { gScope = fOuter; }
ElementScope CurrentScope() { return gScope; }

uint8 UsesOf(ElementScope scope, vocabulary::Name name) {
  if (scope >= ElementScope::kCount || name >= kNameCount) return 0;
  return gUses[static_cast<size_t>(scope)][name].load(std::memory_order_relaxed);
}

// Marks are cleared one by one, so a use noted meanwhile on another thread may survive or be lost.
void ForgetUses() {
  for (auto& scope : gUses)
    for (auto& use : scope) use.store(0, std::memory_order_relaxed);
}

}  // namespace vocabulary
