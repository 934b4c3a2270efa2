// The terminal as both tools need it, one implementation per platform
// (console_win32.cpp, console_posix.cpp): text that shows right, and whether
// a progress line may be drawn.

#ifndef TOOLS_COMMON_CONSOLE_H_
#define TOOLS_COMMON_CONSOLE_H_

#include <string>
#include <vector>

namespace zelmar {

// Makes std::cout and std::cerr show the tool's UTF-8 text correctly: on a
// Windows console as wide text, whatever the console's code page; sent to a
// file or a pipe, and on POSIX, as the UTF-8 bytes themselves. Call once,
// before anything is printed.
void PrepareConsole();

// Returns true when standard error is a terminal, where a progress bar may
// be drawn.
bool ErrorIsTerminal();

// The command line as UTF-8 texts, the program's name first: on Windows
// read again as the UTF-16 the system keeps (argv holds the code page's
// approximation of a name the code page lacks); elsewhere argv itself.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// A few lines of usage examples, in the platform's own form of paths.
const char* UsageExamples();

}  // namespace zelmar

#endif  // TOOLS_COMMON_CONSOLE_H_
