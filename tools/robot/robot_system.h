// What the robot needs of the system beyond the environment's files: the
// committee's token kept private, the data folder held by one robot at a
// time, and the stop signals. robot_system_posix.cpp; the robot runs on
// POSIX systems only.

#ifndef TOOLS_ROBOT_ROBOT_SYSTEM_H_
#define TOOLS_ROBOT_ROBOT_SYSTEM_H_

#include <functional>
#include <memory>
#include <string>

#include "stats/core/status.h"

namespace zelmar {

// Makes the folder `path` open to its owner alone: the database holds the
// entrants' e-mail addresses.
stats::Status KeepFolderPrivate(const std::string& path);

// Creates `path`, which must not exist (nor be a link), readable and
// writable by its owner alone, with `bytes`, synced.
stats::Status WritePrivateFile(const std::string& path,
                               const std::string& bytes);

// Reads `path`, a regular file and no link, up to `max_bytes`; kNotFound
// when it is missing.
stats::Status ReadPrivateFile(const std::string& path, size_t max_bytes,
                              std::string* bytes);

// Holds the lock file `path` while it lives; Take fails when another
// process holds it.
class FolderLock {
 public:
  static stats::Status Take(const std::string& path,
                            std::unique_ptr<FolderLock>* lock);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  const int fd_;
};

// While it lives, SIGTERM and SIGINT call `on_stop` once, on a thread of
// their own, instead of ending the process. Must be made before any other
// thread starts, so that all of them leave the signals to it.
class StopSignals {
 public:
  explicit StopSignals(std::function<void()> on_stop);
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 private:
  struct Waiter;
  std::unique_ptr<Waiter> waiter_;
};

}  // namespace zelmar

#endif  // TOOLS_ROBOT_ROBOT_SYSTEM_H_
