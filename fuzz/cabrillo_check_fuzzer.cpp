// Any bytes as submitted Cabrillo logs: the first byte says how many logs
// the rest is cut into, and the whole check runs on them with every output
// rendered. No abort, and the verdicts must add up: every QSO line has one
// status, counted QSOs are ok or unchecked, and a partner is a real line.

#include <cstdlib>
#include <string>
#include <vector>

#include "tools/rulebook/cabrillo_reader.h"
#include "tools/crosscheck/check_outputs.h"
#include "tools/crosscheck/log_checker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t pieces = 1 + data[0] % 4;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  zelmar::CheckRun run;
  for (size_t i = 0; i < pieces; ++i) {
    const size_t from = bytes.size() * i / pieces,
                 to = bytes.size() * (i + 1) / pieces;
    zelmar::CheckedFile file{"log" + std::to_string(i), "log", ""};
    zelmar::CabrilloLog log;
    const zelmar::LogRefusal refusal =
        zelmar::ReadCabrillo(bytes.substr(from, to - from), &log);
    if (refusal != zelmar::LogRefusal::kNone) {
      file.refusal = zelmar::RefusalText(refusal);
    } else {
      file.log = static_cast<uint32_t>(run.logs.size());
      run.logs.push_back(std::move(log));
      run.file_of_log.push_back(static_cast<uint32_t>(run.files.size()));
    }
    run.files.push_back(file);
  }
  if (!zelmar::DuplicateCalls(run.logs).empty()) return 0;  // the tool stops
  run.verdicts = zelmar::CheckLogs(run.logs, zelmar::CheckLimits());
  for (size_t l = 0; l < run.logs.size(); ++l) {
    const zelmar::LogVerdict& v = run.verdicts[l];
    int64_t lines = 0;
    for (int64_t count : v.counts) lines += count;
    if (lines != v.qso_lines ||
        v.counted !=
            v.counts[static_cast<int>(zelmar::QsoStatus::kOk)] +
                v.counts[static_cast<int>(zelmar::QsoStatus::kUnchecked)]) {
      std::abort();
    }
    for (const zelmar::QsoVerdict& q : v.qsos) {
      if (q.partner_qso != zelmar::kNoIndex &&
          (q.partner_log >= run.logs.size() ||
           q.partner_qso >= run.logs[q.partner_log].qsos.size())) {
        std::abort();
      }
    }
  }
  zelmar::PrepareReports(run);
  for (size_t l = 0; l < run.logs.size(); ++l) zelmar::EntrantReport(run, l);
  zelmar::ResultsCsv(run);
  zelmar::ResultsPage(run);
  return 0;
}
