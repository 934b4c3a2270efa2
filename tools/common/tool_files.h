// What both command-line tools do alike: answering --help, --version and
// bad usage, reading a whole input file within a bound, entering the output
// folder, and failing the run when standard output could not be written.

#ifndef TOOLS_COMMON_TOOL_FILES_H_
#define TOOLS_COMMON_TOOL_FILES_H_

#include <cstdint>
#include <filesystem>
#include <string>

namespace zelmar {

// What a command line asks for.
enum class Parsed { kRun, kHelp, kVersion, kBadUsage };

// Answers `parsed` as every tool does: the `help` text, "`program`
// `version`", or `problem` and "Try '`program` --help'" on standard error
// (status 2). Returns the exit status, or -1 for kRun.
int AnswerUsage(const char* program, const char* version, Parsed parsed,
                const std::string& help, const std::string& problem);

// Inputs larger than this are refused rather than read into memory.
inline constexpr uint64_t kMaxInputBytes = uint64_t{1} << 30;

// Reads the whole of `path` ("-": standard input) into `data`: any file that
// can be read to its end, a pipe included, up to kMaxInputBytes. Returns
// false with the reason, naming the file, in `why`.
bool ReadInputFile(const std::string& path, std::string* data,
                   std::string* why);

// ReadInputFile, telling the user why not on standard error, after
// "`program`: ".
bool ReadLogFile(const char* program, const std::string& path,
                 std::string* data);

// Makes `dir` (created when missing) the current folder and sets `out` to
// its absolute path. Returns false after telling the user why not.
bool EnterOutputFolder(const char* program, const std::string& dir,
                       std::filesystem::path* out);

// Flushes standard output; a write that failed (a full disk, a closed pipe)
// fails the run: returns 1 after saying so, else `status`.
int FinishOutput(const char* program, int status);

}  // namespace zelmar

#endif  // TOOLS_COMMON_TOOL_FILES_H_
