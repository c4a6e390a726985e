// The plug-in's persistent streams read from the input: the option store (a 32-bit count, then
// key and value strings) and the object data (a 16-bit version, then one string), each from a
// host memory stream over the whole input.
//
// Invariants: the store never holds a session-only key or an empty key after a read, and what a
// reader took in is written and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzCheck.h"
#include "IPMStream.h"
#include "PMString.h"
#include "WideString.h"
#include "plugin_frame/MTObjectDataPersist.h"
#include "plugin_frame/MTOptions.h"

namespace {

// Writes what object holds and reads it back into again; the read must take in the whole stream.
template <class T>
void WriteAndReadBack(T &object, T &again) {
  host::MemoryStream out;
  object.ReadWrite(&out, kInvalidImpl);
  host::MemoryStream back(out.Bytes());
  again.ReadWrite(&back, kInvalidImpl);
  QV_FUZZ_CHECK(!back.HasFailed());
  QV_FUZZ_CHECK(back.Position() == out.Bytes().size());
}

// The implementations are made without a boss: reading marks nothing changed, and nothing here
// asks the boss for another interface.
void CheckOptions(const std::vector<uint8> &bytes) {
  MTOptions options(nullptr);
  host::MemoryStream in(bytes);
  options.ReadWrite(&in, kInvalidImpl);
  for (int32 i = 0; i < options.Count(); ++i) {
    const PMString key = options.KeyAt(i);
    QV_FUZZ_CHECK(!key.IsEmpty());
    QV_FUZZ_CHECK(!MTOptions::IsSessionOnlyKey(key));
  }

  MTOptions again(nullptr);
  WriteAndReadBack(options, again);
  QV_FUZZ_CHECK(again.Count() == options.Count());
  for (int32 i = 0; i < options.Count(); ++i) {
    QV_FUZZ_CHECK(again.KeyAt(i) == options.KeyAt(i));
    QV_FUZZ_CHECK(again.GetValue(again.KeyAt(i)) == options.GetValue(options.KeyAt(i)));
  }
}

void CheckObjectData(const std::vector<uint8> &bytes) {
  MTObjectDataPersist data(nullptr);
  host::MemoryStream in(bytes);
  data.ReadWrite(&in, kInvalidImpl);
  // A failed read keeps the value the object had: empty.
  if (in.HasFailed()) QV_FUZZ_CHECK(data.Get().GetUTF16().empty());

  MTObjectDataPersist again(nullptr);
  WriteAndReadBack(data, again);
  QV_FUZZ_CHECK(again.Get().GetUTF16() == data.Get().GetUTF16());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::vector<uint8> bytes(data, data + size);
  CheckOptions(bytes);
  CheckObjectData(bytes);
  return 0;
}
