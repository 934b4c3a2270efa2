// The score command in-process, on files in memory: the same bytes as the
// program's golden files, and a file that cannot be written named with the
// environment's own reason.

#include "tools/score/score_command.h"

#include <gtest/gtest.h>

#include <sstream>

#include "stats/test_support/memory_env.h"
#include "stats/test_support/temp_dir.h"

namespace zelmar {
namespace {

using stats::testing::SourceFile;

// The exit status of one in-process run, with everything it printed on each stream.
struct CommandRun {
  int status;
  std::string out, err;
};

// Runs the command with both streams captured in strings, so that a test can compare whole texts;
// `files` stands as the environment the session reads and writes.
CommandRun RunScore(const ScoreOptions& options,
                    stats::testing::MemoryEnv& files) {
  std::ostringstream out, err;
  const int status = RunScoreCommand(options, files, ToolStreams{out, err});
  return {status, out.str(), err.str()};
}

// Default options read the bundled sample; the station fields answer the plug-in's station form,
// and the address holds the two-character "\n" escape of the command line.
TEST(ScoreCommandTest, WritesTheGoldenFilesIntoAnyEnvironment) {
  stats::testing::MemoryEnv files;
  ScoreOptions options;  // the bundled sample
  options.station.name = "Ivan Petrov";
  options.station.address = "Street 1\\nTown";
  options.station.club = "Zelmar RC";
  const CommandRun run = RunScore(options, files);
  ASSERT_EQ(run.status, 0) << run.err;
  // The screen is compared only up to the files list, because that list names the output folder.
  EXPECT_EQ(run.out.substr(0, run.out.find("Files in ")),
            SourceFile("tools/score/testdata/sample_output.golden"));
  EXPECT_EQ(files.Bytes("UA3ZZZ.cbr"),
            SourceFile("tools/score/testdata/sample_log.cbr.golden"));
  EXPECT_EQ(files.Bytes("UA3ZZZ-ubn.txt"),
            SourceFile("tools/score/testdata/sample_report.golden"));
  EXPECT_NE(files.Bytes("report.html").find("<!DOCTYPE html>"),
            std::string::npos);
}

TEST(ScoreCommandTest, AFileNotWrittenIsNamedWithItsReason) {
  stats::testing::MemoryEnv files;
  // A folder at the page's path makes that one write fail, while the other files are still
  // written.
  files.folders.insert("report.html");  // a folder where the page goes
  const CommandRun run = RunScore(ScoreOptions(), files);
  EXPECT_EQ(run.status, kExitFilesNotWritten);
  EXPECT_NE(run.err.find("report.html was not written: Is a directory"),
            std::string::npos)
      << run.err;
}

// The log path does not exist in the environment, so the run stops with status 1 and exactly one
// error line.
TEST(ScoreCommandTest, AnUnreadableLogIsNamedWithItsReason) {
  stats::testing::MemoryEnv files;
  ScoreOptions options;
  options.log_path = "missing.adi";
  const CommandRun run = RunScore(options, files);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "zelmar-score: cannot read missing.adi: No such file or "
            "directory\n");
}

}  // namespace
}  // namespace zelmar
