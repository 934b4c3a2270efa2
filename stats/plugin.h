// The plug-in as an object: the contest state, the station details and the
// Cabrillo line buffer of one loaded library, with the environment it talks
// to the operating system through. The exports drive the one instance that
// LoadedPlugin() returns; the score tool, the tests, the benchmark and the
// fuzzers hand that instance (or one of their own) another environment and
// a station form of their own. None of this is exported to the host.

#ifndef STATS_PLUGIN_H_
#define STATS_PLUGIN_H_

#include <cstdint>
#include <string_view>
#include <utility>

#include "stats/core/contest_state.h"
#include "stats/core/env.h"
#include "stats/core/qso_input.h"
#include "stats/results/line_list.h"
#include "stats/station/log_header.h"
#include "stats/station/station_dialog.h"

namespace stats {

class Plugin {
 public:
  // `env` must outlive the plug-in; nullptr means DefaultEnv().
  explicit Plugin(Env* env = nullptr);
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;

  // Every later call talks to the OS through `env` (nullptr: DefaultEnv()).
  // `env` must outlive its use.
  void set_env(Env* env);
  Env& env() const { return *env_; }

  // The station details are filled in by `form` instead of the platform's
  // dialog; an empty function returns to the dialog.
  void set_station_form(StationFormRunner form) { form_ = std::move(form); }

  // The exports' behaviour, with their parameters already read.
  int AddData(const QsoInput& qso);
  int RemoveData(const QsoInput& qso);
  int CheckCall(std::string_view call, std::string_view mode,
                std::string_view band, char* message);
  const char* GetResult(int* score);
  int ResetStats(std::string_view station_call, int contest_log_flag);
  void SetupSet();

  const ContestState& state() const { return state_; }
  const LogHeader& header() const { return header_; }
  // The QSO lines of the last Cabrillo log; every export refills them, and
  // their storage is kept for the next one, which is usually as large.
  const LineList& cabrillo_lines() const { return cabrillo_lines_; }

 private:
  Env* env_;
  StationFormRunner form_;
  LogHeader header_;
  ContestState state_;
  LineList cabrillo_lines_;
};

// The instance behind the exports: created when the library is loaded,
// destroyed when it is unloaded.
Plugin& LoadedPlugin();

}  // namespace stats

#endif  // STATS_PLUGIN_H_
