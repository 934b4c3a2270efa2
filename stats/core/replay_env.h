// An environment for programs that drive the plug-in themselves (the score
// tool, the benchmark, tests): the files and message box of another
// environment, a clock the caller sets, and no program ever started. A log
// replayed in another folder must not run an executable that happens to lie
// there under the companion's name.

#ifndef STATS_CORE_REPLAY_ENV_H_
#define STATS_CORE_REPLAY_ENV_H_

#include "stats/core/env.h"

namespace stats {

class ReplayEnv : public EnvWrapper {
 public:
  // `files` must outlive this environment; nullptr means DefaultEnv().
  explicit ReplayEnv(Env* files = nullptr)
      : EnvWrapper(files != nullptr ? files : DefaultEnv()) {}

  // The clock reads `now` until it is set again.
  void SetClock(const COleDateTime& now) { now_ = now; }
  COleDateTime UtcNow() override { return now_; }

  // Starts nothing.
  void StartProgram(const char*) override {}

 private:
  COleDateTime now_{0.0, COleDateTime::kValid};
};

}  // namespace stats

#endif  // STATS_CORE_REPLAY_ENV_H_
