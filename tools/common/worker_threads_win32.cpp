// CreateThread and one wait for them all (in batches, as the wait takes
// at most MAXIMUM_WAIT_OBJECTS handles).

#include <windows.h>

#include <algorithm>
#include <vector>

#include "tools/common/worker_threads.h"

namespace zelmar {
namespace {

// What one started thread needs: the shared job and its own index. It lives in `starts`, which
// outlives every thread because all are waited for before RunOnThreads returns.
struct Start {
  const std::function<void(size_t)>* job;
  size_t index;
};

DWORD WINAPI RunJob(LPVOID parameter) {
  const Start* start = static_cast<const Start*>(parameter);
  (*start->job)(start->index);
  return 0;
}

}  // namespace

size_t CoreCount() {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  // Kept to at least 1, as CoreCount promises.
  return info.dwNumberOfProcessors > 0 ? info.dwNumberOfProcessors : 1;
}

void YieldThread() { SwitchToThread(); }

void RunOnThreads(size_t count, const std::function<void(size_t)>& job) {
  // Sized once and never resized, so the &starts[t] handed to each thread stays valid.
  std::vector<Start> starts(count);
  std::vector<HANDLE> threads;
  std::vector<size_t> not_started;
  threads.reserve(count);  // no growth, so no throw, once threads run
  not_started.reserve(count);
  for (size_t t = 1; t < count; ++t) {
    starts[t] = {&job, t};
    HANDLE thread = CreateThread(nullptr, 0, RunJob, &starts[t], 0, nullptr);
    if (thread == nullptr) {
      not_started.push_back(t);
    } else {
      threads.push_back(thread);
    }
  }
  if (count > 0) job(0);
  // With 150 threads and a limit of 64 handles, the waits take 64, 64 and 22; TRUE waits until
  // every thread in the batch has ended.
  for (size_t at = 0; at < threads.size(); at += MAXIMUM_WAIT_OBJECTS) {
    const size_t batch =
        std::min<size_t>(MAXIMUM_WAIT_OBJECTS, threads.size() - at);
    WaitForMultipleObjects(static_cast<DWORD>(batch), threads.data() + at, TRUE,
                           INFINITE);
  }
  for (HANDLE thread : threads) CloseHandle(thread);
  for (size_t t : not_started) job(t);
}

}  // namespace zelmar
