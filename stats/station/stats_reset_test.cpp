/*
 * Checks that ResetStats empties a run's store and band list, starts the companion once, and
 * rewrites only its own files.
 */
#include "stats/station/stats_reset.h"

#include <gtest/gtest.h>

#include "stats/core/accounting.h"
#include "stats/test_support/memory_env.h"

namespace stats {
namespace {

TEST(StatsResetTest, StartsAFreshRun) {
  testing::MemoryEnv env;
  ContestState state;
  LogHeader header;
  header.name = "kept";
  QsoInput q;
  q.own_call = "UA3A";
  q.worked_call = "RA1A";
  q.mode = "CW";
  q.exchange_sent = "A01";
  q.exchange_received = "A01";
  q.band = "20";
  AddQso(env, state, q);
  env.files["tmp.tmp"] = "old";
  env.files["RA9A-ubn.txt"] = "other run";

  // With flag 0 no setup runs, so the header keeps its name; the report file is named after the
  // stem "UA3A_P".
  EXPECT_EQ(ResetStats(env, {}, state, header, "UA3A/P", 0), 1);
  EXPECT_EQ(env.started, std::vector<std::string>{".\\Plugins\\Tamrik.exe"});
  EXPECT_EQ(state.store.size(), 0u);
  EXPECT_EQ(state.bands.size(), 0u);
  EXPECT_EQ(env.Bytes("UA3A_P-ubn.txt"), "Zelmar Test UBN file UA3A/P\r\n\r\n");
  EXPECT_EQ(env.Bytes("tmp.tmp"), "");
  EXPECT_EQ(env.Bytes("RA9A-ubn.txt"), "other run");
  EXPECT_EQ(header.name, "kept");

  // The companion starts once while the library stays loaded.
  EXPECT_EQ(ResetStats(env, {}, state, header, "", 0), 1);
  EXPECT_EQ(env.started.size(), 1u);
  // An empty call gives the bare "-ubn.txt" name.
  EXPECT_EQ(env.Bytes("-ubn.txt"), "Zelmar Test UBN file \r\n\r\n");
  EXPECT_EQ(state.contest_log_flag, 0);
}

}  // namespace
}  // namespace stats
