# verrant-cli for Linux as it ships: its manual page, made from its own --help at build time, and
# the install layout (`cmake --install`). The Windows programs ship in the zip of tools/package.sh
# instead.
if(WIN32)
    return()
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
