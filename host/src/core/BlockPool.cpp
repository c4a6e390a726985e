// Pools of small blocks (host/BlockPool.h).
#include "host/BlockPool.h"

#include <mutex>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define HOST_POOL_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HOST_POOL_CHECKED 1
#endif
#endif
#ifdef HOST_POOL_CHECKED
#include <sanitizer/asan_interface.h>
#define HOST_POOL_HIDE(at, size) ASAN_POISON_MEMORY_REGION((at), (size))
#define HOST_POOL_SHOW(at, size) ASAN_UNPOISON_MEMORY_REGION((at), (size))
#else
#define HOST_POOL_HIDE(at, size) ((void)(at), (void)(size))
#define HOST_POOL_SHOW(at, size) ((void)(at), (void)(size))
#endif

namespace host {

namespace {
#ifdef HOST_POOL_CHECKED
constexpr size_t kGuard = BlockPool::kGranule;  // unaddressable bytes after every block
#else
constexpr size_t kGuard = 0;
#endif
constexpr size_t kChunkHeader = BlockPool::kGranule;  // the link to the chunk before

// A chunk is carved from its start to its end, so all its pages are written soon: they are made
// present in one call rather than faulted in one at a time at their first write. Where the system
// cannot, the pages come at their first write as before.
void MakePresent([[maybe_unused]] char* chunk, [[maybe_unused]] size_t size) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
  static const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  if (page == 0 || page == static_cast<uintptr_t>(-1)) return;
  const uintptr_t first = (reinterpret_cast<uintptr_t>(chunk) + page - 1) / page * page;
  const uintptr_t end = (reinterpret_cast<uintptr_t>(chunk) + size) / page * page;
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#endif
}

// The chunks of closed pools, kept for the pools opened after them: a document closed and the next
// one made take the same memory, whose pages are present already, rather than giving it to the
// heap and having it made present again. At most kSpareChunks wait; the most recent is taken
// first. Under the address sanitizer a waiting chunk is unaddressable whole, so that a pointer
// into a closed pool is still reported.
constexpr size_t kSpareChunks = 64;
struct SpareChunks {
  std::mutex lock;
  void* chunks[kSpareChunks] = {};
  size_t count = 0;
};
// Constant-initialized and never destroyed: a pool may close during the program's exit, and the
// chunks that wait are reachable from here until then.
SpareChunks gSpares;

void* TakeSpareChunk() {
  std::lock_guard<std::mutex> hold(gSpares.lock);
  if (gSpares.count == 0) return nullptr;
  void* chunk = gSpares.chunks[--gSpares.count];
  gSpares.chunks[gSpares.count] = nullptr;
  return chunk;
}

bool KeepSpareChunk(void* chunk) {
  std::lock_guard<std::mutex> hold(gSpares.lock);
  if (gSpares.count == kSpareChunks) return false;
  gSpares.chunks[gSpares.count++] = chunk;
  return true;
}
}  // namespace

size_t BlockPool::SpareChunkCount() {
  std::lock_guard<std::mutex> hold(gSpares.lock);
  return gSpares.count;
}

void BlockPool::ReleaseSpareChunks() {
  while (void* chunk = TakeSpareChunk()) {
    HOST_POOL_SHOW(chunk, kChunk);
    ::operator delete(chunk);
  }
}

BlockPool* BlockPool::Open() { return new BlockPool(); }

BlockPool::~BlockPool() {
  for (void* chunk = fLastChunk; chunk;) {
    void* before = *static_cast<void**>(chunk);
    HOST_POOL_HIDE(chunk, kChunk);
    if (!KeepSpareChunk(chunk)) {
      HOST_POOL_SHOW(chunk, kChunk);
      ::operator delete(chunk);
    }
    chunk = before;
  }
}

void BlockPool::Close() {
  fClosed = true;
  if (fOut == 0) delete this;
}

void* BlockPool::Carve(size_t bytes) {
  if (static_cast<size_t>(fEnd - fNext) < bytes) {
    char* chunk = static_cast<char*>(TakeSpareChunk());
    if (chunk) {
      HOST_POOL_SHOW(chunk, kChunkHeader);
    } else {
      chunk = static_cast<char*>(::operator new(kChunk));
      MakePresent(chunk, kChunk);
    }
    *reinterpret_cast<void**>(chunk) = fLastChunk;
    fLastChunk = chunk;
    ++fChunkCount;
    fNext = chunk + kChunkHeader;
    fEnd = chunk + kChunk / kGranule * kGranule;
    HOST_POOL_HIDE(fNext, static_cast<size_t>(fEnd - fNext));
  }
  void* block = fNext;
  fNext += bytes;
  return block;
}

void* BlockPool::Take(size_t size) {
  const size_t sizeClass = ClassOf(size == 0 ? 1 : size);
  const size_t bytes = sizeClass * kGranule;
  void* block;
  if (bytes > kLargest) {
    block = ::operator new(bytes);
  } else if (FreeBlock* free = fFree[sizeClass]) {
    HOST_POOL_SHOW(free, sizeof(FreeBlock));
    fFree[sizeClass] = free->next;
    block = free;
  } else {
    block = Carve(bytes + kGuard);
  }
  HOST_POOL_SHOW(block, bytes);
  ++fOut;
  return block;
}

void BlockPool::Give(void* block, size_t size) {
  if (!block) return;
  const size_t sizeClass = ClassOf(size == 0 ? 1 : size);
  const size_t bytes = sizeClass * kGranule;
  if (bytes > kLargest) {
    ::operator delete(block);
  } else {
    FreeBlock* free = static_cast<FreeBlock*>(block);
    free->next = fFree[sizeClass];
    fFree[sizeClass] = free;
    HOST_POOL_HIDE(block, bytes);
  }
  if (--fOut == 0 && fClosed) delete this;
}

}  // namespace host
