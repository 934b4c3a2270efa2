// The committee's cross-check of all submitted logs: every QSO line is
// judged in the rules' order (invalid, dupe, then against the other
// station's log, or by how many logs name a station that sent none), each
// log's clock error is estimated and taken out before pairing, and each
// log is scored from the QSOs that count.
//
// Nobody is penalised for the other side's mistake: a QSO whose call or
// exchange the other station miscopied stays ok.

#ifndef TOOLS_CHECK_LOG_CHECKER_H_
#define TOOLS_CHECK_LOG_CHECKER_H_

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/check/cabrillo_reader.h"
#include "tools/check/check_rules.h"

namespace zelmar {

// The judgement of one QSO line (X-QSO lines get none: they never count).
struct QsoVerdict {
  QsoStatus status = QsoStatus::kInvalid;
  // The other station's entry that decided it, if any: its log and its
  // index in that log's qsos (a nil names the log alone).
  uint32_t partner_log = kNoIndex;
  uint32_t partner_qso = kNoIndex;
  uint32_t detail = kNoIndex;  // index in LogVerdict::details
};

struct LogScore {
  int64_t points = 0;
  int64_t multipliers = 0;
  int64_t score = 0;  // points x multipliers, at most 2147483647
};

struct LogVerdict {
  std::vector<QsoVerdict> qsos;  // one per CabrilloLog::qsos entry
  // The evidence in words, for the lines that have any; texts as in the
  // logs (code page 1251).
  std::vector<std::string> details;
  std::array<int64_t, kQsoStatusCount> counts{};
  int64_t qso_lines = 0;  // QSO: lines, X-QSO: lines left out
  int64_t counted = 0;
  LogScore score;
  int clock_offset = 0;  // minutes the log's clock runs ahead
  int offset_pairs = 0;  // the QSOs it was estimated from
};

// Returns the evidence for `v`, one of `log`'s verdicts, or "".
inline std::string_view DetailOf(const LogVerdict& log, const QsoVerdict& v) {
  return v.detail == kNoIndex ? std::string_view() : log.details[v.detail];
}

// Judges all `logs`, whose calls are distinct (see DuplicateCalls).
// Returns one verdict per log, in the same order. `alone`, when not empty,
// holds JudgeAlone of each log, worked out by the caller (while reading the
// logs, say); it is taken over.
std::vector<LogVerdict> CheckLogs(const std::vector<CabrilloLog>& logs,
                                  const CheckLimits& limits,
                                  std::vector<LogVerdict> alone = {});

// The rules that need no other log: invalid lines and tour repeats, with
// every other line left kOk. For the check at submission. `key` keys the
// table of tours.
LogVerdict JudgeAlone(const CabrilloLog& log, const HashKey& key);

// Scores the QSOs of `log` whose verdicts count (see Counts): points by
// mode, multipliers the distinct KDA code, mode and UTC hour on each band.
LogScore ScoreOf(const CabrilloLog& log, const std::vector<QsoVerdict>& qsos);

// Returns the indices of logs whose call another log also has, grouped:
// each group lists every log of one call, in order.
std::vector<std::vector<size_t>> DuplicateCalls(
    const std::vector<CabrilloLog>& logs);

}  // namespace zelmar

#endif  // TOOLS_CHECK_LOG_CHECKER_H_
