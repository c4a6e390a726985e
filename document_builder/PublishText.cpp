#include "document_builder/PublishText.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "FileUtils.h"
#include "document_builder/PublishLog.h"
#include "host/WinApi.h"

namespace {

PMString Plain(const char* text) { return PMString(text, kFalse); }

bool IsBlank(UTF16TextChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// The end of a name token: an element or attribute name stops at white space, ">", "/", "=" and
// quotes.
int32 SkipName(const std::u16string& text, int32 i) {
  const int32 n = static_cast<int32>(text.size());
  while (i < n) {
    const char16_t c = text[static_cast<size_t>(i)];
    if (IsBlank(c) || c == u'>' || c == u'/' || c == u'=' || c == u'"' || c == u'\'') break;
    ++i;
  }
  return i;
}

int32 SkipBlanks(const std::u16string& text, int32 i) {
  const int32 n = static_cast<int32>(text.size());
  while (i < n && IsBlank(text[static_cast<size_t>(i)])) ++i;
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

// Walks the start tag at start ("<Name ..."), handing each attribute's name and value range to
// visit; answers the position just past its ">", or -1 when the tag is malformed or cut off (a
// quote where a name belongs, "=" without a quoted value, a value without its closing quote).
template <class Visit>
int32 ScanStartTag(const PMString& whole, int32 start, Visit visit) {
  const std::u16string& text = whole.GetUTF16();
  const int32 n = static_cast<int32>(text.size());
  auto at = [&text](int32 i) { return text[static_cast<size_t>(i)]; };
  if (start < 0 || start >= n || at(start) != u'<') return -1;
  int32 i = SkipName(text, start + 1);
  while (true) {
    i = SkipBlanks(text, i);
    if (i >= n) return -1;
    if (at(i) == u'>') return i + 1;
    if (at(i) == u'/') {
      i = SkipBlanks(text, i + 1);
      return i < n && at(i) == u'>' ? i + 1 : -1;
    }
    const int32 nameStart = i;
    i = SkipName(text, i);
    if (i == nameStart) return -1;
    const int32 nameEnd = i;
    i = SkipBlanks(text, i);
    if (i >= n || at(i) != u'=') continue;  // a name without a value
    i = SkipBlanks(text, i + 1);
    if (i >= n || (at(i) != u'"' && at(i) != u'\'')) return -1;
    const int32 valueStart = i + 1;
    const size_t valueEnd = text.find(at(i), static_cast<size_t>(valueStart));
    if (valueEnd == std::u16string::npos) return -1;
    visit(nameStart, nameEnd, valueStart, static_cast<int32>(valueEnd));
    i = static_cast<int32>(valueEnd) + 1;
  }
}

}  // namespace

PMString ReadRawAttribute(const PMString& text, PMString name, int32 start) {
  if (name.IsEmpty()) return PMString();
  int32 found = -1;
  int32 foundEnd = -1;
  const int32 end = ScanStartTag(text, start, [&](int32 nameStart, int32 nameEnd, int32 valueStart, int32 valueEnd) {
    if (found < 0 && nameEnd - nameStart == name.CharCount() &&
        text.GetUTF16().compare(static_cast<size_t>(nameStart), static_cast<size_t>(nameEnd - nameStart),
                                name.GetUTF16()) == 0) {
      found = valueStart;
      foundEnd = valueEnd;
    }
  });
  if (end < 0 || found < 0) return PMString();
  PMString value = text.Substring(found, foundEnd - found);
  value.SetTranslatable(kFalse);
  return value;
}

int32 StartTagEnd(const PMString& text, int32 start) {
  return ScanStartTag(text, start, [](int32, int32, int32, int32) {});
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
// A text of UTF-16 units is searched eight units at a time.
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
  const Text needle(literal, literal + std::strlen(literal));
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

}  // namespace

PublishMarkup::PublishMarkup(const std::string& bytes) { Scan(bytes); }

PublishMarkup::PublishMarkup(const PMString& text) { Scan(text.GetUTF16()); }

template <class Text>
void PublishMarkup::Scan(const Text& text) {
  using Char = typename Text::value_type;
  // Start tags waiting for their end tag, per name, as indexes into fStarts.
  std::vector<size_t> open[kNames];
  size_t i = 0;
  // Whether [begin, end) of the text is the recorded name n.
  const auto named = [&text](size_t begin, size_t end, size_t n) {
    return end - begin == kMarkupNameLengths[n] && HasAt(text, begin, kMarkupNames[n]);
  };
  while ((i = FindAny(text, i, '<')) != Text::npos) {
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

PublishFileLayout FindDocumentElements(const std::string& bytes) { return FindDocumentElements(PublishMarkup(bytes)); }

PublishFileLayout FindDocumentElements(const PublishMarkup& markup) {
  PublishFileLayout layout;
  if (!markup.HasDeclaration()) return layout;
  layout.hasDeclaration = true;
  layout.declaration = markup.Declaration();
  const int32 wrapper = markup.StartTag("Documents", static_cast<int32>(layout.declaration.second));
  if (wrapper < 0) return layout;
  layout.hasDocuments = true;
  for (int32 at = markup.StartTag("Document", wrapper); at >= 0; at = markup.StartTag("Document", at)) {
    const int32 end = markup.ElementEnd(at);
    if (end < 0) break;
    layout.documents.emplace_back(static_cast<size_t>(at), static_cast<size_t>(end));
    at = end;
  }
  return layout;
}

PMString SafeFileName(const PMString& name) {
  static const char16_t kAllowed[] = u" -_.,+=@()[]{}";
  PMString safe;
  safe.SetTranslatable(kFalse);
  for (int32 i = 0; i < name.CharCount() && safe.CharCount() < kMaxSafeNameLength; ++i) {
    UTF16TextChar c = name[i];
    const bool letterOrDigit = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
    bool allowed = letterOrDigit || std::char_traits<char16_t>::find(kAllowed, 14, c) != nullptr;
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < name.CharCount() && name[i + 1] >= 0xDC00 && name[i + 1] <= 0xDFFF) {
      if (safe.CharCount() + 2 > kMaxSafeNameLength) break;  // a pair is never cut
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
  if (safe == Plain(".")) return Plain("_");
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
  result.Append(SafeFileName(PMString(file)));
  return result;
}

PMString MakeOutputFileName(const PMString& text, PMString folder, int32 start, PMString extension, PublishLog* log) {
  PMString name = SafeFileName(ReadPublishAttribute(text, "Name", start));
  if (name.IsEmpty()) name = Plain("itemName");
  PMString id = SafeFileName(ReadPublishAttribute(text, "QuorvaneID", start));
  if (id.IsEmpty()) {
    host::GUID guid{};
    if (host::CoCreateGuid(&guid) == 0) id = host::GuidToString(guid);
  }
  PMString result = folder;
  result.SetTranslatable(kFalse);
  result.Append(FileUtils::GetDirectorySeparator());
  result.Append(name);
  result.Append(Plain("_"));
  result.Append(id);
  result.Append(extension);
  if (log) log->AddTrace(Plain("Publish"), Plain("compiled filename: ") + result);
  return result;
}

PMString NumberedOutputPath(const PMString& path, int32 n) {
  const int32 slash = std::max(path.LastIndexOf(u'/'), path.LastIndexOf(u'\\'));
  int32 dot = path.LastIndexOf(u'.');
  if (dot <= slash + 1) dot = path.CharCount();  // no extension (or a name that starts with ".")
  PMString result = path.Substring(0, dot);
  result.SetTranslatable(kFalse);
  result.Append(Plain("-"));
  result.AppendNumber(n);
  result.Append(path.Substring(dot));
  return result;
}

PMString PublishTextFromBytes(std::string_view bytes) {
  // Each byte widened to its unit.
  const auto* from = reinterpret_cast<const unsigned char*>(bytes.data());
  std::u16string units(from, from + bytes.size());
  return PublishTextFromUnits(std::move(units));
}

PMString PublishTextFromUnits(std::u16string units) {
  PMString text(std::move(units));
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

size_t FindInText(const std::u16string& text, size_t from, std::u16string_view part) {
  // The first unit is looked for, eight units at a time, and the rest compared where it is.
  for (size_t at = from; part.size() <= text.size() && (at = FindAny(text, at, part[0])) != std::u16string::npos; ++at) {
    if (at > text.size() - part.size()) break;
    if (std::u16string_view(text).substr(at, part.size()) == part) return at;
  }
  return std::u16string::npos;
}

PMString ReadPublishAttribute(const PMString& text, const char* name, int32 start) {
  return DecodePublishValue(ReadRawAttribute(text, Plain(name), start));
}

void ReadPublishAttributes(const PMString& text, const char* const* names, size_t count, int32 start, PMString* values) {
  const std::u16string& units = text.GetUTF16();
  // Whether the attribute name [from, to) of the text is the (ASCII) name.
  const auto named = [&units](int32 from, int32 to, const char* name) {
    const size_t length = std::strlen(name);
    if (length == 0 || static_cast<size_t>(to - from) != length) return false;
    for (size_t i = 0; i < length; ++i)
      if (units[static_cast<size_t>(from) + i] != static_cast<unsigned char>(name[i])) return false;
    return true;
  };
  // As ReadRawAttribute: the first attribute of each name, nothing unless the tag ends.
  std::vector<std::pair<int32, int32>> found(count, {-1, -1});
  const int32 end = ScanStartTag(text, start, [&](int32 nameStart, int32 nameEnd, int32 valueStart, int32 valueEnd) {
    for (size_t k = 0; k < count; ++k)
      if (found[k].first < 0 && named(nameStart, nameEnd, names[k])) found[k] = {valueStart, valueEnd};
  });
  for (size_t k = 0; k < count; ++k) {
    if (end >= 0 && found[k].first >= 0) {
      PMString raw = text.Substring(found[k].first, found[k].second - found[k].first);
      raw.SetTranslatable(kFalse);
      values[k] = DecodePublishValue(raw);
    } else {
      // What an absent attribute decodes to.
      values[k] = PMString(std::u16string());
      values[k].SetTranslatable(kFalse);
    }
  }
}
