// What zelmar-score prints after a run: the plug-in's summary, the QSOs per
// tour and band, what the tour rule refused, the duplicates and the
// rejections, one line that reconciles the counts, and the files left in
// the output folder. Every text from the log is shown escaped (Shown).

#ifndef TOOLS_SCORE_SCORE_SCREEN_H_
#define TOOLS_SCORE_SCORE_SCREEN_H_

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "stats/core/env.h"
#include "tools/rulebook/log_rules.h"
#include "tools/score/adif_reader.h"
#include "tools/score/score_session.h"

namespace zelmar {

struct ScreenOptions {
  std::string own_call;
  std::string source;  // where the log came from, as the user named it
  bool strict_tours = false;
  bool all = false;  // every rejection, not the first 20 of each kind
  bool sent_exchange_given = false;  // --sent-exchange or --sent-serial
};

// Prints everything but the files.
void PrintResult(std::ostream& out, const SessionResult& result,
                 const std::vector<AdifRecord>& records,
                 const ScreenOptions& options);

// Prints what the committee will count of the Cabrillo log, `recount`
// (none without the log), and every line it will not count (the first 20
// unless `all`).
void PrintRecount(std::ostream& out, const SessionResult& result,
                  const std::optional<Recount>& recount, bool all);

// Why the tour rule refused the QSO of `q` (logged at `time`), worded so
// that it never contradicts the tour table: the rule compares clock hours
// only, whatever the date.
std::string RefusalReason(const QsoOutcome& q, const COleDateTime& time);

// "2026-05-02 12z" for a tour (hours since the OLE epoch), or "no date".
std::string TourLabel(long tour);

// Lists the files of the output folder, the current folder of `files`
// whose absolute path is `folder`, one line each with what it is for, on
// `out` (nothing when `out` is null). A file that some write of the run
// failed on is not listed: it is named on `errors` with the reason.
// Returns true when every file was written whole.
// `html_file` is the page's name, or "" when none was asked for.
bool PrintFiles(std::ostream* out, std::ostream& errors,
                const SessionResult& result, stats::Env& files,
                const std::string& folder, const std::string& html_file);

}  // namespace zelmar

#endif  // TOOLS_SCORE_SCORE_SCREEN_H_
