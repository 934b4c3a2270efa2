// Any bytes as an ADIF log, through the score command itself, as
// zelmar-score runs it: the reader, the session that replays the log
// through the plug-in, the screen and the HTML page, with the plug-in's
// files in memory. The first byte picks the tool's options and whether the
// page is drawn. Run with -rss_limit_mb=256 and a time limit per input
// (scripts/fuzz.sh), it catches memory that grows faster than the log and
// aborts; the counts on screen must reconcile, and no byte of the log may
// break a line of the Cabrillo log.

#include <cstdlib>
#include <sstream>
#include <string>

#include "stats/results/score_summary.h"
#include "stats/test_support/memory_env.h"
#include "tools/score/score_command.h"

namespace {

// The first number of `screen` after `label`, or -1.
long NumberAfter(const std::string& screen, const std::string& label,
                 size_t from = 0) {
  const size_t at = screen.find(label, from);
  if (at == std::string::npos) return -1;
  return std::strtol(screen.c_str() + at + label.size(), nullptr, 10);
}

// "Records read: N = a stored + b duplicates + c rejected [+ d ...]": the
// parts add up to N. The line is the one after the summary's credit and a
// blank line: a band of the log is a row of the summary and may read
// "Records read: " too, but a row ends in its counts, never in the credit.
bool Reconciles(const std::string& screen) {
  const std::string anchor =
      std::string("\n") + stats::kSummaryCredit + "\n\nRecords read: ";
  const size_t credit = screen.find(anchor);
  if (credit == std::string::npos) return false;
  const size_t line = screen.find("Records read: ", credit);
  const size_t end = screen.find('\n', line);
  const std::string text = screen.substr(line, end - line);
  long sum = NumberAfter(text, "= ");
  for (size_t plus = text.find(" + "); plus != std::string::npos;
       plus = text.find(" + ", plus + 3)) {
    sum += NumberAfter(text, " + ", plus);
  }
  return sum == NumberAfter(text, "Records read: ");
}

// Every line of the Cabrillo log a tag of ours or a QSO line, one end tag.
bool WellFormedCabrillo(const std::string& cabrillo) {
  size_t ends = 0;
  for (size_t at = 0; at < cabrillo.size();) {
    const size_t end = cabrillo.find("\r\n", at);
    if (end == std::string::npos) return false;  // a line without its CR LF
    const std::string line = cabrillo.substr(at, end - at);
    if (line.find_first_of("\r\n") != std::string::npos) return false;
    ends += line == "END-OF-LOG:";
    at = end + 2;
  }
  return cabrillo.empty() || ends == 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t choice = data[0];
  stats::testing::MemoryEnv files;
  files.files["log.adi"].assign(reinterpret_cast<const char*>(data) + 1,
                                size - 1);
  zelmar::ScoreOptions options;
  options.log_path = "log.adi";
  options.call = "UA3A";
  options.strict_tours = choice & 1;
  options.sent_serial = choice & 2;
  // The page takes about a third of a run, mostly the same work whatever
  // the log; a third bit of the first byte asks for it, so that the other
  // half of the runs go to the reader and the session.
  options.html = choice & 4;
  std::ostringstream out, err;
  const int status =
      zelmar::RunScoreCommand(options, files, zelmar::ToolStreams{out, err});
  if (status != 0) return 0;  // an unreadable log, refused with a reason
  if (!Reconciles(out.str())) std::abort();
  for (const auto& [path, bytes] : files.files) {
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".cbr") == 0 &&
        !WellFormedCabrillo(bytes)) {
      std::abort();
    }
  }
  return 0;
}
