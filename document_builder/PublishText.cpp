#include "document_builder/PublishText.h"

#include <algorithm>
#include <cstring>
#include <climits>
#include <filesystem>
#include <limits>
#include <type_traits>
#include <unordered_set>

#include <unistd.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "FileUtils.h"
#include "document_builder/PublishLog.h"
#include "document_helpers/StringHelpers.h"
#include "host/WinApi.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The end of a name token: an element or attribute name stops at white space, ">", "/", "=" and
// quotes.
size_t SkipName(std::string_view text, size_t i) {
  while (i < text.size()) {
    const char c = text[i];
    if (IsBlank(c) || c == '>' || c == '/' || c == '=' || c == '"' || c == '\'') break;
    ++i;
  }
  return i;
}

size_t SkipBlanks(std::string_view text, size_t i) {
  while (i < text.size() && IsBlank(text[i])) ++i;
  return i;
}

std::string Slashes(const PMString& text) {
  std::string path = text.GetUTF8String();
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}


}  // namespace

namespace {

// Walks the start tag at start ("<Name ..."), handing each attribute's name and value to visit;
// answers the position just past its ">", or -1 when the tag is malformed or cut off (a quote
// where a name belongs, "=" without a quoted value, a value without its closing quote).
template <class Visit>
int32 ScanStartTag(const PublishText& whole, int32 start, Visit visit) {
  const std::string_view text = whole.From(start);
  const size_t n = text.size();
  if (n == 0 || text[0] != '<') return -1;
  size_t i = SkipName(text, 1);
  while (true) {
    i = SkipBlanks(text, i);
    if (i >= n) return -1;
    if (text[i] == '>') return start + static_cast<int32>(i + 1);
    if (text[i] == '/') {
      i = SkipBlanks(text, i + 1);
      return i < n && text[i] == '>' ? start + static_cast<int32>(i + 1) : -1;
    }
    const size_t nameStart = i;
    i = SkipName(text, i);
    if (i == nameStart) return -1;
    const std::string_view name = text.substr(nameStart, i - nameStart);
    i = SkipBlanks(text, i);
    if (i >= n || text[i] != '=') continue;  // a name without a value
    i = SkipBlanks(text, i + 1);
    if (i >= n || (text[i] != '"' && text[i] != '\'')) return -1;
    const size_t valueStart = i + 1;
    const size_t valueEnd = text.find(text[i], valueStart);
    if (valueEnd == std::string_view::npos) return -1;
    visit(name, text.substr(valueStart, valueEnd - valueStart));
    i = valueEnd + 1;
  }
}

}  // namespace

PublishText::PublishText(const PMString& units) {
  const std::u16string& text = units.GetUTF16();
  if (std::all_of(text.begin(), text.end(), [](char16_t unit) { return unit <= 0xFF; }))
    fBytes.assign(text.begin(), text.end());
  else
    fBytes = units.GetUTF8String();
}

std::string_view PublishText::From(int32 position) const {
  if (position < 0) return std::string_view();
  if (!fTagsOnly) {
    const size_t at = static_cast<size_t>(position);
    return at < fBytes.size() ? std::string_view(fBytes).substr(at) : std::string_view();
  }
  const auto tag = std::lower_bound(fTags.begin(), fTags.end(), position,
                                    [](const std::pair<int32, size_t>& kept, int32 at) { return kept.first < at; });
  if (tag == fTags.end() || tag->first != position) return std::string_view();
  const size_t end = tag + 1 == fTags.end() ? fBytes.size() : (tag + 1)->second;
  return std::string_view(fBytes).substr(tag->second, end - tag->second);
}

void PublishText::KeepStartTags(std::vector<int32> starts) {
  std::sort(starts.begin(), starts.end());
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
  std::string kept;
  std::vector<std::pair<int32, size_t>> tags;
  for (const int32 start : starts) {
    const int32 end = StartTagEnd(*this, start);
    if (end < 0) continue;  // read as no tag, as it reads now
    tags.emplace_back(start, kept.size());
    kept.append(fBytes, static_cast<size_t>(start), static_cast<size_t>(end - start));
  }
  kept.shrink_to_fit();
  fBytes = std::move(kept);
  fTags = std::move(tags);
  fTagsOnly = true;
}

PMString ReadRawAttribute(const PublishText& text, PMString name, int32 start) {
  if (name.IsEmpty()) return PMString();
  const std::string wanted = name.GetUTF8String();
  std::string_view found;
  bool any = false;
  const int32 end = ScanStartTag(text, start, [&](std::string_view attribute, std::string_view value) {
    if (!any && attribute == wanted) {
      found = value;
      any = true;
    }
  });
  if (end < 0 || !any) return PMString();
  return PublishTextFromBytes(found);
}

int32 StartTagEnd(const PublishText& text, int32 start) {
  return ScanStartTag(text, start, [](std::string_view, std::string_view) {});
}

namespace {

// The element names whose tags PublishMarkup records, in the order of its per-name lists.
const char* const kMarkupNames[PublishMarkup::kNames] = {"Project", "Books", "Book", "Documents", "Document"};

// Their lengths.
constexpr size_t kMarkupNameLengths[PublishMarkup::kNames] = {7, 5, 4, 9, 8};

int32 MarkupNameIndex(const char* name) {
  for (size_t i = 0; i < PublishMarkup::kNames; ++i)
    if (std::strcmp(kMarkupNames[i], name) == 0) return static_cast<int32>(i);
  return -1;
}

// Code unit i of a text of bytes or of UTF-16 units, as a number; 0 past the end.
template <class Text>
char32_t UnitAt(const Text& text, size_t i) {
  using Unsigned = std::make_unsigned_t<typename Text::value_type>;
  return i < text.size() ? static_cast<char32_t>(static_cast<Unsigned>(text[i])) : 0;
}

template <class Text>
bool HasAt(const Text& text, size_t i, const char* literal) {
  for (; *literal; ++literal, ++i)
    if (i >= text.size() || UnitAt(text, i) != static_cast<unsigned char>(*literal)) return false;
  return true;
}

// The first unit at or after from that is one of the ASCII characters; Text::npos when none is.
// The text is searched sixteen bytes at a time.
template <class Text, class... Ascii>
size_t FindAny(const Text& text, size_t from, Ascii... ascii) {
  using Char = typename Text::value_type;
  const Char* const data = text.data();
  const size_t size = text.size();
  size_t i = from;
#if defined(__SSE2__)
  if constexpr (sizeof(Char) == 2) {
    for (; i + 8 <= size; i += 8) {
      const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
      __m128i hits = _mm_setzero_si128();
      ((hits = _mm_or_si128(hits, _mm_cmpeq_epi16(units, _mm_set1_epi16(static_cast<short>(ascii))))), ...);
      const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
      if (mask != 0) return i + static_cast<unsigned>(__builtin_ctz(mask)) / 2;
    }
  } else if constexpr (sizeof(Char) == 1) {
    for (; i + 16 <= size; i += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
      __m128i hits = _mm_setzero_si128();
      ((hits = _mm_or_si128(hits, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(static_cast<char>(ascii))))), ...);
      const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
      if (mask != 0) return i + static_cast<unsigned>(__builtin_ctz(mask));
    }
  }
#endif
  for (; i < size; ++i) {
    const Char c = data[i];
    if (((c == static_cast<Char>(ascii)) || ...)) return i;
  }
  return Text::npos;
}

template <class Text>
size_t FindLiteral(const Text& text, size_t from, const char* literal) {
  const std::basic_string<typename Text::value_type> needle(literal, literal + std::strlen(literal));
  return text.find(needle, from);
}

bool IsMarkupBlank(char32_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The first character of an element name: a letter, "_", ":" or any character beyond ASCII.
bool IsNameStart(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80; }

// The end of the name that starts at i: it stops at white space, "/", ">", "=", a quote or "?".
template <class Text>
size_t NameEnd(const Text& text, size_t i) {
  while (i < text.size()) {
    const char32_t c = UnitAt(text, i);
    if (IsMarkupBlank(c) || c == '/' || c == '>' || c == '=' || c == '"' || c == '\'' || c == '?') break;
    ++i;
  }
  return i;
}

template <class Text>
bool NameIs(const Text& text, size_t begin, size_t end, const char* name) {
  const size_t length = std::strlen(name);
  return end - begin == length && HasAt(text, begin, name);
}

// Just past the ">" that ends a "<!" declaration (a document type declaration with its internal
// subset, quoted literals and comments); npos when it is not ended.
template <class Text>
size_t DeclarationEnd(const Text& text, size_t i) {
  int depth = 0;
  while (i < text.size()) {
    const char32_t c = UnitAt(text, i);
    if (c == '"' || c == '\'') {
      const size_t close = text.find(text[i], i + 1);
      if (close == Text::npos) return Text::npos;
      i = close + 1;
    } else if (HasAt(text, i, "<!--")) {
      const size_t close = FindLiteral(text, i + 4, "-->");
      if (close == Text::npos) return Text::npos;
      i = close + 3;
    } else {
      if (c == '[') ++depth;
      if (c == ']') --depth;
      if (c == '>' && depth <= 0) return i + 1;
      ++i;
    }
  }
  return Text::npos;
}

// Where the reference "&name;" at i ends (just past its ";") when it names an entity other than
// XML's own five (amp, lt, gt, quot, apos); 0 when it names one of them, is a character
// reference, or is no reference.
template <class Text>
size_t EntityReferenceEnd(const Text& text, size_t i) {
  size_t end = i + 1;
  while (end < text.size()) {
    const char32_t c = UnitAt(text, end);
    if (!(IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.')) break;
    ++end;
  }
  if (end == i + 1 || !IsNameStart(UnitAt(text, i + 1)) || UnitAt(text, end) != ';') return 0;
  for (const char* own : {"amp", "lt", "gt", "quot", "apos"})
    if (NameIs(text, i + 1, end, own)) return 0;
  return end + 1;
}

// The name of the first attribute that the start tag's attributes, from after its name (at i) to
// its end, give a second time; an empty text when each is given once. A name is compared whole,
// as written.
// names is room for the names the tag gives.
template <class Text>
Text RepeatedAttribute(const Text& text, size_t i, size_t end, std::vector<Text>& names) {
  // A tag of a few attributes is compared name by name; one of very many through a set.
  constexpr size_t kCompared = 32;
  names.clear();
  std::unordered_set<Text> many;
  while (i < end) {
    const char32_t c = UnitAt(text, i);
    if (c == '"' || c == '\'') {
      const size_t close = FindAny(text, i + 1, text[i]);
      if (close == Text::npos || close >= end) break;
      i = close + 1;
      continue;
    }
    if (IsMarkupBlank(c) || c == '/' || c == '>' || c == '=') {
      ++i;
      continue;
    }
    const size_t nameEnd = std::max(NameEnd(text, i), i + 1);
    const Text name = text.substr(i, nameEnd - i);
    i = nameEnd;
    size_t after = i;
    while (after < end && IsMarkupBlank(UnitAt(text, after))) ++after;
    if (after >= end || UnitAt(text, after) != '=') continue;  // no attribute: no value follows
    if (names.size() < kCompared) {
      if (std::find(names.begin(), names.end(), name) != names.end()) return name;
      names.push_back(name);
      if (names.size() == kCompared) many.insert(names.begin(), names.end());
    } else if (!many.insert(name).second) {
      return name;
    }
  }
  return Text();
}

// A name as a message shows it: a long one by its first characters and "...".
std::string ShownName(std::string_view name) {
  constexpr size_t kShown = 80;
  if (name.size() <= kShown) return std::string(name);
  size_t cut = kShown;
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  return std::string(name.substr(0, cut)) + "...";
}

}  // namespace

PublishMarkup::PublishMarkup(std::string_view bytes) { Scan(bytes); }

template <class Text>
void PublishMarkup::Scan(const Text& text) {
  using Char = typename Text::value_type;
  // Start tags waiting for their end tag, per name, as indexes into fStarts.
  std::vector<size_t> open[kNames];
  // Every element open, innermost last: where its name lies.
  std::vector<std::pair<size_t, size_t>> openNames;
  std::vector<Text> attributeNames;
  // Where the last fault was found: outside every Document, or in which outermost Document.
  constexpr size_t kDocumentName = 4, kNowhere = SIZE_MAX, kOutside = SIZE_MAX - 1;
  size_t lastFault = kNowhere;
  bool faultOutside = false;
  const auto fault = [&](size_t at, std::string what) {
    const size_t place = open[kDocumentName].empty() ? kOutside : open[kDocumentName].front();
    if (place == lastFault || (place == kOutside && faultOutside)) return;
    faultOutside = faultOutside || place == kOutside;
    lastFault = place;
    fFaults.push_back({at, std::move(what)});
  };
  size_t i = 0;
  // Whether [begin, end) of the text is the recorded name n.
  const auto named = [&text](size_t begin, size_t end, size_t n) {
    return end - begin == kMarkupNameLengths[n] && HasAt(text, begin, kMarkupNames[n]);
  };
  // The first entity reference of the text's content and attribute values: the "&" looked at
  // next only moves forward, whatever the stretches looked in, so the search stays linear.
  size_t ampersand = FindAny(text, 0, '&');
  const auto findEntity = [&](size_t from, size_t to) {
    while (fEntityEnd == 0 && ampersand != Text::npos && ampersand < to) {
      if (ampersand >= from) {
        if (const size_t end = EntityReferenceEnd(text, ampersand)) {
          fEntityBegin = ampersand;
          fEntityEnd = end;
          return;
        }
      }
      ampersand = FindAny(text, ampersand + 1, '&');
    }
  };
  for (size_t content = 0;; content = i) {
    i = FindAny(text, i, '<');
    findEntity(content, i == Text::npos ? text.size() : i);
    if (i == Text::npos) break;
    size_t end = Text::npos;
    if (HasAt(text, i, "<!--")) {
      end = FindLiteral(text, i + 4, "-->");
      if (end != Text::npos) end += 3;
    } else if (HasAt(text, i, "<![CDATA[")) {
      end = FindLiteral(text, i + 9, "]]>");
      if (end != Text::npos) end += 3;
    } else if (HasAt(text, i, "<?")) {
      end = FindLiteral(text, i + 2, "?>");
      if (end == Text::npos) break;
      end += 2;
      if (fDeclarationEnd == 0 && NameIs(text, i + 2, NameEnd(text, i + 2), "xml")) {
        fDeclarationBegin = i;
        fDeclarationEnd = end;
      }
    } else if (HasAt(text, i, "<!")) {
      end = DeclarationEnd(text, i + 2);
    } else if (HasAt(text, i, "</")) {
      const size_t nameEnd = NameEnd(text, i + 2);
      end = text.find(Char('>'), nameEnd);
      if (end == Text::npos) break;
      ++end;
      {
        const auto closing = text.substr(i + 2, nameEnd - (i + 2));
        const auto nameOf = [&text](const std::pair<size_t, size_t>& name) {
          return text.substr(name.first, name.second - name.first);
        };
        // The element it closes, the innermost of its name; those inside it are closed with it.
        // It is looked for as deep as a document's XML may nest, no deeper.
        constexpr size_t kLookedFor = 256;
        size_t closed = openNames.size();
        while (closed > 0 && openNames.size() - closed < kLookedFor && nameOf(openNames[closed - 1]) != closing) --closed;
        if (closed > 0 && nameOf(openNames[closed - 1]) != closing) closed = 0;
        if (closed == 0)
          fault(i, "the end tag </" + ShownName(closing) + "> closes no element");
        else if (closed < openNames.size())
          fault(i, "the end tag </" + ShownName(closing) + "> stands where the element <" +
                       ShownName(nameOf(openNames.back())) + "> is to be closed");
        if (closed > 0) openNames.resize(closed - 1);
      }
      for (size_t n = 0; n < kNames; ++n) {
        if (!named(i + 2, nameEnd, n)) continue;
        fEnds[n].push_back({static_cast<int32>(i), static_cast<int32>(end), -1});
        if (!open[n].empty()) {
          fStarts[n][open[n].back()].elementEnd = static_cast<int32>(end);
          open[n].pop_back();
        }
      }
    } else if (IsNameStart(UnitAt(text, i + 1))) {
      // A start tag: quoted values are passed over whole, whatever they hold.
      const size_t nameEnd = NameEnd(text, i + 1);
      for (size_t j = nameEnd; (j = FindAny(text, j, '"', '\'', '>')) != Text::npos;) {
        if (text[j] == Char('>')) {
          end = j + 1;
          break;
        }
        const size_t close = FindAny(text, j + 1, text[j]);
        if (close == Text::npos) break;
        j = close + 1;
      }
      if (end == Text::npos) break;
      findEntity(nameEnd, end);
      // An empty-element tag: "/" is the last character before the ">" but blanks, a quoted value
      // counting as its quotes.
      size_t last = end - 1;
      while (last > nameEnd && IsMarkupBlank(UnitAt(text, last - 1))) --last;
      const bool empty = last > nameEnd && UnitAt(text, last - 1) == '/';
      fAllStarts.push_back(static_cast<int32>(i));
      for (size_t n = 0; n < kNames; ++n) {
        if (!named(i + 1, nameEnd, n)) continue;
        fStarts[n].push_back({static_cast<int32>(i), static_cast<int32>(end), empty ? static_cast<int32>(end) : -1});
        if (!empty) open[n].push_back(fStarts[n].size() - 1);
      }
      const Text repeated = RepeatedAttribute(text, nameEnd, end, attributeNames);
      if (!repeated.empty())
        fault(i, "the attribute " + ShownName(repeated) + " is given twice in the tag <" +
                     ShownName(text.substr(i + 1, nameEnd - (i + 1))) + ">");
      if (!empty) openNames.emplace_back(i + 1, nameEnd);
    } else {
      end = i + 1;  // a "<" that begins no markup
    }
    if (end == Text::npos) break;
    i = end;
  }
}

int32 PublishMarkup::StartTag(const char* name, int32 from) const {
  const int32 n = MarkupNameIndex(name);
  if (n < 0) return -1;
  const std::vector<Tag>& tags = fStarts[n];
  const auto at = std::lower_bound(tags.begin(), tags.end(), from, [](const Tag& t, int32 p) { return t.begin < p; });
  return at == tags.end() ? -1 : at->begin;
}

int32 PublishMarkup::EndTag(const char* name, int32 from) const {
  const int32 n = MarkupNameIndex(name);
  if (n < 0) return -1;
  const std::vector<Tag>& tags = fEnds[n];
  const auto at = std::lower_bound(tags.begin(), tags.end(), from, [](const Tag& t, int32 p) { return t.begin < p; });
  return at == tags.end() ? -1 : at->begin;
}

int32 PublishMarkup::ElementEnd(int32 begin) const {
  for (const std::vector<Tag>& tags : fStarts) {
    const auto at = std::lower_bound(tags.begin(), tags.end(), begin, [](const Tag& t, int32 p) { return t.begin < p; });
    if (at != tags.end() && at->begin == begin) return at->elementEnd;
  }
  return -1;
}

std::vector<std::pair<int32, int32>> PublishMarkup::Elements(const char* name) const {
  std::vector<std::pair<int32, int32>> elements;
  const int32 n = MarkupNameIndex(name);
  if (n < 0) return elements;
  elements.reserve(fStarts[n].size());
  for (const Tag& tag : fStarts[n]) elements.emplace_back(tag.begin, tag.elementEnd);
  return elements;
}

int32 PublishMarkup::ElementNumber(const char* name, int32 begin) const {
  const int32 n = MarkupNameIndex(name);
  if (n < 0) return 0;
  const std::vector<Tag>& tags = fStarts[n];
  const auto at = std::lower_bound(tags.begin(), tags.end(), begin, [](const Tag& t, int32 p) { return t.begin < p; });
  return at != tags.end() && at->begin == begin ? static_cast<int32>(at - tags.begin()) + 1 : 0;
}

PublishStructure FindPublishStructure(const PublishMarkup& markup, int32 from, int32 textLength) {
  PublishStructure structure;
  enum Kind { kBooks, kBook, kDocuments, kDocument };
  static const char* const kNamesOfKinds[] = {"Books", "Book", "Documents", "Document"};
  struct Item {
    int32 begin;
    int32 end;  // INT32_MAX when the element is not closed
    Kind kind;
  };
  std::vector<Item> items;
  for (int kind = kBooks; kind <= kDocument; ++kind)
    for (const auto& [begin, end] : markup.Elements(kNamesOfKinds[kind]))
      if (begin >= from) items.push_back({begin, end < 0 ? INT32_MAX : end, static_cast<Kind>(kind)});
  // Every tag begins at a "<" of its own: no two items begin at one place.
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.begin < b.begin; });

  // What the elements open around a place say of it.
  struct Context {
    bool inBooks = false;
    int32 book = -1;            // index of the innermost Book; -2 when that Book is left out
    int32 bookBegin = -1;
    int32 documentsBegin = -1;  // the innermost Documents element
    int32 document = -1;        // where the innermost Document begins
  };
  struct Frame {
    int32 end;
    Context context;
  };
  std::vector<Frame> open;
  for (const Item& item : items) {
    while (!open.empty() && open.back().end <= item.begin) open.pop_back();
    Context context = open.empty() ? Context() : open.back().context;
    const bool closed = item.end != INT32_MAX;
    switch (item.kind) {
      case kBooks:
        if (context.document < 0) context.inBooks = true;
        break;
      case kDocuments:
        if (context.document < 0) context.documentsBegin = item.begin;
        break;
      case kBook:
        if (context.document >= 0) {
          structure.unbuilt.push_back({"Book", item.begin, UnbuiltElement::Why::kInsideDocument, context.document});
        } else if (!context.inBooks) {
          structure.unbuilt.push_back({"Book", item.begin, UnbuiltElement::Why::kNoBooks, -1});
          context.book = -2;
          context.bookBegin = item.begin;
        } else {
          structure.books.push_back({item.begin, closed ? item.end : textLength, {}});
          context.book = static_cast<int32>(structure.books.size() - 1);
          context.bookBegin = item.begin;
        }
        break;
      case kDocument: {
        structure.anyDocument = true;
        using Why = UnbuiltElement::Why;
        const auto unbuilt = [&](Why why, int32 within) {
          structure.unbuilt.push_back({"Document", item.begin, why, within});
        };
        if (context.document >= 0) unbuilt(Why::kInsideDocument, context.document);
        else if (!closed) unbuilt(Why::kNotClosed, -1);
        else if (context.book < 0) unbuilt(Why::kNoBook, -1);
        else if (context.documentsBegin < context.bookBegin) unbuilt(Why::kNoDocuments, -1);
        else {
          const size_t book = static_cast<size_t>(context.book);
          structure.books[book].documents.push_back(structure.documents.size());
          structure.documents.push_back({item.begin, item.end, book, std::string()});
        }
        context.document = item.begin;
        break;
      }
    }
    open.push_back({item.end, context});
  }
  return structure;
}

namespace {

PMString Quoted(const char* name, const PMString& value) {
  PMString text = NonTranslatable(name);
  text.Append(NonTranslatable("=\""));
  text.Append(value);
  text.Append(NonTranslatable("\""));
  return text;
}

}  // namespace

PMString PublishElementLabel(const PublishText& text, const PublishMarkup& markup, const char* name, int32 begin) {
  PMString label = NonTranslatable(name);
  label.Append(NonTranslatable(" "));
  const char* fileAttribute = std::strcmp(name, "Book") == 0 ? "BookFilename" : "DocFilename";
  const PMString file = ReadPublishAttribute(text, fileAttribute, begin);
  if (!file.IsEmpty()) {
    label.Append(Quoted(fileAttribute, file));
    return label;
  }
  const PMString itemName = ReadPublishAttribute(text, "Name", begin);
  if (!itemName.IsEmpty()) {
    label.Append(Quoted("Name", itemName));
    return label;
  }
  label.AppendNumber(markup.ElementNumber(name, begin));
  return label;
}

PMString UnbuiltElementMessage(const PublishText& text, const PublishMarkup& markup, const UnbuiltElement& element) {
  PMString message = PublishElementLabel(text, markup, element.name, element.begin);
  using Why = UnbuiltElement::Why;
  switch (element.why) {
    case Why::kInsideDocument:
      message.Append(NonTranslatable(" lies inside "));
      message.Append(PublishElementLabel(text, markup, "Document", element.within));
      message.Append(NonTranslatable(" and is left out: a Document holds no Document or Book of its own."));
      break;
    case Why::kNoBooks:
      message.Append(NonTranslatable(" lies in no Books element and is left out."));
      break;
    case Why::kNoBook:
      message.Append(NonTranslatable(" lies in no Book that is built and is left out."));
      break;
    case Why::kNoDocuments:
      message.Append(NonTranslatable(" lies in no Documents element of its Book and is left out."));
      break;
    case Why::kNotClosed:
      message.Append(NonTranslatable(" has no end tag and is left out."));
      break;
  }
  return message;
}

PublishFileLayout FindDocumentElements(const std::string& bytes) {
  return FindDocumentElements(PublishMarkup(bytes), static_cast<int32>(bytes.size()));
}

PublishFileLayout FindDocumentElements(const PublishMarkup& markup, int32 textLength) {
  PublishFileLayout layout;
  layout.hasDeclaration = markup.HasDeclaration();
  if (layout.hasDeclaration) layout.declaration = markup.Declaration();
  const PublishStructure structure =
      FindPublishStructure(markup, static_cast<int32>(layout.declaration.second), textLength);
  layout.hasDocuments = !structure.documents.empty();
  for (const PublishDocumentElement& document : structure.documents)
    layout.documents.emplace_back(static_cast<size_t>(document.begin), static_cast<size_t>(document.end));
  return layout;
}

PMString SafeFileName(const PMString& name) { return SafeFileName(name, kMaxSafeNameLength); }

PMString SafeFileName(const PMString& name, int32 maxLength) {
  static const char16_t kAllowed[] = u" -_.,+=@()[]{}";
  const int32 most = maxLength > 0 ? maxLength : std::numeric_limits<int32>::max();
  PMString safe;
  safe.SetTranslatable(kFalse);
  for (int32 i = 0; i < name.CharCount() && safe.CharCount() < most; ++i) {
    UTF16TextChar c = name[i];
    const bool letterOrDigit = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
    bool allowed = letterOrDigit || std::char_traits<char16_t>::find(kAllowed, 14, c) != nullptr;
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < name.CharCount() && name[i + 1] >= 0xDC00 && name[i + 1] <= 0xDFFF) {
      if (safe.CharCount() + 2 > most) break;  // a pair is never cut
      safe.Append(c);
      safe.Append(name[++i]);
      continue;
    }
    // Other characters from U+00A0 on are letters and signs of other scripts; controls, the
    // U+0080 block, lone surrogates and non-characters are not.
    if (c >= 0xA0 && !(c >= 0xD800 && c <= 0xDFFF) && c != 0xFFFE && c != 0xFFFF && c != 0x2028 && c != 0x2029)
      allowed = true;
    if (!allowed) c = u'_';
    if (c == u'.' && safe.CharCount() > 0 && safe[safe.CharCount() - 1] == u'.') c = u'_';
    safe.Append(c);
  }
  if (safe == NonTranslatable(".")) return NonTranslatable("_");
  return safe;
}

PMString ResolveRelativePath(PMString path, PMString folder, PMString projectFolder) {
  if (path.IsEmpty()) return PMString();
  namespace fs = std::filesystem;
  const std::string p = Slashes(path);
  const std::string file = p.substr(p.find_last_of('/') == std::string::npos ? 0 : p.find_last_of('/') + 1);
  if (file.empty() || file == "." || file == "..") return PMString();
  const bool rooted = p[0] == '/' && !(p.size() > 1 && p[1] == '/');
  if (rooted && !projectFolder.IsEmpty()) {
    const fs::path normal = fs::path(p).lexically_normal();
    fs::path project = fs::path(Slashes(projectFolder)).lexically_normal();
    std::string projectText = project.string();
    if (!projectText.empty() && projectText.back() != '/') projectText += '/';
    const std::string normalText = normal.string();
    if (projectText.size() > 1 && projectText[0] == '/' && normalText.compare(0, projectText.size(), projectText) == 0 &&
        normalText.size() > projectText.size()) {
      PMString kept(normalText);
      kept.SetTranslatable(kFalse);
      return kept;
    }
  }
  PMString result = folder;
  result.SetTranslatable(kFalse);
  result.Append(FileUtils::GetDirectorySeparator());
  result.Append(SafeFileName(PMString(file), 0));
  return result;
}

PMString MakeOutputFileName(const PublishText& text, PMString folder, int32 start, PMString extension, PublishLog* log) {
  PMString name = SafeFileName(ReadPublishAttribute(text, "Name", start));
  if (name.IsEmpty()) name = NonTranslatable("itemName");
  PMString id = SafeFileName(ReadPublishAttribute(text, "QuorvaneID", start));
  if (id.IsEmpty()) {
    host::GUID guid{};
    if (host::CoCreateGuid(&guid) == 0) id = host::GuidToString(guid);
  }
  PMString result = folder;
  result.SetTranslatable(kFalse);
  result.Append(FileUtils::GetDirectorySeparator());
  result.Append(name);
  result.Append(NonTranslatable("_"));
  result.Append(id);
  result.Append(extension);
  if (log) log->AddTrace(NonTranslatable("Publish"), NonTranslatable("compiled filename: ") + result);
  return result;
}

PMString NumberedOutputPath(const PMString& path, int32 n) {
  const int32 slash = std::max(path.LastIndexOf(u'/'), path.LastIndexOf(u'\\'));
  int32 dot = path.LastIndexOf(u'.');
  if (dot <= slash + 1) dot = path.CharCount();  // no extension (or a name that starts with ".")
  PMString result = path.Substring(0, dot);
  result.SetTranslatable(kFalse);
  result.Append(NonTranslatable("-"));
  result.AppendNumber(n);
  result.Append(path.Substring(dot));
  return result;
}

PMString PublishTextFromBytes(std::string_view bytes) {
  // Each byte widened to its unit.
  const auto* from = reinterpret_cast<const unsigned char*>(bytes.data());
  PMString text(std::u16string(from, from + bytes.size()));
  text.SetTranslatable(kFalse);
  return text;
}

namespace {

// The character a reference names ("amp", "#233", "#xE9" without "&" and ";"); 0 when it names
// none an XML reader takes.
char32_t ReferencedCharacter(const std::u16string& name) {
  static const struct {
    const char16_t* name;
    char32_t character;
  } kEntities[] = {{u"amp", U'&'}, {u"lt", U'<'}, {u"gt", U'>'}, {u"quot", U'"'}, {u"apos", U'\''}};
  for (const auto& entity : kEntities)
    if (name == entity.name) return entity.character;
  if (name.size() < 2 || name[0] != u'#') return 0;
  const bool hex = name[1] == u'x';
  const size_t first = hex ? 2 : 1;
  if (first >= name.size() || name.size() - first > 8) return 0;
  uint32_t value = 0;
  for (size_t i = first; i < name.size(); ++i) {
    const char16_t c = name[i];
    uint32_t digit;
    if (c >= u'0' && c <= u'9') digit = c - u'0';
    else if (hex && c >= u'a' && c <= u'f') digit = c - u'a' + 10;
    else if (hex && c >= u'A' && c <= u'F') digit = c - u'A' + 10;
    else return 0;
    value = value * (hex ? 16 : 10) + digit;
  }
  if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  return value;
}

}  // namespace

PMString DecodePublishValue(const PMString& raw) {
  std::u16string units;
  bool bytes = true;
  for (int32 i = 0; i < raw.CharCount() && bytes; ++i) bytes = raw[i] <= 0xFF;
  if (bytes) {
    std::string utf8;
    utf8.reserve(static_cast<size_t>(raw.CharCount()));
    for (int32 i = 0; i < raw.CharCount(); ++i) utf8.push_back(static_cast<char>(raw[i]));
    units = PMString(utf8).GetUTF16();
  } else {
    units = raw.GetUTF16();
  }
  std::u16string decoded;
  decoded.reserve(units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    const char16_t c = units[i];
    if (c == u'\t' || c == u'\n' || c == u'\r') {
      decoded.push_back(u' ');
      continue;
    }
    const size_t semicolon = c == u'&' ? units.find(u';', i + 1) : std::u16string::npos;
    const char32_t referenced =
        semicolon == std::u16string::npos || semicolon - i > 10 ? 0 : ReferencedCharacter(units.substr(i + 1, semicolon - i - 1));
    if (referenced == 0) {
      decoded.push_back(c);
    } else if (referenced > 0xFFFF) {
      decoded.push_back(static_cast<char16_t>(0xD800 + ((referenced - 0x10000) >> 10)));
      decoded.push_back(static_cast<char16_t>(0xDC00 + ((referenced - 0x10000) & 0x3FF)));
      i = semicolon;
    } else {
      decoded.push_back(static_cast<char16_t>(referenced));
      i = semicolon;
    }
  }
  PMString value(std::move(decoded));
  value.SetTranslatable(kFalse);
  return value;
}

namespace {

// Whether XML allows the character in a file (its Char production).
bool IsXmlCharacter(uint32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

// The value of a digit of the base; -1 for a unit that is none.
int DigitValue(char16_t c, bool hex) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (hex && c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (hex && c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

}  // namespace

std::vector<std::pair<size_t, size_t>> FindForbiddenReferences(std::string_view text, size_t begin, size_t end) {
  std::vector<std::pair<size_t, size_t>> found;
  end = std::min(end, text.size());
  static const struct {
    const char* open;
    const char* close;
  } kPassedOver[] = {{"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}};
  for (size_t i = FindAny(text, begin, '<', '&'); i < end; i = FindAny(text, i + 1, '<', '&')) {
    if (text[i] == '<') {
      for (const auto& section : kPassedOver)
        if (HasAt(text, i, section.open)) {
          const size_t close = FindLiteral(text, i + std::strlen(section.open), section.close);
          if (close == std::string_view::npos || close >= end) return found;
          i = close + std::strlen(section.close) - 1;
          break;
        }
      continue;
    }
    if (i + 2 >= end || text[i + 1] != '#') continue;
    const bool hex = text[i + 2] == 'x';
    size_t j = i + (hex ? 3 : 2);
    // Beyond U+10FFFF the value is held there: every such reference is forbidden alike.
    uint32_t value = 0;
    const size_t digits = j;
    for (int digit; j < end && (digit = DigitValue(text[j], hex)) >= 0; ++j)
      value = std::min<uint32_t>(value * (hex ? 16 : 10) + static_cast<uint32_t>(digit), 0x110000);
    if (j == digits || j >= end || text[j] != ';') continue;
    if (!IsXmlCharacter(value)) found.emplace_back(i, j + 1);
    i = j;
  }
  return found;
}

namespace {

// Hex of a byte as the messages write it: "0xE9".
std::string ByteText(unsigned byte) {
  static const char kDigits[] = "0123456789ABCDEF";
  return std::string("0x") + kDigits[(byte >> 4) & 0xF] + kDigits[byte & 0xF];
}

std::string CodeText(uint32_t code) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (int shift = code > 0xFFFF ? 20 : 12; shift >= 0; shift -= 4) text.push_back(kDigits[(code >> shift) & 0xF]);
  return "U+" + text;
}

// The length of the UTF-8 character that begins at i, or 0 when the byte there begins none, with
// why (the reading of the XML reader: a lead byte, its continuation bytes, no overlong form, no
// surrogate, nothing beyond U+10FFFF).
size_t Utf8CharacterAt(std::string_view text, size_t i, size_t end, std::string* why) {
  const unsigned b0 = static_cast<unsigned char>(text[i]);
  if (b0 < 0x80) return 1;
  size_t length = 0;
  uint32_t code = 0, minimum = 0;
  if (b0 >= 0xC0 && b0 <= 0xDF) length = 2, code = b0 & 0x1F, minimum = 0x80;
  else if (b0 >= 0xE0 && b0 <= 0xEF) length = 3, code = b0 & 0x0F, minimum = 0x800;
  else if (b0 >= 0xF0 && b0 <= 0xF4) length = 4, code = b0 & 0x07, minimum = 0x10000;
  if (length == 0) {
    *why = b0 < 0xC0 ? "the byte " + ByteText(b0) + " continues no UTF-8 character"
                     : "the byte " + ByteText(b0) + " begins no UTF-8 character";
    return 0;
  }
  for (size_t k = 1; k < length; ++k) {
    if (i + k >= end || (text[i + k] & 0xC0) != 0x80) {
      *why = "a UTF-8 character cut short after " + std::to_string(k) + (k == 1 ? " byte" : " bytes");
      return 0;
    }
    code = (code << 6) | (text[i + k] & 0x3F);
  }
  if (code < minimum) *why = "an overlong form of " + CodeText(code);
  else if (code > 0x10FFFF) *why = "a value beyond U+10FFFF";
  else if (code >= 0xD800 && code <= 0xDFFF) *why = "an encoded surrogate (" + CodeText(code) + ")";
  else return length;
  return 0;
}

}  // namespace

std::vector<MalformedUtf8> FindMalformedUtf8(std::string_view text, size_t begin, size_t end, size_t limit,
                                             size_t* further) {
  std::vector<MalformedUtf8> found;
  size_t beyond = 0;
  end = std::min(end, text.size());
  std::string why;
  for (size_t i = begin; i < end;) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    const size_t length = Utf8CharacterAt(text, i, end, &why);
    if (length > 0) {
      i += length;
      continue;
    }
    // The run goes on over every byte after it that begins no character either.
    MalformedUtf8 run{i, i + 1, why};
    std::string next;
    while (run.end < end && static_cast<unsigned char>(text[run.end]) >= 0x80 &&
           Utf8CharacterAt(text, run.end, end, &next) == 0)
      ++run.end;
    i = run.end;
    if (found.size() < limit) found.push_back(std::move(run));
    else ++beyond;
  }
  if (further) *further = beyond;
  return found;
}

PMString ReadPublishAttribute(const PublishText& text, const char* name, int32 start) {
  return DecodePublishValue(ReadRawAttribute(text, NonTranslatable(name), start));
}

void ReadPublishAttributes(const PublishText& text, const char* const* names, size_t count, int32 start, PMString* values) {
  // As ReadRawAttribute: the first attribute of each name, nothing unless the tag ends.
  std::vector<std::string_view> found(count);
  std::vector<bool> any(count, false);
  const int32 end = ScanStartTag(text, start, [&](std::string_view attribute, std::string_view value) {
    for (size_t k = 0; k < count; ++k)
      if (!any[k] && *names[k] != 0 && attribute == names[k]) {
        found[k] = value;
        any[k] = true;
      }
  });
  for (size_t k = 0; k < count; ++k) {
    if (end >= 0 && any[k]) {
      values[k] = DecodePublishValue(PublishTextFromBytes(found[k]));
    } else {
      // What an absent attribute decodes to.
      values[k] = PMString(std::u16string());
      values[k].SetTranslatable(kFalse);
    }
  }
}

namespace {

// Whether the text ends in the ASCII ending, compared without regard to case.
bool EndsWithNoCase(const std::u16string& text, const char* ending) {
  const size_t length = std::strlen(ending);
  if (length == 0 || text.size() < length) return false;
  for (size_t i = 0; i < length; ++i) {
    char16_t c = text[text.size() - length + i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    char e = ending[i];
    if (e >= 'A' && e <= 'Z') e = static_cast<char>(e - 'A' + 'a');
    if (c != static_cast<unsigned char>(e)) return false;
  }
  return true;
}

// The bytes the code point starting at unit i takes in UTF-8, and the units it takes.
size_t Utf8Length(const std::u16string& text, size_t i, size_t* units) {
  const char16_t c = text[i];
  *units = 1;
  if (c < 0x80) return 1;
  if (c < 0x800) return 2;
  if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
    *units = 2;
    return 4;
  }
  return 3;
}

}  // namespace

PMString FitOutputName(const PMString& path, const char* extension, int* changes, const char* alternative,
                       size_t maxNameBytes) {
  *changes = kNameKeptAsIs;
  const std::u16string& whole = path.GetUTF16();
  const size_t slash = whole.find_last_of(u"/\\");
  const size_t nameAt = slash == std::u16string::npos ? 0 : slash + 1;
  std::u16string name = whole.substr(nameAt);
  if (name.empty()) return path;
  std::u16string ending;
  if (EndsWithNoCase(name, extension)) {
    ending = name.substr(name.size() - std::strlen(extension));
  } else if (alternative && EndsWithNoCase(name, alternative)) {
    ending = name.substr(name.size() - std::strlen(alternative));
  } else {
    ending = PMString(extension).GetUTF16();
    name += ending;
    *changes |= kNameGotExtension;
  }
  if (maxNameBytes == 0) {
    const std::string folder = nameAt == 0 ? std::string(".") : PMString(whole.substr(0, nameAt)).GetUTF8String();
    const long most = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    maxNameBytes = most > 0 ? static_cast<size_t>(most) : 255;
  }
  const size_t limit = maxNameBytes > kOutputNumberRoom + ending.size() + 1 ? maxNameBytes - kOutputNumberRoom
                                                                            : ending.size() + 1;
  size_t bytes = 0;
  for (size_t i = 0, units = 1; i < name.size(); i += units) bytes += Utf8Length(name, i, &units);
  if (bytes > limit) {
    // The stem is taken up to the last whole character that leaves room for the extension.
    const std::u16string stem = name.substr(0, name.size() - ending.size());
    size_t kept = 0, keptBytes = 0;
    for (size_t i = 0, units = 1; i < stem.size(); i += units) {
      const size_t length = Utf8Length(stem, i, &units);
      if (keptBytes + length + ending.size() > limit) break;
      keptBytes += length;
      kept = i + units;
    }
    std::u16string cut = stem.substr(0, kept);
    while (!cut.empty() && (cut.back() == u' ' || cut.back() == u'.')) cut.pop_back();
    if (cut.empty()) cut.push_back(u'_');
    name = cut + ending;
    *changes |= kNameShortened;
  }
  if (*changes == kNameKeptAsIs) return path;
  PMString fitted(whole.substr(0, nameAt) + name);
  fitted.SetTranslatable(kFalse);
  return fitted;
}

namespace {

// The byte of the publish file at i.
unsigned char ByteAt(const std::string& bytes, size_t i) { return static_cast<unsigned char>(bytes[i]); }

// Where the value of the encoding pseudo-attribute of the XML declaration that begins at at lies:
// [*begin, *end). False when no declaration begins there or it names no encoding.
template <class Text>
bool FindDeclaredEncoding(const Text& text, size_t at, size_t* begin, size_t* end) {
  if (!HasAt(text, at, "<?xml") || at + 5 >= text.size() || !IsMarkupBlank(UnitAt(text, at + 5))) return false;
  const size_t close = FindLiteral(text, at + 5, "?>");
  if (close == Text::npos) return false;
  for (size_t i = at + 5; i < close;) {
    i = FindLiteral(text, i, "encoding");
    if (i == Text::npos || i >= close) return false;
    size_t j = i + 8;
    const bool named = IsMarkupBlank(UnitAt(text, i - 1));
    while (j < close && IsMarkupBlank(UnitAt(text, j))) ++j;
    if (!named || j >= close || UnitAt(text, j) != '=') {
      i += 8;
      continue;
    }
    ++j;
    while (j < close && IsMarkupBlank(UnitAt(text, j))) ++j;
    const char32_t quote = UnitAt(text, j);
    if (quote != '"' && quote != '\'') return false;
    size_t k = j + 1;
    while (k < close && UnitAt(text, k) != quote) ++k;
    if (k >= close) return false;
    *begin = j + 1;
    *end = k;
    return true;
  }
  return false;
}

// The UTF-8 bytes with the declaration at their start saying encoding "UTF-8".
void DeclareUtf8(std::string* bytes) {
  size_t begin = 0, end = 0;
  if (FindDeclaredEncoding(*bytes, 0, &begin, &end)) bytes->replace(begin, end - begin, "UTF-8");
}

std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// The UTF-16 text of the bytes from start, in the byte order given, as UTF-8; false with a problem
// for an odd number of bytes or a surrogate without its pair.
bool Utf16ToUtf8(const std::string& bytes, size_t start, bool bigEndian, std::string* out, std::string* problem) {
  if ((bytes.size() - start) % 2 != 0) {
    *problem = "it ends in half a UTF-16 character";
    return false;
  }
  std::u16string text;
  text.reserve((bytes.size() - start) / 2);
  for (size_t i = start; i < bytes.size(); i += 2) {
    const unsigned a = ByteAt(bytes, i), b = ByteAt(bytes, i + 1);
    text.push_back(static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a));
  }
  // A high surrogate is followed by a low one, and a low one follows a high one.
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    const bool high = c >= 0xD800 && c <= 0xDBFF, low = c >= 0xDC00 && c <= 0xDFFF;
    if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      ++i;
    } else if (high || low) {
      *problem = "it holds half a UTF-16 surrogate pair at byte " + std::to_string(start + 2 * i);
      return false;
    }
  }
  *out = PMString(std::move(text)).GetUTF8String();
  return true;
}

}  // namespace

bool DecodePublishFile(std::string* bytes, std::string* problem) {
  const std::string& in = *bytes;
  const size_t size = in.size();
  const auto byte = [&](size_t i) -> int { return i < size ? ByteAt(in, i) : -1; };
  const int b0 = byte(0), b1 = byte(1), b2 = byte(2), b3 = byte(3);
  if ((b0 == 0 && b1 == 0 && b2 == 0xFE && b3 == 0xFF) || (b0 == 0xFF && b1 == 0xFE && b2 == 0 && b3 == 0) ||
      (b0 == 0 && b1 == 0 && b2 == 0 && b3 == 0x3C) || (b0 == 0x3C && b1 == 0 && b2 == 0 && b3 == 0)) {
    *problem = "it is written in UTF-32, which the run does not read (it reads UTF-8, UTF-16, ISO-8859-1 and US-ASCII)";
    return false;
  }
  if (b0 == 0x4C && b1 == 0x6F && b2 == 0xA7 && b3 == 0x94) {
    *problem = "it is written in EBCDIC, which the run does not read (it reads UTF-8, UTF-16, ISO-8859-1 and US-ASCII)";
    return false;
  }
  // UTF-16: by its byte-order mark, else by "<?" written in it.
  int utf16 = 0;  // 1 little-endian, 2 big-endian
  size_t start = 0;
  if (b0 == 0xFF && b1 == 0xFE) utf16 = 1, start = 2;
  else if (b0 == 0xFE && b1 == 0xFF) utf16 = 2, start = 2;
  else if (b0 == 0x3C && b1 == 0 && b2 == 0x3F && b3 == 0) utf16 = 1;
  else if (b0 == 0 && b1 == 0x3C && b2 == 0 && b3 == 0x3F) utf16 = 2;
  if (utf16 != 0) {
    std::string utf8;
    if (!Utf16ToUtf8(in, start, utf16 == 2, &utf8, problem)) return false;
    DeclareUtf8(&utf8);
    *bytes = std::move(utf8);
    return true;
  }
  // Eight-bit text: UTF-8 unless its declaration names another encoding.
  const bool utf8Mark = b0 == 0xEF && b1 == 0xBB && b2 == 0xBF;
  size_t begin = 0, end = 0;
  if (!FindDeclaredEncoding(in, utf8Mark ? 3 : 0, &begin, &end)) return true;
  std::string declared;
  for (size_t i = begin; i < end; ++i) declared.push_back(static_cast<char>(ByteAt(in, i)));
  const std::string name = Upper(declared);
  if (name == "UTF-8" || name == "UTF8") return true;
  if (utf8Mark) {
    *problem = "it begins with the byte-order mark of UTF-8 but declares the encoding \"" + declared + "\"";
    return false;
  }
  const bool latin1 = name == "ISO-8859-1" || name == "ISO8859-1" || name == "ISO_8859-1" || name == "LATIN1" ||
                      name == "LATIN-1" || name == "L1" || name == "CP819" || name == "ISO-IR-100";
  const bool ascii = name == "US-ASCII" || name == "ASCII";
  if (name.rfind("UTF-16", 0) == 0 || name == "UTF16" || name == "UCS-2") {
    *problem = "it declares the encoding \"" + declared + "\" but is not written in it";
    return false;
  }
  if (!latin1 && !ascii) {
    *problem = "it is written in \"" + declared +
               "\", which the run does not read (it reads UTF-8, UTF-16, ISO-8859-1 and US-ASCII)";
    return false;
  }
  // Each byte is the character of its code, in US-ASCII one below 0x80.
  std::u16string text;
  text.reserve(size);
  for (size_t i = 0; i < size; ++i) {
    const unsigned char c = ByteAt(in, i);
    if (ascii && c >= 0x80) {
      *problem = "byte " + std::to_string(i) + " is no US-ASCII character";
      return false;
    }
    text.push_back(c);
  }
  std::string utf8 = PMString(std::move(text)).GetUTF8String();
  DeclareUtf8(&utf8);
  *bytes = std::move(utf8);
  return true;
}

