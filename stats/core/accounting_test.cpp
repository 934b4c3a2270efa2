/*
 * Tests AddQso and RemoveQso against an in-memory Env and a fresh ContestState per test. They
 * cover which first failing test rejects a QSO, the problem report's bytes and file name, when a
 * band joins the band list, how equal records collapse in the store, and which stored record a
 * removal takes. Each QSO starts from one default and changes only the fields under test.
 */
#include "stats/core/accounting.h"

#include <gtest/gtest.h>

#include "stats/core/ubn_report.h"
#include "stats/test_support/memory_env.h"
#include "stats/test_support/temp_dir.h"

namespace stats {
namespace {

using testing::ReadBytes;

// 05.04.2011 9:07:30 and 19:07:30.
const COleDateTime kMorning{40638.0 + (9 * 3600 + 7 * 60 + 30) / 86400.0, 0};
const COleDateTime kEvening{40638.0 + (19 * 3600 + 7 * 60 + 30) / 86400.0, 0};

// Every field except the block texts is set, so a valid received code makes the QSO pass. 14025500
// Hz is stored as 14025 kHz by integer division.
QsoInput Qso(std::string_view call = "UA1AAA", std::string_view code = "A01",
             std::string_view mode = "CW", std::string_view band = "20") {
  QsoInput q;
  q.own_call = "UA3A";
  q.worked_call = call;
  q.time = kMorning;
  q.frequency_hz = 14025500;
  q.mode = mode;
  q.rst_sent = "599";
  q.rst_received = "579";
  q.exchange_sent = "B05";
  q.exchange_received = code;
  q.band = band;
  return q;
}

class AccountingTest : public ::testing::Test {
 protected:
  testing::MemoryEnv env_;
  ContestState state_;
};

TEST_F(AccountingTest, ReportHoldsOneLinePerRejectionInCallOrder) {
  StartReport(env_, "UA3A");
  // The rejections fail different first tests, in call order: mode (this one's empty code would
  // fail too), empty sent exchange, empty received exchange, an unaccepted code, and UA1AAE.
  QsoInput wrong_mode = Qso("UA1AAA", "", "cw");  // mode fails first
  QsoInput no_sent = Qso("UA1AAB", "A01");
  no_sent.exchange_sent = "";
  QsoInput no_received = Qso("UA1AAC", "");
  QsoInput bad_code = Qso("UA1AAD", " a99 ");
  bad_code.time = kEvening;
  QsoInput no_time = Qso("UA1AAE", "RY", "RY");
  no_time.time = COleDateTime{40638.5, COleDateTime::kNull};
  no_time.frequency_hz = 999;
  // A lower-case code is accepted. The record keeps "q18" as given, while the key holds it
  // upper-cased, then the mode, then "9:" for 9:07:30, giving "Q18CW9:".
  QsoInput accepted = Qso("UA1AAF", "q18");

  EXPECT_EQ(AddQso(env_, state_, wrong_mode), 0);
  EXPECT_EQ(AddQso(env_, state_, no_sent), 0);
  EXPECT_EQ(AddQso(env_, state_, no_received), 0);
  EXPECT_EQ(AddQso(env_, state_, bad_code), 0);
  EXPECT_EQ(AddQso(env_, state_, no_time), 0);
  EXPECT_EQ(AddQso(env_, state_, accepted), 1);

  // The golden file is StartReport's header plus one line per rejection in call order. The
  // accepted QSO appends nothing.
  EXPECT_EQ(env_.Bytes("UA3A-ubn.txt"),
            testing::SourceFile("stats/core/testdata/report.golden"));
  ASSERT_EQ(state_.store.size(), 1u);
  EXPECT_EQ(state_.store.View(0).exchange_received, "q18");
  EXPECT_EQ(state_.store.View(0).kda_key, "Q18CW9:");
  EXPECT_EQ(state_.store.View(0).frequency_khz, 14025);
}

// Without StartReport, the empty append made on acceptance still creates the report file.
TEST_F(AccountingTest, AcceptedQsoStillCreatesAnEmptyReport) {
  EXPECT_EQ(AddQso(env_, state_, Qso()), 1);
  EXPECT_EQ(env_.Bytes("UA3A-ubn.txt"), "");
}

TEST_F(AccountingTest, PortableCallSignWritesBesideTheOthers) {
  QsoInput q = Qso("UA1AAA", "X01");
  q.own_call = "UA3A/P";
  EXPECT_EQ(AddQso(env_, state_, q), 0);
  EXPECT_NE(env_.Bytes("UA3A_P-ubn.txt").find("X01 KDA Code"),
            std::string::npos);
  // Backslash, colon, the characters *?"<>|, the control byte and the slash each become an
  // underscore. Dots are kept, and so are blanks.
  EXPECT_EQ(ReportFileName("..\\a:b*c?d\"e<f>g|h\x01/"),
            ".._a_b_c_d_e_f_g_h__-ubn.txt");
  EXPECT_EQ(ReportFileName(" UA3A "), " UA3A -ubn.txt");
}

// Only the 40 m QSO passes mode and exchanges before failing on its code, so only "40" is listed.
// FM fails the mode test and the empty code fails the exchange test, so 80 and 10 never join.
TEST_F(AccountingTest, BandJoinsTheListBeforeTheCodeTest) {
  EXPECT_EQ(AddQso(env_, state_, Qso("UA1AAA", "X01", "CW", "40")), 0);
  EXPECT_EQ(AddQso(env_, state_, Qso("UA1AAA", "A01", "FM", "80")), 0);
  EXPECT_EQ(AddQso(env_, state_, Qso("UA1AAA", "", "CW", "10")), 0);
  ASSERT_EQ(state_.bands.size(), 1u);
  EXPECT_EQ(state_.bands.at(0), "40");
  EXPECT_EQ(state_.store.size(), 0u);
}

// The received report, a block text and the date status all take part in equality: a change in any
// one of them stores a new record.
TEST_F(AccountingTest, EqualRecordIsStoredOnce) {
  EXPECT_EQ(AddQso(env_, state_, Qso()), 1);
  EXPECT_EQ(AddQso(env_, state_, Qso()), 1);
  EXPECT_EQ(state_.store.size(), 1u);
  QsoInput other_report = Qso();
  other_report.rst_received = "559";
  EXPECT_EQ(AddQso(env_, state_, other_report), 1);
  QsoInput other_block = Qso();
  other_block.block_text17 = "x";
  EXPECT_EQ(AddQso(env_, state_, other_block), 1);
  QsoInput other_status = Qso();
  other_status.time.m_status = COleDateTime::kInvalid;
  EXPECT_EQ(AddQso(env_, state_, other_status), 1);
  EXPECT_EQ(state_.store.size(), 4u);
}

// 0.0 and -0.0 are one date: the second is a repeat, not a second QSO.
TEST_F(AccountingTest, NegativeZeroDateIsTheSameDate) {
  QsoInput zero = Qso();
  zero.time = COleDateTime{0.0, COleDateTime::kValid};
  QsoInput negative_zero = zero;
  negative_zero.time.m_dt = -0.0;
  EXPECT_EQ(AddQso(env_, state_, zero), 1);
  EXPECT_EQ(AddQso(env_, state_, negative_zero), 1);
  EXPECT_EQ(state_.store.size(), 1u);
}

// The report is a text file: a line feed inside a host text reaches the
// disk as CR LF, like the line ends; a lone CR stays as it is.
TEST_F(AccountingTest, LineFeedsInTextsBecomeCrLf) {
  StartReport(env_, "UA3A\nX");
  QsoInput q = Qso("UA1\nAAA", "X0\r1");
  q.own_call = "UA3A\nX";
  EXPECT_EQ(AddQso(env_, state_, q), 0);
  const std::string report = env_.Bytes(ReportFileName("UA3A\nX"));
  EXPECT_EQ(report.substr(0, 32), "Zelmar Test UBN file UA3A\r\nX\r\n\r\n");
  // The lone CR inside "X0\r1" survives unchanged in both places the code appears, while the line
  // feed in the call became CR LF.
  EXPECT_NE(report.find("UA1\r\nAAA  579  X0\r1  X0\r1 KDA Code  is not "
                        "acceptable \r\n"),
            std::string::npos)
      << report;
}

TEST_F(AccountingTest, RemoveTakesTheEarliestMatchOnly) {
  QsoInput first = Qso("UA1AAA", "A01");
  QsoInput second = Qso("UA1AAA", "B02");
  second.time = kEvening;
  QsoInput other = Qso("UA1AAB", "A01");
  AddQso(env_, state_, first);
  AddQso(env_, state_, other);
  AddQso(env_, state_, second);

  // The deleted QSO's own fields play no part: the earliest match goes.
  EXPECT_EQ(RemoveQso(state_, second), 1);
  ASSERT_EQ(state_.store.size(), 2u);
  EXPECT_EQ(state_.store.View(0).call, "UA1AAB");
  EXPECT_EQ(state_.store.View(1).exchange_received, "B02");

  // The deleted QSO's exchanges are tested first, so X01 and an empty code return 0 with nothing
  // removed. The next two calls, with a lower-case call and with band 40, match nothing yet still
  // return 1.
  EXPECT_EQ(RemoveQso(state_, Qso("UA1AAB", "X01")), 0);  // not a code
  EXPECT_EQ(RemoveQso(state_, Qso("UA1AAB", "")), 0);
  EXPECT_EQ(RemoveQso(state_, Qso("ua1aab", "a01")), 1);  // case matters
  EXPECT_EQ(RemoveQso(state_, Qso("UA1AAB", "A01", "CW", "40")), 1);
  EXPECT_EQ(state_.store.size(), 2u);
  // " z03" passes the code test despite its blank and lower case, so the UA1AAB record on 20 m CW
  // is removed.
  EXPECT_EQ(RemoveQso(state_, Qso("UA1AAB", " z03")), 1);
  EXPECT_EQ(state_.store.size(), 1u);
  EXPECT_EQ(state_.bands.size(), 1u);  // removal never shrinks the list
}

}  // namespace
}  // namespace stats
