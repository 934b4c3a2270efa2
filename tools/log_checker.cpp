// The check works on one flat table of entries, every readable QSO and
// X-QSO line of every log, so that a million lines cost a few sorts and
// hash lookups rather than a search per QSO:
//   1. each log on its own: invalid lines, then tour repeats;
//   2. pairs within the clock search, on the times as logged, give each
//      log's clock error (the median of its differences, then once more
//      against its partners' corrected times);
//   3. exact pairs (same two calls, band and mode) on corrected times,
//      one to one, nearest first;
//   4. the entries left over are paired where either call is one
//      character off, the same way;
//   5. each line's verdict follows from its partner, or from how many
//      logs name a station that sent none.
// Groups that hostile logs could make huge (one pair of calls a million
// times) are searched only a few neighbours deep, so no step is quadratic.

#include "tools/log_checker.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "stats/core/kda_codes.h"
#include "stats/core/qso_rules.h"
#include "stats/core/text.h"
#include "tools/parallel.h"

namespace zelmar {
namespace {

constexpr uint32_t kNone = UINT32_MAX;

// How many neighbours in time one entry is paired against at most.
constexpr size_t kNearest = 8;

// Calls longer than this are nobody's: no one-off search for them.
constexpr size_t kMaxCallForSearch = 32;

// Returns `raw` trimmed and upper-cased, in `scratch` only when it must
// change.
std::string_view NormalCall(std::string_view raw, std::string* scratch) {
  raw = stats::TrimBlanks(raw);
  for (char c : raw) {
    if (c >= 'a' && c <= 'z') {
      *scratch = stats::AsciiUpper(raw);
      return *scratch;
    }
  }
  return raw;
}

// The call signs, each once, by id. Lookups take the text's hash, which
// the callers work out on every core before interning one by one.
class CallTable {
 public:
  static size_t Hash(std::string_view call) {
    return std::hash<std::string_view>()(call);
  }

  uint32_t Intern(std::string_view call) { return Intern(call, Hash(call)); }

  uint32_t Intern(std::string_view call, size_t hash) {
    if (2 * (texts_.size() + 1) > slots_.size()) Grow();
    size_t at = hash & (slots_.size() - 1);
    for (; slots_[at] != kNone; at = (at + 1) & (slots_.size() - 1)) {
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
    if (slots_.empty()) return kNone;
    const size_t hash = Hash(call);
    for (size_t at = hash & (slots_.size() - 1); slots_[at] != kNone;
         at = (at + 1) & (slots_.size() - 1)) {
      const uint32_t id = slots_[at];
      if (hashes_[id] == hash && texts_[id] == call) return id;
    }
    return kNone;
  }

  const std::string& Text(uint32_t id) const { return texts_[id]; }
  size_t size() const { return texts_.size(); }

 private:
  // Open addressing, at most half full, linear probing.
  void Grow() {
    slots_.assign(std::max<size_t>(64, slots_.size() * 2), kNone);
    for (uint32_t id = 0; id < texts_.size(); ++id) {
      size_t at = hashes_[id] & (slots_.size() - 1);
      while (slots_[at] != kNone) at = (at + 1) & (slots_.size() - 1);
      slots_[at] = id;
    }
  }

  std::deque<std::string> texts_;
  std::vector<size_t> hashes_;
  std::vector<uint32_t> slots_;
};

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

struct Pair {
  int64_t distance;
  uint32_t a, b;  // entry indices
  bool operator<(const Pair& o) const {
    if (distance != o.distance) return distance < o.distance;
    if (a != o.a) return a < o.a;
    return b < o.b;
  }
};

int64_t Distance(int64_t a, int64_t b) { return a > b ? a - b : b - a; }

void SetDetail(LogVerdict& log, QsoVerdict& v, std::string text) {
  v.detail = static_cast<uint32_t>(log.details.size());
  log.details.push_back(std::move(text));
}

// Adds the pairs of entry `a` (at `time`) with the up to kNearest entries of
// `side` (sorted by time) nearest it within `window`.
void NearestInSide(const std::vector<Entry>& entries,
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
    pairs->push_back({Distance(time, entries[b].minute), a, b});
  }
}

// Pairs one to one, nearest first: takes `pairs` in order of distance and
// keeps each whose two entries are still free.
void TakeNearestFirst(std::vector<Pair>& pairs,
                      std::vector<uint32_t>* partner) {
  std::sort(pairs.begin(), pairs.end());
  for (const Pair& p : pairs) {
    if ((*partner)[p.a] == kNone && (*partner)[p.b] == kNone) {
      (*partner)[p.a] = p.b;
      (*partner)[p.b] = p.a;
    }
  }
}

// Pairs entries logged between the same two stations that both sent a log,
// on the same band and mode. The entries are grouped once; each side of a
// group is one log, so correcting a log's clock keeps its order.
class ExactPairing {
 public:
  ExactPairing(const std::vector<Entry>& entries,
               const std::vector<uint32_t>& log_of_call, size_t threads)
      : entries_(entries), threads_(threads) {
    struct Keyed {
      uint64_t calls;    // the lower call id, then the higher
      uint32_t channel;  // band, mode, then the side: 0 lower call's log
      int32_t minute;
      uint32_t entry;
      bool operator<(const Keyed& o) const {
        if (calls != o.calls) return calls < o.calls;
        if (channel != o.channel) return channel < o.channel;
        if (minute != o.minute) return minute < o.minute;
        return entry < o.entry;
      }
    };
    // Sorted in two steps: into one bucket per lower call (a counting
    // sort), then each bucket on its own, on every core; the buckets are
    // small, so this is several times faster than one sort of them all.
    const auto pairable = [&](const Entry& e) {
      return e.worked != e.owner && log_of_call[e.worked] != kNone;
    };
    std::vector<uint32_t> bucket_start(log_of_call.size() + 1, 0);
    for (const Entry& e : entries) {
      if (pairable(e)) ++bucket_start[std::min(e.owner, e.worked) + 1];
    }
    for (size_t i = 1; i < bucket_start.size(); ++i) {
      bucket_start[i] += bucket_start[i - 1];
    }
    std::vector<Keyed> keyed(bucket_start.back());
    std::vector<uint32_t> filled(bucket_start.begin(), bucket_start.end() - 1);
    for (uint32_t i = 0; i < entries.size(); ++i) {
      const Entry& e = entries[i];
      if (!pairable(e)) continue;
      const uint32_t low = std::min(e.owner, e.worked),
                     high = std::max(e.owner, e.worked);
      keyed[filled[low]++] = {uint64_t{low} << 32 | high,
                              uint32_t{e.band} << 16 | uint32_t{e.mode} << 8 |
                                  (e.owner == low ? 0u : 1u),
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
      while (end < keyed.size() && keyed[end].calls == keyed[begin].calls &&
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

  // Returns the partner of every entry, kNone for none, for entries within
  // `window` minutes of each other's times as they stand.
  std::vector<uint32_t> PairWithin(int64_t window) const {
    std::vector<uint32_t> partner(entries_.size(), kNone);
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
              NearestInSide(entries_, side_b, first[i], window, &pairs);
            }
            TakeNearestFirst(pairs, &partner);
          }
        },
        threads_);
    return partner;
  }

 private:
  struct Group {
    uint32_t start, first_side, second_side;  // in order_
  };
  const std::vector<Entry>& entries_;
  const size_t threads_;  // as ParallelFor takes them
  std::vector<uint32_t> order_;
  std::vector<Group> groups_;
};

// Returns the median (the lower of the middle two) of `values`, which it
// reorders.
int64_t Median(std::vector<int64_t>& values) {
  const size_t middle = (values.size() - 1) / 2;
  std::nth_element(values.begin(), values.begin() + middle, values.end());
  return values[middle];
}

// Each log's clock error in minutes from the pairs in `partner`, measured
// against the partners' clocks corrected by `partner_offsets`. Logs with
// fewer than `min_pairs` pairs get 0.
std::vector<int> ClockOffsets(const std::vector<Entry>& entries,
                              const std::vector<size_t>& first_entry,
                              const std::vector<uint32_t>& partner, size_t logs,
                              const std::vector<int>& corrected, int min_pairs,
                              size_t threads, std::vector<int>* pair_counts) {
  // The entries of log l are [first_entry[l], first_entry[l + 1]).
  std::vector<int> offsets(logs, 0);
  pair_counts->assign(logs, 0);
  ParallelFor(
      logs,
      [&](size_t log) {
        std::vector<int64_t> differences;
        for (size_t i = first_entry[log]; i < first_entry[log + 1]; ++i) {
          if (partner[i] == kNone) continue;
          const Entry& other = entries[partner[i]];
          differences.push_back(entries[i].minute -
                                (other.minute - corrected[other.log]));
        }
        (*pair_counts)[log] = static_cast<int>(differences.size());
        if (differences.size() >= static_cast<size_t>(min_pairs)) {
          offsets[log] = static_cast<int>(Median(differences));
        }
      },
      threads);
  return offsets;
}

// The logs whose calls are one character off a given call, or equal to it.
class NearCalls {
 public:
  NearCalls(const CallTable& calls, const std::vector<uint32_t>& log_calls)
      : calls_(calls) {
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
    log_of_call_.assign(calls.size(), kNone);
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
      if (other != kNone && other < log_of_call_.size() &&
          log_of_call_[other] != kNone) {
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
  std::unordered_map<std::string, std::vector<uint32_t>> substituted_,
      shortened_;
  std::unordered_map<uint32_t, std::vector<uint32_t>> cache_;
};

// Pairs the entries left unpaired where one side's call, or both, is one
// character off the other station's: same band and mode, within `window`.
void PairOneOff(const std::vector<Entry>& entries,
                const std::vector<uint32_t>& log_calls, NearCalls& near,
                const CallTable& calls, int64_t window,
                std::vector<uint32_t>* partner) {
  // The free entries of each log, by band, mode and time.
  std::vector<uint32_t> free;
  for (uint32_t i = 0; i < entries.size(); ++i) {
    if ((*partner)[i] == kNone) free.push_back(i);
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
        if (*it <= a) continue;  // each pair once, from its first entry
        const bool x_exact = x.worked == other_call;
        const bool y_exact = y.worked == x.owner;
        if (x_exact && y_exact) continue;  // an exact pair left over
        if (!y_exact &&
            !OneCharacterOff(calls.Text(y.worked), calls.Text(x.owner))) {
          continue;
        }
        pairs.push_back({Distance(x.minute, y.minute), a, *it});
      }
    }
  }
  TakeNearestFirst(pairs, partner);
}

std::string Normalised(std::string_view exchange) {
  return stats::NormaliseExchange(exchange);
}

// What the logs say of a station that sent no log: how many name it, and
// the exchange enough of them agree it sent (-1 for none).
struct Absent {
  uint32_t logs = 0;
  int agreed = -1;
  uint32_t agreeing = 0;
};

std::unordered_map<uint32_t, Absent> AbsentStations(
    const std::vector<Entry>& entries, const std::vector<CabrilloLog>& logs,
    const std::vector<uint32_t>& log_of_call, int agreement) {
  struct Named {
    uint32_t call, log;
    int code;
    bool operator<(const Named& o) const {
      return std::tie(call, log, code) < std::tie(o.call, o.log, o.code);
    }
    bool operator==(const Named& o) const {
      return call == o.call && log == o.log && code == o.code;
    }
  };
  std::vector<Named> named;
  for (const Entry& e : entries) {
    if (log_of_call[e.worked] != kNone) continue;
    named.push_back({e.worked, e.log, e.received});
  }
  std::sort(named.begin(), named.end());
  named.erase(std::unique(named.begin(), named.end()), named.end());
  std::unordered_map<uint32_t, Absent> absent;
  std::vector<uint32_t> per_code(stats::kKdaCodeCount);
  for (size_t begin = 0; begin < named.size();) {
    size_t end = begin;
    std::fill(per_code.begin(), per_code.end(), 0);
    Absent a;
    uint32_t last_log = kNone;
    for (; end < named.size() && named[end].call == named[begin].call; ++end) {
      if (named[end].log != last_log) ++a.logs;
      last_log = named[end].log;
      if (named[end].code >= 0) ++per_code[named[end].code];
    }
    uint32_t best = 0, ties = 0;
    for (int code = 0; code < stats::kKdaCodeCount; ++code) {
      if (per_code[code] > best) {
        best = per_code[code];
        a.agreed = code;
        ties = 0;
      } else if (per_code[code] == best && best > 0) {
        ++ties;
      }
    }
    if (best < static_cast<uint32_t>(agreement) || ties > 0) a.agreed = -1;
    a.agreeing = best;
    absent[named[begin].call] = a;
    begin = end;
  }
  return absent;
}

// One tour of one call: the key of the tour rule.
struct Tour {
  std::string_view call;
  int32_t hour;  // since 1970
  int8_t band, mode;
  bool operator==(const Tour& o) const {
    return call == o.call && hour == o.hour && band == o.band && mode == o.mode;
  }
};

struct TourHash {
  size_t operator()(const Tour& t) const {
    return std::hash<std::string_view>()(t.call) ^
           (size_t(uint32_t(t.hour)) * 0x9E3779B97F4A7C15ull) ^
           (size_t(t.band) << 3 | size_t(t.mode));
  }
};

std::string Possessive(const std::string& call) { return call + "'s"; }

}  // namespace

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

LogVerdict JudgeAlone(const CabrilloLog& log) {
  LogVerdict verdict;
  verdict.qsos.resize(log.qsos.size());
  // The first line of each tour, in an open-addressed table (at most half
  // full) of indices into `tours`: no allocation per line.
  std::vector<Tour> tours;
  std::vector<uint32_t> first_lines;
  std::vector<size_t> tour_hashes;
  size_t slot_count = 16;
  while (slot_count < 2 * log.qsos.size()) slot_count *= 2;
  std::vector<uint32_t> slots(slot_count, kNone);
  std::deque<std::string> upper_cased;  // calls the tours view
  std::string scratch;
  for (size_t i = 0; i < log.qsos.size(); ++i) {
    const CabrilloQso& q = log.qsos[i];
    QsoVerdict& v = verdict.qsos[i];
    v.status = QsoStatus::kInvalid;
    if (q.extra) continue;
    if (!q.parsed) {
      SetDetail(verdict, v, "cannot be parsed");
    } else if (q.mode < 0) {
      SetDetail(verdict, v,
                "mode " + std::string(log.Columns(q)[kModeColumn]) +
                    " is not CW, PH or RY");
    } else if (q.band < 0) {
      SetDetail(verdict, v,
                std::to_string(q.frequency_khz) +
                    " kHz is outside the contest bands");
    } else if (stats::KdaCodeIndexOfExchange(log.ExchangeReceived(q)) < 0) {
      SetDetail(verdict, v,
                "exchange " + std::string(log.ExchangeReceived(q)) +
                    " is not a KDA code");
    } else {
      // The tour: same call, band and mode in one clock hour of one date.
      std::string_view call = NormalCall(log.Call(q), &scratch);
      if (call.data() == scratch.data()) {  // upper-cased: keep a copy
        call = upper_cased.emplace_back(scratch);
      }
      const Tour tour{call, q.minute / 60, q.band, q.mode};
      const size_t hash = TourHash()(tour);
      size_t at = hash & (slot_count - 1);
      while (slots[at] != kNone &&
             !(tour_hashes[slots[at]] == hash && tours[slots[at]] == tour)) {
        at = (at + 1) & (slot_count - 1);
      }
      if (slots[at] == kNone) {
        slots[at] = static_cast<uint32_t>(tours.size());
        tours.push_back(tour);
        tour_hashes.push_back(hash);
        first_lines.push_back(q.line);
        v.status = QsoStatus::kOk;
      } else {
        v.status = QsoStatus::kDupe;
        SetDetail(verdict, v,
                  "repeats line " + std::to_string(first_lines[slots[at]]) +
                      " in the same hour");
      }
    }
  }
  return verdict;
}

LogScore ScoreOf(const CabrilloLog& log, const std::vector<QsoVerdict>& qsos) {
  constexpr size_t kPerBand =
      size_t{stats::kKdaCodeCount} * stats::kContestModeCount * 24;
  std::vector<bool> seen(kPerBand * kContestBandCount);
  LogScore s;
  for (size_t i = 0; i < log.qsos.size(); ++i) {
    const CabrilloQso& q = log.qsos[i];
    if (q.extra || !Counts(qsos[i].status)) continue;
    const int code = stats::KdaCodeIndexOfExchange(log.ExchangeReceived(q));
    if (code < 0 || q.band < 0 || q.mode < 0) continue;
    s.points += stats::kContestModes[q.mode].points;
    const size_t hour = static_cast<size_t>((q.minute / 60) % 24);
    const size_t bit = q.band * kPerBand +
                       (size_t(code) * stats::kContestModeCount + q.mode) * 24 +
                       hour;
    if (!seen[bit]) {
      seen[bit] = true;
      ++s.multipliers;
    }
  }
  const int64_t most = std::numeric_limits<int32_t>::max();
  s.score = s.multipliers && s.points > most / s.multipliers
                ? most
                : std::min(most, s.points * s.multipliers);
  return s;
}

std::vector<std::vector<size_t>> DuplicateCalls(
    const std::vector<CabrilloLog>& logs) {
  std::unordered_map<std::string, std::vector<size_t>> by_call;
  for (size_t i = 0; i < logs.size(); ++i) by_call[logs[i].call].push_back(i);
  std::vector<std::vector<size_t>> groups;
  for (auto& [call, indices] : by_call) {
    if (indices.size() > 1) groups.push_back(indices);
  }
  std::sort(groups.begin(), groups.end());
  return groups;
}

std::vector<LogVerdict> CheckLogs(const std::vector<CabrilloLog>& logs,
                                  const CheckLimits& limits,
                                  std::vector<LogVerdict> alone) {
  size_t lines = 0;
  for (const CabrilloLog& log : logs) lines += log.qsos.size();
  const size_t threads = ThreadsFor(lines);
  std::vector<LogVerdict> verdicts = std::move(alone);
  if (verdicts.size() != logs.size()) {
    verdicts.assign(logs.size(), LogVerdict());
    ParallelFor(
        logs.size(), [&](size_t l) { verdicts[l] = JudgeAlone(logs[l]); },
        threads);
  }

  CallTable calls;
  std::vector<uint32_t> log_calls;
  for (const CabrilloLog& log : logs) {
    log_calls.push_back(calls.Intern(log.call));
  }
  // The entries, log by log (so each log's are contiguous), filled on every
  // core; only the calls are interned one by one, from hashes made before.
  std::vector<size_t> first_entry(logs.size() + 1, 0);
  ParallelFor(
      logs.size(),
      [&](size_t l) {
        for (const CabrilloQso& q : logs[l].qsos) {
          first_entry[l + 1] += q.parsed && q.band >= 0 && q.mode >= 0;
        }
      },
      threads);
  for (size_t l = 0; l < logs.size(); ++l) {
    first_entry[l + 1] += first_entry[l];
  }
  std::vector<Entry> entries(first_entry.back());
  std::vector<std::vector<uint32_t>> entry_of(logs.size());
  {
    std::vector<std::string_view> worked(entries.size());
    std::vector<size_t> hashes(entries.size());
    std::vector<std::deque<std::string>> upper_cased(logs.size());
    ParallelFor(
        logs.size(),
        [&](size_t l) {
          const CabrilloLog& log = logs[l];
          entry_of[l].assign(log.qsos.size(), kNone);
          std::string scratch;
          size_t next = first_entry[l];
          for (uint32_t k = 0; k < log.qsos.size(); ++k) {
            const CabrilloQso& q = log.qsos[k];
            if (!q.parsed || q.band < 0 || q.mode < 0) continue;
            entry_of[l][k] = static_cast<uint32_t>(next);
            std::string_view call = NormalCall(log.Call(q), &scratch);
            if (call.data() == scratch.data()) {
              call = upper_cased[l].emplace_back(scratch);
            }
            worked[next] = call;
            hashes[next] = CallTable::Hash(call);
            entries[next++] = {
                static_cast<uint32_t>(l),
                k,
                log_calls[l],
                kNone,
                q.minute,
                static_cast<uint8_t>(q.band),
                static_cast<uint8_t>(q.mode),
                static_cast<int16_t>(
                    stats::KdaCodeIndexOfExchange(log.ExchangeSent(q))),
                static_cast<int16_t>(
                    stats::KdaCodeIndexOfExchange(log.ExchangeReceived(q)))};
          }
        },
        threads);
    for (size_t i = 0; i < entries.size(); ++i) {
      entries[i].worked = calls.Intern(worked[i], hashes[i]);
    }
  }
  std::vector<uint32_t> log_of_call(calls.size(), kNone);
  for (uint32_t l = 0; l < logs.size(); ++l) log_of_call[log_calls[l]] = l;

  // The clocks: pairs on the times as logged, searched wide.
  std::vector<int> pair_counts;
  const std::vector<int> none(logs.size(), 0);
  const ExactPairing exact_pairing(entries, log_of_call, threads);
  std::vector<uint32_t> partner =
      exact_pairing.PairWithin(limits.offset_search_minutes);
  std::vector<int> offsets =
      ClockOffsets(entries, first_entry, partner, logs.size(), none,
                   limits.offset_min_qsos, threads, &pair_counts);
  offsets = ClockOffsets(entries, first_entry, partner, logs.size(), offsets,
                         limits.offset_min_qsos, threads, &pair_counts);
  for (Entry& e : entries) e.minute -= offsets[e.log];

  partner = exact_pairing.PairWithin(limits.window_minutes);
  std::vector<bool> exact(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) exact[i] = partner[i] != kNone;
  // The one-off pairs and what the logs say of stations without one are
  // independent: worked out side by side.
  std::unordered_map<uint32_t, Absent> absent;
  ParallelFor(
      2,
      [&](size_t job) {
        if (job == 0) {
          NearCalls near(calls, log_calls);
          PairOneOff(entries, log_calls, near, calls, limits.window_minutes,
                     &partner);
        } else {
          absent = AbsentStations(entries, logs, log_of_call,
                                  limits.exchange_agreement);
        }
      },
      threads == 1 ? 1 : 2);

  // Each log's verdicts are its own; the logs are judged on every core.
  ParallelFor(
      logs.size(),
      [&](size_t l) {
        std::string scratch;
        LogVerdict& verdict = verdicts[l];
        verdict.clock_offset = offsets[l];
        verdict.offset_pairs = pair_counts[l];
        for (uint32_t k = 0; k < logs[l].qsos.size(); ++k) {
          const CabrilloQso& q = logs[l].qsos[k];
          QsoVerdict& v = verdict.qsos[k];
          if (q.extra) continue;
          if (v.status != QsoStatus::kOk) continue;
          const uint32_t self = entry_of[l][k];
          const Entry& x = entries[self];
          const std::string& worked = calls.Text(x.worked);
          const std::string_view received = logs[l].ExchangeReceived(q);
          if (partner[self] != kNone) {
            const Entry& y = entries[partner[self]];
            const CabrilloLog& their_log = logs[y.log];
            const CabrilloQso& theirs = their_log.qsos[y.qso];
            const std::string& other = their_log.call;
            v.partner_log = y.log;
            v.partner_qso = y.qso;
            // Two codes compare as indices; anything else as normalised text.
            const bool same_exchange =
                y.sent >= 0 && x.received >= 0
                    ? y.sent == x.received
                    : stats::SameExchange(their_log.ExchangeSent(theirs),
                                          received);
            if (!exact[self] && x.worked != log_calls[y.log]) {
              v.status = QsoStatus::kBustedCall;
              SetDetail(verdict, v, "should be " + other);
            } else if (!same_exchange) {
              const std::string_view sent = their_log.ExchangeSent(theirs);
              v.status = QsoStatus::kBustedExchange;
              SetDetail(verdict, v,
                        other + " sent " + Normalised(sent) + ", you copied " +
                            Normalised(received));
            } else if (!exact[self]) {
              SetDetail(verdict, v,
                        other + " logged you as " +
                            std::string(
                                NormalCall(their_log.Call(theirs), &scratch)));
            }
          } else if (log_of_call[x.worked] != kNone) {
            v.status = QsoStatus::kNil;
            SetDetail(verdict, v, "not in " + Possessive(worked) + " log");
            v.partner_log = log_of_call[x.worked];
          } else {
            const Absent& a = absent.at(x.worked);
            if (a.agreed >= 0 && x.received != a.agreed) {
              v.status = QsoStatus::kBustedExchange;
              SetDetail(verdict, v,
                        std::to_string(a.agreeing) + " logs agree " + worked +
                            " sent " + stats::KdaCodeAt(a.agreed) +
                            ", you copied " + Normalised(received));
            } else if (a.logs >= 2) {
              v.status = QsoStatus::kUnchecked;
              SetDetail(verdict, v,
                        worked + " sent no log; " + std::to_string(a.logs) +
                            " logs name it");
            } else {
              v.status = QsoStatus::kUnique;
              SetDetail(verdict, v, worked + " sent no log and is in no other");
            }
          }
        }
        for (size_t k = 0; k < logs[l].qsos.size(); ++k) {
          if (logs[l].qsos[k].extra) continue;
          ++verdict.qso_lines;
          ++verdict.counts[static_cast<int>(verdict.qsos[k].status)];
          verdict.counted += Counts(verdict.qsos[k].status);
        }
        verdict.score = ScoreOf(logs[l], verdict.qsos);
      },
      threads);
  return verdicts;
}

}  // namespace zelmar
