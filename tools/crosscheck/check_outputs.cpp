// The CSV files follow RFC 4180 (CR LF rows, fields quoted when they hold
// a comma, a quote, a line break or outer blanks) and are UTF-8, so every
// spreadsheet and script reads them alike.

#include "tools/crosscheck/check_outputs.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <exception>
#include <map>
#include <set>

#include "stats/core/qso_rules.h"
#include "stats/core/text.h"
#include "tools/common/parallel.h"
#include "tools/common/shown_text.h"
#include "tools/common/worker_threads.h"
#include "tools/rulebook/check_rules.h"

namespace zelmar {
namespace {

const char* BandName(int band) {
  return band >= 0 ? kContestBands[band].name : "";
}

// The texts of a QSO line that the outputs show. A line that was read whole
// needs no second split: its date, time and frequency are written out
// again as they stood, its mode by its Cabrillo name.
class QsoTexts {
 public:
  QsoTexts(const CabrilloLog& log, const CabrilloQso& q) {
    if (q.parsed && q.mode >= 0) {
      call = log.Call(q);
      sent = log.ExchangeSent(q);
      received = log.ExchangeReceived(q);
      mode = stats::kContestModes[q.mode].cabrillo_name;
      FormatMinute(q.minute, time_text_);
      time = time_text_;
      frequency = std::string_view(
          frequency_text_,
          std::to_chars(frequency_text_,
                        frequency_text_ + sizeof frequency_text_,
                        q.frequency_khz)
                  .ptr -
              frequency_text_);
      return;
    }
    const QsoColumns c = log.Columns(q);
    call = c[stats::kCallColumn];
    sent = c[stats::kExchangeSentColumn];
    received = c[stats::kExchangeReceivedColumn];
    mode = c[stats::kModeColumn];
    frequency = c[stats::kFrequencyColumn];
    if (!c[stats::kDateColumn].empty()) {
      joined_time_ = std::string(c[stats::kDateColumn]) + " " +
                     std::string(c[stats::kTimeColumn]);
    }
    time = joined_time_;
  }
  QsoTexts(const QsoTexts&) = delete;
  QsoTexts& operator=(const QsoTexts&) = delete;

  std::string_view call, mode, frequency, time, sent, received;

 private:
  char time_text_[16];
  char frequency_text_[12];
  std::string joined_time_;
};

// Returns true for a text that goes into a CSV field as it is: printable
// ASCII without a comma or a quote, no blank at either end, and no first
// character a spreadsheet would take for a formula. Most fields are.
bool IsPlain(std::string_view text) {
  if (text.empty()) return true;
  if (text.front() == ' ' || text.back() == ' ' || text.front() == '=' ||
      text.front() == '+' || text.front() == '-' || text.front() == '@') {
    return false;
  }
  for (char c : text) {
    if (c < 0x20 || c >= 0x7f || c == ',' || c == '"') return false;
  }
  return true;
}

// Removed lines are the ones that do not count.
bool Removed(QsoStatus status) { return !Counts(status); }

// Appends `text` as the terminal shows it, padded with blanks to `width`:
// on the right, or on the left when `right_aligned`.
void AppendCell(std::string& out, std::string_view text, size_t width,
                bool right_aligned = false) {
  std::string converted;
  const std::string_view shown =
      IsPlain(text) ? text : std::string_view(converted = Shown(text));
  stats::AppendPadded(out, shown, width, right_aligned);
}

// Appends one line of a report about a QSO of log `log`, after `prefix`.
void AppendQsoLine(std::string& out, std::string_view prefix,
                   const CheckRun& run, size_t log, size_t qso) {
  const CabrilloLog& l = run.logs[log];
  const CabrilloQso& q = l.qsos[qso];
  const QsoTexts t(l, q);
  const QsoVerdict& v = run.verdicts[log].qsos[qso];
  out += prefix;
  out += "line ";
  AppendCell(out, std::to_string(q.line), 5, true);
  out += "  ";
  AppendCell(out, t.time, 15);
  out += "  ";
  AppendCell(out, t.frequency, 5, true);
  out += ' ';
  AppendCell(out, t.mode, 2);
  out += "  ";
  AppendCell(out, t.call, 12);
  out += "  ";
  out += StatusWord(v.status);
  const std::string_view detail = DetailOf(run.verdicts[log], v);
  if (!detail.empty()) {
    out += ": ";
    out += Shown(detail);
  }
  out += '\n';
}

}  // namespace

std::string CsvField(std::string_view text) {
  // Our texts quote the outside (a refusal names the file's path), so they
  // are guarded against formulas as well.
  const bool formula = !text.empty() && (text[0] == '=' || text[0] == '+' ||
                                         text[0] == '-' || text[0] == '@');
  const std::string guarded =
      formula ? "'" + std::string(text) : std::string(text);
  const bool quote =
      guarded.find_first_of(",\"\r\n") != std::string::npos ||
      (!guarded.empty() && (guarded.front() == ' ' || guarded.back() == ' '));
  if (!quote) return guarded;
  std::string field = "\"";
  for (char c : guarded) {
    if (c == '"') field.push_back('"');
    field.push_back(c);
  }
  return field + "\"";
}

std::string CsvLogField(std::string_view text) {
  std::string field;
  AppendCsvLogField(field, text);
  return field;
}

void AppendCsvLogField(std::string& out, std::string_view text) {
  if (IsPlain(text)) {
    out.append(text);
    return;
  }
  out += CsvField(Shown(text));
}

void PrepareReports(CheckRun& run) {
  run.mentions.assign(run.logs.size(), {});
  for (uint32_t log = 0; log < run.logs.size(); ++log) {
    const LogVerdict& v = run.verdicts[log];
    for (uint32_t k = 0; k < v.qsos.size(); ++k) {
      const uint32_t other = v.qsos[k].partner_log;
      // A removed QSO, or a kept one whose evidence names the other log.
      if (other != kNoIndex && other != log && !run.logs[log].qsos[k].extra &&
          (Removed(v.qsos[k].status) || v.qsos[k].detail != kNoIndex)) {
        run.mentions[other].push_back({log, k});
      }
    }
  }
  std::set<std::string> taken;
  run.report_names.assign(run.logs.size(), std::string());
  for (size_t log = 0; log < run.logs.size(); ++log) {
    std::string stem = run.files[run.file_of_log[log]].name;
    const size_t dot = stem.rfind('.');
    if (dot != std::string::npos && dot > 0) stem.resize(dot);
    for (char& c : stem) {
      if (!IsReportNameCharacter(c)) c = '_';
    }
    if (stem.size() > 100) stem.resize(100);
    if (stem.empty() || stem[0] == '.') stem.insert(0, 1, '_');
    // Unique with case ignored: A.txt and a.txt are one file on Windows
    // and macOS.
    std::string name = stem;
    for (int n = 2; !taken.insert(stats::AsciiUpper(name)).second; ++n) {
      name = stem + "-" + std::to_string(n);
    }
    run.report_names[log] = "reports/" + name + ".txt";
  }
}

namespace {

// The rows of qsos.csv go out in pieces of at most this many QSO lines, so
// that one huge log is never held whole as text.
constexpr size_t kRowsPerPiece = 16384;

// Appends the rows of log `log` to `out`, from QSO line `*from` on, for at
// most `rows` lines, and moves `*from` past them; `calls` holds every log's
// call as a CSV field.
void AppendQsoRows(std::string& out, const CheckRun& run, size_t log,
                   const std::vector<std::string>& calls, size_t* from,
                   size_t rows = kRowsPerPiece) {
  const CabrilloLog& l = run.logs[log];
  const LogVerdict& verdict = run.verdicts[log];
  const std::string file =
      CsvField(ShownName(run.files[run.file_of_log[log]].name));
  const size_t end = std::min(l.qsos.size(), *from + rows);
  for (size_t k = *from; k < end; ++k) {
    const CabrilloQso& q = l.qsos[k];
    if (q.extra) continue;
    const QsoTexts t(l, q);
    const QsoVerdict& v = verdict.qsos[k];
    out += file;
    out += ',';
    char number[16];
    out.append(number,
               std::to_chars(number, number + sizeof number, q.line).ptr);
    out += ',';
    out += calls[log];
    out += ',';
    AppendCsvLogField(out, t.call);
    out += ',';
    out += BandName(q.band);  // ours, as the status word below
    out += ',';
    AppendCsvLogField(out, t.mode);
    out += ',';
    AppendCsvLogField(out, t.time);
    out += ',';
    AppendCsvLogField(out, t.frequency);
    out += ',';
    AppendCsvLogField(out, t.sent);
    out += ',';
    AppendCsvLogField(out, t.received);
    out += ',';
    out += StatusWord(v.status);
    out += ',';
    AppendCsvLogField(out, DetailOf(verdict, v));
    out += ',';
    if (v.partner_log != kNoIndex) out += calls[v.partner_log];
    out += "\r\n";
  }
  *from = end;
}

}  // namespace

stats::Status WriteQsosCsv(stats::Env& env, const CheckRun& run,
                           std::string_view path) {
  // On a large check the odd logs' rows are made on another core, at most
  // kAhead logs ahead of the file, and handed over in order: both cores
  // work, and the rows waiting in memory stay few.
  constexpr size_t kAhead = 32;
  size_t lines = 0;
  for (const CabrilloLog& log : run.logs) lines += log.qsos.size();
  const size_t logs = run.logs.size();
  const bool helped = ThreadsFor(lines) != 1 && logs > 1;
  std::vector<std::string> calls(logs);
  for (size_t i = 0; i < logs; ++i) calls[i] = CsvLogField(run.logs[i].call);
  std::vector<std::string> made(logs);
  std::atomic<size_t> made_upto{0};   // odd logs below it are made
  std::atomic<size_t> taken_upto{0};  // logs below it are in the file
  std::atomic<bool> stop{false};
  // Memory may run out on either core: the maker's failure is the writer's,
  // which throws it from within the file's pieces, so that the unfinished
  // file is removed, never put in place.
  std::atomic<bool> maker_failed{false};
  std::exception_ptr maker_failure, writer_failure;
  // A log too large for one piece is left to the writer, in pieces.
  const auto small = [&](size_t log) {
    return run.logs[log].qsos.size() <= kRowsPerPiece;
  };
  const auto make = [&] {
    for (size_t log = 1; log < logs && !stop.load(); log += 2) {
      while (log >= taken_upto.load(std::memory_order_acquire) + kAhead &&
             !stop.load()) {
        YieldThread();
      }
      size_t from = 0;
      if (small(log)) AppendQsoRows(made[log], run, log, calls, &from);
      made_upto.store(log + 1, std::memory_order_release);
    }
  };
  const auto made_up_to = [&](size_t log) {
    while (made_upto.load(std::memory_order_acquire) <= log) {
      if (maker_failed.load()) std::rethrow_exception(maker_failure);
      YieldThread();
    }
  };
  const auto write = [&] {
    size_t log = 0, from = 0;  // the next row: log `log`, QSO line `from`
    bool header = true;
    const stats::Status written =
        env.ReplaceFileInPieces(path, [&](std::string* piece) {
          piece->clear();
          if (header) {
            header = false;
            *piece = std::string(kQsosCsvHeader) + "\r\n";
            return true;
          }
          if (log == logs) return false;
          if (!helped || log % 2 == 0 || !small(log)) {
            AppendQsoRows(*piece, run, log, calls, &from);
            if (from < run.logs[log].qsos.size()) return true;  // more to come
          } else {
            made_up_to(log);
            piece->swap(made[log]);
            std::string().swap(made[log]);
          }
          from = 0;
          taken_upto.store(++log, std::memory_order_release);
          return true;
        });
    stop.store(true);  // a failed write stops early: so does the maker
    return written;
  };
  stats::Status written;
  if (!helped) {
    written = write();
  } else {
    RunOnThreads(2, [&](size_t job) {
      try {
        if (job == 0) {
          written = write();
        } else {
          make();
        }
      } catch (...) {
        (job == 0 ? writer_failure : maker_failure) = std::current_exception();
        if (job != 0) maker_failed.store(true);
        stop.store(true);
      }
    });
    if (writer_failure) std::rethrow_exception(writer_failure);
  }
  return written;
}

std::string ResultsCsv(const CheckRun& run) {
  std::string csv =
      "call,category,file,state,reason,claimed,qsos,counted,points,"
      "multipliers,score";
  for (const char* word : kStatusWords) csv += std::string(",") + word;
  csv += ",clock_offset\r\n";
  for (const CheckedFile& file : run.files) {
    if (file.log == kNoIndex) {
      csv += "," + std::string(",") + CsvField(ShownName(file.name)) +
             ",refused," + CsvField(file.refusal) +
             std::string(7 + kQsoStatusCount, ',') + "\r\n";
      continue;
    }
    const CabrilloLog& l = run.logs[file.log];
    const LogVerdict& v = run.verdicts[file.log];
    std::string warnings;
    for (const std::string& warning : l.warnings) {
      warnings += (warnings.empty() ? "" : "; ") + warning;
    }
    csv += CsvLogField(l.call) + "," + CsvLogField(l.category) + "," +
           CsvField(ShownName(file.name)) + ",checked," + CsvField(warnings) +
           "," + CsvLogField(l.claimed_text) + "," +
           std::to_string(v.qso_lines) + "," + std::to_string(v.counted) + "," +
           std::to_string(v.score.points) + "," +
           std::to_string(v.score.multipliers) + "," +
           std::to_string(v.score.score);
    for (int64_t count : v.counts) csv += "," + std::to_string(count);
    csv += "," + std::to_string(v.clock_offset) + "\r\n";
  }
  return csv;
}

namespace {

// The report's totals, claimed against final, and its clock, up to the
// list of removed QSOs.
std::string ReportHead(const CheckRun& run, size_t log) {
  const CabrilloLog& l = run.logs[log];
  const LogVerdict& v = run.verdicts[log];
  std::string r = "ZELMAR TEST log check for " + Shown(l.call) + "\n";
  r += "File: " + ShownName(run.files[run.file_of_log[log]].name) + "\n";
  if (!l.category.empty()) r += "Category: " + Shown(l.category) + "\n";
  for (const std::string& warning : l.warnings) {
    r += "Warning: " + warning + "\n";
  }
  r += "\n";
  const auto row = [&](const char* name, const std::string& claimed,
                       int64_t final_value) {
    r += stats::Padded(name, 16) + stats::Padded(claimed, 12, true) +
         stats::Padded(std::to_string(final_value), 12, true) + "\n";
  };
  r += stats::Padded("", 16) + stats::Padded("claimed", 12, true) +
       stats::Padded("final", 12, true) + "\n";
  row("QSO lines", "", v.qso_lines);
  row("QSOs counted", "", v.counted);
  row("Points", "", v.score.points);
  row("Multipliers", "", v.score.multipliers);
  row("Score", l.claimed_text.empty() ? "-" : Shown(l.claimed_text),
      v.score.score);
  r += "\nQSO lines by status:";
  for (int s = 0; s < kQsoStatusCount; ++s) {
    r += std::string(s ? ", " : " ") + kStatusWords[s] + " " +
         std::to_string(v.counts[s]);
  }
  r += "\n\n";
  if (v.clock_offset != 0) {
    r += "Clock: your log's times run " +
         std::to_string(std::abs(v.clock_offset)) + " minute" +
         (std::abs(v.clock_offset) == 1 ? "" : "s") +
         (v.clock_offset > 0 ? " ahead of" : " behind") +
         " the other logs (the median of " + std::to_string(v.offset_pairs) +
         " QSOs). They were corrected by that for the cross-check; tours and "
         "multipliers use the times as logged.\n\n";
  }
  return r;
}

// A report is written a piece at a time: a log of a million removed lines
// would otherwise be held whole, twice.
constexpr size_t kReportPiece = size_t{1} << 16;

}  // namespace

EntrantReportPieces::EntrantReportPieces(const CheckRun& run, size_t log)
    : run_(run), log_(log) {
  const LogVerdict& v = run.verdicts[log];
  for (size_t k = 0; k < run.logs[log].qsos.size(); ++k) {
    removed_ += !run.logs[log].qsos[k].extra && Removed(v.qsos[k].status);
  }
  for (const auto& [other, k] : run.mentions[log]) {
    (Removed(run.verdicts[other].qsos[k].status) ? lost_ : kept_) += 1;
  }
}

bool EntrantReportPieces::Next(std::string* piece) {
  piece->clear();
  if (stage_ == kDone) return false;
  if (stage_ == kHead) {
    *piece = ReportHead(run_, log_) + "Removed QSOs (" +
             std::to_string(removed_) + ")\n" + (removed_ ? "" : "  none\n");
    stage_ = kRemoved;
    return true;
  }
  while (stage_ != kDone && piece->size() < kReportPiece) AppendSome(piece);
  return true;
}

// What the other logs lost with this station, and where this station
// miscopied a call that the other side got right (they keep the QSO).
void EntrantReportPieces::AppendSome(std::string* piece) {
  const CabrilloLog& l = run_.logs[log_];
  const auto& mentions = run_.mentions[log_];
  if (stage_ == kRemoved) {
    for (; at_ < l.qsos.size() && piece->size() < kReportPiece; ++at_) {
      if (l.qsos[at_].extra || !Removed(run_.verdicts[log_].qsos[at_].status)) {
        continue;
      }
      AppendQsoLine(*piece, "  ", run_, log_, at_);
    }
    if (at_ < l.qsos.size()) return;
    *piece += "\nQSOs other stations lost with you (" + std::to_string(lost_) +
              ")\n" + (lost_ ? "" : "  none\n");
    stage_ = kLost;
    at_ = 0;
  }
  const bool lost = stage_ == kLost;
  for (; at_ < mentions.size() && piece->size() < kReportPiece; ++at_) {
    const auto& [other, k] = mentions[at_];
    if (Removed(run_.verdicts[other].qsos[k].status) != lost) continue;
    AppendQsoLine(*piece, "  " + Shown(run_.logs[other].call) + " ", run_,
                  other, k);
  }
  if (at_ < mentions.size()) return;
  at_ = 0;
  if (lost) {
    *piece +=
        "\nCalls you miscopied that the other side got right; they keep the "
        "QSO (" +
        std::to_string(kept_) + ")\n" + (kept_ ? "" : "  none\n");
    stage_ = kKept;
  } else {
    stage_ = kDone;
  }
}

std::string EntrantReport(const CheckRun& run, size_t log) {
  EntrantReportPieces pieces(run, log);
  std::string report, piece;
  while (pieces.Next(&piece)) report += piece;
  return report;
}

std::vector<size_t> Ranking(const CheckRun& run) {
  std::vector<size_t> order(run.logs.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const CabrilloLog &x = run.logs[a], &y = run.logs[b];
    if (x.category != y.category) return x.category < y.category;
    const int64_t sx = run.verdicts[a].score.score,
                  sy = run.verdicts[b].score.score;
    if (sx != sy) return sx > sy;
    return x.call < y.call;
  });
  return order;
}

void PrintCheckSummary(std::ostream& os, const CheckRun& run,
                       const std::string& out,
                       const std::vector<std::string>& not_written) {
  const size_t refused = run.files.size() - run.logs.size();
  os << "zelmar-check: " << run.logs.size() << " log"
     << (run.logs.size() == 1 ? "" : "s") << " checked, " << refused << " file"
     << (refused == 1 ? "" : "s") << " refused\n";
  for (const CheckedFile& file : run.files) {
    if (file.log == kNoIndex) {
      os << "  refused " << ShownName(file.path) << ": " << file.refusal
         << "\n";
    }
  }
  std::array<int64_t, kQsoStatusCount> counts{};
  int64_t lines = 0;
  for (const LogVerdict& v : run.verdicts) {
    for (int s = 0; s < kQsoStatusCount; ++s) counts[s] += v.counts[s];
    lines += v.qso_lines;
  }
  os << "\nQSO lines: " << lines << "\n";
  for (int s = 0; s < kQsoStatusCount; ++s) {
    os << "  " << stats::Padded(kStatusWords[s], 16)
       << stats::Padded(std::to_string(counts[s]), 9, true) << "\n";
  }
  std::vector<size_t> best(run.logs.size());
  for (size_t i = 0; i < best.size(); ++i) best[i] = i;
  std::stable_sort(best.begin(), best.end(), [&](size_t a, size_t b) {
    return run.verdicts[a].score.score > run.verdicts[b].score.score;
  });
  if (best.size() > 10) best.resize(10);
  if (!best.empty()) os << "\nTop scores:\n";
  for (size_t i = 0; i < best.size(); ++i) {
    const size_t log = best[i];
    os << stats::Padded(std::to_string(i + 1), 4, true) << "  "
       << stats::Padded(Shown(run.logs[log].call), 14)
       << stats::Padded(std::to_string(run.verdicts[log].score.score), 10, true)
       << "  " << Shown(run.logs[log].category) << "\n";
  }
  const auto written = [&](const std::string& name) {
    return std::find(not_written.begin(), not_written.end(), name) ==
           not_written.end();
  };
  std::string files;
  for (const char* name : {"qsos.csv", "results.csv", "results.html"}) {
    if (written(name)) files += std::string(files.empty() ? "" : ", ") + name;
  }
  const size_t reports = static_cast<size_t>(
      std::count_if(run.report_names.begin(), run.report_names.end(), written));
  if (reports != 0) {
    files += (files.empty() ? "reports/ (" : ", reports/ (") +
             std::to_string(reports) + ")";
  }
  if (files.empty()) {
    os << "\nNo file was written in " << ShownName(out) << "\n";
  } else {
    os << "\nFiles in " << ShownName(out) << ": " << files << "\n";
  }
}

}  // namespace zelmar
