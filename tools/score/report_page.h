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
  // What the committee will count of the Cabrillo log, when there is one.
  bool recounted = false;
  LogScore committee;
  std::vector<ProblemRow> uncounted;  // `record` is the Cabrillo line
};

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
