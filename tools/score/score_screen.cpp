// The counts on screen are the plug-in's: the tour table counts what the
// plug-in stored, in the summary's band order, and the reconciling line
// adds up to the records read.

#include "tools/score/score_screen.h"

#include <algorithm>
#include <map>

#include "stats/checks/call_check.h"
#include "stats/core/ole_date.h"
#include "stats/core/text.h"
#include "stats/station/log_header.h"
#include "tools/common/shown_text.h"
#include "tools/score/adif_mapping.h"

namespace zelmar {
namespace {

// Rejections of each kind shown without --all.
constexpr size_t kShownPerKind = 20;

// More bands than this and the tour table becomes a list.
constexpr size_t kMatrixBands = 12;

// Zero takes the plural form: 0 gives "0 duplicates", 1 gives "1 duplicate".
std::string Plural(size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string BandLabel(const std::string& band) { return Shown(BandName(band)); }

// One finding's QSO, for its first line: "#8 2026-05-02 12:08 UA1UK 20 CW".
std::string QsoLine(const QsoOutcome& q, const stats::HostQso& qso) {
  // The record number is the 1-based position in the log, the same number the other sections and
  // the reconciling line use.
  return "  #" + std::to_string(q.record) + " " + DateText(qso.time) + " " +
         Shown(qso.worked_call) + " " + BandLabel(qso.band) + " " +
         Shown(qso.mode);
}

std::string DateOf(const COleDateTime& time) {
  return DateText(time, kDayPattern);
}

}  // namespace

// An earlier_record of 0 means the session could not tie the repeat to a stored record, so no
// number or time is given. With an earlier QSO on the same day, that QSO's time is named. When it
// falls on another day in the same clock hour, the text says only the hour matched, so the tour
// table, which splits by date, is not contradicted.
std::string RefusalReason(const QsoOutcome& q, const COleDateTime& time) {
  if (q.earlier_record == 0) return "same tour as an earlier QSO";
  const std::string date = DateOf(q.earlier_time);
  if (date == DateOf(time)) {
    return "same tour as #" + std::to_string(q.earlier_record) + " at " +
           DateText(q.earlier_time);
  }
  const auto t = stats::ToCalendar(time);
  return "same clock hour (" + stats::FormatCalendar(*t, "%Hz") + ") as #" +
         std::to_string(q.earlier_record) + " on " + date +
         "; the rule compares hours only";
}

namespace {

// The bands are taken in r.bands order, the summary's. Up to kMatrixBands bands give one row per
// tour with a 0 in each empty cell. With more, 3 tours and 15 bands would need 45 cells, so only
// the tour and band pairs that hold QSOs get a line.
void PrintTourTable(std::ostream& out, const SessionResult& r) {
  std::vector<std::string> lines;
  if (r.bands.size() > kMatrixBands) {
    // One line per tour and band that holds QSOs: the output grows with the
    // log, not with tours times bands.
    lines.push_back("Tour (UTC)\tBand\tQSOs");
    for (const auto& [tour, counts] : r.tours) {
      for (const std::string& band : r.bands) {
        const auto found = counts.find(band);
        if (found == counts.end()) continue;
        lines.push_back(TourLabel(tour) + "\t" + BandLabel(band) + "\t" +
                        std::to_string(found->second.qsos));
      }
    }
  } else {
    std::string header = "Tour (UTC)";
    for (const std::string& b : r.bands) header += "\t" + BandLabel(b);
    lines.push_back(header);
    for (const auto& [tour, counts] : r.tours) {
      std::string line = TourLabel(tour);
      for (const std::string& b : r.bands) {
        const auto found = counts.find(b);
        line += "\t" +
                std::to_string(found == counts.end() ? 0 : found->second.qsos);
      }
      lines.push_back(line);
    }
  }
  // Columns are tab-separated so that AlignColumns can line them up.
  out << "QSOs per tour and band (stored)\n" << AlignColumns(lines) << "\n";
}

// The heading is printed even with no refusals. Under --strict-tours the refused QSOs were never
// handed to the plug-in; otherwise score_without_refused is the committee plug-in's score without
// them.
void PrintRefusals(std::ostream& out, const SessionResult& r,
                   const std::vector<AdifRecord>& records,
                   const ScreenOptions& o) {
  out << "Refused by the tour rule (" << r.refused << ")\n";
  if (r.refused == 0) {
    out << "\n";
    return;
  }
  if (o.strict_tours) {
    out << "  Not logged (--strict-tours): they are in neither the score nor "
           "the files.\n";
  } else {
    out << "  Logged all the same, as the operator logged them: they count "
           "in the score\n  and stand in the Cabrillo log. Struck out, the "
           "score would be "
        << r.score_without_refused << ";\n  --strict-tours leaves them out.\n";
  }
  for (const QsoOutcome& q : r.findings) {
    if (!q.repeat) continue;
    // Record numbers are 1-based, hence the -1 when indexing `records`.
    const stats::HostQso qso = ToHostQso(records[q.record - 1], o.own_call);
    // The plug-in's own words, as the operator saw them, with their sense.
    out << QsoLine(q, qso) << ": " << RefusalReason(q, qso.time) << "\n    "
        << Shown(stats::TourRepeatMessage(qso.worked_call))
        << " (the plug-in: no second QSO with " << Shown(qso.worked_call)
        << " in one tour)\n";
  }
  out << "\n";
}

void PrintDuplicates(std::ostream& out, const SessionResult& r,
                     const std::vector<AdifRecord>& records,
                     const ScreenOptions& o) {
  // Unlike the refusals, this section is left out entirely when there are none.
  if (r.duplicates == 0) return;
  out << "Duplicates, stored once (" << r.duplicates << ")\n";
  for (const QsoOutcome& q : r.findings) {
    if (!q.duplicate) continue;
    const stats::HostQso qso = ToHostQso(records[q.record - 1], o.own_call);
    out << QsoLine(q, qso) << ": repeats an earlier record exactly\n";
  }
  out << "\n";
}

void PrintRejections(std::ostream& out, const SessionResult& r,
                     const std::vector<AdifRecord>& records,
                     const ScreenOptions& o) {
  // The map keys on the Problem value, so the kinds are always listed in the enum's order,
  // whatever order they appear in the log.
  std::map<stats::Problem, size_t> tally;
  for (const QsoOutcome& q : r.findings) {
    if (q.problem) ++tally[*q.problem];
  }
  out << "Rejected QSOs (" << r.rejected << ")";
  const char* separator = ": ";
  for (const auto& [problem, count] : tally) {
    out << separator << count << " " << ProblemName(problem);
    separator = ", ";
  }
  out << "\n";
  std::map<stats::Problem, size_t> shown;
  size_t hidden = 0;
  for (const QsoOutcome& q : r.findings) {
    if (!q.problem) continue;
    // The post-increment counts before it compares, so counts 0 to 19 of each kind are shown and
    // the 21st and later ones only raise `hidden`. --all shows every one and leaves `hidden` at 0.
    if (!o.all && shown[*q.problem]++ >= kShownPerKind) {
      ++hidden;
      continue;
    }
    const stats::HostQso qso = ToHostQso(records[q.record - 1], o.own_call);
    out << QsoLine(q, qso) << ": " << Shown(RejectionReason(qso, *q.problem))
        << "\n";
  }
  if (hidden != 0) {
    out << "  ... and " << hidden << " more (the first " << kShownPerKind
        << " of each kind are shown); the problem report lists them all, "
           "and --all shows them here\n";
  }
  // The hint appears only when every record lacks a sent exchange, is unreadable, or is not a QSO,
  // so no QSO in the log had one. Neither --sent-exchange nor --sent-serial may have been given.
  if (r.no_sent_exchange != 0 && !o.sent_exchange_given &&
      r.no_sent_exchange + r.unreadable.size() + r.not_qsos == r.records) {
    out << "  No QSO of the log holds a sent exchange (STX_STRING or STX): "
           "give yours\n  with --sent-exchange TEXT, or number the QSOs with "
           "--sent-serial.\n";
  }
  out << "\n";
}

// These records failed on a control character in one field before the plug-in saw them, so they
// are in no other count.
void PrintUnreadable(std::ostream& out, const SessionResult& r) {
  if (r.unreadable.empty()) return;
  out << "Unreadable records, not handed to the plug-in ("
      << r.unreadable.size() << ")\n";
  for (const UnreadableRecord& u : r.unreadable) {
    out << "  #" << u.record << ": " << u.field
        << " holds a control character\n";
  }
  out << "\n";
}

// "Records read: 310 = 297 stored + 1 duplicate + 12 rejected".
void PrintReconciliation(std::ostream& out, const SessionResult& r,
                         const ScreenOptions& o) {
  // Refused QSOs appear as a term only under --strict-tours. Otherwise they were handed over and
  // already count as stored, duplicate or rejected. For example, 12 records with 2 lacking a QSO
  // field read "12 = 9 stored + 0 duplicates + 1 rejected + 2 without a QSO field".
  out << "Records read: " << r.records << " = " << r.stored << " stored + "
      << Plural(r.duplicates, "duplicate", "duplicates") << " + " << r.rejected
      << " rejected";
  if (o.strict_tours && r.refused != 0) {
    out << " + " << r.refused << " refused, not logged";
  }
  if (!r.unreadable.empty())
    out << " + " << r.unreadable.size() << " unreadable";
  if (r.not_qsos != 0) out << " + " << r.not_qsos << " without a QSO field";
  out << "\n\n";
}

}  // namespace

// With no recount, because no Cabrillo log was written, one line says so.
void PrintRecount(std::ostream& out, const SessionResult& result,
                  const std::optional<Recount>& recount, bool all) {
  if (!recount) {
    out << "Committee recount: none, without the Cabrillo log\n\n";
    return;
  }
  const LogScore& s = recount->score;
  out << "Committee recount of " << Shown(result.cabrillo_file) << ": "
      << s.points << " points x " << s.multipliers
      << " multipliers = " << s.score << "\n"
      << "  (what zelmar-check --accept counts of the log)\n"
      << "  The cross-check against the other stations' logs can only lower "
         "it.\n"
      << "Not counted by the committee (" << recount->uncounted.size() << ")\n";
  size_t shown = 0;
  for (const UncountedLine& line : recount->uncounted) {
    // The check runs before printing, so it breaks on the 21st line: 20 are shown unless `all`.
    if (!all && shown++ == kShownPerKind) break;
    out << "  line " << line.line << " " << line.time << " " << Shown(line.call)
        << " " << line.band << ": " << Shown(line.reason) << "\n";
  }
  if (!all && recount->uncounted.size() > kShownPerKind) {
    out << "  ... and " << recount->uncounted.size() - kShownPerKind
        << " more; --all shows them\n";
  }
  out << "\n";
}

// A tour is day * 24 + hour. Plain division would truncate toward zero for negative tours, so the
// day is floored: tour -1 gives day -1 and hour 23, and tour 49 gives day 2 and hour 1.
std::string TourLabel(long tour) {
  if (tour == kNoTour) return "no date";
  const long day = tour >= 0 ? tour / 24 : -((23 - tour) / 24);  // floor
  std::optional<stats::CalendarTime> t = stats::ToCalendar(
      COleDateTime{static_cast<double>(day), COleDateTime::kValid});
  // A day the calendar conversion rejects is labelled like a QSO without a date.
  if (!t) return "no date";
  t->hour = static_cast<int>(tour - day * 24);
  return stats::FormatCalendar(*t, "%Y-%m-%d %Hz");
}

// The sections are printed in this fixed order: the summary first, then the reconciling counts,
// and then the details behind each count.
void PrintResult(std::ostream& out, const SessionResult& result,
                 const std::vector<AdifRecord>& records,
                 const ScreenOptions& options) {
  out << "ZELMAR TEST score of " << Shown(options.own_call) << " from "
      << ShownName(options.source) << " (" << records.size() << " records)\n\n";
  out << AlignColumns(SummaryLines(result.summary)) << "\n";
  PrintReconciliation(out, result, options);
  PrintTourTable(out, result);
  PrintRefusals(out, result, records, options);
  PrintDuplicates(out, result, records, options);
  PrintRejections(out, result, records, options);
  PrintUnreadable(out, result);
}

// A name that is empty, as with no Cabrillo log or no page, is skipped. An unchecked file is
// listed only if it exists in `files`, and its failed write never fails the run. A checked file
// whose write failed is named on `errors` and is left out of the list.
bool PrintFiles(std::ostream* out, std::ostream& errors,
                const SessionResult& result, stats::Env& files,
                const std::string& folder, const std::string& html_file) {
  struct File {
    std::string name;  // as the plug-in names it, with "\\" separators
    const char* purpose;
    bool checked;  // its failure fails the run
  };
  // The order of this array is the order of the listing.
  const File kinds[] = {
      {result.report_file, "the problem report: every rejected QSO", true},
      {result.cabrillo_file, "the Cabrillo log to send to the contest", true},
      {stats::kSettingsFile, "the station details, kept for the next run",
       true},
      {"cabrillo.ini", "extra Cabrillo header lines, copied into every log",
       false},
      {"tmp.tmp", "an empty file the plug-in leaves at every start", false},
      {html_file, "the contest at a glance, for any browser", true},
  };
  bool all_written = true;
  std::vector<std::string> lines;
  for (const File& f : kinds) {
    if (f.name.empty()) continue;
    // The plug-in's "\\" separators become "/" for display and for the file lookup. failed_files
    // is still keyed by the plug-in's own name.
    const std::string shown = stats::ReplaceAll(f.name, "\\", "/");
    stats::FileInfo info;
    if (!f.checked && (!files.GetFileInfo(shown, true, &info).ok() ||
                       info.kind == stats::FileKind::kMissing)) {
      continue;
    }
    const auto failed = result.failed_files.find(f.name);
    if (failed != result.failed_files.end()) {
      if (f.checked) {
        errors << "zelmar-score: " << ShownName(folder + "/" + shown)
               << " was not written: " << failed->second << "\n";
        all_written = false;
      }
      continue;
    }
    lines.push_back("  " + Shown(shown) + "\t" + f.purpose);
  }
  // With `out` null, only the failures are reported, and the return value is the same.
  if (out != nullptr) {
    *out << "Files in " << ShownName(folder) << "\n";
    for (const std::string& line : lines) {
      // The name column is padded to 22 characters, or 2 past a longer name: a 30-character name
      // gets 32.
      const size_t tab = line.find('\t');
      const std::string name = line.substr(0, tab);
      *out << stats::Padded(name, std::max<size_t>(name.size() + 2, 22))
           << line.substr(tab + 1) << "\n";
    }
  }
  return all_written;
}

}  // namespace zelmar
