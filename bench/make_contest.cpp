// zelmar-make-contest: writes a simulated contest (see contest_generator.h)
// into a folder, one Cabrillo file per log, and optionally its truth: the
// status of every QSO line and every final score.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "bench/contest_generator.h"

namespace {

constexpr const char* kUsage =
    "usage: zelmar-make-contest [options] DIR\n"
    "\n"
    "Writes a simulated ZELMAR TEST with known truth into DIR.\n"
    "\n"
    "options:\n"
    "  --seed N          the contest to make (default 1)\n"
    "  --logs N          stations that send a log (default 24)\n"
    "  --silent N        stations on the air that send none (default 6)\n"
    "  --passers-by N    calls worked by one to four logs (default 12)\n"
    "  --qsos N          QSO lines per log, about (default 60)\n"
    "  --hours N         contest length (default 6)\n"
    "  --truth FILE      also write every line's true status and the\n"
    "                    scores, as CSV\n"
    "  --wild-logs       the version 3.0 logs as other loggers write them\n"
    "                    (no CONTEST:, no version, CR line ends, byte-order\n"
    "                    marks, tabs, lower case, UTF-16)\n"
    "  --dense-calls     every call UA1 and two letters\n"
    "  --small-clock-logs  two small logs whose clocks run 20 minutes fast\n"
    "  --two-character-miscopies  every other miscopied call two\n"
    "                    characters off\n";

// Returns 2 so that main can return it directly as the exit status for every argument error, kept
// apart from the 1 used when a file cannot be written.
int Usage(const std::string& problem) {
  std::cerr << "zelmar-make-contest: " << problem
            << "\nTry 'zelmar-make-contest --help' for more information.\n";
  return 2;
}

// Opens in binary so the bytes go out unchanged: the generated logs carry their own CR, CRLF or LF
// line ends, byte-order marks and UTF-16 zero bytes. The stream is tested after close, so a failed
// final flush also counts as a failure.
bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  out.close();
  if (out) return true;
  std::cerr << "zelmar-make-contest: cannot write " << path.string() << "\n";
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  zelmar_bench::ContestPlan plan;
  std::string dir, truth;
  // Arguments are read in order, so "--bogus --help" reports the unknown option rather than
  // printing the usage.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help") {
      std::cout << kUsage;
      return 0;
    }
    // Switches take no value; a match sets its plan field to true.
    bool* flag = arg == "--wild-logs"          ? &plan.wild_logs
                 : arg == "--dense-calls"      ? &plan.dense_calls
                 : arg == "--small-clock-logs" ? &plan.small_clock_logs
                 : arg == "--two-character-miscopies"
                     ? &plan.two_character_miscopies
                     : nullptr;
    if (flag != nullptr) {
      *flag = true;
      continue;
    }
    if (arg == "--truth") {
      // The pre-increment takes the next argument as the value; when there is none, the option is
      // an error.
      if (++i == argc) return Usage("--truth needs a file");
      truth = argv[i];
      continue;
    }
    // Each numeric option names the plan field its value goes into, so one parse below serves them
    // all.
    int* number = arg == "--seed"         ? reinterpret_cast<int*>(&plan.seed)
                  : arg == "--logs"       ? &plan.logs
                  : arg == "--silent"     ? &plan.silent
                  : arg == "--passers-by" ? &plan.passers_by
                  : arg == "--qsos"       ? &plan.qsos_per_log
                  : arg == "--hours"      ? &plan.hours
                                          : nullptr;
    if (number != nullptr) {
      if (++i == argc) return Usage(arg + " needs a number");
      char* end = nullptr;
      const long value = std::strtol(argv[i], &end, 10);
      // A nonzero *end rejects trailing text such as "12x". The upper bound keeps the cast to int
      // from overflowing.
      if (*end != '\0' || value < 0 || value > 1000000) {
        return Usage(arg + " takes a number from 0 to 1000000");
      }
      *number = static_cast<int>(value);
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage("unknown option '" + arg + "'");
    } else if (dir.empty()) {
      dir = arg;
    } else {
      return Usage("one folder only");
    }
  }
  if (dir.empty()) return Usage("no folder given");
  // Checked only after parsing, since options come in any order. The generator always gives
  // stations 0 and 1 fast clocks. It also draws start minutes below hours * 60 - 30, so one hour
  // leaves 30 of them.
  if (plan.logs < 2 || plan.hours < 1 || plan.hours > 240) {
    return Usage("a contest needs two logs and 1 to 240 hours");
  }
  const zelmar_bench::GeneratedContest contest =
      zelmar_bench::GenerateContest(plan);
  // The filesystem call that takes no error_code throws filesystem_error when it fails, which ends
  // the program.
  std::filesystem::create_directories(dir);
  // Stops at the first file that cannot be written; files already written stay.
  for (const auto& log : contest.logs) {
    if (!WriteFile(std::filesystem::path(dir) / log.file_name, log.bytes)) {
      return 1;
    }
  }
  if (!truth.empty()) {
    // Two CSV tables separated by a blank line. Status rows come in map order, by file name and
    // then by line number.
    std::string csv = "file,line,status\n";
    for (const auto& [where, status] : contest.status) {
      csv += where.first + "," + std::to_string(where.second) + "," + status +
             "\n";
    }
    csv += "\ncall,score,clock\n";
    for (const auto& [call, score] : contest.score) {
      // WriteLogs fills score and clock together for each call, so at() finds every call.
      csv += call + "," + std::to_string(score) + "," +
             std::to_string(contest.clock.at(call)) + "\n";
    }
    if (!WriteFile(truth, csv)) return 1;
  }
  return 0;
}
