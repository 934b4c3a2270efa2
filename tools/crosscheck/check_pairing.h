// Pairing the entries of all logs: the call table, the entries the check
// works on, the exact pairs (same two calls, band and mode) nearest first,
// the clock error of each log, and the pairs where a call is one character
// off. log_checker.cpp judges the lines from what these find.

#ifndef TOOLS_CROSSCHECK_CHECK_PAIRING_H_
#define TOOLS_CROSSCHECK_CHECK_PAIRING_H_

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "stats/core/text.h"
#include "tools/rulebook/check_rules.h"
#include "tools/rulebook/keyed_hash.h"
#include "tools/rulebook/log_rules.h"

namespace zelmar {

// The call signs, each once, by id. Lookups take the text's hash (keyed,
// so that no log can craft calls that collide), which the callers work out
// on every core before interning one by one.
class CallTable {
 public:
  explicit CallTable(const HashKey& key = HashKey()) : key_(key) {}

  size_t Hash(std::string_view call) const {
    return static_cast<size_t>(KeyedHash(call, key_));
  }

  uint32_t Intern(std::string_view call) { return Intern(call, Hash(call)); }

  uint32_t Intern(std::string_view call, size_t hash) {
    if (2 * (texts_.size() + 1) > slots_.size()) Grow();
    size_t at = hash & (slots_.size() - 1);
    for (; slots_[at] != kNoIndex; at = (at + 1) & (slots_.size() - 1)) {
      const uint32_t id = slots_[at];
      if (hashes_[id] == hash && texts_[id] == call) return id;
    }
    const uint32_t id = static_cast<uint32_t>(texts_.size());
    texts_.emplace_back(call);
    hashes_.push_back(hash);
    slots_[at] = id;
    return id;
  }

  uint32_t Find(std::string_view call) const {
    if (slots_.empty()) return kNoIndex;
    const size_t hash = Hash(call);
    for (size_t at = hash & (slots_.size() - 1); slots_[at] != kNoIndex;
         at = (at + 1) & (slots_.size() - 1)) {
      const uint32_t id = slots_[at];
      if (hashes_[id] == hash && texts_[id] == call) return id;
    }
    return kNoIndex;
  }

  const std::string& Text(uint32_t id) const { return texts_[id]; }
  size_t size() const { return texts_.size(); }

 private:
  // Open addressing, at most half full, linear probing.
  void Grow() {
    slots_.assign(std::max<size_t>(64, slots_.size() * 2), kNoIndex);
    for (uint32_t id = 0; id < texts_.size(); ++id) {
      size_t at = hashes_[id] & (slots_.size() - 1);
      while (slots_[at] != kNoIndex) at = (at + 1) & (slots_.size() - 1);
      slots_[at] = id;
    }
  }

  HashKey key_;
  std::deque<std::string> texts_;
  std::vector<size_t> hashes_;
  std::vector<uint32_t> slots_;
};

// Each log's place among the logs by call sign: the order every tie in the
// pairing is broken by, so that no order of the files, nor their names,
// moves a point from one entrant to another.
using LogRanks = std::vector<uint32_t>;

// Returns the rank of each log by its call sign (calls are distinct).
LogRanks RankByCall(const std::vector<std::string_view>& calls);

// One readable QSO or X-QSO line on a contest band and mode.
struct Entry {
  uint32_t log, qso;
  uint32_t owner, worked;  // call ids: the log's and the one logged
  int32_t minute;          // corrected for the log's clock when pairing
  uint8_t band, mode;
  // The exchanges as KDA code indices, -1 for none: compared without a
  // trip to the other log's bytes.
  int16_t sent, received;
};

// Returns true when `a` and `b` differ by exactly one character: one
// substituted, inserted or deleted, or two neighbours swapped.
bool OneCharacterOff(std::string_view a, std::string_view b);

// Returns true when `a` and `b` differ by exactly two such edits.
bool TwoCharactersOff(std::string_view a, std::string_view b);

// Pairs entries logged between the same two stations that both sent a log,
// on the same band and mode. The entries are grouped once; each side of a
// group is one log, the lower ranked first, so correcting a log's clock
// keeps its order. `entries` and `ranks` must outlive it; `threads` as
// ParallelFor takes them.
class ExactPairing {
 public:
  ExactPairing(const std::vector<Entry>& entries,
               const std::vector<uint32_t>& log_of_call, const LogRanks& ranks,
               size_t threads);

  // Returns the partner of every entry, kNoIndex for none, for entries within
  // `window` minutes of each other's times as they stand.
  std::vector<uint32_t> PairWithin(int64_t window) const;

 private:
  struct Group {
    uint32_t start, first_side, second_side;  // in order_
  };
  const std::vector<Entry>& entries_;
  const LogRanks& ranks_;
  const size_t threads_;
  std::vector<uint32_t> order_;
  std::vector<Group> groups_;
};

// Each log's clock error in minutes from the pairs in `partner`, measured
// against the partners' clocks corrected by `corrected`; the entries of
// log l are [first_entry[l], first_entry[l + 1]). The error is the median
// of the differences: from limits.offset_min_qsos pairs on, or from
// limits.offset_min_agreeing on when every difference lies within
// limits.offset_agreement_minutes of it; else 0. `pair_counts` gets how
// many pairs each log had.
std::vector<int> ClockOffsets(const std::vector<Entry>& entries,
                              const std::vector<size_t>& first_entry,
                              const std::vector<uint32_t>& partner, size_t logs,
                              const std::vector<int>& corrected,
                              const CheckLimits& limits, size_t threads,
                              std::vector<int>* pair_counts);

// Pairs the entries left unpaired in `partner` where one side logged the
// other station's call one character off and the other side logged this
// station's call exactly: the evidence that the call was miscopied. Two
// lines whose calls are both off are no pair. Same band and mode, within
// `window`, one to one, nearest first. `log_calls` holds each log's call
// id.
void PairOneOff(const std::vector<Entry>& entries,
                const std::vector<uint32_t>& log_calls, const CallTable& calls,
                const LogRanks& ranks, int64_t window, const HashKey& key,
                std::vector<uint32_t>* partner);

// Pairs the entries still unpaired where one side logged the other
// station's call two characters off, on strong evidence only: the other
// side logged this station's call exactly, on the band and mode, within
// `window` minutes, and the exchanges agree both ways. Each line takes its
// nearest such candidate; two equally near pair nothing. Sets `two_off`
// for both entries of each pair.
void PairTwoOff(const std::vector<Entry>& entries,
                const std::vector<uint32_t>& log_calls, const CallTable& calls,
                const LogRanks& ranks, int64_t window,
                std::vector<uint32_t>* partner, std::vector<bool>* two_off);

}  // namespace zelmar

#endif  // TOOLS_CROSSCHECK_CHECK_PAIRING_H_
