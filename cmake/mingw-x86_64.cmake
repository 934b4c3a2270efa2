# Cross build for 64-bit Windows: the same sources, run under wine64 so the
# Win32 code is tested for real. CTest starts every test through Wine. The
# posix thread model gives GoogleTest its std::mutex; -static links it in.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
find_program(ZELMAR_MINGW_X64_CC NAMES x86_64-w64-mingw32-gcc-posix
  x86_64-w64-mingw32-gcc REQUIRED)
find_program(ZELMAR_MINGW_X64_CXX NAMES x86_64-w64-mingw32-g++-posix
  x86_64-w64-mingw32-g++ REQUIRED)
set(CMAKE_C_COMPILER ${ZELMAR_MINGW_X64_CC})
set(CMAKE_CXX_COMPILER ${ZELMAR_MINGW_X64_CXX})
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
