# Defines the imported target utf8proc::utf8proc (Unicode case folding, categories and
# display width). On Linux it is Debian's libutf8proc-dev; in the Windows cross build it is
# the static library that tools/windows-deps.sh cross-builds into the prefix the toolchain
# file adds to the find root.
if(TARGET utf8proc::utf8proc)
  return()
endif()

find_path(UTF8PROC_INCLUDE_DIR utf8proc.h)
# The static archive first: a shell starts often, and each shared library costs the dynamic
# loader a file to map and relocate at every start.
find_library(UTF8PROC_LIBRARY NAMES libutf8proc.a utf8proc)
if(NOT UTF8PROC_INCLUDE_DIR OR NOT UTF8PROC_LIBRARY)
  if(CMAKE_CROSSCOMPILING)
    message(FATAL_ERROR "utf8proc not found under ${CMAKE_FIND_ROOT_PATH}: run tools/windows-deps.sh")
  endif()
  message(FATAL_ERROR "utf8proc not found: install libutf8proc-dev")
endif()

add_library(utf8proc::utf8proc UNKNOWN IMPORTED)
set_target_properties(utf8proc::utf8proc PROPERTIES
  IMPORTED_LOCATION "${UTF8PROC_LIBRARY}"
  INTERFACE_INCLUDE_DIRECTORIES "${UTF8PROC_INCLUDE_DIR}")
if(WIN32)
  # The header marks its functions as DLL imports unless it is told the library is static.
  set_property(TARGET utf8proc::utf8proc APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS UTF8PROC_STATIC)
endif()
