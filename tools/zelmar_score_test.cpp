// The score tool end to end: the bundled sample against golden files, and
// the exit status of bad usage and bad input.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "stats/test_support/temp_dir.h"

namespace zelmar {
namespace {

using stats::testing::ReadBytes;
using stats::testing::SourceFile;
using stats::testing::WriteBytes;

struct ToolRun {
  int status;
  std::string out;
  std::string err;
};

// Runs the tool in the current folder with a shell command line's
// `arguments`; standard error goes to a file that is read back.
ToolRun Score(const std::string& arguments) {
  const std::string command =
      std::string(ZELMAR_SCORE) + " " + arguments + " 2>stderr.txt";
  FILE* pipe = popen(command.c_str(), "r");
  ToolRun run{-1, "", ""};
  char chunk[4096];
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0)
    run.out.append(chunk, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.err = ReadBytes("stderr.txt");
  return run;
}

class ZelmarScoreTest : public ::testing::Test {
 protected:
  stats::testing::ScopedWorkDir dir_;
};

TEST_F(ZelmarScoreTest, SampleLogMatchesTheGoldenFiles) {
  const ToolRun run = Score(
      "--out out --name \"Ivan Petrov\" "
      "--address \"Street 1\\nTown\" --club \"Zelmar RC\"");
  ASSERT_EQ(run.status, 0);
  const std::string printed =
      run.out.substr(0, run.out.find("Problem report:"));
  EXPECT_EQ(printed, SourceFile("tools/testdata/sample_output.golden"));
  EXPECT_EQ(ReadBytes("out/UA3ZZZ.cbr"),
            SourceFile("tools/testdata/sample_log.cbr.golden"));
  EXPECT_EQ(ReadBytes("out/UA3ZZZ-ubn.txt"),
            SourceFile("tools/testdata/sample_report.golden"));
  EXPECT_NE(ReadBytes("out/Plugins/LUMKA.ini").find("Name=Ivan Petrov\r\n"),
            std::string::npos);
  EXPECT_NE(run.out.find("Cabrillo log:"), std::string::npos);
}

TEST_F(ZelmarScoreTest, QuietPrintsTheScoreOnly) {
  const ToolRun run = Score("--quiet --no-cabrillo --out out");
  EXPECT_EQ(run.status, 0);
  const std::string summary = SourceFile("tools/testdata/sample_output.golden");
  const size_t at = summary.find("Score: ");
  ASSERT_NE(at, std::string::npos);
  const std::string line = summary.substr(at, summary.find('\n', at) - at);
  EXPECT_EQ(run.out, line.substr(line.rfind(' ') + 1) + "\n");
  EXPECT_EQ(ReadBytes("out/UA3ZZZ.cbr"), "<missing>");
}

TEST_F(ZelmarScoreTest, BadUsageAndBadInput) {
  WriteBytes("broken.adi", "<CALL:1>K<EOR><CALL:40>K<EOR>");
  WriteBytes("nocall.adi", "<CALL:1>K<EOR>");
  struct Case {
    const char* arguments;
    int status;
    const char* err;  // the start of what standard error says
  };
  const char* const kTry =
      "\nTry 'zelmar-score --help' for more information.\n";
  for (const Case& c : {
           Case{"--frobnicate", 2,
                "zelmar-score: unknown option '--frobnicate'"},
           Case{"--call", 2, "zelmar-score: option '--call' needs a value"},
           Case{"a.adi b.adi", 2, "zelmar-score: only one log at a time"},
           Case{"--out ''", 2,
                "zelmar-score: the output folder's name is empty"},
           Case{"''", 2, "zelmar-score: the log's name is empty"},
           Case{"missing.adi", 1, "zelmar-score: cannot read missing.adi"},
           Case{". --call UA3A", 1,
                "zelmar-score: cannot read .: Is a directory"},
           Case{"broken.adi --call UA3A", 1,
                "zelmar-score: broken.adi: record 2"},
           Case{"nocall.adi", 2, "zelmar-score: nocall.adi names no station"},
           Case{"nocall.adi --call UA3A --out o", 0, ""},
           Case{"--out o --quiet -- - < nocall.adi", 2,
                "zelmar-score: standard input names no station"},
       }) {
    const ToolRun run = Score(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments;
    EXPECT_EQ(run.err.substr(0, std::string(c.err).size()), c.err)
        << c.arguments << ": " << run.err;
    // Bad usage is one line and a pointer to the help, not the whole usage.
    if (c.status == 2 && run.err.find(" --call") == std::string::npos) {
      EXPECT_EQ(run.err.substr(run.err.find('\n')), kTry) << c.arguments;
    }
  }
}

TEST_F(ZelmarScoreTest, HelpVersionAndAFailedWrite) {
  const ToolRun help = Score("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("usage: zelmar-score", 0), 0u);
  const ToolRun version = Score("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("zelmar-score ", 0), 0u);
  // A result that cannot be written is no success.
  const ToolRun full = Score("--out o >/dev/full");
  EXPECT_EQ(full.status, 1);
  EXPECT_NE(full.err.find("write error"), std::string::npos) << full.err;
  EXPECT_EQ(Score("--help >/dev/full").status, 1);
}

TEST_F(ZelmarScoreTest, OfficialTestFileScoresWithoutACrash) {
  const std::string path =
      std::string(ZELMAR_SOURCE_DIR) +
      "/../shared/data/adif/ADIF_316_test_QSOs_2025_08_27.adi";
  if (ReadBytes(path) == "<missing>") GTEST_SKIP() << "no shared test data";
  const ToolRun run = Score(path + " --call UA3A --out out");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("(6191 records)"), std::string::npos);
}

}  // namespace
}  // namespace zelmar
