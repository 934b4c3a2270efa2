// A rejected QSO gets exactly one problem line, for the first test it fails.
// The band joins the band list once the mode and the exchanges pass, before
// the KDA test, so a band whose QSOs all carry bad codes still shows in the
// summary.

#include "stats/core/accounting.h"

#include <string>

#include "stats/core/kda_codes.h"
#include "stats/core/qso_rules.h"
#include "stats/core/time_text.h"
#include "stats/core/ubn_report.h"

namespace stats {

int AddQso(Env& env, ContestState& state, const QsoInput& qso) {
  const std::string report = ReportFileName(qso.own_call);
  const std::string time_text = TimeText(qso.time);
  const std::optional<Problem> problem =
      Classify(qso.mode, qso.exchange_sent, qso.exchange_received);
  if (problem != Problem::kNoTestMode && problem != Problem::kNoExchange) {
    state.bands.Add(qso.band);
  }
  if (problem) {
    env.AppendFile(report, ProblemLine(qso, DateField(time_text), *problem));
    return 0;
  }
  // The report is opened on every call, so an accepted QSO still leaves an
  // (empty) report behind.
  env.AppendFile(report, {});

  const std::string key = NormaliseExchange(qso.exchange_received) +
                          std::string(qso.mode) + HourChars(time_text);
  QsoView record;
  record.call = qso.worked_call;
  record.block_text10 = qso.block_text10;
  record.block_text17 = qso.block_text17;
  record.band = qso.band;
  record.mode = qso.mode;
  record.rst_received = qso.rst_received;
  record.rst_sent = qso.rst_sent;
  record.exchange_received = qso.exchange_received;
  record.exchange_sent = qso.exchange_sent;
  record.kda_key = key;
  record.frequency_khz = static_cast<int32_t>(qso.frequency_hz / 1000);
  record.time = qso.time;
  state.store.AppendIfNew(record);
  return 1;
}

int RemoveQso(ContestState& state, const QsoInput& qso) {
  if (CheckExchanges(qso.exchange_sent, qso.exchange_received)) return 0;
  const size_t found =
      state.store.FindMatch(qso.worked_call, qso.band, qso.mode);
  if (found != QsoStore::npos) state.store.RemoveAt(found);
  return 1;
}

}  // namespace stats
