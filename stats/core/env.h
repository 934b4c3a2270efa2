// What the plug-in needs of the operating system, behind one small
// interface: the UTC clock, starting a program, a message box, whole-file
// reads and writes, and the settings (ini) file.
//
// env_win32.cpp calls the Windows API; env_posix.cpp stands in for it on
// Linux. The exports use DefaultEnv(); the score tool, the tests, the
// benchmark and the fuzzers hand the plug-in an environment of their own
// (a clock they set, no program started, files in memory).
//
// File paths are relative to the host's folder and may use backslashes as
// folder separators.

#ifndef STATS_CORE_ENV_H_
#define STATS_CORE_ENV_H_

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "stats/stats.h"

namespace stats {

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

  // Appends the bytes of `path` to `bytes`. Returns false, with `bytes`
  // unchanged, when the file cannot be read whole.
  virtual bool ReadFile(std::string_view path, std::string* bytes) = 0;

  // Creates `path`, or empties it, and writes `bytes`. Returns true when
  // every byte was written.
  virtual bool WriteFile(std::string_view path, std::string_view bytes) = 0;

  // Appends `bytes` to `path`, creating it when missing (so an empty append
  // leaves an empty file). Returns true when every byte was written.
  virtual bool AppendFile(std::string_view path, std::string_view bytes) = 0;

  // Replaces the contents of `path` with the pieces, one after the other.
  // Returns true when the new contents are in place whole; on false the
  // file is as it was.
  virtual bool ReplaceFile(std::string_view path,
                           std::initializer_list<std::string_view> pieces) = 0;

  // Hands out the next piece of a file's contents: sets `piece` and returns
  // true, or returns false when there is no more.
  using PieceSource = std::function<bool(std::string* piece)>;

  // Replaces `path` as ReplaceFile does, with the pieces `next` hands out,
  // so that a file larger than the memory it may take is never held whole.
  // This default gathers the pieces and calls ReplaceFile.
  virtual bool ReplaceFileInPieces(std::string_view path,
                                   const PieceSource& next);

  // Returns the value of `key` in `section` of the settings file `file`, as
  // the platform's private-profile functions read it (see profile_text.h),
  // or `fallback` less its trailing blanks when there is none.
  virtual std::string ReadProfileString(const char* section, const char* key,
                                        const char* fallback, const char* file);

  // Sets `key` in `section` of `file` to `value`, creating the file when
  // missing. Returns false, the file unchanged, when it cannot be written.
  virtual bool WriteProfileString(const char* section, const char* key,
                                  const char* value, const char* file);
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
  bool ReadFile(std::string_view path, std::string* bytes) override {
    return target_->ReadFile(path, bytes);
  }
  bool WriteFile(std::string_view path, std::string_view bytes) override {
    return target_->WriteFile(path, bytes);
  }
  bool AppendFile(std::string_view path, std::string_view bytes) override {
    return target_->AppendFile(path, bytes);
  }
  bool ReplaceFile(std::string_view path,
                   std::initializer_list<std::string_view> pieces) override {
    return target_->ReplaceFile(path, pieces);
  }
  bool ReplaceFileInPieces(std::string_view path,
                           const PieceSource& next) override {
    return target_->ReplaceFileInPieces(path, next);
  }
  std::string ReadProfileString(const char* section, const char* key,
                                const char* fallback,
                                const char* file) override {
    return target_->ReadProfileString(section, key, fallback, file);
  }
  bool WriteProfileString(const char* section, const char* key,
                          const char* value, const char* file) override {
    return target_->WriteProfileString(section, key, value, file);
  }

 private:
  Env* target_;
};

}  // namespace stats

#endif  // STATS_CORE_ENV_H_
