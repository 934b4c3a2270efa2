// ParallelFor when work fails on a worker thread: the failure comes back to
// the caller, after every thread is done, and ends nothing on its way.

#include "tools/common/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <vector>

namespace zelmar {
namespace {

TEST(ParallelForTest, RunsEveryIndexOnce) {
  std::vector<std::atomic<int>> runs(1000);
  ParallelFor(runs.size(), [&](size_t i) { ++runs[i]; });
  for (const auto& count : runs) EXPECT_EQ(count.load(), 1);
}

TEST(ParallelForTest, AFailureOnAnyThreadReachesTheCaller) {
  for (size_t threads : {1, 2, 8}) {
    std::vector<std::atomic<int>> runs(1000);
    EXPECT_THROW(ParallelFor(
                     runs.size(),
                     [&](size_t i) {
                       ++runs[i];
                       if (i == 7) throw std::bad_alloc();
                     },
                     threads),
                 std::bad_alloc)
        << threads;
    for (const auto& count : runs) EXPECT_LE(count.load(), 1) << threads;
  }
}

}  // namespace
}  // namespace zelmar
