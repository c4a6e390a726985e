#include "plugin_frame/OptionKeys.h"
#include "plugin_frame/MTOptions.h"

#include "IPMStream.h"
#include "plugin_frame/ImplementationGlue.h"

namespace {
// The log-in password is never kept: whatever is set under this key, the store holds the empty
// text, so that no secret reaches the workspace.
const PMString kPasswordKey(kPasswordOptionKey);
// Session cookies live only as long as the session.
const PMString kCookiesKey(kCookiesCollectionOptionKey);
}  // namespace

MTOptions::MTOptions(IPMUnknown* boss) : CPMUnknown<IMTOptions>(boss) {}

void MTOptions::SetValue(const PMString& key, const PMString& value) {
  if (key.IsEmpty()) return;
  PreDirty(kInvalidImpl, kTrue);
  fPairs[key] = (key == kPasswordKey) ? PMString() : value;
}

PMString MTOptions::GetValue(const PMString& key) const {
  auto it = fPairs.find(key);
  return it == fPairs.end() ? PMString() : it->second;
}

PMString MTOptions::KeyAt(int32 index) const {
  if (fPairs.empty()) return PMString();
  if (index < 0 || index >= Count()) return fPairs.begin()->first;
  auto it = fPairs.begin();
  std::advance(it, index);
  return it->first;
}

int32 MTOptions::Count() const { return static_cast<int32>(fPairs.size()); }

bool MTOptions::IsSessionOnlyKey(const PMString& key) { return key == kPasswordKey || key == kCookiesKey; }

void MTOptions::ReadWrite(IPMStream* stream, ImplementationID /*implementation*/) {
  if (!stream) return;
  if (stream->IsReading()) {
    int32 count = 0;
    stream->XferInt32(count);
    // A count that is negative or larger than the stream holds ends the read at the first
    // failed transfer; nothing is allocated ahead of the data.
    for (int32 i = 0; i < count && !stream->HasFailed(); ++i) {
      PMString key;
      PMString value;
      stream->XferPMString(key);
      stream->XferPMString(value);
      if (stream->HasFailed()) break;
      if (key.IsEmpty() || IsSessionOnlyKey(key)) continue;
      fPairs[key] = value;
    }
    return;
  }
  int32 count = 0;
  for (const auto& pair : fPairs)
    if (!IsSessionOnlyKey(pair.first)) ++count;
  stream->XferInt32(count);
  for (const auto& pair : fPairs) {
    if (IsSessionOnlyKey(pair.first)) continue;
    PMString key = pair.first;
    PMString value = pair.second;
    stream->XferPMString(key);
    stream->XferPMString(value);
  }
}

DEFINE_PERSISTENT_IMPLEMENTATION_GLUE(MTOptions)
