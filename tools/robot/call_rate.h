// How many logs each call has sent in the last hour, so that one call
// cannot flood the robot: past the limit its uploads are turned away until
// the oldest is an hour old. Kept in memory: a restart forgets the counts.

#ifndef TOOLS_ROBOT_CALL_RATE_H_
#define TOOLS_ROBOT_CALL_RATE_H_

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace zelmar {

class CallRate {
 public:
  explicit CallRate(size_t per_hour) : per_hour_(per_hour) {}

  // Counts an upload of `call` at `now` (Unix seconds) and returns true,
  // or returns false, counting nothing, when `call` has sent `per_hour`
  // uploads in the hour before `now`.
  bool Take(const std::string& call, int64_t now);

 private:
  const size_t per_hour_;
  std::mutex mutex_;
  std::unordered_map<std::string, std::deque<int64_t>> times_;
  int64_t swept_ = 0;  // when calls without a recent upload were last dropped
};

}  // namespace zelmar

#endif  // TOOLS_ROBOT_CALL_RATE_H_
