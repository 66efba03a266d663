# What `cmake --install` puts where, and the packages CPack makes of it: a Debian package
# on Linux (cpack -G DEB) and a zip on Windows (cpack -G ZIP). tools/package.sh builds both.
include(GNUInstallDirs)

if(WIN32)
  # The zip holds the program and its texts side by side; the program needs no DLLs
  # beside it (the runtime is linked in).
  install(TARGETS korvane RUNTIME DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
  install(FILES ${PROJECT_SOURCE_DIR}/THIRD-PARTY-NOTICES DESTINATION . RENAME THIRD-PARTY-NOTICES.txt)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME korvane-${PROJECT_VERSION}-windows-x86_64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  install(TARGETS korvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # Debian keeps manual pages compressed and the license as the package's copyright file.
  set(KORVANE_MANPAGE_GZ ${PROJECT_BINARY_DIR}/korvane.1.gz)
  add_custom_command(OUTPUT ${KORVANE_MANPAGE_GZ}
    COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/docs/korvane.1 > ${KORVANE_MANPAGE_GZ}
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/korvane.1 VERBATIM)
  add_custom_target(korvane_manpage ALL DEPENDS ${KORVANE_MANPAGE_GZ})
  install(FILES ${KORVANE_MANPAGE_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
  install(FILES ${PROJECT_SOURCE_DIR}/THIRD-PARTY-NOTICES DESTINATION ${CMAKE_INSTALL_DOCDIR})
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION shells)
  # dpkg-shlibdeps reads the libraries the program links and declares their packages.
  # libcrypto is not linked but loaded by CHECKSUM when it first needs a digest, so its
  # package is recommended by name (renamed libssl3t64 in later Debian releases).
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libssl3 | libssl3t64")
endif()

set(CPACK_PACKAGE_NAME korvane)
set(CPACK_PACKAGE_VENDOR "the korvane developers")
set(CPACK_PACKAGE_CONTACT "korvane developers <korvane@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive interpreter for the DCL command language")
set(CPACK_PACKAGE_DESCRIPTION "korvane runs DCL commands and command procedures on the host's files and \
programs: verbs with qualifiers, symbols, lexical functions, logical names, file utilities, host \
programs and PIPE, and two full-screen editors.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
include(CPack)
