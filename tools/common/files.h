// The tools' inputs and output folder, through the environment: a whole
// input file (or standard input) read within a bound, and the output folder
// made and entered. Each failure is told in one line that names the file.

#ifndef TOOLS_COMMON_FILES_H_
#define TOOLS_COMMON_FILES_H_

#include <cstdint>
#include <string>

#include "stats/core/env.h"
#include "tools/common/command_line.h"

namespace zelmar {

// Inputs larger than this are refused rather than read into memory.
inline constexpr uint64_t kMaxInputBytes = uint64_t{1} << 30;

// What an input may be.
enum class InputKind {
  kStream,   // any file that reads to its end, a pipe included; "-" is
             // standard input
  kRegular,  // a regular file only, never waited on
};

// Reads the whole of `path` into `data`, up to kMaxInputBytes. Returns false
// with the reason, naming the file, in `why`.
bool ReadInputFile(stats::Env& env, const std::string& path, InputKind kind,
                   std::string* data, std::string* why);

// ReadInputFile, telling the user why not on `io.err`, after "`program`: ".
bool ReadLogFile(const char* program, stats::Env& env, const std::string& path,
                 InputKind kind, std::string* data, const ToolStreams& io);

// Sets `resolved` to the absolute path that `path` stands for, with every
// link resolved, whether or not its last parts exist yet. Returns false
// when no part of it can be resolved.
bool ResolvePath(stats::Env& env, const std::string& path,
                 std::string* resolved);

// Returns true when the resolved path `inner` is `outer` or lies inside it.
bool LiesInside(const std::string& inner, const std::string& outer);

// Makes `dir` (created when missing) the current folder and sets `absolute`
// to its absolute path. Returns false after telling the user why not.
bool EnterOutputFolder(const char* program, stats::Env& env,
                       const std::string& dir, std::string* absolute,
                       const ToolStreams& io);

}  // namespace zelmar

#endif  // TOOLS_COMMON_FILES_H_
