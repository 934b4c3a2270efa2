// The check command: what zelmar-check does with its command line, on any
// environment: the committee's check of every log given, or the check of
// one log at submission (--accept). The program's main reads the arguments
// and calls these; the tests call them too.

#ifndef TOOLS_CHECK_CHECK_COMMAND_H_
#define TOOLS_CHECK_CHECK_COMMAND_H_

#include <string>
#include <vector>

#include "stats/core/env.h"
#include "tools/common/command_line.h"

namespace zelmar {

// What the command line asks of a run.
struct CheckOptions {
  std::vector<std::string> inputs;  // files and folders of logs
  std::string out_dir = "zelmar-check-out";
  std::string accept;  // the log of --accept; "" for the full check
  int window = 5;      // minutes, from 1 to 60
  bool json = false;   // --accept answers in JSON
};

// The help text.
const char* CheckUsage();

// Reads the command line into `options`; on kBadUsage `problem` says what
// is wrong, in one line.
Parsed ParseCheckArguments(int argc, char** argv, CheckOptions* options,
                           std::string* problem);

// Runs the check the options ask for, with the files of `env` (whose
// current folder becomes the output folder), the results on `io.out` and
// every problem on `io.err`. Returns the exit status: 0 every file read as
// a log, 1 some refused, two logs of one call, or --accept cannot take the
// log, kExitFilesNotWritten a result file not written.
int RunCheckCommand(const CheckOptions& options, stats::Env& env,
                    const ToolStreams& io);

}  // namespace zelmar

#endif  // TOOLS_CHECK_CHECK_COMMAND_H_
