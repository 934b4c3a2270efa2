// A failed companion start is not retried: the flag is set either way, so
// the companion is started at most once while the library stays loaded.

#include "stats/station/stats_reset.h"

#include "stats/core/ubn_report.h"

namespace stats {

int ResetStats(Env& env, const StationFormRunner& form, ContestState& state,
               LogHeader& header, std::string_view station_call,
               int contest_log_flag) {
  if (!state.companion_started) {
    env.StartProgram(kCompanionCommand);
    state.companion_started = true;
  }
  state.store.Clear();
  state.bands.Clear();
  state.contest_log_flag = contest_log_flag;
  StartReport(env, station_call);
  env.WriteFile("tmp.tmp", {});
  if (state.contest_log_flag != 0) {
    SetupStation(env, form, header, station_call);
  }
  return 1;
}

}  // namespace stats
