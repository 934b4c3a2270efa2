// POSIX stand-ins for the few Windows services the plug-in uses. Paths come
// in the host's form with backslashes; they become slashes here. The
// settings file follows our own rules (env.cpp) over these files.

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "stats/core/env.h"

extern char** environ;

namespace stats {
namespace {

// Days from the OLE epoch (30 December 1899) to the Unix epoch.
constexpr double kUnixEpochDay = 25569.0;

// The largest file read whole: far above any settings or insert file.
constexpr size_t kMaxReadBytes = size_t{64} << 20;

std::string NativePath(std::string_view path) {
  std::string native(path);
  for (char& c : native) {
    if (c == '\\') c = '/';
  }
  return native;
}

bool WriteAll(std::FILE* file, std::string_view bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

// Opens with fopen's `mode`, writes `bytes` and closes; true when all of it
// reached the file.
bool WriteWith(std::string_view path, const char* mode,
               std::string_view bytes) {
  std::FILE* file = std::fopen(NativePath(path).c_str(), mode);
  if (file == nullptr) return false;
  const bool written = WriteAll(file, bytes);
  return (std::fclose(file) == 0) && written;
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
  // link to one would otherwise block the host or exhaust its memory.
  bool ReadFile(std::string_view path, std::string* bytes) override {
    const int fd = open(NativePath(path).c_str(),
                        O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    struct stat info;
    std::string read;
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
              info.st_size <= static_cast<off_t>(kMaxReadBytes);
    while (ok) {
      char chunk[65536];
      const ssize_t n = ::read(fd, chunk, sizeof chunk);
      if (n == 0) break;
      ok = n > 0 && read.size() + static_cast<size_t>(n) <= kMaxReadBytes;
      if (ok) read.append(chunk, static_cast<size_t>(n));
    }
    close(fd);
    if (ok) bytes->append(read);
    return ok;
  }

  bool WriteFile(std::string_view path, std::string_view bytes) override {
    return WriteWith(path, "wb", bytes);
  }

  bool AppendFile(std::string_view path, std::string_view bytes) override {
    return WriteWith(path, "ab", bytes);
  }

  // The new contents go to a temporary file beside the target, which takes
  // the target's place only once every byte is on disk: a full disk or a
  // crash leaves the old file whole. An existing file that may not be
  // written itself is not replaced, as on Windows.
  bool ReplaceFile(std::string_view path,
                   std::initializer_list<std::string_view> pieces) override {
    const std::string target = NativePath(path);
    if (access(target.c_str(), F_OK) == 0 &&
        access(target.c_str(), W_OK) != 0) {
      return false;
    }
    const std::string temporary = target + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) return false;
    bool written = true;
    for (std::string_view piece : pieces)
      written = written && WriteAll(file, piece);
    const bool closed = std::fclose(file) == 0;
    if (written && closed &&
        std::rename(temporary.c_str(), target.c_str()) == 0) {
      return true;
    }
    std::remove(temporary.c_str());
    return false;
  }
};

}  // namespace

Env* DefaultEnv() {
  static PosixEnv* env = new PosixEnv;  // never destroyed: used until exit
  return env;
}

}  // namespace stats
