// The Cabrillo 2.0 contest log: station details as header tags, one "QSO:"
// line per stored QSO, and the end tag.

#ifndef STATS_RESULTS_CABRILLO_H_
#define STATS_RESULTS_CABRILLO_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "stats/core/env.h"
#include "stats/core/qso_store.h"
#include "stats/results/line_list.h"
#include "stats/station/log_header.h"

namespace stats {

// The user's extra header lines, copied unchanged into every log.
constexpr const char* kCabrilloInsertFile = "cabrillo.ini";

// Formats the QSO line of a stored QSO (own call sign `own_call`), with its
// CR LF, and appends it to `lines`.
void AddCabrilloLine(LineList& lines, std::string_view own_call,
                     const QsoView& qso);

// Writes header.file_stem + ".cbr" from the header, `lines` and the claimed
// score through `env`. The old log is replaced only once the new one is
// written whole. Returns "File produced: <stem>.cbr" when it was, else
// "File not produced: <stem>.cbr" (the old log, if any, is unchanged).
std::string WriteCabrilloLog(Env& env, const LogHeader& header,
                             const LineList& lines, int32_t claimed_score);

// Refills `lines` from `store` and writes the log (WriteCabrilloLog).
std::string ExportCabrilloLog(Env& env, const LogHeader& header,
                              const QsoStore& store, int32_t claimed_score,
                              LineList& lines);

}  // namespace stats

#endif  // STATS_RESULTS_CABRILLO_H_
