// The committee's cross-check of all submitted logs: every QSO line is
// judged in the rules' order (invalid, dupe, then against the other
// station's log, or by how many logs name a station that sent none), each
// log's clock error is estimated and taken out before pairing, and each
// log is scored from the QSOs that count.
//
// Nobody is penalised for the other side's mistake: a QSO whose call or
// exchange the other station miscopied stays ok.

#ifndef TOOLS_CROSSCHECK_LOG_CHECKER_H_
#define TOOLS_CROSSCHECK_LOG_CHECKER_H_

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/rulebook/log_rules.h"

namespace zelmar {

// Judges all `logs`, whose calls are distinct (see DuplicateCalls).
// Returns one verdict per log, in the same order. `alone`, when not empty,
// holds JudgeAlone of each log, worked out by the caller (while reading the
// logs, say); it is taken over.
std::vector<LogVerdict> CheckLogs(const std::vector<CabrilloLog>& logs,
                                  const CheckLimits& limits,
                                  std::vector<LogVerdict> alone = {});

// Returns the indices of logs whose call another log also has, grouped:
// each group lists every log of one call, in order.
std::vector<std::vector<size_t>> DuplicateCalls(
    const std::vector<CabrilloLog>& logs);

}  // namespace zelmar

#endif  // TOOLS_CROSSCHECK_LOG_CHECKER_H_
