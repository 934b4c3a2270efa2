// zelmar-score: scores an ADIF log with the ZELMAR TEST plug-in, exactly as
// the logging host would drive it, and leaves the problem report and the
// Cabrillo log in an output folder. This file only reads the command line;
// the work is RunScoreCommand's.

#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "stats/core/env.h"
#include "tools/common/command_line.h"
#include "tools/common/console.h"
#include "tools/common/process.h"
#include "tools/score/score_command.h"

namespace {

constexpr const char* kProgram = "zelmar-score";

int Main(int argc, char** argv) {
  zelmar::PrepareProcess();
  zelmar::PrepareConsole();
  const zelmar::ToolStreams io{std::cout, std::cerr, zelmar::ErrorIsTerminal()};
  // The arguments as UTF-8, as the files' names are everywhere else.
  std::vector<std::string> arguments = zelmar::CommandLineArguments(argc, argv);
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  zelmar::ScoreOptions options;
  std::string problem;
  const zelmar::Parsed parsed = zelmar::ParseScoreArguments(
      static_cast<int>(pointers.size()), pointers.data(), &options, &problem);
  const int answered = zelmar::AnswerUsage(kProgram, ZELMAR_VERSION, parsed,
                                           zelmar::ScoreUsage(), problem, io);
  if (answered >= 0) return zelmar::FinishOutput(kProgram, answered);
  return zelmar::FinishOutput(
      kProgram, zelmar::RunScoreCommand(options, *stats::DefaultEnv(), io));
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Main(argc, argv);
  } catch (const std::bad_alloc&) {
    std::cerr << kProgram << ": out of memory\n";
  } catch (const std::exception& e) {
    std::cerr << kProgram << ": " << e.what() << "\n";
  }
  return 1;
}
