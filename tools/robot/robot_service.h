// What the robot does, apart from HTTP: takes an upload (the window, the
// log's acceptance, the rate of its call, the store), runs the committee's
// cross-check over the latest log of every call and keeps its results.
// The HTTP layer (robot_http) only reads requests and writes answers.

#ifndef TOOLS_ROBOT_ROBOT_SERVICE_H_
#define TOOLS_ROBOT_ROBOT_SERVICE_H_

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "stats/core/env.h"
#include "tools/crosscheck/acceptance.h"
#include "tools/robot/call_rate.h"
#include "tools/robot/submission_store.h"

namespace zelmar {

// When logs are taken, and how many of one call an hour.
struct RobotPolicy {
  std::optional<int64_t> opens, closes;  // Unix seconds
  size_t per_call_hour = 30;
};

struct Upload {
  std::string log;    // the bytes as sent
  std::string email;  // may be empty
  int64_t now = 0;    // Unix seconds
};

enum class SubmitOutcome {
  kAccepted,   // stored and synced: the receipt stands
  kRefused,    // not a log the committee can take; `reasons` say why
  kTooMany,    // the call has sent too many logs this hour
  kNotStored,  // the store failed; `reasons` say why
};

struct SubmitAnswer {
  SubmitOutcome outcome = SubmitOutcome::kRefused;
  std::vector<std::string> reasons;  // shown text, one line each
  Acceptance acceptance;             // when the log was read
  StoredLog stored;                  // when accepted
  std::string secret;                // the report's, when accepted
};

// What a check covered.
struct CheckSummary {
  int64_t logs = 0, qsos = 0;
};

class Robot {
 public:
  // `store` and `env` (its randomness) must outlive the robot.
  Robot(SubmissionStore& store, stats::Env& env, RobotPolicy policy);

  // Takes one upload, whose log it keeps; safe from many threads at once.
  SubmitAnswer Submit(Upload upload);

  // Cross-checks the latest log of every call, as zelmar-check does, and
  // keeps the results page and each call's report. One check at a time.
  stats::Status RunCheck(int64_t now, CheckSummary* summary);

  // Says whether logs are taken at `now`: "" when they are, else why not.
  std::string WindowClosed(int64_t now) const;

  // The window in words, for the submission page.
  std::string WindowText() const;

  SubmissionStore& store() { return store_; }

 private:
  std::string NewSecret();

  SubmissionStore& store_;
  stats::Env& env_;
  const RobotPolicy policy_;
  const HashKey key_;
  CallRate rate_;
  std::mutex check_mutex_;
};

// The committee's token and the report secrets: random bytes written as
// lower-case hex digits.
inline constexpr size_t kTokenBytes = 32;   // 256 bits
inline constexpr size_t kSecretBytes = 16;  // 128 bits

// Sets `hex` to `size` bytes from the system's randomness, in hex.
stats::Status RandomHex(stats::Env& env, size_t size, std::string* hex);

// Returns true when `text` is `size` bytes written as RandomHex writes
// them.
bool IsRandomHex(const std::string& text, size_t size);

// The name a call's log goes by in the results and the reports: the call,
// each character a file name should not hold made '_', and ".log".
std::string LogFileName(const std::string& call);

}  // namespace zelmar

#endif  // TOOLS_ROBOT_ROBOT_SERVICE_H_
