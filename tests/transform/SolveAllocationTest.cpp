// Solve allocates nothing. Kept in its own program: it replaces the global
// operator new to count allocations.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "TransformTestData.hpp"
#include "transform/Donusum_2D.hpp"

namespace {
std::atomic<long> allocations{0};
}

// The replacements pair malloc with free; GCC cannot see that they replace each other.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace revevora {
namespace {

TEST(SolveAllocation, SolveAllocatesNothing) {
  for (const TDonusumTuru kind : {dtHelmert, dtAfin}) {
    TDonusum2D engine;
    testdata::FillSimilarity(engine, 20, 1.0L, 5.0L, 0.02);
    engine.SetDonusumTuru(kind);
    testdata::Select(engine, {1, 3, 4, 8, 9, 12, 15, 20});
    const long before = allocations.load();
    engine.Solve();  // the first solve too
    engine.SelectAll(true);
    engine.Solve();
    EXPECT_EQ(allocations.load() - before, 0);
  }
}

TEST(SolveAllocation, SearchAllocationsDoNotGrowWithItsCombinations) {
  // 15 points, 4 to 15: 32 192 combinations; 18 points, 4 to 15: 260 984. Only the
  // accepted ones are stored, and none is accepted. On several threads the search
  // allocates per search and per thread (buffers, threads), never per combination.
  const auto allocationsOfSearch = [](int points, int threads, long& steps) {
    TDonusum2D engine;
    testdata::FillSimilarity(engine, points, 1.0L, 5.0L, 0.02);
    engine.SetThreadCount(threads);
    engine.SetCriteria({crM0, crMinNok, crMaxNok});
    engine.CompareParams().MinNok = 4;
    engine.CompareParams().M0Limit = 0;  // nothing accepted
    steps = 0;
    engine.OnSearchStep = [&](bool, int, int, const std::string&, const std::string&,
                              const std::string&, long double, long double, bool&) { ++steps; };
    const long before = allocations.load();
    engine.AutoSearch(kTurkishSeparators);
    return allocations.load() - before;
  };
  for (const int threads : {1, 2, 4}) {
    SCOPED_TRACE(threads);
    long steps = 0;
    const long small = allocationsOfSearch(15, threads, steps);
    EXPECT_EQ(steps, 32192);
    EXPECT_LT(small, 30 + 4 * threads) << small;
    const long large = allocationsOfSearch(18, threads, steps);
    EXPECT_EQ(steps, 260984);
    EXPECT_LE(large, small + 2) << small << " " << large;
  }
}

}  // namespace
}  // namespace revevora
