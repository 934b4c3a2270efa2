// The contest at a glance: one self-contained HTML page (inline CSS and
// SVG, no request leaves it) with the score, the summary table, a heat map
// of tours by bands, the rate per tour, the map of the 205 KDA codes and
// the problems, built from the same session result as the screen.
//
// BuildPageModel gathers the numbers; RenderPage turns them into the page.
// Every text from the log or the options is escaped.

#ifndef TOOLS_SCORE_REPORT_PAGE_H_
#define TOOLS_SCORE_REPORT_PAGE_H_

#include <optional>
#include <string>
#include <vector>

#include "tools/common/page_style.h"
#include "tools/rulebook/log_rules.h"
#include "tools/score/adif_reader.h"
#include "tools/score/score_session.h"

namespace zelmar {

struct SummaryRow {
  std::string band;  // "Total" for the last row
  int qsos = 0;
  int points = 0;
  int kda = 0;
};

struct TourColumn {
  long tour = 0;
  std::string label;  // "2026-05-02 12z"
  TourCell total;     // all bands
};

struct ProblemRow {
  size_t record = 0;
  std::string time, call, band, mode, reason;  // raw texts, not escaped
  std::string message;  // the plug-in's own (code page 1251), for refusals
};

struct PageModel {
  std::string own_call, category, source;
  std::string first_time, last_time;  // "2026-05-02 12:00", or ""
  int points = 0, kda = 0, score = 0;
  std::vector<SummaryRow> summary;  // the plug-in's rows, Total last
  std::vector<std::string> bands;   // in the summary's order
  std::vector<TourColumn> tours;    // in time order
  TourCounts cells;                 // tour -> band -> QSOs
  KdaWorked kda_worked;
  std::vector<ProblemRow> refused, duplicates, rejected;
  // Past these, a page would grow with tours times bands: the heat map and
  // the rate show days instead of tours, the contest's bands and one
  // "other" column, and each list its first rows.
  bool by_day = false;       // tours folded into days
  bool other_bands = false;  // bands beyond the contest's folded into "other"
  size_t hidden_days = 0;    // days past kMaxPageRows, not shown
  size_t more_refused = 0, more_duplicates = 0, more_rejected = 0,
         more_uncounted = 0;  // rows past kMaxPageRows, not listed
  // What the committee will count of the Cabrillo log, when there is one.
  bool recounted = false;
  LogScore committee;
  std::vector<ProblemRow> uncounted;  // `record` is the Cabrillo line
};

// The most tours, bands and rows a page shows before it folds them.
inline constexpr size_t kMaxPageTours = 48;
inline constexpr size_t kMaxPageBands = 12;
inline constexpr size_t kMaxPageRows = 400;

// The name of the column that gathers the bands beyond the contest's.
inline constexpr const char* kOtherBands = "other";

struct PageOptions {
  std::string own_call;
  std::string source;
};

PageModel BuildPageModel(const SessionResult& result,
                         const std::vector<AdifRecord>& records,
                         const PageOptions& options);

// Adds the committee's recount of the Cabrillo log to `model`.
void AddRecount(const std::optional<Recount>& recount, PageModel* model);

// Returns the page, UTF-8.
std::string RenderPage(const PageModel& model);

}  // namespace zelmar

#endif  // TOOLS_SCORE_REPORT_PAGE_H_
