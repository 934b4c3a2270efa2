// An environment for programs that drive the plug-in themselves (the score
// tool, the benchmark, tests): the files and message box of another
// environment, a clock the caller sets, and no program ever started. A log
// replayed in another folder must not run an executable that happens to lie
// there under the companion's name.

#ifndef STATS_CORE_REPLAY_ENV_H_
#define STATS_CORE_REPLAY_ENV_H_

#include <string>
#include <vector>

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

  // Records the command line instead of starting it.
  void StartProgram(const char* command_line) override {
    started_.emplace_back(command_line);
  }
  const std::vector<std::string>& started() const { return started_; }

 private:
  COleDateTime now_{0.0, COleDateTime::kValid};
  std::vector<std::string> started_;
};

}  // namespace stats

#endif  // STATS_CORE_REPLAY_ENV_H_
