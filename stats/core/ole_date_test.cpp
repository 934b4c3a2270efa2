/*
 * Checks ToCalendar through TimeText against known dates, and then DateField, HourChars, DayNumber
 * and IsCalendarDate on their own. The date cases cover rounding to the second, the 1900 leap-year
 * question, the two ends of the OLE range, and values with a bad status or a non-finite value.
 * DayNumberTest samples the whole range in steps of 997 days and checks that each sampled day
 * survives the trip to a calendar date and back. Each case expects either the text "dd.mm.yyyy
 * h:mm:ss" or an empty string, which stands for no date.
 */
#include "stats/core/ole_date.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "stats/core/time_text.h"

namespace stats {
namespace {

// The status is a plain integer, so a case can also carry a value that is none of COleDateTime's
// named states, such as the 7 below.
struct DateCase {
  double value;
  int32_t status;
  const char* time_text;  // "" for no date
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const DateCase& c, std::ostream* out) {
  *out << c.value << " status " << c.status;
}

class TimeTextTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(TimeTextTest, MatchesTheCalendar) {
  const DateCase& c = GetParam();
  EXPECT_EQ(TimeText(COleDateTime{c.value, c.status}), c.time_text);
}

const double kNan = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Day 60 is 28 February 1900 and day 61 is 1 March, so the calendar is proleptic Gregorian with no
// 29 February 1900. The two limits map to 1 January 100 and 31 December 9999. Half a day past
// either limit gives no date, and so does any status other than kValid.
INSTANTIATE_TEST_SUITE_P(
    Values, TimeTextTest,
    ::testing::Values(
        DateCase{0.0, 0, "30.12.1899 0:00:00"},
        DateCase{-1.25, 0, "29.12.1899 6:00:00"},
        DateCase{40638.379861111, 0, "05.04.2011 9:07:00"},
        DateCase{40638.797222222, 0, "05.04.2011 19:08:00"},
        // 23:59:59.6 rounds up into the next day.
        DateCase{40638.0 + 86399.6 / 86400.0, 0, "06.04.2011 0:00:00"},
        // 14:05:59.6 shows as 14:06:00.
        DateCase{40638.0 + (14 * 3600 + 5 * 60 + 59.6) / 86400.0, 0,
                 "05.04.2011 14:06:00"},
        DateCase{60.0, 0, "28.02.1900 0:00:00"},
        DateCase{61.0, 0, "01.03.1900 0:00:00"},
        DateCase{36585.5, 0, "29.02.2000 12:00:00"},
        DateCase{kMinOleDate, 0, "01.01.0100 0:00:00"},
        DateCase{kMaxOleDate, 0, "31.12.9999 0:00:00"},
        DateCase{kMaxOleDate + 0.5, 0, ""}, DateCase{kMinOleDate - 0.5, 0, ""},
        DateCase{40638.5, COleDateTime::kInvalid, ""},
        DateCase{40638.5, COleDateTime::kNull, ""}, DateCase{40638.5, 7, ""},
        DateCase{kNan, 0, ""}, DateCase{kInf, 0, ""}, DateCase{-kInf, 0, ""}));

// DateField reads the text by fixed positions. When the hour has one digit, HourChars returns that
// digit together with the following colon, as in "9:".
TEST(DateFieldTest, ReadsFixedPositions) {
  EXPECT_EQ(DateField("05.04.2011 9:07:30"), "2011-04-05 0907");
  EXPECT_EQ(DateField("05.04.2011 19:07:30"), "2011-04-05 1907");
  EXPECT_EQ(DateField(""), "");
  EXPECT_EQ(HourChars("05.04.2011 9:07:30"), "9:");
  EXPECT_EQ(HourChars("05.04.2011 19:07:30"), "19");
  EXPECT_EQ(HourChars(""), "");
}

TEST(DayNumberTest, RoundTripsThroughTheCalendar) {
  // The step of 997 days is chosen so that the loop starts on kMinOleDate and lands on
  // kMaxOleDate.
  for (long day = -657434; day <= 2958465; day += 997) {
    const auto t = ToCalendar(COleDateTime{static_cast<double>(day), 0});
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(DayNumber(t->year, t->month, t->day), day);
  }
}

// The cases for 1900 and 2000 exercise the century rule: a year divisible by 100 is a leap year
// only when it is also divisible by 400.
TEST(CalendarDateTest, KnowsTheLeapYearsAndTheMonthLengths) {
  struct Case {
    long year;
    int month, day;
    bool real;
  };
  const Case cases[] = {
      {2024, 2, 29, true},  {2023, 2, 29, false}, {1900, 2, 29, false},
      {2000, 2, 29, true},  {2026, 4, 30, true},  {2026, 4, 31, false},
      {2026, 12, 31, true}, {2026, 13, 1, false}, {2026, 0, 1, false},
      {2026, 1, 0, false},  {2026, 1, 32, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsCalendarDate(c.year, c.month, c.day), c.real)
        << c.year << "-" << c.month << "-" << c.day;
  }
}

}  // namespace
}  // namespace stats
