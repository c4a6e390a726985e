#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "host/BlockPool.h"

#if defined(__SANITIZE_ADDRESS__)
#define POOL_TEST_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define POOL_TEST_CHECKED 1
#endif
#endif
#ifdef POOL_TEST_CHECKED
#include <sanitizer/asan_interface.h>
#endif

using host::BlockPool;

namespace {
// Closes the pool at the end of a test, whatever it asserted.
struct OpenPool {
  BlockPool* pool = BlockPool::Open();
  ~OpenPool() { pool->Close(); }
  BlockPool* operator->() const { return pool; }
};
}  // namespace

// Blocks of many sizes, more than one chunk holds, are aligned, apart from each other, and keep
// what was written into them.
TEST(BlockPoolTest, BlocksAreAlignedApartAndKeepTheirBytes) {
  OpenPool pool;
  struct Taken {
    unsigned char* at;
    size_t size;
  };
  std::vector<Taken> taken;
  for (size_t i = 0; i < 3000; ++i) {
    const size_t size = 1 + (i * 37) % 700;
    auto* at = static_cast<unsigned char*>(pool->Take(size));
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(at) % BlockPool::kGranule, 0u);
    std::memset(at, static_cast<int>(i & 0xFF), size);
    taken.push_back({at, size});
  }
  EXPECT_EQ(pool->BlocksOut(), taken.size());
  EXPECT_GT(pool->Chunks(), 1u);
  // No two blocks overlap.
  std::vector<Taken> sorted = taken;
  std::sort(sorted.begin(), sorted.end(), [](const Taken& a, const Taken& b) { return a.at < b.at; });
  for (size_t i = 1; i < sorted.size(); ++i) EXPECT_GE(sorted[i].at, sorted[i - 1].at + sorted[i - 1].size);
  for (size_t i = 0; i < taken.size(); ++i)
    for (size_t b = 0; b < taken[i].size; ++b) ASSERT_EQ(taken[i].at[b], static_cast<unsigned char>(i & 0xFF));
  for (const Taken& t : taken) pool->Give(t.at, t.size);
  EXPECT_EQ(pool->BlocksOut(), 0u);
}

// A block given back is taken again by the next block of its size class, and by no other size.
TEST(BlockPoolTest, ABlockGivenBackServesTheNextOfItsSize) {
  OpenPool pool;
  void* a = pool->Take(100);
  void* b = pool->Take(100);
  pool->Give(a, 100);
  void* other = pool->Take(200);
  EXPECT_NE(other, a);
  EXPECT_EQ(pool->Take(97), a);  // 97 and 100 round to the same size class
  void* c = pool->Take(100);
  EXPECT_NE(c, b);
  const size_t chunks = pool->Chunks();
  // Taking and giving back again and again takes no more memory.
  for (int i = 0; i < 100000; ++i) pool->Give(pool->Take(64), 64);
  EXPECT_EQ(pool->Chunks(), chunks);
  EXPECT_EQ(pool->BlocksOut(), 4u);
  pool->Give(a, 100);
  pool->Give(b, 100);
  pool->Give(c, 100);
  pool->Give(other, 200);
  EXPECT_EQ(pool->BlocksOut(), 0u);
}

// Blocks larger than the pool serves come from the heap and are counted like the others.
TEST(BlockPoolTest, LargeBlocksComeFromTheHeap) {
  OpenPool pool;
  const size_t chunks = pool->Chunks();
  auto* large = static_cast<char*>(pool->Take(BlockPool::kLargest + 1));
  std::memset(large, 7, BlockPool::kLargest + 1);
  EXPECT_EQ(pool->Chunks(), chunks);
  EXPECT_EQ(pool->BlocksOut(), 1u);
  pool->Give(large, BlockPool::kLargest + 1);
  EXPECT_EQ(pool->BlocksOut(), 0u);
}

// A pool closed while blocks are out keeps them until the last comes back.
TEST(BlockPoolTest, ClosedPoolStaysUntilItsLastBlockComesBack) {
  BlockPool* pool = BlockPool::Open();
  auto* kept = static_cast<int*>(pool->Take(sizeof(int) * 4));
  auto* second = static_cast<int*>(pool->Take(sizeof(int) * 4));
  kept[0] = 41;
  pool->Close();
  kept[0] += 1;  // still the pool's memory: the sanitizer would report a freed chunk
  EXPECT_EQ(kept[0], 42);
  pool->Give(second, sizeof(int) * 4);
  EXPECT_EQ(kept[0], 42);
  pool->Give(kept, sizeof(int) * 4);  // the last block: the pool goes
}

#ifdef POOL_TEST_CHECKED
// Under the address sanitizer a block given back, the guard after a block and the unused end of a
// chunk are unaddressable, so that a use after the end or beyond a block is still reported.
TEST(BlockPoolTest, FreeBlocksAndGuardsAreUnaddressableUnderTheSanitizer) {
  OpenPool pool;
  auto* a = static_cast<char*>(pool->Take(32));
  EXPECT_FALSE(__asan_region_is_poisoned(a, 32));
  EXPECT_TRUE(__asan_address_is_poisoned(a + 32));  // the guard
  pool->Give(a, 32);
  EXPECT_TRUE(__asan_address_is_poisoned(a));
  EXPECT_TRUE(__asan_address_is_poisoned(a + 31));
  auto* again = static_cast<char*>(pool->Take(32));
  EXPECT_EQ(again, a);
  EXPECT_FALSE(__asan_region_is_poisoned(again, 32));
  pool->Give(again, 32);
}
#endif

// The chunks of a closed pool wait for the next pool: it carves its blocks from the same memory,
// which holds every block it is asked for, across more chunks than waited.
TEST(BlockPoolTest, ANewPoolTakesTheChunksOfAClosedOne) {
  BlockPool::ReleaseSpareChunks();
  ASSERT_EQ(BlockPool::SpareChunkCount(), 0u);
  BlockPool* first = BlockPool::Open();
  std::vector<void*> taken;
  for (int i = 0; i < 2000; ++i) taken.push_back(first->Take(48));  // more than one chunk
  const size_t chunks = first->Chunks();
  ASSERT_GT(chunks, 1u);
  for (void* block : taken) first->Give(block, 48);
  first->Close();
  EXPECT_EQ(BlockPool::SpareChunkCount(), chunks);

  OpenPool second;
  auto* again = static_cast<unsigned char*>(second->Take(48));
  EXPECT_EQ(again, taken.front());  // the new pool starts where the closed one started
  EXPECT_EQ(BlockPool::SpareChunkCount(), chunks - 1);
  // Blocks of the waiting chunks and of new ones keep their bytes as in a pool of fresh chunks.
  std::vector<unsigned char*> blocks{again};
  for (int i = 1; i < 4000; ++i) blocks.push_back(static_cast<unsigned char*>(second->Take(48)));
  EXPECT_EQ(BlockPool::SpareChunkCount(), 0u);
  EXPECT_GT(second->Chunks(), chunks);
  for (size_t i = 0; i < blocks.size(); ++i) std::memset(blocks[i], static_cast<int>(i & 0xFF), 48);
  std::vector<unsigned char*> sorted = blocks;
  std::sort(sorted.begin(), sorted.end());
  for (size_t i = 1; i < sorted.size(); ++i) EXPECT_GE(sorted[i], sorted[i - 1] + 48);
  for (size_t i = 0; i < blocks.size(); ++i)
    for (size_t b = 0; b < 48; ++b) ASSERT_EQ(blocks[i][b], static_cast<unsigned char>(i & 0xFF));
  for (unsigned char* block : blocks) second->Give(block, 48);
}

// Only a few chunks wait: a pool closed with more gives the others back to the heap, and the
// waiting ones can be given back as well.
TEST(BlockPoolTest, OnlyAFewChunksWait) {
  BlockPool::ReleaseSpareChunks();
  BlockPool* large = BlockPool::Open();
  std::vector<void*> taken;
  while (large->Chunks() < 200) taken.push_back(large->Take(1024));
  for (void* block : taken) large->Give(block, 1024);
  large->Close();
  const size_t waiting = BlockPool::SpareChunkCount();
  EXPECT_GT(waiting, 0u);
  EXPECT_LT(waiting, 200u);
  BlockPool::ReleaseSpareChunks();
  EXPECT_EQ(BlockPool::SpareChunkCount(), 0u);
}

#ifdef POOL_TEST_CHECKED
// A chunk waiting for the next pool is unaddressable: a pointer kept into a closed pool is still
// reported. The block taken again from it is addressable, its guard is not.
TEST(BlockPoolTest, WaitingChunksAreUnaddressableUnderTheSanitizer) {
  BlockPool::ReleaseSpareChunks();
  BlockPool* first = BlockPool::Open();
  auto* a = static_cast<char*>(first->Take(32));
  first->Give(a, 32);
  first->Close();
  ASSERT_EQ(BlockPool::SpareChunkCount(), 1u);
  EXPECT_TRUE(__asan_address_is_poisoned(a));
  EXPECT_TRUE(__asan_address_is_poisoned(a - BlockPool::kGranule));  // the chunk's link too
  OpenPool second;
  auto* b = static_cast<char*>(second->Take(32));
  EXPECT_EQ(b, a);
  EXPECT_FALSE(__asan_region_is_poisoned(b, 32));
  EXPECT_TRUE(__asan_address_is_poisoned(b + 32));
  second->Give(b, 32);
}
#endif

namespace {
// The 64 KB slots of a region the blocks lie in, as their distinct starts.
std::set<uintptr_t> SlotsOf(const std::vector<void*>& blocks) {
  std::set<uintptr_t> slots;
  for (void* block : blocks) slots.insert(reinterpret_cast<uintptr_t>(block) / (BlockPool::kRegion / BlockPool::kChunksPerRegion));
  return slots;
}
}  // namespace

// Pools opened and closed one after another take the chunks the closed ones gave back: no region
// is made for them, and the second pool's blocks lie in the first pool's memory.
TEST(BlockPoolTest, ChunksOfClosedPoolsServeTheNextWithoutNewRegions) {
  BlockPool::ReleaseSpareChunks();
  std::vector<void*> first;
  {
    OpenPool pool;
    while (pool->Chunks() < 5) first.push_back(pool->Take(256));
    for (void* block : first) pool->Give(block, 256);
  }
  const size_t regions = BlockPool::RegionCount();
  ASSERT_GT(regions, 0u);
  EXPECT_EQ(BlockPool::SpareChunkCount(), 5u);
  std::vector<void*> second;
  {
    OpenPool pool;
    while (pool->Chunks() < 5) second.push_back(pool->Take(256));
    for (void* block : second) pool->Give(block, 256);
  }
  EXPECT_EQ(SlotsOf(second), SlotsOf(first));
  for (int round = 0; round < 200; ++round) {
    OpenPool pool;
    std::vector<void*> blocks;
    while (pool->Chunks() < 5) blocks.push_back(pool->Take(256));
    for (void* block : blocks) pool->Give(block, 256);
  }
  EXPECT_EQ(BlockPool::RegionCount(), regions);
  EXPECT_EQ(BlockPool::SpareChunkCount(), 5u);
}

// The chunks of a large pool are packed into regions, and when it closes the regions that no
// pool uses any more go back to the system, but for the few kept for the next pools; giving back
// the spare chunks gives back the kept regions too.
TEST(BlockPoolTest, RegionsAllOfWhoseChunksAreFreeGoBack) {
  BlockPool::ReleaseSpareChunks();
  const size_t before = BlockPool::RegionCount();
  const size_t chunks = 8 * BlockPool::kChunksPerRegion;
  BlockPool* large = BlockPool::Open();
  std::vector<void*> taken;
  while (large->Chunks() < chunks) taken.push_back(large->Take(1024));
  const size_t held = BlockPool::RegionCount();
  EXPECT_GT(held, before);
  EXPECT_LE(held, before + 8);  // packed: at most the regions the chunks fill
  for (void* block : taken) large->Give(block, 1024);
  large->Close();
  EXPECT_LE(BlockPool::RegionCount(), before + BlockPool::kFreeRegionsKept);
  BlockPool::ReleaseSpareChunks();
  EXPECT_EQ(BlockPool::RegionCount(), before);
  EXPECT_EQ(BlockPool::SpareChunkCount(), 0u);

  // A region kept free serves the next pool as well as a waiting chunk does.
  BlockPool* again = BlockPool::Open();
  taken.clear();
  while (again->Chunks() < chunks) taken.push_back(again->Take(1024));
  for (void* block : taken) again->Give(block, 1024);
  again->Close();
  const size_t kept = BlockPool::RegionCount();
  EXPECT_EQ(kept, before + BlockPool::kFreeRegionsKept);
  OpenPool next;
  std::vector<void*> blocks;
  while (next->Chunks() < 2 * BlockPool::kChunksPerRegion) blocks.push_back(next->Take(1024));
  EXPECT_EQ(BlockPool::RegionCount(), kept);
  for (void* block : blocks) next->Give(block, 1024);
}

// Many pools open at once, taking blocks in turn so that their chunks share regions: no block
// of one pool overlaps a block of another, each keeps its bytes, and once all have closed the
// regions made for them go back but for the kept ones.
TEST(BlockPoolTest, ManyPoolsOpenAtOnceNeverShareABlock) {
  BlockPool::ReleaseSpareChunks();
  const size_t before = BlockPool::RegionCount();
  struct Taken {
    unsigned char* at;
    size_t size;
    size_t pool;
  };
  constexpr size_t kPools = 40;
  std::vector<BlockPool*> pools;
  for (size_t p = 0; p < kPools; ++p) pools.push_back(BlockPool::Open());
  std::vector<Taken> taken;
  for (size_t i = 0; i < 60000; ++i) {
    const size_t p = (i * 7) % kPools;
    const size_t size = 8 + (i * 53) % 900;
    auto* at = static_cast<unsigned char*>(pools[p]->Take(size));
    std::memset(at, static_cast<int>((p * 31 + i) & 0xFF), size);
    taken.push_back({at, size, p});
  }
  size_t chunks = 0;
  for (BlockPool* pool : pools) {
    EXPECT_GT(pool->Chunks(), 1u);
    chunks += pool->Chunks();
  }
  // The chunks of all pools fill regions one after another.
  EXPECT_LE(BlockPool::RegionCount(), before + chunks / BlockPool::kChunksPerRegion + 1);
  std::vector<Taken> sorted = taken;
  std::sort(sorted.begin(), sorted.end(), [](const Taken& a, const Taken& b) { return a.at < b.at; });
  for (size_t i = 1; i < sorted.size(); ++i) ASSERT_GE(sorted[i].at, sorted[i - 1].at + sorted[i - 1].size);
  for (size_t i = 0; i < taken.size(); ++i)
    for (size_t b = 0; b < taken[i].size; ++b)
      ASSERT_EQ(taken[i].at[b], static_cast<unsigned char>((taken[i].pool * 31 + i) & 0xFF));
  // Closed in an order other than opened, some while blocks are still out.
  for (size_t i = 0; i < taken.size(); ++i)
    if (taken[i].pool % 2 == 0) pools[taken[i].pool]->Give(taken[i].at, taken[i].size);
  for (size_t p = kPools; p-- > 0;) pools[p]->Close();
  for (size_t i = 0; i < taken.size(); ++i)
    if (taken[i].pool % 2 == 1) pools[taken[i].pool]->Give(taken[i].at, taken[i].size);
  EXPECT_LE(BlockPool::RegionCount(), before + BlockPool::kFreeRegionsKept);
  BlockPool::ReleaseSpareChunks();
  EXPECT_EQ(BlockPool::RegionCount(), before);
}

// Pools opened, filled and closed on several threads at once take no chunk twice.
TEST(BlockPoolTest, PoolsOnSeveralThreadsTakeDistinctChunks) {
  constexpr int kThreads = 4;
  std::atomic<bool> wrong{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t, &wrong] {
      for (int round = 0; round < 50; ++round) {
        BlockPool* pool = BlockPool::Open();
        std::vector<unsigned char*> blocks;
        while (pool->Chunks() < 3 + static_cast<size_t>(round % 40)) blocks.push_back(static_cast<unsigned char*>(pool->Take(512)));
        for (size_t i = 0; i < blocks.size(); ++i) std::memset(blocks[i], (t * 64 + round + static_cast<int>(i)) & 0xFF, 512);
        std::this_thread::yield();
        for (size_t i = 0; i < blocks.size(); ++i)
          for (size_t b = 0; b < 512; b += 61)
            if (blocks[i][b] != static_cast<unsigned char>((t * 64 + round + static_cast<int>(i)) & 0xFF)) wrong = true;
        for (unsigned char* block : blocks) pool->Give(block, 512);
        pool->Close();
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_FALSE(wrong);
}
