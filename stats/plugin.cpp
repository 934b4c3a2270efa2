// The order of the work inside each request is the host's contract; the
// work itself lives in the layers below.

#include "stats/plugin.h"

#include <optional>

#include "stats/checks/call_check.h"
#include "stats/core/accounting.h"
#include "stats/core/ole_date.h"
#include "stats/results/cabrillo.h"
#include "stats/results/score_summary.h"
#include "stats/station/stats_reset.h"

namespace stats {

// A null `env` falls back to DefaultEnv(), so `env_` is never null; every method dereferences it
// without a check.
Plugin::Plugin(Env* env) : env_(env != nullptr ? env : DefaultEnv()) {}

void Plugin::set_env(Env* env) { env_ = env != nullptr ? env : DefaultEnv(); }

int Plugin::AddData(const QsoInput& qso) { return AddQso(*env_, state_, qso); }

int Plugin::RemoveData(const QsoInput& qso) { return RemoveQso(state_, qso); }

int Plugin::CheckCall(std::string_view call, std::string_view mode,
                      std::string_view band, char* message) {
  // The hour comes from the environment's clock rather than the system's. It is -1 when that time
  // has no calendar form.
  const std::optional<CalendarTime> now = ToCalendar(env_->UtcNow());
  return stats::CheckCall(state_.store, call, mode, band, now ? now->hour : -1,
                          message);
}

// The summary becomes the owned result text, and the returned pointer stays valid until the next
// call rebuilds it. With the log flag set, the caller's score turns into -1, but `last_score`
// keeps the real value. In the tests, one QSO gives a score of 2, the caller sees -1, and the
// log's header still reads 2.
const char* Plugin::GetResult(int* score) {
  Summary summary = BuildSummary(state_);
  state_.result_text = std::move(summary.text);
  state_.last_score = summary.score;
  if (score != nullptr) *score = summary.score;
  // The claimed score is saved on every call, whether or not the log flag is set.
  SaveClaimedScore(*env_, summary.score);
  state_.result_text.append(kSummaryCredit);
  if (state_.contest_log_flag != 0) {
    ExportCabrilloLog(*env_, header_, state_.store, state_.last_score,
                      cabrillo_lines_);
    if (score != nullptr) *score = -1;
  }
  return state_.result_text.c_str();
}

int Plugin::ResetStats(std::string_view station_call, int contest_log_flag) {
  return stats::ResetStats(*env_, form_, state_, header_, station_call,
                           contest_log_flag);
}

void Plugin::SetupSet() {
  env_->ShowMessage("No additional setup for this contest");
}

}  // namespace stats
