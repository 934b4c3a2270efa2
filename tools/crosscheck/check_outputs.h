// What zelmar-check leaves for the committee and the entrants: qsos.csv
// (every QSO line with its status), results.csv (one row per file),
// reports/<stem>.txt (each entrant's own report), results.html, and the
// summary on screen.
//
// Texts from logs are code page 1251 and hostile: they are converted to
// UTF-8 with every control character written as \xHH, so no log can break
// a line of ours, and a CSV field from a log cannot start a formula.

#ifndef TOOLS_CROSSCHECK_CHECK_OUTPUTS_H_
#define TOOLS_CROSSCHECK_CHECK_OUTPUTS_H_

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "stats/core/env.h"
#include "tools/crosscheck/check_run.h"
#include "tools/crosscheck/log_checker.h"
#include "tools/rulebook/cabrillo_reader.h"

namespace zelmar {

// Returns a CSV field for a text from a log: UTF-8, control characters as
// \xHH, an apostrophe before a leading = + - or @, quoted when it must be.
std::string CsvLogField(std::string_view text);

// Appends CsvLogField(`text`) to `out`.
void AppendCsvLogField(std::string& out, std::string_view text);

// Returns a CSV field for a text of ours (which may quote a text from
// outside): an apostrophe before a leading = + - or @, quoted when it must
// be.
std::string CsvField(std::string_view text);

// Returns true for a character a report's name keeps; any other becomes
// '_'.
inline bool IsReportNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
}

// Fills run.mentions and gives each log its report's name,
// "reports/<stem>.txt": the file name without its extension, reduced to
// letters, digits, '-', '_' and '.', and made unique.
void PrepareReports(CheckRun& run);

// The columns of qsos.csv, as docs/committee.md lists them.
inline constexpr const char* kQsosCsvHeader =
    "file,line,call,worked,band,mode,time,frequency,sent,received,status,"
    "detail,partner";

// Writes qsos.csv through `env`, a piece at a time. Fails when it was not
// written whole.
stats::Status WriteQsosCsv(stats::Env& env, const CheckRun& run,
                           std::string_view path);

// Returns results.csv: a header row, then one row per file in `run.files`.
std::string ResultsCsv(const CheckRun& run);

// Hands out the report of log `log` a piece at a time, for
// stats::Env::ReplaceFileInPieces; requires PrepareReports. `run` must
// outlive it.
class EntrantReportPieces {
 public:
  EntrantReportPieces(const CheckRun& run, size_t log);
  // Sets `piece` to the next piece; false after the last.
  bool Next(std::string* piece);

 private:
  enum Stage { kHead, kRemoved, kLost, kKept, kDone };
  void AppendSome(std::string* piece);

  const CheckRun& run_;
  const size_t log_;
  size_t removed_ = 0, lost_ = 0, kept_ = 0;  // lines in each list
  Stage stage_ = kHead;
  size_t at_ = 0;  // the next QSO or mention of the list
};

// Returns the report of log `log` whole; requires PrepareReports.
std::string EntrantReport(const CheckRun& run, size_t log);

// Returns the logs by category, then by score (highest first), then call.
std::vector<size_t> Ranking(const CheckRun& run);

// Returns results.html.
std::string ResultsPage(const CheckRun& run);

// Prints the summary: logs read and refused, QSOs per status, the top ten
// scores and the files written in `out` (as the user should see it): all
// but those in `not_written`.
void PrintCheckSummary(std::ostream& os, const CheckRun& run,
                       const std::string& out,
                       const std::vector<std::string>& not_written);

}  // namespace zelmar

#endif  // TOOLS_CROSSCHECK_CHECK_OUTPUTS_H_
