// A simulated contest with known truth, from a seed: stations with logs
// and without, passers-by, and the mistakes operators make (a QSO missing
// from one log, a miscopied call or exchange, a rejected line, a tour
// repeat), one station whose clock runs ten minutes fast and one three
// minutes, portable /P calls, and logs in both Cabrillo versions.
//
// The truth is what happened, decided while the contest is made: which
// side made which mistake. The checker must find every status and score.

#ifndef BENCH_CONTEST_GENERATOR_H_
#define BENCH_CONTEST_GENERATOR_H_

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zelmar_bench {

struct ContestPlan {
  uint32_t seed = 1;
  int logs = 24;          // stations that send a log
  int silent = 6;         // stations on the air that send none
  int passers_by = 12;    // calls worked now and then, never by many
  int qsos_per_log = 60;  // QSO lines per log, about
  int hours = 6;          // from 2026-05-02 12:00 UTC
  // The version 3.0 logs as other loggers write them, one way each in turn:
  // no CONTEST: line, a START-OF-LOG: without a version, CR-only line ends,
  // a UTF-8 byte-order mark, tabs between columns, lower-case header values
  // and calls, UTF-16 with its byte-order mark.
  bool wild_logs = false;
  // Every call "UA1" and two letters, so that most calls have others one
  // character off (a miscopy never lands on a call on the air).
  bool dense_calls = false;
  // Two stations send small logs (a handful of clean QSOs with stations
  // that send logs too) from a PC clock 20 minutes fast.
  bool small_clock_logs = false;
  // Every other miscopied call is two characters off (two letters of the
  // suffix), far from every other call on the air.
  bool two_character_miscopies = false;
};

struct GeneratedLog {
  std::string file_name;  // "UA1ABC.cbr" (2.0) or "UA1ABC.log" (3.0)
  std::string call;
  std::string bytes;
};

struct GeneratedContest {
  std::vector<GeneratedLog> logs;
  // The true status word of every QSO line: {file name, line} -> status.
  std::map<std::pair<std::string, uint32_t>, std::string> status;
  std::map<std::string, int64_t> score;  // by call
  std::map<std::string, int> clock;      // minutes fast, by call
};

GeneratedContest GenerateContest(const ContestPlan& plan);

}  // namespace zelmar_bench

#endif  // BENCH_CONTEST_GENERATOR_H_
