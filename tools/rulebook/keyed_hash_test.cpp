#include "tools/rulebook/keyed_hash.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zelmar {
namespace {

// The first of the reference vectors of SipHash-2-4: the key 00 01 .. 0f,
// messages 00 01 .. (n - 1). The same code with one and three rounds is
// KeyedHash.
TEST(KeyedHashTest, MatchesTheReferenceVectors) {
  const HashKey key;  // 00 01 .. 0f, little-endian
  EXPECT_EQ(SipHash("", key, 2, 4), 0x726fdb47dd0e0e31ull);
  EXPECT_EQ(SipHash(std::string(1, '\0'), key, 2, 4), 0x74f839c593dc67fdull);
}

TEST(KeyedHashTest, AnotherKeyGivesOtherHashes) {
  const HashKey one, two{1, 2};
  std::set<uint64_t> seen;
  for (const char* call : {"UA1A", "UA1B", "UA1AB", "RA9ID", ""}) {
    EXPECT_NE(KeyedHash(call, one), KeyedHash(call, two)) << call;
    EXPECT_TRUE(seen.insert(KeyedHash(call, one)).second) << call;
  }
}

}  // namespace
}  // namespace zelmar
