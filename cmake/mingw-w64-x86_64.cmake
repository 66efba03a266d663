# Cross-builds the Windows x86-64 program with mingw-w64 (the posix thread model, which
# gives std::thread and std::mutex) and runs what it builds under Wine.
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         [-DKORVANE_WINDOWS_DEPS=<prefix of cross-built libraries>]
#
# tools/test-windows.sh does all of this, dependencies and Wine included.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KORVANE_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KORVANE_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KORVANE_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KORVANE_MINGW_TRIPLE}-windres)

# Static runtime (libgcc, libstdc++, winpthread): the programs need no mingw DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Libraries and headers come from the mingw sysroot and from our prefix of cross-built
# dependencies, never from the build machine; programs (python, git) from the build machine.
# The prefix defaults to the cache that tools/windows-deps.sh fills.
if(NOT DEFINED KORVANE_WINDOWS_DEPS)
  if(DEFINED ENV{KORVANE_WINDOWS_DEPS})
    set(KORVANE_WINDOWS_DEPS "$ENV{KORVANE_WINDOWS_DEPS}")
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(KORVANE_WINDOWS_DEPS "$ENV{XDG_CACHE_HOME}/korvane/mingw-w64")
  else()
    set(KORVANE_WINDOWS_DEPS "$ENV{HOME}/.cache/korvane/mingw-w64")
  endif()
endif()
set(KORVANE_WINDOWS_DEPS "${KORVANE_WINDOWS_DEPS}" CACHE PATH "Prefix of the cross-built third-party libraries")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KORVANE_WINDOWS_DEPS)

set(CMAKE_FIND_ROOT_PATH /usr/${KORVANE_MINGW_TRIPLE} ${KORVANE_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs run under Wine through a small wrapper written into the build directory: CTest
# and the transcript runner take the emulator as one program, and the wrapper carries the
# settings in wine-env.sh, which tools/test-windows.sh reads too:
# - a Wine prefix and a home of the build's own: Wine creates files under HOME, and the
#   caller's HOME may be a test's scratch directory (Windows programs do not see HOME);
# - TMPDIR unset: Debian's Wine finds the running wineserver through TMPDIR, so callers
#   that give each run a TMPDIR of its own would start a server per run;
# - no debug output, no display, no offer to install Mono or Gecko, no desktop menu entries;
# - the wineserver and Wine's background programs (services, devices) started apart,
#   with their streams closed, and kept 30 s after the last program: started by a test
#   program they would inherit its output pipe and hold it open after the program ends,
#   so that whoever reads the output to its end would wait for them.
find_program(KORVANE_WINE64 NAMES wine64 PATHS /usr/lib/wine /usr/lib64/wine NO_CMAKE_FIND_ROOT_PATH)
find_program(KORVANE_WINESERVER NAMES wineserver PATHS /usr/lib/wine /usr/lib64/wine NO_CMAKE_FIND_ROOT_PATH)
if(KORVANE_WINE64 AND KORVANE_WINESERVER)
  set(KORVANE_WINEPREFIX "${CMAKE_BINARY_DIR}/wine" CACHE PATH "Wine prefix the tests run in")
  set(KORVANE_WINEHOME "${CMAKE_BINARY_DIR}/wine-home")
  file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/wine-env.sh" @ONLY CONTENT [=[
# Settings for running Windows programs of this build under Wine (sourced by wine64-run).
WINEPREFIX='@KORVANE_WINEPREFIX@'
HOME='@KORVANE_WINEHOME@'
WINEARCH=win64
WINEDEBUG=-all
WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'
KORVANE_WINE64='@KORVANE_WINE64@'
KORVANE_WINESERVER='@KORVANE_WINESERVER@'
export WINEPREFIX HOME WINEARCH WINEDEBUG WINEDLLOVERRIDES
unset DISPLAY WAYLAND_DISPLAY TMPDIR
]=])
  file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/wine64-run" @ONLY CONTENT [=[#!/bin/sh
# Runs a Windows program of this build under Wine.
. '@CMAKE_BINARY_DIR@/wine-env.sh'
mkdir -p "$HOME"
if "$KORVANE_WINESERVER" -p30 </dev/null >/dev/null 2>&1; then
  "$KORVANE_WINE64" cmd /c exit </dev/null >/dev/null 2>&1
fi
exec "$KORVANE_WINE64" "$@"
]=])
  file(CHMOD "${CMAKE_BINARY_DIR}/wine64-run" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
       GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_BINARY_DIR}/wine64-run")
endif()
