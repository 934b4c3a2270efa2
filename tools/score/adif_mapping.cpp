// ADIF names bands by wavelength ("20M") and modes by family and submode;
// the host passes the band as the number of metres and the three contest
// modes by their plain names.

#include "tools/score/adif_mapping.h"

#include "stats/core/ole_date.h"
#include "stats/core/text.h"

namespace zelmar {
namespace {

// A row of the band table: the ADIF band name, upper case because BandLowerEdge upper-cases its
// input before comparing, and the lowest frequency of that band in Hz.
struct BandEdge {
  const char* band;
  uint32_t lower_hz;
};

// Searched from the top by exact name. A band that is not listed, such as "13CM", has no edge, and
// BandLowerEdge gives 0 for it.
constexpr BandEdge kBandEdges[] = {
    {"160M", 1800000}, {"80M", 3500000},     {"60M", 5060000},
    {"40M", 7000000},  {"30M", 10100000},    {"20M", 14000000},
    {"17M", 18068000}, {"15M", 21000000},    {"12M", 24890000},
    {"10M", 28000000}, {"6M", 50000000},     {"4M", 70000000},
    {"2M", 144000000}, {"1.25M", 222000000}, {"70CM", 420000000},
};

}  // namespace

std::optional<uint32_t> MegahertzToHertz(std::string_view text) {
  text = stats::TrimBlanks(text);
  const size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  std::string_view fraction = point == std::string_view::npos
                                  ? std::string_view()
                                  : text.substr(point + 1);
  // A text of "" or "." has no digits at all. ".5" passes because one of the two parts holds
  // digits.
  if (whole.empty() && fraction.empty()) return std::nullopt;
  if ((!whole.empty() && !stats::AllDigits(whole)) ||
      (!fraction.empty() && !stats::AllDigits(fraction))) {
    return std::nullopt;
  }
  // The sum is kept in 64 bits so that scaling by a million cannot overflow before the 32-bit
  // limit is tested.
  uint64_t hz = 0;
  for (char c : whole) {
    hz = hz * 10 + static_cast<uint64_t>(c - '0');
    // A whole part above 4294 MHz cannot fit once it is scaled to Hz, because 4295 × 10^6 exceeds
    // UINT32_MAX. Stopping here also ends a long run of digits before it can overflow; "10368000"
    // is refused at its fifth digit.
    if (hz > 4294) return std::nullopt;
  }
  // Exactly six fraction digits turn MHz into Hz, and missing digits count as zero: "7.0305"
  // becomes 7, then 0,3,0,5,0,0, giving 7030500. A seventh digit is never read, so "0.1234567"
  // gives 123456.
  for (int i = 0; i < 6; ++i) {
    const uint64_t digit = i < static_cast<int>(fraction.size())
                               ? static_cast<uint64_t>(fraction[i] - '0')
                               : 0;
    hz = hz * 10 + digit;
  }
  // The limit is reachable only with a whole part of 4294: "4294.967296" comes to 4294967296, one
  // more than fits.
  if (hz > UINT32_MAX) return std::nullopt;
  return static_cast<uint32_t>(hz);
}

std::string HostBand(std::string_view adif_band) {
  const std::string upper = stats::AsciiUpper(adif_band);
  // The size test keeps a bare "M" from becoming an empty band. The all-digit test leaves "70CM"
  // and "1.25M" alone, and those are returned as first written, with their original case.
  if (upper.size() > 1 && upper.back() == 'M' &&
      stats::AllDigits(std::string_view(upper).substr(0, upper.size() - 1))) {
    return upper.substr(0, upper.size() - 1);
  }
  return std::string(adif_band);
}

uint32_t BandLowerEdge(std::string_view adif_band) {
  const std::string upper = stats::AsciiUpper(adif_band);
  for (const BandEdge& edge : kBandEdges) {
    if (upper == edge.band) return edge.lower_hz;
  }
  return 0;
}

std::string HostMode(std::string_view mode, std::string_view submode) {
  const std::string m = stats::AsciiUpper(mode);
  const std::string s = stats::AsciiUpper(submode);
  if (m == "CW") return "CW";
  // USB and LSB count as SSB whether they arrive as the mode or as the submode. The comparison is
  // on upper-cased text, so "usb" matches too.
  if (m == "SSB" || m == "USB" || m == "LSB" || s == "USB" || s == "LSB") {
    return "SSB";
  }
  if (m == "RTTY") return "RTTY";
  // An unknown mode is returned with its original case, and the submode is used only when the mode
  // is empty. ("MFSK", "FT4") therefore gives "MFSK".
  return std::string(mode.empty() ? submode : mode);
}

COleDateTime QsoTime(std::string_view date, std::string_view time_on) {
  const COleDateTime invalid{0.0, COleDateTime::kInvalid};
  // QSO_DATE must be exactly eight digits (YYYYMMDD), and TIME_ON must be four or six digits.
  if (date.size() != 8 || !stats::AllDigits(date)) return invalid;
  if ((time_on.size() != 4 && time_on.size() != 6) ||
      !stats::AllDigits(time_on)) {
    return invalid;
  }
  const int year = stats::DigitsValue(date.substr(0, 4));
  const int month = stats::DigitsValue(date.substr(4, 2));
  const int day = stats::DigitsValue(date.substr(6, 2));
  const int hour = stats::DigitsValue(time_on.substr(0, 2));
  const int minute = stats::DigitsValue(time_on.substr(2, 2));
  const int second =
      time_on.size() == 6 ? stats::DigitsValue(time_on.substr(4, 2)) : 0;
  // These ranges are coarse: a day up to 31 passes here, and the calendar round trip below decides
  // the month's real length.
  if (year < 100 || month < 1 || month > 12 || day < 1 || day > 31 ||
      hour > 23 || minute > 59 || second > 59) {
    return invalid;
  }
  const long day_number = stats::DayNumber(year, month, day);
  // A day like 31 February moves into March: refuse it.
  const auto check = stats::ToCalendar(
      COleDateTime{static_cast<double>(day_number), COleDateTime::kValid});
  // The day number is turned back into a date. If that date differs from the one given, the day
  // did not exist; "20110230" fails here.
  if (!check || check->day != day || check->month != month) return invalid;
  // Before 30 December 1899 the day counts down from the epoch while the
  // time of day still counts up from midnight: -1.25 is 29 December, 06:00.
  const double fraction = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
  // From the epoch onward, the fraction of the day is simply added. 30 December 1899 at 06:00
  // gives 0.25, and 19:07 adds 68820/86400 ≈ 0.7965 to its day.
  const double value = day_number < 0
                           ? static_cast<double>(day_number) - fraction
                           : static_cast<double>(day_number) + fraction;
  return COleDateTime{value, COleDateTime::kValid};
}

bool IsQso(const AdifRecord& record) {
  // The first used field found settles the answer. A record holding only other fields, such as
  // application fields, is not a QSO.
  for (std::string_view field : kUsedFields) {
    if (record.Has(field)) return true;
  }
  return false;
}

std::string_view FieldWithControl(const AdifRecord& record) {
  for (std::string_view field : kUsedFields) {
    // An absent field reads as "" and so never matches. The field reported is the first one in
    // kUsedFields order, not in file order.
    if (stats::HasControl(record.Get(field))) return field;
  }
  return std::string_view();
}

stats::HostQso ToHostQso(const AdifRecord& r, const std::string& own_call) {
  stats::HostQso q;
  q.own_call = own_call;
  // The worked call is upper-cased, while own_call is stored exactly as the caller passes it.
  q.worked_call = stats::AsciiUpper(r.Get("CALL"));  // as a logger's field
  q.time = QsoTime(r.Get("QSO_DATE"), r.Get("TIME_ON"));
  const std::optional<uint32_t> hz = MegahertzToHertz(r.Get("FREQ"));
  // FREQ wins when it parses. An absent, empty or malformed FREQ falls back to the lower edge of
  // BAND, and if BAND is unknown as well the frequency is 0. FREQ "" with BAND "15M" gives
  // 21000000.
  q.frequency_hz = hz ? *hz : BandLowerEdge(r.Get("BAND"));
  q.mode = HostMode(r.Get("MODE"), r.Get("SUBMODE"));
  q.rst_sent = std::string(r.Get("RST_SENT"));
  q.rst_received = std::string(r.Get("RST_RCVD"));
  q.exchange_sent =
      std::string(r.Has("STX_STRING") ? r.Get("STX_STRING") : r.Get("STX"));
  q.exchange_received =
      std::string(r.Has("SRX_STRING") ? r.Get("SRX_STRING") : r.Get("SRX"));
  // The band comes from BAND alone, even when FREQ lies in another band.
  q.band = HostBand(r.Get("BAND"));
  return q;
}

}  // namespace zelmar
