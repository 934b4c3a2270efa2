// What both tools do alike with their command line and streams: reading the
// arguments, answering --help, --version and bad usage, drawing progress,
// and failing the run when standard output could not be written.

#ifndef TOOLS_COMMON_COMMAND_LINE_H_
#define TOOLS_COMMON_COMMAND_LINE_H_

#include <ostream>
#include <string>
#include <string_view>

namespace zelmar {

// The exit status of a run that did its work but left a file it names
// unwritten.
inline constexpr int kExitFilesNotWritten = 3;

// What a command line asks for.
enum class Parsed { kRun, kHelp, kVersion, kBadUsage };

// Where a command writes: its results, its messages, and whether `err` is
// a terminal that may show a progress line.
struct ToolStreams {
  std::ostream& out;
  std::ostream& err;
  bool progress = false;
};

// Reads a command line one argument at a time, with the conventions both
// tools share: "--" ends the options, "-" and anything not starting with
// "-" is an operand, an option's value is the next argument, and --help
// (-h), --version and --out DIR mean the same to each.
class CommandLine {
 public:
  CommandLine(int argc, char** argv) : argc_(argc), argv_(argv) {}

  // Moves to the next argument; false after the last.
  bool Next();
  const std::string& arg() const { return arg_; }
  // True when the argument is an operand rather than an option.
  bool IsOperand() const;
  // Takes the next argument as the current option's value; false, with the
  // problem set, when there is none.
  bool TakeValue(std::string* value);
  // Takes the next argument as a whole number from `low` to `high` (low
  // at least 0); false, with the problem set to "<option> takes `what`
  // from `low` to `high`, not '<argument>'", when it is not one.
  bool TakeWholeNumber(int low, int high, const char* what, int* value);
  // Takes the options every tool has. Returns true when the current
  // argument was one; then `parsed` is kHelp, kVersion or kBadUsage when
  // the run should stop, else left alone.
  bool TakeCommon(std::string* out_dir, Parsed* parsed);

  // Says what is wrong, in one line, and returns kBadUsage.
  Parsed BadUsage(std::string problem);
  const std::string& problem() const { return problem_; }

 private:
  int argc_;
  char** argv_;
  int next_ = 1;
  bool options_ended_ = false;
  std::string arg_;
  std::string problem_;
};

// Answers `parsed` as every tool does: the `help` text, "`program`
// `version`", or the problem and "Try '`program` --help'" on `io.err`
// (status 2). Returns the exit status, or -1 for kRun.
int AnswerUsage(const char* program, const char* version, Parsed parsed,
                const std::string& help, const std::string& problem,
                const ToolStreams& io);

// Draws `line` over the last progress line on `io.err`, when it may show
// progress; `done` clears it.
void ShowProgress(const ToolStreams& io, std::string_view line,
                  bool done = false);

// Flushes standard output; a write that failed (a full disk, a closed pipe)
// fails the run: returns 1 after saying so, else `status`.
int FinishOutput(const char* program, int status);

}  // namespace zelmar

#endif  // TOOLS_COMMON_COMMAND_LINE_H_
