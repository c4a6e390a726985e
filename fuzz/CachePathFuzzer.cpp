// The checks that stand between text from the server and a path or URL of the download cache:
// IsSafePathComponent, NormalizeCacheId and PrepareUrl, on the input as UTF-8 text.
//
// Invariants: a component accepted as safe is not empty, "." or "..", and holds no "/", "\", ":",
// NUL or other control character; a cache id holds no brace and normalising it again changes
// nothing; a prepared URL holds no blank and starts and ends with no white space.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "PMString.h"
#include "service_client/Downloads.h"

namespace {

bool IsWhiteSpace(char16_t unit) {
  return unit == u' ' || unit == u'\t' || unit == u'\n' || unit == u'\v' || unit == u'\f' || unit == u'\r' ||
         unit == u'\u00A0';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const PMString text(std::string(reinterpret_cast<const char *>(data), size));
  const std::u16string &units = text.GetUTF16();

  if (downloads::IsSafePathComponent(text)) {
    QV_FUZZ_CHECK(!units.empty() && units != u"." && units != u"..");
    for (char16_t unit : units) {
      QV_FUZZ_CHECK(unit != u'/' && unit != u'\\' && unit != u':');
      QV_FUZZ_CHECK(unit >= 0x20 && unit != 0x7F);
    }
  }

  const PMString id = downloads::NormalizeCacheId(text);
  for (char16_t unit : id.GetUTF16()) QV_FUZZ_CHECK(unit != u'{' && unit != u'}');
  QV_FUZZ_CHECK(downloads::NormalizeCacheId(id) == id);

  const std::u16string url = downloads::PrepareUrl(text).GetUTF16();
  for (char16_t unit : url) QV_FUZZ_CHECK(unit != u' ');
  if (!url.empty()) QV_FUZZ_CHECK(!IsWhiteSpace(url.front()) && !IsWhiteSpace(url.back()));
  return 0;
}
