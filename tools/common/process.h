// How each tool's process is set up before it works, one implementation
// per platform (process_posix.cpp, process_win32.cpp).

#ifndef TOOLS_COMMON_PROCESS_H_
#define TOOLS_COMMON_PROCESS_H_

namespace zelmar {

// Call once, first thing in main. A write past the file-size limit then
// fails with an error, which the tool reports, instead of ending the
// process without a word; and large blocks of memory come straight from
// the system and go back when freed, so that the peak a check holds is what
// it uses, not what it once used.
void PrepareProcess();

}  // namespace zelmar

#endif  // TOOLS_COMMON_PROCESS_H_
