// The checker end to end: a simulated contest in a folder, refused and
// hostile files, duplicate calls, the check at submission, bad usage.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/contest_generator.h"
#include "stats/test_support/temp_dir.h"
#include "tools/common/testing/tool_run.h"

namespace zelmar {
namespace {

using stats::testing::ReadBytes;
using stats::testing::WriteBytes;
using testing::CountOf;
using testing::ToolRun;

// Runs the built checker binary and captures its exit status, standard output and standard error.
ToolRun Check(const std::string& arguments) {
  return testing::RunTool(ZELMAR_CHECK, arguments);
}

std::string Log(const std::string& call, const std::string& qsos,
                const std::string& extra_header = "") {
  return "START-OF-LOG: 3.0\nCALLSIGN: " + call +
         "\nCONTEST: ZELMAR TEST\nCATEGORY: SINGLE-OP\n" + extra_header + qsos +
         "END-OF-LOG:\n";
}

// Every test works with relative paths such as "logs" and "out", taken in the working folder that
// dir_ provides.
class ZelmarCheckTest : public ::testing::Test {
 protected:
  // Eight generated logs of 30 QSOs each. contest_ is kept so tests can compare outputs against
  // its file names and its expected status list.
  void WriteContest(const std::string& folder) {
    std::filesystem::create_directories(folder);
    zelmar_bench::ContestPlan plan;
    plan.logs = 8;
    plan.qsos_per_log = 30;
    contest_ = zelmar_bench::GenerateContest(plan);
    for (const auto& log : contest_.logs) {
      WriteBytes(folder + "/" + log.file_name, log.bytes);
    }
  }

  stats::testing::ScopedWorkDir dir_;
  zelmar_bench::GeneratedContest contest_;
};

TEST_F(ZelmarCheckTest, ChecksAFolderOfLogs) {
  WriteContest("logs");
  // A link in the folder is not followed: it is no file of the folder.
  ASSERT_EQ(symlink("/etc/passwd", "logs/planted.cbr"), 0);
  const ToolRun run = Check("--out out logs");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("8 logs checked, 0 files refused"), std::string::npos);
  EXPECT_NE(run.out.find("Top scores:"), std::string::npos);
  const std::string qsos = ReadBytes("out/qsos.csv");
  EXPECT_EQ(qsos.rfind("file,line,call,worked,band,mode,time,", 0), 0u);
  // One CRLF-ended row per expected QSO status, plus the header row.
  EXPECT_EQ(CountOf(qsos, "\r\n"), contest_.status.size() + 1);
  const std::string results = ReadBytes("out/results.csv");
  // Nine rows: the header and one for each of the 8 logs.
  EXPECT_EQ(CountOf(results, "\r\n"), 9u);
  EXPECT_NE(results.find(",invalid,dupe,ok,busted-exchange,"),
            std::string::npos);
  EXPECT_EQ(ReadBytes("out/results.html").rfind("<!DOCTYPE html>", 0), 0u);
  size_t reports = 0;
  // Any other file here must be a .txt report, one per log.
  for (const auto& entry : std::filesystem::directory_iterator("out/reports")) {
    // Beside the reports, the list of them that the next run replaces.
    if (entry.path().filename() == ".written-by-zelmar-check") continue;
    EXPECT_EQ(entry.path().extension(), ".txt");
    ++reports;
  }
  EXPECT_EQ(reports, 8u);
  const std::string first = contest_.logs[0].file_name;
  const std::string report =
      ReadBytes("out/reports/" + first.substr(0, first.rfind('.')) + ".txt");
  EXPECT_NE(report.find("Clock: your log's times run 10 minutes ahead"),
            std::string::npos);
}

// Every file under `folder`, by its path there, with its bytes.
std::map<std::string, std::string> FilesUnder(const std::string& folder) {
  // Keyed by relative path, so that two output folders compare equal when their contents match.
  // std::map keeps the keys sorted, so the directory walk's order does not matter.
  std::map<std::string, std::string> files;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(folder)) {
    // Only regular files are recorded, so empty folders do not count.
    if (!entry.is_regular_file()) continue;
    files[std::filesystem::relative(entry.path(), folder).string()] =
        ReadBytes(entry.path());
  }
  return files;
}

// qsos.csv's rows less the file's name, in order: each line's verdict.
std::vector<std::string> VerdictRows(const std::string& qsos_csv) {
  std::vector<std::string> rows;
  size_t at = qsos_csv.find("\r\n") + 2;  // past the header
  for (size_t end; (end = qsos_csv.find("\r\n", at)) != std::string::npos;
       at = end + 2) {
    const std::string row = qsos_csv.substr(at, end - at);
    // Drops the first column, the file name, so that logs checked under other names still compare
    // equal.
    rows.push_back(row.substr(row.find(',') + 1));
  }
  // Rows come out in the order of the files' names, so they are sorted before renamed runs are
  // compared.
  std::sort(rows.begin(), rows.end());
  return rows;
}

// The same logs given in any order give the same bytes in every output;
// under other names, the same verdicts.
TEST_F(ZelmarCheckTest, AnyOrderOfTheFilesGivesTheSameOutputs) {
  WriteContest("logs");
  std::vector<std::string> files;
  for (const auto& log : contest_.logs)
    files.push_back("logs/" + log.file_name);
  // A fixed seed makes the shuffles the same on every run of the test.
  std::mt19937 random(20261213);
  std::map<std::string, std::string> first;
  for (int round = 0; round < 4; ++round) {
    std::shuffle(files.begin(), files.end(), random);
    std::string arguments = "--out out" + std::to_string(round);
    for (const std::string& file : files) arguments += " " + file;
    ASSERT_EQ(Check(arguments).status, 0);
    const auto outputs = FilesUnder("out" + std::to_string(round));
    // Round 0 becomes the reference; every later shuffled order must give byte-identical files.
    if (round == 0) first = outputs;
    EXPECT_EQ(outputs, first) << "round " << round;
  }
  std::filesystem::create_directories("renamed");
  // A random permutation of the indices: log i is written as log<names[i]>.cbr, so the order of
  // the file names differs from the generated order.
  std::vector<size_t> names(contest_.logs.size());
  for (size_t i = 0; i < names.size(); ++i) names[i] = i;
  std::shuffle(names.begin(), names.end(), random);
  for (size_t i = 0; i < names.size(); ++i) {
    WriteBytes("renamed/log" + std::to_string(names[i]) + ".cbr",
               contest_.logs[i].bytes);
  }
  ASSERT_EQ(Check("--out renamed-out renamed").status, 0);
  EXPECT_EQ(VerdictRows(ReadBytes("renamed-out/qsos.csv")),
            VerdictRows(first.at("qsos.csv")));
}

// The results are one set: a run that reads no log (a mistyped folder)
// leaves the last set whole; a run without one of the logs removes that
// log's report, and nothing it did not write.
TEST_F(ZelmarCheckTest, TheResultsAreOneSet) {
  std::filesystem::create_directories("logs");
  // Only a.log has a QSO; b.log and c.log are empty logs whose reports should still be written.
  const std::string qso =
      "QSO: 7010 CW 2026-05-02 1200 UA1A 599 A01 UA3B 599 B02\n";
  WriteBytes("logs/a.log", Log("UA1A", qso));
  WriteBytes("logs/b.log", Log("UA3B", ""));
  WriteBytes("logs/c.log", Log("UA4C", ""));
  ASSERT_EQ(Check("--out out logs").status, 0);
  // A file the checker never wrote. The test expects it to survive later runs, which remove only
  // what the checker lists as its own.
  WriteBytes("out/reports/notes.txt", "the committee's own");
  const auto before = FilesUnder("out");
  // "lgos" does not exist, so no log is read. The run must fail with status 1 and leave every byte
  // under out unchanged.
  const ToolRun mistyped = Check("--out out lgos");
  EXPECT_EQ(mistyped.status, 1);
  EXPECT_NE(mistyped.err.find("no log could be read; nothing was written"),
            std::string::npos)
      << mistyped.err;
  EXPECT_EQ(FilesUnder("out"), before);

  // With c.log gone, its report must disappear while the others are rewritten.
  std::filesystem::remove("logs/c.log");
  ASSERT_EQ(Check("--out out logs").status, 0);
  EXPECT_FALSE(std::filesystem::exists("out/reports/c.txt"));
  EXPECT_TRUE(std::filesystem::exists("out/reports/a.txt"));
  EXPECT_EQ(ReadBytes("out/reports/notes.txt"), "the committee's own");
}

// qsos.csv has the columns the committee's page lists, in its order.
TEST_F(ZelmarCheckTest, QsosCsvHasTheColumnsTheDocsList) {
  // Takes the "- `qsos.csv`:" item of the committee page, up to the next list item. If it is the
  // last item, find gives npos and substr takes the rest of the page.
  const std::string docs = stats::testing::SourceFile("docs/committee.md");
  const size_t item = docs.find("- `qsos.csv`:");
  ASSERT_NE(item, std::string::npos);
  const std::string text =
      docs.substr(item, docs.find("\n- ", item + 1) - item);
  std::string listed;
  // Starts at the first backquote after the colon, so the `qsos.csv` name itself is skipped.
  for (size_t at = text.find('`', text.find(':')); at != std::string::npos;) {
    const size_t end = text.find('`', at + 1);
    const std::string name = text.substr(at + 1, end - at - 1);
    // Backquoted text that contains a space is treated as prose, not as a column name.
    if (name.find(' ') == std::string::npos) {
      listed += (listed.empty() ? "" : ",") + name;
    }
    at = text.find('`', end + 1);
  }
  WriteBytes(
      "a.log",
      Log("UA1A", "QSO: 7010 CW 2026-05-02 1200 UA1A 599 A01 UA3B 599 B02\n"));
  ASSERT_EQ(Check("--out out a.log").status, 0);
  const std::string qsos = ReadBytes("out/qsos.csv");
  EXPECT_EQ(qsos.substr(0, qsos.find("\r\n")), listed);
  // The row carries the date and time, the frequency and both exchanges as written in the QSO
  // line.
  EXPECT_NE(qsos.find(",2026-05-02 1200,7010,A01,B02,"), std::string::npos)
      << qsos;
}

TEST_F(ZelmarCheckTest, NamesRefusedFilesAndChecksTheRest) {
  std::filesystem::create_directories("logs");
  WriteBytes("logs/a.log", Log("UA1A", ""));
  WriteBytes("logs/empty.log", "");
  // The length 7 is needed because the data begins with a NUL; built from a plain char pointer it
  // would be empty.
  WriteBytes("logs/junk.bin", std::string("\x00\x01\xff\x1b[2J", 7));
  WriteBytes("logs/other.log", "START-OF-LOG: 3.0\nCONTEST: OTHER\n");
  const ToolRun run = Check("--out out logs missing.log");
  // Any refused file makes the status 1, yet a.log is still checked and results are written.
  EXPECT_EQ(run.status, 1);
  for (const char* named :
       {"refused logs/empty.log: not a Cabrillo log",
        "refused logs/junk.bin: not a Cabrillo log",
        "refused logs/other.log: not a log of the ZELMAR TEST",
        "refused missing.log: cannot read missing.log"}) {
    EXPECT_NE(run.err.find(named), std::string::npos) << named;
  }
  const std::string results = ReadBytes("out/results.csv");
  // Refused files have empty call and category columns.
  EXPECT_NE(results.find(",,empty.log,refused,not a Cabrillo log"),
            std::string::npos);
  EXPECT_NE(results.find("UA1A,SINGLE-OP,a.log,checked,"), std::string::npos);
}

TEST_F(ZelmarCheckTest, StopsBeforeResultsWhenTwoLogsHaveOneCall) {
  WriteBytes("a.log", Log("UA1A", ""));
  // Calls are compared without regard to case. Finding the same call twice stops the run before
  // the output folder is even created.
  WriteBytes("b.log", Log("ua1a", ""));
  const ToolRun run = Check("--out out a.log b.log");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("2 logs have the call UA1A: a.log b.log"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists("out"));
}

// Texts from logs can neither run in a spreadsheet, nor mark up the page,
// nor move the terminal's cursor or break a line of a file.
TEST_F(ZelmarCheckTest, KeepsHostileTextsInert) {
  // Fields that begin with = or @ would run as spreadsheet formulas. "a,b" holds both a comma and
  // quotes.
  const std::string qso =
      "QSO: 7010 CW 2026-05-02 1200 UA1A 599 A01 =1+2 599 B02\n"
      "QSO: 7010 CW 2026-05-02 1201 UA1A 599 A01 @SUM(A1) 599 \"a,b\"\n";
  WriteBytes("a.log", Log("UA1A", qso,
                          "CATEGORY: <script>alert(1)</script>\x1b[2J\n"
                          "CLAIMED-SCORE: -1+cmd|' /C calc'!A0\n"));
  const ToolRun run = Check("--out out a.log");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
  // The escape byte is shown as \x1B text rather than sent to the terminal.
  EXPECT_NE(run.out.find("\\x1B[2J"), std::string::npos);
  const std::string results = ReadBytes("out/results.csv");
  EXPECT_NE(results.find(",'-1+cmd|' /C calc'!A0,"), std::string::npos);
  const std::string qsos = ReadBytes("out/qsos.csv");
  EXPECT_NE(qsos.find(",'=1+2,"), std::string::npos);
  EXPECT_NE(qsos.find(",'@SUM(A1),"), std::string::npos);
  // The quoted field is quoted again for CSV, with each inner quote doubled.
  EXPECT_NE(qsos.find(",\"\"\"a,b\"\"\","), std::string::npos);
  // Three newlines mean the header and two rows, so no field broke a line.
  EXPECT_EQ(CountOf(qsos, "\n"), 3u);
  const std::string page = ReadBytes("out/results.html");
  EXPECT_EQ(page.find("<script>"), std::string::npos);
  EXPECT_NE(page.find("&lt;script&gt;"), std::string::npos);
}

// Hostile files and folders, each in a fresh folder holding a.log (UA1A,
// one QSO), and what the run must end with.
struct HostileCase {
  // Also serves as the test's name, so it must be a valid identifier.
  const char* name;
  // Optional; it runs after a.log is written.
  std::function<void()> setup;
  std::string arguments;
  int status;
  // An empty message always matches, because find("") returns 0.
  std::string message;  // on standard error
  // Optional checks run after the checker has exited.
  std::function<void()> after;
};

class HostileTest : public ::testing::TestWithParam<HostileCase> {
 protected:
  stats::testing::ScopedWorkDir dir_;
};

TEST_P(HostileTest, EndsAsDocumented) {
  const HostileCase& c = GetParam();
  WriteBytes(
      "a.log",
      Log("UA1A", "QSO: 7010 CW 2026-05-02 1200 UA1A 599 A01 UA3B 599 B02\n"));
  if (c.setup) c.setup();
  const ToolRun run = Check(c.arguments);
  EXPECT_EQ(run.status, c.status) << run.err;
  EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  if (c.after) c.after();
}

// True when no temporary file of a replacing write is left under `folder`.
bool NoTemporaryFiles(const std::string& folder) {
  // A folder that was never made holds no leftovers.
  if (!std::filesystem::exists(folder)) return true;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(folder)) {
    // Any name that contains ".tmp" counts as a leftover.
    if (entry.path().filename().string().find(".tmp") != std::string::npos) {
      return false;
    }
  }
  return true;
}

// A valid UA3B log, placed where a wrong output folder would overwrite it; the after-checks
// confirm that its bytes survive.
const std::string kLogInFolder = Log("UA3B", "");

INSTANTIATE_TEST_SUITE_P(
    Files, HostileTest,
    ::testing::Values(
        HostileCase{"a_pipe_is_refused_unopened",
                    [] { ASSERT_EQ(mkfifo("pipe.cbr", 0600), 0); },
                    "--out out pipe.cbr a.log", 1,
                    "refused pipe.cbr: a pipe, not a regular file", nullptr},
        HostileCase{"a_device_is_refused_unread", nullptr,
                    "--out out /dev/zero a.log", 1,
                    "refused /dev/zero: a device, not a regular file", nullptr},
        HostileCase{
            "the_folder_of_logs_is_never_the_output",
            [] {
              std::filesystem::create_directories("logs");
              WriteBytes("logs/results.csv", kLogInFolder);
            },
            "--out logs logs", 2,
            "the output folder logs is or lies inside the folder of "
            "logs logs",
            [] { EXPECT_EQ(ReadBytes("logs/results.csv"), kLogInFolder); }},
        HostileCase{
            "nor_a_folder_inside_it",
            [] {
              std::filesystem::create_directories("logs/out");
              WriteBytes("logs/b.log", kLogInFolder);
            },
            "--out logs/out/../out/new logs", 2,
            "lies inside the folder of logs logs",
            [] { EXPECT_FALSE(std::filesystem::exists("logs/out/new")); }},
        HostileCase{"nor_the_folder_of_a_log_given", nullptr, "--out . a.log",
                    2, "the log a.log lies in the output folder", nullptr},
        HostileCase{
            "an_unusable_output_folder_exits_3", nullptr,
            "--out a.log/out a.log", 3,
            "cannot use a.log/out as the output folder: Not a directory",
            nullptr},
        HostileCase{"a_reason_that_starts_with_a_path_is_no_formula",
                    [] {
                      WriteBytes("=1+1.cbr", "");
                      // A sparse file of 2 << 30 = 2147483648 bytes, 2048 MiB, is over the 1024
                      // MiB limit. Its refusal reason starts with "=" through the file name, and
                      // must still reach results.csv with a leading '.
                      std::filesystem::resize_file("=1+1.cbr",
                                                   uint64_t{2} << 30);
                    },
                    "--out out =1+1.cbr a.log", 1,
                    "refused =1+1.cbr: =1+1.cbr is larger than 1024 MiB",
                    [] {
                      EXPECT_NE(ReadBytes("out/results.csv")
                                    .find(",refused,'=1+1.cbr is larger"),
                                std::string::npos);
                    }},
        HostileCase{
            "a_utf8_name_is_shown_as_the_system_gives_it",
            [] {
              WriteBytes("\u042E\u043D\u0438\u043A\u043E\u0434.cbr", "junk");
            },
            "--out out \u042E\u043D\u0438\u043A\u043E\u0434.cbr a.log", 1,
            "refused \u042E\u043D\u0438\u043A\u043E\u0434.cbr: not a Cabrillo "
            "log",
            [] {
              // The row begins its line with empty call and category columns, then the name
              // exactly as given.
              EXPECT_NE(ReadBytes("out/results.csv")
                            .find("\n,,\u042E\u043D\u0438\u043A\u043E\u0434."
                                  "cbr,refused,"),
                        std::string::npos);
            }},
        HostileCase{"reports_differ_with_case_ignored",
                    [] {
                      std::filesystem::create_directories("b");
                      WriteBytes("b/A.log", kLogInFolder);
                    },
                    "--out out a.log b/A.log", 0, "",
                    [] {
                      EXPECT_TRUE(std::filesystem::exists("out/reports/a.txt"));
                      EXPECT_TRUE(
                          std::filesystem::exists("out/reports/A-2.txt"));
                    }}),
    [](const ::testing::TestParamInfo<HostileCase>& info) {
      return std::string(info.param.name);
    });

// A write past the file-size limit fails with its reason, the run exits 3,
// and no temporary file is left.
TEST_F(ZelmarCheckTest, AFileSizeLimitExits3WithoutLeftovers) {
  std::string qsos;
  for (int i = 0; i < 20000; ++i) {
    qsos += "QSO: 7010 CW 2026-05-02 1200 UA3B 599 B02 UA1A 599 A01\n";
  }
  WriteBytes("big.log", Log("UA3B", qsos));
  // The shell prefix sets a file-size limit, and exec lets the checker's own exit status come
  // back.
  const ToolRun run = testing::RunTool("ulimit -f 256; exec " ZELMAR_CHECK,
                                       "--out out big.log");
  EXPECT_EQ(run.status, 3);
  EXPECT_NE(run.err.find("qsos.csv was not written: File too large"),
            std::string::npos)
      << run.err;
  EXPECT_TRUE(NoTemporaryFiles("out"));
}

// Memory that runs out, on any thread, ends the run with a word and an exit
// status, and leaves no temporary file. AddressSanitizer reserves more
// address space than any limit would allow, so there the worker threads'
// part is shown by ParallelForTest and the files' by EnvPosixTest.
TEST_F(ZelmarCheckTest, OutOfMemoryEndsWithAWord) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "address space cannot be limited under AddressSanitizer";
#endif
  std::string qsos;
  // About 22 MB of QSO lines, checked under a small address-space limit.
  for (int i = 0; i < 400000; ++i) {
    qsos += "QSO: 7010 CW 2026-05-02 1200 UA1A 599 A01 UA3B 599 B02\n";
  }
  WriteBytes("big.log", Log("UA1A", qsos));
  WriteBytes("b.log", Log("UA3B", ""));
  const ToolRun run = testing::RunTool("ulimit -v 60000; exec " ZELMAR_CHECK,
                                       "--out out big.log b.log");
  EXPECT_EQ(run.status, 1);
  // The whole of standard error is this one line: no partial output and no crash message.
  EXPECT_EQ(run.err, "zelmar-check: out of memory\n");
  EXPECT_TRUE(NoTemporaryFiles("out"));
}

TEST_F(ZelmarCheckTest, NamesAResultFileItCouldNotWrite) {
  WriteBytes("a.log", Log("UA1A", ""));
  // A folder named results.csv blocks that file's write. qsos.csv must still be written, and the
  // run exits with 3.
  std::filesystem::create_directories("out/results.csv");
  const ToolRun run = Check("--out out a.log");
  EXPECT_EQ(run.status, 3);
  EXPECT_NE(run.err.find("results.csv was not written"), std::string::npos);
  EXPECT_FALSE(ReadBytes("out/qsos.csv").empty());
  // The summary lists what was written, and only that.
  EXPECT_NE(run.out.find("Files in out: qsos.csv, results.html, reports/ (1)"),
            std::string::npos)
      << run.out;
}

TEST_F(ZelmarCheckTest, ReadsALogWithAHundredMegabyteLine) {
  // 100 << 20 = 104857600 bytes in one QSO line. It must get an invalid verdict rather than get
  // the log refused. Freeing the string keeps the test's own memory use down.
  std::string log = Log("UA1A", "QSO: " + std::string(100 << 20, 'x') + "\n");
  WriteBytes("a.log", log);
  log.clear();
  log.shrink_to_fit();
  const ToolRun run = Check("--out out a.log");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(ReadBytes("out/qsos.csv").find(",invalid,cannot be parsed,"),
            std::string::npos);
}

TEST_F(ZelmarCheckTest, AcceptsALogWithWarnings) {
  WriteBytes("a.log",
             Log("UA1A",
                 "QSO: 7010 CW 2026-05-02 1200 UA1A 599 A01 UA3B 599 B02\n"
                 "QSO: 7010 CW 2026-05-02 1230 UA1A 599 A01 UA3B 599 B02\n"
                 "QSO: 7350 CW 2026-05-02 1231 UA1A 599 A01 UA3C 599 B02\n"
                 "QSO: 7010 CW 2026-05-02 1232 UA1A 599 A01 UA1A 599 B02\n",
                 "CLAIMED-SCORE: 5\n"));
  const ToolRun run = Check("--accept a.log");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(
      run.out.find("line 7: tour repeat, repeats line 6 in the same hour"),
      std::string::npos);
  EXPECT_NE(run.out.find("line 8: rejected, 7350 kHz is outside"),
            std::string::npos);
  EXPECT_NE(run.out.find("claimed score 5, the recount gives 2 points x 1 "
                         "multipliers = 2"),
            std::string::npos);
  EXPECT_NE(run.out.find("line 9: rejected, works the log's own call"),
            std::string::npos);
  EXPECT_NE(run.out.find("a.log: accepted: UA1A, 4 QSO lines"),
            std::string::npos);
}

// A log without a CONTEST: line is checked, and its entrant is told
// wherever the check speaks: the screen, the report, results.csv and the
// check at submission. One that names another contest is refused.
TEST_F(ZelmarCheckTest, TakesALogWithoutAContestLineWithAWarning) {
  const std::string qso =
      "QSO: 7010 CW 2026-05-02 1200 UA1A 599 A01 UA3B 599 B02\n";
  std::filesystem::create_directories("logs");
  WriteBytes("logs/a.log",
             "START-OF-LOG: 3.0\nCALLSIGN: UA1A\n" + qso + "END-OF-LOG:\n");
  WriteBytes(
      "logs/b.log",
      Log("UA3B", "QSO: 7010 CW 2026-05-02 1200 UA3B 599 B02 UA1A 599 A01\n"));
  // c.log names another contest and is refused, yet the other two logs are still checked.
  WriteBytes("logs/c.log",
             "START-OF-LOG: 3.0\nCONTEST: CQ-WW-CW\n"
             "CALLSIGN: UA4C\n" +
                 qso);
  const ToolRun run = Check("--out out logs");
  EXPECT_EQ(run.status, 1);  // c.log is refused
  const std::string warning =
      "no CONTEST: line; taken as a log of the ZELMAR TEST";
  EXPECT_NE(run.err.find("warning: logs/a.log: " + warning), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("refused logs/c.log: not a log of the ZELMAR TEST"),
            std::string::npos);
  EXPECT_NE(ReadBytes("out/reports/a.txt").find("Warning: " + warning),
            std::string::npos);
  EXPECT_NE(ReadBytes("out/results.csv").find(",a.log,checked," + warning),
            std::string::npos);
  EXPECT_NE(ReadBytes("out/qsos.csv").find("a.log,3,UA1A,UA3B,40m,CW,"),
            std::string::npos);
  const ToolRun accept = Check("--accept logs/a.log");
  EXPECT_EQ(accept.status, 0);
  EXPECT_NE(accept.out.find("warning: " + warning), std::string::npos);
}

TEST_F(ZelmarCheckTest, RefusesAtSubmissionOnlyWhatCannotBeTaken) {
  // No CALLSIGN line: the one thing that stops acceptance here.
  WriteBytes("no_call.log", "START-OF-LOG: 3.0\nCONTEST: ZELMAR TEST\n");
  const ToolRun run = Check("--accept no_call.log");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("NOT ACCEPTED: no call sign"), std::string::npos);
}

TEST_F(ZelmarCheckTest, BadUsageSaysTryHelp) {
  // Each case is bad usage: no operand, window values 0 and 61 just outside the accepted range, a
  // word where a number belongs, an unknown option, --out with no value, two logs with --accept,
  // and "-" as a log.
  for (const char* arguments :
       {"", "--window 0 x", "--window 61 x", "--window abc x", "--frobnicate x",
        "--out", "--accept a.log b.log", "-"}) {
    const ToolRun run = Check(arguments);
    EXPECT_EQ(run.status, 2) << arguments;
    EXPECT_NE(run.err.find("Try 'zelmar-check --help'"), std::string::npos)
        << arguments;
  }
  EXPECT_EQ(Check("--help").status, 0);
  const ToolRun version = Check("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("zelmar-check ", 0), 0u);
}

}  // namespace
}  // namespace zelmar
