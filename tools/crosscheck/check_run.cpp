/*
 * Reads each file of a run into a Cabrillo log on every core and judges it alone, then gathers the
 * logs taken in file order. CrossCheckRun then judges them together, reusing those verdicts, so it
 * must follow ReadRunLogs.
 */
#include "tools/crosscheck/check_run.h"

#include "tools/common/parallel.h"
#include "tools/crosscheck/check_outputs.h"
#include "tools/crosscheck/log_checker.h"

namespace zelmar {

void ReadRunLogs(CheckRun& run, const HashKey& key, const FileBytes& bytes_of,
                 const std::function<void()>& starting) {
  const size_t total = run.files.size();
  // One slot per file, so each thread writes only its own index and needs no lock.
  std::vector<CabrilloLog> read(total);
  std::vector<LogVerdict> alone(total);
  ParallelFor(total, [&](size_t i) {
    CheckedFile& file = run.files[i];
    if (starting) starting();
    if (!file.refusal.empty()) return;
    std::string bytes, why;
    if (!bytes_of(i, &bytes, &why)) {
      file.refusal = why;
      return;
    }
    const LogRefusal refusal = ReadCabrillo(std::move(bytes), &read[i]);
    if (refusal != LogRefusal::kNone) {
      file.refusal = RefusalText(refusal);
      read[i] = CabrilloLog();  // its bytes are not needed
      return;
    }
    alone[i] = JudgeAlone(read[i], key);  // while its lines are in the cache
  });
  // Done after the parallel loop so logs keep the files' order whatever the threads' timing.
  for (size_t i = 0; i < total; ++i) {
    if (!run.files[i].refusal.empty()) continue;
    run.files[i].log = static_cast<uint32_t>(run.logs.size());
    run.logs.push_back(std::move(read[i]));
    run.verdicts.push_back(std::move(alone[i]));
    run.file_of_log.push_back(static_cast<uint32_t>(i));
  }
}

void CrossCheckRun(CheckRun& run, const CheckLimits& limits) {
  // CheckLogs takes the verdicts over; if their count differs from the logs', it judges each alone
  // again.
  run.verdicts = CheckLogs(run.logs, limits, std::move(run.verdicts));
  PrepareReports(run);
}

}  // namespace zelmar
