/*
 * Judges one log by itself: JudgeAlone marks every line as invalid, dupe or ok, ScoreOf adds up
 * points and distinct multipliers over the lines that count, and RecountAlone runs both and lists
 * each QSO: line that does not count with its reason. Detail texts are kept once per log in
 * LogVerdict::details, and each QsoVerdict holds an index into that list. Tours are found in an
 * open-addressed table keyed by KeyedHash under the run's key, so crafted calls cannot force long
 * probe chains.
 */
#include "tools/rulebook/log_rules.h"

#include <deque>
#include <limits>

#include "stats/core/kda_codes.h"
#include "stats/core/qso_rules.h"

namespace zelmar {
namespace {

// One tour of one call: the key of the tour rule.
struct Tour {
  // Views either the log's bytes or a string held in JudgeAlone's `upper_cased`, which must
  // outlive the table.
  std::string_view call;
  int32_t hour;  // since 1970
  int8_t band, mode;
  bool operator==(const Tour& o) const {
    return call == o.call && hour == o.hour && band == o.band && mode == o.mode;
  }
};

struct TourHash {
  const HashKey& key;
  size_t operator()(const Tour& t) const {
    // The call's keyed hash is mixed with the hour times a large odd constant and with band and
    // mode packed into the low bits.
    return static_cast<size_t>(KeyedHash(t.call, key)) ^
           (size_t(uint32_t(t.hour)) * 0x9E3779B97F4A7C15ull) ^
           (size_t(t.band) << 3 | size_t(t.mode));
  }
};

}  // namespace

// A text equal to the last stored one reuses its index, so a run of identical details is stored
// once; the same text after a different one is stored again.
void SetDetail(LogVerdict& log, QsoVerdict& v, std::string text) {
  if (log.details.empty() || log.details.back() != text) {
    log.details.push_back(std::move(text));
  }
  v.detail = static_cast<uint32_t>(log.details.size() - 1);
}

LogVerdict JudgeAlone(const CabrilloLog& log, const HashKey& key) {
  LogVerdict verdict;
  verdict.qsos.resize(log.qsos.size());
  // The first line of each tour, in an open-addressed table (at most half
  // full) of indices into `tours`: no allocation per line.
  std::vector<Tour> tours;
  std::vector<uint32_t> first_lines;
  std::vector<size_t> tour_hashes;
  size_t slot_count = 16;
  while (slot_count < 2 * log.qsos.size()) slot_count *= 2;
  std::vector<uint32_t> slots(slot_count, kNoIndex);
  // A deque, because emplace_back never moves the strings already held, so the views kept in
  // `tours` stay valid.
  std::deque<std::string> upper_cased;  // calls the tours view
  std::string scratch;
  for (size_t i = 0; i < log.qsos.size(); ++i) {
    const CabrilloQso& q = log.qsos[i];
    QsoVerdict& v = verdict.qsos[i];
    // Every line starts invalid; X-QSO: lines stay so without a detail being set here.
    v.status = QsoStatus::kInvalid;
    if (q.extra) continue;
    if (!q.parsed) {
      SetDetail(verdict, v, "cannot be parsed");
    } else if (q.mode < 0) {
      SetDetail(verdict, v,
                "mode " + std::string(log.Columns(q)[stats::kModeColumn]) +
                    " is not CW, PH or RY");
    } else if (q.band < 0) {
      SetDetail(verdict, v,
                std::to_string(q.frequency_khz) +
                    " kHz is outside the contest bands");
    } else if (stats::KdaCodeIndexOfExchange(log.ExchangeReceived(q)) < 0) {
      SetDetail(verdict, v,
                "exchange " + std::string(log.ExchangeReceived(q)) +
                    " is not a KDA code");
    } else if (NormalCall(log.Call(q), &scratch) == log.call) {
      // Nobody can work himself; the full check could never pair it.
      SetDetail(verdict, v, "works the log's own call");
    } else {
      // The tour: same call, band and mode in one clock hour of one date.
      std::string_view call = NormalCall(log.Call(q), &scratch);
      // `scratch` is overwritten on the next line, so a call written into it must be copied before
      // a tour keeps a view of it.
      if (call.data() == scratch.data()) {  // upper-cased: keep a copy
        call = upper_cased.emplace_back(scratch);
      }
      // Integer division by 60 gives the clock hour, so QSOs at 1203 and 1259 on one date share a
      // tour, while one at 1300 starts another.
      const Tour tour{call, q.minute / 60, q.band, q.mode};
      const size_t hash = TourHash{key}(tour);
      size_t at = hash & (slot_count - 1);
      // The stored hash is compared first, so a full Tour comparison runs only on equal hashes.
      while (slots[at] != kNoIndex &&
             !(tour_hashes[slots[at]] == hash && tours[slots[at]] == tour)) {
        at = (at + 1) & (slot_count - 1);
      }
      if (slots[at] == kNoIndex) {
        slots[at] = static_cast<uint32_t>(tours.size());
        tours.push_back(tour);
        tour_hashes.push_back(hash);
        // The first line's number is kept for the message of every later repeat.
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
    // The hour of day, not the absolute hour, so the same code, band and mode in the same hour on
    // two dates gives one multiplier.
    const size_t hour = static_cast<size_t>((q.minute / 60) % 24);
    const size_t bit = q.band * kPerBand +
                       (size_t(code) * stats::kContestModeCount + q.mode) * 24 +
                       hour;
    if (!seen[bit]) {
      seen[bit] = true;
      ++s.multipliers;
    }
  }
  // The score is capped at INT32_MAX; comparing points with most / multipliers before multiplying
  // keeps the product from overflowing, and zero multipliers give a score of 0.
  const int64_t most = std::numeric_limits<int32_t>::max();
  s.score = s.multipliers && s.points > most / s.multipliers
                ? most
                : std::min(most, s.points * s.multipliers);
  return s;
}

Recount RecountAlone(const CabrilloLog& log, const HashKey& key) {
  Recount recount;
  recount.verdict = JudgeAlone(log, key);
  recount.score = ScoreOf(log, recount.verdict.qsos);
  for (size_t k = 0; k < log.qsos.size(); ++k) {
    const CabrilloQso& q = log.qsos[k];
    const QsoVerdict& v = recount.verdict.qsos[k];
    if (q.extra || Counts(v.status)) continue;
    UncountedLine line;
    line.line = q.line;
    line.call = std::string(log.Call(q));
    if (q.parsed) {
      // A band outside the contest is shown by its frequency; unparsed lines leave band and time
      // empty.
      line.band = q.band >= 0 ? kContestBands[q.band].name
                              : std::to_string(q.frequency_khz) + " kHz";
      char time[16];
      FormatMinute(q.minute, time);
      line.time = time;
    }
    const std::string_view detail = DetailOf(recount.verdict, v);
    line.reason = std::string(StatusWord(v.status)) +
                  (detail.empty() ? "" : ": " + std::string(detail));
    recount.uncounted.push_back(std::move(line));
  }
  return recount;
}

}  // namespace zelmar
