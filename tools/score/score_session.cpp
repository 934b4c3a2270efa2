// The session drives two instances of the plug-in, each through its own
// calls as the host's exports would make them: the operator's, with the
// session's files, each QSO checked at its own time and the station form
// answered from the command line; and the committee's, which never sees the
// QSOs the tour rule refused and whose files go nowhere. No program is ever
// started from the output folder.

#include "tools/score/score_session.h"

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

  stats::Status ReadFile(std::string_view path, std::string* bytes) override {
    FlushFile(path);
    return ReplayEnv::ReadFile(path, bytes);
  }
  stats::Status WriteFile(std::string_view path,
                          std::string_view bytes) override {
    FlushFile(path);
    return Note(path, ReplayEnv::WriteFile(path, bytes));
  }
  stats::Status AppendFile(std::string_view path,
                           std::string_view bytes) override {
    pending_[std::string(path)].append(bytes);
    pending_bytes_ += bytes.size();
    if (pending_bytes_ > kMaxPendingBytes) Flush();
    return stats::Status::Ok();  // a failure is noted when written
  }
  stats::Status ReplaceFile(
      std::string_view path,
      std::initializer_list<std::string_view> pieces) override {
    FlushFile(path);
    return Note(path, ReplayEnv::ReplaceFile(path, pieces));
  }
  stats::Status WriteProfileString(const char* section, const char* key,
                                   const char* value,
                                   const char* file) override {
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

  stats::Status Note(std::string_view path, stats::Status status) {
    if (!status.ok()) failures_.emplace(std::string(path), status.reason());
    return status;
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
  stats::Status ReadFile(std::string_view, std::string*) override {
    return stats::Status::IoError("nothing is kept");
  }
  stats::Status WriteFile(std::string_view, std::string_view) override {
    return stats::Status::Ok();
  }
  stats::Status AppendFile(std::string_view, std::string_view) override {
    return stats::Status::Ok();
  }
  stats::Status ReplaceFile(std::string_view,
                            std::initializer_list<std::string_view>) override {
    return stats::Status::Ok();
  }
};

// "001", "002", ...: a serial number as contest loggers send it.
std::string SerialNumber(size_t number) {
  std::string digits = std::to_string(number);
  return digits.size() < 3 ? std::string(3 - digits.size(), '0') + digits
                           : digits;
}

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

namespace {

// The two plug-ins of one session. The operator's writes the files; the
// committee's sees the log with the refused QSOs struck out, and its files
// go nowhere.
struct Replay {
  Replay(stats::Env& files, const SessionOptions& options)
      : env(&files), plugin(&env), struck_env(&discarded), struck(&struck_env) {
    plugin.set_station_form(StationAnswers(options.station));
    plugin.ResetStats(options.own_call, options.cabrillo ? 1 : 0);
    struck.ResetStats(options.own_call, 0);
  }

  SessionEnv env;
  stats::Plugin plugin;
  DiscardingEnv discarded;
  stats::ReplayEnv struck_env;
  stats::Plugin struck;
  std::vector<size_t> record_of_stored;  // store position -> record number
};

// The QSO that record `record` (1-based) hands the plug-in, with the sent
// exchange the options ask for in place of the log's.
stats::HostQso QsoOfRecord(const AdifRecord& record, size_t qso_number,
                           const SessionOptions& options) {
  stats::HostQso q = ToHostQso(record, options.own_call);
  if (options.sent_exchange) {
    q.exchange_sent = *options.sent_exchange;
  } else if (options.sent_serial) {
    q.exchange_sent = SerialNumber(qso_number);
  }
  return q;
}

// The tour check at the QSO's own time; on a repeat, notes the earlier QSO.
void CheckTour(Replay& r, const stats::HostQso& q, QsoOutcome* outcome) {
  r.env.SetClock(q.time);
  char message[stats::kCallCheckMessageRoom] = "";
  if (r.plugin.CheckCall(q.worked_call, q.mode, q.band, message) != 0) return;
  outcome->repeat = true;
  const stats::QsoStore& store = r.plugin.state().store;
  const auto hour = stats::ToCalendar(q.time);
  const size_t earlier = stats::FindTourRepeat(store, q.worked_call, q.band,
                                               q.mode, hour ? hour->hour : -1);
  if (earlier < r.record_of_stored.size()) {
    outcome->earlier_record = r.record_of_stored[earlier];
    outcome->earlier_time = store.View(earlier).time;
  }
}

// Counts a stored QSO in its tour and band, and in the log's time span.
void Tally(const stats::HostQso& q, SessionResult& result) {
  TourCell& cell = result.tours[TourOf(q.time)][q.band];
  cell.qsos += 1;
  const int mode = stats::ContestModeIndex(q.mode);
  if (mode >= 0) cell.by_mode[mode] += 1;
  cell.points += stats::PointsOf(q.mode);
  if (!stats::ToCalendar(q.time)) return;
  if (result.first_time.m_status != COleDateTime::kValid ||
      q.time.m_dt < result.first_time.m_dt) {
    result.first_time = q.time;
  }
  if (result.last_time.m_status != COleDateTime::kValid ||
      q.time.m_dt > result.last_time.m_dt) {
    result.last_time = q.time;
  }
}

// Hands one QSO to both plug-ins as the host would: the tour check, then
// the logging (unless strict tours keep a repeat out). A QSO that was not
// simply stored becomes a finding.
void ReplayQso(Replay& r, const stats::HostQso& q, size_t record,
               const SessionOptions& options, SessionResult& result) {
  QsoOutcome outcome;
  outcome.record = record;
  result.no_sent_exchange += q.exchange_sent.empty();
  CheckTour(r, q, &outcome);
  if (outcome.repeat && options.strict_tours) {
    result.findings.push_back(outcome);  // not handed over at all
    return;
  }
  const size_t stored_before = r.plugin.state().store.size();
  outcome.accepted = r.plugin.AddData(stats::ViewOf(q)) == 1;
  if (!outcome.repeat) r.struck.AddData(stats::ViewOf(q));
  const bool stored = r.plugin.state().store.size() > stored_before;
  if (stored) {
    r.record_of_stored.push_back(record);
    Tally(q, result);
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

// For each KDA code worked, per band, the distinct multiplier keys (code,
// mode and hour) it counted on, as the summary counts them.
KdaWorked KdaWorkedOf(const stats::QsoStore& store) {
  KdaWorked worked;
  std::set<std::pair<std::string_view, std::string_view>> keys;
  for (size_t i = 0; i < store.size(); ++i) {
    const stats::QsoView v = store.View(i);
    if (v.call.empty() || v.kda_key.size() < 3) continue;
    if (keys.emplace(v.band, v.kda_key).second) {
      worked[std::string(v.kda_key.substr(0, 3))][std::string(v.band)] += 1;
    }
  }
  return worked;
}

// The score request and what the result reports of the plug-ins' state.
void Summarise(Replay& r, const SessionOptions& options,
               SessionResult& result) {
  for (const QsoOutcome& f : result.findings) {
    result.refused += f.repeat;
    result.duplicates += f.duplicate;
    result.rejected += f.problem.has_value();
  }
  int score = 0;
  result.summary = r.plugin.GetResult(&score);
  const stats::ContestState& state = r.plugin.state();
  result.score = state.last_score;
  result.stored = state.store.size();
  result.kda_worked = KdaWorkedOf(state.store);
  for (size_t b = 0; b < state.bands.size(); ++b) {
    result.bands.push_back(state.bands.at(b));
  }
  if (result.refused != 0 && !options.strict_tours) {
    r.struck.GetResult(&result.score_without_refused);
  } else {
    result.score_without_refused = result.score;
  }
  result.report_file = stats::ReportFileName(options.own_call);
  if (options.cabrillo) {
    result.cabrillo_file = r.plugin.header().file_stem + ".cbr";
    result.category = r.plugin.header().category;
  }
  result.failed_files = r.env.TakeFailures();
}

}  // namespace

SessionResult RunSession(const std::vector<AdifRecord>& records,
                         const SessionOptions& options, stats::Env& files) {
  files.CreateFolder("Plugins");  // where the settings file goes
  Replay replay(files, options);
  SessionResult result;
  result.records = records.size();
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
    ReplayQso(replay, QsoOfRecord(records[i], ++qso_number, options), i + 1,
              options, result);
  }
  Summarise(replay, options, result);
  return result;
}

const char* ProblemName(stats::Problem problem) {
  switch (problem) {
    case stats::Problem::kNoTestMode:
      return "not a contest mode";
    case stats::Problem::kNoExchange:
      return "exchange missing";
    case stats::Problem::kNotKdaCode:
      break;
  }
  return "not a KDA code";
}

std::string RejectionReason(const stats::HostQso& q, stats::Problem problem) {
  switch (problem) {
    case stats::Problem::kNoTestMode:
      return std::string(ProblemName(problem)) + ": \"" + q.mode + "\"";
    case stats::Problem::kNoExchange:
      return ProblemName(problem);
    case stats::Problem::kNotKdaCode:
      break;
  }
  return "\"" + stats::NormaliseExchange(q.exchange_received) + "\" is " +
         ProblemName(problem);
}

}  // namespace zelmar
