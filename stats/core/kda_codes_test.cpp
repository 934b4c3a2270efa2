/*
 * Checks the KDA code table, the validation of exact codes and the normalised exchange helpers.
 * The first test walks every index and requires that the code and its index turn into each other
 * both ways. A parameterised suite holds typed texts with their expected validity. The last tests
 * check that the allocation-free helpers agree with their definitions in terms of
 * NormaliseExchange.
 */
#include "stats/core/kda_codes.h"

#include <gtest/gtest.h>

#include <set>

namespace stats {
namespace {

TEST(KdaCodesTest, TableHoldsTheCodesInOrder) {
  std::set<std::string> seen;
  std::string previous;
  for (int i = 0; i < kKdaCodeCount; ++i) {
    const std::string code = KdaCodeAt(i);
    EXPECT_EQ(IsKdaCode(code), 1) << code;
    EXPECT_EQ(KdaCodeIndex(code), i) << code;
    // Each code must compare greater than the one before it, and the first is compared against the
    // empty string. With all 205 codes distinct this proves the table order. String order matches
    // table order only because the letters ascend and the numbers are zero-padded to two digits.
    EXPECT_GT(code, previous);
    previous = code;
    seen.insert(code);
  }
  EXPECT_EQ(seen.size(), 205u);
  EXPECT_EQ(KdaCodeAt(0), "A01");
  EXPECT_EQ(KdaCodeAt(204), "Z03");
}

// The expected validity is an int so that it can be compared directly with IsKdaCode's return
// value of 1 or 0.
struct ExchangeCase {
  const char* text;
  int valid;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ExchangeCase& c, std::ostream* out) {
  *out << "\"" << c.text << "\"";
}

class ExchangeTest : public ::testing::TestWithParam<ExchangeCase> {};

TEST_P(ExchangeTest, IsExactlyACode) {
  const ExchangeCase& c = GetParam();
  EXPECT_EQ(IsKdaCode(c.text), c.valid) << c.text;
  EXPECT_EQ(KdaCodeIndex(c.text) >= 0, c.valid == 1) << c.text;
}

// The cases include each letter's highest number and one past it, the number 00, letters missing
// from the table, lower case, surrounding blanks and wrong lengths. All of these must fail,
// because IsKdaCode compares byte for byte.
INSTANTIATE_TEST_SUITE_P(
    Codes, ExchangeTest,
    ::testing::Values(
        ExchangeCase{"A01", 1}, ExchangeCase{"A06", 1}, ExchangeCase{"B19", 1},
        ExchangeCase{"I13", 1}, ExchangeCase{"L20", 1}, ExchangeCase{"O08", 1},
        ExchangeCase{"Q18", 1}, ExchangeCase{"Z03", 1}, ExchangeCase{"A07", 0},
        ExchangeCase{"K10", 0}, ExchangeCase{"L21", 0}, ExchangeCase{"Z04", 0},
        ExchangeCase{"A00", 0}, ExchangeCase{"M00", 0}, ExchangeCase{"D01", 0},
        ExchangeCase{"E05", 0}, ExchangeCase{"H01", 0}, ExchangeCase{"R10", 0},
        ExchangeCase{"S01", 0}, ExchangeCase{"U01", 0}, ExchangeCase{"Y01", 0},
        ExchangeCase{"a01", 0}, ExchangeCase{" A01", 0},
        ExchangeCase{"A01 ", 0}, ExchangeCase{"A001", 0}, ExchangeCase{"A1", 0},
        ExchangeCase{"", 0}, ExchangeCase{"001", 0}, ExchangeCase{"A0\x31", 1},
        ExchangeCase{"A:1", 0}));

// Only the letters a to z are upper-cased. A blank inside the text stays, bytes above ASCII pass
// through unchanged, and an all-blank input becomes empty.
TEST(NormaliseExchangeTest, UpperCasesAndTrims) {
  EXPECT_EQ(NormaliseExchange(" a01 "), "A01");
  EXPECT_EQ(NormaliseExchange("\t\r\nq18\v\f"), "Q18");
  EXPECT_EQ(NormaliseExchange("a 1"), "A 1");
  EXPECT_EQ(NormaliseExchange("\xe0\x30\x31"), "\xe0\x30\x31");
  EXPECT_EQ(NormaliseExchange("   "), "");
}

// Every typed text is paired with every other text, so the equality check covers both matching and
// differing pairs, including differences in case and in blanks.
TEST(NormaliseExchangeTest, IndexAndEqualityAgreeWithTheNormalForm) {
  for (const char* typed :
       {" a01 ", "\tq18\v", "a 1", "\xe0\x30\x31", "", "Z03", "z04", " b19"}) {
    EXPECT_EQ(KdaCodeIndexOfExchange(typed),
              KdaCodeIndex(NormaliseExchange(typed)))
        << typed;
    for (const char* other : {"A01", "q18 ", " A 1", "b19"}) {
      EXPECT_EQ(SameExchange(typed, other),
                NormaliseExchange(typed) == NormaliseExchange(other))
          << typed << " " << other;
    }
  }
}

}  // namespace
}  // namespace stats
