# Makes dist/zelmar-plugin-<version>-win32.zip from the 32-bit build:
#   cmake -DBUILD=build/win32 -DSOURCE=. -P cmake/package.cmake
# The version is the one the build was configured with (project() in
# CMakeLists.txt). INSTALL.txt goes in with CR LF line ends, which every
# Windows editor shows as lines.
file(STRINGS ${BUILD}/CMakeCache.txt version_line
  REGEX "^CMAKE_PROJECT_VERSION:")
string(REGEX REPLACE "^[^=]*=" "" version "${version_line}")
if(NOT version)
  message(FATAL_ERROR "${BUILD} holds no configured version")
endif()
set(zip ${SOURCE}/dist/zelmar-plugin-${version}-win32.zip)
set(stage ${BUILD}/package)
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${stage}/Plugins ${SOURCE}/dist)
file(COPY ${BUILD}/stats/Stats.dll ${BUILD}/tamrik/Tamrik.exe
  ${BUILD}/tools/zelmar-score.exe ${BUILD}/tools/zelmar-check.exe
  DESTINATION ${stage}/Plugins)
file(READ ${SOURCE}/packaging/INSTALL.txt note)
string(REPLACE "\r\n" "\n" note "${note}")
string(REPLACE "\n" "\r\n" note "${note}")
file(WRITE ${stage}/INSTALL.txt "${note}")
file(REMOVE ${zip})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E tar cf ${zip}
    --format=zip INSTALL.txt Plugins/Stats.dll Plugins/Tamrik.exe
    Plugins/zelmar-score.exe Plugins/zelmar-check.exe
  WORKING_DIRECTORY ${stage} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "could not write the package")
endif()
message(STATUS "${zip}")
