#include "tools/robot/call_rate.h"

namespace zelmar {

constexpr int64_t kHour = 3600;

bool CallRate::Take(const std::string& call, int64_t now) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (now - swept_ >= kHour) {
    // The table holds only the calls heard from within the hour.
    for (auto it = times_.begin(); it != times_.end();) {
      it = it->second.back() <= now - kHour ? times_.erase(it) : std::next(it);
    }
    swept_ = now;
  }
  std::deque<int64_t>& times = times_[call];
  while (!times.empty() && times.front() <= now - kHour) times.pop_front();
  if (times.size() >= per_hour_) return false;
  times.push_back(now);
  return true;
}

}  // namespace zelmar
