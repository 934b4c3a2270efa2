// zelmar-score: scores an ADIF log with the ZELMAR TEST plug-in, exactly as
// the logging host would drive it, and leaves the problem report and the
// Cabrillo log in an output folder. This file only names the tool; the
// command line is read by ParseScoreArguments and the work is
// RunScoreCommand's.

#include "tools/common/tool_main.h"
#include "tools/score/score_command.h"

int main(int argc, char** argv) {
  const zelmar::Tool<zelmar::ScoreOptions> tool{
      "zelmar-score", ZELMAR_VERSION, zelmar::ScoreUsage(),
      zelmar::ParseScoreArguments, zelmar::RunScoreCommand};
  return zelmar::RunToolMain(tool, argc, argv);
}
