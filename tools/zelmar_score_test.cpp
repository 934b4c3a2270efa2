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

std::string ShellQuoted(const std::string& text) {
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

// Runs the tool in the current folder with a shell command line's
// `arguments`; standard error goes to a file that is read back.
ToolRun Score(const std::string& arguments) {
  // bash, for the $'...' quoting of control characters.
  const std::string command =
      "exec bash -c " + ShellQuoted(std::string(ZELMAR_SCORE) + " " +
                                    arguments + " 2>stderr.txt");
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

// An ADIF field, its length stated in bytes (NULs and line breaks
// included).
std::string Field(const std::string& name, const std::string& value) {
  return "<" + name + ":" + std::to_string(value.size()) + ">" + value;
}

std::string Qso(const std::string& call, const std::string& extra = "",
                const std::string& rst_received = "599") {
  return Field("CALL", call) + Field("QSO_DATE", "20260502") +
         Field("TIME_ON", "1200") + Field("BAND", "20m") + Field("MODE", "CW") +
         Field("RST_SENT", "599") + Field("RST_RCVD", rst_received) +
         Field("STX_STRING", "B05") + Field("SRX_STRING", "A01") + extra +
         "<EOR>\n";
}

// A crafted log can put control characters into any field. Such a record
// never reaches the plug-in, so nothing can add lines to the files the
// user submits; it is listed as unreadable, and the rest is scored.
TEST_F(ZelmarScoreTest, ControlCharactersNeverReachTheFiles) {
  const std::string forged = "UA1AAA\r\nQSO: 14000 CW 2026-05-02 1200 FAKE1";
  WriteBytes(
      "crafted.adi",
      Qso("RA1AA") + Qso(forged) +
          Qso("RA1AB", "", "599\r\nEND-OF-LOG:\r\nCLAIMED-SCORE: 9999999") +
          Qso(std::string("UA1\0AAA", 7)) + Qso("RA1AC"));
  const ToolRun run = Score("crafted.adi --call UA3A --out out");
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string log = ReadBytes("out/UA3A.cbr");
  EXPECT_EQ(log.find("FAKE1"), std::string::npos);
  EXPECT_EQ(log.find("9999999"), std::string::npos);
  EXPECT_EQ(log.find("UA1"), std::string::npos);
  EXPECT_EQ(log.find("END-OF-LOG:"), log.size() - 13);
  EXPECT_NE(log.find("RA1AC"), std::string::npos);
  EXPECT_NE(run.out.find("Unreadable records, not handed to the plug-in (3)\n"
                         "  #2: CALL holds a control character\n"
                         "  #3: RST_RCVD holds a control character\n"
                         "  #4: CALL holds a control character\n"),
            std::string::npos)
      << run.out;
}

TEST_F(ZelmarScoreTest, StationTextsWithControlCharactersAreRefused) {
  WriteBytes("station.adi",
             Qso("RA1AA", Field("STATION_CALLSIGN", "UA3A\r\nOPERATORS: X")));
  const ToolRun from_log = Score("station.adi --out out");
  EXPECT_EQ(from_log.status, 1);
  EXPECT_NE(from_log.err.find("holds a control character"), std::string::npos);
  EXPECT_EQ(ReadBytes("out/Plugins/LUMKA.ini"), "<missing>");
  for (const char* option :
       {"--club", "--name", "--email", "--operators", "--category", "--call"}) {
    const ToolRun run =
        Score(std::string(option) + " $'X\r\n[Evil]\r\nKey=Val' --out out");
    EXPECT_EQ(run.status, 2) << option;
  }
  EXPECT_EQ(ReadBytes("out/Plugins/LUMKA.ini"), "<missing>");
  // Lines are the address's own: they reach the files only as the plug-in
  // writes them.
  EXPECT_EQ(Score("--address $'Street 1\nTown' --out out").status, 0);
}

// A file the tool could not write is never named as written.
TEST_F(ZelmarScoreTest, UnwrittenFilesAreNamedAndFailTheRun) {
  const std::string call(300, 'K');  // no file name can be that long
  const ToolRun run = Score("--call " + call + " --out out");
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.out.find("Problem report:"), std::string::npos);
  EXPECT_EQ(run.out.find("Cabrillo log:"), std::string::npos);
  EXPECT_NE(run.out.find("Settings:"), std::string::npos);
  EXPECT_NE(run.err.find("-ubn.txt was not written: File name too long"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find(".cbr was not written"), std::string::npos);
}

// The output folder is the host's folder, but the tool is not the host: a
// program planted there under the companion's name never runs.
TEST_F(ZelmarScoreTest, RunsNoProgramFromTheOutputFolder) {
  std::filesystem::create_directories("out/Plugins");
  WriteBytes("out/Plugins/Tamrik.exe", "#!/bin/sh\ntouch \"$PWD/ran\"\n");
  std::filesystem::permissions("out/Plugins/Tamrik.exe",
                               std::filesystem::perms::all);
  EXPECT_EQ(Score("--out out").status, 0);
  EXPECT_EQ(ReadBytes("out/ran"), "<missing>");
}

// Inputs that once aborted or grew memory with the square of the log.
TEST_F(ZelmarScoreTest, OddLogsGiveMessagesNotAborts) {
  std::string bands;  // 3000 QSOs, each on a band of its own
  for (int i = 0; i < 3000; ++i) {
    const int hour = i % 24;
    bands +=
        Field("CALL", "RA" + std::to_string(i)) +
        Field("QSO_DATE", "20260502") +
        Field("TIME_ON", (hour < 10 ? "0" : "") + std::to_string(hour) + "00") +
        Field("BAND", std::to_string(i) + "cm") + Field("MODE", "CW") +
        Field("STX_STRING", "B05") + Field("SRX_STRING", "A01") + "<EOR>\n";
  }
  WriteBytes("bands.adi", bands);
  const ToolRun many_bands = Score("bands.adi --call UA3A --out out");
  EXPECT_EQ(many_bands.status, 0) << many_bands.err;
  EXPECT_LT(many_bands.out.size(), size_t{1} << 20);  // linear, not square

  std::string bare;
  for (int i = 0; i < 100000; ++i) bare += "<EOR>";
  WriteBytes("bare.adi", bare);
  const ToolRun empty = Score("bare.adi --call UA3A --out out");
  EXPECT_EQ(empty.status, 0);
  EXPECT_NE(empty.out.find("Records without any QSO field, passed over: "
                           "100000\n"),
            std::string::npos);

  WriteBytes("\x1b[2Jlog.adi", Qso("RA1AA"));
  const ToolRun escaped = Score("$'\\x1b[2Jlog.adi' --call UA3A --out out");
  EXPECT_EQ(escaped.status, 0);
  EXPECT_NE(escaped.out.find("from \\x1B[2Jlog.adi"), std::string::npos)
      << escaped.out;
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
