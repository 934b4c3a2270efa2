/*
 * Turns the robot's command line into RobotOptions, and converts UTC times to and from Unix
 * seconds. ParseRobotArguments hands each argument first to the shared CommandLine options, then
 * to TakeArgument for the robot's own, and stops at the first result other than a run. Only after
 * every argument is read does it require --data and require --closes to come after --opens. Times
 * are read by ParseUtcMinute, and UtcText writes seconds back out to the second.
 */
#include "tools/robot/robot_options.h"

#include <cstdio>

#include "stats/core/ole_date.h"
#include "stats/core/text.h"
#include "tools/common/shown_text.h"

namespace zelmar {
namespace {

constexpr const char* kUsage =
    "usage: zelmar-robot --data DIR [options]\n"
    "\n"
    "Receives the Cabrillo logs of the ZELMAR TEST over the web: the\n"
    "submission page at /, an instant verdict and a receipt for every log\n"
    "accepted, the public list of logs received at /logs, and for the\n"
    "committee the logs and the cross-check, whose results appear at\n"
    "/results and in each entrant's report.\n"
    "\n"
    "options:\n"
    "  --data DIR       where the robot keeps its database (created when\n"
    "                   missing) and the committee's token "
    "(DIR/committee-token)\n"
    "  --port PORT      the port to listen on (default 8080; 0: any free one,\n"
    "                   named when the robot starts)\n"
    "  --listen ADDR    the address to listen on (default 127.0.0.1; run the\n"
    "                   robot behind a TLS proxy rather than on a public one)\n"
    "  --opens TIME     the submission window opens, YYYY-MM-DDTHH:MMZ (UTC)\n"
    "  --closes TIME    the submission window closes; without either option\n"
    "                   the window is always open\n"
    "  --max-body MIB   the largest request body, in MiB (default 4)\n"
    "  --workers N      requests served at once (default 64, from 2 to 256)\n"
    "  --request-timeout SEC\n"
    "                   the longest a request may take to arrive (default 60)\n"
    "  --help           show this help and exit\n"
    "  --version        show the version and exit\n"
    "\n"
    "SIGTERM or Ctrl-C finishes the requests in flight, then stops.\n"
    "\n"
    "Exit status: 0 stopped on request; 1 the data folder, the database or\n"
    "the port cannot be used (the reason is named); 2 bad usage.\n";

constexpr const char* kNumber = "a whole number";

// Reads the option's value and parses it as a UTC minute. On a bad time it records a usage problem
// that quotes the shown text, and leaves *time as it was.
bool TakeTime(CommandLine& line, const char* option,
              std::optional<int64_t>* time) {
  std::string text;
  if (!line.TakeValue(&text)) return false;
  int64_t seconds = 0;
  if (!ParseUtcMinute(text, &seconds)) {
    line.BadUsage(std::string(option) +
                  " takes a UTC time written YYYY-MM-DDTHH:MMZ, not '" +
                  Shown(text) + "'");
    return false;
  }
  *time = seconds;
  return true;
}

// Matches the robot's own options, and each branch returns whether its value was taken. Anything
// else is bad usage, worded one way for an operand and another for an unknown option.
bool TakeArgument(CommandLine& line, RobotOptions* o) {
  const std::string& arg = line.arg();
  int number = 0;
  if (arg == "--data") return line.TakeValue(&o->data_dir);
  if (arg == "--listen") return line.TakeValue(&o->listen);
  if (arg == "--port") return line.TakeWholeNumber(0, 65535, kNumber, &o->port);
  if (arg == "--opens") return TakeTime(line, "--opens", &o->opens);
  if (arg == "--closes") return TakeTime(line, "--closes", &o->closes);
  if (arg == "--workers") {
    return line.TakeWholeNumber(2, 256, kNumber, &o->workers);
  }
  if (arg == "--request-timeout") {
    return line.TakeWholeNumber(1, 3600, kNumber, &o->request_seconds);
  }
  if (arg == "--max-body") {
    if (!line.TakeWholeNumber(1, 64, kNumber, &number)) return false;
    // The limit is given in MiB and kept in bytes: 4 becomes 4 << 20 = 4194304, and 64, the most
    // allowed, is 64 MiB.
    o->max_body = size_t(number) << 20;
    return true;
  }
  line.BadUsage(line.IsOperand()
                    ? "no operands are taken, not '" + Shown(arg) + "'"
                    : "unknown option '" + Shown(arg) + "'");
  return false;
}

}  // namespace

const char* RobotUsage() { return kUsage; }

bool ParseUtcMinute(const std::string& text, int64_t* seconds) {
  // 2026-12-13T07:30Z
  if (text.size() != 17 || text[4] != '-' || text[7] != '-' ||
      text[10] != 'T' || text[13] != ':' || text[16] != 'Z') {
    return false;
  }
  // Returns the field's value, or -1 when any of its characters is not a digit.
  const auto digits = [&](size_t at, size_t count) {
    const std::string_view part = std::string_view(text).substr(at, count);
    return stats::AllDigits(part) ? stats::DigitsValue(part) : -1;
  };
  const int year = digits(0, 4), month = digits(5, 2), day = digits(8, 2),
            hour = digits(11, 2), minute = digits(14, 2);
  // Years before 1970 are refused, so the result is never before the Unix epoch.
  if (year < 1970 || !stats::IsCalendarDate(year, month, day) || hour > 23 ||
      minute < 0 || minute > 59) {
    return false;
  }
  // Counts days since 1970-01-01, then adds the time of day: 1970-01-02T01:30Z gives 86400 + 3600
  // + 1800 = 91800.
  const int64_t days =
      stats::DaysFromCivil(year, month, day) - stats::DaysFromCivil(1970, 1, 1);
  *seconds = days * 86400 + hour * 3600 + minute * 60;
  return true;
}

std::string UtcText(int64_t seconds) {
  // Splits the seconds into whole days and the seconds of the day: 91800 gives day 1 and 5400 s,
  // written 1970-01-02T01:30:00Z.
  const int64_t days = seconds / 86400, rest = seconds % 86400;
  int year = 0, month = 0, day = 0;
  stats::CivilFromDays(
      static_cast<long>(days + stats::DaysFromCivil(1970, 1, 1)), &year, &month,
      &day);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", year,
                month, day, static_cast<int>(rest / 3600),
                static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60));
  return text;
}

Parsed ParseRobotArguments(int argc, char** argv, RobotOptions* o,
                           std::string* problem) {
  CommandLine line(argc, argv);
  Parsed parsed = Parsed::kRun;
  std::string unused_out;
  while (parsed == Parsed::kRun && line.Next()) {
    // --out is kept away from the shared options, so TakeArgument reports it as unknown. Operands
    // skip the shared options too.
    const bool common = !line.IsOperand() && line.arg() != "--out" &&
                        line.TakeCommon(&unused_out, &parsed);
    if (!common && !TakeArgument(line, o)) parsed = Parsed::kBadUsage;
  }
  // These checks run only when every argument was taken. A --closes equal to --opens is refused as
  // well.
  if (parsed == Parsed::kRun && o->data_dir.empty()) {
    parsed = line.BadUsage("--data DIR is needed: where the logs are kept");
  }
  if (parsed == Parsed::kRun && o->opens && o->closes &&
      *o->closes <= *o->opens) {
    parsed = line.BadUsage("--closes must come after --opens");
  }
  *problem = line.problem();
  return parsed;
}

}  // namespace zelmar
