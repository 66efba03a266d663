# Defines the imported target re2::re2 (the regular-expression engine behind the vi editor's
# patterns: leftmost-first, linear time). On Linux it is Debian's libre2-dev; in the Windows
# cross build it is the static library that tools/windows-deps.sh cross-builds into the
# prefix the toolchain file adds to the find root.
if(TARGET re2::re2)
  return()
endif()

find_path(RE2_INCLUDE_DIR re2/re2.h)
# The static archive first, as for utf8proc: no shared library to load at every start.
find_library(RE2_LIBRARY NAMES libre2.a re2)
if(NOT RE2_INCLUDE_DIR OR NOT RE2_LIBRARY)
  if(CMAKE_CROSSCOMPILING)
    message(FATAL_ERROR "re2 not found under ${CMAKE_FIND_ROOT_PATH}: run tools/windows-deps.sh")
  endif()
  message(FATAL_ERROR "re2 not found: install libre2-dev")
endif()

add_library(re2::re2 UNKNOWN IMPORTED)
set_target_properties(re2::re2 PROPERTIES
  IMPORTED_LOCATION "${RE2_LIBRARY}"
  INTERFACE_INCLUDE_DIRECTORIES "${RE2_INCLUDE_DIR}")
if(NOT WIN32)
  # The archive locks with pthreads; on Windows it uses the system's own locks.
  find_package(Threads REQUIRED)
  set_property(TARGET re2::re2 APPEND PROPERTY INTERFACE_LINK_LIBRARIES Threads::Threads)
endif()
