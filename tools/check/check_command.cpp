#include "tools/check/check_command.h"

#include <algorithm>
#include <atomic>
#include <set>

#include "tools/common/files.h"
#include "tools/common/json_text.h"
#include "tools/common/parallel.h"
#include "tools/common/shown_text.h"
#include "tools/crosscheck/acceptance.h"
#include "tools/crosscheck/check_outputs.h"
#include "tools/crosscheck/log_checker.h"
#include "tools/rulebook/cabrillo_reader.h"

namespace zelmar {
namespace {

constexpr const char* kProgram = "zelmar-check";

constexpr const char* kUsage =
    "usage: zelmar-check [options] LOG|FOLDER...\n"
    "       zelmar-check --accept LOG\n"
    "\n"
    "Checks the Cabrillo logs of the ZELMAR TEST as the contest committee\n"
    "does: every QSO line against the other station's log, then the final\n"
    "scores. A FOLDER means every regular file in it.\n"
    "\n"
    "Each QSO line gets one status: invalid (the contest rejects it), dupe\n"
    "(a tour repeat), ok, busted-exchange, busted-call, nil (not in the\n"
    "other log), unchecked (no log from that station, but two or more name\n"
    "it) or unique (no log, named once). ok and unchecked QSOs count.\n"
    "\n"
    "options:\n"
    "  --out DIR       where the results go (default ./zelmar-check-out):\n"
    "                  qsos.csv, results.csv, results.html, reports/*.txt\n"
    "  --window MIN    how far apart, in minutes, two logs' entries of one\n"
    "                  QSO may be once each log's clock error is taken out\n"
    "                  (default 5, from 1 to 60)\n"
    "  --accept LOG    check one log before it is sent: is it a log of this\n"
    "                  contest with a call sign, which lines the contest\n"
    "                  rejects, the tour repeats, and the claimed score\n"
    "                  against a recount\n"
    "  --json          with --accept: one JSON object for scripts, with\n"
    "                  accepted, call, recount, warnings and errors\n"
    "  --help          show this help and exit\n"
    "  --version       show the version and exit\n"
    "\n"
    "Only regular files are read: a pipe or a device is refused unopened.\n"
    "The output folder may not be, or lie inside, a folder of logs given.\n"
    "\n"
    "Exit status: 0 every file was read as a log; 1 some were refused (each\n"
    "is named with its reason), two logs have one call, --accept cannot\n"
    "take the log, or the memory ran out; 2 bad usage, or an output folder\n"
    "where results could overwrite a log; 3 the output folder cannot be\n"
    "used, or a result file was not written (each is named with the\n"
    "reason).\n";

// Takes one option or operand of the check command's own; false on bad
// usage.
bool TakeArgument(CommandLine& line, CheckOptions* o) {
  const std::string& arg = line.arg();
  if (line.IsOperand()) {
    if (arg == "-") {
      line.BadUsage("logs are read from files, not from standard input");
      return false;
    }
    o->inputs.push_back(arg);
  } else if (arg == "--accept") {
    if (!line.TakeValue(&o->accept)) return false;
    if (o->accept.empty()) {
      line.BadUsage("--accept needs a log file");
      return false;
    }
  } else if (arg == "--window") {
    return line.TakeWholeNumber(1, 60, "whole minutes", &o->window);
  } else if (arg == "--json") {
    o->json = true;
  } else {
    line.BadUsage("unknown option '" + Shown(arg) + "'");
    return false;
  }
  return true;
}

// The last path element of `path`, as a report or a table names the file.
std::string FileNameOf(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Why a file of `kind` is not read, or "" when it may be.
std::string KindRefusal(stats::FileKind kind) {
  switch (kind) {
    case stats::FileKind::kPipe:
      return "a pipe, not a regular file";
    case stats::FileKind::kDevice:
      return "a device, not a regular file";
    case stats::FileKind::kOther:
      return "not a regular file";
    default:
      return "";
  }
}

// Lists the files to read: each argument, or every regular file (links
// not followed) of a folder; all in the order of their paths, so that the
// outputs do not hang on the order of the arguments.
std::vector<CheckedFile> ListFiles(stats::Env& env,
                                   const std::vector<std::string>& inputs) {
  std::vector<CheckedFile> files;
  for (const std::string& input : inputs) {
    stats::FileInfo info;
    if (!env.GetFileInfo(input, true, &info).ok() ||
        info.kind != stats::FileKind::kFolder) {
      // Anything but a regular file is refused unopened: a pipe would hang
      // the run, a device would never end.
      files.push_back({input, FileNameOf(input), KindRefusal(info.kind)});
      continue;
    }
    std::vector<stats::FolderEntry> found;
    const stats::Status listed = env.ListFolder(input, &found);
    if (!listed.ok()) {
      files.push_back(
          {input, input, "cannot read the folder: " + listed.reason()});
      continue;
    }
    for (const stats::FolderEntry& entry : found) {
      if (entry.kind != stats::FileKind::kRegular) continue;
      files.push_back({entry.path, entry.name, ""});
    }
  }
  std::stable_sort(files.begin(), files.end(),
                   [](const CheckedFile& a, const CheckedFile& b) {
                     return a.path < b.path;
                   });
  return files;
}

// Reads every file, on every core, and judges each log alone; refused ones
// keep their reason.
void ReadLogs(CheckRun& run, stats::Env& env, const ToolStreams& io,
              const HashKey& key) {
  const size_t total = run.files.size();
  const ToolStreams progress{io.out, io.err, io.progress && total >= 200};
  const auto show = [&](size_t done) {
    ShowProgress(progress,
                 "reading logs: " + std::to_string(done) + " of " +
                     std::to_string(total),
                 done == total);
  };
  std::atomic<size_t> done{0};
  ReadRunLogs(
      run, key,
      [&](size_t i, std::string* bytes, std::string* why) {
        return ReadInputFile(env, run.files[i].path, InputKind::kRegular, bytes,
                             why);
      },
      [&] {
        if (progress.progress && done.fetch_add(1) % 50 == 0) {
          show(done.load());
        }
      });
  if (progress.progress) show(total);
}

// A result file that was not written, and why.
struct NotWritten {
  std::string name, reason;
};

// Writes the results into the current folder of `env`. Returns the files
// that were not written.
std::vector<NotWritten> WriteResults(CheckRun& run, stats::Env& env) {
  env.CreateFolder("reports");
  stats::FileInfo reports;
  // A link planted at the name is no folder of ours: nothing goes through it.
  const bool folder = env.GetFileInfo("reports", false, &reports).ok() &&
                      reports.kind == stats::FileKind::kFolder;
  std::vector<stats::Status> written(run.logs.size() + 3);
  size_t lines = 0;
  for (const CabrilloLog& log : run.logs) lines += log.qsos.size();
  // qsos.csv is made on two cores itself; then the reports on every core.
  written[0] = WriteQsosCsv(env, run, "qsos.csv");
  written[1] = env.ReplaceFile("results.csv", {ResultsCsv(run)});
  written[2] = env.ReplaceFile("results.html", {ResultsPage(run)});
  ParallelFor(
      run.logs.size(),
      [&](size_t log) {
        EntrantReportPieces pieces(run, log);
        written[3 + log] =
            folder ? env.ReplaceFileInPieces(
                         run.report_names[log],
                         [&](std::string* piece) { return pieces.Next(piece); })
                   : stats::Status::IoError("reports is no folder of ours");
      },
      ThreadsFor(lines));
  std::vector<NotWritten> failed;
  const char* const kResults[] = {"qsos.csv", "results.csv", "results.html"};
  for (size_t i = 0; i < written.size(); ++i) {
    if (!written[i].ok()) {
      failed.push_back(
          {i < 3 ? kResults[i] : run.report_names[i - 3], written[i].reason()});
    }
  }
  return failed;
}

// The list of the reports the last run wrote, kept beside them: the next
// run removes those of logs no longer given, and never a file it did not
// write.
constexpr const char* kReportList = "reports/.written-by-zelmar-check";

// True for a name this checker gives a report (PrepareReports): nothing
// else is ever removed, whatever the list says.
bool IsReportName(std::string_view name) {
  constexpr std::string_view kFolder = "reports/", kEnd = ".txt";
  if (name.size() <= kFolder.size() + kEnd.size() ||
      name.substr(0, kFolder.size()) != kFolder ||
      name.substr(name.size() - kEnd.size()) != kEnd ||
      name[kFolder.size()] == '.') {
    return false;
  }
  const std::string_view stem = name.substr(kFolder.size());
  return std::all_of(stem.begin(), stem.end(), IsReportNameCharacter);
}

// Removes the reports that the last run wrote and this one did not, then
// lists this run's. Returns the files it could not remove or list.
std::vector<NotWritten> ReplaceReportSet(const CheckRun& run, stats::Env& env) {
  std::string old_list;
  env.ReadFile(kReportList, &old_list);
  const std::set<std::string> current(run.report_names.begin(),
                                      run.report_names.end());
  std::vector<NotWritten> failed;
  for (size_t at = 0; at < old_list.size();) {
    const size_t end = std::min(old_list.find('\n', at), old_list.size());
    const std::string name = old_list.substr(at, end - at);
    at = end + 1;
    if (!IsReportName(name) || current.count(name) != 0) continue;
    const stats::Status removed = env.RemoveFile(name);
    if (!removed.ok()) failed.push_back({name, removed.reason()});
  }
  std::string list;
  for (const std::string& name : run.report_names) list += name + "\n";
  const stats::Status listed = env.ReplaceFile(kReportList, {list});
  if (!listed.ok()) failed.push_back({kReportList, listed.reason()});
  return failed;
}

// Names every refused file, every warning of a log taken, and every call
// that more than one log has.
// Returns false when two logs have one call: no results can be written.
bool ReportRefusals(const CheckRun& run, const ToolStreams& io, bool* refused) {
  for (const CheckedFile& file : run.files) {
    if (file.log != kNoIndex) {
      for (const std::string& warning : run.logs[file.log].warnings) {
        io.err << kProgram << ": warning: " << ShownName(file.path) << ": "
               << warning << "\n";
      }
      continue;
    }
    *refused = true;
    io.err << kProgram << ": refused " << ShownName(file.path) << ": "
           << file.refusal << "\n";
  }
  const auto duplicates = DuplicateCalls(run.logs);
  for (const auto& group : duplicates) {
    io.err << kProgram << ": " << group.size() << " logs have the call "
           << Shown(run.logs[group[0]].call) << ":";
    for (size_t log : group) {
      io.err << " " << ShownName(run.files[run.file_of_log[log]].path);
    }
    io.err << "\n";
  }
  if (duplicates.empty()) return true;
  io.err << kProgram
         << ": no results written; keep one log per call and run again\n";
  return false;
}

// Says why the output folder may not be used, or "" when it may: it must
// not be, or lie inside, a folder of logs, nor hold a log given, so that no
// result file can ever be written over a submitted log.
std::string OutputOverlap(const CheckOptions& options, stats::Env& env) {
  std::string out;
  if (!ResolvePath(env, options.out_dir, &out)) return "";
  for (const std::string& input : options.inputs) {
    stats::FileInfo info;
    std::string resolved;
    if (!env.GetFileInfo(input, true, &info).ok() ||
        !ResolvePath(env, input, &resolved)) {
      continue;
    }
    if (info.kind == stats::FileKind::kFolder && LiesInside(out, resolved)) {
      return "the output folder " + ShownName(options.out_dir) +
             " is or lies inside the folder of logs " + ShownName(input);
    }
    if (info.kind != stats::FileKind::kFolder && LiesInside(resolved, out)) {
      return "the log " + ShownName(input) + " lies in the output folder " +
             ShownName(options.out_dir);
    }
  }
  return "";
}

int Check(const CheckOptions& options, stats::Env& env, const ToolStreams& io) {
  const std::string overlap = OutputOverlap(options, env);
  if (!overlap.empty()) {
    io.err << kProgram << ": " << overlap
           << "; results there could overwrite a log: choose another --out\n";
    return 2;
  }
  CheckRun run;
  run.files = ListFiles(env, options.inputs);
  if (run.files.empty()) {
    io.err << kProgram << ": no files found in the folders given\n";
    return 1;
  }
  CheckLimits limits;
  limits.window_minutes = options.window;
  limits.hash_key = RandomHashKey(env);
  ReadLogs(run, env, io, limits.hash_key);
  bool refused = false;
  if (!ReportRefusals(run, io, &refused)) return 1;
  if (run.logs.empty()) {
    io.err << kProgram << ": no log could be read; nothing was written, and "
           << "the results in " << ShownName(options.out_dir)
           << " stay as they were\n";
    return 1;
  }
  CrossCheckRun(run, limits);

  std::string out;
  if (!EnterOutputFolder(kProgram, env, options.out_dir, &out, io)) {
    return kExitFilesNotWritten;
  }
  std::vector<NotWritten> failed = WriteResults(run, env);
  if (failed.empty()) failed = ReplaceReportSet(run, env);
  std::vector<std::string> not_written;
  for (const NotWritten& file : failed) {
    io.err << kProgram << ": " << ShownName(file.name)
           << " was not written: " << file.reason << "\n";
    not_written.push_back(file.name);
  }
  PrintCheckSummary(io.out, run, options.out_dir, not_written);
  if (!failed.empty()) return kExitFilesNotWritten;
  return refused ? 1 : 0;
}

void PrintAcceptanceJson(const Acceptance& a, std::ostream& out) {
  out << "{\"accepted\": " << (a.accepted ? "true" : "false")
      << ", \"call\": " << (a.accepted ? JsonString(a.call) : "null")
      << ", \"recount\": "
      << (a.accepted ? std::to_string(a.recount.score) : "null")
      << ", \"points\": " << a.recount.points
      << ", \"multipliers\": " << a.recount.multipliers
      << ", \"qso_lines\": " << a.lines
      << ", \"warnings\": " << JsonStringList(a.warnings)
      << ", \"errors\": " << JsonStringList(a.errors) << "}\n";
}

// The check at submission: exits 1 only when the committee could not take
// the log at all.
int Accept(const CheckOptions& options, stats::Env& env,
           const ToolStreams& io) {
  const Acceptance a = AcceptLogFile(options.accept, env);
  const std::string shown = ShownName(options.accept);
  if (options.json) {
    PrintAcceptanceJson(a, io.out);
  } else if (a.unreadable) {
    io.err << kProgram << ": " << a.errors.front() << "\n";
  } else if (!a.accepted) {
    for (const std::string& error : a.errors) {
      io.out << shown << ": NOT ACCEPTED: " << error << "\n";
    }
  } else {
    for (const std::string& warning : a.warnings) io.out << warning << "\n";
    io.out << shown << ": accepted: " << a.call << ", " << a.lines
           << " QSO lines, recount " << a.recount.points << " points x "
           << a.recount.multipliers << " multipliers = " << a.recount.score
           << ", " << a.warnings.size() << " warning"
           << (a.warnings.size() == 1 ? "" : "s") << "\n";
  }
  return a.accepted ? 0 : 1;
}

}  // namespace

const char* CheckUsage() { return kUsage; }

Parsed ParseCheckArguments(int argc, char** argv, CheckOptions* o,
                           std::string* problem) {
  CommandLine line(argc, argv);
  Parsed parsed = Parsed::kRun;
  while (parsed == Parsed::kRun && line.Next()) {
    if (line.IsOperand() || !line.TakeCommon(&o->out_dir, &parsed)) {
      if (!TakeArgument(line, o)) parsed = Parsed::kBadUsage;
    }
  }
  if (parsed == Parsed::kRun && !o->accept.empty() && !o->inputs.empty()) {
    parsed =
        line.BadUsage("--accept checks one log alone; give no other files");
  }
  if (parsed == Parsed::kRun && o->accept.empty() && o->inputs.empty()) {
    parsed = line.BadUsage("no logs to check");
  }
  *problem = line.problem();
  return parsed;
}

int RunCheckCommand(const CheckOptions& options, stats::Env& env,
                    const ToolStreams& io) {
  if (!options.accept.empty()) return Accept(options, env, io);
  return Check(options, env, io);
}

}  // namespace zelmar
