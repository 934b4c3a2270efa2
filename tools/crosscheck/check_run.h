// One check of many logs, as zelmar-check runs it on files and the robot on
// the latest log of every call: the files, the logs read from them, each
// judged alone and then all together, in the same code for both.

#ifndef TOOLS_CROSSCHECK_CHECK_RUN_H_
#define TOOLS_CROSSCHECK_CHECK_RUN_H_

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tools/rulebook/cabrillo_reader.h"
#include "tools/rulebook/check_rules.h"
#include "tools/rulebook/log_rules.h"

namespace zelmar {

// One file named on the command line or found in a folder.
struct CheckedFile {
  std::string path;         // as given or found
  std::string name;         // without its folder
  std::string refusal;      // why it was not taken; "" when it was
  uint32_t log = kNoIndex;  // its index in CheckRun::logs when taken
};

struct CheckRun {
  std::vector<CheckedFile> files;
  std::vector<CabrilloLog> logs;
  std::vector<uint32_t> file_of_log;      // index in files, per log
  std::vector<LogVerdict> verdicts;       // per log
  std::vector<std::string> report_names;  // "reports/<stem>.txt", per log
  // Per log, the other logs' QSOs whose verdict names it: {log, qso}.
  std::vector<std::vector<std::pair<uint32_t, uint32_t>>> mentions;
};

// Sets `bytes` to the contents of file `i` of the run and returns true, or
// sets `why` and returns false. Called on any thread.
using FileBytes =
    std::function<bool(size_t i, std::string* bytes, std::string* why)>;

// Reads every file of `run` not refused yet, on every core, as a Cabrillo
// log, and judges each alone under `key`; the logs taken fill logs,
// verdicts and file_of_log in the files' order, and each file not taken
// keeps the reason. `starting`, when given, is called as each file begins.
void ReadRunLogs(CheckRun& run, const HashKey& key, const FileBytes& bytes_of,
                 const std::function<void()>& starting = {});

// Judges the logs taken all together (CheckLogs) and prepares their
// reports (PrepareReports).
void CrossCheckRun(CheckRun& run, const CheckLimits& limits);

}  // namespace zelmar

#endif  // TOOLS_CROSSCHECK_CHECK_RUN_H_
