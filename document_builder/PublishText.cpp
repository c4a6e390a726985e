#include "document_builder/PublishText.h"

#include <filesystem>

#include "FileUtils.h"
#include "document_builder/PublishLog.h"
#include "host/WinApi.h"

namespace {

PMString Plain(const char* text) { return PMString(text, kFalse); }

bool IsBlank(UTF16TextChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// The end of a name token: an element or attribute name stops at white space, ">", "/", "=" and
// quotes.
int32 SkipName(const PMString& text, int32 i) {
  const int32 n = text.CharCount();
  while (i < n && !IsBlank(text[i]) && text[i] != u'>' && text[i] != u'/' && text[i] != u'=' && text[i] != u'"' &&
         text[i] != u'\'')
    ++i;
  return i;
}

int32 SkipBlanks(const PMString& text, int32 i) {
  while (i < text.CharCount() && IsBlank(text[i])) ++i;
  return i;
}

std::string Slashes(const PMString& text) {
  std::string path = text.GetUTF8String();
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

bool IsNameByte(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         c == '.' || c == ':' || static_cast<unsigned char>(c) >= 0x80;
}

}  // namespace

namespace {

// Walks the start tag at start ("<Name ..."), handing each attribute's name and value range to
// visit; answers the position just past its ">", or -1 when the tag is malformed or cut off (a
// quote where a name belongs, "=" without a quoted value, a value without its closing quote).
template <class Visit>
int32 ScanStartTag(const PMString& text, int32 start, Visit visit) {
  const int32 n = text.CharCount();
  if (start < 0 || start >= n || text[start] != u'<') return -1;
  int32 i = SkipName(text, start + 1);
  while (true) {
    i = SkipBlanks(text, i);
    if (i >= n) return -1;
    if (text[i] == u'>') return i + 1;
    if (text[i] == u'/') {
      i = SkipBlanks(text, i + 1);
      return i < n && text[i] == u'>' ? i + 1 : -1;
    }
    const int32 nameStart = i;
    i = SkipName(text, i);
    if (i == nameStart) return -1;
    const int32 nameEnd = i;
    i = SkipBlanks(text, i);
    if (i >= n || text[i] != u'=') continue;  // a name without a value
    i = SkipBlanks(text, i + 1);
    if (i >= n || (text[i] != u'"' && text[i] != u'\'')) return -1;
    const int32 valueStart = i + 1;
    const int32 valueEnd = text.IndexOf(text[i], valueStart);
    if (valueEnd < 0) return -1;
    visit(nameStart, nameEnd, valueStart, valueEnd);
    i = valueEnd + 1;
  }
}

}  // namespace

PMString ReadRawAttribute(const PMString& text, PMString name, int32 start) {
  if (name.IsEmpty()) return PMString();
  int32 found = -1;
  int32 foundEnd = -1;
  const int32 end = ScanStartTag(text, start, [&](int32 nameStart, int32 nameEnd, int32 valueStart, int32 valueEnd) {
    if (found < 0 && nameEnd - nameStart == name.CharCount() && text.Substring(nameStart, nameEnd - nameStart) == name) {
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

PublishFileLayout FindDocumentElements(const std::string& bytes) {
  PublishFileLayout layout;
  const size_t declStart = bytes.find("<?xml");
  if (declStart == std::string::npos) return layout;
  const size_t declEnd = bytes.find("?>", declStart + 5);
  if (declEnd == std::string::npos) return layout;
  layout.hasDeclaration = true;
  layout.declaration = {declStart, declEnd + 2};
  const std::string open = "<Document";
  const std::string close = "</Document>";
  size_t at = bytes.find("<Documents", declEnd + 2);
  if (at == std::string::npos) return layout;
  layout.hasDocuments = true;
  while ((at = bytes.find(open, at)) != std::string::npos) {
    const size_t after = at + open.size();
    if (after < bytes.size() && IsNameByte(bytes[after])) {
      at = after;  // "<Documents" of a later Book, or another name beginning "Document"
      continue;
    }
    const size_t end = bytes.find(close, after);
    if (end == std::string::npos) break;
    layout.documents.emplace_back(at, end + close.size());
    at = end + close.size();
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
  PMString name = SafeFileName(ReadRawAttribute(text, Plain("Name"), start));
  if (name.IsEmpty()) name = Plain("itemName");
  PMString id = SafeFileName(ReadRawAttribute(text, Plain("QuorvaneID"), start));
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

PMString PublishTextFromBytes(const std::string& bytes) {
  std::u16string units(bytes.size(), u'\0');
  for (size_t i = 0; i < bytes.size(); ++i) units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]));
  PMString text(std::move(units));
  text.SetTranslatable(kFalse);
  return text;
}

PMString DecodePublishValue(const PMString& raw) {
  std::string bytes;
  bytes.reserve(static_cast<size_t>(raw.CharCount()));
  for (int32 i = 0; i < raw.CharCount(); ++i) {
    if (raw[i] > 0xFF) return raw;
    bytes.push_back(static_cast<char>(raw[i]));
  }
  PMString value(bytes);
  value.SetTranslatable(kFalse);
  return value;
}

PMString ReadPublishAttribute(const PMString& text, const char* name, int32 start) {
  return DecodePublishValue(ReadRawAttribute(text, Plain(name), start));
}

int32 FindStartTag(const PMString& text, const char* name, int32 from) {
  PMString open = Plain("<");
  open.Append(Plain(name));
  for (int32 at = text.IndexOf(open, std::max(from, 0)); at >= 0; at = text.IndexOf(open, at + 1)) {
    const int32 after = at + open.CharCount();
    if (after >= text.CharCount()) return -1;
    const UTF16TextChar c = text[after];
    const bool nameChar = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
                          c == u'-' || c == u'_' || c == u'.' || c == u':' || c >= 0x80;
    if (!nameChar) return at;
  }
  return -1;
}
