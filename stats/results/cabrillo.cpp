// The log is written piece by piece and replaces the old one only once it
// has been written whole: a full disk or a crash midway leaves the previous log
// as it was.

#include "stats/results/cabrillo.h"

#include <iterator>
#include <vector>

#include "stats/core/ole_date.h"
#include "stats/core/qso_rules.h"
#include "stats/core/text.h"
#include "stats/results/cabrillo_columns.h"

namespace stats {
namespace {

// The header rows between the first line and the insert file, as data.
enum class RowValue { kField, kClaimedScore, kFixed };

struct HeaderRow {
  const char* tag;
  RowValue value;
  std::string LogHeader::*field;
};

const HeaderRow kHeaderRows[] = {
    {"CALLSIGN: ", RowValue::kField, &LogHeader::call_sign},
    {"CATEGORY: ", RowValue::kField, &LogHeader::category},
    {"CLAIMED-SCORE: ", RowValue::kClaimedScore, nullptr},
    {"CLUB: ", RowValue::kField, &LogHeader::club},
    {"CONTEST: ZELMAR TEST", RowValue::kFixed, nullptr},
    {"CREATED-BY: MixW ", RowValue::kFixed, nullptr},
    {"NAME: ", RowValue::kField, &LogHeader::name},
    {"ADDRESS: ", RowValue::kField, &LogHeader::address},
    {"OPERATORS: ", RowValue::kField, &LogHeader::operators},
    {"EMAIL: ", RowValue::kField, &LogHeader::email},
    {"SOAPBOX: ", RowValue::kField, &LogHeader::soap_box},
};

std::string TimeField(const std::optional<CalendarTime>& time,
                      const char* pattern) {
  return time ? FormatCalendar(*time, pattern) : std::string();
}

std::string ReadInsertFile(Env& env) {
  std::string bytes;
  if (!env.ReadFile(kCabrilloInsertFile, &bytes).ok()) {
    // Leave an empty file for the user to fill; never truncate one.
    env.AppendFile(kCabrilloInsertFile, {});
  }
  return bytes;
}

}  // namespace

void AddCabrilloLine(LineList& lines, std::string_view own_call,
                     const QsoView& qso) {
  const std::string frequency = std::to_string(qso.frequency_khz);
  const std::optional<CalendarTime> time = ToCalendar(qso.time);
  const std::string date = TimeField(time, "%Y-%m-%d");
  const std::string hour_minute = TimeField(time, "%H%M");
  const std::string_view values[] = {frequency,
                                     CabrilloModeOf(qso.mode),
                                     date,
                                     hour_minute,
                                     own_call,
                                     qso.rst_sent,
                                     qso.exchange_sent,
                                     qso.call,
                                     qso.rst_received,
                                     qso.exchange_received};
  static_assert(std::size(values) == kCabrilloColumnCount, "one per column");
  std::string line = "QSO:";
  line.reserve(96);
  for (size_t i = 0; i < std::size(values); ++i) {
    // A QSO without a date leaves one empty field for date and time.
    if (i == kTimeColumn && !time) continue;
    line.push_back(' ');
    const CabrilloColumnLayout& column = kCabrilloColumns[i];
    // The date and time go as they are: only a year of four digits fills
    // the date's width, and a padded short year would move the time.
    const bool timed = i == kDateColumn || i == kTimeColumn;
    const size_t width = timed ? 0 : column.width;
    AppendPadded(line, values[i], width, column.right_aligned);
  }
  line.append("\r\n");
  lines.Append(line);
}

std::string WriteCabrilloLog(Env& env, const LogHeader& header,
                             const LineList& lines, int32_t claimed_score) {
  const std::string file_name = header.file_stem + ".cbr";
  std::string head = "START-OF-LOG: 2.0\r\n";
  for (const HeaderRow& row : kHeaderRows) {
    head.append(row.tag);
    if (row.value == RowValue::kField) head.append(header.*row.field);
    if (row.value == RowValue::kClaimedScore) {
      head.append(std::to_string(claimed_score));
    }
    head.append("\r\n");
  }
  const std::string insert = ReadInsertFile(env);
  const bool written = env.ReplaceFile(file_name, {head, insert, lines.joined(),
                                                   "END-OF-LOG:\r\n"})
                           .ok();
  return (written ? "File produced: " : "File not produced: ") + file_name;
}

std::string ExportCabrilloLog(Env& env, const LogHeader& header,
                              const QsoStore& store, int32_t claimed_score,
                              LineList& lines) {
  lines.Clear();
  for (size_t i = 0, n = store.size(); i < n; ++i) {
    AddCabrilloLine(lines, header.call_sign, store.View(i));
  }
  return WriteCabrilloLog(env, header, lines, claimed_score);
}

}  // namespace stats
