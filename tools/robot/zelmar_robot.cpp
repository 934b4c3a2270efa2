// zelmar-robot: the contest committee's log robot. It takes logs over the
// web with an instant verdict and a receipt, lists the logs received, and
// runs the committee's cross-check. This file only names the tool; the
// command line is read by ParseRobotArguments and the work is
// RunRobotCommand's.

#include "tools/common/tool_main.h"
#include "tools/robot/robot_command.h"

int main(int argc, char** argv) {
  const zelmar::Tool<zelmar::RobotOptions> tool{
      "zelmar-robot", ZELMAR_VERSION, zelmar::RobotUsage(),
      zelmar::ParseRobotArguments, zelmar::RunRobotCommand};
  return zelmar::RunToolMain(tool, argc, argv);
}
