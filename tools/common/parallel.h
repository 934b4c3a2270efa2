// Running independent pieces of work on every core: each worker takes the
// next index until none is left, so uneven pieces still share out well.

#ifndef TOOLS_COMMON_PARALLEL_H_
#define TOOLS_COMMON_PARALLEL_H_

#include <algorithm>
#include <atomic>
#include <cstddef>

#include "tools/common/worker_threads.h"

namespace zelmar {

// Returns how many threads work on `items` items should use: one (the
// calling thread) for small jobs, where starting threads costs more than
// they save, else 0 (every core).
inline size_t ThreadsFor(size_t items) { return items < 20000 ? 1 : 0; }

// Calls `work(i)` once for every i from 0 to count - 1, on up to `threads`
// threads (0: as many as the machine has cores); returns when all calls
// have. `work` must be safe to call for different indices at once and must
// not throw.
template <typename Work>
void ParallelFor(size_t count, const Work& work, size_t threads = 0) {
  const size_t cores = CoreCount();
  threads = std::min(count, threads == 0 ? cores : std::min(threads, cores));
  std::atomic<size_t> next{0};
  const auto run = [&](size_t) {
    for (size_t i; (i = next.fetch_add(1)) < count;) work(i);
  };
  if (threads <= 1) {
    run(0);
    return;
  }
  RunOnThreads(threads, run);
}

}  // namespace zelmar

#endif  // TOOLS_COMMON_PARALLEL_H_
