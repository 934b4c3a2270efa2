// The committee's results page: one table per category in score order, with
// each log's error rate (the share of its QSO lines removed), its counts per
// status and its clock error, then the files that were refused.

#include <cstdio>

#include "tools/crosscheck/check_outputs.h"
#include "tools/common/page_style.h"
#include "tools/common/shown_text.h"

namespace zelmar {
namespace {

// ResultsPage builds results.html as one string: a header with the totals, then one table per run
// of logs sharing a category in Ranking order, each opened by TableHead and closed by
// kWideTableEnd, then a table of refused files and a footnote. A new table starts each time the
// category changes, so Ranking must keep each category's logs together. Percent and SignedMinutes
// format cells, using HTML entities for the dash and minus. For example, Percent(3, 40) gives
// "7.5%", and a whole of 0 gives a dash instead of dividing by zero.
std::string Percent(int64_t part, int64_t whole) {
  if (whole == 0) return "&ndash;";
  char text[16];
  std::snprintf(text, sizeof text, "%.1f%%", 100.0 * part / whole);
  return text;
}

// Zero is shown without a sign. For example, -5 gives "&minus;5" and 5 gives "+5".
std::string SignedMinutes(int minutes) {
  if (minutes == 0) return "0";
  return (minutes > 0 ? "+" : "&minus;") + std::to_string(std::abs(minutes));
}

// Opens a category's table. Its heading runs on into the table, unlike
// report.html's: results.html keeps its bytes.
void TableHead(std::string& page, const std::string& category) {
  page += "<section><h2>" +
          (category.empty() ? std::string("No category") : HtmlText(category)) +
          "</h2><div class=\"wide\"><table class=\"numbers results\">\n"
          "<tr><th>#</th><th>Call</th><th>Claimed</th><th>Score</th>"
          "<th>QSOs</th><th>Counted</th><th>Points</th><th>Mult.</th>"
          "<th>Removed</th>";
  // One column per status in kStatusWords index order; the row cells come from v.counts in the
  // same order, so the two must stay aligned.
  for (int s = 0; s < kQsoStatusCount; ++s) {
    page += std::string("<th>") + kStatusWords[s] + "</th>";
  }
  page += "<th>Clock (min)</th><th>File</th></tr>\n";
}

}  // namespace

std::string ResultsPage(const CheckRun& run) {
  std::string page = PageHead("ZELMAR TEST &mdash; results");
  size_t qsos = 0;
  for (const LogVerdict& v : run.verdicts) qsos += v.qso_lines;
  // The refused count is files minus logs, which holds only while each log comes from exactly one
  // file.
  page += "<header><h1>ZELMAR TEST &mdash; results</h1><p>" +
          std::to_string(run.logs.size()) + " logs checked, " +
          std::to_string(qsos) + " QSO lines, " +
          std::to_string(run.files.size() - run.logs.size()) +
          " files refused.</p></header>\n";
  const std::vector<size_t> order = Ranking(run);
  std::string category;
  int rank = 0;
  for (size_t i = 0; i < order.size(); ++i) {
    const size_t log = order[i];
    const CabrilloLog& l = run.logs[log];
    const LogVerdict& v = run.verdicts[log];
    // The first log, or a change of category, closes any open table and opens a new one, with the
    // rank starting again at 1.
    if (i == 0 || l.category != category) {
      if (i != 0) page += kWideTableEnd;
      category = l.category;
      rank = 0;
      TableHead(page, category);
    }
    page += "<tr><td>" + std::to_string(++rank) + "</td><td>" +
            HtmlText(l.call) + "</td><td>" + HtmlText(l.claimed_text) +
            "</td><td class=\"final\">" + std::to_string(v.score.score) +
            "</td><td>" + std::to_string(v.qso_lines) + "</td><td>" +
            std::to_string(v.counted) + "</td><td>" +
            std::to_string(v.score.points) + "</td><td>" +
            std::to_string(v.score.multipliers) + "</td><td>" +
            Percent(v.qso_lines - v.counted, v.qso_lines) + "</td>";
    // One cell per status count, in the header's column order.
    for (int64_t count : v.counts) {
      page += "<td>" + std::to_string(count) + "</td>";
    }
    // File names go through ShownName and HtmlEscaped, while texts from the log itself go through
    // HtmlText.
    page += "<td>" + SignedMinutes(v.clock_offset) + "</td><td>" +
            HtmlEscaped(ShownName(run.files[run.file_of_log[log]].name)) +
            "</td></tr>\n";
  }
  // Closes the last open table; with no logs, no table was opened.
  if (!order.empty()) page += kWideTableEnd;
  if (run.files.size() > run.logs.size()) {
    page +=
        "<section><h2>Refused files</h2><table>\n"
        "<tr><th>File</th><th>Reason</th></tr>\n";
    for (const CheckedFile& file : run.files) {
      // Files that became a log are skipped; only those with kNoIndex were refused.
      if (file.log != kNoIndex) continue;
      page += "<tr><td>" + HtmlEscaped(ShownName(file.name)) + "</td><td>" +
              HtmlText(file.refusal) + "</td></tr>\n";
    }
    page += "</table></section>\n";
  }
  page += PageFoot(
      "Mult.: the multipliers, each a KDA code worked in one mode in one "
      "clock hour on one band. "
      "Removed: the share of a log's QSO lines that do not count. "
      "Clock: minutes the log's times ran ahead (+) or behind (&minus;) the "
      "other logs.");
  return page;
}

}  // namespace zelmar
