// An INI file holding the input, read through the host's private-profile calls and the plug-in's
// INI access, then written and read back.
//
// Probes: the configuration's own section and key, and the first section name and the first key
// name that the input itself holds (so that the fuzzer reaches real matches). Each is read with
// buffers of several sizes, each buffer exactly its size so that a write past it is caught.
//
// Invariants: a value comes back cut to size - 1 units and NUL-terminated, as a prefix of the
// whole value, never ending in the first half of a surrogate pair; key names come back as a
// prefix of the whole list, NUL-terminated; a write the host accepts reads back as written.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzFiles.h"
#include "PMString.h"
#include "host/Journal.h"
#include "host/WinApi.h"
#include "plugin_frame/IniFileAccess.h"

namespace {

const uint32 kSizes[] = {1, 2, 3, 4, 5, 8, 33};

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

// Without the blanks and carriage returns around it, as the names are compared.
std::string Trimmed(const std::string &text) {
  const char *blanks = " \t\r";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The text between the first "[" that starts a line and the next "]", and the text before the
// first "=" of a line that follows it; empty when the input has none.
void FirstNames(const std::string &text, std::string *section, std::string *key) {
  size_t line = 0;
  while (line < text.size()) {
    size_t end = text.find('\n', line);
    if (end == std::string::npos) end = text.size();
    const std::string row = text.substr(line, end - line);
    if (section->empty() && !row.empty() && row[0] == '[') {
      const size_t close = row.find(']');
      if (close != std::string::npos) *section = Trimmed(row.substr(1, close - 1));
    } else if (!section->empty() && key->empty()) {
      const size_t equals = row.find('=');
      if (equals != std::string::npos) *key = Trimmed(row.substr(0, equals));
    }
    line = end + 1;
  }
}

std::u16string Read(const std::u16string &section, const std::u16string *key, const std::u16string &file,
                    uint32 size, uint32 *count) {
  std::vector<char16_t> buffer(size, u'\x7777');
  *count = host::GetPrivateProfileStringW(section.c_str(), key ? key->c_str() : nullptr, u"default",
                                          buffer.data(), size, file.c_str());
  QV_FUZZ_CHECK(*count < size);
  QV_FUZZ_CHECK(buffer[*count] == u'\0');
  return std::u16string(buffer.data(), *count);
}

void CheckProbe(const std::u16string &section, const std::u16string *key, const std::u16string &file,
                size_t inputSize) {
  // Large enough for every value and every list of names the file can hold.
  const uint32 whole = static_cast<uint32>(2 * inputSize + 64);
  uint32 wholeCount = 0;
  const std::u16string all = Read(section, key, file, whole, &wholeCount);
  QV_FUZZ_CHECK(wholeCount + 2 < whole);
  if (!key) QV_FUZZ_CHECK(all.empty() || all.back() == u'\0' || all == u"default");
  for (uint32 size : kSizes) {
    uint32 count = 0;
    const std::u16string part = Read(section, key, file, size, &count);
    QV_FUZZ_CHECK(all.compare(0, part.size(), part) == 0);
    if (key) {
      if (all.size() <= size - 1) QV_FUZZ_CHECK(part == all);
      else QV_FUZZ_CHECK(count + 1 >= size - 1);  // cut at size - 1, or one less before a pair
      if (count > 0) QV_FUZZ_CHECK(part == all || !IsHighSurrogate(part.back()));
    } else if (all.size() + 1 <= size) {
      QV_FUZZ_CHECK(part == all);
    }
  }
}

// A write through the host is either refused or reads back as written.
void CheckWrite(const std::u16string &section, const std::u16string &key, const std::u16string &file) {
  const std::u16string value = u"probe value";
  if (!host::WritePrivateProfileStringW(section.c_str(), key.c_str(), value.c_str(), file.c_str())) return;
  uint32 count = 0;
  const std::u16string back = Read(section, &key, file, 64, &count);
  QV_FUZZ_CHECK(back == value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string path = qv::fuzz::WriteFile("config.ini", data, size);
  const std::u16string file = PMString(path).GetUTF16();
  const std::string text(reinterpret_cast<const char *>(data), size);
  std::string sectionBytes, keyBytes;
  FirstNames(text, &sectionBytes, &keyBytes);
  const std::u16string ownSection = u"IDFolionet", ownKey = u"CAFile";
  const std::u16string section = PMString(sectionBytes).GetUTF16(), key = PMString(keyBytes).GetUTF16();

  CheckProbe(ownSection, &ownKey, file, size);
  CheckProbe(ownSection, nullptr, file, size);
  CheckProbe(section, &key, file, size);
  CheckProbe(section, nullptr, file, size);

  // The plug-in's access object over the same file.
  IniFileAccess access;
  if (access.SetFile(PMString(path))) {
    (void)access.Read(PMString("IDFolionet"), PMString("CAFile"));
    (void)access.Read(PMString("IDFolionet"), PMString());
    const PMString value = access.Read(PMString(section), PMString(key));
    QV_FUZZ_CHECK(value.GetUTF16().size() < IniFileAccess::kBufferSize);
    (void)access.Read(PMString(section), PMString());
  }

  CheckWrite(ownSection, u"FuzzProbe", file);
  CheckWrite(section, key, file);
  // The journal records every write: keep it from growing over the run.
  host::GetJournal().Clear();
  return 0;
}
