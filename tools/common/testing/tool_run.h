// Running a command-line tool from a test (its exit status, standard
// output and standard error), and counting what its outputs hold.

#ifndef TOOLS_COMMON_TESTING_TOOL_RUN_H_
#define TOOLS_COMMON_TESTING_TOOL_RUN_H_

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "stats/test_support/temp_dir.h"

namespace zelmar {
namespace testing {

struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

inline std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

// Runs `program` in the current folder with a shell command line's
// `arguments`; standard error goes to a file that is read back.
inline ToolRun RunTool(const std::string& program,
                       const std::string& arguments) {
  // bash, for the $'...' quoting of control characters.
  const std::string command =
      "exec bash -c " +
      ShellQuoted(program + " " + arguments + " 2>stderr.txt");
  FILE* pipe = popen(command.c_str(), "r");
  ToolRun run{-1, "", ""};
  char chunk[4096];
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) {
    run.out.append(chunk, n);
  }
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.err = stats::testing::ReadBytes("stderr.txt");
  return run;
}

// Returns how many times `part` occurs in `text`, overlaps included.
inline size_t CountOf(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos;
       at = text.find(part, at + 1)) {
    ++n;
  }
  return n;
}

}  // namespace testing
}  // namespace zelmar

#endif  // TOOLS_COMMON_TESTING_TOOL_RUN_H_
