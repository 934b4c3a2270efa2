// The session uses only the exports, through the host helper, on the
// loaded plug-in instance with an environment of its own: each QSO is
// checked at its own time, the station form is answered from the command
// line, and no program is ever started from the output folder.

#include "tools/score/score_session.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <utility>

#include "stats/checks/call_check.h"
#include "stats/core/kda_codes.h"
#include "stats/core/ole_date.h"
#include "stats/core/qso_rules.h"
#include "stats/core/replay_env.h"
#include "stats/core/ubn_report.h"
#include "stats/plugin.h"
#include "stats/station/log_header.h"
#include "tools/score/adif_mapping.h"

namespace zelmar {
namespace {

std::string DialogLines(const std::string& text) {
  return stats::ReplaceAll(text, "\\n", "\r\n");
}

stats::StationFormRunner StationAnswers(const StationOptions& o) {
  return [o](stats::StationTexts& t) {
    if (o.name) t.name = *o.name;
    if (o.category) t.category = *o.category;
    if (o.club) t.club = *o.club;
    if (o.email) t.email = *o.email;
    if (o.operators) t.operators = *o.operators;
    if (o.address) t.address = DialogLines(*o.address);
    if (o.soapbox) t.soap_box = DialogLines(*o.soapbox);
    return 1;
  };
}

// The session's environment: the real files in the current folder, a
// clock set to each QSO's time, no program started, and a note of every
// write that failed, so that the tool never names a file as written when it
// was not.
//
// The plug-in opens the problem report for every QSO it is handed, which is
// cheap on Linux but costs a trip through Wine's server on Windows: the
// appends are gathered here and written in large pieces, before any other
// use of the same file and at the end (Flush). The bytes are the same.
class SessionEnv : public stats::ReplayEnv {
 public:
  explicit SessionEnv(stats::Env* files) : ReplayEnv(files) {}

  bool ReadFile(std::string_view path, std::string* bytes) override {
    FlushFile(path);
    return ReplayEnv::ReadFile(path, bytes);
  }
  bool WriteFile(std::string_view path, std::string_view bytes) override {
    FlushFile(path);
    return Note(path, ReplayEnv::WriteFile(path, bytes));
  }
  bool AppendFile(std::string_view path, std::string_view bytes) override {
    pending_[std::string(path)].append(bytes);
    pending_bytes_ += bytes.size();
    if (pending_bytes_ > kMaxPendingBytes) Flush();
    return true;  // a failure is noted when the bytes are written
  }
  bool ReplaceFile(std::string_view path,
                   std::initializer_list<std::string_view> pieces) override {
    FlushFile(path);
    return Note(path, ReplayEnv::ReplaceFile(path, pieces));
  }
  bool WriteProfileString(const char* section, const char* key,
                          const char* value, const char* file) override {
    FlushFile(file);
    return Note(file, ReplayEnv::WriteProfileString(section, key, value, file));
  }

  // Writes every gathered append.
  void Flush() {
    for (const auto& [path, bytes] : pending_) {
      Note(path, ReplayEnv::AppendFile(path, bytes));
    }
    pending_.clear();
    pending_bytes_ = 0;
  }

  std::map<std::string, std::string> TakeFailures() {
    Flush();
    return std::move(failures_);
  }

 private:
  static constexpr size_t kMaxPendingBytes = size_t{1} << 20;

  void FlushFile(std::string_view path) {
    const auto found = pending_.find(std::string(path));
    if (found == pending_.end()) return;
    Note(path, ReplayEnv::AppendFile(path, found->second));
    pending_bytes_ -= found->second.size();
    pending_.erase(found);
  }

  bool Note(std::string_view path, bool written) {
    if (!written) {
      const int error = errno;
      failures_.emplace(std::string(path), error != 0 ? std::strerror(error)
                                                      : "not written whole");
    }
    return written;
  }

  std::map<std::string, std::string> pending_;  // path -> bytes to append
  size_t pending_bytes_ = 0;
  std::map<std::string, std::string> failures_;
};

// Files for a plug-in whose results are counted but not kept: nothing is
// read, every write succeeds and goes nowhere.
class DiscardingEnv : public stats::Env {
 public:
  COleDateTime UtcNow() override { return COleDateTime{0.0, 0}; }
  void StartProgram(const char*) override {}
  void ShowMessage(const char*) override {}
  bool ReadFile(std::string_view, std::string*) override { return false; }
  bool WriteFile(std::string_view, std::string_view) override { return true; }
  bool AppendFile(std::string_view, std::string_view) override { return true; }
  bool ReplaceFile(std::string_view,
                   std::initializer_list<std::string_view>) override {
    return true;
  }
};

// "001", "002", ...: a serial number as contest loggers send it.
std::string SerialNumber(size_t number) {
  std::string digits = std::to_string(number);
  return digits.size() < 3 ? std::string(3 - digits.size(), '0') + digits
                           : digits;
}

// Hands the loaded plug-in the session's environment and station answers
// for as long as it lives, then gives the plug-in its environment back.
class PluginSeams {
 public:
  PluginSeams(stats::Env* env, stats::StationFormRunner form)
      : plugin_(stats::LoadedPlugin()), previous_env_(&plugin_.env()) {
    plugin_.set_env(env);
    plugin_.set_station_form(std::move(form));
  }
  ~PluginSeams() {
    plugin_.set_env(previous_env_);
    plugin_.set_station_form({});
  }
  PluginSeams(const PluginSeams&) = delete;
  PluginSeams& operator=(const PluginSeams&) = delete;

 private:
  stats::Plugin& plugin_;
  stats::Env* previous_env_;
};

long TourOf(const COleDateTime& time) {
  const auto t = stats::ToCalendar(time);
  if (!t) return kNoTour;
  return stats::DayNumber(t->year, t->month, t->day) * 24 + t->hour;
}

}  // namespace

std::string OwnCallOf(const std::vector<AdifRecord>& records) {
  if (records.empty()) return std::string();
  const AdifRecord& first = records.front();
  if (!first.Get("STATION_CALLSIGN").empty()) {
    return std::string(first.Get("STATION_CALLSIGN"));
  }
  return std::string(first.Get("OPERATOR"));
}

SessionResult RunSession(const std::vector<AdifRecord>& records,
                         const SessionOptions& options) {
  if (options.files == nullptr) {
    std::error_code ignored;
    std::filesystem::create_directory("Plugins", ignored);
  }
  SessionEnv env(options.files);
  const PluginSeams seams(&env, StationAnswers(options.station));
  stats::HostResetStats(options.own_call, options.cabrillo ? 1 : 0);
  // A second plug-in, its files discarded, sees the log as a committee that
  // strikes out the refused QSOs.
  DiscardingEnv discarded;
  stats::ReplayEnv struck_env(&discarded);
  stats::Plugin struck(&struck_env);
  struck.ResetStats(options.own_call, 0);

  SessionResult result;
  result.records = records.size();
  std::vector<size_t> record_of_stored;  // store position -> record number
  const stats::ContestState& state = stats::LoadedPlugin().state();
  size_t qso_number = 0;
  for (size_t i = 0; i < records.size(); ++i) {
    if (!IsQso(records[i])) {
      ++result.not_qsos;
      continue;
    }
    const std::string_view bad_field = FieldWithControl(records[i]);
    if (!bad_field.empty()) {
      result.unreadable.push_back(UnreadableRecord{i + 1, bad_field});
      continue;
    }
    QsoOutcome outcome;
    outcome.record = i + 1;
    stats::HostQso q = ToHostQso(records[i], options.own_call);
    ++qso_number;
    if (options.sent_exchange) {
      q.exchange_sent = *options.sent_exchange;
    } else if (options.sent_serial) {
      q.exchange_sent = SerialNumber(qso_number);
    }
    result.no_sent_exchange += q.exchange_sent.empty();

    env.SetClock(q.time);
    char message[stats::kCallCheckMessageRoom] = "";
    if (stats::HostCheckCall(q.worked_call, q.mode, q.band, message) == 0) {
      outcome.repeat = true;
      const auto hour = stats::ToCalendar(q.time);
      const size_t earlier = stats::FindTourRepeat(
          state.store, q.worked_call, q.band, q.mode, hour ? hour->hour : -1);
      if (earlier < record_of_stored.size()) {
        outcome.earlier_record = record_of_stored[earlier];
        outcome.earlier_time = state.store.View(earlier).time;
      }
    }
    if (outcome.repeat && options.strict_tours) {
      result.findings.push_back(outcome);  // not handed over at all
      continue;
    }
    const size_t stored_before = state.store.size();
    outcome.accepted = stats::HostAddData(q) == 1;
    if (!outcome.repeat) struck.AddData(stats::ViewOf(q));
    const bool stored = state.store.size() > stored_before;
    if (stored) {
      record_of_stored.push_back(i + 1);
      TourCell& cell = result.tours[TourOf(q.time)][q.band];
      cell.qsos += 1;
      const int mode = stats::ContestModeIndex(q.mode);
      if (mode >= 0) cell.by_mode[mode] += 1;
      cell.points += stats::PointsOf(q.mode);
      if (stats::ToCalendar(q.time)) {
        if (result.first_time.m_status != COleDateTime::kValid ||
            q.time.m_dt < result.first_time.m_dt) {
          result.first_time = q.time;
        }
        if (result.last_time.m_status != COleDateTime::kValid ||
            q.time.m_dt > result.last_time.m_dt) {
          result.last_time = q.time;
        }
      }
    }
    if (!outcome.accepted) {
      outcome.problem =
          stats::Classify(q.mode, q.exchange_sent, q.exchange_received);
    }
    outcome.duplicate = outcome.accepted && !stored;
    if (outcome.duplicate) outcome.repeat = false;  // a repeat of a record
    if (outcome.repeat || !outcome.accepted || outcome.duplicate) {
      result.findings.push_back(std::move(outcome));
    }
  }
  for (const QsoOutcome& f : result.findings) {
    result.refused += f.repeat;
    result.duplicates += f.duplicate;
    result.rejected += f.problem.has_value();
  }

  int score = 0;
  result.summary = GetResult0(&score);
  result.score = state.last_score;
  result.stored = state.store.size();
  // Each stored key is a KDA code, the mode and the hour: count the
  // distinct ones per code and band.
  std::set<std::pair<std::string_view, std::string_view>> keys;
  for (size_t i = 0; i < state.store.size(); ++i) {
    const stats::QsoView v = state.store.View(i);
    if (v.call.empty() || v.kda_key.size() < 3) continue;  // as the summary
    if (keys.emplace(v.band, v.kda_key).second) {
      result.kda_worked[std::string(v.kda_key.substr(0, 3))]
                       [std::string(v.band)] += 1;
    }
  }
  for (size_t b = 0; b < state.bands.size(); ++b) {
    result.bands.push_back(state.bands.at(b));
  }
  if (result.refused != 0 && !options.strict_tours) {
    struck.GetResult(&result.score_without_refused);
  } else {
    result.score_without_refused = result.score;
  }
  result.report_file = stats::ReportFileName(options.own_call);
  if (options.cabrillo) {
    result.cabrillo_file = stats::LoadedPlugin().header().file_stem + ".cbr";
    result.category = stats::LoadedPlugin().header().category;
  }
  result.failed_files = env.TakeFailures();
  return result;
}

std::string RejectionReason(const stats::HostQso& q, stats::Problem problem) {
  switch (problem) {
    case stats::Problem::kNoTestMode:
      return "not a contest mode: \"" + q.mode + "\"";
    case stats::Problem::kNoExchange:
      return "exchange missing";
    case stats::Problem::kNotKdaCode:
      break;
  }
  return "\"" + stats::NormaliseExchange(q.exchange_received) +
         "\" is not a KDA code";
}

}  // namespace zelmar
