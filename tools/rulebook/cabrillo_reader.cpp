// A QSO line is read as blank-separated columns: ten, or eleven with a
// transmitter column. When that fails, the plug-in's own fixed layout is
// tried, which keeps an empty RST or a received exchange with an inner
// blank readable. The header is read by tag; unknown tags are ignored.

#include "tools/rulebook/cabrillo_reader.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "stats/core/ole_date.h"
#include "stats/core/qso_rules.h"
#include "stats/core/text.h"
#include "tools/common/shown_text.h"
#include "tools/rulebook/check_rules.h"

namespace zelmar {
namespace {

// QSO lines longer than this are junk; no honest line comes near it.
constexpr size_t kMaxQsoLine = 1024;

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Splits `text` at runs of blanks into at most `room` + 1 columns; returns
// how many it found (room + 1 means too many).
size_t SplitColumns(std::string_view text, std::string_view* columns,
                    size_t room) {
  size_t count = 0;
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && IsSpace(text[at])) ++at;
    if (at == text.size()) break;
    const size_t start = at;
    while (at < text.size() && !IsSpace(text[at])) ++at;
    if (count == room) return room + 1;
    columns[count++] = text.substr(start, at - start);
  }
  return count;
}

// Reads the plug-in's own layout, each column at its place when no value
// is wider than its column.
bool SplitFixed(std::string_view text, std::string_view* columns) {
  static constexpr auto kStarts = [] {
    std::array<size_t, stats::kCabrilloColumnCount> starts{};
    for (size_t i = 0; i < starts.size(); ++i) {
      starts[i] = stats::CabrilloColumnStart(i);
    }
    return starts;
  }();
  constexpr size_t kLast = stats::kCabrilloColumnCount - 1;
  if (text.size() < kStarts[kLast]) return false;
  for (size_t i = 0; i <= kLast; ++i) {
    const size_t start = kStarts[i];
    const size_t width = stats::kCabrilloColumns[i].width;
    // Each column follows a blank.
    if (!IsSpace(text[start - 1])) return false;
    columns[i] = Trim(width ? text.substr(start, width) : text.substr(start));
  }
  // Frequency, mode, date and time cannot be empty.
  for (size_t i = 0; i < 4; ++i) {
    if (columns[i].empty()) return false;
  }
  return true;
}

// 1970-01-01 in the days of stats::DaysFromCivil.
constexpr long kUnixEpochDay = 719468;

// Splits the text after a QSO tag; returns false when it has no layout
// this reader knows. A version 2.0 log is read in the plug-in's fixed
// columns first: an empty RST or an exchange with a blank inside would
// shift blank-separated columns and still leave ten of them.
bool SplitQsoLine(std::string_view rest, bool fixed_first,
                  QsoColumns* columns) {
  *columns = QsoColumns();
  if (rest.size() > kMaxQsoLine) return false;
  std::array<std::string_view, stats::kCabrilloColumnCount + 1> c;
  if (fixed_first && SplitFixed(rest, c.data())) {
    std::copy_n(c.begin(), stats::kCabrilloColumnCount, columns->begin());
    return true;
  }
  const size_t n = SplitColumns(rest, c.data(), c.size());
  if (n == stats::kCabrilloColumnCount ||
      n == stats::kCabrilloColumnCount + 1 ||
      (!fixed_first && SplitFixed(rest, c.data()))) {
    std::copy_n(c.begin(), stats::kCabrilloColumnCount, columns->begin());
    return true;
  }
  return false;
}

void ReadQsoLine(size_t start, std::string_view rest, bool fixed_first,
                 CabrilloQso* q) {
  q->start = static_cast<uint32_t>(start);
  q->length = static_cast<uint32_t>(rest.size());
  QsoColumns c;
  if (!SplitQsoLine(rest, fixed_first, &c)) return;
  const auto keep = [&](std::string_view column, uint16_t* at, uint16_t* size) {
    *at =
        static_cast<uint16_t>(column.empty() ? 0 : column.data() - rest.data());
    *size = static_cast<uint16_t>(column.size());
  };
  keep(c[stats::kCallColumn], &q->call_at, &q->call_size);
  keep(c[stats::kExchangeSentColumn], &q->sent_at, &q->sent_size);
  keep(c[stats::kExchangeReceivedColumn], &q->received_at, &q->received_size);
  const std::optional<int32_t> minute =
      MinuteOf(c[stats::kDateColumn], c[stats::kTimeColumn]);
  if (!minute || !stats::AllDigits(c[stats::kFrequencyColumn]) ||
      c[stats::kFrequencyColumn].size() > 9 || c[stats::kCallColumn].empty()) {
    return;
  }
  q->parsed = true;
  q->minute = *minute;
  q->frequency_khz =
      static_cast<uint32_t>(stats::DigitsValue(c[stats::kFrequencyColumn]));
  q->band = static_cast<int8_t>(BandOfFrequency(q->frequency_khz));
  q->mode = static_cast<int8_t>(stats::ContestModeIndexOfCabrillo(
      stats::AsciiUpper(c[stats::kModeColumn])));
}

// Splits "TAG: value" into the upper-cased tag and the trimmed value.
bool SplitTag(std::string_view line, std::string* tag,
              std::string_view* value) {
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon > 40) return false;
  *tag = stats::AsciiUpper(Trim(line.substr(0, colon)));
  *value = Trim(line.substr(colon + 1));
  return true;
}

std::string HeaderText(std::string_view value) {
  return std::string(value.substr(0, kMaxHeaderText));
}

}  // namespace

void FormatMinute(int32_t minute, char (&text)[16]) {
  // A log's QSOs fall on a few days: the date of the last one is kept.
  thread_local int32_t last_day = -1;
  thread_local char date[11];
  const int32_t days = minute / 1440;
  if (days != last_day) {
    int year, month, day;
    stats::CivilFromDays(days + kUnixEpochDay, &year, &month, &day);
    const int digits[] = {year / 1000 % 10, year / 100 % 10, year / 10 % 10,
                          year % 10,        month / 10,      month % 10,
                          day / 10,         day % 10};
    const int at[] = {0, 1, 2, 3, 5, 6, 8, 9};
    for (int i = 0; i < 8; ++i)
      date[at[i]] = static_cast<char>('0' + digits[i]);
    date[4] = date[7] = '-';
    last_day = days;
  }
  std::memcpy(text, date, 10);
  const int hour = minute % 1440 / 60, minutes = minute % 60;
  text[10] = ' ';
  text[11] = static_cast<char>('0' + hour / 10);
  text[12] = static_cast<char>('0' + hour % 10);
  text[13] = static_cast<char>('0' + minutes / 10);
  text[14] = static_cast<char>('0' + minutes % 10);
  text[15] = '\0';
}

const char* RefusalText(LogRefusal refusal) {
  switch (refusal) {
    case LogRefusal::kNone:
      return "";
    case LogRefusal::kNotCabrillo:
      return "not a Cabrillo log (no START-OF-LOG: line)";
    case LogRefusal::kNotThisContest:
      return "not a log of the ZELMAR TEST (CONTEST:)";
    case LogRefusal::kMostlyUnreadable:
      return "not a log: most of its QSO lines cannot be read";
    case LogRefusal::kNoCallSign:
      return "no call sign (CALLSIGN:)";
    case LogRefusal::kCallTooLong:
      static_assert(kMaxCallSign == 32, "the words name the limit");
      return "the call sign is longer than 32 characters (CALLSIGN:)";
  }
  return "";
}

std::optional<int32_t> MinuteOf(std::string_view date, std::string_view time) {
  if (date.size() != 10 || date[4] != '-' || date[7] != '-' ||
      !stats::AllDigits(date.substr(0, 4)) ||
      !stats::AllDigits(date.substr(5, 2)) ||
      !stats::AllDigits(date.substr(8, 2)) || time.size() != 4 ||
      !stats::AllDigits(time)) {
    return std::nullopt;
  }
  const int year = stats::DigitsValue(date.substr(0, 4)),
            month = stats::DigitsValue(date.substr(5, 2)),
            day = stats::DigitsValue(date.substr(8, 2));
  const int hour = stats::DigitsValue(time.substr(0, 2)),
            minute = stats::DigitsValue(time.substr(2));
  if (year < 1970 || year > 2099 || !stats::IsCalendarDate(year, month, day) ||
      hour > 23 || minute > 59) {
    return std::nullopt;
  }
  return static_cast<int32_t>(
      (stats::DaysFromCivil(year, month, day) - kUnixEpochDay) * 1440 +
      hour * 60 + minute);
}

QsoColumns CabrilloLog::Columns(const CabrilloQso& q) const {
  QsoColumns columns;
  SplitQsoLine(std::string_view(*bytes).substr(q.start, q.length),
               plugin_layout, &columns);
  return columns;
}

namespace {

// Takes the next line off `rest`, less its CR LF or LF; in a text with no
// LF at all, lines end at CR (as old Macintosh loggers wrote them). The
// search for the end is memchr's either way: a log is scanned once.
std::string_view NextLine(std::string_view& rest, char end_of_line) {
  const size_t end = rest.find(end_of_line);
  std::string_view line = rest.substr(0, end);
  rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// Text with a UTF-16 byte-order mark, as code page 1251; a character the
// code page lacks becomes '?', and the log is warned of it. Any other text
// is kept as it is, less a UTF-8 byte-order mark.
std::string AsCodePage(std::string bytes, std::vector<std::string>* warnings) {
  const bool little = bytes.rfind("\xFF\xFE", 0) == 0;
  const bool big = bytes.rfind("\xFE\xFF", 0) == 0;
  if (!little && !big) {
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
    return bytes;
  }
  std::string text;
  text.reserve(bytes.size() / 2);
  size_t lacking = 0;
  for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
    const unsigned char first = bytes[i], second = bytes[i + 1];
    const unsigned unit = little ? first | second << 8 : first << 8 | second;
    const int byte = Cp1251ByteOf(unit);
    lacking += byte < 0;
    text.push_back(static_cast<char>(byte < 0 ? '?' : byte));
  }
  if (lacking != 0) {
    warnings->push_back("UTF-16 text: " + std::to_string(lacking) +
                        " characters that code page 1251 lacks read as ?");
  }
  return text;
}

// Returns true when `name` names this contest however it is spelled:
// "ZELMAR TEST", "Zelmar-Test", "ZELMAR TEST 2026".
bool NamesThisContest(std::string_view name) {
  std::string letters;
  for (char c : name) {
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
        (c >= 'a' && c <= 'z')) {
      letters.push_back(stats::AsciiUpper(c));
    }
  }
  constexpr std::string_view kName = "ZELMARTEST";
  const std::string_view year =
      std::string_view(letters).substr(std::min(letters.size(), kName.size()));
  return letters.compare(0, kName.size(), kName) == 0 &&
         (year.empty() || stats::AllDigits(year));
}

// Reads one header line's tag and value into `log`. Returns false at the
// end of the log.
bool ReadHeaderTag(const std::string& tag, std::string_view value,
                   CabrilloLog* log, bool* contest_seen) {
  if (tag == "CALLSIGN") {
    log->call = stats::AsciiUpper(value.substr(0, kMaxCallSign + 1));
  } else if (tag == "CONTEST") {
    *contest_seen = true;
    log->contest = HeaderText(value);
  } else if (tag == "CATEGORY") {
    log->category = HeaderText(value);
  } else if (tag.compare(0, 9, "CATEGORY-") == 0 && !value.empty()) {
    if (log->category.size() < kMaxHeaderText) {
      if (!log->category.empty()) log->category += ' ';
      log->category += HeaderText(value);
    }
  } else if (tag == "CLAIMED-SCORE") {
    log->claimed_text = HeaderText(value);
    if (stats::AllDigits(value) && value.size() <= 15) {
      log->claimed = 0;
      for (char c : value) *log->claimed = *log->claimed * 10 + (c - '0');
    }
  } else if (tag == "END-OF-LOG") {
    return false;
  }
  return true;
}

// The refusal or the warnings that the header as a whole calls for.
LogRefusal JudgeHeader(bool contest_seen, CabrilloLog* log) {
  if (contest_seen && !NamesThisContest(log->contest)) {
    return LogRefusal::kNotThisContest;
  }
  if (log->call.empty()) return LogRefusal::kNoCallSign;
  if (log->call.size() > kMaxCallSign) return LogRefusal::kCallTooLong;
  if (!contest_seen) {
    log->warnings.push_back(
        "no CONTEST: line; taken as a log of the ZELMAR TEST");
  }
  return LogRefusal::kNone;
}

}  // namespace

LogRefusal ReadCabrillo(std::string bytes, CabrilloLog* log) {
  *log = CabrilloLog();
  log->bytes = std::make_shared<const std::string>(
      AsCodePage(std::move(bytes), &log->warnings));
  const std::string_view whole = *log->bytes;
  std::string_view rest = whole;
  const char end_of_line =
      whole.find('\n') == std::string_view::npos ? '\r' : '\n';
  bool started = false, contest_seen = false;
  size_t readable = 0, unreadable = 0;
  std::string tag;
  std::string_view value;
  for (uint32_t number = 1; !rest.empty(); ++number) {
    const std::string_view line = NextLine(rest, end_of_line);
    if (!started) {
      if (Trim(line).empty()) continue;
      if (!SplitTag(line, &tag, &value) || tag != "START-OF-LOG") {
        return LogRefusal::kNotCabrillo;
      }
      started = true;
      log->version = HeaderText(value);
      log->plugin_layout = log->version.rfind("2.", 0) == 0;
      if (log->version.empty()) {
        log->warnings.push_back(
            "START-OF-LOG: names no version; read as version 3.0");
      }
      continue;
    }
    if (!SplitTag(line, &tag, &value)) continue;
    if (tag != "QSO" && tag != "X-QSO") {
      if (!ReadHeaderTag(tag, value, log, &contest_seen)) break;
      continue;
    }
    CabrilloQso q;
    q.line = number;
    q.extra = tag == "X-QSO";
    const size_t columns = line.find(':') + 1;
    ReadQsoLine(line.data() - whole.data() + columns, line.substr(columns),
                log->plugin_layout, &q);
    log->qsos.push_back(q);
    (q.parsed ? readable : unreadable) += 1;
    if (unreadable >= kMaxUnreadable && unreadable > readable) {
      log->qsos.clear();
      log->qsos.shrink_to_fit();
      return LogRefusal::kMostlyUnreadable;
    }
  }
  if (!started) return LogRefusal::kNotCabrillo;
  return JudgeHeader(contest_seen, log);
}

}  // namespace zelmar
