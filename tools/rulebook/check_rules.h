// The committee's tables: the six contest bands by frequency, the words of
// the QSO statuses and the limits of the cross-check. The checker, its
// outputs and its tests all read them from here.

#ifndef TOOLS_RULEBOOK_CHECK_RULES_H_
#define TOOLS_RULEBOOK_CHECK_RULES_H_

#include <cstdint>

#include "tools/rulebook/keyed_hash.h"

namespace zelmar {

// The one value of every index the check keeps (a log, a QSO line, an
// entry, a call, a detail, a file's log) that means none.
inline constexpr uint32_t kNoIndex = UINT32_MAX;

struct ContestBand {
  const char* name;            // as the results show it
  uint32_t low_khz, high_khz;  // both ends belong to the band
};

inline constexpr ContestBand kContestBands[] = {
    {"160m", 1800, 2000},  {"80m", 3500, 4000},   {"40m", 7000, 7300},
    {"20m", 14000, 14350}, {"15m", 21000, 21450}, {"10m", 28000, 29700},
};
inline constexpr int kContestBandCount = 6;

// Returns the index in kContestBands of the band holding `khz`, or -1.
inline int BandOfFrequency(uint32_t khz) {
  for (int i = 0; i < kContestBandCount; ++i) {
    if (khz >= kContestBands[i].low_khz && khz <= kContestBands[i].high_khz) {
      return i;
    }
  }
  return -1;
}

// A QSO's standing after the check, in the order the rules judge it.
enum class QsoStatus : uint8_t {
  kInvalid,         // the contest rejects the line
  kDupe,            // a tour repeat in the same log
  kOk,              // held by the other log, exchange right
  kBustedExchange,  // the exchange received is not the one sent
  kBustedCall,      // a call one character off holds the QSO
  kNil,             // not in the other station's log
  kUnchecked,       // no log from that station, but two or more name it
  kUnique,          // no log from that station, and only this one names it
};
inline constexpr int kQsoStatusCount = 8;

// The status words of the outputs, by QsoStatus.
inline constexpr const char* kStatusWords[kQsoStatusCount] = {
    "invalid",     "dupe", "ok",        "busted-exchange",
    "busted-call", "nil",  "unchecked", "unique"};

inline const char* StatusWord(QsoStatus status) {
  return kStatusWords[static_cast<int>(status)];
}

// Returns true for the statuses whose QSOs count in the score.
inline bool Counts(QsoStatus status) {
  return status == QsoStatus::kOk || status == QsoStatus::kUnchecked;
}

struct CheckLimits {
  int window_minutes = 5;          // how far apart two entries may hold
  int offset_search_minutes = 30;  // where pairs are sought for the clocks
  int offset_min_qsos = 10;        // from this many pairs, their median
  // From fewer, down to this many, a clock error is taken only when every
  // difference lies within `offset_agreement_minutes` of their median.
  int offset_min_agreeing = 3;
  int offset_agreement_minutes = 1;
  // A call miscopied in two characters is found only this near in time
  // (an entry is often logged a minute late on either side).
  int two_off_minutes = 2;
  // Calls that sent no log: how many logs must agree on what one sent
  // before a different copy counts as busted.
  int exchange_agreement = 3;
  // The key of the tables of calls and tours; a run draws one at random.
  HashKey hash_key;
};

}  // namespace zelmar

#endif  // TOOLS_RULEBOOK_CHECK_RULES_H_
