/*
 * Builds repeatable test logs: SyntheticQsos draws QSOs from a seeded 64-bit Mersenne Twister, so
 * the same count and seed give the same log, and SyntheticAdif writes those QSOs as ADIF text with
 * one record per QSO. The ADIF carries the same call, time, band, frequency, mode, reports and
 * exchanges as the host QSOs. A log fed straight to the plug-in and the same log read back from
 * ADIF therefore describe the same contacts.
 */
#include "bench/synthetic_log.h"

#include <cstdio>
#include <random>

#include "stats/core/kda_codes.h"
#include "stats/core/ole_date.h"

namespace zelmar {
namespace {

// A host band name with the lowest frequency used for it; QSO frequencies are drawn from the 60
// kHz above it.
struct Band {
  const char* name;  // as the host names it
  unsigned lower_hz;
};

constexpr Band kBands[] = {{"160", 1810000}, {"80", 3500000},
                           {"40", 7000000},  {"20", 14000000},
                           {"15", 21000000}, {"10", 28000000}};
constexpr const char* kModes[] = {"CW", "SSB", "RTTY"};
constexpr const char* kPrefixes[] = {"UA1", "UA3", "RA3", "RW6", "UA9",
                                     "R7",  "UA0", "RK4", "UA6", "RZ3"};

std::string Field(const char* name, const std::string& value) {
  return "<" + std::string(name) + ":" + std::to_string(value.size()) + ">" +
         value;
}

}  // namespace

std::vector<stats::HostQso> SyntheticQsos(size_t count, uint64_t seed) {
  std::mt19937_64 random(seed);
  // Draws a value below n by modulo; n is never zero here, since qsos.size() is at least 1
  // whenever a repeat is drawn.
  auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
  const double start = static_cast<double>(stats::DayNumber(2026, 5, 2));
  std::vector<stats::HostQso> qsos;
  qsos.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    // About one QSO in a hundred copies an earlier one whole, so exact duplicates reach the store
    // and the ADIF reader; the i > 0 test keeps the first QSO from copying an empty list.
    if (i > 0 && pick(100) == 0) {  // an exact repeat of an earlier QSO
      qsos.push_back(qsos[pick(qsos.size())]);
      continue;
    }
    stats::HostQso q;
    q.own_call = "UA3ZZZ";
    q.worked_call = kPrefixes[pick(10)];
    // Adds a suffix of two or three letters, e.g. "UA3" plus "KQ" gives "UA3KQ".
    for (size_t k = 0, n = 2 + pick(2); k < n; ++k) {
      q.worked_call.push_back(static_cast<char>('A' + pick(26)));
    }
    // Spread over 48 hours, whole seconds.
    const double second = static_cast<double>(i * 48 * 3600 / count);
    // With count 1000, QSO 500 sits at 500 * 172800 / 1000 = 86400 s, one whole day after the
    // start; the integer division makes every offset a whole second.
    q.time = COleDateTime{start + second / 86400.0, COleDateTime::kValid};
    const Band& band = kBands[pick(6)];
    q.band = band.name;
    // Whole-kHz steps: band "20" gives 14000000 to 14059000 Hz.
    q.frequency_hz = band.lower_hz + static_cast<unsigned>(pick(60)) * 1000;
    q.mode = kModes[pick(3)];
    q.rst_sent = q.mode == "SSB" ? "59" : "599";
    q.rst_received = q.rst_sent;
    q.exchange_sent = "B05";
    // About one exchange in a hundred is an X with a number from 10 to 99 instead of a code from
    // KdaCodeAt.
    q.exchange_received = pick(100) == 0
                              ? "X" + std::to_string(10 + pick(90))
                              : stats::KdaCodeAt(static_cast<int>(pick(205)));
    qsos.push_back(std::move(q));
  }
  return qsos;
}

std::string SyntheticAdif(const std::vector<stats::HostQso>& qsos) {
  std::string adif = "synthetic log\r\n<EOH>\r\n";
  for (const stats::HostQso& q : qsos) {
    const auto t = stats::ToCalendar(q.time);
    char date[16], time[16], freq[32];
    // The date is written as eight digits, year first, and the time as HHMMSS, e.g. 140507 for
    // 14:05:07.
    std::snprintf(date, sizeof date, "%04d%02d%02d", t->year, t->month, t->day);
    std::snprintf(time, sizeof time, "%02d%02d%02d", t->hour, t->minute,
                  t->second);
    // FREQ is in MHz with six decimals: 14025000 Hz gives 14.025000.
    std::snprintf(freq, sizeof freq, "%u.%06u", q.frequency_hz / 1000000,
                  q.frequency_hz % 1000000);
    // The band gains the metre suffix, "20" becoming "20M", and the QSO's own call goes in
    // STATION_CALLSIGN.
    adif += Field("CALL", q.worked_call) + Field("QSO_DATE", date) +
            Field("TIME_ON", time) + Field("BAND", q.band + "M") +
            Field("FREQ", freq) + Field("MODE", q.mode) +
            Field("RST_SENT", q.rst_sent) + Field("RST_RCVD", q.rst_received) +
            Field("STX_STRING", q.exchange_sent) +
            Field("SRX_STRING", q.exchange_received) +
            Field("STATION_CALLSIGN", q.own_call) + "<EOR>\r\n";
  }
  return adif;
}

}  // namespace zelmar
