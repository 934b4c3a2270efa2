# Cross build for 32-bit Windows: the shipped Stats.dll and Tamrik.exe, and
# (in a tree of its own) the test programs that run them under 32-bit Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
# The shipped DLL links no threading library: where the compilers come in
# both thread models (Debian's -win32 and -posix), take win32; elsewhere the
# plain prefix. The i686 test programs set ZELMAR_MINGW_THREADS=posix, for
# GoogleTest's std::mutex.
set(ZELMAR_MINGW_THREADS win32 CACHE STRING "MinGW thread model: win32|posix")
find_program(ZELMAR_MINGW_I686_CC NAMES
  i686-w64-mingw32-gcc-${ZELMAR_MINGW_THREADS} i686-w64-mingw32-gcc REQUIRED)
find_program(ZELMAR_MINGW_I686_CXX NAMES
  i686-w64-mingw32-g++-${ZELMAR_MINGW_THREADS} i686-w64-mingw32-g++ REQUIRED)
set(CMAKE_C_COMPILER ${ZELMAR_MINGW_I686_CC})
set(CMAKE_CXX_COMPILER ${ZELMAR_MINGW_I686_CXX})
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
