/*
 * Checks ReadCabrillo, MinuteOf and FormatMinute against small logs built in place: the plug-in's
 * 2.0 layout, 3.0 as other loggers write it, files that must be refused, logs in other line ends
 * and encodings, and header and QSO texts far beyond any limit. Each test reads into a fresh
 * CabrilloLog and inspects the QSO texts only through Call, ExchangeSent, ExchangeReceived and
 * Columns, which view the log's kept bytes. The date round trip is checked from both ends:
 * FormatMinute must write back what MinuteOf read, and MinuteOf must refuse every malformed or
 * out-of-range date and time.
 */
#include "tools/rulebook/cabrillo_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stats/core/text.h"

namespace zelmar {
namespace {

// As the plug-in writes it: CR LF, fixed columns, the received exchange as
// typed; the second QSO has no RST sent and a received exchange with a
// blank inside, which only the fixed columns can read.
constexpr char kPluginLog[] =
    "START-OF-LOG: 2.0\r\n"
    "CALLSIGN: ua3zzz\r\n"
    "CATEGORY: SINGLE-OP ALL LOW\r\n"
    "CLAIMED-SCORE: 1234\r\n"
    "CLUB: \r\n"
    "CONTEST: ZELMAR TEST\r\n"
    "CREATED-BY: MixW \r\n"
    "NAME: \xC8\xE2\xE0\xED\r\n"
    "QSO:  7012 CW 2026-05-02 1203 UA3ZZZ        599 A01    UA1ABC        "
    "599  b12 \r\n"
    "QSO: 14012 RY 2026-05-02 1304 UA3ZZZ            A01    UA1ABC/P      "
    "599 B 12\r\n"
    "END-OF-LOG:\r\n";

TEST(CabrilloReaderTest, ReadsTheLogThePluginWrites) {
  CabrilloLog log;
  ASSERT_EQ(ReadCabrillo(kPluginLog, &log), LogRefusal::kNone);
  EXPECT_EQ(log.version, "2.0");
  EXPECT_EQ(log.call, "UA3ZZZ");
  EXPECT_EQ(log.category, "SINGLE-OP ALL LOW");
  EXPECT_EQ(log.claimed, 1234);
  ASSERT_EQ(log.qsos.size(), 2u);
  const CabrilloQso& first = log.qsos[0];
  EXPECT_EQ(first.line, 9u);
  EXPECT_TRUE(first.parsed);
  EXPECT_EQ(first.band, 2);  // 40 m
  EXPECT_EQ(first.mode, 0);  // CW
  EXPECT_EQ(log.Call(first), "UA1ABC");
  EXPECT_EQ(log.ExchangeReceived(first), "b12");
  const CabrilloQso& second = log.qsos[1];
  EXPECT_TRUE(second.parsed);
  EXPECT_EQ(second.mode, 2);  // RY
  EXPECT_EQ(log.Call(second), "UA1ABC/P");
  // The second line leaves the RST-sent field blank, so the fixed columns give an empty column
  // instead of shifting every later column one to the left.
  EXPECT_EQ(log.Columns(second)[stats::kRstSentColumn], "");
  EXPECT_EQ(log.ExchangeReceived(second), "B 12");
  EXPECT_EQ(log.ExchangeSent(second), "A01");
  // Both QSOs share a date, so the difference is 1304 − 1203 in clock time: one hour and one
  // minute, 61 minutes.
  EXPECT_EQ(second.minute - first.minute, 61);
}

// Covers a UTF-8 mark before START-OF-LOG:, a tag in mixed case with no blank after the colon, a
// contest name in lower case, tabs and runs of blanks between columns, a transmitter column, an
// X-QSO: line, a QSO line cut short, and a QSO line after END-OF-LOG:.
TEST(CabrilloReaderTest, ReadsVersionThreeAsOtherLoggersWriteIt) {
  CabrilloLog log;
  ASSERT_EQ(
      ReadCabrillo("\xEF\xBB\xBFSTART-OF-LOG: 3.0\n"
                   "Callsign:UA1ABC\n"
                   "CONTEST: zelmar test\n"
                   "CATEGORY-OPERATOR: SINGLE-OP\n"
                   "CATEGORY-BAND: ALL\n"
                   "CATEGORY-POWER: LOW\n"
                   "CLAIMED-SCORE: about 12\n"
                   "QSO:   3512  CW   2026-05-02  1203\tUA1ABC  599 B12"
                   "   UA3ZZZ   599   A01   1\n"
                   "X-QSO: 7012 PH 2026-05-02 1204 UA1ABC 59 B12 UA3YY 59 "
                   "A02 0\n"
                   "QSO: 7012 PH 2026-05-02\n"
                   "END-OF-LOG:\n"
                   "QSO: 7012 PH 2026-05-02 1204 UA1ABC 59 B12 UA3YY 59 "
                   "A02\n",
                   &log),
      LogRefusal::kNone);
  EXPECT_EQ(log.call, "UA1ABC");
  // The three CATEGORY-* values are joined in file order by single blanks.
  EXPECT_EQ(log.category, "SINGLE-OP ALL LOW");
  EXPECT_EQ(log.claimed_text, "about 12");
  // A claimed score that is not a number keeps its text and leaves the number empty.
  EXPECT_FALSE(log.claimed.has_value());
  ASSERT_EQ(log.qsos.size(), 3u);  // nothing after END-OF-LOG:
  EXPECT_TRUE(log.qsos[0].parsed);
  // 3512 kHz lies in 3500–4000, the second entry of kContestBands.
  EXPECT_EQ(log.qsos[0].band, 1);  // 80 m
  EXPECT_EQ(log.Call(log.qsos[0]), "UA3ZZZ");
  EXPECT_EQ(log.ExchangeReceived(log.qsos[0]), "A01");
  EXPECT_TRUE(log.qsos[1].extra);
  EXPECT_TRUE(log.qsos[1].parsed);
  EXPECT_FALSE(log.qsos[2].parsed);
  EXPECT_EQ(log.qsos[2].line, 10u);
}

// `name` becomes the test's name, `text` the file's bytes, and `refusal` the result ReadCabrillo
// must return.
struct RefusalCase {
  const char* name;
  std::string text;
  LogRefusal refusal;
};

class RefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RefusalTest, SaysWhyALogCannotBeTaken) {
  CabrilloLog log;
  EXPECT_EQ(ReadCabrillo(GetParam().text, &log), GetParam().refusal);
}

// "junk" gives its length so that the leading NUL byte is kept; "long_call" has 1000 letters
// against kMaxCallSign; "taken" shows that blank lines before START-OF-LOG: and a log with no QSO
// lines are still accepted.
INSTANTIATE_TEST_SUITE_P(
    Files, RefusalTest,
    ::testing::Values(
        RefusalCase{"empty", "", LogRefusal::kNotCabrillo},
        RefusalCase{"junk", std::string("\x00\xff\x1b[2J<b>", 9),
                    LogRefusal::kNotCabrillo},
        RefusalCase{"adif", "<CALL:6>UA1ABC<EOR>\n", LogRefusal::kNotCabrillo},
        RefusalCase{"long_call",
                    "START-OF-LOG: 3.0\nCONTEST: ZELMAR TEST\nCALLSIGN: " +
                        std::string(1000, 'A') + "\n",
                    LogRefusal::kCallTooLong},
        RefusalCase{"other_contest",
                    "START-OF-LOG: 3.0\nCONTEST: CQ-WW-CW\nCALLSIGN: UA1A\n",
                    LogRefusal::kNotThisContest},
        RefusalCase{"no_call", "START-OF-LOG: 3.0\nCONTEST: ZELMAR TEST\n",
                    LogRefusal::kNoCallSign},
        RefusalCase{"empty_call",
                    "START-OF-LOG: 3.0\nCONTEST: ZELMAR TEST\nCALLSIGN:  \n",
                    LogRefusal::kNoCallSign},
        RefusalCase{
            "mostly_unreadable",
            "START-OF-LOG: 3.0\nCONTEST: ZELMAR TEST\nCALLSIGN: UA1A\n" +
                std::string("QSO: 7010 CW 2026-05-02 1200 UA1A 599 A01 UA3B "
                            "599 B02\n") +
                [] {
                  // Exactly kMaxUnreadable bare "QSO:" lines with no columns follow the one
                  // readable line, so the limit is reached and the unread lines outnumber the read
                  // one.
                  std::string junk;
                  for (size_t i = 0; i < kMaxUnreadable; ++i) {
                    junk += "QSO:\n";
                  }
                  return junk;
                }(),
            LogRefusal::kMostlyUnreadable},
        RefusalCase{"taken",
                    "\n\nSTART-OF-LOG: 2.0\r\nCONTEST: ZELMAR TEST\r\n"
                    "CALLSIGN: UA1A\r\n",
                    LogRefusal::kNone}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) {
      // The case name becomes part of the test's name, so names must differ and use only letters,
      // digits and underscores.
      return std::string(info.param.name);
    });

// Logs as other loggers write them: taken, with a warning where a logger
// left out what it should have written.
struct WildCase {
  const char* name;
  std::string text;
  std::string warning;  // the one expected, or ""
};

class WildLogTest : public ::testing::TestWithParam<WildCase> {};

// Every case holds the same log, so one set of checks fits all; texts are compared upper-cased
// because the lower_case case keeps its QSO texts as written.
TEST_P(WildLogTest, ReadsTheLogAndItsQso) {
  CabrilloLog log;
  ASSERT_EQ(ReadCabrillo(GetParam().text, &log), LogRefusal::kNone);
  EXPECT_EQ(log.call, "UA1A");
  ASSERT_EQ(log.qsos.size(), 1u);
  EXPECT_TRUE(log.qsos[0].parsed);
  EXPECT_EQ(log.qsos[0].line, 4u);
  EXPECT_EQ(stats::AsciiUpper(log.Call(log.qsos[0])), "UA3B");
  EXPECT_EQ(stats::AsciiUpper(log.ExchangeReceived(log.qsos[0])), "B02");
  EXPECT_EQ(log.qsos[0].mode, 0);  // CW
  // An empty expected warning means the log must carry no warnings at all; otherwise exactly that
  // one.
  const std::vector<std::string> warnings =
      GetParam().warning.empty() ? std::vector<std::string>()
                                 : std::vector<std::string>{GetParam().warning};
  EXPECT_EQ(log.warnings, warnings);
}

// The lines of a log, each followed by `end`.
std::string Lines(std::vector<std::string> lines, const std::string& end) {
  // The end is appended after every line, the last one included.
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

// Index 3, the QSO line, is reused by the cases that build their own headers.
const std::vector<std::string> kWildLines = {
    "START-OF-LOG: 3.0", "CONTEST: ZELMAR TEST", "CALLSIGN: UA1A",
    "QSO: 7010 CW 2026-05-02 1200 UA1A 599 A01 UA3B 599 B02", "END-OF-LOG:"};

// `text` as UTF-16 with its byte-order mark.
std::string Utf16(const std::string& text, bool little) {
  // Each char becomes one 16-bit unit whose other byte is zero, which is correct UTF-16 only for
  // ASCII text such as these lines.
  std::string out = little ? "\xFF\xFE" : "\xFE\xFF";
  for (char c : text) {
    out += little ? std::string{c, '\0'} : std::string{'\0', c};
  }
  return out;
}

// The last case appends one raw little-endian unit to the SOAPBOX: text, then a newline in UTF-16
// with its mark dropped by substr(2), so the file has a single mark at its start.
INSTANTIATE_TEST_SUITE_P(
    Loggers, WildLogTest,
    ::testing::Values(
        WildCase{"lf", Lines(kWildLines, "\n"), ""},
        WildCase{"cr_only", Lines(kWildLines, "\r"), ""},
        WildCase{"utf8_mark", "\xEF\xBB\xBF" + Lines(kWildLines, "\r\n"), ""},
        WildCase{"utf16_little", Utf16(Lines(kWildLines, "\r\n"), true), ""},
        WildCase{"utf16_big", Utf16(Lines(kWildLines, "\n"), false), ""},
        WildCase{"tabs",
                 "START-OF-LOG:\t3.0\nCONTEST:\tZELMAR TEST\nCALLSIGN:\tUA1A\n"
                 "QSO:\t7010\tCW\t2026-05-02\t1200\tUA1A\t599\tA01\tUA3B\t"
                 "599\tB02\n",
                 ""},
        WildCase{"lower_case",
                 "start-of-log: 3.0\ncontest: zelmar test\ncallsign: ua1a\n"
                 "qso: 7010 cw 2026-05-02 1200 ua1a 599 a01 ua3b 599 b02\n",
                 ""},
        WildCase{"contest_spelled_otherwise",
                 "START-OF-LOG: 3.0\nCONTEST: Zelmar-Test 2026\n"
                 "CALLSIGN: UA1A\n" +
                     kWildLines[3] + "\n",
                 ""},
        WildCase{"no_contest_line",
                 "START-OF-LOG: 3.0\nX-NOTE: none\nCALLSIGN: UA1A\n" +
                     kWildLines[3] + "\n",
                 "no CONTEST: line; taken as a log of the ZELMAR TEST"},
        WildCase{"no_version",
                 "START-OF-LOG:\nCONTEST: ZELMAR TEST\nCALLSIGN: UA1A\n" +
                     kWildLines[3] + "\n",
                 "START-OF-LOG: names no version; read as version 3.0"},
        WildCase{"utf16_outside_the_code_page",
                 Utf16(Lines(kWildLines, "\n") + "SOAPBOX: ", true) +
                     std::string("\x20\x4E", 2) +  // U+4E20
                     Utf16("\n", true).substr(2),
                 "UTF-16 text: 1 characters that code page 1251 lacks read as "
                 "?"}),
    [](const ::testing::TestParamInfo<WildCase>& info) {
      return std::string(info.param.name);
    });

// Three texts of 1 MiB each: SOAPBOX: must be accepted without being kept, CATEGORY: must be cut
// to kMaxHeaderText, and the QSO line must be kept but not split.
TEST(CabrilloReaderTest, KeepsHeaderTextsShortAndLinesUnread) {
  CabrilloLog log;
  const std::string huge(1 << 20, 'x');
  ASSERT_EQ(
      ReadCabrillo("START-OF-LOG: 3.0\nCONTEST: ZELMAR TEST\nCALLSIGN: "
                   "UA1A\nSOAPBOX: " +
                       huge + "\nCATEGORY: " + huge + "\nQSO: " + huge + "\n",
                   &log),
      LogRefusal::kNone);
  EXPECT_EQ(log.category.size(), kMaxHeaderText);
  ASSERT_EQ(log.qsos.size(), 1u);
  EXPECT_FALSE(log.qsos[0].parsed);
  // An unparsed line keeps zero for its column sizes, so its call is the empty view.
  EXPECT_EQ(log.Call(log.qsos[0]), "");
}

// The pairs cover the first minute of the range, a leap day, the range's last year and a century
// year that is a leap year.
TEST(CabrilloReaderTest, FormatMinuteWritesWhatMinuteOfRead) {
  for (const auto& [date, time] : {std::pair{"1970-01-01", "0000"},
                                   {"2024-02-29", "2359"},
                                   {"2026-05-02", "1203"},
                                   {"2099-12-31", "0001"},
                                   {"2000-03-01", "1000"}}) {
    // Sixteen bytes hold the 15 characters of "YYYY-MM-DD HHMM" plus the terminating NUL.
    char text[16];
    // Every pair here is valid, so dereferencing the optional is allowed.
    FormatMinute(*MinuteOf(date, time), text);
    EXPECT_EQ(std::string(text), std::string(date) + " " + time);
  }
}

TEST(CabrilloReaderTest, MinuteOfTakesOnlyRealDatesAndTimes) {
  EXPECT_EQ(MinuteOf("1970-01-01", "0000"), 0);
  // One day of 1440 minutes plus one hour and one minute.
  EXPECT_EQ(MinuteOf("1970-01-02", "0101"), 1440 + 61);
  EXPECT_EQ(MinuteOf("2024-02-29", "2359").has_value(), true);
  // Each pair breaks one rule: a leap day in a common year, month 13, hour 24, minute 60, a year
  // before 1970, slashes, a colon in the time and a non-digit in the day.
  for (const auto& [date, time] : {std::pair{"2026-02-29", "1200"},
                                   {"2026-13-01", "1200"},
                                   {"2026-05-02", "2400"},
                                   {"2026-05-02", "1260"},
                                   {"1969-12-31", "2359"},
                                   {"2026/05/02", "1200"},
                                   {"2026-05-02", "12:0"},
                                   {"2026-05-0x", "1200"}}) {
    // The pair is streamed into the failure message so that a failing case can be told apart from
    // the others.
    EXPECT_FALSE(MinuteOf(date, time).has_value()) << date << " " << time;
  }
}

}  // namespace
}  // namespace zelmar
