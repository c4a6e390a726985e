// A publish file in an encoding other than UTF-8: the first byte of the input chooses how the
// rest, read as UTF-8 text (a malformed sequence becomes U+FFFD), is written: 0 to 3 UTF-16
// (little-endian, big-endian; with its byte-order mark, then without) after a declaration naming
// UTF-16; 4 UTF-16 with its byte-order mark and no declaration of its own; 5 ISO-8859-1 (characters
// beyond it as "?") after a declaration naming it; 6 the rest's bytes as they are. The file goes
// through DecodePublishFile and is then published through RunPublishingInstance with a publish
// log in the process's temporary folder.
//
// Invariants: a file of choices 0 to 5 decodes to the UTF-8 text it was written from, after a
// declaration that names "UTF-8" (choices 0 to 3 and 5); a decoded text holds one byte per unit;
// a file that does not decode says why and leaves the units as they were; and what every run keeps
// (PublishRunChecks.h), among them: no temporary file is left, and a run whose log holds no error
// lists only files that are there and open again as their kind.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "FuzzFiles.h"
#include "PMString.h"
#include "PublishRunChecks.h"
#include "document_builder/PublishText.h"
#include "host/FileRoot.h"
#include "host/Session.h"

namespace {

// The code points of UTF-8 text; a malformed sequence gives U+FFFD.
std::u32string CodePoints(const std::string &utf8) {
  const std::u16string units = PMString(utf8).GetUTF16();
  std::u32string points;
  for (size_t i = 0; i < units.size(); ++i) {
    char32_t c = units[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
      c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
    else if (c >= 0xD800 && c <= 0xDFFF)
      c = 0xFFFD;
    points.push_back(c);
  }
  return points;
}

void AppendUtf8(std::string *out, char32_t c) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (c >> 18)));
    out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

void AppendUtf16(std::string *out, char32_t c, bool bigEndian) {
  const auto unit = [&](char32_t u) {
    const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
    out->push_back(bigEndian ? high : low);
    out->push_back(bigEndian ? low : high);
  };
  if (c >= 0x10000) {
    unit(0xD800 + ((c - 0x10000) >> 10));
    unit(0xDC00 + ((c - 0x10000) & 0x3FF));
  } else {
    unit(c);
  }
}

std::string Widened(const std::u16string &units) {
  std::string bytes;
  for (char16_t unit : units) {
    QV_FUZZ_CHECK(unit <= 0xFF);
    bytes.push_back(static_cast<char>(unit));
  }
  return bytes;
}

std::u16string UnitsOf(const std::string &bytes) {
  std::u16string units;
  for (char c : bytes) units.push_back(static_cast<unsigned char>(c));
  return units;
}

}  // namespace

// A PDF export draws text through cairo, whose font lookups fill fontconfig's process-wide caches
// (given back when the process ends); only memory that fontconfig itself allocated is left out of
// the leak check.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  host::SetFileRoot(PMString(qv::fuzz::TemporaryFolder()));
  host::StartSession();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  const int choice = data[0] % 7;
  const std::string rest(reinterpret_cast<const char *>(data) + 1, size - 1);
  const std::u32string points = CodePoints(rest);
  std::string text;
  for (char32_t c : points) AppendUtf8(&text, c);
  // The file, and the UTF-8 text the run is to read of it ("" when the choice fixes none).
  std::string file, expected;
  const std::string utf8Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  if (choice <= 4) {
    const bool bigEndian = choice == 1 || choice == 3;
    const bool declared = choice <= 3;
    if (choice <= 1 || choice == 4) AppendUtf16(&file, 0xFEFF, bigEndian);
    const std::string written = declared ? "<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + text : text;
    for (char32_t c : CodePoints(written)) AppendUtf16(&file, c, bigEndian);
    // A text of its own declaration has its encoding made UTF-8 too: no text is fixed for it.
    if (declared) expected = utf8Declaration + text;
    else if (text.rfind("<?xml", 0) != 0 && !text.empty() && text[0] != '\0') expected = text;
  } else if (choice == 5) {
    file = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";
    expected = utf8Declaration;
    for (char32_t c : points) {
      const char32_t kept = c <= 0xFF ? c : U'?';
      file.push_back(static_cast<char>(kept));
      AppendUtf8(&expected, kept);
    }
  } else {
    file = rest;
  }

  std::u16string units = UnitsOf(file);
  std::string problem;
  if (DecodePublishFile(&units, &problem)) {
    const std::string result = Widened(units);
    if (!expected.empty() && result != expected) {
      std::fprintf(stderr, "decoded text differs from the text it was written from\n");
      QV_FUZZ_CHECK(false);
    }
  } else {
    QV_FUZZ_CHECK(!problem.empty());
    QV_FUZZ_CHECK(units == UnitsOf(file));
    // The written choices decode (CodePoints never gives half a surrogate pair), but for a
    // byte-order mark followed by U+0000, which begins as UTF-32 does.
    QV_FUZZ_CHECK(choice == 6 || (choice == 4 && !text.empty() && text[0] == '\0'));
  }
  qv::fuzz::PublishAndCheck(file);
  return 0;
}
