// Threads for the tools, one implementation per platform: std::thread on
// POSIX (worker_threads_posix.cpp), the Windows API on Windows
// (worker_threads_win32.cpp), where the shipped build's C++ library has no
// std::thread.

#ifndef TOOLS_COMMON_WORKER_THREADS_H_
#define TOOLS_COMMON_WORKER_THREADS_H_

#include <cstddef>
#include <functional>

namespace zelmar {

// Returns how many cores the machine has, at least 1.
size_t CoreCount();

// Lets another thread run on this core for a while.
void YieldThread();

// Calls `job(t)` for t from 0 to `count` - 1 at once: 0 on the calling
// thread, each other on a thread of its own; returns when all have.
// `job` must not throw. A thread that cannot be started runs its job on
// the calling thread afterwards, so every job runs; when even the room to
// note the threads runs out, std::bad_alloc is thrown before any starts.
void RunOnThreads(size_t count, const std::function<void(size_t)>& job);

}  // namespace zelmar

#endif  // TOOLS_COMMON_WORKER_THREADS_H_
