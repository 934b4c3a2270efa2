// zelmar-check: the contest committee's log checker. It reads every
// submitted Cabrillo log, cross-checks each QSO against the other station's
// log, and writes the final results and each entrant's report; with
// --accept it checks one log the way the committee will receive it. This
// file only names the tool; the command line is read by
// ParseCheckArguments and the work is RunCheckCommand's.

#include "tools/check/check_command.h"
#include "tools/common/tool_main.h"

int main(int argc, char** argv) {
  const zelmar::Tool<zelmar::CheckOptions> tool{
      "zelmar-check", ZELMAR_VERSION, zelmar::CheckUsage(),
      zelmar::ParseCheckArguments, zelmar::RunCheckCommand};
  return zelmar::RunToolMain(tool, argc, argv);
}
