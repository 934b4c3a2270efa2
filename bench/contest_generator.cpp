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
#include <cctype>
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
  int clock = 0;      // minutes fast
  int small_log = 0;  // the most QSOs it logs; 0 for no limit
  int logged = 0;     // QSOs it has so far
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

// A call of its own: three characters off every other, or in a dense call
// space merely another "UA1" and two letters.
std::string NewCall(Random& random, const std::vector<Station>& taken,
                    bool dense) {
  for (;;) {
    static constexpr const char* kPrefixes[] = {"UA", "UR", "RA", "RW",
                                                "RK", "RZ", "UB", "UC"};
    std::string call = dense ? "UA1" : kPrefixes[random.Below(8)];
    if (!dense) call += static_cast<char>('0' + random.Below(10));
    for (int i = 0; i < (dense ? 2 : 3); ++i)
      call += static_cast<char>('A' + random.Below(26));
    bool free = true;
    for (const Station& s : taken) {
      free = free && (dense ? s.call.substr(0, 5) != call
                            : Differences(call, s.call.substr(0, 6)) >= 3);
    }
    if (free) return call;
  }
}

// `call` with one letter of its suffix changed, never into a call on the
// air.
std::string Miscopied(Random& random, const std::string& call,
                      const std::vector<Station>& stations, bool dense) {
  for (;;) {
    std::string wrong = call;
    const int at = 3 + random.Below(dense ? 2 : 3);  // a letter of the suffix
    do {
      wrong[at] = static_cast<char>('A' + random.Below(26));
    } while (wrong[at] == call[at]);
    bool taken = false;
    for (const Station& s : stations) taken = taken || s.call == wrong;
    if (!taken) return wrong;
  }
}

// `call` with two neighbouring letters of its suffix changed, at least
// three characters from every other call on the air; where a few hundred
// tries find none, one letter changed.
std::string MiscopiedTwice(Random& random, const std::string& call,
                           const std::vector<Station>& stations) {
  for (int tries = 0; tries < 300; ++tries) {
    std::string wrong = call;
    const int first = 3 + random.Below(2);
    for (const int at : {first, first + 1}) {
      do {
        wrong[at] = static_cast<char>('A' + random.Below(26));
      } while (wrong[at] == call[at]);
    }
    bool far = true;
    for (const Station& s : stations) {
      far = far && (s.call == call ||
                    Differences(wrong.substr(0, 6), s.call.substr(0, 6)) >= 3);
    }
    if (far) return wrong;
  }
  return Miscopied(random, call, stations, false);
}

// How a version 3.0 log of the wild departs from the plain one.
enum class Quirk {
  kNone,
  kNoContest,
  kNoVersion,
  kCrOnly,
  kUtf8Mark,
  kTabs,
  kLowerCase,
  kUtf16,
};
constexpr int kQuirks = 7;  // all but kNone

// `text` (ASCII) as UTF-16, little-endian, with its byte-order mark.
std::string Utf16(const std::string& text) {
  std::string out = "\xFF\xFE";
  for (char c : text) {
    out += c;
    out += '\0';
  }
  return out;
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
      s.call = NewCall(random_, stations_, plan_.dense_calls);
      s.code = random_.Below(stats::kKdaCodeCount);
      s.sends_log = i < plan_.logs;
      s.version3 = i % 2 == 1;
      stations_.push_back(s);
    }
    // Portable stations keep their call with /P: one in five on the air.
    for (int i = 2; i < on_air; i += 5) stations_[i].call += "/P";
    stations_[0].clock = 10;  // beyond the window
    stations_[1].clock = 3;   // within it
    if (plan_.small_clock_logs) {
      for (int i : {2, 3}) {
        stations_[i].clock = 20;  // beyond the window, within the search
        stations_[i].small_log = 5 + random_.Below(5);
      }
    }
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
    // An entry is logged up to a minute late; a small log's QSOs are logged
    // on the minute, so that its few differences agree.
    const int late = random_.Below(2);
    line.minute =
        minute + stations_[own].clock +
        (stations_[own].small_log || stations_[other].small_log ? 0 : late);
    line.band = band;
    line.mode = mode;
    line.khz = khz;
    line.partner = other;
    line.worked = stations_[other].call;
    int code = stations_[other].code;
    if (mistake == Mistake::kCall) {
      line.worked =
          plan_.two_character_miscopies && ++miscopies_ % 2 == 0
              ? MiscopiedTwice(random_, line.worked, stations_)
              : Miscopied(random_, line.worked, stations_, plan_.dense_calls);
    }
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
      if (a == b || !SmallLogAllows(a, b) ||
          !Reserve(a, b, band, mode, minute, 50)) {
        continue;
      }
      const bool small = stations_[a].small_log || stations_[b].small_log;
      ++stations_[a].logged;
      ++stations_[b].logged;
      Qso(a, b, band, mode, minute, small);
      made += SendsLog(b) ? 2 : 1;
      // Now and then the same QSO again 25 minutes on: a tour repeat for
      // whoever logs both in one clock hour.
      if (!small && random_.Percent(4) && minute + 28 < minutes) {
        const int again = minute + 25 + random_.Below(3);
        if (Reserve(a, b, band, mode, again, 20)) {
          Qso(a, b, band, mode, again, true);
          made += SendsLog(b) ? 2 : 1;
        }
      }
    }
  }

  // A small log takes a few QSOs, only with stations that send a log, so
  // that each is a pair its clock can be told from.
  bool SmallLogAllows(int a, int b) const {
    // Two small fast logs together would hide each other's clock.
    if (stations_[a].small_log && stations_[b].small_log) return false;
    for (int side : {a, b}) {
      const Station& s = stations_[side];
      if (!s.small_log) continue;
      if (!SendsLog(side == a ? b : a) || s.logged >= s.small_log) return false;
    }
    return true;
  }

  // Each passer-by is worked by one to four logs.
  void MakePassersBy() {
    const int first = plan_.logs + plan_.silent;
    for (int p = first; p < int(stations_.size()); ++p) {
      const int workers = 1 + random_.Below(4);
      std::set<int> done;
      for (int w = 0; w < workers; ++w) {
        const int a = random_.Below(plan_.logs);
        if (!done.insert(a).second || stations_[a].small_log) continue;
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

  std::string QsoLine(const Station& own, const Line& line, bool version3,
                      Quirk quirk) {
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
      const std::string blanks = Blanks(random_, runs);
      text += (quirk == Quirk::kTabs ? "\t" : blanks) + column;
    }
    if (quirk == Quirk::kLowerCase) {
      for (char& c : text) c = static_cast<char>(std::tolower(c));
    }
    return text;
  }

  // The header of a log, each line of it a tag.
  std::vector<std::string> Header(const Station& own, int log,
                                  const std::string& claimed, Quirk quirk) {
    if (!own.version3) {
      const char* category =
          log % 3 == 0 ? "MULTI-OP ALL HIGH" : "SINGLE-OP ALL LOW";
      return {"START-OF-LOG: 2.0", "CALLSIGN: " + own.call,
              std::string("CATEGORY: ") + category, "CLAIMED-SCORE: " + claimed,
              "CLUB: ", "CONTEST: ZELMAR TEST", "CREATED-BY: MixW ",
              // code page 1251
              "NAME: \xC8\xE2\xE0\xED \xCF\xE5\xF2\xF0\xEE\xE2"};
    }
    const bool lower = quirk == Quirk::kLowerCase;
    std::string call = own.call;
    if (lower) {
      for (char& c : call) c = static_cast<char>(std::tolower(c));
    }
    std::vector<std::string> header = {
        quirk == Quirk::kNoVersion ? "START-OF-LOG:" : "START-OF-LOG: 3.0",
        "CALLSIGN: " + call};
    if (quirk != Quirk::kNoContest) {
      header.push_back(lower ? "CONTEST: zelmar test" : "CONTEST: ZELMAR TEST");
    }
    header.push_back(std::string("CATEGORY-OPERATOR: ") +
                     (log % 3 == 0 ? "MULTI-OP" : "SINGLE-OP"));
    header.push_back("CATEGORY-BAND: ALL");
    header.push_back(std::string("CATEGORY-POWER: ") +
                     (log % 3 == 0 ? "HIGH" : "LOW"));
    header.push_back("CLAIMED-SCORE: " + claimed);
    header.push_back("CREATED-BY: another logger 3.1");
    return header;
  }

  // The bytes of log `log`, noting each QSO line's true status by its line
  // number under `file`.
  std::string LogBytes(int log, const std::string& file,
                       const std::string& claimed, GeneratedContest& contest) {
    const Station& own = stations_[log];
    const Quirk quirk = plan_.wild_logs && own.version3
                            ? static_cast<Quirk>(1 + log / 2 % kQuirks)
                            : Quirk::kNone;
    const char* end = !own.version3             ? "\r\n"
                      : quirk == Quirk::kCrOnly ? "\r"
                                                : "\n";
    std::string bytes = quirk == Quirk::kUtf8Mark ? "\xEF\xBB\xBF" : "";
    uint32_t number = 0;
    for (const std::string& line : Header(own, log, claimed, quirk)) {
      bytes += line + end;
      ++number;
    }
    for (const Line& line : lines_[log]) {
      bytes += QsoLine(own, line, own.version3, quirk) + end;
      ++number;
      if (!line.extra) contest.status[{file, number}] = line.status;
    }
    bytes += std::string("END-OF-LOG:") + end;
    return quirk == Quirk::kUtf16 ? Utf16(bytes) : bytes;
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
      std::string file = own.call;
      std::replace(file.begin(), file.end(), '/', '_');
      file += own.version3 ? ".log" : ".cbr";
      const int64_t score = ScoreOf(lines_[log]);
      const std::string claimed = std::to_string(score + random_.Below(40));
      contest.logs.push_back(
          {file, own.call, LogBytes(log, file, claimed, contest)});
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
  int miscopies_ = 0;  // calls miscopied so far
};

}  // namespace

GeneratedContest GenerateContest(const ContestPlan& plan) {
  return Generator(plan).Run();
}

}  // namespace zelmar_bench
