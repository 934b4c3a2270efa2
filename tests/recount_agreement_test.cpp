// The operator and the committee count a log by one rulebook: what
// zelmar-score shows as the committee's recount of the Cabrillo log it
// wrote is what zelmar-check --accept gives for that log, on logs made at
// random with QSOs off the contest's bands, tour repeats and odd modes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <sstream>
#include <string>

#include "bench/synthetic_log.h"
#include "stats/test_support/memory_env.h"
#include "tools/check/check_command.h"
#include "tools/score/score_command.h"

namespace zelmar {
namespace {

// The number after `"key": ` in `json`, or -1.
long long NumberOf(const std::string& json, const std::string& key) {
  const size_t at = json.find("\"" + key + "\": ");
  if (at == std::string::npos) return -1;
  return std::atoll(json.c_str() + at + key.size() + 4);
}

// A log of `count` QSOs made from `seed`, some moved to 30 m and 60 m, some
// repeated in their tour, some in a mode the contest does not know.
std::string RandomLog(size_t count, uint32_t seed) {
  std::vector<stats::HostQso> qsos = SyntheticQsos(count, seed);
  std::mt19937 random(seed);
  for (stats::HostQso& q : qsos) {
    switch (random() % 10) {
      case 0:
        q.band = "30";
        q.frequency_hz = 10120000;
        break;
      case 1:
        q.band = "60";
        q.frequency_hz = 5357000;
        break;
      case 2:
        q.mode = "FT8";
        break;
      default:
        break;
    }
  }
  for (size_t i = 0; i + 1 < qsos.size(); i += 7) qsos.push_back(qsos[i]);
  return SyntheticAdif(qsos);
}

TEST(RecountAgreementTest, ScoreAndAcceptCountTheSameLog) {
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    stats::testing::MemoryEnv files;
    files.files["log.adi"] = RandomLog(40 + seed * 15, seed);
    ScoreOptions score;
    score.log_path = "log.adi";
    score.call = "UA3ZZZ";
    score.json = true;
    score.html = false;
    std::ostringstream score_out, score_err;
    ASSERT_EQ(RunScoreCommand(score, files, ToolStreams{score_out, score_err}),
              0)
        << score_err.str();
    CheckOptions accept;
    accept.accept = "UA3ZZZ.cbr";
    accept.json = true;
    std::ostringstream accept_out, accept_err;
    ASSERT_EQ(
        RunCheckCommand(accept, files, ToolStreams{accept_out, accept_err}), 0)
        << accept_out.str();
    const long long committee = NumberOf(score_out.str(), "committee_score");
    EXPECT_GE(committee, 0) << score_out.str();
    EXPECT_EQ(committee, NumberOf(accept_out.str(), "recount"))
        << "seed " << seed;
    // The QSOs off the contest's bands count for the plug-in only.
    EXPECT_LT(committee, NumberOf(score_out.str(), "plugin_score"));
    EXPECT_NE(score_out.str().find("\"band\": \"10120 kHz\""),
              std::string::npos);
  }
}

// A log with one QSO on 30 m and one on 60 m: the plug-in scores every band
// the host gives; the committee counts the contest's bands only, and names
// both QSOs.
TEST(RecountAgreementTest, NamesTheQsosOffTheContestBands) {
  std::vector<stats::HostQso> qsos = SyntheticQsos(3, 7);
  qsos[1].worked_call = "UA9THIRTY";
  qsos[1].band = "30";
  qsos[1].frequency_hz = 10100000;
  qsos[2].worked_call = "UA9SIXTY";
  qsos[2].band = "60";
  qsos[2].frequency_hz = 5357000;
  stats::testing::MemoryEnv files;
  files.files["log.adi"] = SyntheticAdif(qsos);
  ScoreOptions score;
  score.log_path = "log.adi";
  score.call = "UA3ZZZ";
  score.json = true;
  std::ostringstream out, err;
  ASSERT_EQ(RunScoreCommand(score, files, ToolStreams{out, err}), 0)
      << err.str();
  const std::string json = out.str();
  EXPECT_LT(NumberOf(json, "committee_score"), NumberOf(json, "plugin_score"))
      << json;
  EXPECT_EQ(NumberOf(json, "qsos"), 3);
  for (const char* named : {"\"call\": \"UA9THIRTY\", \"band\": \"10100 kHz\"",
                            "\"call\": \"UA9SIXTY\", \"band\": \"5357 kHz\""}) {
    EXPECT_NE(json.find(named), std::string::npos) << json;
  }
  EXPECT_NE(json.find("outside the contest bands"), std::string::npos);
  // The page says the same.
  EXPECT_NE(files.Bytes("report.html").find("UA9THIRTY"), std::string::npos);
}

}  // namespace
}  // namespace zelmar
