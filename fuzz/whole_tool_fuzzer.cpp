// Any bytes as an ADIF log, through the same path as zelmar-score: the
// reader, the session that replays the log through the plug-in, the screen
// and the HTML page, with the plug-in's files in memory. The first byte
// picks the tool's options and whether the screen and page are drawn. Run with
// -rss_limit_mb=256 and a time limit per input (scripts/fuzz.sh), it
// catches memory that grows faster than the log and aborts; the counts on
// screen must reconcile, and no byte of the log may break a line of the
// Cabrillo log.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "stats/core/text.h"
#include "stats/test_support/memory_env.h"
#include "tools/score/adif_reader.h"
#include "tools/score/report_page.h"
#include "tools/score/score_screen.h"
#include "tools/score/score_session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t choice = data[0];
  const std::string_view log(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::vector<zelmar::AdifRecord> records;
  zelmar::AdifError error;
  if (!zelmar::ReadAdif(log, &records, &error)) return 0;  // the tool stops

  zelmar::SessionOptions options;
  options.own_call = stats::AsciiUpper(zelmar::OwnCallOf(records));
  if (options.own_call.empty()) options.own_call = "UA3A";
  if (stats::HasControl(options.own_call)) return 0;  // the tool refuses it
  options.strict_tours = choice & 1;
  options.sent_serial = choice & 2;
  stats::testing::MemoryEnv files;
  options.files = &files;
  const zelmar::SessionResult result = zelmar::RunSession(records, options);

  // The screen and the page take about two fifths of a run, mostly the same
  // work whatever the log; a third bit of the first byte asks for them, so
  // that the other half of the runs go to the reader and the session.
  if (choice & 4) {
    std::ostringstream screen;
    zelmar::ScreenOptions shown;
    shown.own_call = options.own_call;
    shown.source = "fuzz";
    shown.strict_tours = options.strict_tours;
    zelmar::PrintResult(screen, result, records, shown);
    const std::string page = zelmar::RenderPage(zelmar::BuildPageModel(
        result, records, zelmar::PageOptions{options.own_call, "fuzz"}));
  }

  const size_t accounted = result.stored + result.duplicates + result.rejected +
                           result.unreadable.size() + result.not_qsos +
                           (options.strict_tours ? result.refused : 0);
  if (accounted != records.size()) std::abort();

  // The Cabrillo log: every line a tag of ours or a QSO line, one end tag.
  const std::string cabrillo = files.Bytes(result.cabrillo_file);
  size_t ends = 0;
  for (size_t at = 0; at < cabrillo.size();) {
    const size_t end = cabrillo.find("\r\n", at);
    if (end == std::string::npos) std::abort();  // a line without its CR LF
    const std::string line = cabrillo.substr(at, end - at);
    if (line.find_first_of("\r\n") != std::string::npos) std::abort();
    ends += line == "END-OF-LOG:";
    at = end + 2;
  }
  if (!cabrillo.empty() && ends != 1) std::abort();
  return 0;
}
