// The charts are a few SVG and table helpers of our own: a page this small
// needs no charting library, and nothing may be fetched when it is opened.
// Colours: the three modes in the Okabe-Ito palette, the counts in one
// blue whose lightness carries the number, both distinguishable under the
// common colour-vision deficiencies; every number is also written out.

#include "tools/score/report_page.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "stats/checks/call_check.h"
#include "stats/core/kda_codes.h"
#include "stats/core/ole_date.h"
#include "stats/core/qso_rules.h"
#include "stats/results/score_summary.h"
#include "tools/common/page_style.h"
#include "tools/common/shown_text.h"
#include "tools/score/adif_mapping.h"
#include "tools/score/score_screen.h"

namespace zelmar {
namespace {

// Indexed by contest mode, in the same order as kModeNames.
const char* const kModeColours[stats::kContestModeCount] = {
    "#0072B2", "#E69F00", "#009E73"};  // CW, SSB, RTTY
const char* const kModeNames[stats::kContestModeCount] = {"CW", "SSB", "RTTY"};

std::string Number(long value) { return std::to_string(value); }

std::string TimeOf(const COleDateTime& time) {
  return DateText(time, kMinutePattern, "");
}

// A blue whose lightness falls from 96% (none) to 35% (the most).
std::string Shade(int count, int most) {
  // Lightness runs from 96 down to 35, rounded to the nearest step by the added most/2. A count of
  // 5 of at most 10 gives 96 - (305+5)/10 = 65. With most 0, every cell stays at 96.
  const int lightness = most == 0 ? 96 : 96 - (61 * count + most / 2) / most;
  char colour[40];
  std::snprintf(colour, sizeof colour, "hsl(210,70%%,%d%%)", lightness);
  return colour;
}

std::string TextColour(int count, int most) {
  // Above half of the largest count the background is darker than about 65% lightness, and white
  // text is used instead of near-black.
  return most != 0 && count * 2 > most ? "#fff" : "#111";
}

// Parses the plug-in's summary rows: "band\t qsos\t points\t kda".
std::vector<SummaryRow> SummaryRows(const std::string& summary) {
  std::vector<SummaryRow> rows;
  for (const std::string& line : SummaryLines(summary)) {
    SummaryRow row;
    char band[4096];
    // The band is the text before the first tab. A line with no tab, or with a band of 4096 bytes
    // or more, is dropped.
    const size_t tab = line.find('\t');
    if (tab == std::string::npos || tab >= sizeof band) continue;
    // Scanning starts at the tab, and the spaces in the format skip any blanks. A line without
    // three whole numbers is dropped, and any text after them is ignored.
    if (std::sscanf(line.c_str() + tab, "\t %d\t %d\t %d", &row.qsos,
                    &row.points, &row.kda) != 3) {
      continue;
    }
    row.band = line.substr(0, tab);
    rows.push_back(row);
  }
  return rows;
}

ProblemRow RowOf(const QsoOutcome& q, const std::vector<AdifRecord>& records,
                 const std::string& own_call) {
  // q.record is 1-based and must index records. The record is mapped again so the row shows the
  // same call, band and mode the plug-in was given.
  const stats::HostQso qso = ToHostQso(records[q.record - 1], own_call);
  ProblemRow row;
  row.record = q.record;
  row.time = DateText(qso.time);
  row.call = qso.worked_call;
  row.band = qso.band;
  row.mode = qso.mode;
  // An exact repeat is reported first, then a rejection problem. Any other finding is taken as a
  // tour-rule refusal and also gets the Russian message.
  if (q.duplicate) {
    row.reason = "repeats an earlier record exactly";
  } else if (q.problem) {
    row.reason = RejectionReason(qso, *q.problem);
  } else {
    row.reason = RefusalReason(q, qso.time);
    row.message = stats::TourRepeatMessage(qso.worked_call);
  }
  return row;
}

void Header(std::string& page, const PageModel& m) {
  // The call, category and source go through HtmlText. The times and numbers are inserted as they
  // were formatted.
  page += "<header><h1>ZELMAR TEST &mdash; " + HtmlText(m.own_call) +
          "</h1>\n<p class=\"score\">Score <span id=\"points\">" +
          Number(m.points) + "</span> points &times; <span id=\"kda\">" +
          Number(m.kda) + "</span> KDA = <strong id=\"score\">" +
          Number(m.score) +
          "</strong></p>\n<p class=\"note\">KDA counts the multipliers: "
          "each is one of the 205 KDA codes worked in one mode in one clock "
          "hour on one band, so a code can count many times.</p>\n<p>";
  if (!m.category.empty()) {
    page += "Category " + HtmlText(m.category) + " &middot; ";
  }
  page += "log " + HtmlText(m.source);
  // The last time is shown only when the first time is non-empty.
  if (!m.first_time.empty()) {
    page += " &middot; first QSO " + m.first_time + " UTC, last " +
            m.last_time + " UTC";
  }
  page += "</p></header>\n";
}

void SummaryTable(std::string& page, const PageModel& m) {
  page +=
      "<section><h2>Summary</h2>\n<table class=\"numbers\"><caption>The "
      "plug-in's summary, band by band; KDA is the multipliers: a code, "
      "mode and hour on the band</caption>\n<tr><th>Band</th>"
      "<th>QSOs</th><th>Points</th><th>KDA</th></tr>\n";
  for (const SummaryRow& r : m.summary) {
    // The last summary row is taken as the total by its position. BuildPageModel likewise reads
    // the page's points and KDA from it.
    const bool total = &r == &m.summary.back();
    page += total ? "<tr class=\"total\">" : "<tr>";
    page += "<th>" + HtmlText(BandName(r.band)) + "</th><td>" + Number(r.qsos) +
            "</td><td>" + Number(r.points) + "</td><td>" + Number(r.kda) +
            "</td></tr>\n";
  }
  page += "</table></section>\n";
}

void HeatMap(std::string& page, const PageModel& m) {
  // This is the largest cell count over all tours and bands, used to scale every shade. It stays 0
  // when there are no cells.
  int most = 0;
  for (const auto& [tour, bands] : m.cells) {
    for (const auto& [band, cell] : bands) most = std::max(most, cell.qsos);
  }
  // The caption says whether rows are tours or days, whether extra bands share a column, and how
  // many days were cut.
  page +=
      "<section><h2>Tours and bands</h2>\n<div class=\"wide\"><table "
      "class=\"heat\"><caption>Stored QSOs per " +
      std::string(m.by_day ? "day (the log has too many tours to show each)"
                           : "tour (UTC hour)") +
      " and band" +
      (m.other_bands ? "; the bands beyond the contest's are one column" : "") +
      (m.hidden_days
           ? "; the first " + Number(static_cast<long>(kMaxPageRows)) +
                 " days of " +
                 Number(static_cast<long>(kMaxPageRows + m.hidden_days))
           : std::string()) +
      "; hover a cell for the modes</caption>\n<tr><th>" +
      (m.by_day ? "Day" : "Tour") + "</th>";
  for (const std::string& b : m.bands) {
    page += "<th>" + HtmlText(BandName(b)) + "</th>";
  }
  page += "</tr>\n";
  for (const TourColumn& t : m.tours) {
    page += "<tr><th>" + t.label + "</th>";
    // at() throws when a shown tour has no cells. BuildPageModel fills both from result.tours, and
    // FoldTours keeps cells only for the days it shows.
    const auto& bands = m.cells.at(t.tour);
    for (const std::string& b : m.bands) {
      const auto found = bands.find(b);
      // A band with no entry for this tour shows as 0.
      const TourCell cell = found == bands.end() ? TourCell() : found->second;
      std::string modes;
      for (int i = 0; i < stats::kContestModeCount; ++i) {
        modes += std::string(i ? ", " : "") + kModeNames[i] + " " +
                 Number(cell.by_mode[i]);
      }
      // The per-mode counts go in the hover title, while the total is written in the cell itself.
      page += "<td title=\"" + modes +
              "\" style=\"background:" + Shade(cell.qsos, most) +
              ";color:" + TextColour(cell.qsos, most) + "\">" +
              Number(cell.qsos) + "</td>";
    }
    page += "</tr>\n";
  }
  page += kWideTableEnd;
}

// A labelled tick of the left axis at `value` of `most`, in a panel from
// `top` down `height` pixels.
std::string AxisTick(int value, int most, int top, int height, int left) {
  // y grows downward, so a value is measured up from the panel's bottom, and max(most, 1) avoids
  // dividing by zero. With top 16, height 70 and value 35 of 70, y is 16 + 70 - 35 = 51.
  const int y = top + height - height * value / std::max(most, 1);
  return "<line x1=\"" + Number(left - 4) + "\" y1=\"" + Number(y) +
         "\" x2=\"" + Number(left) + "\" y2=\"" + Number(y) +
         "\" stroke=\"#333\"/><text x=\"" + Number(left - 6) + "\" y=\"" +
         Number(y + 4) + "\" class=\"axis\" text-anchor=\"end\">" +
         Number(value) + "</text>\n";
}

// The rate: per tour (or day), the QSOs by mode as stacked bars, and above
// them, in a panel of their own, the points as a line; each panel with its
// scale.
void RateChart(std::string& page, const PageModel& m) {
  // Both maxima start at 1, so an empty log still draws and never divides by zero.
  int most_qsos = 1, most_points = 1;
  for (const TourColumn& t : m.tours) {
    most_qsos = std::max(most_qsos, t.total.qsos);
    most_points = std::max(most_points, t.total.points);
  }
  // The points panel spans y 16 to 86, and the bars start 24 px lower, at 110, for 180 px. 70 px
  // are left below for the rotated labels.
  const int bar = 26, left = 48, line_top = 16, line_height = 70,
            bars_top = line_top + line_height + 24, height = 180, bottom = 70;
  // The width grows by 26 px per column. The number of columns is limited only by FoldTours.
  const int width = left + bar * static_cast<int>(m.tours.size()) + 20;
  const int total_height = bars_top + height + bottom;
  page += "<section><h2>Rate</h2>\n<figure><svg role=\"img\" width=\"" +
          Number(width) + "\" height=\"" + Number(total_height) +
          "\" viewBox=\"0 0 " + Number(width) + " " + Number(total_height) +
          "\"><title>Points per " + (m.by_day ? "day" : "tour") +
          " above, QSOs by mode below</title>\n";
  for (const int value : {0, most_points / 2, most_points}) {
    page += AxisTick(value, most_points, line_top, line_height, left);
  }
  for (const int value : {0, most_qsos / 2, most_qsos}) {
    page += AxisTick(value, most_qsos, bars_top, height, left);
  }
  page += "<text x=\"4\" y=\"" + Number(line_top - 4) +
          "\" class=\"axis\">points</text><text x=\"4\" y=\"" +
          Number(bars_top - 6) + "\" class=\"axis\">QSOs</text>\n";
  std::string line;
  for (size_t i = 0; i < m.tours.size(); ++i) {
    const TourColumn& t = m.tours[i];
    const int x = left + bar * static_cast<int>(i);
    int y = bars_top + height;
    for (int k = 0; k < stats::kContestModeCount; ++k) {
      // The modes are stacked upward from the baseline. Integer division can leave a stack a few
      // pixels short of the total.
      const int h = height * t.total.by_mode[k] / most_qsos;
      y -= h;
      if (h > 0) {
        page += "<rect x=\"" + Number(x + 2) + "\" y=\"" + Number(y) +
                "\" width=\"" + Number(bar - 4) + "\" height=\"" + Number(h) +
                "\" fill=\"" + kModeColours[k] + "\"><title>" + t.label + ": " +
                Number(t.total.by_mode[k]) + " " + kModeNames[k] +
                "</title></rect>\n";
      }
    }
    // This is the points value placed in the upper panel on the same scale as its ticks.
    const int py =
        line_top + line_height - line_height * t.total.points / most_points;
    line += (i ? " " : "") + Number(x + bar / 2) + "," + Number(py);
    const int ty = bars_top + height + 8;
    page += "<text x=\"" + Number(x + bar / 2) + "\" y=\"" + Number(ty) +
            "\" class=\"tick\" transform=\"rotate(60 " + Number(x + bar / 2) +
            " " + Number(ty) + ")\">" + t.label.substr(5) + "</text>\n";
  }
  // The polyline joins the points of every column in order, drawn over the baseline of the bars.
  page += "<line x1=\"" + Number(left) + "\" y1=\"" +
          Number(bars_top + height) + "\" x2=\"" + Number(width - 10) +
          "\" y2=\"" + Number(bars_top + height) +
          "\" stroke=\"#333\"/>\n<polyline points=\"" + line +
          "\" fill=\"none\" stroke=\"#CC79A7\" stroke-width=\"2.5\"/>\n"
          "</svg><figcaption>";
  for (int k = 0; k < stats::kContestModeCount; ++k) {
    page += "<span class=\"key\" style=\"background:" +
            std::string(kModeColours[k]) + "\"></span>" + kModeNames[k] + " ";
  }
  page += "<span class=\"key line\"></span>points (up to " +
          Number(most_points) + " in a " + (m.by_day ? "day" : "tour") +
          ")</figcaption></figure></section>\n";
}

// The 205 codes, row by row as the grid shows them; made once.
const std::map<char, std::vector<std::string>>& CodesByLetter() {
  // The map is built on the first call and never deleted, so the returned reference stays valid
  // until the program exits.
  static const auto* letters = [] {
    auto* by_letter = new std::map<char, std::vector<std::string>>;
    for (int i = 0; i < stats::kKdaCodeCount; ++i) {
      const std::string code = stats::KdaCodeAt(i);
      (*by_letter)[code[0]].push_back(code);
    }
    return by_letter;
  }();
  return *letters;
}

// One grid of the 205 codes: a row per letter, a column per number.
void KdaGrid(std::string& page, const PageModel& m, const std::string* band,
             const char* id) {
  // The keys of each code first: the caption counts the codes worked.
  std::vector<int> keys;
  // keys is filled in the same walk of CodesByLetter as the grid below, which reads it back by the
  // cell index. The two loops must visit the codes identically.
  keys.reserve(stats::kKdaCodeCount);
  int worked = 0;
  for (const auto& [letter, codes] : CodesByLetter()) {
    for (const std::string& code : codes) {
      int count = 0;
      const auto found = m.kda_worked.find(code);
      if (found != m.kda_worked.end()) {
        // With no band given, the keys on all bands are summed; otherwise only those of that band
        // count.
        for (const auto& [b, n] : found->second) {
          if (band == nullptr || b == *band) count += n;
        }
      }
      keys.push_back(count);
      // A code counts as worked when it has at least one key.
      worked += count > 0;
    }
  }
  page.append("<table class=\"kda\" id=\"").append(id).append("\"><caption>");
  page.append(Number(worked)).append(" of 205 codes worked");
  page.append(band ? " on " + HtmlText(BandName(*band))
                   : std::string(" on all bands"));
  page.append(
      "; the number is the distinct mode and hour keys a code counted "
      "on</caption>\n<tr><th></th>");
  // Columns 01 to 20 follow each code's position in its row. A letter with fewer codes is padded
  // with empty "none" cells.
  for (int n = 1; n <= 20; ++n) {
    char number[16];
    std::snprintf(number, sizeof number, "<th>%02d</th>", n);
    page.append(number);
  }
  page.append("</tr>\n");
  size_t cell = 0;
  for (const auto& [letter, codes] : CodesByLetter()) {
    page.append("<tr><th>").append(1, letter).append("</th>");
    for (size_t n = 0; n < 20; ++n) {
      if (n >= codes.size()) {
        page.append("<td class=\"none\"></td>");
        continue;
      }
      const int count = keys[cell++];
      // An unworked code shows an en dash and the title "not worked".
      const std::string shown = count ? Number(count) : "&ndash;";
      page.append(count ? "<td class=\"code worked\" title=\""
                        : "<td class=\"code missing\" title=\"");
      page.append(codes[n]).append(": ");
      page.append(count ? shown + " multiplier keys" : "not worked");
      page.append("\">").append(shown).append("</td>");
    }
    page.append("</tr>\n");
  }
  page.append("</table>\n");
}

// Every band's grid is on the page, so that a printed page keeps them all
// (a closed <details> prints nothing of itself); there are at most a dozen.
void KdaMap(std::string& page, const PageModel& m) {
  page += "<section><h2>KDA codes</h2>\n<div class=\"wide\">";
  // The all-bands grid comes first, then one grid per band, with ids numbered by the band's index
  // after any folding.
  KdaGrid(page, m, nullptr, "kda-all");
  page += "</div>\n";
  for (size_t i = 0; i < m.bands.size(); ++i) {
    const std::string id = "kda-band-" + Number(static_cast<long>(i));
    page += "<h3>Band " + HtmlText(BandName(m.bands[i])) +
            "</h3><div class=\"wide\">";
    KdaGrid(page, m, &m.bands[i], id.c_str());
    page += "</div>\n";
  }
  page += "</section>\n";
}

void Problems(std::string& page, const char* title,
              const std::vector<ProblemRow>& rows, size_t more) {
  // The count in the heading includes the rows cut from the list.
  page += "<section><h2>" + std::string(title) + " (" +
          Number(static_cast<long>(rows.size() + more)) + ")</h2>\n";
  if (more != 0) {
    page += "<p>The first " + Number(static_cast<long>(rows.size())) +
            " are listed; the problem report and the screen's --all list "
            "them all.</p>\n";
  }
  if (rows.empty()) {
    page += "<p>None.</p></section>\n";
    return;
  }
  page +=
      "<div class=\"wide\"><table><tr><th>#</th><th>Time (UTC)</th>"
      "<th>Call</th><th>Band</th><th>Mode</th><th>Why</th></tr>\n";
  for (const ProblemRow& r : rows) {
    page += "<tr><td>" + Number(static_cast<long>(r.record)) + "</td><td>" +
            r.time + "</td><td>" + HtmlText(r.call) + "</td><td>" +
            HtmlText(r.band) + "</td><td>" + HtmlText(r.mode) + "</td><td>" +
            HtmlText(r.reason);
    if (!r.message.empty()) {
      page += "<br><span lang=\"ru\">" + HtmlText(r.message) + "</span>";
    }
    page += "</td></tr>\n";
  }
  page += kWideTableEnd;
}

// Adds the QSOs, points and modes of `cell` to `into`.
void Add(TourCell& into, const TourCell& cell) {
  into.qsos += cell.qsos;
  into.points += cell.points;
  for (int i = 0; i < stats::kContestModeCount; ++i) {
    into.by_mode[i] += cell.by_mode[i];
  }
}

// The cells of `cells` added up under the tours and bands that `tour_of`
// and `band_of` give them.
template <typename TourOf, typename BandOf>
TourCounts Regrouped(const TourCounts& cells, const TourOf& tour_of,
                     const BandOf& band_of) {
  // Keys are mapped through tour_of and band_of. Cells that land on the same pair are summed into
  // a cell created at zero.
  TourCounts regrouped;
  for (const auto& [tour, by_band] : cells) {
    for (const auto& [band, cell] : by_band) {
      Add(regrouped[tour_of(tour)][band_of(band)], cell);
    }
  }
  return regrouped;
}

// The contest's bands as the plug-in names them ("20" for 20 m).
bool IsContestBand(const std::string& band) {
  for (const ContestBand& contest : kContestBands) {
    const std::string name = contest.name;
    // Each contest band name is compared without its last character.
    if (band == name.substr(0, name.size() - 1)) return true;
  }
  return false;
}

// Keeps the contest's bands and gathers every other into one column.
void FoldBands(PageModel& m) {
  // This flag makes the heat map's caption say that the extra bands share one column.
  m.other_bands = true;
  std::vector<std::string> bands;
  for (const std::string& band : m.bands) {
    if (IsContestBand(band)) bands.push_back(band);
  }
  // The shared column always comes last, after the contest bands in their earlier order.
  bands.push_back(kOtherBands);
  const auto fold = [](const std::string& band) {
    return IsContestBand(band) ? band : std::string(kOtherBands);
  };
  TourCounts cells = Regrouped(
      m.cells, [](long tour) { return tour; }, fold);
  KdaWorked worked;
  for (const auto& [code, by_band] : m.kda_worked) {
    // KDA keys on the extra bands are summed into the shared column as well, so the grids match
    // the heat map's columns.
    for (const auto& [band, keys] : by_band) worked[code][fold(band)] += keys;
  }
  m.bands = std::move(bands);
  m.cells = std::move(cells);
  m.kda_worked = std::move(worked);
}

// Shows days instead of tours, the first kMaxPageRows of them.
void FoldTours(PageModel& m) {
  m.by_day = true;
  const auto day_of = [](long tour) {
    // This rounds the hour down to the start of its day, also below zero. Tour 50 gives 48, tour
    // -1 gives -((23+1)/24)*24 = -24, and tour -25 gives -48. kNoTour stays apart.
    return tour == kNoTour ? kNoTour
                           : (tour >= 0 ? tour / 24 : -((23 - tour) / 24)) * 24;
  };
  TourCounts cells =
      Regrouped(m.cells, day_of, [](const std::string& band) { return band; });
  std::vector<TourColumn> days;
  for (const TourColumn& t : m.tours) {
    const long day = day_of(t.tour);
    // Consecutive tours of the same day add into one column, and a new column starts when the day
    // changes.
    if (days.empty() || days.back().tour != day) {
      // Once kMaxPageRows columns exist, each later tour that would open a new column adds to
      // hidden_days and is left out of the totals.
      if (days.size() == kMaxPageRows) {
        ++m.hidden_days;
        continue;
      }
      TourColumn column;
      column.tour = day;
      column.label = day == kNoTour ? "no date" : TourLabel(day).substr(0, 10);
      days.push_back(column);
    }
    Add(days.back().total, t.total);
  }
  std::set<long> shown;
  for (const TourColumn& day : days) shown.insert(day.tour);
  // Cells of the days left out are dropped, so HeatMap's at() meets only the days shown.
  for (auto it = cells.begin(); it != cells.end();) {
    it = shown.count(it->first) ? std::next(it) : cells.erase(it);
  }
  m.tours = std::move(days);
  m.cells = std::move(cells);
}

}  // namespace

PageModel BuildPageModel(const SessionResult& result,
                         const std::vector<AdifRecord>& records,
                         const PageOptions& options) {
  PageModel m;
  m.own_call = options.own_call;
  m.source = options.source;
  m.category = result.category;
  m.first_time = TimeOf(result.first_time);
  m.last_time = TimeOf(result.last_time);
  m.summary = SummaryRows(result.summary);
  // Points and KDA come from the total row. With no parsable summary they keep the model's
  // defaults.
  if (!m.summary.empty()) {
    m.points = m.summary.back().points;
    m.kda = m.summary.back().kda;
  }
  // The score is taken from the session as it stands, not recomputed from the summary.
  m.score = result.score;
  m.bands = result.bands;
  m.cells = result.tours;
  m.kda_worked = result.kda_worked;
  for (const auto& [tour, bands] : result.tours) {
    TourColumn column;
    column.tour = tour;
    column.label = TourLabel(tour);
    for (const auto& [band, cell] : bands) Add(column.total, cell);
    m.tours.push_back(column);
  }
  // A finding with several flags is listed in each matching list. Each list holds at most
  // kMaxPageRows rows, and the rest are counted in its more_ field.
  for (const QsoOutcome& q : result.findings) {
    const auto add = [&](std::vector<ProblemRow>& rows, size_t& more) {
      if (rows.size() < kMaxPageRows) {
        rows.push_back(RowOf(q, records, options.own_call));
      } else {
        ++more;
      }
    };
    if (q.repeat) add(m.refused, m.more_refused);
    if (q.duplicate) add(m.duplicates, m.more_duplicates);
    if (q.problem) add(m.rejected, m.more_rejected);
  }
  // Bands are folded before tours, so the regrouping by day sums columns that are already folded.
  if (m.bands.size() > kMaxPageBands) FoldBands(m);
  if (m.tours.size() > kMaxPageTours) FoldTours(m);
  return m;
}

void AddRecount(const std::optional<Recount>& recount, PageModel* model) {
  // Without a recount the model keeps recounted false, and RenderPage leaves the committee section
  // out.
  if (!recount) return;
  model->recounted = true;
  model->committee = recount->score;
  for (const UncountedLine& line : recount->uncounted) {
    if (model->uncounted.size() == kMaxPageRows) {
      ++model->more_uncounted;
      continue;
    }
    ProblemRow row;
    // Here the number column holds the line of the Cabrillo log, not an ADIF record number.
    row.record = line.line;
    row.time = line.time;
    row.call = line.call;
    row.band = line.band;
    row.reason = line.reason;
    model->uncounted.push_back(std::move(row));
  }
}

std::string RenderPage(const PageModel& m) {
  std::string page;
  // Reserving 64 KiB up front saves the string from repeated growth while the page is appended.
  page.reserve(size_t{64} << 10);
  page += PageHead("ZELMAR TEST &mdash; " + HtmlText(m.own_call));
  Header(page, m);
  SummaryTable(page, m);
  HeatMap(page, m);
  RateChart(page, m);
  KdaMap(page, m);
  if (m.recounted) {
    // The committee's figures are int64_t and Number takes long, so each one is cast.
    page +=
        "<section><h2>Committee recount</h2>\n<p class=\"score\">" +
        Number(static_cast<long>(m.committee.points)) + " points &times; " +
        Number(static_cast<long>(m.committee.multipliers)) +
        " multipliers = <b>" + Number(static_cast<long>(m.committee.score)) +
        "</b></p>\n<p>What <code>zelmar-check --accept</code> counts of the "
        "Cabrillo log. The cross-check against the other stations' logs "
        "can only lower it.</p></section>\n";
    Problems(page, "Not counted by the committee, by line of the Cabrillo log",
             m.uncounted, m.more_uncounted);
  }
  // These three lists always appear, with "None." when empty, after the committee's list when
  // there is one.
  Problems(page, "Refused by the tour rule", m.refused, m.more_refused);
  Problems(page, "Duplicates", m.duplicates, m.more_duplicates);
  Problems(page, "Rejected QSOs", m.rejected, m.more_rejected);
  page += PageFoot(HtmlText(stats::kSummaryCredit));
  return page;
}

}  // namespace zelmar
