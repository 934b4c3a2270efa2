// What every tool's main does: the process and console set up, the command
// line read as UTF-8 into the tool's options, --help, --version and bad
// usage answered, the tool's command run on the platform's environment and
// the standard streams, and a failed write to standard output or running
// out of memory turned into a message and an exit status.

#ifndef TOOLS_COMMON_TOOL_MAIN_H_
#define TOOLS_COMMON_TOOL_MAIN_H_

#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "stats/core/env.h"
#include "tools/common/command_line.h"
#include "tools/common/console.h"
#include "tools/common/process.h"

namespace zelmar {

// A tool: its name, version and help, how it reads its options and how it
// runs them.
template <typename Options>
struct Tool {
  const char* program;
  const char* version;
  std::string usage;
  Parsed (*parse)(int argc, char** argv, Options* options,
                  std::string* problem);
  int (*run)(const Options& options, stats::Env& env, const ToolStreams& io);
};

// Runs `tool` on the process's command line; returns the exit status.
template <typename Options>
int RunToolMain(const Tool<Options>& tool, int argc, char** argv) {
  try {
    PrepareProcess();
    PrepareConsole();
    const ToolStreams io{std::cout, std::cerr, ErrorIsTerminal()};
    // The arguments as UTF-8, as the files' names are everywhere else.
    std::vector<std::string> arguments = CommandLineArguments(argc, argv);
    std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    Options options;
    std::string problem;
    const Parsed parsed = tool.parse(static_cast<int>(pointers.size()),
                                     pointers.data(), &options, &problem);
    const int answered = AnswerUsage(tool.program, tool.version, parsed,
                                     tool.usage, problem, io);
    if (answered >= 0) return FinishOutput(tool.program, answered);
    return FinishOutput(tool.program,
                        tool.run(options, *stats::DefaultEnv(), io));
  } catch (const std::bad_alloc&) {
    std::cerr << tool.program << ": out of memory\n";
  } catch (const std::exception& e) {
    std::cerr << tool.program << ": " << e.what() << "\n";
  }
  return 1;
}

}  // namespace zelmar

#endif  // TOOLS_COMMON_TOOL_MAIN_H_
