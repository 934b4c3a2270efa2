// Reading a submitted Cabrillo log: version 2.0 as the plug-in writes it
// (CR LF, CATEGORY:, fixed columns, the received exchange as it was
// typed) and version 3.0 as other loggers write it (LF or CR LF, runs of
// blanks, CATEGORY-* tags, a transmitter column, X-QSO: lines).
//
// Every byte is hostile: a line of any length, any control character and
// any header text leave a result that the checker can use; nothing here
// judges the QSOs beyond what their columns say.

#ifndef TOOLS_RULEBOOK_CABRILLO_READER_H_
#define TOOLS_RULEBOOK_CABRILLO_READER_H_

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stats/results/cabrillo_columns.h"

namespace zelmar {

// One QSO: or X-QSO: line, kept small: a million of them must fit beside
// the logs' bytes, so its columns are split again when they are read
// (CabrilloLog::Columns).
struct CabrilloQso {
  uint32_t line = 0;    // in the file, from 1
  uint32_t start = 0;   // where the text after the tag begins in the bytes
  uint32_t length = 0;  // of that text, to the line end
  int32_t minute = 0;   // minutes since 1970-01-01 00:00 UTC, as logged
  uint32_t frequency_khz = 0;
  // The columns the check reads for every line, kept so that it need not
  // split the line again: from `start`, where and how long.
  uint16_t call_at = 0, call_size = 0;
  uint16_t sent_at = 0, sent_size = 0;
  uint16_t received_at = 0, received_size = 0;
  int8_t band = -1;     // index in kContestBands, -1 outside them
  int8_t mode = -1;     // index in stats::kContestModes, -1 other
  bool extra = false;   // an X-QSO: line: never counts, but is evidence
  bool parsed = false;  // the columns were read and the date is real
};

// The columns of a QSO line, all empty when it cannot be split.
using QsoColumns = std::array<std::string_view, stats::kCabrilloColumnCount>;

// Why a file cannot be taken as a log of this contest.
enum class LogRefusal {
  kNone,
  kNotCabrillo,       // no START-OF-LOG: line first
  kNotThisContest,    // CONTEST: names another contest
  kNoCallSign,        // CALLSIGN: is missing or empty
  kMostlyUnreadable,  // kMaxUnreadable QSO lines unread, more than were read
  kCallTooLong,       // CALLSIGN: longer than kMaxCallSign
};

// No call sign is longer; a longer CALLSIGN: is no call sign.
inline constexpr size_t kMaxCallSign = 32;

// Returns the reason in words, for the screen and results.csv.
const char* RefusalText(LogRefusal refusal);

struct CabrilloLog {
  std::shared_ptr<const std::string> bytes;  // what the texts view
  std::string version;                       // of START-OF-LOG:, as written
  bool plugin_layout = false;  // version 2.0: the plug-in's fixed columns
  std::string call;            // CALLSIGN:, trimmed and upper-cased
  std::string category;        // CATEGORY:, or the CATEGORY-* values in order
  std::string contest;         // CONTEST:, trimmed
  std::string claimed_text;    // CLAIMED-SCORE:, trimmed
  std::optional<int64_t> claimed;  // when that is a number
  std::vector<CabrilloQso> qsos;   // in file order
  // What was taken although a logger should not have written it so: a
  // missing CONTEST: line, a START-OF-LOG: without a version, characters
  // that code page 1251 lacks. Texts of ours, for the screen, the report,
  // results.csv and the check at submission.
  std::vector<std::string> warnings;

  // Returns the columns of `q`, one of this log's QSOs, split again.
  QsoColumns Columns(const CabrilloQso& q) const;

  // The call worked, the exchange sent and the one received, of `q`.
  std::string_view Call(const CabrilloQso& q) const {
    return Text(q, q.call_at, q.call_size);
  }
  std::string_view ExchangeSent(const CabrilloQso& q) const {
    return Text(q, q.sent_at, q.sent_size);
  }
  std::string_view ExchangeReceived(const CabrilloQso& q) const {
    return Text(q, q.received_at, q.received_size);
  }

 private:
  std::string_view Text(const CabrilloQso& q, uint16_t at,
                        uint16_t size) const {
    return std::string_view(*bytes).substr(q.start + at, size);
  }
};

// Reads `bytes` into `log`. Returns the refusal, kNone when the file is a
// log of this contest with a call sign. Header texts are kept as written
// (code page 1251), at most kMaxHeaderText bytes each.
LogRefusal ReadCabrillo(std::string bytes, CabrilloLog* log);

inline constexpr size_t kMaxHeaderText = 256;

// A file stops being read as a log once this many of its QSO lines could
// not be read and they outnumber those that could: no honest log comes
// near it, and each line kept costs memory.
inline constexpr size_t kMaxUnreadable = 10000;

// Returns the minutes since 1970-01-01 00:00 of "YYYY-MM-DD" and "HHMM",
// or nothing unless both are a real date and time from 1970 to 2099.
std::optional<int32_t> MinuteOf(std::string_view date, std::string_view time);

// Writes `minute` (as MinuteOf gives) as "YYYY-MM-DD HHMM" into `text`, the
// way a log that MinuteOf read has it.
void FormatMinute(int32_t minute, char (&text)[16]);

}  // namespace zelmar

#endif  // TOOLS_RULEBOOK_CABRILLO_READER_H_
