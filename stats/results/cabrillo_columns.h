// The columns of a Cabrillo 2.0 QSO line as the plug-in writes it,
// "QSO: %5i %2s %s %s %-13s %-3s %-6s %-13s %-3s %s": one table for the
// writer (stats/results/cabrillo.cpp) and for the committee's reader, which
// finds each column at its place in a line that no value widened.

#ifndef STATS_RESULTS_CABRILLO_COLUMNS_H_
#define STATS_RESULTS_CABRILLO_COLUMNS_H_

#include <cstddef>

namespace stats {

// The columns, in order.
enum CabrilloColumn {
  kFrequencyColumn,
  kModeColumn,
  kDateColumn,
  kTimeColumn,
  kOwnCallColumn,
  kRstSentColumn,
  kExchangeSentColumn,
  kCallColumn,
  kRstReceivedColumn,
  kExchangeReceivedColumn,
  kCabrilloColumnCount
};

struct CabrilloColumnLayout {
  size_t width;        // the least the writer gives it; 0 for any
  bool right_aligned;  // padded on the left
};

inline constexpr CabrilloColumnLayout kCabrilloColumns[kCabrilloColumnCount] = {
    {5, true},    // frequency in kHz
    {2, true},    // mode
    {10, false},  // date, YYYY-MM-DD, or none
    {4, false},   // time, HHMM, or none
    {13, false},  // own call sign
    {3, false},   // RST sent
    {6, false},   // exchange sent
    {13, false},  // call sign worked
    {3, false},   // RST received
    {0, false},   // exchange received, to the end of the line
};

// Where column `column` starts after "QSO:" when no value is wider than
// its column: each follows one blank.
constexpr size_t CabrilloColumnStart(size_t column) {
  size_t start = 1;
  for (size_t i = 0; i < column; ++i) start += kCabrilloColumns[i].width + 1;
  return start;
}

}  // namespace stats

#endif  // STATS_RESULTS_CABRILLO_COLUMNS_H_
