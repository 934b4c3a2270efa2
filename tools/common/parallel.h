// Running independent pieces of work on every core: each worker takes the
// next index until none is left, so uneven pieces still share out well.

#ifndef TOOLS_COMMON_PARALLEL_H_
#define TOOLS_COMMON_PARALLEL_H_

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>

#include "tools/common/worker_threads.h"

namespace zelmar {

// Returns how many threads work on `items` items should use: one (the
// calling thread) for small jobs, where starting threads costs more than
// they save, else 0 (every core).
inline size_t ThreadsFor(size_t items) { return items < 20000 ? 1 : 0; }

// Calls `work(i)` once for every i from 0 to count - 1, on up to `threads`
// threads (0: as many as the machine has cores); returns when all calls
// have. `work` must be safe to call for different indices at once. When a
// call throws (memory ran out, say), no further call starts, and the first
// exception is thrown again here, on the calling thread, once every thread
// is done: none ends the process from a worker.
template <typename Work>
void ParallelFor(size_t count, const Work& work, size_t threads = 0) {
  const size_t cores = CoreCount();
  threads = std::min(count, threads == 0 ? cores : std::min(threads, cores));
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  std::exception_ptr failure;
  const auto run = [&](size_t) {
    try {
      for (size_t i; (i = next.fetch_add(1)) < count;) work(i);
    } catch (...) {
      next.store(count);  // nobody takes another
      if (!failed.exchange(true)) failure = std::current_exception();
    }
  };
  if (threads <= 1) {
    run(0);
  } else {
    RunOnThreads(threads, run);
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace zelmar

#endif  // TOOLS_COMMON_PARALLEL_H_
