// What the plug-in and the tools need of the operating system, behind one
// small interface: the UTC clock, starting a program, a message box,
// whole-file reads and writes, the settings (ini) file, and for the tools
// folders and input streams.
//
// env_win32.cpp calls the Windows API; env_posix.cpp stands in for it on
// Linux. The exports use DefaultEnv(); the score tool, the tests, the
// benchmark and the fuzzers hand the plug-in an environment of their own
// (a clock they set, no program started, files in memory).
//
// File paths are relative to the host's folder and may use backslashes as
// folder separators. Every file and folder call returns a Status that
// carries the system's reason for a failure.

#ifndef STATS_CORE_ENV_H_
#define STATS_CORE_ENV_H_

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "stats/core/status.h"
#include "stats/stats.h"

namespace stats {

// What stands at a path.
enum class FileKind : uint8_t {
  kMissing,
  kRegular,
  kFolder,
  kLink,
  kPipe,    // a FIFO: reading it waits for a writer
  kDevice,  // /dev/zero and the like: reading it may never end
  kOther,   // a socket, say
};

struct FileInfo {
  FileKind kind = FileKind::kMissing;
  uint64_t size = 0;  // of a regular file
};

// One entry of a folder: its name, its path (the folder's path and the
// name joined in the platform's way) and its kind, a link not followed.
struct FolderEntry {
  std::string name;
  std::string path;
  FileKind kind = FileKind::kOther;
};

class Env {
 public:
  Env() = default;
  Env(const Env&) = delete;
  Env& operator=(const Env&) = delete;
  virtual ~Env() = default;

  // Returns the current time, UTC, as a valid date-time record.
  virtual COleDateTime UtcNow() = 0;

  // Starts `command_line` (a relative program path) as a separate process,
  // shown normally. Failures are ignored.
  virtual void StartProgram(const char* command_line) = 0;

  // Shows `text` in a modal message box with an OK button and returns when
  // it is closed.
  virtual void ShowMessage(const char* text) = 0;

  // Appends the bytes of `path` to `bytes`. Fails, with `bytes` unchanged,
  // when the file cannot be read whole.
  virtual Status ReadFile(std::string_view path, std::string* bytes) = 0;

  // Creates `path`, or empties it, and writes `bytes`. Succeeds when every
  // byte was written.
  virtual Status WriteFile(std::string_view path, std::string_view bytes) = 0;

  // Appends `bytes` to `path`, creating it when missing (so an empty append
  // leaves an empty file). Succeeds when every byte was written.
  virtual Status AppendFile(std::string_view path, std::string_view bytes) = 0;

  // Replaces the contents of `path` with the pieces, one after the other.
  // Succeeds when the new contents are in place whole; on failure the file
  // is as it was.
  virtual Status ReplaceFile(
      std::string_view path,
      std::initializer_list<std::string_view> pieces) = 0;

  // Hands out the next piece of a file's contents: sets `piece` and returns
  // true, or returns false when there is no more.
  using PieceSource = std::function<bool(std::string* piece)>;

  // Replaces `path` as ReplaceFile does, with the pieces `next` hands out,
  // so that a file larger than the memory it may take is never held whole.
  // This default gathers the pieces and calls ReplaceFile.
  virtual Status ReplaceFileInPieces(std::string_view path,
                                     const PieceSource& next);

  // Returns the value of `key` in `section` of the settings file `file`, as
  // the platform's private-profile functions read it (see profile_text.h),
  // or `fallback` less its trailing blanks when there is none.
  virtual std::string ReadProfileString(const char* section, const char* key,
                                        const char* fallback, const char* file);

  // Sets `key` in `section` of `file` to `value`, creating the file when
  // missing. Fails, the file unchanged, when it cannot be written.
  virtual Status WriteProfileString(const char* section, const char* key,
                                    const char* value, const char* file);

  // The tools' calls, whose paths are UTF-8 (the plug-in's, above, are in
  // the host's code page; on POSIX both are the bytes the system takes). An
  // environment without folders or streams (files in memory, say) keeps
  // these defaults, which fail with kNotSupported, but ReadStream, which
  // reads through ReadFile.

  // Reads the whole of `path`, any file that can be read to its end (a pipe
  // included), appending it to `bytes`. A regular file is measured first;
  // past `max_bytes` it fails with kTooLarge and nothing read. On failure
  // `bytes` may hold part of the file.
  virtual Status ReadStream(std::string_view path, uint64_t max_bytes,
                            std::string* bytes);

  // ReadStream of a regular file only: anything else (a pipe, a device)
  // fails without being waited on, even one put in the file's place since
  // it was looked at.
  virtual Status ReadRegularFile(std::string_view path, uint64_t max_bytes,
                                 std::string* bytes);

  // ReadStream of standard input, its bytes unchanged (no text mode).
  virtual Status ReadStandardInput(uint64_t max_bytes, std::string* bytes);

  // Sets `info` to what stands at `path`: with `follow_links`, what a link
  // there names; without, kLink for a link.
  virtual Status GetFileInfo(std::string_view path, bool follow_links,
                             FileInfo* info);

  // Sets `entries` to the entries of the folder `path`, but "." and "..",
  // in no order.
  virtual Status ListFolder(std::string_view path,
                            std::vector<FolderEntry>* entries);

  // Removes the file `path`; succeeds when it is gone, or was never there.
  virtual Status RemoveFile(std::string_view path);

  // Fills `bytes` with `size` bytes from the system's source of randomness.
  virtual Status RandomBytes(void* bytes, size_t size);

  // Sets `real` to the absolute path of `path`, which must exist, with
  // every link resolved.
  virtual Status RealPath(std::string_view path, std::string* real);

  // Creates the folder `path` and any folder missing above it; succeeds
  // when it is a folder already.
  virtual Status CreateFolder(std::string_view path);

  // Creates the folder `path` as CreateFolder does and makes it the
  // process's current folder; sets `absolute` to its absolute path.
  virtual Status EnterFolder(std::string_view path, std::string* absolute);
};

// The platform's environment, used by the exports. Lives as long as the
// process; never null.
Env* DefaultEnv();

// Forwards every call to another environment; a subclass overrides the few
// calls it changes. `target` must outlive the wrapper.
class EnvWrapper : public Env {
 public:
  explicit EnvWrapper(Env* target) : target_(target) {}

  COleDateTime UtcNow() override { return target_->UtcNow(); }
  void StartProgram(const char* command_line) override {
    target_->StartProgram(command_line);
  }
  void ShowMessage(const char* text) override { target_->ShowMessage(text); }
  Status ReadFile(std::string_view path, std::string* bytes) override {
    return target_->ReadFile(path, bytes);
  }
  Status WriteFile(std::string_view path, std::string_view bytes) override {
    return target_->WriteFile(path, bytes);
  }
  Status AppendFile(std::string_view path, std::string_view bytes) override {
    return target_->AppendFile(path, bytes);
  }
  Status ReplaceFile(std::string_view path,
                     std::initializer_list<std::string_view> pieces) override {
    return target_->ReplaceFile(path, pieces);
  }
  Status ReplaceFileInPieces(std::string_view path,
                             const PieceSource& next) override {
    return target_->ReplaceFileInPieces(path, next);
  }
  std::string ReadProfileString(const char* section, const char* key,
                                const char* fallback,
                                const char* file) override {
    return target_->ReadProfileString(section, key, fallback, file);
  }
  Status WriteProfileString(const char* section, const char* key,
                            const char* value, const char* file) override {
    return target_->WriteProfileString(section, key, value, file);
  }
  Status ReadStream(std::string_view path, uint64_t max_bytes,
                    std::string* bytes) override {
    return target_->ReadStream(path, max_bytes, bytes);
  }
  Status ReadRegularFile(std::string_view path, uint64_t max_bytes,
                         std::string* bytes) override {
    return target_->ReadRegularFile(path, max_bytes, bytes);
  }
  Status ReadStandardInput(uint64_t max_bytes, std::string* bytes) override {
    return target_->ReadStandardInput(max_bytes, bytes);
  }
  Status GetFileInfo(std::string_view path, bool follow_links,
                     FileInfo* info) override {
    return target_->GetFileInfo(path, follow_links, info);
  }
  Status ListFolder(std::string_view path,
                    std::vector<FolderEntry>* entries) override {
    return target_->ListFolder(path, entries);
  }
  Status RemoveFile(std::string_view path) override {
    return target_->RemoveFile(path);
  }
  Status RandomBytes(void* bytes, size_t size) override {
    return target_->RandomBytes(bytes, size);
  }
  Status RealPath(std::string_view path, std::string* real) override {
    return target_->RealPath(path, real);
  }
  Status CreateFolder(std::string_view path) override {
    return target_->CreateFolder(path);
  }
  Status EnterFolder(std::string_view path, std::string* absolute) override {
    return target_->EnterFolder(path, absolute);
  }

 private:
  Env* target_;
};

}  // namespace stats

#endif  // STATS_CORE_ENV_H_
