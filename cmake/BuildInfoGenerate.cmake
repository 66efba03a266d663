# Script mode: writes the build record source. Inputs: SOURCE_DIR, OUTPUT.
find_package(Git QUIET)
set(revision "")
set(revision_time "")
set(modified "false")
set(stamps "")

string(TIMESTAMP built "%Y-%m-%dT%H:%M:00Z" UTC)

if(GIT_FOUND AND EXISTS ${SOURCE_DIR}/.git)
  execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%H@%cI
                  WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_VARIABLE head OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE rc ERROR_QUIET)
  if(rc EQUAL 0 AND head MATCHES "^([0-9a-f]+)@(.+)$")
    set(revision ${CMAKE_MATCH_1})
    set(revision_time ${CMAKE_MATCH_2})
  endif()
  execute_process(COMMAND ${GIT_EXECUTABLE} status --porcelain --untracked-files=no
                  WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_VARIABLE dirty ERROR_QUIET)
  if(NOT dirty STREQUAL "")
    set(modified "true")
  endif()
  # One stamp per library module: its last commit, "+" when it has uncommitted changes.
  foreach(module duzevavad quendrix corrik)
    if(NOT EXISTS ${SOURCE_DIR}/src/${module})
      continue()
    endif()
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%H@%cI -- src/${module}
                    WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_VARIABLE stamp OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(stamp STREQUAL "")
      continue()
    endif()
    execute_process(COMMAND ${GIT_EXECUTABLE} status --porcelain --untracked-files=no -- src/${module}
                    WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_VARIABLE module_dirty ERROR_QUIET)
    if(NOT module_dirty STREQUAL "")
      string(APPEND stamp "+")
    endif()
    if(NOT stamps STREQUAL "")
      string(APPEND stamps ";")
    endif()
    string(APPEND stamps "korvane/${module}=${stamp}")
  endforeach()
endif()

set(deps "")
foreach(module duzevavad quendrix corrik)
  if(EXISTS ${SOURCE_DIR}/src/${module})
    string(APPEND deps "      {\"korvane/${module}\", \"(devel)\", std::nullopt},\n")
  endif()
endforeach()

set(settings "")
if(NOT revision STREQUAL "")
  set(settings "{\"vcs.revision\", \"${revision}\"}, {\"vcs.time\", \"${revision_time}\"}, {\"vcs.modified\", \"${modified}\"}")
endif()

set(content "// Generated at build time; do not edit.
#include \"duzevavad/buildinfo/buildinfo.h\"

namespace duzevavad::buildinfo {

Info Read(std::string_view name, std::string_view version) {
  static const BuildRecord record = {
    \"korvane\",
    {${settings}},
    {
${deps}    },
  };
  return From(&record, name, version, \"${built}\", \"${stamps}\");
}

}  // namespace duzevavad::buildinfo
")

if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
  if(old STREQUAL content)
    return()
  endif()
endif()
file(WRITE ${OUTPUT} "${content}")
