// The score tool end to end: the bundled sample against golden files, and
// the exit status of bad usage and bad input.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>

#include "stats/test_support/temp_dir.h"
#include "tools/common/testing/tool_run.h"

namespace zelmar {
namespace {

using stats::testing::ReadBytes;
using stats::testing::SourceFile;
using stats::testing::WriteBytes;

using testing::ToolRun;

ToolRun Score(const std::string& arguments) {
  return testing::RunTool(ZELMAR_SCORE, arguments);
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
  const std::string printed = run.out.substr(0, run.out.find("Files in "));
  EXPECT_EQ(printed, SourceFile("tools/score/testdata/sample_output.golden"));
  EXPECT_EQ(ReadBytes("out/UA3ZZZ.cbr"),
            SourceFile("tools/score/testdata/sample_log.cbr.golden"));
  EXPECT_EQ(ReadBytes("out/UA3ZZZ-ubn.txt"),
            SourceFile("tools/score/testdata/sample_report.golden"));
  EXPECT_NE(ReadBytes("out/Plugins/LUMKA.ini").find("Name=Ivan Petrov\r\n"),
            std::string::npos);
  EXPECT_NE(run.out.find("  UA3ZZZ.cbr          the Cabrillo log"),
            std::string::npos);
  EXPECT_EQ(ReadBytes("out/report.html").rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(run.out.find("  report.html         the contest at a glance"),
            std::string::npos);
}

TEST_F(ZelmarScoreTest, QuietPrintsTheScoreOnly) {
  const ToolRun run = Score("--quiet --no-cabrillo --no-html --out out");
  EXPECT_EQ(run.status, 0);
  const std::string summary =
      SourceFile("tools/score/testdata/sample_output.golden");
  const size_t at = summary.find("Score: ");
  ASSERT_NE(at, std::string::npos);
  const std::string line = summary.substr(at, summary.find('\n', at) - at);
  EXPECT_EQ(run.out, line.substr(line.rfind(' ') + 1) + "\n");
  EXPECT_EQ(ReadBytes("out/UA3ZZZ.cbr"), "<missing>");
  EXPECT_EQ(ReadBytes("out/report.html"), "<missing>");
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

// One ADIF record of a QSO: a valid contest QSO unless a field is changed.
// A field set to "" is left out.
class Qso {
 public:
  explicit Qso(std::string call) { Set("CALL", std::move(call)); }
  Qso& Set(const std::string& name, std::string value) {
    for (auto& field : fields_) {
      if (field.first == name) {
        field.second = std::move(value);
        return *this;
      }
    }
    fields_.emplace_back(name, std::move(value));
    return *this;
  }
  operator std::string() const {
    std::string record;
    for (const auto& [name, value] : fields_) {
      if (!value.empty()) record += Field(name, value);
    }
    return record + "<EOR>\n";
  }

 private:
  std::vector<std::pair<std::string, std::string>> fields_ = {
      {"CALL", ""},        {"QSO_DATE", "20260502"}, {"TIME_ON", "1200"},
      {"BAND", "20m"},     {"MODE", "CW"},           {"RST_SENT", "599"},
      {"RST_RCVD", "599"}, {"STX_STRING", "B05"},    {"SRX_STRING", "A01"}};
};

// A crafted log can put control characters into any field. Such a record
// never reaches the plug-in, so nothing can add lines to the files the
// user submits; it is listed as unreadable, and the rest is scored.
TEST_F(ZelmarScoreTest, ControlCharactersNeverReachTheFiles) {
  const std::string forged = "UA1AAA\r\nQSO: 14000 CW 2026-05-02 1200 FAKE1";
  WriteBytes(
      "crafted.adi",
      std::string(Qso("RA1AA")) + std::string(Qso(forged)) +
          std::string(Qso("RA1AB").Set(
              "RST_RCVD", "599\r\nEND-OF-LOG:\r\nCLAIMED-SCORE: 9999999")) +
          std::string(Qso(std::string("UA1\0AAA", 7))) +
          std::string(Qso("RA1AC")));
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
             Qso("RA1AA").Set("STATION_CALLSIGN", "UA3A\r\nOPERATORS: X"));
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
  EXPECT_EQ(run.out.find("-ubn.txt "), std::string::npos);
  EXPECT_EQ(run.out.find(".cbr "), std::string::npos);
  EXPECT_NE(run.out.find("Plugins/LUMKA.ini "), std::string::npos);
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
// A file that holds no ADIF record is no log to score: a Cabrillo log, a
// text, an empty file.
TEST_F(ZelmarScoreTest, AFileWithoutAdifRecordsIsAnError) {
  struct Case {
    const char* file;
    std::string bytes;
    bool cabrillo;
  };
  const Case cases[] = {
      {"log.cbr",
       "START-OF-LOG: 3.0\nCALLSIGN: UA3ZZZ\nCONTEST: ZELMAR TEST\n"
       "QSO: 7010 CW 2026-05-02 1200 UA3ZZZ 599 A01 UA1A 599 B02\n"
       "END-OF-LOG:\n",
       true},
      {"notes.txt", "Remember to send the log.\n", false},
      {"empty.adi", "", false},
  };
  for (const Case& c : cases) {
    WriteBytes(c.file, c.bytes);
    const ToolRun run = Score(std::string(c.file) + " --call UA3ZZZ --out out");
    EXPECT_EQ(run.status, 1) << c.file;
    EXPECT_NE(run.err.find("zelmar-score: no ADIF records in " +
                           std::string(c.file) + "\n"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("zelmar-check --accept") != std::string::npos,
              c.cabrillo)
        << run.err;
    EXPECT_EQ(run.out, "") << c.file;
  }
}

// A log of 4,000 QSOs, each on a band and in a tour of its own: the page
// folds its tours into days and its bands into the contest's and "other",
// so it stays small; its memory is the benchmark's to measure.
TEST_F(ZelmarScoreTest, APageStaysBoundedForAnyLog) {
  std::string log;
  for (int i = 0; i < 4000; ++i) {
    const int day = i / 24, hour = i % 24;
    char date[16], time[8];
    std::snprintf(date, sizeof date, "2026%02d%02d", 1 + day / 28,
                  1 + day % 28);
    std::snprintf(time, sizeof time, "%02d00", hour);
    log += Qso("RA" + std::to_string(i))
               .Set("QSO_DATE", date)
               .Set("TIME_ON", time)
               .Set("BAND", std::to_string(i) + "cm");
  }
  WriteBytes("wide.adi", log);
  const ToolRun run = Score("wide.adi --call UA3A --out out");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string page = ReadBytes("out/report.html");
  EXPECT_LT(page.size(), size_t{8} << 20);
  EXPECT_NE(page.find("Stored QSOs per day"), std::string::npos);
  EXPECT_NE(page.find("<th>other</th>"), std::string::npos);
}

TEST_F(ZelmarScoreTest, OddLogsGiveMessagesNotAborts) {
  std::string bands;  // 3000 QSOs, each on a band of its own
  for (int i = 0; i < 3000; ++i) {
    const int hour = i % 24;
    bands += Qso("RA" + std::to_string(i))
                 .Set("TIME_ON",
                      (hour < 10 ? "0" : "") + std::to_string(hour) + "00")
                 .Set("BAND", std::to_string(i) + "cm");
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
  EXPECT_NE(empty.out.find("Records read: 100000 = 0 stored + 0 duplicates + "
                           "0 rejected + 100000 without a QSO field\n"),
            std::string::npos)
      << empty.out;

  WriteBytes("\x1b[2Jlog.adi", Qso("RA1AA"));
  const ToolRun escaped = Score("$'\\x1b[2Jlog.adi' --call UA3A --out out");
  EXPECT_EQ(escaped.status, 0);
  EXPECT_NE(escaped.out.find("from \\x1B[2Jlog.adi"), std::string::npos)
      << escaped.out;
}

// By default the refused QSOs are logged, as the operator logged them; the
// score without them is the score of --strict-tours, which logs none.
TEST_F(ZelmarScoreTest, StrictToursLeaveTheRefusedOut) {
  const ToolRun logged = Score("--out a");
  const std::string marker = "Struck out, the score would be ";
  const size_t at = logged.out.find(marker);
  ASSERT_NE(at, std::string::npos) << logged.out;
  const std::string struck = logged.out.substr(
      at + marker.size(), logged.out.find(';', at) - at - marker.size());

  const ToolRun strict = Score("--strict-tours --out b");
  EXPECT_EQ(strict.status, 0);
  // The exact repeat (#310) is refused too, so it is never logged.
  EXPECT_NE(strict.out.find("Records read: 310 = 287 stored + 0 duplicates + "
                            "12 rejected + 11 refused, not logged\n"),
            std::string::npos)
      << strict.out;
  EXPECT_NE(strict.out.find("Score: 574*285 = " + struck), std::string::npos);
  EXPECT_EQ(Score("--strict-tours --quiet --out c").out, struck + "\n");
  const std::string log = ReadBytes("b/UA3ZZZ.cbr");
  size_t lines = 0;
  for (size_t p = log.find("\nQSO:"); p != std::string::npos;
       p = log.find("\nQSO:", p + 1)) {
    ++lines;
  }
  EXPECT_EQ(lines, 287u);
}

TEST_F(ZelmarScoreTest, SentExchangeFromTheCommandLine) {
  std::string log;
  for (const char* call : {"ra1aa", "RA1AB", "RA1AC"}) {
    log += Qso(call)
               .Set("BAND", "20M")
               .Set("MODE", "cw")
               .Set("RST_SENT", "")
               .Set("RST_RCVD", "")
               .Set("STX_STRING", "")
               .Set("SRX_STRING", "a01");
  }
  WriteBytes("nostx.adi", log);
  const ToolRun missing = Score("nostx.adi --call ua3a --out a");
  EXPECT_NE(missing.out.find("Rejected QSOs (3): 3 exchange missing"),
            std::string::npos);
  EXPECT_NE(missing.out.find("--sent-exchange TEXT, or number the QSOs with "
                             "--sent-serial"),
            std::string::npos);
  EXPECT_NE(ReadBytes("a/UA3A-ubn.txt").find("No RX number"),
            std::string::npos);

  struct Case {
    const char* option;
    const char* sent[3];
  };
  for (const Case& c : {Case{"--sent-serial", {"001", "002", "003"}},
                        Case{"--sent-exchange B05", {"B05", "B05", "B05"}}}) {
    const ToolRun run =
        Score("nostx.adi --call ua3a --out b " + std::string(c.option));
    EXPECT_EQ(run.status, 0) << c.option;
    EXPECT_NE(run.out.find("Rejected QSOs (0)"), std::string::npos);
    const std::string cabrillo = ReadBytes("b/UA3A.cbr");
    const char* calls[] = {"RA1AA", "RA1AB", "RA1AC"};  // upper-cased
    for (int i = 0; i < 3; ++i) {
      EXPECT_NE(cabrillo.find(
                    std::string("UA3A          ") + "    " + c.sent[i] +
                    std::string(7 - std::strlen(c.sent[i]), ' ') + calls[i]),
                std::string::npos)
          << c.option << "\n"
          << cabrillo;
    }
  }
  EXPECT_EQ(Score("nostx.adi --sent-serial --sent-exchange X").status, 2);
}

TEST_F(ZelmarScoreTest, LongListsTallyAndCategoryWarns) {
  std::string log;  // 25 QSOs with a code that is no KDA code
  for (int i = 0; i < 25; ++i) {
    log += Qso("RA" + std::to_string(i)).Set("SRX_STRING", "X01");
  }
  WriteBytes("bad.adi", log);
  const ToolRun some = Score("bad.adi --call UA3A --out a --category SOSB-XX");
  EXPECT_NE(some.out.find("Rejected QSOs (25): 25 not a KDA code\n"),
            std::string::npos);
  EXPECT_NE(some.out.find("  ... and 5 more"), std::string::npos);
  EXPECT_EQ(some.out.find("#21 "), std::string::npos);
  EXPECT_NE(some.err.find("warning: the category \"SOSB-XX\" is none of the "
                          "dialog's: SOSB MIX-LP, SOSB-CW-LP, SOSB-SSB-LP, "
                          "SOSB-RTTY-LP, MOST-MIX-LP\n"),
            std::string::npos)
      << some.err;
  const ToolRun all = Score("bad.adi --call UA3A --out a --all");
  EXPECT_NE(all.out.find("  #25 "), std::string::npos);
  EXPECT_EQ(all.out.find("  ... and"), std::string::npos);
  EXPECT_EQ(all.err, "");
}

// The tour rule compares clock hours only: a refusal across days says so.
TEST_F(ZelmarScoreTest, CrossDayRefusalSaysTheRuleComparesHours) {
  std::string log;
  for (const char* date : {"20260502", "20260503"}) {
    log += Qso("RA1AA").Set("QSO_DATE", date).Set("TIME_ON", "1210");
  }
  log += Qso("RA1AB").Set("QSO_DATE", "");  // a QSO without a date
  WriteBytes("days.adi", log);
  const ToolRun run = Score("days.adi --call UA3A --out a");
  EXPECT_NE(run.out.find("#2 2026-05-03 12:10 RA1AA 20 CW: same clock hour "
                         "(12z) as #1 on 2026-05-02; the rule compares hours "
                         "only"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("\nno date  "), std::string::npos) << run.out;
}

TEST_F(ZelmarScoreTest, OfficialTestFileScoresWithoutACrash) {
  const std::string path =
      std::string(ZELMAR_SOURCE_DIR) +
      "/../shared/data/adif/ADIF_316_test_QSOs_2025_08_27.adi";
  if (ReadBytes(path) == "<missing>")
    GTEST_SKIP() << "needs ../shared/data/adif/"
                    "ADIF_316_test_QSOs_2025_08_27.adi beside the checkout";
  const ToolRun run = Score(path + " --call UA3A --out out");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("(6191 records)"), std::string::npos);
}

}  // namespace
}  // namespace zelmar
