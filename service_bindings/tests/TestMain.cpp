// The test program's entry, and an allocator that a test can make fail, so that the service
// layer's non-throwing allocations can be seen to answer null.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "service_bindings/tests/SoapTestSupport.h"

namespace {
std::atomic<int> gFailures{0};

void *Allocate(std::size_t n) {
  int left = gFailures.load();
  while (left > 0 && !gFailures.compare_exchange_weak(left, left - 1)) {
  }
  if (left > 0) return nullptr;
  return std::malloc(n ? n : 1);
}
}  // namespace

namespace qv::soap_test {
void FailNextAllocations(int n) { gFailures = n; }
}  // namespace qv::soap_test

void *operator new(std::size_t n) {
  if (void *p = Allocate(n)) return p;
  throw std::bad_alloc();
}
void *operator new[](std::size_t n) {
  if (void *p = Allocate(n)) return p;
  throw std::bad_alloc();
}
void *operator new(std::size_t n, const std::nothrow_t &) noexcept { return Allocate(n); }
void *operator new[](std::size_t n, const std::nothrow_t &) noexcept { return Allocate(n); }
void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t) noexcept { std::free(p); }
void operator delete(void *p, const std::nothrow_t &) noexcept { std::free(p); }
void operator delete[](void *p, const std::nothrow_t &) noexcept { std::free(p); }

int main(int argc, char **argv) {
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
