#include "stats/core/print_scan.h"

#include <gtest/gtest.h>

#include <vector>

namespace stats {
namespace {

using Scan = size_t (*)(const Print*, size_t, size_t, Print);

struct Branch {
  const char* name;
  Scan scan;
};

std::vector<Branch> Branches() {
  std::vector<Branch> branches = {{"portable", &FindPrintPortable}};
#if defined(__SSE2__)
  branches.push_back({"sse2", &FindPrintSse2});
#endif
  return branches;
}

// Every array length from 1 to 100, every start, and one match placed at
// every position (or two, the first of which must win): each branch must
// agree with a plain loop.
TEST(PrintScanTest, FindsTheFirstMatchAtEveryPosition) {
  constexpr Print kWanted = 0xBEEF;
  for (const Branch& branch : Branches()) {
    for (size_t size = 1; size <= 100; ++size) {
      for (size_t at = 0; at < size; ++at) {
        std::vector<Print> prints(size, 0x1234);
        prints[at] = kWanted;
        if (at + 37 < size) prints[at + 37] = kWanted;
        for (size_t from = 0; from <= size; from += (from < 40 ? 1 : 7)) {
          const size_t expected = from <= at ? at
                                  : (at + 37 < size && from <= at + 37)
                                      ? at + 37
                                      : size;
          ASSERT_EQ(branch.scan(prints.data(), from, size, kWanted), expected)
              << branch.name << " size " << size << " match " << at << " from "
              << from;
        }
      }
      const std::vector<Print> none(size, 0x1234);
      EXPECT_EQ(branch.scan(none.data(), 0, size, kWanted), size);
    }
  }
}

}  // namespace
}  // namespace stats
