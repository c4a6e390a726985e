// GUIDs, the default browser, the module's own file name and memory made present.
#include <dlfcn.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "host/WinApi.h"

namespace host {
namespace {

GuidSource& Source() {
  static GuidSource source;
  return source;
}

std::vector<OpenedDocument>& Opened() {
  static std::vector<OpenedDocument> opened;
  return opened;
}

GUID RandomGuid() {
  static std::mt19937_64 generator{std::random_device{}()};
  const uint64 high = generator();
  const uint64 low = generator();
  GUID guid;
  guid.Data1 = static_cast<uint32>(high >> 32);
  guid.Data2 = static_cast<uint16>(high >> 16);
  guid.Data3 = static_cast<uint16>((high & 0x0FFF) | 0x4000);  // version 4: random
  for (int i = 0; i < 8; ++i) guid.Data4[i] = static_cast<uint8>(low >> (8 * (7 - i)));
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
  GUID made;
  if (!Source()(made)) return kCreationFailed;
  *guid = made;
  return 0;
}

PMString GuidToString(const GUID& g) {
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(g.Data1), static_cast<unsigned>(g.Data2),
                static_cast<unsigned>(g.Data3), g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3],
                g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return PMString(text, kFalse);
}

void SetGuidSource(GuidSource source) { Source() = std::move(source); }

bool16 ShellExecuteW(const PMString& verb, const PMString& target, int32 showCommand) {
  if (target.IsEmpty()) return kFalse;
  Opened().push_back(OpenedDocument{verb, target, showCommand});
  return kTrue;
}

const std::vector<OpenedDocument>& OpenedDocuments() { return Opened(); }

void ClearOpenedDocuments() { Opened().clear(); }

PMString GetModuleFileName(const void* addressInModule) {
  Dl_info info{};
  if (!addressInModule || dladdr(addressInModule, &info) == 0 || !info.dli_fname) {
    return PMString();
  }
  std::error_code error;
  const std::filesystem::path path = std::filesystem::absolute(info.dli_fname, error);
  return PMString(error ? std::string(info.dli_fname) : path.lexically_normal().string());
}

void MakePresent([[maybe_unused]] void* data, [[maybe_unused]] size_t size) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
  static const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  if (page == 0 || page == static_cast<uintptr_t>(-1)) return;
  const uintptr_t start = reinterpret_cast<uintptr_t>(data);
  const uintptr_t first = (start + page - 1) / page * page;
  const uintptr_t end = (start + size) / page * page;
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#endif
}

namespace {

// Marks the whole huge pages inside [data, data + size) to be backed by huge pages, where the
// system gives them on request.
void AskForHugePages([[maybe_unused]] void* data, [[maybe_unused]] size_t size) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
  const uintptr_t start = reinterpret_cast<uintptr_t>(data);
  const uintptr_t first = (start + kHugePage - 1) / kHugePage * kHugePage;
  const uintptr_t end = (start + size) / kHugePage * kHugePage;
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#endif
}

// Takes about `size` bytes of the heap's room (at most kHeapRoomKept) in blocks, asks for huge
// pages for each and, when `present`, makes it present, then gives the blocks back. The blocks are
// below the size the heap hands to a mapping of its own (the session sets it; a block of that size
// with its header would be mapped, and unmapped when given back): they come from the heap's free
// room, and given back they join it again. Each block taken writes the mark of the room after it
// into a page of its own, so the blocks are as large as may be.
void TakeHeapRoom(size_t size, bool present) {
  constexpr size_t kMostBytes = kHeapBlockMost - 4096;
  size_t left = std::min(size, kHeapRoomKept);
  std::vector<void*> blocks;
  while (left > 0) {
    const size_t bytes = std::min(left, kMostBytes);
    void* block = std::malloc(bytes);
    if (!block) break;
    AskForHugePages(block, bytes);
    if (present) MakePresent(block, bytes);
    blocks.push_back(block);
    left -= bytes;
  }
  // Given back last first, so that each joins the free room next to it.
  for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) std::free(*it);
}

}  // namespace

void MakeHeapRoomPresent(size_t size) { TakeHeapRoom(size, true); }

void AskHeapRoomInHugePages(size_t size) { TakeHeapRoom(size, false); }

}  // namespace host
