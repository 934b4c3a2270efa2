// Calendar fields of the host's date-time record.
//
// This is the one place where a COleDateTime becomes a calendar date and a
// time of day; the problem report, the tour rule and the Cabrillo log all go
// through it so that they agree on rounding and on what counts as no date.

#ifndef STATS_CORE_OLE_DATE_H_
#define STATS_CORE_OLE_DATE_H_

#include <optional>
#include <string>
#include <string_view>

#include "stats/stats.h"

namespace stats {

struct CalendarTime {
  int year;    // 100 to 9999
  int month;   // 1 to 12
  int day;     // 1 to 31
  int hour;    // 0 to 23
  int minute;  // 0 to 59
  int second;  // 0 to 59
};

// The first and the last day number a COleDateTime can represent
// (1 January 100 and 31 December 9999).
constexpr double kMinOleDate = -657434.0;
constexpr double kMaxOleDate = 2958465.0;

// Returns the calendar fields of `time`, taken to the nearest whole second
// (a time that rounds up to 24:00:00 is 0:00:00 of the next calendar day).
// The day is the value's integer part taken toward zero and the time of day
// its distance from that day, so -1.25 is 29 December 1899 at 06:00.
// Returns nothing when the status is not valid, or the value is not finite
// or lies outside kMinOleDate to kMaxOleDate.
std::optional<CalendarTime> ToCalendar(const COleDateTime& time);

// Returns true when `day` is a day of `month` (1 to 12) in `year`, by the
// proleptic Gregorian calendar.
bool IsCalendarDate(long year, int month, int day);

// The calendar arithmetic: days counted from 1 March of year 0 of the
// proleptic Gregorian calendar (1970-01-01 is day 719468), to and from a
// civil date.
long DaysFromCivil(long year, int month, int day);
void CivilFromDays(long days, int* year, int* month, int* day);

// Returns the OLE day number of a date in the proleptic Gregorian calendar.
long DayNumber(int year, int month, int day);

// Returns `pattern` with each field code replaced by its value: %Y the year
// (four digits), %m the month, %d the day, %H the hour, %M the minute and %S
// the second (two digits each), %k the hour without a leading zero, %% a
// percent sign. Every other character stands as it is. All the date texts of
// the plug-in and its tools are made here.
std::string FormatCalendar(const CalendarTime& time, std::string_view pattern);

}  // namespace stats

#endif  // STATS_CORE_OLE_DATE_H_
