// POSIX stand-ins for the few Windows services the plug-in uses. Paths come
// in the host's form with backslashes; they become slashes here. The
// settings file follows our own rules (env.cpp) over these files.
//
// The folder the plug-in writes in may hold anything a hostile log or
// another user planted there, so the file calls never write through a
// symbolic link, never open anything but a regular file, never block on a
// FIFO or a device, and never reuse a temporary file they did not create.

#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "stats/core/env.h"

extern char** environ;

namespace stats {
namespace {

// Days from the OLE epoch (30 December 1899) to the Unix epoch.
constexpr double kUnixEpochDay = 25569.0;

// The largest file read whole: far above any settings or insert file.
constexpr size_t kMaxReadBytes = size_t{64} << 20;

// What a new file gets before the umask, as fopen would give it.
constexpr mode_t kNewFileMode = 0666;

std::string NativePath(std::string_view path) {
  std::string native(path);
  for (char& c : native) {
    if (c == '\\') c = '/';
  }
  return native;
}

// An open file descriptor, closed when it goes.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      Close();
      fd_ = other.fd_;
      other.fd_ = -1;
    }
    return *this;
  }
  ~Fd() { Close(); }
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }
  // Returns true when the descriptor was closed without an error.
  bool Close() {
    const bool closed = fd_ < 0 || close(fd_) == 0;
    fd_ = -1;
    return closed;
  }

 private:
  int fd_;
};

// Opens `path` for writing with `flags` (O_CREAT, O_TRUNC, O_APPEND ...),
// never through a symbolic link and never anything but a regular file.
Fd OpenForWriting(const std::string& path, int flags) {
  Fd fd(open(path.c_str(),
             O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | flags,
             kNewFileMode));
  struct stat info;
  if (fd.ok() && (fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))) {
    fd.Close();
    errno = EINVAL;
  }
  return fd;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool WritePieces(Fd& fd, std::initializer_list<std::string_view> pieces) {
  bool written = true;
  for (std::string_view piece : pieces) {
    written = written && WriteAll(fd.get(), piece);
  }
  return fd.Close() && written;
}

bool IsSymbolicLink(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

class PosixEnv final : public Env {
 public:
  COleDateTime UtcNow() override {
    const time_t now = time(nullptr);
    const time_t day = now / 86400;
    const double seconds = static_cast<double>(now - day * 86400);
    return COleDateTime{
        kUnixEpochDay + static_cast<double>(day) + seconds / 86400.0,
        COleDateTime::kValid};
  }

  void StartProgram(const char* command_line) override {
    const std::string program = NativePath(command_line);
    if (access(program.c_str(), X_OK) != 0) return;
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid;
    posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  }

  void ShowMessage(const char* text) override {
    std::fprintf(stderr, "%s\n", text);
  }

  // Only a regular file of bounded size is read: a FIFO, a device or a
  // link to one would otherwise block the host or exhaust its memory. A
  // link to a regular file is followed: reading through it harms nothing.
  bool ReadFile(std::string_view path, std::string* bytes) override {
    Fd fd(open(NativePath(path).c_str(),
               O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd.ok()) return false;
    struct stat info;
    std::string read;
    bool ok = fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode) &&
              info.st_size <= static_cast<off_t>(kMaxReadBytes);
    while (ok) {
      char chunk[65536];
      const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n == 0) break;
      ok = n > 0 && read.size() + static_cast<size_t>(n) <= kMaxReadBytes;
      if (ok) read.append(chunk, static_cast<size_t>(n));
    }
    if (ok) bytes->append(read);
    return ok;
  }

  // A symbolic link planted at the name is replaced by the file, never
  // written through.
  bool WriteFile(std::string_view path, std::string_view bytes) override {
    const std::string target = NativePath(path);
    Fd fd = OpenForWriting(target, O_CREAT | O_TRUNC);
    if (!fd.ok() && errno == ELOOP && IsSymbolicLink(target) &&
        unlink(target.c_str()) == 0) {
      fd = OpenForWriting(target, O_CREAT | O_EXCL);
    }
    return fd.ok() && WritePieces(fd, {bytes});
  }

  bool AppendFile(std::string_view path, std::string_view bytes) override {
    Fd fd = OpenForWriting(NativePath(path), O_CREAT | O_APPEND);
    return fd.ok() && WritePieces(fd, {bytes});
  }

  // The new contents go to a temporary file of a unique name beside the
  // target, created by this call alone, which takes the target's place only
  // once every byte is on disk: a full disk or a crash leaves the old file
  // whole, and the old file's permission bits stay. An existing file that
  // may not be written itself is not replaced, as on Windows. In a folder
  // that takes no new file, a writable target is rewritten in place, which
  // is what the platform's own functions do.
  bool ReplaceFile(std::string_view path,
                   std::initializer_list<std::string_view> pieces) override {
    return Replace(path, [&](Fd& fd) { return WritePieces(fd, pieces); });
  }

  bool ReplaceFileInPieces(std::string_view path,
                           const PieceSource& next) override {
    return Replace(path, [&](Fd& fd) {
      bool written = true;
      std::string piece;
      while (written && next(&piece)) written = WriteAll(fd.get(), piece);
      return fd.Close() && written;
    });
  }

 private:
  // Replaces `path` with what `write` writes to (and closes) its file.
  bool Replace(std::string_view path, const std::function<bool(Fd&)>& write) {
    const std::string target = NativePath(path);
    struct stat old;
    // A symbolic link at the name is replaced like a missing file.
    const bool exists =
        lstat(target.c_str(), &old) == 0 && !S_ISLNK(old.st_mode);
    if (exists &&
        (!S_ISREG(old.st_mode) || access(target.c_str(), W_OK) != 0)) {
      return false;
    }
    std::string temporary = target + ".tmp-XXXXXX";
    Fd fd(mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd.ok()) {
      if (!exists || (errno != EACCES && errno != EPERM && errno != EROFS)) {
        return false;
      }
      Fd in_place = OpenForWriting(target, O_TRUNC);
      return in_place.ok() && write(in_place);
    }
    mode_t mode = old.st_mode & 07777;
    if (!exists) {
      // Read once: reading the umask means setting it, which another
      // thread writing a file at the same moment must never see.
      static const mode_t mask = [] {
        const mode_t current = umask(0);
        umask(current);
        return current;
      }();
      mode = kNewFileMode & ~mask;
    }
    if (fchmod(fd.get(), mode) == 0 && write(fd) &&
        std::rename(temporary.c_str(), target.c_str()) == 0) {
      return true;
    }
    unlink(temporary.c_str());
    return false;
  }
};

}  // namespace

Env* DefaultEnv() {
  static PosixEnv* env = new PosixEnv;  // never destroyed: used until exit
  return env;
}

}  // namespace stats
