// One plug-in instance over an environment in memory: the order of work
// inside each request, and what each request leaves on "disk".

#include "stats/plugin.h"

#include <gtest/gtest.h>

#include "stats/test_support/memory_env.h"

namespace stats {
namespace {

// A valid 20 m CW QSO from UA3A at OLE day `day`; 46000.5 is noon, which the log test expects as
// "2025-12-09 1200".
QsoInput Qso(std::string_view call, double day) {
  QsoInput q;
  q.own_call = "UA3A";
  q.worked_call = call;
  q.time = COleDateTime{day, COleDateTime::kValid};
  q.frequency_hz = 14025000;
  q.mode = "CW";
  q.rst_sent = q.rst_received = "599";
  q.exchange_sent = "B05";
  q.exchange_received = "A01";
  q.band = "20";
  return q;
}

// `env_` is declared before `plugin_`, so the environment exists before the plug-in keeps its
// address. Each test gets a fresh pair.
class PluginTest : public ::testing::Test {
 protected:
  testing::MemoryEnv env_;
  Plugin plugin_{&env_};
};

// Three resets, across both log flags and two station calls, record a single start. The companion
// starts once per plug-in instance, not once per reset.
TEST_F(PluginTest, CompanionStartsOncePerLoad) {
  plugin_.set_station_form([](StationTexts&) { return 2; });
  EXPECT_EQ(plugin_.ResetStats("UA3A", 0), 1);
  EXPECT_EQ(plugin_.ResetStats("UA3A", 1), 1);
  EXPECT_EQ(plugin_.ResetStats("RA1A", 0), 1);
  EXPECT_EQ(env_.started, std::vector<std::string>{".\\Plugins\\Tamrik.exe"});
}

// One QSO scores 2 points and 1 KDA, so 2*1 = 2. That score is saved as Claimed=2, and without the
// log flag no .cbr file appears.
TEST_F(PluginTest, ResultSavesTheClaimedScore) {
  plugin_.ResetStats("UA3A", 0);
  plugin_.AddData(Qso("RA1A", 46000.5));
  int score = 0;
  EXPECT_STREQ(plugin_.GetResult(&score),
               "\tZELMAR TEST \r\n\tQSOs\tPoints\tKDA\r\n20\t 1\t 2\t 1\r\n"
               "Total\t 1\t 2\t 1\r\n\r\nScore: 2*1 = 2\r\n"
               "Scored by the ZELMAR TEST plug-in");
  EXPECT_EQ(score, 2);
  EXPECT_EQ(env_.Bytes(kSettingsFile), "[Settings]\r\nClaimed=2\r\n");
  EXPECT_EQ(env_.Bytes("UA3A.cbr"), "<missing>");  // no log flag
}

// With the flag set, the caller gets -1 while the state and the log's CLAIMED-SCORE keep 2. One
// stored QSO leaves exactly one buffered Cabrillo line.
TEST_F(PluginTest, LogFlagWritesTheCabrilloLog) {
  plugin_.set_station_form([](StationTexts& t) {
    t.name = "Ivan";
    return 1;
  });
  plugin_.ResetStats("UA3A", 1);
  plugin_.AddData(Qso("RA1A", 46000.5));
  int score = 0;
  plugin_.GetResult(&score);
  EXPECT_EQ(score, -1);
  EXPECT_EQ(plugin_.state().last_score, 2);
  const std::string log = env_.Bytes("UA3A.cbr");
  EXPECT_NE(log.find("CLAIMED-SCORE: 2\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("NAME: Ivan\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("\r\nQSO: 14025 CW 2025-12-09 1200 UA3A "),
            std::string::npos)
      << log;
  EXPECT_EQ(plugin_.cabrillo_lines().size(), 1u);
}

// The same stored QSO gives different answers at two clock readings: 0.52 × 24 = 12.48 h is 12:28,
// and 0.55 × 24 = 13.2 h is 13:12. So CheckCall depends on the environment's hour.
TEST_F(PluginTest, CallCheckReadsTheEnvironmentsClock) {
  plugin_.ResetStats("UA3A", 0);
  plugin_.AddData(Qso("RA1A", 46000.5));
  char message[128] = "";
  env_.now = COleDateTime{46003.52, COleDateTime::kValid};  // 12:28
  EXPECT_EQ(plugin_.CheckCall("RA1A", "CW", "20", message), 0);
  env_.now = COleDateTime{46003.55, COleDateTime::kValid};  // 13:12
  EXPECT_EQ(plugin_.CheckCall("RA1A", "CW", "20", message), 1);
}

// SetupSet only shows its message through the environment and changes no contest state.
TEST_F(PluginTest, SetupSetShowsItsMessage) {
  plugin_.SetupSet();
  EXPECT_EQ(env_.messages,
            std::vector<std::string>{"No additional setup for this contest"});
}

}  // namespace
}  // namespace stats
