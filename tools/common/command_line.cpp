/*
 * Holds the command-line handling both tools share. CommandLine walks argv from index 1, keeping
 * the current argument in arg_ and the last problem in problem_. A caller calls Next, then tries
 * TakeCommon or its own options; TakeValue and TakeWholeNumber use up the argument after the
 * option. AnswerUsage turns a Parsed outcome into output and an exit status, and FinishOutput
 * decides the final status.
 */
#include "tools/common/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "stats/core/text.h"
#include "tools/common/shown_text.h"

namespace zelmar {

bool CommandLine::Next() {
  // Once next_ reaches argc_ it stays there, so later calls keep returning false.
  if (next_ >= argc_) return false;
  arg_ = argv_[next_++];
  if (!options_ended_ && arg_ == "--") {
    options_ended_ = true;
    // Only the first "--" is dropped; a later "--" counts as an operand. When "--" is the last
    // argument, the recursive call returns false.
    return Next();
  }
  return true;
}

bool CommandLine::IsOperand() const {
  // A lone "-" and an empty argument are operands, so they reach the caller's operand handling and
  // are not rejected as unknown options.
  return options_ended_ || arg_.empty() || arg_[0] != '-' || arg_ == "-";
}

bool CommandLine::TakeValue(std::string* value) {
  if (next_ >= argc_) {
    problem_ = "option '" + arg_ + "' needs a value";
    return false;
  }
  *value = argv_[next_++];
  return true;
}

bool CommandLine::TakeWholeNumber(int low, int high, const char* what,
                                  int* value) {
  const std::string option = arg_;
  std::string text;
  if (!TakeValue(&text)) return false;
  // Nine digits at most: any more would not fit, and no option wants them.
  *value = stats::AllDigits(text) && text.size() <= 9 ? stats::DigitsValue(text)
                                                      : -1;
  if (*value >= low && *value <= high) return true;
  problem_ = option + " takes " + what + " from " + std::to_string(low) +
             " to " + std::to_string(high) + ", not '" + Shown(text) + "'";
  return false;
}

bool CommandLine::TakeCommon(std::string* out_dir, Parsed* parsed) {
  if (arg_ == "--help" || arg_ == "-h") {
    *parsed = Parsed::kHelp;
  } else if (arg_ == "--version") {
    *parsed = Parsed::kVersion;
  } else if (arg_ == "--out") {
    // When the value is missing, TakeValue has already set the problem.
    if (!TakeValue(out_dir)) {
      *parsed = Parsed::kBadUsage;
    } else if (out_dir->empty()) {
      *parsed = BadUsage("the output folder's name is empty");
    }
  } else {
    return false;
  }
  return true;
}

Parsed CommandLine::BadUsage(std::string problem) {
  problem_ = std::move(problem);
  return Parsed::kBadUsage;
}

int AnswerUsage(const char* program, const char* version, Parsed parsed,
                const std::string& help, const std::string& problem,
                const ToolStreams& io) {
  switch (parsed) {
    case Parsed::kHelp:
      io.out << help;
      return 0;
    case Parsed::kVersion:
      io.out << program << " " << version << "\n";
      return 0;
    case Parsed::kBadUsage:
      io.err << program << ": " << problem << "\nTry '" << program
             << " --help' for more information.\n";
      return 2;
    case Parsed::kRun:
      break;
  }
  // -1 tells the caller to go on with the run.
  return -1;
}

void ShowProgress(const ToolStreams& io, std::string_view line, bool done) {
  if (!io.progress) return;
  io.err << "\r" << line;
  // "\r\033[K" returns to column 0 and erases the progress line.
  if (done) io.err << "\r\033[K";
  io.err.flush();
}

int FinishOutput(const char* program, int status) {
  std::cout.flush();
  // std::cout may buffer apart from C's stdout, so both are flushed and the error state of each is
  // checked.
  if (!std::cout || std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::cerr << program
              << ": write error on standard output: " << std::strerror(errno)
              << "\n";
    return 1;
  }
  return status;
}

}  // namespace zelmar
