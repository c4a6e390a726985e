// A publish file in an encoding other than UTF-8: the first byte of the input chooses how the
// rest, read as UTF-8 text (a malformed sequence becomes U+FFFD), is written: 0 to 3 UTF-16
// (little-endian, big-endian; with its byte-order mark, then without) after a declaration naming
// UTF-16; 4 UTF-16 with its byte-order mark and no declaration of its own; 5 ISO-8859-1 (characters
// beyond it as "?") after a declaration naming it; 6 the rest's bytes as they are. The file goes
// through DecodePublishFile and is then published through RunPublishingInstance with a publish
// log in the process's temporary folder.
//
// Invariants: the bytes FindMalformedUtf8 finds in the rest are exactly those the host's UTF-8
// reading makes U+FFFD (a U+FFFD written as such aside); a file of choices 0 to 5 decodes to the
// UTF-8 text it was written from, after a
// declaration that names "UTF-8" (choices 0 to 3 and 5); a file that does not decode says why and
// leaves the bytes as they were; and what every run keeps
// (PublishRunChecks.h), among them: no temporary file is left, and a run whose log holds no error
// lists only files that are there and open again as their kind.
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "FuzzFiles.h"
#include "PMString.h"
#include "PublishRunChecks.h"
#include "document_builder/PublishText.h"

namespace {

// The UTF-16 text of UTF-8 bytes, a malformed sequence or half a surrogate pair made U+FFFD.
std::u16string TextOf(const std::string &utf8) {
  std::u16string units = PMString(utf8).GetUTF16();
  for (size_t i = 0; i < units.size(); ++i) {
    const bool high = units[i] >= 0xD800 && units[i] <= 0xDBFF;
    if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) ++i;
    else if (high || (units[i] >= 0xDC00 && units[i] <= 0xDFFF)) units[i] = 0xFFFD;
  }
  return units;
}

std::string Utf8(const std::u16string &text) { return PMString(text).GetUTF8String(); }

// The text's units as bytes in the byte order given.
std::string Utf16(const std::u16string &text, bool bigEndian) {
  std::string bytes;
  for (char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    bytes.push_back(bigEndian ? high : low);
    bytes.push_back(bigEndian ? low : high);
  }
  return bytes;
}

std::string Widened(const std::u16string &units) {
  std::string bytes;
  for (char16_t unit : units) {
    QV_FUZZ_CHECK(unit <= 0xFF);
    bytes.push_back(static_cast<char>(unit));
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  const int choice = data[0] % 7;
  const std::string rest(reinterpret_cast<const char *>(data) + 1, size - 1);
  const std::u16string units16 = TextOf(rest);
  const std::string text = Utf8(units16);
  // The file, and the UTF-8 text the run is to read of it ("" when the choice fixes none).
  std::string file, expected;
  const std::string utf8Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  if (choice <= 4) {
    const bool bigEndian = choice == 1 || choice == 3;
    const bool declared = choice <= 3;
    if (choice <= 1 || choice == 4) file = Utf16(u"\uFEFF", bigEndian);
    const std::u16string written = declared ? u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + units16 : units16;
    file += Utf16(written, bigEndian);
    // A text of its own declaration has its encoding made UTF-8 too: no text is fixed for it.
    if (declared) expected = utf8Declaration + text;
    else if (text.rfind("<?xml", 0) != 0 && !text.empty() && text[0] != '\0') expected = text;
  } else if (choice == 5) {
    std::u16string latin;
    for (char16_t unit : units16) latin.push_back(unit <= 0xFF ? unit : u'?');
    file = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + Widened(latin);
    expected = utf8Declaration + Utf8(latin);
  } else {
    file = rest;
  }

  // The malformed runs cover one byte for each U+FFFD the reading makes, but for those written.
  {
    size_t malformed = 0, written = 0, replaced = 0;
    for (const MalformedUtf8 &run : FindMalformedUtf8(rest, 0, rest.size(), rest.size())) {
      QV_FUZZ_CHECK(run.begin < run.end && run.end <= rest.size() && !run.why.empty());
      malformed += run.end - run.begin;
    }
    for (size_t at = rest.find("\xEF\xBF\xBD"); at != std::string::npos; at = rest.find("\xEF\xBF\xBD", at + 3)) ++written;
    const PMString read(rest);
    for (char16_t unit : read.GetUTF16()) replaced += unit == 0xFFFD ? 1 : 0;
    if (malformed + written != replaced) {
      std::fprintf(stderr, "malformed bytes %zu, U+FFFD written %zu, U+FFFD read %zu\n", malformed, written, replaced);
      QV_FUZZ_CHECK(false);
    }
  }

  std::string decoded = file;
  std::string problem;
  if (DecodePublishFile(&decoded, &problem)) {
    if (!expected.empty() && decoded != expected) {
      std::fprintf(stderr, "decoded text differs from the text it was written from\n");
      QV_FUZZ_CHECK(false);
    }
  } else {
    QV_FUZZ_CHECK(!problem.empty());
    QV_FUZZ_CHECK(decoded == file);
    // The written choices decode (TextOf never gives half a surrogate pair), but for a
    // byte-order mark followed by U+0000, which begins as UTF-32 does.
    QV_FUZZ_CHECK(choice == 6 || (choice == 4 && !text.empty() && text[0] == '\0'));
  }
  qv::fuzz::PublishAndCheck(file);
  return 0;
}
