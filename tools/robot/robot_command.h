// The robot command: what zelmar-robot does with its command line. It
// takes the data folder (one robot at a time), the committee's token
// (made at the first start), the database, then serves until SIGTERM.

#ifndef TOOLS_ROBOT_ROBOT_COMMAND_H_
#define TOOLS_ROBOT_ROBOT_COMMAND_H_

#include "stats/core/env.h"
#include "tools/common/command_line.h"
#include "tools/robot/robot_options.h"

namespace zelmar {

// The name of the token's file and of the database in the data folder.
inline constexpr const char* kTokenFile = "committee-token";
inline constexpr const char* kDatabaseFile = "robot.sqlite3";

// Sets `token` to the committee's token kept in `data_dir`, made (256
// random bits, 64 hex digits, readable by the owner alone) when there is
// none yet.
stats::Status CommitteeToken(stats::Env& env, const std::string& data_dir,
                             std::string* token);

// Runs the robot: the request log on `io.out`, what it does and every
// problem on `io.err`. Returns 0 after a stop on request, 1 when the data
// folder, the database or the address cannot be used.
int RunRobotCommand(const RobotOptions& options, stats::Env& env,
                    const ToolStreams& io);

}  // namespace zelmar

#endif  // TOOLS_ROBOT_ROBOT_COMMAND_H_
