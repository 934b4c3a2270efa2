/*
 * Tests the tour rule of CheckCall. A call is refused only when the store holds a QSO with the
 * same call, band and mode, compared byte for byte, whose time falls in the current hour. A
 * parameterised fixture fills one store with QSOs on either side of hour and day boundaries and
 * with dates whose status is not zero. Each case checks the return value and, on acceptance, that
 * the buffer was never written. Three more tests pin the refusal message's bytes, its cut at the
 * buffer's room, and the null-buffer path.
 */
#include "stats/checks/call_check.h"

#include <gtest/gtest.h>

#include <cstring>

namespace stats {
namespace {

// The date is 40000 days plus `day`, plus `hour` as a fraction of a day. Day 0, hour 12.5 gives
// 40000.520833, which is 12:30. `status` is passed through, so dates with a non-zero status can be
// built.
COleDateTime At(int day, double hour, int32_t status = 0) {
  return COleDateTime{40000.0 + day + hour / 24.0, status};
}

// Sets only the texts the tour check and the store read. Records in SetUp differ in call or time,
// so each AppendIfNew stores a new one.
QsoView Stored(std::string_view call, const char* band, const char* mode,
               COleDateTime time) {
  QsoView r;
  r.call = call;
  r.band = band;
  r.mode = mode;
  r.exchange_sent = "A01";
  r.exchange_received = "A01";
  r.kda_key = "A01CW12";
  r.time = time;
  return r;
}

struct TourCase {
  const char* name;
  const char* call;
  const char* band;
  const char* mode;
  int current_hour;
  int expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const TourCase& c, std::ostream* out) { *out << c.name; }

class CallCheckTest : public ::testing::TestWithParam<TourCase> {
 protected:
  void SetUp() override {
    store_.AppendIfNew(Stored("UA1AAA", "20", "CW", At(0, 12.5)));
    store_.AppendIfNew(
        Stored("UA1AAB", "20", "CW", At(-3, 7.25)));  // older day
    // 23.99999 hours is 23:59:59.964. The cases expect hour 0 and not 23, so the hour is read
    // after the time is rounded to the second.
    store_.AppendIfNew(
        Stored("UA1AAC", "20", "CW", At(0, 23.99999)));             // 0:00:00
    store_.AppendIfNew(Stored("UA1AAD", "20", "CW", At(0, 5, 1)));  // invalid
    store_.AppendIfNew(Stored("UA1AAE", "20", "CW", At(0, 5, 2)));  // null
    // Worked in two earlier tours: the current tour's QSO is not the first.
    store_.AppendIfNew(Stored("UA1AAF", "20", "CW", At(0, 12 + 10 / 60.0)));
    // The second match for UA1AAF lies past the first, so the scan must restart after each match
    // rather than stop at the first hit.
    store_.AppendIfNew(Stored("UA1AAF", "20", "CW", At(0, 13 + 5 / 60.0)));
  }
  QsoStore store_;
};

TEST_P(CallCheckTest, AppliesTheTourRule) {
  const TourCase& c = GetParam();
  char message[128];
  // Prefilled with 'x', so an accepted call can be seen to leave the buffer unwritten.
  std::memset(message, 'x', sizeof message);
  EXPECT_EQ(CheckCall(store_, c.call, c.mode, c.band, c.current_hour, message),
            c.expected);
  if (c.expected == 1) {
    EXPECT_EQ(message[0], 'x');  // untouched
  }
}

// Only the hour of day is compared: UA1AAB, stored three days earlier at 7:15, is still refused at
// hour 7. An hour of -1 matches no stored time. Dates with status 1 or 2 never match, even in
// their own hour.
INSTANTIATE_TEST_SUITE_P(
    Cases, CallCheckTest,
    ::testing::Values(
        TourCase{"SameHour", "UA1AAA", "20", "CW", 12, 0},
        TourCase{"PreviousHour", "UA1AAA", "20", "CW", 11, 1},
        TourCase{"NextHour", "UA1AAA", "20", "CW", 13, 1},
        TourCase{"OtherBand", "UA1AAA", "40", "CW", 12, 1},
        TourCase{"OtherMode", "UA1AAA", "20", "SSB", 12, 1},
        TourCase{"OtherCase", "ua1aaa", "20", "CW", 12, 1},
        TourCase{"TrailingBlank", "UA1AAA ", "20", "CW", 12, 1},
        TourCase{"EarlierDaySameHour", "UA1AAB", "20", "CW", 7, 0},
        TourCase{"RoundsToMidnight", "UA1AAC", "20", "CW", 0, 0},
        TourCase{"RoundsAwayFrom23", "UA1AAC", "20", "CW", 23, 1},
        TourCase{"InvalidTime", "UA1AAD", "20", "CW", 5, 1},
        TourCase{"NullTime", "UA1AAE", "20", "CW", 5, 1},
        TourCase{"NoClock", "UA1AAA", "20", "CW", -1, 1},
        TourCase{"SecondEarlierTour", "UA1AAF", "20", "CW", 13, 0},
        TourCase{"FirstEarlierTour", "UA1AAF", "20", "CW", 12, 0},
        TourCase{"NeitherTour", "UA1AAF", "20", "CW", 14, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CallCheckMessageTest, HoldsTheCallAndTheFixedBytes) {
  QsoStore store;
  store.AppendIfNew(Stored("RA3ABC", "20", "CW", At(0, 12)));
  char message[128];
  std::memset(message, 'x', sizeof message);
  ASSERT_EQ(CheckCall(store, "RA3ABC", "CW", "20", 12, message), 0);
  const std::string expected =
      "QSO c RA3ABC"
      "\x20\xC2\x20\xCE\xC4\xCD\xCE\xCC\x20\xC8\x20\xD2\xCE\xCC\x20\xC6\xC5"
      "\x20\xD2\xD3\xD0\xC5\x20\xCF\xD0\xCE\xC2\xCE\xC4\xC8\xD2\xDC\x20\xCD"
      "\xC5\xCB\xDC\xC7\xDF\x20\x21\x21\x21";
  EXPECT_EQ(std::string(message), expected);
  // One byte past the terminator is still 'x', so only the text and its terminating zero are
  // written.
  EXPECT_EQ(message[expected.size() + 1], 'x');
}

TEST(CallCheckMessageTest, LongCallIsCutInsideTheRoom) {
  // "QSO c " is 6 bytes and the fixed text 43. With 77 K's the message is 126 bytes and with 78 it
  // is exactly 127, so both fit whole. A 1000-byte call is cut to the first 127 bytes, and
  // buffer[128] must stay 'x'.
  for (size_t length : {77u, 78u, 1000u}) {
    const std::string call(length, 'K');
    QsoStore store;
    store.AppendIfNew(Stored(call, "20", "CW", At(0, 12)));
    char buffer[128 + 16];
    std::memset(buffer, 'x', sizeof buffer);
    ASSERT_EQ(CheckCall(store, call, "CW", "20", 12, buffer), 0);
    const std::string message(buffer);
    EXPECT_LE(message.size(), 127u);
    EXPECT_EQ(buffer[128], 'x') << length;
    if (length == 77) {
      EXPECT_EQ(message, TourRepeatMessage(call));
    }
    EXPECT_EQ(message, TourRepeatMessage(call).substr(0, 127));
  }
}

// With a null buffer the verdict is still computed: 0 for the repeat, 1 for an empty store.
TEST(CallCheckMessageTest, NullBufferIsNotWritten) {
  QsoStore store;
  store.AppendIfNew(Stored("RA3ABC", "20", "CW", At(0, 12)));
  EXPECT_EQ(CheckCall(store, "RA3ABC", "CW", "20", 12, nullptr), 0);
  EXPECT_EQ(CheckCall(QsoStore(), "RA3ABC", "CW", "20", 12, nullptr), 1);
}

}  // namespace
}  // namespace stats
