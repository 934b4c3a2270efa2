// zelmar-check: the contest committee's log checker. It reads every
// submitted Cabrillo log, cross-checks each QSO against the other station's
// log, and writes the final results and each entrant's report; with
// --accept it checks one log the way the committee will receive it. This
// file only reads the command line; the work is RunCheckCommand's.

#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "stats/core/env.h"
#include "tools/check/check_command.h"
#include "tools/common/command_line.h"
#include "tools/common/console.h"
#include "tools/common/process.h"

namespace {

constexpr const char* kProgram = "zelmar-check";

int Main(int argc, char** argv) {
  zelmar::PrepareProcess();
  zelmar::PrepareConsole();
  const zelmar::ToolStreams io{std::cout, std::cerr, zelmar::ErrorIsTerminal()};
  // The arguments as UTF-8, as the files' names are everywhere else.
  std::vector<std::string> arguments = zelmar::CommandLineArguments(argc, argv);
  std::vector<char*> pointers;
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  zelmar::CheckOptions options;
  std::string problem;
  const zelmar::Parsed parsed = zelmar::ParseCheckArguments(
      static_cast<int>(pointers.size()), pointers.data(), &options, &problem);
  const int answered = zelmar::AnswerUsage(kProgram, ZELMAR_VERSION, parsed,
                                           zelmar::CheckUsage(), problem, io);
  if (answered >= 0) return zelmar::FinishOutput(kProgram, answered);
  return zelmar::FinishOutput(
      kProgram, zelmar::RunCheckCommand(options, *stats::DefaultEnv(), io));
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
