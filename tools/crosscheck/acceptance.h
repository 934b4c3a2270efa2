// The check of one log at submission, shared by `zelmar-check --accept` and
// the robot: whether the committee can take the log, its call, what it will
// count of it, and every warning in words, each QSO's with its line number.

#ifndef TOOLS_CROSSCHECK_ACCEPTANCE_H_
#define TOOLS_CROSSCHECK_ACCEPTANCE_H_

#include <optional>
#include <string>
#include <vector>

#include "stats/core/env.h"
#include "tools/rulebook/cabrillo_reader.h"
#include "tools/rulebook/log_rules.h"

namespace zelmar {

struct Acceptance {
  bool accepted = false;
  bool unreadable = false;  // the file itself could not be read
  std::string call;         // shown (UTF-8, controls escaped)
  std::string category;     // shown
  size_t lines = 0;         // QSO lines, X-QSO lines left out
  std::optional<int64_t> claimed;
  LogScore recount;
  std::vector<std::string> warnings, errors;  // shown, one line each
};

// Returns a key for the tables of calls and tours that no log can know in
// advance; the fixed one where the system gives no randomness (the results
// are the same under any key).
HashKey RandomHashKey(stats::Env& env);

// Checks the log `bytes` as the committee will take it, under `key`.
Acceptance AcceptLogBytes(std::string bytes, const HashKey& key);

// Reads the regular file `path` through `env` and checks it as
// AcceptLogBytes does; a file that cannot be read is `unreadable`, with the
// reason in `errors`.
Acceptance AcceptLogFile(const std::string& path, stats::Env& env);

// Returns "P points x M multipliers = S" of `score`.
std::string RecountText(const LogScore& score);

}  // namespace zelmar

#endif  // TOOLS_CROSSCHECK_ACCEPTANCE_H_
