// Private-profile (INI) files read and written the way the platform's calls do.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "host/Journal.h"
#include "host/Unicode.h"
#include "host/WinApi.h"

namespace host {
namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

std::u16string Trim(const std::u16string& s) {
  std::size_t b = 0;
  std::size_t e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// Compares unit by unit after lowering each, so names of different length never match.
bool EqualNoCase(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ToLowerUnit(a[i]) != ToLowerUnit(b[i])) return false;
  }
  return true;
}

// One line of the file, taken apart.
struct Line {
  // The line as read. Writing puts this text back, so comments, spacing and quotes of untouched
  // lines survive.
  std::u16string text;
  // kOther covers blank lines, comments, lines without an equals sign and a section header that is
  // never closed.
  enum Kind { kOther, kSection, kEntry } kind = kOther;
  std::u16string name;   // section or key name
  std::u16string value;  // value of an entry, as read
};

// Sorts a line by its first unit that is not blank. For example, Size = "10 " becomes an entry
// named Size whose value keeps the blank after 10, because the quotes come off after the trimming.
Line Parse(std::u16string text) {
  Line line;
  line.text = std::move(text);
  const std::u16string t = Trim(line.text);
  if (t.empty() || t[0] == u';') return line;
  if (t[0] == u'[') {
    const std::size_t close = t.find(u']');
    if (close != std::u16string::npos) {
      line.kind = Line::kSection;
      // For [ab] the bracket is found at 3, so two units are taken from 1. Text after the bracket
      // is ignored.
      line.name = Trim(t.substr(1, close - 1));
    }
    return line;
  }
  // The first equals sign divides the line: a=b=c has the name a and the value b=c.
  const std::size_t eq = t.find(u'=');
  if (eq == std::u16string::npos) return line;
  line.kind = Line::kEntry;
  line.name = Trim(t.substr(0, eq));
  std::u16string value = Trim(t.substr(eq + 1));
  // Takes off one matching pair only. The size check keeps a lone quote from counting as both its
  // own start and end.
  if (value.size() >= 2 && (value[0] == u'"' || value[0] == u'\'') && value.back() == value[0]) {
    value = value.substr(1, value.size() - 2);
  }
  line.value = std::move(value);
  return line;
}

std::string SysPath(const char16_t* fileName) { return Utf16ToUtf8(fileName ? fileName : u""); }

// No value means that the file could not be read; an empty file gives an empty list instead.
std::optional<std::vector<Line>> ReadFile(const char16_t* fileName) {
  // A folder, or anything else that is no regular file, is no settings file.
  const std::string path = SysPath(fileName);
  std::error_code error;
  // The overload with an error code answers false for a missing path where the other would throw
  // on a failure.
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream read;
  read << in.rdbuf();  // an empty file inserts nothing, which is no error here
  if (in.bad()) return std::nullopt;
  std::string bytes = std::move(read).str();
  // A byte order mark left in place would become part of the first line and hide a section header
  // there. It is not written back.
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  std::vector<Line> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string raw = bytes.substr(start, end - start);
    // Takes off the CR of a CRLF ending, which Trim would not treat as blank.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    lines.push_back(Parse(Utf8ToUtf16(raw)));
    // Text after the last newline still counts as a line, while a final newline adds no empty one.
    start = end + 1;
  }
  return lines;
}

// Index of the first section line of that name, or lines.size().
std::size_t FindSection(const std::vector<Line>& lines, const std::u16string& section) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind == Line::kSection && EqualNoCase(lines[i].name, section)) return i;
  }
  return lines.size();
}

// One past the last line of the section that begins at index.
std::size_t SectionEnd(const std::vector<Line>& lines, std::size_t index) {
  // Starts past the header, which is itself a section line and would end the search at once.
  std::size_t end = index + 1;
  while (end < lines.size() && lines[end].kind != Line::kSection) ++end;
  return end;
}

// Copies text into the buffer, at most size - 1 units and a NUL, never ending on a high
// surrogate. Returns the count copied.
uint32 CopyValue(const std::u16string& text, char16_t* buffer, uint32 size) {
  // The size must be at least 1, or size - 1 would wrap around. A size of 4 leaves room for 3
  // units; if the third is a high surrogate with more text after it, only 2 are copied.
  std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
  if (n < text.size() && n > 0 && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) --n;
  text.copy(buffer, n);
  buffer[n] = 0;
  return static_cast<uint32>(n);
}

// A break inside a name or value would split it over several lines of the file. Null counts as
// having none.
bool HasLineBreak(const char16_t* text) {
  if (!text) return false;
  for (const char16_t* p = text; *p; ++p) {
    if (*p == u'\n' || *p == u'\r') return true;
  }
  return false;
}

}  // namespace

uint32 GetPrivateProfileStringW(const char16_t* section, const char16_t* key,
                                const char16_t* defaultValue, char16_t* buffer, uint32 size,
                                const char16_t* fileName) {
  // There is no room even for the closing NUL.
  if (!buffer || size == 0) return 0;
  // Trailing blanks of the default are dropped, leading ones kept.
  std::u16string fallback = defaultValue ? defaultValue : u"";
  while (!fallback.empty() && IsBlank(fallback.back())) fallback.pop_back();

  // Without a section name the file is not read at all and the default is the answer.
  const std::optional<std::vector<Line>> lines = section ? ReadFile(fileName) : std::nullopt;
  const std::size_t at = lines ? FindSection(*lines, Trim(section)) : 0;
  if (!lines || at == lines->size()) return CopyValue(fallback, buffer, size);
  const std::size_t end = SectionEnd(*lines, at);

  if (key) {
    const std::u16string wanted = Trim(key);
    for (std::size_t i = at + 1; i < end; ++i) {
      const Line& line = (*lines)[i];
      // The first entry of that name wins. One with an empty value gives an empty text, not the
      // default.
      if (line.kind == Line::kEntry && EqualNoCase(line.name, wanted)) {
        return CopyValue(line.value, buffer, size);
      }
    }
    return CopyValue(fallback, buffer, size);
  }

  // Key names, each followed by a NUL.
  std::u16string names;
  // Names come in file order, repeated ones included. The keys A and Bc make five units: A, NUL,
  // B, c, NUL.
  for (std::size_t i = at + 1; i < end; ++i) {
    const Line& line = (*lines)[i];
    if (line.kind == Line::kEntry) {
      names += line.name;
      names.push_back(0);
    }
  }
  // The cut below needs room for two NULs, and size - 2 would wrap around for a size of 1.
  if (size < 2) {
    buffer[0] = 0;
    return 0;
  }
  // The extra unit is the NUL that ends the list: the five units above need a size of 6. With 5
  // they are cut to A, NUL, B and the result is 3.
  if (names.size() + 1 <= size) {
    names.copy(buffer, names.size());
    buffer[names.size()] = 0;
    return static_cast<uint32>(names.size());
  }
  // Cut: the text is size - 2 units (one less rather than half a surrogate pair), then two NULs.
  std::size_t n = size - 2;
  if (n > 0 && names[n - 1] >= 0xD800 && names[n - 1] <= 0xDBFF) --n;
  names.copy(buffer, n);
  buffer[n] = 0;
  buffer[n + 1] = 0;
  return static_cast<uint32>(n);
}

// A null key removes the whole section, a null value removes the one entry. Removing what is not
// there still rewrites the file and succeeds.
bool16 WritePrivateProfileStringW(const char16_t* section, const char16_t* key,
                                  const char16_t* value, const char16_t* fileName) {
  if (!section || !fileName || !*fileName) return kFalse;
  if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) return kFalse;
  const std::u16string sectionName = Trim(section);
  // A closing bracket would end the name early when the header is read back.
  if (sectionName.empty() || sectionName.find(u']') != std::u16string::npos) return kFalse;
  std::u16string keyName;
  if (key) {
    keyName = Trim(key);
    // These names would not read back as the same key: an equals sign would divide the line too
    // soon, and a leading bracket or semicolon would make it a header or a comment.
    if (keyName.empty() || keyName.find(u'=') != std::u16string::npos || keyName[0] == u'[' ||
        keyName[0] == u';') {
      return kFalse;
    }
  }

  std::vector<Line> lines = ReadFile(fileName).value_or(std::vector<Line>());
  const std::size_t at = FindSection(lines, sectionName);
  // The value is written as given, so blanks around it are lost on reading unless it comes in
  // quotes.
  const std::u16string entry = keyName + u"=" + std::u16string(value ? value : u"");
  if (!key) {
    // Takes the header and all up to the next one, comments included.
    if (at < lines.size()) lines.erase(lines.begin() + at, lines.begin() + SectionEnd(lines, at));
  } else if (at == lines.size()) {
    if (value) {
      lines.push_back(Parse(u"[" + sectionName + u"]"));
      lines.push_back(Parse(entry));
    }
  } else {
    const std::size_t end = SectionEnd(lines, at);
    // Here found equal to end means no such key, and lastEntry stays on the header if the section
    // has no entries.
    std::size_t found = end;
    std::size_t lastEntry = at;
    for (std::size_t i = at + 1; i < end; ++i) {
      if (lines[i].kind != Line::kEntry) continue;
      lastEntry = i;
      if (found == end && EqualNoCase(lines[i].name, keyName)) found = i;
    }
    if (found != end) {
      if (value) {
        lines[found] = Parse(entry);
      } else {
        lines.erase(lines.begin() + found);
      }
    } else if (value) {
      // Goes right after the last entry, ahead of blank lines or comments that close the section.
      // With entries at 5 and 6 and a blank line at 7, the new one lands at 7.
      lines.insert(lines.begin() + lastEntry + 1, Parse(entry));
    }
  }

  std::string bytes;
  for (const Line& line : lines) bytes += Utf16ToUtf8(line.text) + "\n";
  const std::string path = SysPath(fileName);
  {
    // The whole file is replaced; the block closes it before the write is journaled.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return kFalse;
    out << bytes;
    // Forces buffered output out, so that a write error shows in the check that follows.
    out.flush();
    if (!out) return kFalse;
  }
  JournalEntry written;
  written.kind = JournalKind::kFileWritten;
  written.what = "profile";
  written.text = path;
  written.details.push_back(Utf16ToUtf8(sectionName));
  // The number of details tells the calls apart: one for a removed section, two for a removed
  // entry, three for a value set.
  if (key) written.details.push_back(Utf16ToUtf8(keyName));
  if (key && value) written.details.push_back(Utf16ToUtf8(value));
  GetJournal().Add(std::move(written));
  return kTrue;
}

}  // namespace host
