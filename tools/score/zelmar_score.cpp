// zelmar-score: scores an ADIF log with the ZELMAR TEST plug-in, exactly as
// the logging host would drive it, and leaves the problem report and the
// Cabrillo log in an output folder.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>

#include "stats/checks/call_check.h"
#include "stats/core/env.h"
#include "stats/core/ole_date.h"
#include "stats/core/text.h"
#include "stats/station/log_header.h"
#include "stats/station/station_dialog.h"
#include "tools/common/console.h"
#include "tools/common/shown_text.h"
#include "tools/common/tool_files.h"
#include "tools/score/adif_mapping.h"
#include "tools/score/adif_reader.h"
#include "tools/score/report_page.h"
#include "tools/score/sample_log.h"
#include "tools/score/score_screen.h"
#include "tools/score/score_session.h"

namespace zelmar {
namespace {

constexpr const char* kProgram = "zelmar-score";

// The exit status when the score was computed but a file it names was not
// written whole.
constexpr int kFilesNotWritten = 3;

// The contest at a glance, beside the plug-in's files.
constexpr const char* kHtmlFile = "report.html";

constexpr const char* kUsage =
    "usage: zelmar-score [options] [LOG.adi | -]\n"
    "\n"
    "Scores an ADIF log for the ZELMAR TEST with the contest plug-in, as the\n"
    "logging host would: the tour check and the logging of every QSO in file\n"
    "order, then the score summary, the problem report and the Cabrillo log.\n"
    "Without LOG.adi the bundled sample log is scored; - reads the log from\n"
    "standard input.\n"
    "\n"
    "options:\n"
    "  --call CALL        own call sign (default: the log's STATION_CALLSIGN,\n"
    "                     else its OPERATOR); call signs are upper-cased\n"
    "  --out DIR          where the plug-in's files go (default ./zelmar-out)\n"
    "  --no-cabrillo      do not write the Cabrillo log\n"
    "  --strict-tours     do not log the QSOs the tour rule refuses (by\n"
    "                     default they are logged, as the operator did)\n"
    "  --sent-exchange TEXT  the sent exchange of every QSO\n"
    "  --sent-serial      send 001, 002, ... in log order instead\n"
    "  --all              list every rejected QSO (default: 20 of each kind)\n"
    "  --no-html          do not write report.html, the contest at a glance\n"
    "  --name, --category, --club, --email, --operators TEXT\n"
    "  --address, --soapbox TEXT   station details for the Cabrillo log;\n"
    "                     in the last two \\n starts a new line\n"
    "  --quiet            print the score only\n"
    "  --help             this text\n"
    "  --version          the program's version\n"
    "  --                 the next argument is the log, even if it begins\n"
    "                     with -\n"
    "\n"
    "The categories of the station dialog: SOSB MIX-LP, SOSB-CW-LP,\n"
    "SOSB-SSB-LP, SOSB-RTTY-LP, MOST-MIX-LP.\n"
    "\n"
    "What the plug-in gets of each ADIF record:\n"
    "  call sign worked   CALL\n"
    "  time (UTC)         QSO_DATE and TIME_ON\n"
    "  frequency          FREQ (MHz), else the lower edge of BAND\n"
    "  band               BAND in metres without the m (20m -> 20), else as\n"
    "                     written\n"
    "  mode               MODE: CW, SSB (also USB, LSB or SUBMODE USB/LSB),\n"
    "                     RTTY; any other mode is rejected\n"
    "  reports            RST_SENT, RST_RCVD\n"
    "  exchanges          STX_STRING (else STX) sent, SRX_STRING (else SRX)\n"
    "                     received: a KDA code such as A01\n"
    "  own call sign      STATION_CALLSIGN, else OPERATOR, of the first\n"
    "                     record\n"
    "A record whose fields hold a control character is not handed over.\n"
    "\n"
    "Between runs, DIR/Plugins/LUMKA.ini keeps the station details (name,\n"
    "address, club, e-mail, operators, soapbox) and the last claimed score:\n"
    "an option given once stays until it is given again. The category and\n"
    "the contest name are set anew on every run.\n"
    "\n"
    "exit status: 0 scored, every file written; 1 unreadable or malformed\n"
    "log, or a screen output that could not be written; 2 bad usage; 3\n"
    "scored, but a file was not written whole (each is named, with the\n"
    "reason, on standard error)\n";

struct Options {
  std::string log_path;  // empty: the bundled sample
  std::string call;
  std::string out_dir = "zelmar-out";
  bool cabrillo = true;
  bool quiet = false;
  bool strict_tours = false;
  bool all = false;
  bool html = true;
  std::optional<std::string> sent_exchange;
  bool sent_serial = false;
  StationOptions station;
};

// Reads the command line into `o`; on kBadUsage `problem` says what is
// wrong, in one line.
Parsed ParseArguments(int argc, char** argv, Options* o, std::string* problem) {
  const std::map<std::string, std::optional<std::string>*> station_flags = {
      {"--name", &o->station.name},
      {"--category", &o->station.category},
      {"--club", &o->station.club},
      {"--email", &o->station.email},
      {"--operators", &o->station.operators},
      {"--address", &o->station.address},
      {"--soapbox", &o->station.soapbox}};
  bool options_end = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string* out) {
      if (i + 1 >= argc) {
        *problem = "option '" + arg + "' needs a value";
        return false;
      }
      *out = argv[++i];
      return true;
    };
    std::string text;
    if (options_end || arg == "-" || arg.empty() || arg[0] != '-') {
      if (arg.empty()) {
        *problem = "the log's name is empty";
        return Parsed::kBadUsage;
      }
      if (!o->log_path.empty()) {
        *problem = "only one log at a time";
        return Parsed::kBadUsage;
      }
      o->log_path = arg;
    } else if (arg == "--") {
      options_end = true;
    } else if (arg == "--help" || arg == "-h") {
      return Parsed::kHelp;
    } else if (arg == "--version") {
      return Parsed::kVersion;
    } else if (arg == "--call") {
      if (!value(&o->call)) return Parsed::kBadUsage;
      if (stats::HasControl(o->call)) {
        *problem = "the call sign holds a control character";
        return Parsed::kBadUsage;
      }
    } else if (arg == "--out") {
      if (!value(&o->out_dir)) return Parsed::kBadUsage;
      if (o->out_dir.empty()) {
        *problem = "the output folder's name is empty";
        return Parsed::kBadUsage;
      }
    } else if (arg == "--no-cabrillo") {
      o->cabrillo = false;
    } else if (arg == "--strict-tours") {
      o->strict_tours = true;
    } else if (arg == "--all") {
      o->all = true;
    } else if (arg == "--no-html") {
      o->html = false;
    } else if (arg == "--sent-serial") {
      o->sent_serial = true;
    } else if (arg == "--sent-exchange") {
      if (!value(&text)) return Parsed::kBadUsage;
      if (stats::HasControl(text)) {
        *problem = "option '--sent-exchange' holds a control character";
        return Parsed::kBadUsage;
      }
      o->sent_exchange = text;
    } else if (arg == "--quiet") {
      o->quiet = true;
    } else if (station_flags.count(arg)) {
      if (!value(&text)) return Parsed::kBadUsage;
      // Line breaks are allowed where the dialog has lines; anything else
      // would add lines or sections to the files the plug-in writes.
      const bool lines = arg == "--address" || arg == "--soapbox";
      for (char c : text) {
        if (stats::IsControl(c) && !(lines && (c == '\r' || c == '\n'))) {
          *problem = "option '" + arg + "' holds a control character";
          return Parsed::kBadUsage;
        }
      }
      *station_flags.at(arg) = text;
    } else {
      *problem = "unknown option '" + arg + "'";
      return Parsed::kBadUsage;
    }
  }
  if (o->sent_exchange && o->sent_serial) {
    *problem = "--sent-exchange and --sent-serial exclude each other";
    return Parsed::kBadUsage;
  }
  return Parsed::kRun;
}

// A typed category is allowed, as in the dialog, but is most often a typo.
void WarnOfUnknownCategory(const std::optional<std::string>& category) {
  if (!category) return;
  for (const char* known : stats::kCategories) {
    if (stats::EqualsIgnoringCase(*category, known)) return;
  }
  std::cerr << kProgram << ": warning: the category \"" << Shown(*category)
            << "\" is none of the dialog's:";
  const char* separator = " ";
  for (const char* known : stats::kCategories) {
    std::cerr << separator << known;
    separator = ", ";
  }
  std::cerr << "\n";
}

void ShowProgress(size_t done, size_t total) {
  const int width = 40;
  const int filled = total ? static_cast<int>(done * width / total) : width;
  std::fprintf(stderr, "\rreading [%s%s] %3d%%",
               std::string(filled, '#').c_str(),
               std::string(width - filled, '.').c_str(),
               total ? static_cast<int>(done * 100 / total) : 100);
  if (done == total) std::fputs("\r\033[K", stderr);
}

// Reads the log, replays it through the plug-in in the output folder and
// prints the result. Returns the exit status.
int Score(const Options& options) {
  std::string data;
  std::string source = "bundled sample log";
  if (options.log_path.empty()) {
    data = std::string(SampleLog());
  } else {
    if (!ReadLogFile(kProgram, options.log_path, &data)) return 1;
    source = options.log_path == "-" ? "standard input" : options.log_path;
  }

  std::vector<AdifRecord> records;
  AdifError error;
  const bool terminal = ErrorIsTerminal() && data.size() > (1 << 20);
  if (!ReadAdif(data, &records, &error,
                terminal ? AdifProgress(ShowProgress) : AdifProgress())) {
    std::cerr << kProgram << ": " << Shown(source) << ": "
              << Shown(error.ToString()) << "\n";
    return 1;
  }

  SessionOptions session;
  session.own_call = stats::AsciiUpper(options.call.empty() ? OwnCallOf(records)
                                                            : options.call);
  session.cabrillo = options.cabrillo;
  session.strict_tours = options.strict_tours;
  session.sent_exchange = options.sent_exchange;
  session.sent_serial = options.sent_serial;
  session.station = options.station;
  if (session.own_call.empty()) {
    std::cerr << kProgram << ": " << Shown(source)
              << " names no station call sign; give one with --call\n";
    return 2;
  }
  if (stats::HasControl(session.own_call)) {
    std::cerr << kProgram << ": the station call sign of " << Shown(source)
              << " holds a control character; give one with --call\n";
    return 1;
  }

  std::filesystem::path out;
  if (!EnterOutputFolder(kProgram, options.out_dir, &out)) return 1;
  SessionResult result = RunSession(records, session);
  if (options.quiet) {
    std::cout << result.score << "\n";
  } else {
    ScreenOptions screen;
    screen.own_call = session.own_call;
    screen.source = source;
    screen.strict_tours = options.strict_tours;
    screen.all = options.all;
    screen.sent_exchange_given = options.sent_exchange || options.sent_serial;
    PrintResult(std::cout, result, records, screen);
  }
  const std::string html_file = options.html ? kHtmlFile : "";
  if (options.html) {
    const std::string page = RenderPage(
        BuildPageModel(result, records, PageOptions{session.own_call, source}));
    if (!stats::DefaultEnv()->ReplaceFile(html_file, {page})) {
      result.failed_files[html_file] = std::strerror(errno);
    }
  }
  const bool written = PrintFiles(options.quiet ? nullptr : &std::cout,
                                  std::cerr, result, out, html_file);
  return written ? 0 : kFilesNotWritten;
}

int Main(int argc, char** argv) {
  PrepareConsole();
  Options options;
  std::string problem;
  const Parsed parsed = ParseArguments(argc, argv, &options, &problem);
  if (parsed == Parsed::kRun) WarnOfUnknownCategory(options.station.category);
  const int answered =
      AnswerUsage(kProgram, ZELMAR_VERSION, parsed,
                  std::string(kUsage) + "\n" + UsageExamples(), problem);
  if (answered >= 0) return answered;
  return FinishOutput(kProgram, Score(options));
}

}  // namespace
}  // namespace zelmar

int main(int argc, char** argv) { return zelmar::Main(argc, argv); }
