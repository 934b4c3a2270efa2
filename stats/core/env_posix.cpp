// POSIX stand-ins for the few Windows services the plug-in uses. Paths come
// in the host's form with backslashes; they become slashes here. The
// settings file follows our own rules (env.cpp) over these files.
//
// The folder the plug-in writes in may hold anything a hostile log or
// another user planted there, so the file calls never write through a
// symbolic link, never open anything but a regular file, never block on a
// FIFO or a device, and never reuse a temporary file they did not create.

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// The failure errno names, in the system's words; `error` 0 means that the
// call failed without saying why.
Status Failure(int error) {
  return Status::IoError(error != 0 ? std::strerror(error)
                                    : "not written whole");
}

Status FromErrno(bool succeeded) {
  return succeeded ? Status::Ok() : Failure(errno);
}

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
  const int error = errno;
  const bool closed = fd.Close();
  if (!written) errno = error;  // the write's reason, not the close's
  return closed && written;
}

bool IsSymbolicLink(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

FileKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::kRegular;
  if (S_ISDIR(mode)) return FileKind::kFolder;
  if (S_ISLNK(mode)) return FileKind::kLink;
  if (S_ISFIFO(mode)) return FileKind::kPipe;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return FileKind::kDevice;
  return FileKind::kOther;
}

// Reads `fd` to its end, appending to `bytes`; more than `max_bytes` in
// all fails with kTooLarge.
Status ReadToEnd(int fd, uint64_t max_bytes, std::string* bytes) {
  const size_t start = bytes->size();
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Failure(errno);
    if (n == 0) return Status::Ok();
    if (bytes->size() - start + static_cast<size_t>(n) > max_bytes) {
      return Status::TooLarge("larger than the limit");
    }
    bytes->append(chunk, static_cast<size_t>(n));
  }
}

// ReadToEnd, with a regular file measured first: one too large is refused
// before a byte is read, and one that fits is read into memory reserved
// once.
Status ReadMeasured(int fd, uint64_t max_bytes, std::string* bytes) {
  struct stat info;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    const uint64_t size = static_cast<uint64_t>(info.st_size);
    if (size > max_bytes) return Status::TooLarge("larger than the limit");
    bytes->reserve(bytes->size() + size);
  }
  return ReadToEnd(fd, max_bytes, bytes);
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
  Status ReadFile(std::string_view path, std::string* bytes) override {
    std::string read;
    const Status status = ReadRegularFile(path, kMaxReadBytes, &read);
    if (status.ok()) bytes->append(read);
    return status;
  }

  // A symbolic link planted at the name is replaced by the file, never
  // written through.
  Status WriteFile(std::string_view path, std::string_view bytes) override {
    const std::string target = NativePath(path);
    Fd fd = OpenForWriting(target, O_CREAT | O_TRUNC);
    if (!fd.ok() && errno == ELOOP && IsSymbolicLink(target) &&
        unlink(target.c_str()) == 0) {
      fd = OpenForWriting(target, O_CREAT | O_EXCL);
    }
    return FromErrno(fd.ok() && WritePieces(fd, {bytes}));
  }

  Status AppendFile(std::string_view path, std::string_view bytes) override {
    Fd fd = OpenForWriting(NativePath(path), O_CREAT | O_APPEND);
    return FromErrno(fd.ok() && WritePieces(fd, {bytes}));
  }

  // The new contents go to a temporary file of a unique name beside the
  // target, created by this call alone, which takes the target's place only
  // once every byte is on disk: a full disk or a crash leaves the old file
  // whole, and the old file's permission bits stay. An existing file that
  // may not be written itself is not replaced, as on Windows. In a folder
  // that takes no new file, a writable target is rewritten in place, which
  // is what the platform's own functions do.
  Status ReplaceFile(std::string_view path,
                     std::initializer_list<std::string_view> pieces) override {
    return FromErrno(
        Replace(path, [&](Fd& fd) { return WritePieces(fd, pieces); }));
  }

  Status ReplaceFileInPieces(std::string_view path,
                             const PieceSource& next) override {
    return FromErrno(Replace(path, [&](Fd& fd) {
      bool written = true;
      std::string piece;
      while (written && next(&piece)) written = WriteAll(fd.get(), piece);
      const int error = errno;
      const bool closed = fd.Close();
      if (!written) errno = error;
      return closed && written;
    }));
  }

  // Any file that reads to its end: a FIFO or a pipe blocks until its
  // writer is done, as the user asked for it by name.
  Status ReadStream(std::string_view path, uint64_t max_bytes,
                    std::string* bytes) override {
    Fd fd(open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (!fd.ok()) return Failure(errno);
    return ReadMeasured(fd.get(), max_bytes, bytes);
  }

  // Opened without waiting (a FIFO has no writer to wait for), then taken
  // only when it is a regular file.
  Status ReadRegularFile(std::string_view path, uint64_t max_bytes,
                         std::string* bytes) override {
    Fd fd(open(NativePath(path).c_str(),
               O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd.ok()) return Failure(errno);
    struct stat info;
    if (fstat(fd.get(), &info) != 0) return Failure(errno);
    if (!S_ISREG(info.st_mode)) return Status::IoError("not a regular file");
    return ReadMeasured(fd.get(), max_bytes, bytes);
  }

  Status ReadStandardInput(uint64_t max_bytes, std::string* bytes) override {
    return ReadMeasured(STDIN_FILENO, max_bytes, bytes);
  }

  Status GetFileInfo(std::string_view path, bool follow_links,
                     FileInfo* info) override {
    struct stat found;
    *info = FileInfo();
    const std::string native = NativePath(path);
    if ((follow_links ? stat(native.c_str(), &found)
                      : lstat(native.c_str(), &found)) != 0) {
      return errno == ENOENT ? Status::Ok() : Failure(errno);
    }
    info->kind = KindOf(found.st_mode);
    if (info->kind == FileKind::kRegular) {
      info->size = static_cast<uint64_t>(found.st_size);
    }
    return Status::Ok();
  }

  Status RemoveFile(std::string_view path) override {
    if (unlink(NativePath(path).c_str()) == 0 || errno == ENOENT) {
      return Status::Ok();
    }
    return Failure(errno);
  }

  Status RandomBytes(void* bytes, size_t size) override {
    Fd fd(open("/dev/urandom", O_RDONLY | O_CLOEXEC));
    if (!fd.ok()) return Failure(errno);
    char* at = static_cast<char*>(bytes);
    while (size > 0) {
      const ssize_t n = ::read(fd.get(), at, size);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return Failure(n < 0 ? errno : EIO);
      at += n;
      size -= static_cast<size_t>(n);
    }
    return Status::Ok();
  }

  Status RealPath(std::string_view path, std::string* real) override {
    char* resolved = realpath(NativePath(path).c_str(), nullptr);
    if (resolved == nullptr) return Failure(errno);
    *real = resolved;
    std::free(resolved);
    return Status::Ok();
  }

  Status ListFolder(std::string_view path,
                    std::vector<FolderEntry>* entries) override;
  Status CreateFolder(std::string_view path) override;
  Status EnterFolder(std::string_view path, std::string* absolute) override;

 private:
  // Replaces `path` with what `write` writes to (and closes) its file.
  bool Replace(std::string_view path, const std::function<bool(Fd&)>& write) {
    const std::string target = NativePath(path);
    struct stat old;
    // A symbolic link at the name is replaced like a missing file.
    const bool exists =
        lstat(target.c_str(), &old) == 0 && !S_ISLNK(old.st_mode);
    if (exists && !S_ISREG(old.st_mode)) {
      errno = EINVAL;
      return false;
    }
    if (exists && access(target.c_str(), W_OK) != 0) return false;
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
    bool replaced = false;
    try {
      replaced = fchmod(fd.get(), mode) == 0 && write(fd) &&
                 std::rename(temporary.c_str(), target.c_str()) == 0;
    } catch (...) {  // the pieces' maker ran out of memory, say
      unlink(temporary.c_str());
      throw;
    }
    if (replaced) return true;
    const int error = errno;
    unlink(temporary.c_str());
    errno = error;
    return false;
  }
};

Status PosixEnv::ListFolder(std::string_view path,
                            std::vector<FolderEntry>* entries) {
  entries->clear();
  const std::string folder = NativePath(path);
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return Failure(errno);
  const std::string prefix =
      folder.empty() || folder.back() == '/' ? folder : folder + "/";
  Status status;
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(dir);
    if (entry == nullptr) {
      if (errno != 0) status = Failure(errno);
      break;
    }
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    FolderEntry found{name, prefix + name, FileKind::kOther};
    struct stat info;
    if (lstat(found.path.c_str(), &info) == 0)
      found.kind = KindOf(info.st_mode);
    entries->push_back(std::move(found));
  }
  closedir(dir);
  return status;
}

Status PosixEnv::CreateFolder(std::string_view path) {
  const std::string folder = NativePath(path);
  // Each folder from the top down, as mkdir -p makes them.
  for (size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    const std::string part = folder.substr(0, end);
    if (!part.empty() && mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) {
      return Failure(errno);
    }
    if (end == std::string::npos) break;
  }
  struct stat info;
  if (stat(folder.c_str(), &info) != 0) return Failure(errno);
  return S_ISDIR(info.st_mode) ? Status::Ok() : Failure(ENOTDIR);
}

Status PosixEnv::EnterFolder(std::string_view path, std::string* absolute) {
  std::string folder = NativePath(path);
  if (folder.empty()) return Failure(ENOENT);
  if (folder.front() != '/') {
    std::string here(4096, '\0');
    while (getcwd(here.data(), here.size()) == nullptr) {
      if (errno != ERANGE) return Failure(errno);
      here.resize(here.size() * 2);
    }
    here.resize(std::strlen(here.c_str()));
    folder = (here == "/" ? here : here + "/") + folder;
  }
  Status status = CreateFolder(folder);
  if (status.ok() && chdir(folder.c_str()) != 0) status = Failure(errno);
  if (status.ok()) *absolute = folder;
  return status;
}

}  // namespace

Env* DefaultEnv() {
  static PosixEnv* env = new PosixEnv;  // never destroyed: used until exit
  return env;
}

}  // namespace stats
