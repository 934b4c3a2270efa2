// Pairing is sorting: the exact pairs come from one grouping of the
// entries by their two calls, band and mode; the one-off pairs from the
// few entries left over, searched log by log in time order. Groups that
// hostile logs could make huge are searched only a few neighbours deep.

#include "tools/crosscheck/check_pairing.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>

#include "tools/common/parallel.h"

namespace zelmar {
namespace {

// How many neighbours in time one entry is paired against at most.
constexpr size_t kNearest = 8;

// Calls longer than this are nobody's: no one-off search for them.
constexpr size_t kMaxCallForSearch = 32;

// A candidate pair, ordered by its distance in time, then by where its two
// lines stand in the logs ranked by call: never by the order of the input.
struct Pair {
  int64_t distance;
  uint64_t first, second;  // the lines' places, the lower first
  uint32_t a, b;           // entry indices
  bool operator<(const Pair& o) const {
    if (distance != o.distance) return distance < o.distance;
    if (first != o.first) return first < o.first;
    return second < o.second;
  }
};

int64_t Distance(int64_t a, int64_t b) { return a > b ? a - b : b - a; }

// Where entry `e` stands: its log's rank by call, then its line.
uint64_t PlaceOf(const std::vector<Entry>& entries, const LogRanks& ranks,
                 uint32_t e) {
  return uint64_t{ranks[entries[e].log]} << 32 | entries[e].qso;
}

Pair MakePair(const std::vector<Entry>& entries, const LogRanks& ranks,
              uint32_t a, uint32_t b) {
  const uint64_t place_a = PlaceOf(entries, ranks, a),
                 place_b = PlaceOf(entries, ranks, b);
  return {Distance(entries[a].minute, entries[b].minute),
          std::min(place_a, place_b), std::max(place_a, place_b), a, b};
}

// Adds the pairs of entry `a` (at `time`) with the up to kNearest entries of
// `side` (sorted by time) nearest it within `window`.
void NearestInSide(const std::vector<Entry>& entries, const LogRanks& ranks,
                   const std::vector<uint32_t>& side, uint32_t a,
                   int64_t window, std::vector<Pair>* pairs) {
  const int64_t time = entries[a].minute;
  const auto by_time = [&](uint32_t e, int64_t t) {
    return entries[e].minute < t;
  };
  size_t right =
      std::lower_bound(side.begin(), side.end(), time, by_time) - side.begin();
  size_t left = right;  // candidates are [left, right) grown outward
  for (size_t taken = 0; taken < kNearest; ++taken) {
    const bool can_left =
        left > 0 && time - entries[side[left - 1]].minute <= window;
    const bool can_right =
        right < side.size() && entries[side[right]].minute - time <= window;
    if (!can_left && !can_right) break;
    const bool take_left =
        can_left && (!can_right || time - entries[side[left - 1]].minute <=
                                       entries[side[right]].minute - time);
    const uint32_t b = take_left ? side[--left] : side[right++];
    pairs->push_back(MakePair(entries, ranks, a, b));
  }
}

// Pairs one to one, nearest first: takes `pairs` in order of distance and
// keeps each whose two entries are still free (a pair found twice is kept
// once).
void TakeNearestFirst(std::vector<Pair>& pairs,
                      std::vector<uint32_t>* partner) {
  std::sort(pairs.begin(), pairs.end());
  for (const Pair& p : pairs) {
    if ((*partner)[p.a] == kNoIndex && (*partner)[p.b] == kNoIndex) {
      (*partner)[p.a] = p.b;
      (*partner)[p.b] = p.a;
    }
  }
}

}  // namespace

ExactPairing::ExactPairing(const std::vector<Entry>& entries,
                           const std::vector<uint32_t>& log_of_call,
                           const LogRanks& ranks, size_t threads)
    : entries_(entries), ranks_(ranks), threads_(threads) {
  struct Keyed {
    uint64_t logs;     // the lower log rank, then the higher
    uint32_t channel;  // band, mode, then the side: 0 the lower's log
    int32_t minute;
    uint32_t entry;
    bool operator<(const Keyed& o) const {
      if (logs != o.logs) return logs < o.logs;
      if (channel != o.channel) return channel < o.channel;
      if (minute != o.minute) return minute < o.minute;
      return entry < o.entry;
    }
  };
  // Sorted in two steps: into one bucket per lower log (a counting sort),
  // then each bucket on its own, on every core; the buckets are small, so
  // this is several times faster than one sort of them all.
  const auto pairable = [&](const Entry& e) {
    return e.worked != e.owner && log_of_call[e.worked] != kNoIndex;
  };
  // The ranks of an entry's own log and of the log of the call it worked.
  const auto ranks_of = [&](const Entry& e) {
    return std::make_pair(ranks[e.log], ranks[log_of_call[e.worked]]);
  };
  std::vector<uint32_t> bucket_start(ranks.size() + 1, 0);
  for (const Entry& e : entries) {
    if (!pairable(e)) continue;
    const auto [own, worked] = ranks_of(e);
    ++bucket_start[std::min(own, worked) + 1];
  }
  for (size_t i = 1; i < bucket_start.size(); ++i) {
    bucket_start[i] += bucket_start[i - 1];
  }
  std::vector<Keyed> keyed(bucket_start.back());
  std::vector<uint32_t> filled(bucket_start.begin(), bucket_start.end() - 1);
  for (uint32_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    if (!pairable(e)) continue;
    const auto [own, worked] = ranks_of(e);
    const uint32_t low = std::min(own, worked), high = std::max(own, worked);
    keyed[filled[low]++] = {
        uint64_t{low} << 32 | high,
        uint32_t{e.band} << 16 | uint32_t{e.mode} << 8 | (own == low ? 0u : 1u),
        e.minute, i};
  }
  ParallelFor(
      bucket_start.size() - 1,
      [&](size_t b) {
        std::sort(keyed.begin() + bucket_start[b],
                  keyed.begin() + bucket_start[b + 1]);
      },
      threads);
  // Each group as the entries of its first side, then of its second.
  for (size_t begin = 0; begin < keyed.size();) {
    size_t end = begin, middle = begin;
    while (end < keyed.size() && keyed[end].logs == keyed[begin].logs &&
           keyed[end].channel >> 8 == keyed[begin].channel >> 8) {
      if ((keyed[end].channel & 1) == 0) middle = end + 1;
      ++end;
    }
    if (middle != begin && middle != end) {
      groups_.push_back({static_cast<uint32_t>(order_.size()),
                         static_cast<uint32_t>(middle - begin),
                         static_cast<uint32_t>(end - middle)});
      for (size_t i = begin; i < end; ++i) order_.push_back(keyed[i].entry);
    }
    begin = end;
  }
}

std::vector<uint32_t> ExactPairing::PairWithin(int64_t window) const {
  std::vector<uint32_t> partner(entries_.size(), kNoIndex);
  // The groups share no entry: slices of them are paired on every core.
  constexpr size_t kSlices = 64;
  ParallelFor(
      kSlices,
      [&](size_t slice) {
        std::vector<uint32_t> side_b;
        std::vector<Pair> pairs;
        const size_t end = groups_.size() * (slice + 1) / kSlices;
        for (size_t n = groups_.size() * slice / kSlices; n < end; ++n) {
          const Group& g = groups_[n];
          const uint32_t* first = order_.data() + g.start;
          if (g.first_side == 1 && g.second_side == 1) {  // by far the most
            const uint32_t a = first[0], b = first[1];
            if (Distance(entries_[a].minute, entries_[b].minute) <= window) {
              partner[a] = b;
              partner[b] = a;
            }
            continue;
          }
          side_b.assign(first + g.first_side,
                        first + g.first_side + g.second_side);
          pairs.clear();
          for (uint32_t i = 0; i < g.first_side; ++i) {
            NearestInSide(entries_, ranks_, side_b, first[i], window, &pairs);
          }
          TakeNearestFirst(pairs, &partner);
        }
      },
      threads_);
  return partner;
}

namespace {

// Returns the median (the lower of the middle two) of `values`, which it
// reorders.
int64_t Median(std::vector<int64_t>& values) {
  const size_t middle = (values.size() - 1) / 2;
  std::nth_element(values.begin(), values.begin() + middle, values.end());
  return values[middle];
}

}  // namespace

// The clock error `differences` show: their median, when there are enough
// of them, or fewer that agree; else 0.
int ClockErrorOf(std::vector<int64_t>& differences, const CheckLimits& limits) {
  const size_t count = differences.size();
  if (count < static_cast<size_t>(limits.offset_min_agreeing)) return 0;
  const int64_t median = Median(differences);
  if (count >= static_cast<size_t>(limits.offset_min_qsos)) {
    return static_cast<int>(median);
  }
  // A small log: its few QSOs must tell one story.
  for (const int64_t d : differences) {
    if (std::abs(d - median) > limits.offset_agreement_minutes) return 0;
  }
  return static_cast<int>(median);
}

std::vector<int> ClockOffsets(const std::vector<Entry>& entries,
                              const std::vector<size_t>& first_entry,
                              const std::vector<uint32_t>& partner, size_t logs,
                              const std::vector<int>& corrected,
                              const CheckLimits& limits, size_t threads,
                              std::vector<int>* pair_counts) {
  // The entries of log l are [first_entry[l], first_entry[l + 1]).
  std::vector<int> offsets(logs, 0);
  pair_counts->assign(logs, 0);
  ParallelFor(
      logs,
      [&](size_t log) {
        std::vector<int64_t> differences;
        for (size_t i = first_entry[log]; i < first_entry[log + 1]; ++i) {
          if (partner[i] == kNoIndex) continue;
          const Entry& other = entries[partner[i]];
          differences.push_back(entries[i].minute -
                                (other.minute - corrected[other.log]));
        }
        (*pair_counts)[log] = static_cast<int>(differences.size());
        offsets[log] = ClockErrorOf(differences, limits);
      },
      threads);
  return offsets;
}

namespace {

// The logs whose calls are one character off a given call, or equal to it.
class NearCalls {
 public:
  NearCalls(const CallTable& calls, const std::vector<uint32_t>& log_calls,
            const HashKey& key)
      : calls_(calls),
        substituted_(0, KeyedHasher{key}),
        shortened_(0, KeyedHasher{key}) {
    for (uint32_t log = 0; log < log_calls.size(); ++log) {
      const std::string& call = calls.Text(log_calls[log]);
      if (call.size() > kMaxCallForSearch) continue;
      for (size_t i = 0; i < call.size(); ++i) {
        std::string variant = call;
        variant[i] = '\x01';
        substituted_[variant].push_back(log);
        shortened_[call.substr(0, i) + call.substr(i + 1)].push_back(log);
      }
    }
    log_of_call_.assign(calls.size(), kNoIndex);
    for (uint32_t log = 0; log < log_calls.size(); ++log) {
      log_of_call_[log_calls[log]] = log;
    }
  }

  // Returns the logs near call `id`, computed once per call.
  const std::vector<uint32_t>& Of(uint32_t id) {
    auto found = cache_.find(id);
    if (found != cache_.end()) return found->second;
    std::vector<uint32_t>& near = cache_[id];
    const std::string& call = calls_.Text(id);
    if (call.size() > kMaxCallForSearch) return near;
    const auto add_call = [&](const std::string& text) {
      const uint32_t other = calls_.Find(text);
      if (other != kNoIndex && other < log_of_call_.size() &&
          log_of_call_[other] != kNoIndex) {
        near.push_back(log_of_call_[other]);
      }
    };
    const auto add_all = [&](const auto& map, const std::string& key) {
      const auto hit = map.find(key);
      if (hit != map.end()) {
        near.insert(near.end(), hit->second.begin(), hit->second.end());
      }
    };
    add_call(call);
    add_all(shortened_, call);  // the call lost a character
    for (size_t i = 0; i < call.size(); ++i) {
      std::string variant = call;
      variant[i] = '\x01';
      add_all(substituted_, variant);
      add_call(call.substr(0, i) + call.substr(i + 1));  // one too many
      if (i + 1 < call.size() && call[i] != call[i + 1]) {
        std::string swapped = call;
        std::swap(swapped[i], swapped[i + 1]);
        add_call(swapped);
      }
    }
    std::sort(near.begin(), near.end());
    near.erase(std::unique(near.begin(), near.end()), near.end());
    return near;
  }

 private:
  const CallTable& calls_;
  std::vector<uint32_t> log_of_call_;
  std::unordered_map<std::string, std::vector<uint32_t>, KeyedHasher>
      substituted_, shortened_;
  std::unordered_map<uint32_t, std::vector<uint32_t>> cache_;
};

}  // namespace

void PairOneOff(const std::vector<Entry>& entries,
                const std::vector<uint32_t>& log_calls, const CallTable& calls,
                const LogRanks& ranks, int64_t window, const HashKey& key,
                std::vector<uint32_t>* partner) {
  NearCalls near(calls, log_calls, key);
  // The free entries of each log, by band, mode and time.
  std::vector<uint32_t> free;
  for (uint32_t i = 0; i < entries.size(); ++i) {
    if ((*partner)[i] == kNoIndex) free.push_back(i);
  }
  const auto order = [&](uint32_t a, uint32_t b) {
    const Entry &x = entries[a], &y = entries[b];
    if (x.log != y.log) return x.log < y.log;
    if (x.band != y.band) return x.band < y.band;
    if (x.mode != y.mode) return x.mode < y.mode;
    if (x.minute != y.minute) return x.minute < y.minute;
    return a < b;
  };
  std::sort(free.begin(), free.end(), order);
  std::vector<size_t> log_start(log_calls.size() + 1, free.size());
  for (size_t i = free.size(); i-- > 0;) log_start[entries[free[i]].log] = i;
  for (size_t log = log_calls.size(); log-- > 0;) {
    log_start[log] = std::min(log_start[log], log_start[log + 1]);
  }

  std::vector<Pair> pairs;
  for (uint32_t a : free) {
    const Entry& x = entries[a];
    for (uint32_t other_log : near.Of(x.worked)) {
      if (other_log == x.log) continue;
      // The other log's free entries on this band and mode near in time.
      const auto first = free.begin() + log_start[other_log];
      const auto last = free.begin() + log_start[other_log + 1];
      const auto key = [&](uint32_t e) {
        const Entry& y = entries[e];
        return std::make_tuple(y.band, y.mode, y.minute);
      };
      auto it = std::lower_bound(
          first, last, std::make_tuple(x.band, x.mode, x.minute - window),
          [&](uint32_t e, const auto& k) { return key(e) < k; });
      const uint32_t other_call = log_calls[other_log];
      for (size_t seen = 0; it != last && seen < 4 * kNearest; ++it, ++seen) {
        const Entry& y = entries[*it];
        if (key(*it) > std::make_tuple(x.band, x.mode, x.minute + window)) {
          break;
        }
        // Each pair is sought from both its lines, so that what is found
        // does not hang on which log came first.
        const bool x_exact = x.worked == other_call;
        const bool y_exact = y.worked == x.owner;
        // Both exact: a pair left over; both off: no evidence either way.
        if (x_exact == y_exact) continue;
        if (x_exact &&
            !OneCharacterOff(calls.Text(y.worked), calls.Text(x.owner))) {
          continue;
        }
        pairs.push_back(MakePair(entries, ranks, a, *it));
      }
    }
  }
  TakeNearestFirst(pairs, partner);
}

void PairTwoOff(const std::vector<Entry>& entries,
                const std::vector<uint32_t>& log_calls, const CallTable& calls,
                const LogRanks& ranks, int64_t window,
                std::vector<uint32_t>* partner, std::vector<bool>* two_off) {
  // The free entries by the call they logged, band, mode and time.
  std::vector<uint32_t> free;
  for (uint32_t i = 0; i < entries.size(); ++i) {
    if ((*partner)[i] == kNoIndex) free.push_back(i);
  }
  const auto key = [&](uint32_t e) {
    const Entry& y = entries[e];
    return std::make_tuple(y.worked, y.band, y.mode, y.minute, e);
  };
  std::sort(free.begin(), free.end(),
            [&](uint32_t a, uint32_t b) { return key(a) < key(b); });
  std::vector<Pair> pairs;
  for (uint32_t a : free) {
    const Entry& x = entries[a];
    // Those who logged this log's call, on the band and mode, near in time.
    auto it = std::lower_bound(
        free.begin(), free.end(),
        std::make_tuple(x.owner, x.band, x.mode,
                        static_cast<int32_t>(x.minute - window), uint32_t{0}),
        [&](uint32_t e, const auto& k) { return key(e) < k; });
    std::vector<Pair> candidates;
    for (; it != free.end(); ++it) {
      const Entry& y = entries[*it];
      if (y.worked != x.owner || y.band != x.band || y.mode != x.mode ||
          y.minute > x.minute + window) {
        break;
      }
      const bool agree = x.received >= 0 && x.received == y.sent &&
                         y.received >= 0 && y.received == x.sent;
      if (agree && y.log != x.log &&
          TwoCharactersOff(calls.Text(x.worked),
                           calls.Text(log_calls[y.log]))) {
        candidates.push_back(MakePair(entries, ranks, a, *it));
      }
    }
    if (candidates.empty()) continue;
    std::sort(candidates.begin(), candidates.end());
    // Two equally near: no evidence which station it was.
    if (candidates.size() > 1 &&
        candidates[1].distance == candidates[0].distance) {
      continue;
    }
    pairs.push_back(candidates[0]);
  }
  TakeNearestFirst(pairs, partner);
  for (const Pair& p : pairs) {  // every entry here was free before
    if ((*partner)[p.a] == p.b) (*two_off)[p.a] = (*two_off)[p.b] = true;
  }
}

bool TwoCharactersOff(std::string_view a, std::string_view b) {
  // The optimal string alignment distance, row by row; calls are short.
  if (a.size() > kMaxCallForSearch || b.size() > kMaxCallForSearch ||
      (a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > 2) {
    return false;
  }
  std::vector<int> before(b.size() + 1), last(b.size() + 1), row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) last[j] = static_cast<int>(j);
  for (size_t i = 1; i <= a.size(); ++i) {
    row[0] = static_cast<int>(i);
    for (size_t j = 1; j <= b.size(); ++j) {
      const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
      row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        row[j] = std::min(row[j], before[j - 2] + 1);
      }
    }
    before.swap(last);
    last.swap(row);
  }
  return last[b.size()] == 2;
}

LogRanks RankByCall(const std::vector<std::string_view>& calls) {
  std::vector<uint32_t> order(calls.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](uint32_t a, uint32_t b) { return calls[a] < calls[b]; });
  LogRanks ranks(calls.size());
  for (uint32_t rank = 0; rank < order.size(); ++rank) {
    ranks[order[rank]] = rank;
  }
  return ranks;
}

bool OneCharacterOff(std::string_view a, std::string_view b) {
  if (a.size() < b.size()) std::swap(a, b);
  if (a.size() == b.size()) {
    size_t first = a.size(), differences = 0;
    for (size_t i = 0; i < a.size(); ++i) {
      if (a[i] != b[i]) {
        if (differences++ == 0) first = i;
      }
    }
    if (differences == 1) return true;
    return differences == 2 && first + 1 < a.size() &&
           a[first] == b[first + 1] && a[first + 1] == b[first] &&
           a.substr(first + 2) == b.substr(first + 2);
  }
  if (a.size() != b.size() + 1) return false;
  size_t i = 0;
  while (i < b.size() && a[i] == b[i]) ++i;
  return a.substr(i + 1) == b.substr(i);
}

}  // namespace zelmar
