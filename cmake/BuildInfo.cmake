# Generates the build record (revision, uncommitted changes, build time and the stamp list
# of our library modules) into a source file at every build; the file is rewritten only
# when its content changes, so an unchanged tree does not relink within the same minute.
set(KORVANE_BUILDINFO_SOURCE ${PROJECT_BINARY_DIR}/generated/buildinfo_record.cpp)
add_custom_target(korvane_buildinfo_record
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DOUTPUT=${KORVANE_BUILDINFO_SOURCE}
          -P ${PROJECT_SOURCE_DIR}/cmake/BuildInfoGenerate.cmake
  BYPRODUCTS ${KORVANE_BUILDINFO_SOURCE}
  COMMENT "Recording build information"
  VERBATIM)
