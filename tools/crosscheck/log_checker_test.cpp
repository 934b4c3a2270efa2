#include "tools/crosscheck/log_checker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "bench/contest_generator.h"
#include "tools/crosscheck/check_pairing.h"

namespace zelmar {
namespace {

// A QSO line of `own` (sending A01 unless told) at 12:MM on 2026-05-02.
struct Q {
  std::string own, worked;
  std::string time = "1200";
  std::string received = "B02";
  std::string frequency = "7010";
  std::string mode = "CW";
  std::string sent = "A01";
};

std::string Line(const Q& q) {
  return "QSO: " + q.frequency + " " + q.mode + " 2026-05-02 " + q.time + " " +
         q.own + " 599 " + q.sent + " " + q.worked + " 599 " + q.received;
}

CabrilloLog MakeLog(const std::string& call, const std::vector<Q>& qsos) {
  std::string text =
      "START-OF-LOG: 3.0\nCALLSIGN: " + call + "\nCONTEST: ZELMAR TEST\n";
  for (Q q : qsos) {
    q.own = call;
    text += Line(q) + "\n";
  }
  text += "END-OF-LOG:\n";
  CabrilloLog log;
  EXPECT_EQ(ReadCabrillo(text, &log), LogRefusal::kNone);
  return log;
}

struct RuleCase {
  const char* name;
  std::vector<std::pair<std::string, std::vector<Q>>> logs;
  std::vector<std::string> first_log;  // the statuses of the first log
  std::string detail;                  // in the first log's last verdict
};

std::vector<LogVerdict> Check(const RuleCase& c,
                              std::vector<CabrilloLog>* logs) {
  for (const auto& [call, qsos] : c.logs) logs->push_back(MakeLog(call, qsos));
  return CheckLogs(*logs, CheckLimits());
}

class RuleTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(RuleTest, JudgesTheFirstLog) {
  const RuleCase& c = GetParam();
  std::vector<CabrilloLog> logs;
  const std::vector<LogVerdict> verdicts = Check(c, &logs);
  std::vector<std::string> statuses;
  for (const QsoVerdict& v : verdicts[0].qsos) {
    statuses.push_back(StatusWord(v.status));
  }
  EXPECT_EQ(statuses, c.first_log);
  EXPECT_EQ(DetailOf(verdicts[0], verdicts[0].qsos.back()), c.detail);
}

const Q kToB{"", "UA3B"};
const Q kToA{"", "UA1A", "1200", "A01", "7010", "CW", "B02"};

INSTANTIATE_TEST_SUITE_P(
    Rules, RuleTest,
    ::testing::Values(
        RuleCase{"invalid_mode",
                 {{"UA1A", {{"", "UA3B", "1200", "B02", "7010", "FM"}}}},
                 {"invalid"},
                 "mode FM is not CW, PH or RY"},
        RuleCase{"invalid_band",
                 {{"UA1A", {{"", "UA3B", "1200", "B02", "7350"}}}},
                 {"invalid"},
                 "7350 kHz is outside the contest bands"},
        RuleCase{"invalid_exchange",
                 {{"UA1A", {{"", "UA3B", "1200", "Q99"}}}},
                 {"invalid"},
                 "exchange Q99 is not a KDA code"},
        RuleCase{"own_call",
                 {{"UA1A", {{"", "ua1a"}}}},
                 {"invalid"},
                 "works the log's own call"},
        RuleCase{"dupe_same_hour",
                 {{"UA1A", {kToB, {"", "UA3B", "1259"}}},
                  {"UA3B",
                   {kToA, {"", "UA1A", "1259", "A01", "7010", "CW", "B02"}}}},
                 {"ok", "dupe"},
                 "repeats line 4 in the same hour"},
        RuleCase{"next_hour_is_a_new_tour",
                 {{"UA1A", {kToB, {"", "UA3B", "1300"}}},
                  {"UA3B",
                   {kToA, {"", "UA1A", "1300", "A01", "7010", "CW", "B02"}}}},
                 {"ok", "ok"},
                 ""},
        RuleCase{"ok_within_the_window",
                 {{"UA1A", {kToB}},
                  {"UA3B", {{"", "UA1A", "1205", "A01", "7010", "CW", "B02"}}}},
                 {"ok"},
                 ""},
        RuleCase{"nil_outside_the_window",
                 {{"UA1A", {kToB}},
                  {"UA3B", {{"", "UA1A", "1206", "A01", "7010", "CW", "B02"}}}},
                 {"nil"},
                 "not in UA3B's log"},
        RuleCase{"nil_on_another_band",
                 {{"UA1A", {kToB}},
                  {"UA3B", {{"", "UA1A", "1200", "A01", "3510", "CW", "B02"}}}},
                 {"nil"},
                 "not in UA3B's log"},
        RuleCase{"busted_exchange",
                 {{"UA1A", {{"", "UA3B", "1200", "b12"}}}, {"UA3B", {kToA}}},
                 {"busted-exchange"},
                 "UA3B sent B02, you copied B12"},
        RuleCase{"busted_call_substituted",
                 {{"UA1A", {{"", "UA3C"}}}, {"UA3B", {kToA}}},
                 {"busted-call"},
                 "should be UA3B"},
        RuleCase{"busted_call_inserted",
                 {{"UA1A", {{"", "UA3BB"}}}, {"UA3B", {kToA}}},
                 {"busted-call"},
                 "should be UA3B"},
        RuleCase{"busted_call_deleted",
                 {{"UA1A", {{"", "UA3"}}}, {"UA3B", {kToA}}},
                 {"busted-call"},
                 "should be UA3B"},
        RuleCase{"busted_call_swapped",
                 {{"UA1A", {{"", "UA3BX"}}}, {"UA3XB", {kToA}}},
                 {"busted-call"},
                 "should be UA3XB"},
        // Two characters off only on strong evidence: the station holds a
        // QSO with this log's call within two minutes, the exchanges
        // agreeing both ways (RA9ID logged as RA3DI: 9 for 3, ID swapped).
        RuleCase{
            "two_characters_off_with_evidence",
            {{"RU1SV", {{"", "RA3DI", "1648"}}},
             {"RA9ID", {{"", "RU1SV", "1647", "A01", "7010", "CW", "B02"}}}},
            {"busted-call"},
            "should be RA9ID: RA9ID logged you 1 minute apart, and the "
            "exchanges agree: you sent A01 and copied B02"},
        RuleCase{
            "the_innocent_side_keeps_it",
            {{"RA9ID", {{"", "RU1SV", "1647", "A01", "7010", "CW", "B02"}}},
             {"RU1SV", {{"", "RA3DI", "1648"}}}},
            {"ok"},
            "RU1SV logged you as RA3DI"},
        RuleCase{
            "two_characters_off_three_minutes_apart",
            {{"RU1SV", {{"", "RA3DI", "1650"}}},
             {"RA9ID", {{"", "RU1SV", "1647", "A01", "7010", "CW", "B02"}}}},
            {"unique"},
            "RA3DI sent no log and is in no other"},
        RuleCase{
            "two_characters_off_with_another_exchange",
            {{"RU1SV", {{"", "RA3DI", "1648", "B07"}}},
             {"RA9ID", {{"", "RU1SV", "1647", "A01", "7010", "CW", "B02"}}}},
            {"unique"},
            "RA3DI sent no log and is in no other"},
        RuleCase{
            "two_candidates_the_nearer_wins",
            {{"RU1SV", {{"", "RA3DI", "1648"}}},
             {"RA8ID", {{"", "RU1SV", "1646", "A01", "7010", "CW", "B02"}}},
             {"RA9ID", {{"", "RU1SV", "1647", "A01", "7010", "CW", "B02"}}}},
            {"busted-call"},
            "should be RA9ID: RA9ID logged you 1 minute apart, and the "
            "exchanges agree: you sent A01 and copied B02"},
        RuleCase{
            "two_candidates_equally_near_pair_nothing",
            {{"RU1SV", {{"", "RA3DI", "1648"}}},
             {"RA8ID", {{"", "RU1SV", "1649", "A01", "7010", "CW", "B02"}}},
             {"RA9ID", {{"", "RU1SV", "1647", "A01", "7010", "CW", "B02"}}}},
            {"unique"},
            "RA3DI sent no log and is in no other"},
        // Each station's call is one character off the call the other
        // logged, but neither log names the other: no evidence of a bust.
        RuleCase{
            "both_calls_off_are_no_pair",
            {{"UA1ABC", {{"", "UA9AAA", "1203", "C05", "7012"}}},
             {"UA9AAB", {{"", "UA1ABD", "1204", "A01", "7015", "CW", "B12"}}},
             {"UA3XYZ", {{"", "UA9AAA", "1230", "C05", "7020", "CW", "B13"}}}},
            {"unchecked"},
            "UA9AAA sent no log; 2 logs name it"},
        RuleCase{
            "both_calls_off_seen_from_the_other_log",
            {{"UA9AAB", {{"", "UA1ABD", "1204", "A01", "7015", "CW", "B12"}}},
             {"UA1ABC", {{"", "UA9AAA", "1203", "C05", "7012"}}},
             {"UA3XYZ", {{"", "UA9AAA", "1230", "C05", "7020", "CW", "B13"}}}},
            {"unique"},
            "UA1ABD sent no log and is in no other"},
        RuleCase{"the_other_miscopied_my_call",
                 {{"UA1A", {kToB}},
                  {"UA3B", {{"", "UA1X", "1200", "A01", "7010", "CW", "B02"}}}},
                 {"ok"},
                 "UA3B logged you as UA1X"},
        RuleCase{"the_other_miscopied_my_exchange",
                 {{"UA1A", {kToB}},
                  {"UA3B", {{"", "UA1A", "1200", "A07", "7010", "CW", "B02"}}}},
                 {"ok"},
                 ""},
        RuleCase{"unchecked_in_two_logs",
                 {{"UA1A", {{"", "UA9Z"}}}, {"UA3B", {{"", "UA9Z"}}}},
                 {"unchecked"},
                 "UA9Z sent no log; 2 logs name it"},
        RuleCase{"unique_in_one_log",
                 {{"UA1A", {{"", "UA9Z"}}},
                  {"UA3B", {{"", "UA1A", "1230", "A01", "7010", "CW", "B02"}}}},
                 {"unique"},
                 "UA9Z sent no log and is in no other"},
        RuleCase{"three_logs_agree_on_what_it_sent",
                 {{"UA1A", {{"", "UA9Z", "1200", "C05"}}},
                  {"UA3B", {{"", "UA9Z", "1200", "C04"}}},
                  {"UA4C", {{"", "UA9Z", "1200", "C04"}}},
                  {"UA6D", {{"", "UA9Z", "1200", "c04"}}}},
                 {"busted-exchange"},
                 "3 logs agree UA9Z sent C04, you copied C05"},
        RuleCase{"two_logs_are_no_agreement",
                 {{"UA1A", {{"", "UA9Z", "1200", "C05"}}},
                  {"UA3B", {{"", "UA9Z", "1200", "C04"}}},
                  {"UA4C", {{"", "UA9Z", "1200", "C04"}}}},
                 {"unchecked"},
                 "UA9Z sent no log; 3 logs name it"}),
    [](const ::testing::TestParamInfo<RuleCase>& info) {
      return std::string(info.param.name);
    });

// The station that copied right keeps the QSO, whichever of the call or
// the exchange the other side got wrong; only the one who erred loses it.
TEST(LogCheckerTest, TheSideThatCopiedRightLosesNothing) {
  std::vector<CabrilloLog> logs = {
      MakeLog("UA1A", {{"", "UA3B", "1200"}, {"", "UA3B", "1300"}}),
      MakeLog("UA3B", {{"", "UA1X", "1200", "A01", "7010", "CW", "B02"},
                       {"", "UA1A", "1300", "A05", "7010", "CW", "B02"}})};
  const std::vector<LogVerdict> v = CheckLogs(logs, CheckLimits());
  EXPECT_EQ(v[0].qsos[0].status, QsoStatus::kOk);
  EXPECT_EQ(v[0].qsos[1].status, QsoStatus::kOk);
  EXPECT_EQ(v[1].qsos[0].status, QsoStatus::kBustedCall);
  EXPECT_EQ(DetailOf(v[1], v[1].qsos[0]), "should be UA1A");
  EXPECT_EQ(v[1].qsos[1].status, QsoStatus::kBustedExchange);
  EXPECT_EQ(v[0].counted, 2);
  EXPECT_EQ(v[1].counted, 0);
}

// Ties in the pairing are broken by time, then by the logs' calls: no
// order of the logs moves a QSO from one entrant to another. Here UA1A's
// UA3C is one character off both UA3B and UA3D, who each logged UA1A at the
// same minute; UA3B's call comes first.
TEST(LogCheckerTest, TheOrderOfTheLogsChangesNothing) {
  const std::vector<CabrilloLog> made = {
      MakeLog("UA1A", {{"", "UA3C"}}),
      MakeLog("UA3D", {kToA}),
      MakeLog("UA3B", {kToA}),
  };
  std::vector<size_t> order = {0, 1, 2};
  do {
    std::vector<CabrilloLog> logs;
    for (size_t i : order) logs.push_back(made[i]);
    const std::vector<LogVerdict> v = CheckLogs(logs, CheckLimits());
    std::map<std::string, std::string> by_call;
    for (size_t i = 0; i < logs.size(); ++i) {
      by_call[logs[i].call] = std::string(StatusWord(v[i].qsos[0].status)) +
                              " " + std::string(DetailOf(v[i], v[i].qsos[0]));
    }
    EXPECT_EQ(by_call["UA1A"], "busted-call should be UA3B");
    EXPECT_EQ(by_call["UA3B"], "ok UA1A logged you as UA3C");
    EXPECT_EQ(by_call["UA3D"], "nil not in UA1A's log");
  } while (std::next_permutation(order.begin(), order.end()));
}

// A log's clock error is taken out before pairing: the median of its
// differences from ten pairs on; from three to nine only when they all lie
// within a minute of it; from fewer, never. UA3B's clock is right: most of
// its QSOs are with UA4C, which agrees. UA1A logs its QSOs with UA3B late
// by `late`, one QSO an hour.
struct ClockCase {
  const char* name;
  std::vector<int> late;  // minutes, one per QSO
  int clock;              // the error taken out of UA1A's log
};

class ClockTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockTest, TakesOutWhatTheQsosAgreeOn) {
  const ClockCase& c = GetParam();
  std::vector<Q> fast, right, other;
  for (int i = 0; i < 11; ++i) {
    const std::string hour = std::to_string(12 + i);
    if (i < static_cast<int>(c.late.size())) {
      const int minute = 10 + c.late[i];
      fast.push_back({"", "UA3B", hour + std::to_string(minute)});
      right.push_back({"", "UA1A", hour + "10", "A01", "7010", "CW", "B02"});
    }
    right.push_back({"", "UA4C", hour + "50", "C03", "3510"});
    other.push_back({"", "UA3B", hour + "50", "B02", "3510"});
  }
  std::vector<CabrilloLog> logs = {
      MakeLog("UA1A", fast), MakeLog("UA3B", right), MakeLog("UA4C", other)};
  const std::vector<LogVerdict> v = CheckLogs(logs, CheckLimits());
  EXPECT_EQ(v[0].clock_offset, c.clock);
  EXPECT_EQ(v[0].offset_pairs, static_cast<int>(c.late.size()));
  EXPECT_EQ(v[1].clock_offset, 0);
  // Taken out, the clock error costs neither side a QSO; left in, both
  // lose them.
  const int64_t held = c.clock != 0 ? static_cast<int64_t>(c.late.size()) : 0;
  EXPECT_EQ(v[0].counts[static_cast<int>(QsoStatus::kOk)], held);
  size_t with_ua1a = 0;  // UA3B's lines with UA1A held
  for (size_t k = 0; k < v[1].qsos.size(); ++k) {
    with_ua1a += logs[1].Call(logs[1].qsos[k]) == "UA1A" &&
                 v[1].qsos[k].status == QsoStatus::kOk;
  }
  EXPECT_EQ(static_cast<int64_t>(with_ua1a), held);
}

INSTANTIATE_TEST_SUITE_P(
    Clocks, ClockTest,
    ::testing::Values(
        ClockCase{"ten_pairs_give_their_median",
                  {20, 20, 20, 21, 20, 19, 20, 20, 20, 24},
                  20},
        ClockCase{"nine_that_agree", {20, 20, 21, 20, 20, 19, 20, 21, 20}, 20},
        ClockCase{"exactly_three_that_agree", {20, 21, 20}, 20},
        ClockCase{"three_two_minutes_apart", {20, 20, 22}, 0},
        ClockCase{"nine_scattered", {20, 20, 21, 20, 20, 19, 20, 21, 26}, 0},
        ClockCase{"two_are_too_few", {20, 20}, 0}),
    [](const ::testing::TestParamInfo<ClockCase>& info) {
      return std::string(info.param.name);
    });

TEST(LogCheckerTest, ScoresPointsTimesMultipliersOfTheCountedQsos) {
  // CW 2 + PH 1 + RY 3 + CW 2 points; multipliers: B02 CW 12h, B02 PH 12h,
  // B02 RY 12h on 40 m, and B02 CW 12h on 20 m: 4. The nil counts nothing.
  std::vector<CabrilloLog> logs = {
      MakeLog("UA1A", {{"", "UA9Z"},
                       {"", "UA9Z", "1201", "B02", "7060", "PH"},
                       {"", "UA9Z", "1202", "B02", "7040", "RY"},
                       {"", "UA9Z", "1203", "B02", "14010", "CW"},
                       {"", "UA3B", "1204"}}),
      MakeLog("UA3B", {{"", "UA9Z"},
                       {"", "UA9Z", "1201", "B02", "7060", "PH"},
                       {"", "UA9Z", "1202", "B02", "7040", "RY"},
                       {"", "UA9Z", "1203", "B02", "14010", "CW"}})};
  const std::vector<LogVerdict> v = CheckLogs(logs, CheckLimits());
  EXPECT_EQ(v[0].score.points, 8);
  EXPECT_EQ(v[0].score.multipliers, 4);
  EXPECT_EQ(v[0].score.score, 32);
  EXPECT_EQ(v[0].counted, 4);
}

TEST(LogCheckerTest, FindsLogsOfOneCall) {
  const std::vector<CabrilloLog> logs = {
      MakeLog("UA1A", {}), MakeLog("UA3B", {}), MakeLog("ua1a", {})};
  EXPECT_EQ(DuplicateCalls(logs), (std::vector<std::vector<size_t>>{{0, 2}}));
}

TEST(LogCheckerTest, OneCharacterOff) {
  EXPECT_TRUE(OneCharacterOff("UA1ABC", "UA1ABD"));
  EXPECT_TRUE(OneCharacterOff("UA1ABC", "UA1AB"));
  EXPECT_TRUE(OneCharacterOff("UA1AB", "UA1ABC"));
  EXPECT_TRUE(OneCharacterOff("UA1ABC", "UA1BAC"));
  EXPECT_FALSE(OneCharacterOff("UA1ABC", "UA1ABC"));
  EXPECT_FALSE(OneCharacterOff("UA1ABC", "UA1BCA"));
  EXPECT_FALSE(OneCharacterOff("UA1ABC", "UA1ABC/P"));
  EXPECT_TRUE(TwoCharactersOff("RA9ID", "RA3DI"));  // 9 for 3, ID swapped
  EXPECT_TRUE(TwoCharactersOff("UA1ABC", "UA1AXYBC"));
  EXPECT_FALSE(TwoCharactersOff("UA1ABC", "UA1ABD"));
  EXPECT_FALSE(TwoCharactersOff("UA1ABC", "UA1ABC"));
  EXPECT_FALSE(TwoCharactersOff("UA1ABC", "UA1XYZ"));
}

// Contests made with known truth: every line's status, every score and
// the clock errors must come out exactly.
void ExpectTheTruth(const zelmar_bench::ContestPlan& plan) {
  const zelmar_bench::GeneratedContest contest =
      zelmar_bench::GenerateContest(plan);
  std::vector<CabrilloLog> logs(contest.logs.size());
  for (size_t i = 0; i < logs.size(); ++i) {
    ASSERT_EQ(ReadCabrillo(contest.logs[i].bytes, &logs[i]), LogRefusal::kNone)
        << contest.logs[i].file_name;
  }
  const std::vector<LogVerdict> verdicts = CheckLogs(logs, CheckLimits());
  size_t judged = 0;
  for (size_t i = 0; i < logs.size(); ++i) {
    const std::string& file = contest.logs[i].file_name;
    for (size_t k = 0; k < logs[i].qsos.size(); ++k) {
      if (logs[i].qsos[k].extra) continue;
      const auto truth = contest.status.find({file, logs[i].qsos[k].line});
      ASSERT_NE(truth, contest.status.end()) << file;
      EXPECT_EQ(StatusWord(verdicts[i].qsos[k].status), truth->second)
          << file << " line " << logs[i].qsos[k].line << ": "
          << DetailOf(verdicts[i], verdicts[i].qsos[k]);
      ++judged;
    }
    EXPECT_EQ(verdicts[i].score.score, contest.score.at(logs[i].call)) << file;
    // Entries are logged up to a minute late, so a clock is known to
    // within a minute.
    EXPECT_LE(
        std::abs(verdicts[i].clock_offset - contest.clock.at(logs[i].call)), 1)
        << file;
  }
  EXPECT_EQ(judged, contest.status.size());
}

TEST(LogCheckerTest, FindsTheTruthOfSimulatedContests) {
  for (const bool wild : {false, true}) {
    for (const bool dense : {false, true}) {
      for (uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed << " wild " << wild
                                          << " dense " << dense);
        zelmar_bench::ContestPlan plan;
        plan.seed = seed;
        plan.wild_logs = wild;
        plan.dense_calls = dense;
        ExpectTheTruth(plan);
      }
    }
  }
}

// Small logs whose clocks run 20 minutes fast, and calls miscopied in two
// characters: their QSOs held, the miscopier's line a busted call.
TEST(LogCheckerTest, FindsTheTruthOfSmallClocksAndTwoCharacterMiscopies) {
  for (uint32_t seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    zelmar_bench::ContestPlan plan;
    plan.seed = seed;
    plan.small_clock_logs = true;
    plan.two_character_miscopies = true;
    const zelmar_bench::GeneratedContest contest =
        zelmar_bench::GenerateContest(plan);
    // The modes make what they say: small fast logs, two-character busts.
    int small_fast = 0;
    for (const auto& log : contest.logs) {
      size_t qsos = 0;  // its QSOs, less the lines no contest accepts
      for (const auto& [line, status] : contest.status) {
        qsos += line.first == log.file_name && status != "invalid";
      }
      small_fast += contest.clock.at(log.call) == 20 && qsos >= 3 && qsos <= 9;
    }
    EXPECT_EQ(small_fast, 2);
    ExpectTheTruth(plan);
  }
}

}  // namespace
}  // namespace zelmar
