// Memory for the many small blocks of one owner (the objects of a database): blocks are carved
// from large chunks, a block given back waits in a free list of its size for the next block of
// that size, and the chunks go all at once. So making an object is taking a block from a list or
// from the end of the last chunk, and closing a document gives back a few chunks rather than every
// object on its own. A few chunks of closed pools wait for the next pools, so that the document
// made after one closed takes memory that is present already.
//
// The chunks of all pools are carved from regions of kRegion bytes, aligned to their size and
// asked of the system as huge pages where it gives them: the many small objects of a large
// document then sit in few entries of the address translation. A region all of whose chunks are
// free again goes back to the system, but for the few last ones, which wait for the next pools.
//
// The owner ends its pool with Close. Blocks may still be out then (an object whose last reference
// is released after its database closed): the pool stays until the last of them is given back.
// Blocks larger than kLargest come from the heap and go back to it.
//
// A pool is used by one thread at a time, like the database that owns it.
//
// Under the address sanitizer every byte of a chunk that is not in a block handed out is marked
// unaddressable, and each block is followed by a guard: a block used after it was given back, or
// written beyond its end, is still reported.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma GCC visibility push(default)

namespace host {

class BlockPool {
 public:
  static constexpr size_t kGranule = 16;     // blocks are multiples of this, and aligned to it
  static constexpr size_t kLargest = 2048;   // larger blocks come from the heap
  static constexpr size_t kChunk = 64 * 1024 - 64;  // bytes of a chunk
  static constexpr size_t kRegion = 2 * 1024 * 1024;  // chunks come from regions of this size
  static constexpr size_t kChunksPerRegion = kRegion / (64 * 1024);
  static constexpr size_t kFreeRegionsKept = 2;  // regions with no chunk in use that stay

  // A pool for one owner, who ends it with Close.
  static BlockPool* Open();
  // The owner is done with the pool: its chunks go now, or when the last block still out comes back.
  void Close();

  // A block of at least size bytes, aligned to kGranule; never null (throws as operator new does).
  void* Take(size_t size);
  // Gives back a block taken with the same size.
  void Give(void* block, size_t size);

  // Blocks handed out and not given back, and chunks held (for tests).
  size_t BlocksOut() const { return fOut; }
  size_t Chunks() const { return fChunkCount; }

  // The chunks of closed pools that wait for the next pools (a few, of all pools together), and
  // giving them back: the regions no pool holds a chunk of go back to the system, the chunks that
  // waited in the others stay there as unused room of their region.
  static size_t SpareChunkCount();
  static void ReleaseSpareChunks();
  // The regions held, those with chunks in use and those kept free (for tests).
  static size_t RegionCount();

  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;

 private:
  BlockPool() = default;
  ~BlockPool();
  static size_t ClassOf(size_t size) { return (size + kGranule - 1) / kGranule; }
  void* Carve(size_t bytes);  // from the end of the last chunk, a new chunk when it is full

  struct FreeBlock {
    FreeBlock* next;
  };
  FreeBlock* fFree[kLargest / kGranule + 1] = {};  // by size class (size / kGranule)
  char* fNext = nullptr;  // the unused end of the last chunk
  char* fEnd = nullptr;
  void* fLastChunk = nullptr;  // the chunks, linked through their first bytes
  size_t fChunkCount = 0;
  size_t fOut = 0;
  bool fClosed = false;
};

}  // namespace host

#pragma GCC visibility pop
