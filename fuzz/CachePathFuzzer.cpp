// The checks that stand between text from the server and a path or URL of the download cache:
// IsSafePathComponent, NormalizeCacheId, PrepareUrl and the place of a file an XML names
// (ReferencedFilePlace), on the input as UTF-8 text; and the image kinds of a downloaded file's
// first bytes and of its name (KindOfImageBytes, ClaimedImageKind).
//
// Invariants: a component accepted as safe is not empty, "." or "..", and holds no "/", "\", ":",
// NUL or other control character; a cache id holds no brace and normalising it again changes
// nothing; a prepared URL holds no blank and starts and ends with no white space; an image kind is
// one of the five known ones or none, the bytes' kind only when they start with its signature, and
// a name claims a kind only after a dot; a place is "" or safe components joined by "/" (never
// rooted, never climbing), the name itself with "/" for "\" when it has more than one, and its last
// component is the name's file name.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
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

  static const std::string kKinds[] = {"", "jpg", "png", "gif", "tif", "bmp"};
  const std::string bytesKind = downloads::KindOfImageBytes(data, size);
  QV_FUZZ_CHECK(std::find(std::begin(kKinds), std::end(kKinds), bytesKind) != std::end(kKinds));
  if (bytesKind == "jpg") QV_FUZZ_CHECK(size >= 3 && data[0] == 0xFF && data[1] == 0xD8);
  if (bytesKind == "png") QV_FUZZ_CHECK(size >= 8 && data[0] == 0x89 && data[1] == 'P');
  const std::string claimed = downloads::ClaimedImageKind(text);
  QV_FUZZ_CHECK(std::find(std::begin(kKinds), std::end(kKinds), claimed) != std::end(kKinds));
  if (!claimed.empty()) QV_FUZZ_CHECK(units.find(u'.') != std::u16string::npos);

  const std::u16string place = downloads::ReferencedFilePlace(text).GetUTF16();
  if (!place.empty()) {
    std::size_t levels = 0;
    for (std::size_t begin = 0;; ++levels) {
      const std::size_t end = place.find(u'/', begin);
      QV_FUZZ_CHECK(downloads::IsSafePathComponent(PMString(place.substr(begin, end - begin))));
      if (end == std::u16string::npos) break;
      begin = end + 1;
    }
    std::u16string slashed = units;
    std::replace(slashed.begin(), slashed.end(), u'\\', u'/');
    if (levels > 0) QV_FUZZ_CHECK(place == slashed && !downloads::IsPathOfAMachine(text));
    QV_FUZZ_CHECK(slashed.size() >= place.size() &&
                  slashed.compare(slashed.size() - place.size(), place.size(), place) == 0);
  }

  const std::u16string url = downloads::PrepareUrl(text).GetUTF16();
  for (char16_t unit : url) QV_FUZZ_CHECK(unit != u' ');
  if (!url.empty()) QV_FUZZ_CHECK(!IsWhiteSpace(url.front()) && !IsWhiteSpace(url.back()));
  return 0;
}
