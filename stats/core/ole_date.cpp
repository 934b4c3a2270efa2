// Conversion of OLE day numbers to the proleptic Gregorian calendar, after
// the well-known days-from-civil arithmetic on 400-year eras.

#include "stats/core/ole_date.h"

#include <cmath>
#include <cstdio>

namespace stats {
namespace {

// Days from 1 March of year 0 to 30 December 1899, the OLE day 0.
constexpr long kOleEpochFromEra0 = 693899;  // DayFromCivil(1899, 12, 30)

}  // namespace

long DaysFromCivil(long y, int m, int d) {
  // Moves January and February to the end of the previous year, so that the leap day is the last
  // day of its year.
  y -= m <= 2;
  // Rounds toward minus infinity for negative years, so that yoe stays in 0 to 399.
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  // Counts the day of the year from 1 March. For January, m + 9 is 10 and (1530 + 2) / 5 is 306.
  const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For example, 1 March 2000 gives era 5, yoe 0 and doy 0, so the result is 5 × 146097 = 730485.
  return era * 146097 + doe;
}

void CivilFromDays(long z, int* year, int* month, int* day) {
  // Floor division keeps doe within 0 to 146096 for negative day counts.
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  // Removes the leap days before dividing by 365, so the last day of an era (doe 146096) still
  // gives yoe 399 and not 400.
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Gives the month counted from March (0) to February (11). The year is raised again for January
  // and February.
  const long mp = (5 * doy + 2) / 153;
  *day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  *month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  *year = static_cast<int>(yoe + era * 400 + (*month <= 2));
}

long DayNumber(int year, int month, int day) {
  // Day 0 is 30 December 1899, which is day 693899 (719468 - 25569) on the scale that starts at 1
  // March of year 0.
  return DaysFromCivil(year, month, day) - kOleEpochFromEra0;
}

std::optional<CalendarTime> ToCalendar(const COleDateTime& time) {
  const double value = time.m_dt;
  // Rejects any status other than kValid, any non-finite value, and values outside the range.
  if (time.m_status != COleDateTime::kValid || !std::isfinite(value) ||
      value < kMinOleDate || value > kMaxOleDate) {
    return std::nullopt;
  }
  // The day is taken toward zero and the time is the absolute distance from that day, so -1.25
  // gives day -1 and 0.25 of a day.
  long day = static_cast<long>(std::trunc(value));
  const double fraction = std::fabs(value - static_cast<double>(day));
  // Rounds to the nearest second. For example, 86399.6 seconds becomes 86400, which the next step
  // carries into the following day.
  long seconds = static_cast<long>(std::floor(fraction * 86400.0 + 0.5));
  if (seconds >= 86400) {
    seconds -= 86400;
    // The next calendar day: for negative day numbers the calendar runs
    // backwards from the epoch, so day -1 (29.12.1899) is followed by day 0.
    day += 1;
  }
  CalendarTime out;
  CivilFromDays(day + kOleEpochFromEra0, &out.year, &out.month, &out.day);
  out.hour = static_cast<int>(seconds / 3600);
  out.minute = static_cast<int>(seconds / 60 % 60);
  out.second = static_cast<int>(seconds % 60);
  return out;
}

std::string FormatCalendar(const CalendarTime& time, std::string_view pattern) {
  std::string text;
  text.reserve(pattern.size() + 8);
  auto append = [&text](int value, int digits) {
    char field[16];
    std::snprintf(field, sizeof field, "%0*d", digits, value);
    text.append(field);
  };
  for (size_t i = 0; i < pattern.size(); ++i) {
    // A lone '%' at the end of the pattern is copied as it is.
    if (pattern[i] != '%' || i + 1 == pattern.size()) {
      text.push_back(pattern[i]);
      continue;
    }
    switch (pattern[++i]) {
      case 'Y':
        append(time.year, 4);
        break;
      case 'm':
        append(time.month, 2);
        break;
      case 'd':
        append(time.day, 2);
        break;
      case 'H':
        append(time.hour, 2);
        break;
      case 'k':
        // A width of 1 pads nothing, so hour 9 gives "9" and hour 19 gives "19".
        append(time.hour, 1);
        break;
      case 'M':
        append(time.minute, 2);
        break;
      case 'S':
        append(time.second, 2);
        break;
      // Any unknown code, including "%%", yields the character after the '%'.
      default:
        text.push_back(pattern[i]);
        break;
    }
  }
  return text;
}

bool IsCalendarDate(long year, int month, int day) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30,
                                  31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1) return false;
  // Years divisible by 100 are leap years only when divisible by 400, so 1900 is not and 2000 is.
  // The extra day is added only in February.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[month - 1] + (month == 2 && leap);
}

}  // namespace stats
