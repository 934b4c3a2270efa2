// Every QSO is made first as an event between two stations, with at most
// one mistake on one side; the logs are then written from the events, and
// the truth of each line follows from its event alone, except for two
// rules that depend on the logs as written: a tour repeat (the same call,
// band and mode in one clock hour, as logged) and, for a station that sent
// no log, how many logs name it and agree on its exchange.
//
// Calls differ from each other in at least three places, so a miscopied
// call is one character off its station and nobody else's; QSOs of the
// same two stations on one band and mode are at least 50 minutes apart
// (a deliberate repeat: 25), so which entries belong together is never in
// doubt.

#include "bench/contest_generator.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <set>
#include <tuple>
#include <unordered_map>

#include "stats/core/kda_codes.h"

namespace zelmar_bench {
namespace {

struct Band {
  const char* name;
  int low_khz, high_khz;
};
constexpr Band kBands[] = {{"80m", 3500, 3800},
                           {"40m", 7000, 7200},
                           {"20m", 14000, 14300},
                           {"15m", 21000, 21400}};
constexpr const char* kModes[] = {"CW", "PH", "RY"};
constexpr int kPoints[] = {2, 1, 3};

enum class Mistake {
  kNone,
  kMissing,   // the other side has no entry
  kCall,      // this side miscopied the other's call
  kExchange,  // this side miscopied the other's exchange
  kBadCode,   // this side wrote an exchange that is no KDA code
  kExtra,     // this side wrote it as an X-QSO line
};

struct Station {
  std::string call;
  int code = 0;
  int clock = 0;  // minutes fast
  bool sends_log = false;
  bool version3 = false;
};

// One line of one log, before the log is written.
struct Line {
  int minute = 0;  // as logged, from the contest start
  int band = 0, mode = 0, khz = 0;
  std::string worked, received;
  int partner = -1;    // the station worked
  bool extra = false;  // an X-QSO line
  bool junk = false;   // a line the contest rejects, nobody's QSO
  std::string status;  // decided from the event; "" for later rules
};

class Random {
 public:
  explicit Random(uint32_t seed) : engine_(seed) {}
  // A number from 0 to n - 1; the same on every platform.
  int Below(int n) { return static_cast<int>(engine_() % uint32_t(n)); }
  bool Percent(int p) { return Below(100) < p; }

 private:
  std::mt19937 engine_;
};

int Differences(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return 99;
  int n = 0;
  for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

std::string NewCall(Random& random, const std::vector<Station>& taken) {
  for (;;) {
    static constexpr const char* kPrefixes[] = {"UA", "UR", "RA", "RW",
                                                "RK", "RZ", "UB", "UC"};
    std::string call = kPrefixes[random.Below(8)];
    call += static_cast<char>('0' + random.Below(10));
    for (int i = 0; i < 3; ++i)
      call += static_cast<char>('A' + random.Below(26));
    bool far = true;
    for (const Station& s : taken) {
      far = far && Differences(call, s.call.substr(0, 6)) >= 3;
    }
    if (far) return call;
  }
}

// `call` with one letter or digit of its first six changed.
std::string Miscopied(Random& random, const std::string& call) {
  std::string wrong = call;
  const int at = 3 + random.Below(3);  // a letter of the suffix
  do {
    wrong[at] = static_cast<char>('A' + random.Below(26));
  } while (wrong[at] == call[at]);
  return wrong;
}

int OtherCode(Random& random, int code) {
  int other;
  do {
    other = random.Below(stats::kKdaCodeCount);
  } while (other == code);
  return other;
}

std::string TimeText(int minute) {
  const int absolute = 12 * 60 + minute;  // the contest starts at 12:00
  char text[32];
  std::snprintf(text, sizeof text, "2026-05-%02d %02d%02d", 2 + absolute / 1440,
                absolute / 60 % 24, absolute % 60);
  return text;
}

// A received exchange as an operator might type it into the plug-in.
std::string AsTyped(Random& random, const std::string& code) {
  std::string typed = code;
  if (random.Percent(10)) typed[0] = static_cast<char>(typed[0] - 'A' + 'a');
  if (random.Percent(5)) typed = " " + typed;
  return typed;
}

std::string Blanks(Random& random, bool runs) {
  return std::string(runs ? 1 + random.Below(3) : 1, ' ');
}

class Generator {
 public:
  explicit Generator(const ContestPlan& plan)
      : plan_(plan), random_(plan.seed) {}

  GeneratedContest Run() {
    MakeStations();
    MakeQsos();
    MakePassersBy();
    AddJunk();
    return WriteLogs();
  }

 private:
  void MakeStations() {
    const int on_air = plan_.logs + plan_.silent;
    for (int i = 0; i < on_air + plan_.passers_by; ++i) {
      Station s;
      s.call = NewCall(random_, stations_);
      s.code = random_.Below(stats::kKdaCodeCount);
      s.sends_log = i < plan_.logs;
      s.version3 = i % 2 == 1;
      stations_.push_back(s);
    }
    // Portable stations keep their call with /P: one in five on the air.
    for (int i = 2; i < on_air; i += 5) stations_[i].call += "/P";
    stations_[0].clock = 10;  // beyond the window
    stations_[1].clock = 3;   // within it
    lines_.resize(plan_.logs);
  }

  bool SendsLog(int station) const { return stations_[station].sends_log; }

  // Reserves a time for a QSO of `a` and `b` on `band` and `mode`, at least
  // `gap` minutes from their others there. Returns false when it is taken.
  bool Reserve(int a, int b, int band, int mode, int minute, int gap) {
    const uint64_t key = (uint64_t(std::min(a, b)) << 40) |
                         (uint64_t(std::max(a, b)) << 16) |
                         uint64_t(band * 4 + mode);
    std::vector<int>& times = booked_[key];
    for (int t : times) {
      if (std::abs(t - minute) < gap) return false;
    }
    times.push_back(minute);
    return true;
  }

  // Logs one side of a QSO: `own`'s line for working `other`.
  void LogSide(int own, int other, int band, int mode, int minute, int khz,
               Mistake mistake, const std::string& status) {
    if (!SendsLog(own)) return;
    Line line;
    line.minute = minute + stations_[own].clock + random_.Below(2);
    line.band = band;
    line.mode = mode;
    line.khz = khz;
    line.partner = other;
    line.worked = stations_[other].call;
    int code = stations_[other].code;
    if (mistake == Mistake::kCall)
      line.worked = Miscopied(random_, line.worked);
    if (mistake == Mistake::kExchange) code = OtherCode(random_, code);
    line.received = AsTyped(random_, stats::KdaCodeAt(code));
    if (mistake == Mistake::kBadCode) line.received = "Q99";
    line.extra = mistake == Mistake::kExtra;
    line.status = status;
    lines_[own].push_back(line);
  }

  // One QSO between `a` (who sends a log) and `b`, with its mistake.
  void Qso(int a, int b, int band, int mode, int minute, bool clean) {
    const Band& range = kBands[band];
    const int khz =
        range.low_khz + random_.Below(range.high_khz - range.low_khz);
    // Who errs, and how: each side equally likely.
    const bool flip = random_.Percent(50);
    const int wrong = flip ? b : a;
    Mistake mistake = Mistake::kNone;
    const int roll = clean ? 100 : random_.Below(100);
    if (SendsLog(a) && SendsLog(b)) {
      if (roll < 4)
        mistake = Mistake::kMissing;
      else if (roll < 8)
        mistake = Mistake::kCall;
      else if (roll < 12)
        mistake = Mistake::kExchange;
      else if (roll < 14)
        mistake = Mistake::kBadCode;
      else if (roll < 16 && stations_[wrong].version3)
        mistake = Mistake::kExtra;
    } else if (roll < 6) {
      mistake = Mistake::kExchange;  // of a station that sends no log
    }
    // A station without a log cannot be the one whose line is wrong.
    const int erring = mistake == Mistake::kNone    ? -1
                       : SendsLog(a) && SendsLog(b) ? wrong
                                                    : a;
    for (int side : {a, b}) {
      const int partner = side == a ? b : a;
      Mistake own = Mistake::kNone;
      std::string status;
      if (!SendsLog(partner)) {
        own = side == erring ? mistake : Mistake::kNone;
        status = "";  // decided by how many logs name the partner
      } else if (mistake == Mistake::kMissing) {
        if (side == erring) continue;  // the missing entry
        status = "nil";
      } else if (side == erring) {
        own = mistake;
        status = mistake == Mistake::kCall       ? "busted-call"
                 : mistake == Mistake::kExchange ? "busted-exchange"
                 : mistake == Mistake::kBadCode  ? "invalid"
                                                 : "";
      } else {
        status = "ok";  // whatever the other side did
      }
      LogSide(side, partner, band, mode, minute, khz, own, status);
    }
  }

  void MakeQsos() {
    const int on_air = plan_.logs + plan_.silent;
    const int minutes = plan_.hours * 60;
    const size_t wanted = size_t(plan_.logs) * plan_.qsos_per_log;
    for (size_t made = 0, tries = 0; made < wanted && tries < wanted * 20;
         ++tries) {
      const int a = random_.Below(plan_.logs);
      const int b = random_.Below(on_air);
      const int band = random_.Below(4), mode = random_.Below(3);
      const int minute = random_.Below(minutes - 30);
      if (a == b || !Reserve(a, b, band, mode, minute, 50)) continue;
      Qso(a, b, band, mode, minute, false);
      made += SendsLog(b) ? 2 : 1;
      // Now and then the same QSO again 25 minutes on: a tour repeat for
      // whoever logs both in one clock hour.
      if (random_.Percent(4) && minute + 28 < minutes) {
        const int again = minute + 25 + random_.Below(3);
        if (Reserve(a, b, band, mode, again, 20)) {
          Qso(a, b, band, mode, again, true);
          made += SendsLog(b) ? 2 : 1;
        }
      }
    }
  }

  // Each passer-by is worked by one to four logs.
  void MakePassersBy() {
    const int first = plan_.logs + plan_.silent;
    for (int p = first; p < int(stations_.size()); ++p) {
      const int workers = 1 + random_.Below(4);
      std::set<int> done;
      for (int w = 0; w < workers; ++w) {
        const int a = random_.Below(plan_.logs);
        if (!done.insert(a).second) continue;
        const int band = random_.Below(4), mode = random_.Below(3);
        const int minute = random_.Below(plan_.hours * 60 - 30);
        if (Reserve(a, p, band, mode, minute, 50)) {
          Qso(a, p, band, mode, minute, false);
        }
      }
    }
  }

  // A few lines no contest accepts: out of the bands, a mode of another
  // contest, a line nobody can read.
  void AddJunk() {
    for (int log = 2; log < plan_.logs; log += 7) {
      Line line;
      line.minute = random_.Below(plan_.hours * 60);
      line.khz = 7350;
      line.worked = "ZZ9ZZZ";
      line.received = stats::KdaCodeAt(0);
      line.junk = true;
      line.status = "invalid";
      lines_[log].push_back(line);
      line.khz = 14100;
      line.mode = -1;  // FM
      lines_[log].push_back(line);
      line.mode = -2;  // unreadable
      lines_[log].push_back(line);
    }
  }

  // The tour rule, in file order, then the stations that sent no log.
  void FinishTruth() {
    for (std::vector<Line>& log : lines_) {
      std::set<std::tuple<std::string, int, int, int>> tours;
      for (Line& line : log) {
        if (line.extra || line.junk || line.status == "invalid") continue;
        const int hour = (12 * 60 + line.minute) / 60;
        if (!tours.insert({line.worked, line.band, line.mode, hour}).second) {
          line.status = "dupe";
        }
      }
    }
    // Who names each station without a log, and what they say it sent.
    std::map<std::string, std::set<int>> naming;
    std::map<std::string, std::map<std::string, std::set<int>>> heard;
    for (int log = 0; log < plan_.logs; ++log) {
      for (const Line& line : lines_[log]) {
        if (line.junk || line.partner < 0 || SendsLog(line.partner)) continue;
        naming[line.worked].insert(log);
        heard[line.worked][Trimmed(line.received)].insert(log);
      }
    }
    for (std::vector<Line>& log : lines_) {
      for (Line& line : log) {
        if (!line.status.empty() || line.extra) continue;
        std::string agreed;
        size_t best = 0, ties = 0;
        for (const auto& [code, logs] : heard[line.worked]) {
          if (logs.size() > best) {
            best = logs.size();
            agreed = code;
            ties = 0;
          } else if (logs.size() == best) {
            ++ties;
          }
        }
        if (best >= 3 && ties == 0 && Trimmed(line.received) != agreed) {
          line.status = "busted-exchange";
        } else {
          line.status =
              naming[line.worked].size() >= 2 ? "unchecked" : "unique";
        }
      }
    }
  }

  static std::string Trimmed(const std::string& typed) {
    std::string code;
    for (char c : typed) {
      if (c != ' ') code += (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    }
    return code;
  }

  int64_t ScoreOf(const std::vector<Line>& log) const {
    int64_t points = 0;
    std::set<std::tuple<int, std::string, int, int>> multipliers;
    for (const Line& line : log) {
      if (line.extra || (line.status != "ok" && line.status != "unchecked")) {
        continue;
      }
      points += kPoints[line.mode];
      multipliers.insert({line.band, Trimmed(line.received), line.mode,
                          (12 * 60 + line.minute) / 60 % 24});
    }
    return points * int64_t(multipliers.size());
  }

  std::string QsoLine(const Station& own, const Line& line, bool version3) {
    const std::string tag = line.extra ? "X-QSO:" : "QSO:";
    if (line.mode == -2) return tag + " 7012 CW 2026-05-02 garbage";
    const std::string mode = line.mode == -1 ? "FM" : kModes[line.mode];
    const std::string sent = stats::KdaCodeAt(own.code);
    const std::string time = TimeText(line.minute);
    const std::string rst = line.mode == 1 ? "59" : "599";
    if (!version3) {
      char text[256];
      std::snprintf(text, sizeof text,
                    "QSO: %5d %2s %s %-13s %-3s %-6s %-13s %-3s %s", line.khz,
                    mode.c_str(), time.c_str(), own.call.c_str(), rst.c_str(),
                    sent.c_str(), line.worked.c_str(), rst.c_str(),
                    line.received.c_str());
      return text;
    }
    const bool runs = random_.Percent(50);
    std::string text = tag;
    for (const std::string& column :
         {std::to_string(line.khz), mode, time.substr(0, 10), time.substr(11),
          own.call, rst, sent, line.worked, rst, Trimmed(line.received),
          std::string("0")}) {
      text += Blanks(random_, runs) + column;
    }
    return text;
  }

  GeneratedContest WriteLogs() {
    // A log lists its QSOs in time order; the rules read them that way.
    for (std::vector<Line>& lines : lines_) {
      std::stable_sort(
          lines.begin(), lines.end(),
          [](const Line& x, const Line& y) { return x.minute < y.minute; });
    }
    FinishTruth();
    GeneratedContest contest;
    for (int log = 0; log < plan_.logs; ++log) {
      const Station& own = stations_[log];
      const std::vector<Line>& lines = lines_[log];
      std::string file = own.call;
      std::replace(file.begin(), file.end(), '/', '_');
      file += own.version3 ? ".log" : ".cbr";
      const int64_t score = ScoreOf(lines);
      const std::string claimed = std::to_string(score + random_.Below(40));
      const char* end = own.version3 ? "\n" : "\r\n";
      std::string bytes;
      const auto tag = [&](const std::string& text) { bytes += text + end; };
      const char* category =
          log % 3 == 0 ? "MULTI-OP ALL HIGH" : "SINGLE-OP ALL LOW";
      if (own.version3) {
        tag("START-OF-LOG: 3.0");
        tag("CALLSIGN: " + own.call);
        tag("CONTEST: ZELMAR TEST");
        tag(std::string("CATEGORY-OPERATOR: ") +
            (log % 3 == 0 ? "MULTI-OP" : "SINGLE-OP"));
        tag("CATEGORY-BAND: ALL");
        tag(std::string("CATEGORY-POWER: ") + (log % 3 == 0 ? "HIGH" : "LOW"));
        tag("CLAIMED-SCORE: " + claimed);
        tag("CREATED-BY: another logger 3.1");
      } else {
        tag("START-OF-LOG: 2.0");
        tag("CALLSIGN: " + own.call);
        tag(std::string("CATEGORY: ") + category);
        tag("CLAIMED-SCORE: " + claimed);
        tag("CLUB: ");
        tag("CONTEST: ZELMAR TEST");
        tag("CREATED-BY: MixW ");
        tag("NAME: \xC8\xE2\xE0\xED \xCF\xE5\xF2\xF0\xEE\xE2");  // code page
                                                                 // 1251
      }
      uint32_t number = std::count(bytes.begin(), bytes.end(), '\n');
      for (const Line& line : lines) {
        tag(QsoLine(own, line, own.version3));
        ++number;
        if (!line.extra) contest.status[{file, number}] = line.status;
      }
      tag("END-OF-LOG:");
      contest.logs.push_back({file, own.call, bytes});
      contest.score[own.call] = score;
      contest.clock[own.call] = own.clock;
    }
    return contest;
  }

  ContestPlan plan_;
  Random random_;
  std::vector<Station> stations_;
  std::vector<std::vector<Line>> lines_;  // per station that sends a log
  std::unordered_map<uint64_t, std::vector<int>> booked_;
};

}  // namespace

GeneratedContest GenerateContest(const ContestPlan& plan) {
  return Generator(plan).Run();
}

}  // namespace zelmar_bench
