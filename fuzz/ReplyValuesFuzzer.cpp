// A server reply of values joined by a separator, as the item-properties editor reads a field
// reply: SplitReplyValues on the input as UTF-8 text, after one byte that picks the separator.
//
// Invariants: an empty reply gives no value; any other gives one more value than the separators it
// holds, no value holds the separator, the values joined by it are the reply again, and every value
// is marked not translatable.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "K2Vector.h"
#include "PMString.h"
#include "document_helpers/StringHelpers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0) return 0;
  static const char *const kSeparators[] = {"|", ";", "#"};
  const PMString separator(kSeparators[data[0] % 3]);
  const PMString reply(std::string(reinterpret_cast<const char *>(data + 1), size - 1));
  const char16_t unit = separator.GetUTF16()[0];

  const K2Vector<PMString> values = SplitReplyValues(reply, separator);
  if (reply.IsEmpty()) {
    QV_FUZZ_CHECK(values.empty());
    return 0;
  }
  size_t separators = 0;
  for (char16_t c : reply.GetUTF16()) separators += c == unit;
  QV_FUZZ_CHECK(values.size() == separators + 1);
  std::u16string joined;
  for (size_t i = 0; i < values.size(); ++i) {
    const std::u16string &value = values[i].GetUTF16();
    QV_FUZZ_CHECK(value.find(unit) == std::u16string::npos);
    QV_FUZZ_CHECK(!values[i].IsTranslatable());
    if (i > 0) joined.push_back(unit);
    joined += value;
  }
  QV_FUZZ_CHECK(joined == reply.GetUTF16());
  return 0;
}
