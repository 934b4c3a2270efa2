// What zelmar-robot's command line asks of a run: where the data lives,
// where to listen, the submission window and the limits that keep one
// client from holding up the others.

#ifndef TOOLS_ROBOT_ROBOT_OPTIONS_H_
#define TOOLS_ROBOT_ROBOT_OPTIONS_H_

#include <cstdint>
#include <optional>
#include <string>

#include "tools/common/command_line.h"

namespace zelmar {

struct RobotOptions {
  std::string data_dir;  // --data: the database and the token
  std::string listen = "127.0.0.1";
  int port = 8080;
  std::optional<int64_t> opens;  // Unix seconds; none: always open
  std::optional<int64_t> closes;
  size_t max_body = size_t{4} << 20;  // bytes of one request's body
  int workers = 64;                   // requests served at once
  int request_seconds = 60;  // the longest a request may take to arrive
};

// The help text.
const char* RobotUsage();

// Reads a time written YYYY-MM-DDTHH:MMZ (UTC) into Unix seconds; false
// for anything else.
bool ParseUtcMinute(const std::string& text, int64_t* seconds);

// Writes Unix seconds `seconds` as YYYY-MM-DDTHH:MM:SSZ.
std::string UtcText(int64_t seconds);

// Reads the command line into `options`; on kBadUsage `problem` says what
// is wrong, in one line.
Parsed ParseRobotArguments(int argc, char** argv, RobotOptions* options,
                           std::string* problem);

}  // namespace zelmar

#endif  // TOOLS_ROBOT_ROBOT_OPTIONS_H_
