// The score command: what zelmar-score does with its command line, on any
// environment. The program's main reads the arguments and calls these; the
// tests, the whole-tool fuzzer and the benchmark call them too.

#ifndef TOOLS_SCORE_SCORE_COMMAND_H_
#define TOOLS_SCORE_SCORE_COMMAND_H_

#include <optional>
#include <string>

#include "stats/core/env.h"
#include "tools/common/command_line.h"
#include "tools/rulebook/log_rules.h"
#include "tools/score/score_session.h"

namespace zelmar {

// What the command line asks of a run.
struct ScoreOptions {
  std::string log_path;  // empty: the bundled sample
  std::string call;
  std::string out_dir = "zelmar-out";
  bool cabrillo = true;
  bool quiet = false;
  bool json = false;  // one JSON object for scripts instead of the screen
  bool strict_tours = false;
  bool all = false;
  bool html = true;
  std::optional<std::string> sent_exchange;
  bool sent_serial = false;
  StationOptions station;
};

// The help text, with the platform's examples.
std::string ScoreUsage();

// Reads the command line into `options`; on kBadUsage `problem` says what
// is wrong, in one line.
Parsed ParseScoreArguments(int argc, char** argv, ScoreOptions* options,
                           std::string* problem);

// What the committee will count of the Cabrillo log that a run wrote, as
// zelmar-check --accept counts it; nothing without that log.
std::optional<Recount> CommitteeRecount(const SessionResult& result,
                                        stats::Env& files);

// Reads the log, replays it through the plug-in in the output folder (made
// the current folder of `env`), prints the result on `io.out` and every
// problem on `io.err`. Returns the exit status: 0 scored with every file
// written, 1 an unusable log, 2 no call sign, kExitFilesNotWritten.
int RunScoreCommand(const ScoreOptions& options, stats::Env& env,
                    const ToolStreams& io);

}  // namespace zelmar

#endif  // TOOLS_SCORE_SCORE_COMMAND_H_
