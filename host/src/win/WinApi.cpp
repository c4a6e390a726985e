// GUIDs, the default browser and the module's own file name.
#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <utility>

#include "host/StandInPlatform.h"
#include "host/WinApi.h"

namespace host {
namespace {

// An empty source stands for random GUIDs in CoCreateGuid.
GuidSource& Source() {
  static GuidSource source;
  return source;
}

std::vector<OpenedDocument>& Opened() {
  static std::vector<OpenedDocument> opened;
  return opened;
}

GUID RandomGuid() {
  // Seeded once, on the first call; later calls continue the same sequence.
  static std::mt19937_64 generator{std::random_device{}()};
  const uint64 high = generator();
  const uint64 low = generator();
  GUID guid;
  guid.Data1 = static_cast<uint32>(high >> 32);
  guid.Data2 = static_cast<uint16>(high >> 16);
  // Keeps the low 12 bits under the version digit: 0xABCD becomes 0x4BCD.
  guid.Data3 = static_cast<uint16>((high & 0x0FFF) | 0x4000);  // version 4: random
  for (int i = 0; i < 8; ++i) guid.Data4[i] = static_cast<uint8>(low >> (8 * (7 - i)));
  // Replaces the top two bits only: 0xFF becomes 0xBF.
  guid.Data4[0] = static_cast<uint8>((guid.Data4[0] & 0x3F) | 0x80);  // the standard variant
  return guid;
}

}  // namespace

int32 CoCreateGuid(GUID* guid) {
  constexpr int32 kCreationFailed = static_cast<int32>(0x80004005);
  if (!guid) return kCreationFailed;
  if (!Source()) {
    *guid = RandomGuid();
    return 0;
  }
  // The source fills a local GUID, so the caller's stays untouched when the source reports
  // failure.
  GUID made;
  if (!Source()(made)) return kCreationFailed;
  *guid = made;
  return 0;
}

PMString GuidToString(const GUID& g) {
  // The text takes 38 characters and a NUL, which fits.
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(g.Data1), static_cast<unsigned>(g.Data2),
                static_cast<unsigned>(g.Data3), g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3],
                g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return PMString(text, kFalse);
}

void SetGuidSource(GuidSource source) { Source() = std::move(source); }

// Only records the request and launches nothing; a target that is not empty counts as opened.
bool16 ShellExecuteW(const PMString& verb, const PMString& target, int32 showCommand) {
  if (target.IsEmpty()) return kFalse;
  Opened().push_back(OpenedDocument{verb, target, showCommand});
  return kTrue;
}

// Refers to the live list, so later calls to ShellExecuteW or ClearOpenedDocuments show through
// it.
const std::vector<OpenedDocument>& OpenedDocuments() { return Opened(); }

void ClearOpenedDocuments() { Opened().clear(); }

// Finds the loaded module that contains the address; a null address or one in no module gives an
// empty string.
PMString GetModuleFileName(const void* addressInModule) {
  Dl_info info{};
  if (!addressInModule || dladdr(addressInModule, &info) == 0 || !info.dli_fname) {
    return PMString();
  }
  std::error_code error;
  const std::filesystem::path path = std::filesystem::absolute(info.dli_fname, error);
  // Falls back to the loader's own name if no absolute path can be made.
  return PMString(error ? std::string(info.dli_fname) : path.lexically_normal().string());
}

}  // namespace host
