// zelmar-check: the contest committee's log checker. It reads every
// submitted Cabrillo log, cross-checks each QSO against the other station's
// log, and writes the final results and each entrant's report; with
// --accept it checks one log the way the committee will receive it.

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "stats/core/env.h"
#include "stats/core/text.h"
#include "tools/check/cabrillo_reader.h"
#include "tools/check/check_outputs.h"
#include "tools/check/log_checker.h"
#include "tools/common/console.h"
#include "tools/common/parallel.h"
#include "tools/common/shown_text.h"
#include "tools/common/tool_files.h"

namespace zelmar {
namespace {

constexpr const char* kProgram = "zelmar-check";

// The exit status when the results were computed but a file was not
// written whole.
constexpr int kFilesNotWritten = 3;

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
    "  --help          show this help and exit\n"
    "  --version       show the version and exit\n"
    "\n"
    "Exit status: 0 every file was read as a log; 1 some were refused (each\n"
    "is named with its reason), two logs have one call, or --accept cannot\n"
    "take the log; 2 bad usage; 3 a result file was not written.\n";

struct Options {
  std::vector<std::string> inputs;
  std::string out_dir = "zelmar-check-out";
  std::string accept;  // the log of --accept
  int window = 5;
};

Parsed ParseArguments(int argc, char** argv, Options* o, std::string* problem) {
  bool options_done = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto value = [&](std::string* target) {
      if (i + 1 >= argc) {
        *problem = "option '" + arg + "' needs a value";
        return false;
      }
      *target = argv[++i];
      return true;
    };
    if (options_done || arg.empty() || arg[0] != '-' || arg == "-") {
      if (arg == "-") {
        *problem = "logs are read from files, not from standard input";
        return Parsed::kBadUsage;
      }
      o->inputs.push_back(arg);
    } else if (arg == "--") {
      options_done = true;
    } else if (arg == "--help" || arg == "-h") {
      return Parsed::kHelp;
    } else if (arg == "--version") {
      return Parsed::kVersion;
    } else if (arg == "--out") {
      if (!value(&o->out_dir)) return Parsed::kBadUsage;
      if (o->out_dir.empty()) {
        *problem = "the output folder's name is empty";
        return Parsed::kBadUsage;
      }
    } else if (arg == "--accept") {
      if (!value(&o->accept)) return Parsed::kBadUsage;
      if (o->accept.empty()) {
        *problem = "--accept needs a log file";
        return Parsed::kBadUsage;
      }
    } else if (arg == "--window") {
      std::string text;
      if (!value(&text)) return Parsed::kBadUsage;
      const bool digits = !text.empty() && text.size() <= 2 &&
                          std::all_of(text.begin(), text.end(), [](char c) {
                            return c >= '0' && c <= '9';
                          });
      o->window = digits ? std::stoi(text) : 0;
      if (o->window < 1 || o->window > 60) {
        *problem = "--window takes whole minutes from 1 to 60, not '" +
                   Shown(text) + "'";
        return Parsed::kBadUsage;
      }
    } else {
      *problem = "unknown option '" + Shown(arg) + "'";
      return Parsed::kBadUsage;
    }
  }
  if (!o->accept.empty() && !o->inputs.empty()) {
    *problem = "--accept checks one log alone; give no other files";
    return Parsed::kBadUsage;
  }
  if (o->accept.empty() && o->inputs.empty()) {
    *problem = "no logs to check";
    return Parsed::kBadUsage;
  }
  return Parsed::kRun;
}

// Lists the files to read: each argument, or every regular file (links
// not followed) of a folder, by name.
std::vector<CheckedFile> ListFiles(const std::vector<std::string>& inputs) {
  std::vector<CheckedFile> files;
  for (const std::string& input : inputs) {
    std::error_code failed;
    if (!std::filesystem::is_directory(input, failed)) {
      files.push_back(
          {input, std::filesystem::path(input).filename().string(), ""});
      continue;
    }
    std::vector<std::filesystem::path> found;
    for (std::filesystem::directory_iterator it(input, failed), end;
         !failed && it != end; it.increment(failed)) {
      std::error_code kind;
      if (it->symlink_status(kind).type() ==
          std::filesystem::file_type::regular) {
        found.push_back(it->path());
      }
    }
    if (failed) {
      files.push_back(
          {input, input, "cannot read the folder: " + failed.message()});
      continue;
    }
    std::sort(found.begin(), found.end());
    for (const auto& path : found) {
      // A name the system cannot give as narrow text (on Windows, outside
      // the code page) is refused, not fatal.
      try {
        files.push_back({path.string(), path.filename().string(), ""});
      } catch (const std::exception&) {
        files.push_back({input, "?", "a file name this system cannot read"});
      }
    }
  }
  return files;
}

void ShowProgress(size_t done, size_t total) {
  std::fprintf(stderr, "\rreading logs: %zu of %zu", done, total);
  if (done == total) std::fputs("\r\033[K", stderr);
}

// Reads every file, on every core, and judges each log alone; refused ones
// keep their reason.
void ReadLogs(CheckRun& run) {
  const bool progress = ErrorIsTerminal() && run.files.size() >= 200;
  std::vector<CabrilloLog> read(run.files.size());
  std::vector<LogVerdict> alone(run.files.size());
  std::atomic<size_t> done{0};
  ParallelFor(run.files.size(), [&](size_t i) {
    CheckedFile& file = run.files[i];
    if (progress && done.fetch_add(1) % 50 == 0) {
      ShowProgress(done.load(), run.files.size());
    }
    if (!file.refusal.empty()) return;
    std::string bytes, why;
    if (!ReadInputFile(file.path, &bytes, &why)) {
      file.refusal = why;
      return;
    }
    const LogRefusal refusal = ReadCabrillo(std::move(bytes), &read[i]);
    if (refusal != LogRefusal::kNone) {
      file.refusal = RefusalText(refusal);
      read[i] = CabrilloLog();  // its bytes are not needed
      return;
    }
    alone[i] = JudgeAlone(read[i]);  // while its lines are in the cache
  });
  for (size_t i = 0; i < run.files.size(); ++i) {
    if (!run.files[i].refusal.empty()) continue;
    run.files[i].log = static_cast<uint32_t>(run.logs.size());
    run.logs.push_back(std::move(read[i]));
    run.verdicts.push_back(std::move(alone[i]));
    run.file_of_log.push_back(static_cast<uint32_t>(i));
  }
  if (progress) ShowProgress(run.files.size(), run.files.size());
}

// Writes the results into the current folder. Returns the names of the
// files that were not written.
std::vector<std::string> WriteResults(CheckRun& run) {
  stats::Env& env = *stats::DefaultEnv();
  std::error_code error;
  std::filesystem::create_directory("reports", error);
  const bool folder =
      std::filesystem::symlink_status("reports", error).type() ==
      std::filesystem::file_type::directory;
  std::vector<char> written(run.logs.size() + 3);
  size_t lines = 0;
  for (const CabrilloLog& log : run.logs) lines += log.qsos.size();
  // qsos.csv is made on two cores itself; then the reports on every core.
  written[0] = WriteQsosCsv(env, run, "qsos.csv");
  written[1] = env.ReplaceFile("results.csv", {ResultsCsv(run)});
  written[2] = env.ReplaceFile("results.html", {ResultsPage(run)});
  ParallelFor(
      run.logs.size(),
      [&](size_t log) {
        written[3 + log] = folder && env.ReplaceFile(run.report_names[log],
                                                     {EntrantReport(run, log)});
      },
      ThreadsFor(lines));
  std::vector<std::string> failed;
  const char* const kResults[] = {"qsos.csv", "results.csv", "results.html"};
  for (size_t i = 0; i < written.size(); ++i) {
    if (!written[i]) {
      failed.push_back(i < 3 ? kResults[i] : run.report_names[i - 3]);
    }
  }
  return failed;
}

int Check(const Options& options) {
  CheckRun run;
  run.files = ListFiles(options.inputs);
  if (run.files.empty()) {
    std::cerr << kProgram << ": no files found in the folders given\n";
    return 1;
  }
  ReadLogs(run);
  bool refused = false;
  for (const CheckedFile& file : run.files) {
    if (file.log != kNoPartner) continue;
    refused = true;
    std::cerr << kProgram << ": refused " << Shown(file.path) << ": "
              << file.refusal << "\n";
  }
  const auto duplicates = DuplicateCalls(run.logs);
  for (const auto& group : duplicates) {
    std::cerr << kProgram << ": " << group.size() << " logs have the call "
              << Shown(run.logs[group[0]].call) << ":";
    for (size_t log : group) {
      std::cerr << " " << Shown(run.files[run.file_of_log[log]].path);
    }
    std::cerr << "\n";
  }
  if (!duplicates.empty()) {
    std::cerr << kProgram
              << ": no results written; keep one log per call and run again\n";
    return 1;
  }
  CheckLimits limits;
  limits.window_minutes = options.window;
  run.verdicts = CheckLogs(run.logs, limits, std::move(run.verdicts));
  PrepareReports(run);

  std::filesystem::path out;
  if (!EnterOutputFolder(kProgram, options.out_dir, &out)) return 1;
  const std::vector<std::string> failed = WriteResults(run);
  PrintCheckSummary(std::cout, run, options.out_dir);
  for (const std::string& name : failed) {
    std::cerr << kProgram << ": " << Shown(name) << " was not written\n";
  }
  if (!failed.empty()) return kFilesNotWritten;
  return refused ? 1 : 0;
}

// The check at submission: exits 1 only when the committee could not take
// the log at all.
int Accept(const std::string& path) {
  std::string bytes;
  if (!ReadLogFile(kProgram, path, &bytes)) return 1;
  CabrilloLog log;
  const LogRefusal refusal = ReadCabrillo(std::move(bytes), &log);
  if (refusal != LogRefusal::kNone) {
    std::cout << Shown(path) << ": NOT ACCEPTED: " << RefusalText(refusal)
              << "\n";
    return 1;
  }
  const LogVerdict verdict = JudgeAlone(log);
  size_t warnings = 0, lines = 0;
  for (size_t k = 0; k < log.qsos.size(); ++k) {
    const CabrilloQso& q = log.qsos[k];
    if (q.extra) continue;
    ++lines;
    const QsoVerdict& v = verdict.qsos[k];
    if (v.status == QsoStatus::kOk) continue;
    ++warnings;
    std::cout << "line " << q.line << ": "
              << (v.status == QsoStatus::kDupe ? "tour repeat, " : "rejected, ")
              << Shown(DetailOf(verdict, v)) << "\n";
  }
  const LogScore recount = ScoreOf(log, verdict.qsos);
  const std::string recounted =
      std::to_string(recount.points) + " points x " +
      std::to_string(recount.multipliers) +
      " multipliers = " + std::to_string(recount.score);
  if (!log.claimed) {
    ++warnings;
    std::cout << "no claimed score (CLAIMED-SCORE:); the recount gives "
              << recounted << "\n";
  } else if (*log.claimed != recount.score) {
    ++warnings;
    std::cout << "claimed score " << *log.claimed << ", the recount gives "
              << recounted << "\n";
  }
  std::cout << Shown(path) << ": accepted: " << Shown(log.call) << ", " << lines
            << " QSO lines, recount " << recounted << ", " << warnings
            << " warning" << (warnings == 1 ? "" : "s") << "\n";
  return 0;
}

int Main(int argc, char** argv) {
  PrepareConsole();
  Options options;
  std::string problem;
  const int answered = AnswerUsage(
      kProgram, ZELMAR_VERSION, ParseArguments(argc, argv, &options, &problem),
      kUsage, problem);
  if (answered >= 0) return answered;
  if (!options.accept.empty()) {
    return FinishOutput(kProgram, Accept(options.accept));
  }
  return FinishOutput(kProgram, Check(options));
}

}  // namespace
}  // namespace zelmar

int main(int argc, char** argv) {
  try {
    return zelmar::Main(argc, argv);
  } catch (const std::bad_alloc&) {
    std::cerr << "zelmar-check: out of memory\n";
  } catch (const std::exception& e) {
    std::cerr << "zelmar-check: " << e.what() << "\n";
  }
  return 1;
}
