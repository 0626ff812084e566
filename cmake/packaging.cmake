# verrant-cli for Linux as it ships: its manual page, made from its own --help at build time; the
# install layout (`cmake --install`); and the Debian package (`cpack` in the build folder). The
# Windows programs ship in the zip of tools/package.sh instead.
if(WIN32)
    return()
endif()

# One binary for every x86-64 Linux: nothing but the kernel is asked of the machine it runs on.
option(VERRANT_STATIC_CLI "Link verrant-cli statically" OFF)
if(VERRANT_STATIC_CLI)
    target_link_options(verrant-cli PRIVATE -static)
endif()

add_custom_command(
    OUTPUT verrant-cli.1 verrant-cli.1.gz
    COMMAND bash ${PROJECT_SOURCE_DIR}/tools/make-manpage.sh $<TARGET_FILE:verrant-cli> verrant-cli.1
    # Compressed as Debian does: -n keeps the name and time out, so one page gives one file.
    COMMAND gzip -9nkf verrant-cli.1
    DEPENDS verrant-cli ${PROJECT_SOURCE_DIR}/tools/make-manpage.sh
    COMMENT "Writing the manual page of verrant-cli"
    VERBATIM)
add_custom_target(verrant-cli-manpage ALL DEPENDS verrant-cli.1 verrant-cli.1.gz)

include(GNUInstallDirs)
install(TARGETS verrant-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/verrant-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES tools/package/README-linux.txt DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/verrant-cli RENAME README)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME verrant-cli)
set(CPACK_PACKAGE_CONTACT "Verrant maintainers <maintainers@users.noreply.c-seed-9d89806f.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "checks the object catalogue (static.ini) of a flight game modification tree")
set(CPACK_PACKAGE_DESCRIPTION "verrant-cli finds doubled objects, irregular lines, empty and wrong
mesh references and objects a map places that the catalogue lacks, writes each check's report, and
gives the findings as JSON or SARIF for continuous integration. It also renumbers the catalogue and
writes object lists for the mission builder.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# A static binary needs no package; a dynamic one depends on the libraries it links.
if(NOT VERRANT_STATIC_CLI)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
# The version is the program's own, as the built verrant-cli prints it, taken when cpack runs.
file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/cpack-version.cmake CONTENT [=[
execute_process(COMMAND [[$<TARGET_FILE:verrant-cli>]] --version OUTPUT_VARIABLE printed COMMAND_ERROR_IS_FATAL ANY)
if(NOT printed MATCHES "^verrant-cli ([^\n]+)\n$")
    message(FATAL_ERROR "verrant-cli --version printed no version: ${printed}")
endif()
set(CPACK_PACKAGE_VERSION ${CMAKE_MATCH_1})
]=])
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/cpack-version.cmake)
include(CPack)
