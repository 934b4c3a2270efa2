// The committee's rules for one log alone, the same wherever a log is
// judged: at submission (zelmar-check --accept), in the full check before
// the cross-check, and for the operator (zelmar-score's recount of the
// Cabrillo log it wrote): invalid lines, tour repeats, and the score of the
// lines that count.

#ifndef TOOLS_RULEBOOK_LOG_RULES_H_
#define TOOLS_RULEBOOK_LOG_RULES_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "stats/core/text.h"
#include "tools/rulebook/cabrillo_reader.h"
#include "tools/rulebook/check_rules.h"
#include "tools/rulebook/keyed_hash.h"

namespace zelmar {

// Returns `raw` trimmed and upper-cased, in `scratch` only when it must
// change.
inline std::string_view NormalCall(std::string_view raw, std::string* scratch) {
  raw = stats::TrimBlanks(raw);
  for (char c : raw) {
    if (c >= 'a' && c <= 'z') {
      *scratch = stats::AsciiUpper(raw);
      return *scratch;
    }
  }
  return raw;
}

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

// Gives `v` the evidence `text`. A run of lines with the same evidence (a
// log of one line repeated) shares one text.
void SetDetail(LogVerdict& log, QsoVerdict& v, std::string text);

// The rules that need no other log: invalid lines and tour repeats, with
// every other line left kOk. For the check at submission. `key` keys the
// table of tours.
LogVerdict JudgeAlone(const CabrilloLog& log, const HashKey& key);

// Scores the QSOs of `log` whose verdicts count (see Counts): points by
// mode, multipliers the distinct KDA code, mode and UTC hour on each band.
LogScore ScoreOf(const CabrilloLog& log, const std::vector<QsoVerdict>& qsos);

// A line the committee will not count, as the operator should read it.
struct UncountedLine {
  uint32_t line = 0;   // in the Cabrillo log
  std::string call;    // as logged (code page 1251)
  std::string band;    // "40m", or the frequency outside the bands: "10100 kHz"
  std::string time;    // "2026-05-02 1200", as logged
  std::string reason;  // the status and its evidence (code page 1251)
};

// What the committee counts of one log before the cross-check, which can
// only lower it: the same recount wherever it is made.
struct Recount {
  LogVerdict verdict;  // of each line, by the rules of a log alone
  LogScore score;
  std::vector<UncountedLine> uncounted;  // in file order
};

// Recounts `log` (JudgeAlone, then ScoreOf).
Recount RecountAlone(const CabrilloLog& log, const HashKey& key);

}  // namespace zelmar

#endif  // TOOLS_RULEBOOK_LOG_RULES_H_
