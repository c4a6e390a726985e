#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "host/Session.h"
#include "host/WinApi.h"

namespace {

const size_t kPage = static_cast<size_t>(sysconf(_SC_PAGESIZE));

// A private anonymous mapping of some pages, none of them touched yet; unmapped when it goes.
struct FreshPages {
  explicit FreshPages(size_t pages) : size(pages * kPage) {
    void* at = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    base = at == MAP_FAILED ? nullptr : static_cast<unsigned char*>(at);
  }
  ~FreshPages() {
    if (base) munmap(base, size);
  }
  // Which of the pages are present, as the system tells.
  std::vector<bool> Present() const {
    std::vector<unsigned char> flags(size / kPage);
    std::vector<bool> present(flags.size(), false);
    if (mincore(base, size, flags.data()) != 0) return present;
    for (size_t i = 0; i < flags.size(); ++i) present[i] = (flags[i] & 1) != 0;
    return present;
  }
  unsigned char* base = nullptr;
  size_t size;
};

// Whether the heap is an address sanitizer's rather than the system's.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizedHeap = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitizedHeap = true;
#else
constexpr bool kSanitizedHeap = false;
#endif
#else
constexpr bool kSanitizedHeap = false;
#endif

// Whether the system takes the advice on a page of its own (older systems know fewer).
bool SystemTakes(int advice) {
  FreshPages probe(1);
  return probe.base && madvise(probe.base, kPage, advice) == 0;
}

// Whether the system makes pages present on request at all.
bool SystemMakesPresent() {
#if defined(MADV_POPULATE_WRITE)
  return SystemTakes(MADV_POPULATE_WRITE);
#else
  return false;
#endif
}

// Whether the system marks memory for huge pages on request at all.
bool SystemGivesHugePages() {
#if defined(MADV_HUGEPAGE)
  return SystemTakes(MADV_HUGEPAGE);
#else
  return false;
#endif
}

// Blocks taken from the heap, each below the size the heap maps on its own; given back when they go.
struct HeapBlocks {
  static constexpr size_t kSize = 48 * 1024;
  explicit HeapBlocks(size_t count) {
    for (size_t i = 0; i < count; ++i) blocks.push_back(static_cast<unsigned char*>(std::malloc(kSize)));
  }
  ~HeapBlocks() {
    for (unsigned char* block : blocks) std::free(block);
  }
  std::vector<unsigned char*> blocks;
};

// Every whole page inside the blocks is present: nothing has written them yet, so the room they
// were taken from was made present before.
void ExpectWholePagesPresent(const HeapBlocks& taken) {
  size_t absent = 0, inside = 0;
  for (unsigned char* block : taken.blocks) {
    ASSERT_NE(block, nullptr);
    const uintptr_t first = (reinterpret_cast<uintptr_t>(block) + kPage - 1) / kPage * kPage;
    const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + HeapBlocks::kSize) / kPage * kPage;
    std::vector<unsigned char> flags((end - first) / kPage);
    ASSERT_EQ(mincore(reinterpret_cast<void*>(first), end - first, flags.data()), 0) << std::strerror(errno);
    for (unsigned char flag : flags) absent += (flag & 1) == 0 ? 1 : 0;
    inside += flags.size();
  }
  EXPECT_EQ(absent, 0u) << "of " << inside << " pages";
}

// The process's mappings marked for huge pages, as the system lists them.
struct HugeMarked {
  HugeMarked() {
    std::ifstream maps("/proc/self/smaps");
    std::string line;
    uintptr_t start = 0, end = 0;
    while (std::getline(maps, line)) {
      unsigned long long from = 0, to = 0;
      char dash = 0;
      std::istringstream head(line);
      if (head >> std::hex >> from >> dash >> to && dash == '-') {
        start = static_cast<uintptr_t>(from);
        end = static_cast<uintptr_t>(to);
      } else if (line.rfind("VmFlags:", 0) == 0 && (line + " ").find(" hg ") != std::string::npos) {
        ranges.push_back({start, end});
      }
    }
  }
  bool Holds(const void* block, size_t size) const {
    const uintptr_t at = reinterpret_cast<uintptr_t>(block);
    for (const auto& [start, end] : ranges)
      if (at >= start && at + size <= end) return true;
    return false;
  }
  std::vector<std::pair<uintptr_t, uintptr_t>> ranges;
};

}  // namespace

// Ranges at every alignment: the whole pages inside a range become present, the pages it only
// touches at its ends and the pages outside it stay as they were.
TEST(PresentTest, TheWholePagesInsideTheRangeBecomePresentAndNoOthers) {
  if (!SystemMakesPresent()) GTEST_SKIP() << "the system does not make pages present on request";
  struct Case {
    size_t from;  // bytes from the mapping's start
    size_t size;
    std::vector<bool> present;  // of the mapping's six pages afterwards
  };
  const size_t p = kPage;
  const std::vector<Case> cases = {
      {0, 6 * p, {true, true, true, true, true, true}},
      {p, 2 * p, {false, true, true, false, false, false}},
      {p + 1, 3 * p, {false, false, true, true, false, false}},
      {p - 1, 2 * p + 2, {false, true, true, false, false, false}},
      {2 * p + 5, p - 10, {false, false, false, false, false, false}},
      {3 * p, 0, {false, false, false, false, false, false}},
      {5 * p + 1, p - 1, {false, false, false, false, false, false}},
  };
  for (const Case& c : cases) {
    FreshPages pages(6);
    ASSERT_NE(pages.base, nullptr);
    host::MakePresent(pages.base + c.from, c.size);
    EXPECT_EQ(pages.Present(), c.present) << "from " << c.from << " size " << c.size;
  }
}

// Memory that holds bytes keeps them, whether its pages were present before or not, and can be
// written afterwards; a range of no size is nothing.
TEST(PresentTest, BytesAlreadyWrittenStayAsTheyWere) {
  FreshPages pages(8);
  ASSERT_NE(pages.base, nullptr);
  // Every other page written, the rest untouched.
  for (size_t page = 0; page < 8; page += 2)
    for (size_t i = 0; i < kPage; ++i) pages.base[page * kPage + i] = static_cast<unsigned char>(page * 31 + i);
  host::MakePresent(pages.base + 3, 8 * kPage - 7);
  host::MakePresent(pages.base, 0);
  host::MakePresent(nullptr, 0);
  for (size_t page = 0; page < 8; ++page)
    for (size_t i = 0; i < kPage; ++i)
      ASSERT_EQ(pages.base[page * kPage + i], page % 2 == 0 ? static_cast<unsigned char>(page * 31 + i) : 0)
          << "page " << page << " byte " << i;
  std::memset(pages.base, 0x5A, pages.size);
  EXPECT_EQ(pages.base[pages.size - 1], 0x5A);

  // Heap memory holding a pattern, made present at odd places.
  std::vector<unsigned char> heap(5 * kPage + 123);
  for (size_t i = 0; i < heap.size(); ++i) heap[i] = static_cast<unsigned char>(i * 7);
  host::MakePresent(heap.data() + 17, heap.size() - 40);
  for (size_t i = 0; i < heap.size(); ++i) ASSERT_EQ(heap[i], static_cast<unsigned char>(i * 7)) << i;
}

// Room made present in the heap is what allocations made after it find: the pages inside blocks
// taken after it are present before anything is written to them, and what is written there reads
// back. The session keeps the heap's free room (it is not given back when the blocks that made it
// present are). A room larger than the largest block the heap gives from its own room is made
// present all the same: it is taken in blocks the heap does not map on their own (a block it
// mapped would be unmapped again when given back, and the room with it).
TEST(PresentTest, HeapRoomMadePresentIsFoundPresentByTheAllocationsAfterIt) {
  if (!SystemMakesPresent()) GTEST_SKIP() << "the system does not make pages present on request";
  if (kSanitizedHeap) GTEST_SKIP() << "the heap is the sanitizer's own: blocks given back wait in its quarantine";
  host::StartSession();
  for (const size_t count : {size_t{64}, (host::kHeapBlockMost + (4 << 20)) / HeapBlocks::kSize}) {  // 3, 36 MB
    host::MakeHeapRoomPresent(count * HeapBlocks::kSize + (1 << 20));
    HeapBlocks taken(count);
    ExpectWholePagesPresent(taken);
    for (size_t i = 0; i < count; ++i) std::memset(taken.blocks[i], static_cast<int>(i), HeapBlocks::kSize);
    for (size_t i = 0; i < count; ++i)
      EXPECT_EQ(taken.blocks[i][HeapBlocks::kSize - 1], static_cast<unsigned char>(i));
  }
  host::EndSession();
}

// Heap room asked for in huge pages is what allocations made after it find: blocks taken after it
// lie in memory marked for huge pages (but for those at the room's start, before its first whole
// huge page), while a mapping nobody asked for is not marked.
TEST(PresentTest, HeapRoomAskedInHugePagesIsWhereTheAllocationsAfterItGo) {
  if (!SystemGivesHugePages()) GTEST_SKIP() << "the system gives no huge pages on request";
  if (kSanitizedHeap) GTEST_SKIP() << "the heap is the sanitizer's own: blocks given back wait in its quarantine";
  host::StartSession();
  constexpr size_t kCount = 128;  // 6 MB in all
  host::AskHeapRoomInHugePages(kCount * HeapBlocks::kSize + (2 << 20));
  const HeapBlocks taken(kCount);
  FreshPages unasked(4);
  ASSERT_NE(unasked.base, nullptr);
  unasked.base[0] = 1;
  const HugeMarked marked;
  size_t inHuge = 0;
  for (unsigned char* block : taken.blocks) {
    ASSERT_NE(block, nullptr);
    inHuge += marked.Holds(block, HeapBlocks::kSize) ? 1 : 0;
  }
  // At most the first 2 MB of the room lie before its first whole huge page.
  EXPECT_GE(inHuge, kCount - (2 << 20) / HeapBlocks::kSize - 1) << "of " << kCount << " blocks";
  EXPECT_FALSE(marked.Holds(unasked.base, unasked.size));
  host::EndSession();
}
