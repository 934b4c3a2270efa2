/*
 * Tests BuildSummary against literal texts and against Recount, a slow per-record recount. Records
 * enter through AddQso and RemoveQso, which keep the store's tally and the band list. The
 * exception is the overflow test, which appends straight to the store and so adds its band by
 * hand.
 */
#include "stats/results/score_summary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "stats/core/accounting.h"
#include "stats/test_support/memory_env.h"

namespace stats {
namespace {

// One QSO input on day 40638 at `hour` hours, always on 7010000 Hz from UA3A with sent exchange
// "B05"; only worked call, received code, mode, band and hour vary.
QsoInput Qso(std::string_view call, std::string_view code,
             std::string_view mode, std::string_view band, double hour) {
  QsoInput q;
  q.own_call = "UA3A";
  q.worked_call = call;
  q.time = COleDateTime{40638.0 + hour / 24.0, 0};
  q.frequency_hz = 7010000;
  q.mode = mode;
  q.rst_sent = "599";
  q.rst_received = "599";
  q.exchange_sent = "B05";
  q.exchange_received = code;
  q.band = band;
  return q;
}

// The summary as a plain recount of every record, without the tally.
std::string Recount(const ContestState& state) {
  std::string text = "\tZELMAR TEST \r\n\tQSOs\tPoints\tKDA\r\n";
  long total_points = 0, total_kda = 0;
  char line[256];
  for (size_t b = 0; b < state.bands.size(); ++b) {
    const std::string& band = state.bands.at(b);
    int qsos = 0, cw = 0, ssb = 0, rtty = 0;
    std::vector<std::string> keys;
    for (size_t i = 0; i < state.store.size(); ++i) {
      const QsoView q = state.store.View(i);
      // Records without a call stay out of the band rows, while the Total row still counts them
      // through the store size.
      if (q.band != band || q.call.empty()) continue;
      ++qsos;
      cw += q.mode == "CW";
      ssb += q.mode == "SSB";
      rtty += q.mode == "RTTY";
      if (!q.kda_key.empty() &&
          std::find(keys.begin(), keys.end(), q.kda_key) == keys.end()) {
        keys.emplace_back(q.kda_key);
      }
    }
    // One point for SSB, two for CW, three for RTTY and none for other modes such as FM, which
    // still count as QSOs; a band's KDA is its number of distinct non-empty keys.
    const int points = ssb + 2 * cw + 3 * rtty;
    std::snprintf(line, sizeof line, "%s\t %i\t %i\t %i\r\n", band.c_str(),
                  qsos, points, static_cast<int>(keys.size()));
    text += line;
    total_points += points;
    total_kda += static_cast<long>(keys.size());
  }
  std::snprintf(line, sizeof line, "Total\t %i\t %li\t %li\r\n",
                static_cast<int>(state.store.size()), total_points, total_kda);
  text += line;
  std::snprintf(line, sizeof line, "\r\nScore: %li*%li = %li\r\n", total_points,
                total_kda, total_points * total_kda);
  return text + line;
}

class ScoreSummaryTest : public ::testing::Test {
 protected:
  testing::MemoryEnv env_;
  ContestState state_;
};

TEST_F(ScoreSummaryTest, EmptyRun) {
  const Summary summary = BuildSummary(state_);
  EXPECT_EQ(summary.text,
            "\tZELMAR TEST \r\n\tQSOs\tPoints\tKDA\r\n"
            "Total\t 0\t 0\t 0\r\n\r\nScore: 0*0 = 0\r\n");
  EXPECT_EQ(summary.score, 0);
}

// Band 10 has CW 2 + SSB 1 + RTTY 3 = 6 points over three keys, and band 160 has two CW QSOs with
// one key for 4 points. F leaves band 80 listed but never reaches the store, so Total is 6
// records, 10 points, 4 KDA, and the score is 10*4 = 40.
TEST_F(ScoreSummaryTest, CountsBandByBand) {
  AddQso(env_, state_, Qso("A", "A01", "CW", "10", 9.5));
  AddQso(env_, state_,
         Qso("B", "A01", "SSB", "10", 9.5));  // other mode: new KDA
  AddQso(env_, state_, Qso("C", "a01", "RTTY", "10", 10.5));  // other hour
  AddQso(env_, state_, Qso("D", "A01", "CW", "160", 9.5));    // other band
  AddQso(env_, state_, Qso("E", "A01", "CW", "160", 9.7));    // same key
  AddQso(env_, state_, Qso("F", "X01", "CW", "80", 9.5));  // band without QSOs
  AddQso(env_, state_,
         Qso("", "B01", "CW", "160", 9.5));  // no call: total only
  const Summary summary = BuildSummary(state_);
  EXPECT_EQ(summary.text,
            "\tZELMAR TEST \r\n\tQSOs\tPoints\tKDA\r\n"
            "160\t 2\t 4\t 1\r\n"
            "80\t 0\t 0\t 0\r\n"
            "10\t 3\t 6\t 3\r\n"
            "Total\t 6\t 10\t 4\r\n"
            "\r\nScore: 10*4 = 40\r\n");
  EXPECT_EQ(summary.score, 40);
  EXPECT_EQ(state_.bands.at(0), "160");  // the sorted order stays
  EXPECT_EQ(BuildSummary(state_).text, summary.text);
}

TEST_F(ScoreSummaryTest, ScoreSaturatesInsteadOfOverflowing) {
  // 90000 points times 30000 keys does not fit in 32 bits.
  QsoStore& store = state_.store;
  QsoView r;
  r.band = "20";
  r.mode = "RTTY";
  r.exchange_sent = r.exchange_received = "A01";
  for (int i = 0; i < 30000; ++i) {
    const std::string call = "C" + std::to_string(i);
    const std::string key = "K" + std::to_string(i);
    r.call = call;
    r.kda_key = key;
    store.AppendIfNew(r);
  }
  // Without this entry BuildSummary would sum no band at all, since it walks only state.bands.
  state_.bands.Add("20");
  const Summary summary = BuildSummary(state_);
  // 30000 RTTY records give 90000 points; 90000*30000 is 2.7e9, above 2147483647, so the score is
  // held there while the text still shows both factors.
  EXPECT_EQ(summary.score, 2147483647);
  EXPECT_NE(summary.text.find("Score: 90000*30000 = 2147483647"),
            std::string::npos);
}

TEST_F(ScoreSummaryTest, TallyMatchesAFullRecount) {
  // A fixed seed makes every run draw the same 4000 steps.
  std::mt19937 random(20261211);
  const char* bands[] = {"160", "80", "40", "20", "15", "10", "3.5", ""};
  const char* modes[] = {"CW", "SSB", "RTTY", "RTTY", "FM"};
  const char* codes[] = {"A01", "a01", " B19 ", "Z03", "X01", "Q18", ""};
  const char* calls[] = {"UA1A", "UA1B", "RA3C", "", "R7D", "UA9E"};
  // sizeof sees the whole array because it is taken by reference.
  auto pick = [&](auto& array) {
    return array[random() % (sizeof array / sizeof array[0])];
  };
  for (int step = 0; step < 4000; ++step) {
    // Hours are multiples of a third from 0 to 23.67; the lists include empty bands, calls and
    // codes, plus padded and lower-case codes.
    const QsoInput q = Qso(pick(calls), pick(codes), pick(modes), pick(bands),
                           static_cast<double>(random() % 72) / 3.0);
    // About one step in three removes the drawn QSO instead of adding it, so the tally must also
    // go down.
    if (random() % 3 == 0) {
      RemoveQso(state_, q);
    } else {
      AddQso(env_, state_, q);
    }
    // Comparing every 97th step, and once at the end, keeps the slow recount affordable.
    if (step % 97 == 0) {
      const Summary summary = BuildSummary(state_);
      ASSERT_EQ(summary.text, Recount(state_)) << "step " << step;
    }
  }
  EXPECT_EQ(BuildSummary(state_).text, Recount(state_));
}

}  // namespace
}  // namespace stats
