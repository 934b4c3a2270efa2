// The check command in-process, on files in memory: the logs named one by
// one are read, checked and the results written through the environment.

#include "tools/check/check_command.h"

#include <gtest/gtest.h>

#include <sstream>

#include "stats/test_support/memory_env.h"
#include "stats/test_support/temp_dir.h"

namespace zelmar {
namespace {

// Three example logs are copied into an in-memory environment under bare names, so the whole check
// reads and writes without touching the disk.
TEST(CheckCommandTest, ChecksLogsInAnyEnvironment) {
  stats::testing::MemoryEnv files;
  for (const char* name : {"RK3CYT.cbr", "RA9MEL.log", "UR7BZG.cbr"}) {
    files.files[name] =
        stats::testing::SourceFile(std::string("examples/contest/") + name);
  }
  CheckOptions options;
  options.inputs = {"RK3CYT.cbr", "RA9MEL.log", "UR7BZG.cbr"};
  std::ostringstream out, err;
  // 0 means every file was read as a log; on failure the error stream is shown.
  EXPECT_EQ(RunCheckCommand(options, files, ToolStreams{out, err}), 0)
      << err.str();
  EXPECT_NE(out.str().find("3 logs checked, 0 files refused"),
            std::string::npos)
      << out.str();
  for (const char* result : {"qsos.csv", "results.csv", "results.html",
                             "reports/RK3CYT.txt", "reports/RA9MEL.txt"}) {
    EXPECT_NE(files.Bytes(result), "<missing>") << result;
  }
}

// With --accept, one log is checked under a file name of its own.
TEST(CheckCommandTest, AcceptsOneLogWithItsRecount) {
  stats::testing::MemoryEnv files;
  files.files["mine.cbr"] =
      stats::testing::SourceFile("examples/contest/RK3CYT.cbr");
  CheckOptions options;
  options.accept = "mine.cbr";
  std::ostringstream out, err;
  EXPECT_EQ(RunCheckCommand(options, files, ToolStreams{out, err}), 0);
  // The line names the file as given and the call read from the log.
  EXPECT_NE(out.str().find("mine.cbr: accepted: RK3CYT"), std::string::npos)
      << out.str();
}

}  // namespace
}  // namespace zelmar
