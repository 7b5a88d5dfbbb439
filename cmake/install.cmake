# Installing like any terminal program: `cmake --install build [--prefix DIR]` puts the two
# programs into PREFIX/bin, the readme and the sample games into PREFIX/share/annotrix and the
# manual pages into PREFIX/share/man/man1; `cpack -G DEB` in the build directory makes a Debian
# package of the same files under /usr.
#
# The program looks for its readme in ../share/annotrix beside its own directory, so these two
# destinations are fixed rather than taken from GNUInstallDirs.
set(ANNOTRIX_BIN_DESTINATION bin)
set(ANNOTRIX_DATA_DESTINATION share/annotrix)
set(ANNOTRIX_MAN_DESTINATION share/man/man1)

install(TARGETS annotrix annotrix-tool RUNTIME DESTINATION ${ANNOTRIX_BIN_DESTINATION})
install(FILES ${CMAKE_SOURCE_DIR}/readme.txt ${CMAKE_SOURCE_DIR}/samples/sample.pgn
        DESTINATION ${ANNOTRIX_DATA_DESTINATION})

# The manual pages carry the version; they are installed compressed, as man and Debian expect.
find_program(ANNOTRIX_GZIP gzip REQUIRED)
set(ANNOTRIX_MAN_PAGES "")
foreach(page annotrix.1 annotrix-tool.1)
  set(source ${CMAKE_SOURCE_DIR}/man/${page}.in)
  set(page_file ${CMAKE_BINARY_DIR}/man/${page})
  configure_file(${source} ${page_file} @ONLY)
  add_custom_command(OUTPUT ${page_file}.gz
    COMMAND ${ANNOTRIX_GZIP} -9 -n -k -f ${page_file}
    DEPENDS ${page_file} ${source}
    COMMENT "Compressing the manual page ${page}")
  list(APPEND ANNOTRIX_MAN_PAGES ${page_file}.gz)
endforeach()
add_custom_target(annotrix_man_pages ALL DEPENDS ${ANNOTRIX_MAN_PAGES})
install(FILES ${ANNOTRIX_MAN_PAGES} DESTINATION ${ANNOTRIX_MAN_DESTINATION})

# The Debian package. dpkg-shlibdeps (package dpkg-dev) works out the libraries the programs
# need (libc6, libstdc++6, the ncursesw and utf8proc runtimes), so Depends follows the machine that builds it.
set(ANNOTRIX_PACKAGE_MAINTAINER "Annotrix developers <annotrix@example.org>"
    CACHE STRING "Maintainer named in the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME annotrix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${ANNOTRIX_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "read, annotate, enter and publish chess games in PGN files")
set(CPACK_PACKAGE_DESCRIPTION
    "Annotrix reads, annotates, enters and publishes chess games stored in PGN
files, in a text window of 80 by 25 cells, with mouse and keyboard. It opens
PGN files of any size, steps through a game's positions and comments, edits
tags and moves, enters moves on the board under the full rules of chess, sets
up positions, analyses side lines, exports diagrams and games, and writes an
edited game back into its file safely.
annotrix-tool offers the move rules and the PGN reader on the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The clipboard is handed to one of these when a desktop session runs.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "wl-clipboard | xclip | xsel")
# View > Engine Analysis runs this engine unless the settings name another.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "stockfish")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
