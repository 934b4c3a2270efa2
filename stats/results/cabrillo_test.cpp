/*
 * Checks the Cabrillo export against an in-memory environment. It covers a full log compared byte
 * for byte with a golden file, the bare header of an empty store, the time column of single QSO
 * lines, and the message when the file cannot be written. Records enter a QsoStore through
 * AppendIfNew.
 */
#include "stats/results/cabrillo.h"

#include <gtest/gtest.h>

#include "stats/test_support/memory_env.h"
#include "stats/test_support/temp_dir.h"

namespace stats {
namespace {

// Builds a record on band 20 with fixed reports, sent exchange "B05" and KDA key "key", so only
// call, frequency, mode, time and received exchange differ between test records.
QsoView Record(const char* call, int32_t khz, const char* mode,
               COleDateTime time, const char* received) {
  QsoView r;
  r.call = call;
  r.band = "20";
  r.mode = mode;
  r.rst_sent = "599";
  r.rst_received = "57";
  r.exchange_sent = "B05";
  r.exchange_received = received;
  r.kda_key = "key";
  r.frequency_khz = khz;
  r.time = time;
  return r;
}

// A header with every field set; address and soap box are already in the tag-line form
// SetupStation produces, and FileStemOf turns "UA3A/P" into "UA3A_P", the expected file name.
LogHeader FullHeader() {
  LogHeader h;
  h.call_sign = "UA3A/P";
  h.file_stem = FileStemOf(h.call_sign);
  h.category = "SOSB-CW-LP";
  h.club = "Radio Club";
  h.name = "Ivan";
  h.address = "Street 1\r\nADDRESS: Town";
  h.operators = "UA3A UA3B";
  h.email = "ua3a@example.org";
  h.soap_box = "Fine\r\nSOAPBOX: Thanks";
  h.contest = "IGNORED";
  h.claimed = "999";
  return h;
}

class CabrilloTest : public ::testing::Test {
 protected:
  testing::MemoryEnv env_;
  LineList lines_;
};

TEST_F(CabrilloTest, FullLogMatchesTheGoldenFile) {
  env_.files[kCabrilloInsertFile] = "X-EXTRA: one\r\nX-EXTRA: two";
  QsoStore store;
  // Day 40638 plus 50759.6 seconds, i.e. 14:05:59.6, so the minute rounding of the time column is
  // exercised.
  const COleDateTime t{40638.0 + (14 * 3600 + 5 * 60 + 59.6) / 86400.0, 0};
  store.AppendIfNew(Record("RA1AA", 7010, "CW", t, "A01"));
  store.AppendIfNew(Record("RA1ABCDEFGHIJKLMN", 144100, "SSB", t, "b19 "));
  store.AppendIfNew(Record("RA1AC", 3510, "RTTY", t, ""));
  store.AppendIfNew(Record("RA1AD", 14000, "cw",
                           COleDateTime{40638.5, COleDateTime::kNull}, "Z03"));
  // An empty call and day number 1e9 sit beside the null-status time above, so the golden file
  // also fixes how such records come out.
  store.AppendIfNew(Record("", 28000, "FM", COleDateTime{1e9, 0}, "Z03"));
  lines_.Append("stale line\r\n");
  EXPECT_EQ(ExportCabrilloLog(env_, FullHeader(), store, 1234, lines_),
            "File produced: UA3A_P.cbr");
  const std::string golden =
      testing::SourceFile("stats/results/testdata/full_log.golden");
  EXPECT_EQ(env_.Bytes("UA3A_P.cbr"), golden);
  EXPECT_EQ(lines_.size(), 5u);
  // A second export over the same store writes the same file.
  ExportCabrilloLog(env_, FullHeader(), store, 1234, lines_);
  EXPECT_EQ(env_.Bytes("UA3A_P.cbr"), golden);
}

TEST_F(CabrilloTest, EmptyStoreAndMissingInsertFile) {
  LogHeader header;
  // FileStemOf("") gives "LUMKA", so even the empty header names a file.
  header.file_stem = FileStemOf("");
  EXPECT_EQ(ExportCabrilloLog(env_, header, QsoStore(), 0, lines_),
            "File produced: LUMKA.cbr");
  // With no records every header tag is blank except CONTEST, which is filled although
  // header.contest is empty.
  EXPECT_EQ(env_.Bytes("LUMKA.cbr"),
            "START-OF-LOG: 2.0\r\nCALLSIGN: \r\nCATEGORY: \r\n"
            "CLAIMED-SCORE: 0\r\nCLUB: \r\nCONTEST: ZELMAR TEST\r\n"
            "CREATED-BY: MixW \r\nNAME: \r\nADDRESS: \r\nOPERATORS: \r\n"
            "EMAIL: \r\nSOAPBOX: \r\nEND-OF-LOG:\r\n");
  EXPECT_EQ(env_.Bytes(kCabrilloInsertFile), "");  // created, empty
}

TEST(CabrilloLineTest, TimeColumnKeepsItsLeadingZeros) {
  struct Case {
    double seconds;  // of 1 January 2011 (day 40544)
    const char* field;
  };
  for (const Case& c :
       {Case{0, "2011-01-01 0000"}, Case{9 * 3600 + 59 * 60, "2011-01-01 0959"},
        Case{10 * 3600, "2011-01-01 1000"}, Case{86399.6, "2011-01-02 0000"}}) {
    LineList lines;
    AddCabrilloLine(
        lines, "UA3A",
        Record("RA1AA", 7010, "CW",
               COleDateTime{40544.0 + c.seconds / 86400.0, 0}, "A01"));
    // The first 30 characters hold the tag, the frequency right-aligned in five columns, the mode,
    // the date and the time; 86399.6 seconds rounds into the next day's 0000.
    EXPECT_EQ(lines.at(0).substr(0, 30),
              std::string("QSO:  7010 CW ") + c.field + " ")
        << c.seconds;
  }
}

TEST_F(CabrilloTest, UnwrittenLogIsNotReportedAsProduced) {
  env_.folders.erase("");  // the host's folder takes no files
  EXPECT_EQ(ExportCabrilloLog(env_, FullHeader(), QsoStore(), 0, lines_),
            "File not produced: UA3A_P.cbr");
}

}  // namespace
}  // namespace stats
