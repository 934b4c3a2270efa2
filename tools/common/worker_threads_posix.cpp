// std::thread, joined before returning.

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

#include "tools/common/worker_threads.h"

namespace zelmar {

// hardware_concurrency gives 0 when it cannot tell, so the max turns that into 1.
size_t CoreCount() { return std::max(1u, std::thread::hardware_concurrency()); }

void YieldThread() { std::this_thread::yield(); }

void RunOnThreads(size_t count, const std::function<void(size_t)>& job) {
  std::vector<std::thread> threads;
  std::vector<size_t> not_started;
  threads.reserve(count);  // no growth, so no throw, once threads run
  not_started.reserve(count);
  for (size_t t = 1; t < count; ++t) {
    try {
      threads.emplace_back(job, t);
    } catch (const std::system_error&) {
      // The std::thread constructor throws std::system_error when no thread can start; that index
      // waits for the calling thread, after the joins.
      not_started.push_back(t);
    }
  }
  if (count > 0) job(0);
  for (std::thread& thread : threads) thread.join();
  for (size_t t : not_started) job(t);
}

}  // namespace zelmar
