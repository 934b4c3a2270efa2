/*
 * Scores an ADIF log with the contest plug-in from the command line. ParseScoreArguments fills a
 * ScoreOptions, which RunScoreCommand then follows: it reads the log or the bundled sample, runs
 * the plug-in session over the records, asks for the committee's recount of the Cabrillo log the
 * session wrote, prints the screen, the JSON object or the bare score, writes report.html and
 * hands the files to PrintFiles. The log's text in `data` must outlive the records, which view it.
 * A failed write, the page's included, is entered in the result's failed_files, which
 * CommitteeRecount and PrintFiles both receive.
 */
#include "tools/score/score_command.h"

#include <map>

#include "stats/core/text.h"
#include "stats/station/station_dialog.h"
#include "tools/common/console.h"
#include "tools/common/files.h"
#include "tools/common/json_text.h"
#include "tools/common/shown_text.h"
#include "tools/score/adif_reader.h"
#include "tools/score/report_page.h"
#include "tools/score/sample_log.h"
#include "tools/score/score_screen.h"

namespace zelmar {
namespace {

constexpr const char* kProgram = "zelmar-score";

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
    "  --json             print one JSON object for scripts: the plug-in's\n"
    "                     score, the committee's recount and the QSOs it\n"
    "                     will not count\n"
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
    "log, a file without ADIF records (a Cabrillo log, say), or a screen\n"
    "output that could not be written; 2 bad usage; 3\n"
    "scored, but a file was not written whole (each is named, with the\n"
    "reason, on standard error)\n";

// Reads the value of a station option: line breaks are allowed where the
// dialog has lines; anything else would add lines or sections to the files
// the plug-in writes.
bool TakeStationText(CommandLine& line, std::optional<std::string>* target) {
  std::string text;
  if (!line.TakeValue(&text)) return false;
  // Only --address and --soapbox may hold CR or LF; for every other station option a line break is
  // refused like any other control character, so "--name" with a newline is bad usage.
  const bool lines = line.arg() == "--address" || line.arg() == "--soapbox";
  for (char c : text) {
    if (stats::IsControl(c) && !(lines && (c == '\r' || c == '\n'))) {
      line.BadUsage("option '" + line.arg() + "' holds a control character");
      return false;
    }
  }
  *target = text;
  return true;
}

// Takes one option of the score command's own; false on bad usage.
bool TakeOption(CommandLine& line, ScoreOptions* o) {
  // Maps each station flag to the optional field it fills, so one branch below serves all seven;
  // an unset field stays nullopt rather than empty.
  const std::map<std::string, std::optional<std::string>*> station_flags = {
      {"--name", &o->station.name},
      {"--category", &o->station.category},
      {"--club", &o->station.club},
      {"--email", &o->station.email},
      {"--operators", &o->station.operators},
      {"--address", &o->station.address},
      {"--soapbox", &o->station.soapbox}};
  const std::string& arg = line.arg();
  std::string text;
  // The call sign is only checked here; it is upper-cased later, in SessionOptionsOf.
  if (arg == "--call") {
    if (!line.TakeValue(&o->call)) return false;
    if (stats::HasControl(o->call)) {
      line.BadUsage("the call sign holds a control character");
      return false;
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
    if (!line.TakeValue(&text)) return false;
    if (stats::HasControl(text)) {
      line.BadUsage("option '--sent-exchange' holds a control character");
      return false;
    }
    o->sent_exchange = text;
  } else if (arg == "--quiet") {
    o->quiet = true;
  } else if (arg == "--json") {
    o->json = true;
  } else if (station_flags.count(arg)) {
    return TakeStationText(line, station_flags.at(arg));
  } else {
    line.BadUsage("unknown option '" + Shown(arg) + "'");
    return false;
  }
  return true;
}

// A typed category is allowed, as in the dialog, but is most often a typo.
void WarnOfUnknownCategory(const std::optional<std::string>& category,
                           std::ostream& err) {
  // No category given means nothing to warn of; the match ignores case, so "sosb-cw-lp" counts as
  // known.
  if (!category) return;
  for (const char* known : stats::kCategories) {
    if (stats::EqualsIgnoringCase(*category, known)) return;
  }
  // Only a warning: the run goes on with the typed category, and the known names follow, separated
  // by ", ".
  err << kProgram << ": warning: the category \"" << Shown(*category)
      << "\" is none of the dialog's:";
  const char* separator = " ";
  for (const char* known : stats::kCategories) {
    err << separator << known;
    separator = ", ";
  }
  err << "\n";
}

// A bar for the reading of a large log.
void ShowReading(const ToolStreams& io, size_t done, size_t total) {
  const int width = 40;
  // With total 4 and done 3: filled = 3*40/4 = 30 and percent = 75; a total of 0 shows a full bar
  // and 100% rather than dividing by zero.
  const int filled = total ? static_cast<int>(done * width / total) : width;
  const int percent = total ? static_cast<int>(done * 100 / total) : 100;
  std::string line = "reading [" + std::string(filled, '#') +
                     std::string(width - filled, '.') + "] ";
  // Pads the percent to three characters so the line keeps its width: 5 gives "  5%", 75 gives "
  // 75%", 100 gives "100%".
  line += std::string(percent < 10    ? 2
                      : percent < 100 ? 1
                                      : 0,
                      ' ') +
          std::to_string(percent) + "%";
  // The last argument marks the final update, when done has reached total.
  ShowProgress(io, line, done == total);
}

// True when `data` begins, after blank lines, with a Cabrillo log's first
// tag.
bool LooksLikeCabrillo(std::string_view data) {
  // A UTF-8 byte order mark is skipped first; only blanks, tabs and line ends may come before the
  // tag, and a text of blanks alone is not Cabrillo.
  if (data.substr(0, 3) == "\xEF\xBB\xBF") data.remove_prefix(3);
  const size_t start = data.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return false;
  return stats::StartsWithIgnoringCase(data.substr(start), "START-OF-LOG:");
}

// Reads the log named in `options` (the bundled sample when none) into
// `data` and its `records`, which view `data`, and names where it came
// from. Returns false after saying why.
bool ReadRecords(const ScoreOptions& options, stats::Env& env,
                 const ToolStreams& io, std::string* data,
                 std::vector<AdifRecord>* records, std::string* source) {
  *source = "bundled sample log";
  // An empty log path means the bundled sample; "-" is passed on to ReadLogFile and named
  // "standard input" in messages.
  if (options.log_path.empty()) {
    *data = std::string(SampleLog());
  } else {
    if (!ReadLogFile(kProgram, env, options.log_path, InputKind::kStream, data,
                     io)) {
      return false;
    }
    *source = options.log_path == "-" ? "standard input" : options.log_path;
  }
  AdifError error;
  // The bar is shown only when the streams allow progress and the log exceeds 1 << 20 = 1,048,576
  // bytes; otherwise an empty AdifProgress is passed.
  const bool progress = io.progress && data->size() > (1 << 20);
  const AdifProgress show = [&io](size_t done, size_t total) {
    ShowReading(io, done, total);
  };
  if (!ReadAdif(*data, records, &error, progress ? show : AdifProgress())) {
    io.err << kProgram << ": " << ShownName(*source) << ": "
           << Shown(error.ToString()) << "\n";
    return false;
  }
  if (!records->empty()) return true;
  // Any text reads as an ADIF header without records: say so, rather than
  // score nothing.
  io.err << kProgram << ": no ADIF records in " << ShownName(*source) << "\n";
  // The hint is given only after the failure message, as a second line.
  if (LooksLikeCabrillo(*data)) {
    io.err << kProgram
           << ": it is a Cabrillo log; zelmar-check --accept checks those\n";
  }
  return false;
}

// The own call is --call when given, else OwnCallOf(records), upper-cased either way; an empty
// result is refused by RunScoreCommand.
SessionOptions SessionOptionsOf(const ScoreOptions& options,
                                const std::vector<AdifRecord>& records) {
  SessionOptions session;
  session.own_call = stats::AsciiUpper(options.call.empty() ? OwnCallOf(records)
                                                            : options.call);
  session.cabrillo = options.cabrillo;
  session.strict_tours = options.strict_tours;
  session.sent_exchange = options.sent_exchange;
  session.sent_serial = options.sent_serial;
  session.station = options.station;
  return session;
}

// The run for scripts: one JSON object.
void PrintJson(const SessionResult& result,
               const std::optional<Recount>& recount, const std::string& source,
               std::ostream& out) {
  // Without a recount committee_score is null, the committee_points and committee_multipliers keys
  // are left out, and not_counted is an empty array.
  out << "{\"source\": " << JsonString(ShownName(source))
      << ", \"records\": " << result.records << ", \"qsos\": " << result.stored
      << ", \"plugin_score\": " << result.score << ", \"committee_score\": ";
  if (recount) {
    out << recount->score.score
        << ", \"committee_points\": " << recount->score.points
        << ", \"committee_multipliers\": " << recount->score.multipliers;
  } else {
    out << "null";
  }
  out << ", \"not_counted\": [";
  const char* separator = "";
  for (const UncountedLine& line :
       recount ? recount->uncounted : std::vector<UncountedLine>()) {
    out << separator << "{\"line\": " << line.line
        << ", \"call\": " << JsonString(Shown(line.call))
        << ", \"band\": " << JsonString(line.band)
        << ", \"time\": " << JsonString(line.time)
        << ", \"reason\": " << JsonString(Shown(line.reason)) << "}";
    separator = ", ";
  }
  out << "]}\n";
}

void PrintScreen(const ScoreOptions& options, const SessionResult& result,
                 const std::optional<Recount>& recount,
                 const std::vector<AdifRecord>& records,
                 const std::string& own_call, const std::string& source,
                 std::ostream& out) {
  // --json wins over --quiet; --quiet prints only the plug-in's score and a newline.
  if (options.json) {
    PrintJson(result, recount, source, out);
    return;
  }
  if (options.quiet) {
    out << result.score << "\n";
    return;
  }
  ScreenOptions screen;
  screen.own_call = own_call;
  screen.source = source;
  screen.strict_tours = options.strict_tours;
  screen.all = options.all;
  // Either way of setting the sent exchange counts as given.
  screen.sent_exchange_given = options.sent_exchange || options.sent_serial;
  PrintResult(out, result, records, screen);
  PrintRecount(out, result, recount, options.all);
}

}  // namespace

std::optional<Recount> CommitteeRecount(const SessionResult& result,
                                        stats::Env& files) {
  // No recount when no Cabrillo file was written, when writing it failed, when it cannot be read
  // back, or when ReadCabrillo gives any refusal other than kNone.
  if (result.cabrillo_file.empty() ||
      result.failed_files.count(result.cabrillo_file) != 0) {
    return std::nullopt;
  }
  std::string bytes;
  if (!files.ReadFile(result.cabrillo_file, &bytes).ok()) return std::nullopt;
  CabrilloLog log;
  if (ReadCabrillo(std::move(bytes), &log) != LogRefusal::kNone) {
    return std::nullopt;
  }
  return RecountAlone(log, HashKey());
}

std::string ScoreUsage() {
  return std::string(kUsage) + "\n" + UsageExamples();
}

Parsed ParseScoreArguments(int argc, char** argv, ScoreOptions* o,
                           std::string* problem) {
  CommandLine line(argc, argv);
  Parsed parsed = Parsed::kRun;
  // The loop stops at the first outcome other than kRun, such as --help or bad usage, so later
  // arguments are not looked at.
  while (parsed == Parsed::kRun && line.Next()) {
    if (line.IsOperand()) {
      if (line.arg().empty()) {
        parsed = line.BadUsage("the log's name is empty");
      } else if (!o->log_path.empty()) {
        parsed = line.BadUsage("only one log at a time");
      } else {
        o->log_path = line.arg();
      }
    } else if (!line.TakeCommon(&o->out_dir, &parsed) && !TakeOption(line, o)) {
      parsed = Parsed::kBadUsage;
    }
  }
  // Checked after every argument, so the two options clash in either order.
  if (parsed == Parsed::kRun && o->sent_exchange && o->sent_serial) {
    parsed =
        line.BadUsage("--sent-exchange and --sent-serial exclude each other");
  }
  *problem = line.problem();
  return parsed;
}

int RunScoreCommand(const ScoreOptions& options, stats::Env& env,
                    const ToolStreams& io) {
  // The warning comes before the log is read, so it shows even when reading then fails.
  WarnOfUnknownCategory(options.station.category, io.err);
  std::string data;  // the records view it
  std::vector<AdifRecord> records;
  std::string source;
  if (!ReadRecords(options, env, io, &data, &records, &source)) return 1;
  const SessionOptions session = SessionOptionsOf(options, records);
  // A missing call sign exits 2, as bad usage does, since --call would cure it; a call sign with a
  // control character exits 1.
  if (session.own_call.empty()) {
    io.err << kProgram << ": " << ShownName(source)
           << " names no station call sign; give one with --call\n";
    return 2;
  }
  if (stats::HasControl(session.own_call)) {
    io.err << kProgram << ": the station call sign of " << ShownName(source)
           << " holds a control character; give one with --call\n";
    return 1;
  }
  std::string out;
  // The output folder is entered before the session, which writes the plug-in's files through
  // `env`.
  if (!EnterOutputFolder(kProgram, env, options.out_dir, &out, io)) return 1;
  SessionResult result = RunSession(records, session, env);
  // The recount reads back the Cabrillo file the session just wrote, so it must follow RunSession.
  const std::optional<Recount> recount = CommitteeRecount(result, env);
  PrintScreen(options, result, recount, records, session.own_call, source,
              io.out);
  // An empty name is passed to PrintFiles when --no-html is given.
  const std::string html_file = options.html ? kHtmlFile : "";
  if (options.html) {
    PageModel model =
        BuildPageModel(result, records, PageOptions{session.own_call, source});
    AddRecount(recount, &model);
    const std::string page = RenderPage(model);
    // A failed page write joins the session's failed files before PrintFiles sees them, so it is
    // treated as they are.
    const stats::Status written = env.ReplaceFile(html_file, {page});
    if (!written.ok()) result.failed_files[html_file] = written.reason();
  }
  // With --quiet or --json PrintFiles gets no output stream, so standard output holds only the
  // score or the JSON object; its errors still go to io.err.
  const bool written =
      PrintFiles(options.quiet || options.json ? nullptr : &io.out, io.err,
                 result, env, out, html_file);
  return written ? 0 : kExitFilesNotWritten;
}

}  // namespace zelmar
