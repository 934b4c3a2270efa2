// The robot's private files, folder lock and stop signals on POSIX.

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "tools/robot/robot_system.h"

namespace zelmar {
namespace {

// Reads errno here, so call it right after the failing system call, before anything else can
// change errno.
stats::Status Failed(const std::string& doing) {
  return stats::Status::IoError(doing + ": " + std::strerror(errno));
}

}  // namespace

// 0700 gives the owner read, write and search rights, and gives group and others nothing.
stats::Status KeepFolderPrivate(const std::string& path) {
  return chmod(path.c_str(), 0700) == 0 ? stats::Status()
                                        : Failed("cannot restrict " + path);
}

stats::Status WritePrivateFile(const std::string& path,
                               const std::string& bytes) {
  // O_EXCL fails if anything already exists at path, and O_NOFOLLOW refuses a link as the last
  // component. Mode 0600 is still reduced by the umask.
  const int fd = open(
      path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return Failed("cannot create " + path);
  size_t done = 0;
  // write can take fewer bytes than asked, so the loop resumes from done. It retries on EINTR and
  // stops on an error or a zero-byte write.
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  // Success needs every byte written and fsync to succeed. Otherwise the partial file is unlinked,
  // so the name is free again for a later create.
  const bool synced = done == bytes.size() && fsync(fd) == 0;
  const stats::Status status =
      synced ? stats::Status() : Failed("cannot write " + path);
  close(fd);
  if (!synced) unlink(path.c_str());
  return status;
}

stats::Status ReadPrivateFile(const std::string& path, size_t max_bytes,
                              std::string* bytes) {
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    return errno == ENOENT ? stats::Status::NotFound(path + " is missing")
                           : Failed("cannot read " + path);
  }
  struct stat info;
  stats::Status status;
  // Anything that is not a regular file (a folder, a device), and any file over max_bytes, is
  // refused before reading.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<size_t>(info.st_size) > max_bytes) {
    status = stats::Status::IoError(path + " is not a small regular file");
  } else {
    bytes->resize(static_cast<size_t>(info.st_size));
    // A single read of the whole size; any count other than that size is reported as a failure.
    const ssize_t n = read(fd, bytes->data(), bytes->size());
    if (n != static_cast<ssize_t>(bytes->size())) {
      status = Failed("cannot read " + path);
    }
  }
  close(fd);
  return status;
}

stats::Status FolderLock::Take(const std::string& path,
                               std::unique_ptr<FolderLock>* lock) {
  const int fd =
      open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return Failed("cannot open the lock file " + path);
  // With LOCK_NB, flock fails at once with EWOULDBLOCK instead of waiting when another process
  // holds the lock. The lock lasts until fd is closed, which the destructor does.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const stats::Status status =
        errno == EWOULDBLOCK
            ? stats::Status::IoError(
                  "another zelmar-robot is running on this data folder (it "
                  "holds " +
                  path + ")")
            : Failed("cannot lock " + path);
    close(fd);
    return status;
  }
  lock->reset(new FolderLock(fd));
  return stats::Status();
}

FolderLock::~FolderLock() { close(fd_); }

struct StopSignals::Waiter {
  sigset_t signals;
  std::thread thread;
};

StopSignals::StopSignals(std::function<void()> on_stop) : waiter_(new Waiter) {
  sigemptyset(&waiter_->signals);
  sigaddset(&waiter_->signals, SIGTERM);
  sigaddset(&waiter_->signals, SIGINT);
  // SIGUSR1 only ends the waiter when the robot stops of itself.
  sigaddset(&waiter_->signals, SIGUSR1);
  // Blocked before other threads start, so threads made later inherit the mask and only sigwait
  // receives these three signals.
  pthread_sigmask(SIG_BLOCK, &waiter_->signals, nullptr);
  waiter_->thread = std::thread([this, on_stop] {
    int signal = 0;
    // sigwait is retried until it returns 0 with a signal in signal.
    while (sigwait(&waiter_->signals, &signal) != 0) {
    }
    // The thread ends after its first signal, so on_stop runs at most once. SIGUSR1, which the
    // destructor sends, ends it without calling on_stop.
    if (signal != SIGUSR1) on_stop();
  });
}

StopSignals::~StopSignals() {
  // The signal goes to the waiter's own thread, waking sigwait so that join can return.
  pthread_kill(waiter_->thread.native_handle(), SIGUSR1);
  waiter_->thread.join();
}

}  // namespace zelmar
