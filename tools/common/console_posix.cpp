// On POSIX terminals UTF-8 is the norm: the bytes go out as they are.

#include <unistd.h>

#include "tools/common/console.h"

namespace zelmar {

void PrepareConsole() {}

bool ErrorIsTerminal() { return isatty(STDERR_FILENO) != 0; }

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

const char* UsageExamples() {
  return "examples:\n"
         "  zelmar-score ~/logs/contest.adi --call UA3A --out ~/logs/out\n"
         "  my-logger --export-adif | zelmar-score - --call UA3A --quiet\n";
}

}  // namespace zelmar
