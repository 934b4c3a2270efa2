/*
 * Implements the plain reference model the differential fuzzer runs beside the plug-in. AddData
 * validates a QSO, appends a report line on each rejection, remembers bands in first-seen order
 * and stores a record unless an identical one is already held; RemoveData and CheckCall search
 * those records. GetResult sorts the bands, builds the summary and score, rewrites the settings
 * file and, with the flag set, the Cabrillo log, while ResetStats clears records and bands. Files
 * live in a name-to-bytes map so the fuzzer can compare them with the plug-in's.
 */
#include "fuzz/reference_model.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>

namespace zelmar_fuzz {
namespace {

// The highest number each letter allows in a code; a count of 0 lets IsCode accept no code with
// that letter.
const int kLetterCounts[26] = {
    // A  B   C   D  E  F   G  H  I   J   K  L   M   N   O  P   Q   R  S  T
    6, 19, 14, 0, 0, 13, 7, 0, 13, 17, 9, 20, 13, 16, 8, 18, 18, 0, 0, 11,
    // U V  W  X  Y  Z
    0, 0, 0, 0, 0, 3};

// A code is an upper-case letter and two digits whose number lies between 1 and the letter's
// count: "A01" passes (A allows 6), "Z03" passes (3), "X01" fails (0) and "A00" fails.
bool IsCode(const std::string& text) {
  if (text.size() != 3 || text[0] < 'A' || text[0] > 'Z') return false;
  if (text[1] < '0' || text[1] > '9' || text[2] < '0' || text[2] > '9') {
    return false;
  }
  const int number = (text[1] - '0') * 10 + (text[2] - '0');
  return number >= 1 && number <= kLetterCounts[text[0] - 'A'];
}

// strchr also finds the terminating NUL, so the && c keeps '\0' from counting as a blank.
bool Blank(char c) { return std::strchr(" \t\n\v\f\r", c) != nullptr && c; }

// Trims blanks at both ends and upper-cases ASCII letters only: " a01 " becomes "A01", while "a 1"
// becomes "A 1", which IsCode rejects.
std::string Normalised(const std::string& exchange) {
  size_t begin = 0, end = exchange.size();
  while (begin < end && Blank(exchange[begin])) ++begin;
  while (end > begin && Blank(exchange[end - 1])) --end;
  std::string out = exchange.substr(begin, end - begin);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return out;
}

struct Civil {
  int year, month, day, hour, minute, second;
};

// Calendar fields by the Julian day number (Fliegel and Van Flandern),
// another road than the library's.
bool ToCivil(const ModelDate& date, Civil* out) {
  const double v = date.value;
  // A non-zero status, NaN, an infinity or a value outside these bounds yields no calendar fields
  // at all.
  if (date.status != 0 || !std::isfinite(v) || v < -657434.0 || v > 2958465.0) {
    return false;
  }
  // The day is cut toward zero and the fraction taken as an absolute value, so -1.25 is day -1 at
  // 06:00:00.
  long long day = static_cast<long long>(v);  // toward zero
  const double fraction = std::fabs(v - static_cast<double>(day));
  long long seconds =
      static_cast<long long>(std::floor(fraction * 86400 + 0.5));
  // Rounding to the nearest second can reach a whole day: 46000.999999 gives 86400 seconds, which
  // becomes 00:00:00 of the next day.
  if (seconds >= 86400) {
    seconds -= 86400;
    day += 1;
  }
  // Adding 2415019 moves the day number onto Julian day numbers before the conversion below.
  long long l = day + 2415019 + 68569;
  const long long n = 4 * l / 146097;
  l = l - (146097 * n + 3) / 4;
  const long long i = 4000 * (l + 1) / 1461001;
  l = l - 1461 * i / 4 + 31;
  const long long j = 80 * l / 2447;
  out->day = static_cast<int>(l - 2447 * j / 80);
  l = j / 11;
  out->month = static_cast<int>(j + 2 - 12 * l);
  out->year = static_cast<int>(100 * (n - 49) + i + l);
  out->hour = static_cast<int>(seconds / 3600);
  out->minute = static_cast<int>(seconds / 60 % 60);
  out->second = static_cast<int>(seconds % 60);
  return true;
}

// Writes day.month.year and an hour of one or two digits, e.g. "dd.mm.yyyy 9:05:07" (18
// characters) or "dd.mm.yyyy 14:05:07" (19); a date ToCivil refuses gives "".
std::string TimeText(const ModelDate& date) {
  Civil c;
  if (!ToCivil(date, &c)) return "";
  char text[64];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d %d:%02d:%02d", c.day,
                c.month, c.year, c.hour, c.minute, c.second);
  return text;
}

// Turns TimeText's form into year-month-day and HHMM: "dd.mm.yyyy 14:05:07" gives "yyyy-mm-dd
// 1405"; when s[12] is ':' the hour has one digit, so "dd.mm.yyyy 9:05:07" gives "yyyy-mm-dd
// 0905"; under 18 characters gives "".
std::string DateField(const std::string& s) {
  if (s.size() < 18) return "";
  std::string f = s.substr(6, 4) + "-" + s.substr(3, 2) + "-" + s.substr(0, 2);
  f += s[10];
  if (s[12] == ':') return f + "0" + s[11] + s.substr(13, 2);
  return f + s.substr(11, 2) + s.substr(14, 2);
}

// Puts '\r' before each '\n', so "a\n" is kept as "a\r\n", the bytes a Windows text-mode write
// produces.
std::string TextMode(const std::string& text) {
  std::string bytes;
  for (char c : text) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  return bytes;
}

std::string ReportName(const std::string& call) {
  std::string name = call;
  for (char& c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127 || std::strchr("/\\:*?\"<>|", c) != nullptr) {
      c = '_';
    }
  }
  return name + "-ubn.txt";
}

// Only slashes are replaced before blanks are trimmed: " ua3a " gives "ua3a", and an empty or
// all-blank call gives "LUMKA".
std::string FileStem(const std::string& call) {
  std::string stem = call;
  for (char& c : stem) {
    if (c == '/' || c == '\\') c = '_';
  }
  size_t begin = 0, end = stem.size();
  while (begin < end && Blank(stem[begin])) ++begin;
  while (end > begin && Blank(stem[end - 1])) --end;
  stem = stem.substr(begin, end - begin);
  return stem.empty() ? "LUMKA" : stem;
}

// Uses ==, so 0.0 and -0.0 are the same date and a NaN date equals nothing, itself included;
// records with NaN times are therefore never taken as duplicates.
bool SameDate(const ModelDate& a, const ModelDate& b) {
  return a.status == b.status && a.value == b.value;
}

// The text appended after the call in CheckCall's message.
const char kRefusal[] =
    " \xC2 \xCE\xC4\xCD\xCE\xCC \xC8 \xD2\xCE\xCC \xC6\xC5 \xD2\xD3\xD0\xC5"
    " \xCF\xD0\xCE\xC2\xCE\xC4\xC8\xD2\xDC \xCD\xC5\xCB\xDC\xC7\xDF !!!";

}  // namespace

int ReferenceModel::AddData(const ModelQso& q) {
  const std::string report = ReportName(q.own_call);
  files_[report];  // opened on every call
  const std::string time_text = TimeText(q.time);
  // "QSO: " and the kHz, then each piece after two blanks, built before any check so every
  // rejection can quote it.
  std::string line = "QSO: " + std::to_string(q.frequency_hz / 1000);
  const std::string date_field = DateField(time_text);
  for (const std::string* piece :
       {&q.mode, &date_field, &q.own_call, &q.rst_sent, &q.exchange_sent,
        &q.call, &q.rst_received, &q.exchange_received}) {
    line += "  " + *piece;
  }
  // The mode must match exactly, so "cw" and "FM" are rejected here and their band is not
  // remembered.
  if (q.mode != "CW" && q.mode != "SSB" && q.mode != "RTTY") {
    files_[report] += TextMode(line + " No Test mode \n");
    return 0;
  }
  if (q.exchange_received.empty() || q.exchange_sent.empty()) {
    files_[report] += TextMode(line + "No RX number\n");
    return 0;
  }
  // The band is remembered even when the code check below fails, so GetResult can print a row with
  // no QSOs for it.
  bool known = false;
  for (const std::string& b : bands_) known = known || b == q.band;
  if (!known) bands_.push_back(q.band);
  const std::string code = Normalised(q.exchange_received);
  if (!IsCode(code)) {
    files_[report] +=
        TextMode(line + "  " + code + " KDA Code  is not acceptable \n");
    return 0;
  }
  // The key joins the code, the mode and the first two characters of the hour: "A01" in CW at
  // 14:05 gives "A01CW14", at 9:05 "A01CW9:", and a time ToCivil refuses leaves "A01CW".
  Record r{
      q.call,
      q.text10,
      q.text17,
      q.band,
      q.mode,
      q.rst_received,
      q.rst_sent,
      q.exchange_received,
      q.exchange_sent,
      code + q.mode +
          (time_text.size() >= 18 ? time_text.substr(11, 2) : std::string()),
      static_cast<int32_t>(q.frequency_hz / 1000),
      q.time};
  // A record equal in every field, times compared by SameDate, is not stored again, yet AddData
  // still returns 1.
  for (const Record& s : records_) {
    if (s.call == r.call && s.text10 == r.text10 && s.text17 == r.text17 &&
        s.band == r.band && s.mode == r.mode &&
        s.rst_received == r.rst_received && s.rst_sent == r.rst_sent &&
        s.exchange_received == r.exchange_received &&
        s.exchange_sent == r.exchange_sent && s.key == r.key &&
        s.khz == r.khz && SameDate(s.time, r.time)) {
      return 1;
    }
  }
  records_.push_back(r);
  return 1;
}

// Checks the exchanges without writing a report line, then removes the first record with the same
// call, mode and band whatever its time or exchanges; 1 is returned even when nothing matched.
int ReferenceModel::RemoveData(const ModelQso& q) {
  if (q.exchange_received.empty() || q.exchange_sent.empty()) return 0;
  if (!IsCode(Normalised(q.exchange_received))) return 0;
  for (size_t i = 0; i < records_.size(); ++i) {
    if (records_[i].call == q.call && records_[i].mode == q.mode &&
        records_[i].band == q.band) {
      records_.erase(records_.begin() + static_cast<long>(i));
      break;
    }
  }
  return 1;
}

int ReferenceModel::CheckCall(const std::string& call, const std::string& mode,
                              const std::string& band, const ModelDate& now,
                              std::string* message) {
  Civil clock;
  // An invalid clock gives hour -1, which no record's hour equals, so no record can match.
  const int hour = ToCivil(now, &clock) ? clock.hour : -1;
  for (const Record& r : records_) {
    Civil t;
    if (r.call == call && r.band == band && r.mode == mode &&
        ToCivil(r.time, &t) && t.hour == hour) {
      *message = ("QSO c " + call + kRefusal).substr(0, 127);
      return 0;
    }
  }
  return 1;
}

std::string ReferenceModel::GetResult(int* score) {
  std::string text = "\tZELMAR TEST \r\n\tQSOs\tPoints\tKDA\r\n";
  // Zero-padding to 20 characters makes digit strings compare by value, and swapping when a < b
  // sorts them descending: "20", "160", "40" become "160", "40", "20".
  for (size_t i = 0; i + 1 < bands_.size(); ++i) {
    for (size_t j = i + 1; j < bands_.size(); ++j) {
      std::string a = bands_[i], b = bands_[j];
      if (a.size() < 20) a.insert(0, 20 - a.size(), '0');
      if (b.size() < 20) b.insert(0, 20 - b.size(), '0');
      if (a < b) std::swap(bands_[i], bands_[j]);
    }
  }
  long long points = 0, kda = 0;
  char line[256];
  for (const std::string& band : bands_) {
    int qsos = 0, cw = 0, ssb = 0, rtty = 0;
    std::vector<std::string> keys;
    for (const Record& r : records_) {
      // Records with an empty call are left out of the band rows but still counted in Total, which
      // uses records_.size().
      if (r.band != band || r.call.empty()) continue;
      ++qsos;
      cw += r.mode == "CW";
      ssb += r.mode == "SSB";
      rtty += r.mode == "RTTY";
      // An empty key starts as seen, so it never adds to the distinct-key count.
      bool seen = r.key.empty();
      for (const std::string& k : keys) seen = seen || k == r.key;
      if (!seen) keys.push_back(r.key);
    }
    // SSB scores 1, CW 2 and RTTY 3: two CW QSOs and one SSB QSO give 5 points.
    const int row_points = ssb + 2 * cw + 3 * rtty;
    std::snprintf(line, sizeof line, "\t %i\t %i\t %i\r\n", qsos, row_points,
                  static_cast<int>(keys.size()));
    text += band + line;
    points += row_points;
    kda += static_cast<long long>(keys.size());
  }
  std::snprintf(line, sizeof line, "Total\t %i\t %i\t %i\r\n",
                static_cast<int>(records_.size()), static_cast<int>(points),
                static_cast<int>(kda));
  text += line;
  // The score is held at the largest 32-bit number rather than wrapping.
  const long long product = points * kda;
  last_score_ = product > std::numeric_limits<int32_t>::max()
                    ? std::numeric_limits<int32_t>::max()
                    : static_cast<int>(product);
  *score = last_score_;
  // The settings file is replaced on every call with the claimed score, whether or not a Cabrillo
  // log follows.
  files_["Plugins/LUMKA.ini"] =
      "[Settings]\r\nClaimed=" + std::to_string(last_score_) + "\r\n";
  std::snprintf(line, sizeof line, "\r\nScore: %i*%i = %i\r\n",
                static_cast<int>(points), static_cast<int>(kda), last_score_);
  text += line;
  text += "Scored by the ZELMAR TEST plug-in";
  if (flag_ != 0) {
    // Trailing blanks are cut for OPERATORS only; CALLSIGN keeps the station call as given.
    std::string operators = station_call_;
    while (!operators.empty() && operators.back() == ' ') operators.pop_back();
    std::string log = "START-OF-LOG: 2.0\r\nCALLSIGN: " + station_call_ +
                      "\r\nCATEGORY: SOSB MIX-LP\r\nCLAIMED-SCORE: " +
                      std::to_string(last_score_) +
                      "\r\nCLUB: \r\nCONTEST: ZELMAR TEST\r\nCREATED-BY: MixW "
                      "\r\nNAME: \r\nADDRESS: \r\nOPERATORS: " +
                      operators.substr(0, 9999) +
                      "\r\nEMAIL: \r\nSOAPBOX: \r\n";
    log += files_["cabrillo.ini"];  // created empty when missing
    for (const Record& r : records_) {
      Civil t;
      // A time ToCivil refuses leaves the date and time column empty.
      char when[32] = "";
      if (ToCivil(r.time, &t)) {
        std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d%02d", t.year,
                      t.month, t.day, t.hour, t.minute);
      }
      // RTTY is written as RY and SSB as PH.
      const char* mode = r.mode == "CW"     ? "CW"
                         : r.mode == "RTTY" ? "RY"
                         : r.mode == "SSB"  ? "PH"
                                            : "??";
      // Sized to the variable fields plus 128 bytes, which leaves room for the fixed text, the
      // numbers and the column padding.
      std::vector<char> qso(r.call.size() + r.exchange_received.size() +
                            r.exchange_sent.size() + r.rst_sent.size() +
                            r.rst_received.size() + station_call_.size() + 128);
      std::snprintf(qso.data(), qso.size(),
                    "QSO: %5i %2s %s %-13s %-3s %-6s %-13s %-3s %s\r\n", r.khz,
                    mode, when, station_call_.c_str(), r.rst_sent.c_str(),
                    r.exchange_sent.c_str(), r.call.c_str(),
                    r.rst_received.c_str(), r.exchange_received.c_str());
      log += qso.data();
    }
    // The file is named by FileStem, and with the flag set the returned score is -1 instead of the
    // claimed one.
    files_[FileStem(station_call_) + ".cbr"] = log + "END-OF-LOG:\r\n";
    *score = -1;
  }
  return text;
}

// Each call writes a fresh report header for the new call and an empty tmp.tmp; station_call_
// changes only when the flag is set, so a reset with flag 0 keeps the previous one.
void ReferenceModel::ResetStats(const std::string& call, int flag) {
  started_ = true;
  records_.clear();
  bands_.clear();
  flag_ = flag;
  files_[ReportName(call)] = TextMode("Zelmar Test UBN file " + call + "\n\n");
  files_["tmp.tmp"] = "";
  if (flag != 0) station_call_ = call;  // the dialog is cancelled
}

}  // namespace zelmar_fuzz
