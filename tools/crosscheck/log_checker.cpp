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

#include "tools/crosscheck/log_checker.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <tuple>
#include <unordered_map>

#include "stats/core/kda_codes.h"
#include "stats/core/qso_rules.h"
#include "stats/core/text.h"
#include "tools/crosscheck/check_pairing.h"
#include "tools/common/parallel.h"

namespace zelmar {
namespace {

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
    if (log_of_call[e.worked] != kNoIndex) continue;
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
    uint32_t last_log = kNoIndex;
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

std::string Possessive(const std::string& call) { return call + "'s"; }

}  // namespace

std::vector<std::vector<size_t>> DuplicateCalls(
    const std::vector<CabrilloLog>& logs) {
  // By sorting: no table that crafted calls could crowd.
  std::vector<size_t> order(logs.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return logs[a].call < logs[b].call;
  });
  std::vector<std::vector<size_t>> groups;
  for (size_t begin = 0, end; begin < order.size(); begin = end) {
    for (end = begin + 1;
         end < order.size() && logs[order[end]].call == logs[order[begin]].call;
         ++end) {
    }
    if (end - begin > 1)
      groups.emplace_back(order.begin() + begin, order.begin() + end);
  }
  std::sort(groups.begin(), groups.end());
  return groups;
}

namespace {

// Step 1's product: the flat table of entries of all logs, log by log (so
// each log's are contiguous), with the calls interned.
struct EntryTable {
  CallTable calls;
  std::vector<uint32_t> log_calls;    // each log's own call id
  LogRanks ranks;                     // each log's place by call
  std::vector<uint32_t> log_of_call;  // call id -> its log, or kNoIndex
  // The entries of log l are [first_entry[l], first_entry[l + 1]).
  std::vector<size_t> first_entry;
  std::vector<Entry> entries;
  std::vector<std::vector<uint32_t>> entry_of;  // log, line -> its entry
};

bool IsEntry(const CabrilloQso& q) {
  return q.parsed && q.band >= 0 && q.mode >= 0;
}

// Counts each log's entries, on every core, into first_entry.
void PlaceEntries(const std::vector<CabrilloLog>& logs, size_t threads,
                  EntryTable& t) {
  t.first_entry.assign(logs.size() + 1, 0);
  ParallelFor(
      logs.size(),
      [&](size_t l) {
        for (const CabrilloQso& q : logs[l].qsos) {
          t.first_entry[l + 1] += IsEntry(q);
        }
      },
      threads);
  for (size_t l = 0; l < logs.size(); ++l) {
    t.first_entry[l + 1] += t.first_entry[l];
  }
}

// Fills log l's entries, leaving each worked call's text and hash in
// `worked` and `hashes` for interning; upper-cased calls are kept in
// `upper_cased`.
void FillEntries(const CabrilloLog& log, uint32_t l, EntryTable& t,
                 std::vector<std::string_view>& worked,
                 std::vector<size_t>& hashes,
                 std::deque<std::string>& upper_cased) {
  t.entry_of[l].assign(log.qsos.size(), kNoIndex);
  std::string scratch;
  size_t next = t.first_entry[l];
  for (uint32_t k = 0; k < log.qsos.size(); ++k) {
    const CabrilloQso& q = log.qsos[k];
    if (!IsEntry(q)) continue;
    t.entry_of[l][k] = static_cast<uint32_t>(next);
    std::string_view call = NormalCall(log.Call(q), &scratch);
    if (call.data() == scratch.data()) call = upper_cased.emplace_back(scratch);
    worked[next] = call;
    hashes[next] = t.calls.Hash(call);
    t.entries[next++] = {l,
                         k,
                         t.log_calls[l],
                         kNoIndex,
                         q.minute,
                         static_cast<uint8_t>(q.band),
                         static_cast<uint8_t>(q.mode),
                         static_cast<int16_t>(stats::KdaCodeIndexOfExchange(
                             log.ExchangeSent(q))),
                         static_cast<int16_t>(stats::KdaCodeIndexOfExchange(
                             log.ExchangeReceived(q)))};
  }
}

// Step 1: the entries, filled on every core; only the calls are interned
// one by one, from hashes made before.
EntryTable BuildEntries(const std::vector<CabrilloLog>& logs,
                        const HashKey& key, size_t threads) {
  EntryTable t;
  t.calls = CallTable(key);
  std::vector<std::string_view> own_calls;
  for (const CabrilloLog& log : logs) {
    t.log_calls.push_back(t.calls.Intern(log.call));
    own_calls.push_back(log.call);
  }
  t.ranks = RankByCall(own_calls);
  PlaceEntries(logs, threads, t);
  t.entries.resize(t.first_entry.back());
  t.entry_of.resize(logs.size());
  std::vector<std::string_view> worked(t.entries.size());
  std::vector<size_t> hashes(t.entries.size());
  std::vector<std::deque<std::string>> upper_cased(logs.size());
  ParallelFor(
      logs.size(),
      [&](size_t l) {
        FillEntries(logs[l], static_cast<uint32_t>(l), t, worked, hashes,
                    upper_cased[l]);
      },
      threads);
  for (size_t i = 0; i < t.entries.size(); ++i) {
    t.entries[i].worked = t.calls.Intern(worked[i], hashes[i]);
  }
  t.log_of_call.assign(t.calls.size(), kNoIndex);
  for (uint32_t l = 0; l < logs.size(); ++l) t.log_of_call[t.log_calls[l]] = l;
  return t;
}

// Step 2: each log's clock error, from pairs on the times as logged,
// searched wide, then once more against the partners' corrected clocks;
// the entries' times are corrected. Sets how many pairs each rests on.
std::vector<int> CorrectClocks(EntryTable& t, const ExactPairing& exact,
                               const CheckLimits& limits, size_t logs,
                               size_t threads, std::vector<int>* pair_counts) {
  const std::vector<uint32_t> partner =
      exact.PairWithin(limits.offset_search_minutes);
  std::vector<int> offsets(logs, 0);
  for (int round = 0; round < 2; ++round) {
    offsets = ClockOffsets(t.entries, t.first_entry, partner, logs, offsets,
                           limits, threads, pair_counts);
  }
  for (Entry& e : t.entries) e.minute -= offsets[e.log];
  return offsets;
}

// Steps 3 and 4's product: each entry's partner, whether the pair is exact,
// and what the logs say of each station that sent no log.
struct Pairs {
  std::vector<uint32_t> partner;
  std::vector<bool> exact;
  std::vector<bool> two_off;  // paired by a call two characters off
  std::unordered_map<uint32_t, Absent> absent;
};

// Steps 3 and 4: exact pairs on corrected times, then one-off pairs for
// what is left, beside what the logs say of stations without one (the two
// are independent: worked out side by side).
Pairs PairEntries(const EntryTable& t, const ExactPairing& exact,
                  const std::vector<CabrilloLog>& logs,
                  const CheckLimits& limits, size_t threads) {
  Pairs p;
  p.partner = exact.PairWithin(limits.window_minutes);
  p.exact.resize(t.entries.size());
  for (size_t i = 0; i < t.entries.size(); ++i) {
    p.exact[i] = p.partner[i] != kNoIndex;
  }
  ParallelFor(
      2,
      [&](size_t job) {
        if (job == 0) {
          PairOneOff(t.entries, t.log_calls, t.calls, t.ranks,
                     limits.window_minutes, limits.hash_key, &p.partner);
        } else {
          p.absent = AbsentStations(t.entries, logs, t.log_of_call,
                                    limits.exchange_agreement);
        }
      },
      threads == 1 ? 1 : 2);
  // Last, on the few lines still unpaired, the calls two characters off.
  p.two_off.resize(t.entries.size());
  PairTwoOff(t.entries, t.log_calls, t.calls, t.ranks, limits.two_off_minutes,
             &p.partner, &p.two_off);
  return p;
}

// The evidence of a call miscopied in two characters: the station's call,
// how far apart the two entries stand (clocks taken out), and the
// exchanges, which agree both ways.
std::string TwoOffEvidence(const std::vector<CabrilloLog>& logs, const Entry& x,
                           const Entry& y, const std::string& other) {
  const CabrilloQso& q = logs[x.log].qsos[x.qso];
  const int apart = std::abs(y.minute - x.minute);
  return "should be " + other + ": " + other + " logged you " +
         (apart == 0 ? std::string("in the same minute")
                     : std::to_string(apart) + " minute" +
                           (apart == 1 ? "" : "s") + " apart") +
         ", and the exchanges agree: you sent " +
         stats::NormaliseExchange(logs[x.log].ExchangeSent(q)) +
         " and copied " +
         stats::NormaliseExchange(logs[x.log].ExchangeReceived(q));
}

// Step 5 for a line with a partner: ok, or busted on either side's copy.
void JudgeWithPartner(const std::vector<CabrilloLog>& logs, const EntryTable& t,
                      const Pairs& p, uint32_t self, LogVerdict& verdict,
                      QsoVerdict& v) {
  const Entry& x = t.entries[self];
  const Entry& y = t.entries[p.partner[self]];
  const CabrilloLog& their_log = logs[y.log];
  const CabrilloQso& theirs = their_log.qsos[y.qso];
  const std::string& other = their_log.call;
  const std::string_view received =
      logs[x.log].ExchangeReceived(logs[x.log].qsos[x.qso]);
  v.partner_log = y.log;
  v.partner_qso = y.qso;
  // Two codes compare as indices; anything else as normalised text.
  const bool same_exchange =
      y.sent >= 0 && x.received >= 0
          ? y.sent == x.received
          : stats::SameExchange(their_log.ExchangeSent(theirs), received);
  if (!p.exact[self] && x.worked != t.log_calls[y.log]) {
    v.status = QsoStatus::kBustedCall;
    SetDetail(verdict, v,
              p.two_off[self] ? TwoOffEvidence(logs, x, y, other)
                              : "should be " + other);
  } else if (!same_exchange) {
    v.status = QsoStatus::kBustedExchange;
    SetDetail(verdict, v,
              other + " sent " +
                  stats::NormaliseExchange(their_log.ExchangeSent(theirs)) +
                  ", you copied " + stats::NormaliseExchange(received));
  } else if (!p.exact[self]) {
    std::string scratch;
    SetDetail(verdict, v,
              other + " logged you as " +
                  std::string(NormalCall(their_log.Call(theirs), &scratch)));
  }
}

// Step 5 for a line without a partner: nil when the station sent a log,
// else by what the other logs say of it.
void JudgeWithoutPartner(const std::vector<CabrilloLog>& logs,
                         const EntryTable& t, const Pairs& p, uint32_t self,
                         LogVerdict& verdict, QsoVerdict& v) {
  const Entry& x = t.entries[self];
  const std::string& worked = t.calls.Text(x.worked);
  if (t.log_of_call[x.worked] != kNoIndex) {
    v.status = QsoStatus::kNil;
    SetDetail(verdict, v, "not in " + Possessive(worked) + " log");
    v.partner_log = t.log_of_call[x.worked];
    return;
  }
  const Absent& a = p.absent.at(x.worked);
  const std::string_view received =
      logs[x.log].ExchangeReceived(logs[x.log].qsos[x.qso]);
  if (a.agreed >= 0 && x.received != a.agreed) {
    v.status = QsoStatus::kBustedExchange;
    SetDetail(verdict, v,
              std::to_string(a.agreeing) + " logs agree " + worked + " sent " +
                  stats::KdaCodeAt(a.agreed) + ", you copied " +
                  stats::NormaliseExchange(received));
  } else if (a.logs >= 2) {
    v.status = QsoStatus::kUnchecked;
    SetDetail(
        verdict, v,
        worked + " sent no log; " + std::to_string(a.logs) + " logs name it");
  } else {
    v.status = QsoStatus::kUnique;
    SetDetail(verdict, v, worked + " sent no log and is in no other");
  }
}

// Step 5 for log l: each line that passed the rules of one log is judged
// from its partner, then the log is counted and scored.
void JudgeLog(const std::vector<CabrilloLog>& logs, const EntryTable& t,
              const Pairs& p, uint32_t l, LogVerdict& verdict) {
  const CabrilloLog& log = logs[l];
  for (uint32_t k = 0; k < log.qsos.size(); ++k) {
    QsoVerdict& v = verdict.qsos[k];
    if (log.qsos[k].extra || v.status != QsoStatus::kOk) continue;
    const uint32_t self = t.entry_of[l][k];
    if (p.partner[self] != kNoIndex) {
      JudgeWithPartner(logs, t, p, self, verdict, v);
    } else {
      JudgeWithoutPartner(logs, t, p, self, verdict, v);
    }
  }
  for (size_t k = 0; k < log.qsos.size(); ++k) {
    if (log.qsos[k].extra) continue;
    ++verdict.qso_lines;
    ++verdict.counts[static_cast<int>(verdict.qsos[k].status)];
    verdict.counted += Counts(verdict.qsos[k].status);
  }
  verdict.score = ScoreOf(log, verdict.qsos);
}

}  // namespace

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
        logs.size(),
        [&](size_t l) { verdicts[l] = JudgeAlone(logs[l], limits.hash_key); },
        threads);
  }
  EntryTable table = BuildEntries(logs, limits.hash_key, threads);
  const ExactPairing exact(table.entries, table.log_of_call, table.ranks,
                           threads);
  std::vector<int> pair_counts;
  const std::vector<int> offsets =
      CorrectClocks(table, exact, limits, logs.size(), threads, &pair_counts);
  const Pairs pairs = PairEntries(table, exact, logs, limits, threads);
  ParallelFor(
      logs.size(),
      [&](size_t l) {
        verdicts[l].clock_offset = offsets[l];
        verdicts[l].offset_pairs = pair_counts[l];
        JudgeLog(logs, table, pairs, static_cast<uint32_t>(l), verdicts[l]);
      },
      threads);
  return verdicts;
}

}  // namespace zelmar
