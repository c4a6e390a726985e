// Pools of small blocks (host/BlockPool.h).
#include "host/BlockPool.h"

#include "host/WinApi.h"

#include <mutex>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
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

// The chunks of all pools come from regions of kRegion bytes, aligned to their size, each cut
// into kChunksPerRegion slots of which a chunk takes the start: the system is asked for a huge page
// for each region, so the objects of a large document sit in few pages of the address translation
// rather than in thousands of small ones. A region is mapped anonymous where the system can, else
// (and under the address sanitizer, which then reports a use of a region given back as a use
// after free) it comes from operator new and its chunks are made present when handed out.
//
// A chunk given back waits as a spare for the next pools, as long as fewer than kSpareChunks wait
// (the most recent is taken first): a document closed and the next one made take the same memory.
// Other chunks given back become unused room of their region, handed out after the spares, before
// a new region is made. A region with no chunk in use goes back to the system, unless fewer than
// kFreeRegionsKept such regions are kept already: a large document closed does not keep its memory.
// Under the address sanitizer a chunk that waits or is room is unaddressable whole, so that a
// pointer into a closed pool is still reported.
constexpr size_t kSpareChunks = 64;
constexpr size_t kSlot = BlockPool::kRegion / BlockPool::kChunksPerRegion;
static_assert(kSlot == 64 * 1024 && BlockPool::kChunksPerRegion <= 32, "slots are marked in 32 bits");
static_assert(BlockPool::kChunk <= kSlot, "a chunk fits its slot");

// The bookkeeping of a region, in the bytes after the chunk of its last slot: found from any of its
// chunks by their address.
struct Region {
  Region* before;  // in the list of regions with room
  Region* after;
  uint32_t room;   // the slots not handed out and not waiting as spares
  uint32_t inUse;  // the chunks pools hold
  bool mapped;     // mapped anonymous, else from operator new
  bool listed;     // in the list of regions with room
};
constexpr size_t kRegionHeaderAt = BlockPool::kRegion - (kSlot - BlockPool::kChunk);
static_assert(sizeof(Region) <= kSlot - BlockPool::kChunk, "the bookkeeping fits after the last chunk");
constexpr uint32_t kAllSlots = static_cast<uint32_t>((uint64_t{1} << BlockPool::kChunksPerRegion) - 1);

char* BaseOf(Region* region) { return reinterpret_cast<char*>(region) - kRegionHeaderAt; }
Region* RegionOf(void* chunk) {
  const uintptr_t base = reinterpret_cast<uintptr_t>(chunk) & ~uintptr_t(BlockPool::kRegion - 1);
  return reinterpret_cast<Region*>(base + kRegionHeaderAt);
}
uint32_t SlotOf(void* chunk) {
  return static_cast<uint32_t>(1) << ((reinterpret_cast<uintptr_t>(chunk) & (BlockPool::kRegion - 1)) / kSlot);
}

// Constant-initialized and never destroyed: a pool may close during the program's exit, and the
// regions are reachable from here until then.
struct ChunkSource {
  std::mutex lock;
  void* spares[kSpareChunks] = {};
  size_t spareCount = 0;
  Region* firstWithRoom = nullptr;
  Region* lastWithRoom = nullptr;
  size_t regions = 0;
  size_t freeRegions = 0;  // regions with no chunk in use

  void List(Region* region) {
    if (region->listed) return;
    region->before = lastWithRoom;
    region->after = nullptr;
    (lastWithRoom ? lastWithRoom->after : firstWithRoom) = region;
    lastWithRoom = region;
    region->listed = true;
  }
  void Unlist(Region* region) {
    if (!region->listed) return;
    (region->before ? region->before->after : firstWithRoom) = region->after;
    (region->after ? region->after->before : lastWithRoom) = region->before;
    region->listed = false;
  }
  void Hold(Region* region) {
    if (region->inUse++ == 0) --freeRegions;
  }
  // A chunk of the region's room.
  char* FromRoom(Region* region) {
    const uint32_t slot = region->room & (~region->room + 1);  // the lowest
    region->room &= ~slot;
    if (region->room == 0) Unlist(region);
    Hold(region);
    return BaseOf(region) + static_cast<size_t>(__builtin_ctz(slot)) * kSlot;
  }
  // The region, with no chunk in use, leaves the source; it is linked to gone through after.
  void Drop(Region* region, Region*& gone) {
    Unlist(region);
    size_t kept = 0;
    for (size_t i = 0; i < spareCount; ++i)
      if (RegionOf(spares[i]) != region) spares[kept++] = spares[i];
    for (size_t i = kept; i < spareCount; ++i) spares[i] = nullptr;
    spareCount = kept;
    --regions;
    --freeRegions;
    region->after = gone;
    gone = region;
  }
};
ChunkSource gSource;

Region* MakeRegion() {
  char* base = nullptr;
  bool mapped = false;
#if defined(__linux__) && !defined(HOST_POOL_CHECKED)
  // Twice the size, of which the aligned region in the middle stays.
  void* at = mmap(nullptr, 2 * BlockPool::kRegion, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (at != MAP_FAILED) {
    const uintptr_t start = reinterpret_cast<uintptr_t>(at);
    const uintptr_t aligned = (start + BlockPool::kRegion - 1) & ~uintptr_t(BlockPool::kRegion - 1);
    const uintptr_t end = start + 2 * BlockPool::kRegion;
    if (aligned > start) munmap(at, aligned - start);
    if (end > aligned + BlockPool::kRegion)
      munmap(reinterpret_cast<void*>(aligned + BlockPool::kRegion), end - aligned - BlockPool::kRegion);
    base = reinterpret_cast<char*>(aligned);
    mapped = true;
#ifdef MADV_HUGEPAGE
    madvise(base, BlockPool::kRegion, MADV_HUGEPAGE);  // where refused, pages come one at a time
#endif
  }
#endif
  if (!base) base = static_cast<char*>(::operator new(BlockPool::kRegion, std::align_val_t(BlockPool::kRegion)));
  Region* region = new (base + kRegionHeaderAt) Region{nullptr, nullptr, kAllSlots, 0, mapped, false};
  HOST_POOL_HIDE(base, kRegionHeaderAt);
  return region;
}

void FreeRegions(Region* gone) {
  while (gone) {
    Region* region = gone;
    gone = region->after;
    char* base = BaseOf(region);
#if defined(__linux__) && !defined(HOST_POOL_CHECKED)
    if (region->mapped) {
      munmap(base, BlockPool::kRegion);
      continue;
    }
#endif
    HOST_POOL_SHOW(base, BlockPool::kRegion);
    ::operator delete(base, std::align_val_t(BlockPool::kRegion));
  }
}

// A chunk for a pool: its first kChunkHeader bytes are addressable, the rest is the pool's to mark.
char* TakeChunk() {
  char* chunk = nullptr;
  Region* region = nullptr;
  {
    std::lock_guard<std::mutex> hold(gSource.lock);
    if (gSource.spareCount > 0) {
      chunk = static_cast<char*>(gSource.spares[--gSource.spareCount]);
      gSource.spares[gSource.spareCount] = nullptr;
      gSource.Hold(RegionOf(chunk));
      HOST_POOL_SHOW(chunk, kChunkHeader);
      return chunk;
    }
    if (gSource.firstWithRoom) {
      region = gSource.firstWithRoom;
      chunk = gSource.FromRoom(region);
    }
  }
  if (!chunk) {
    region = MakeRegion();
    std::lock_guard<std::mutex> hold(gSource.lock);
    ++gSource.regions;
    ++gSource.freeRegions;
    chunk = gSource.FromRoom(region);
    if (region->room) gSource.List(region);
  }
  HOST_POOL_SHOW(chunk, kChunkHeader);
  // A chunk is carved from its start to its end, so all its pages are written soon.
  if (!region->mapped) MakePresent(chunk, BlockPool::kChunk);
  return chunk;
}

// The chunks of a pool that goes, linked through their first bytes from the last.
void GiveChunks(void* chunk) {
  Region* gone = nullptr;
  {
    std::lock_guard<std::mutex> hold(gSource.lock);
    while (chunk) {
      void* before = *static_cast<void**>(chunk);
      HOST_POOL_HIDE(chunk, BlockPool::kChunk);
      Region* region = RegionOf(chunk);
      if (gSource.spareCount < kSpareChunks) {
        gSource.spares[gSource.spareCount++] = chunk;
      } else {
        region->room |= SlotOf(chunk);
        gSource.List(region);
      }
      if (--region->inUse == 0) {
        ++gSource.freeRegions;
        if (gSource.freeRegions > BlockPool::kFreeRegionsKept) gSource.Drop(region, gone);
      }
      chunk = before;
    }
  }
  FreeRegions(gone);
}
}  // namespace

size_t BlockPool::SpareChunkCount() {
  std::lock_guard<std::mutex> hold(gSource.lock);
  return gSource.spareCount;
}

size_t BlockPool::RegionCount() {
  std::lock_guard<std::mutex> hold(gSource.lock);
  return gSource.regions;
}

void BlockPool::ReleaseSpareChunks() {
  Region* gone = nullptr;
  {
    std::lock_guard<std::mutex> hold(gSource.lock);
    while (gSource.spareCount > 0) {
      void* chunk = gSource.spares[--gSource.spareCount];
      gSource.spares[gSource.spareCount] = nullptr;
      Region* region = RegionOf(chunk);
      region->room |= SlotOf(chunk);
      gSource.List(region);
    }
    // A region with no chunk in use is all room now, so in the list.
    for (Region* region = gSource.firstWithRoom; region;) {
      Region* after = region->after;
      if (region->inUse == 0) gSource.Drop(region, gone);
      region = after;
    }
  }
  FreeRegions(gone);
}

BlockPool* BlockPool::Open() { return new BlockPool(); }

BlockPool::~BlockPool() { GiveChunks(fLastChunk); }

void BlockPool::Close() {
  fClosed = true;
  if (fOut == 0) delete this;
}

void* BlockPool::Carve(size_t bytes) {
  if (static_cast<size_t>(fEnd - fNext) < bytes) {
    char* chunk = TakeChunk();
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
