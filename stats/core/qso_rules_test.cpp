#include "stats/core/qso_rules.h"

#include <gtest/gtest.h>

namespace stats {
namespace {

struct ModeCase {
  const char* mode;
  int32_t points;
  const char* cabrillo;
};

TEST(QsoRulesTest, ModesAreExactTexts) {
  for (const ModeCase& c : {ModeCase{"CW", 2, "CW"}, ModeCase{"SSB", 1, "PH"},
                            ModeCase{"RTTY", 3, "RY"}, ModeCase{"ssb", 0, "??"},
                            ModeCase{"CW ", 0, "??"}, ModeCase{"", 0, "??"},
                            ModeCase{"FM", 0, "??"}}) {
    EXPECT_EQ(PointsOf(c.mode), c.points) << c.mode;
    EXPECT_STREQ(CabrilloModeOf(c.mode), c.cabrillo) << c.mode;
  }
}

struct ClassifyCase {
  const char* mode;
  const char* sent;
  const char* received;
  std::optional<Problem> problem;
};

// {"cw", "", ""} reports kNoTestMode even though both exchanges are empty, because the mode test
// runs first. " a01 " is accepted, so normalisation must absorb its blanks and case.
TEST(QsoRulesTest, FirstFailedTestWins) {
  for (const ClassifyCase& c : {
           ClassifyCase{"CW", "B05", " a01 ", std::nullopt},
           ClassifyCase{"cw", "", "", Problem::kNoTestMode},
           ClassifyCase{"SSB", "", "X99", Problem::kNoExchange},
           ClassifyCase{"SSB", "B05", "", Problem::kNoExchange},
           ClassifyCase{"RTTY", "B05", "A07", Problem::kNotKdaCode},
           ClassifyCase{"RTTY", "B05", "A 1", Problem::kNotKdaCode},
       }) {
    EXPECT_EQ(Classify(c.mode, c.sent, c.received), c.problem)
        << c.mode << "/" << c.sent << "/" << c.received;
  }
}

}  // namespace
}  // namespace stats
