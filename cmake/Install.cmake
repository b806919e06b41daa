# Installing the program where programs live on Linux, its desktop files, and the Debian
# package. The version is the project's (project(... VERSION ...)); nothing else states it.
include(GNUInstallDirs)

set(QUILLORY_RELEASE_DATE 2026-12-16) # of the release named by the project's version
# The package's own revision: raised for a new package of the same release.
set(QUILLORY_DEBIAN_REVISION 1)
set(QUILLORY_PACKAGE_VERSION ${PROJECT_VERSION}-${QUILLORY_DEBIAN_REVISION})
set(QUILLORY_ID example.velbrook.Quillory) # the desktop entry's and the AppStream id

target_compile_definitions(quillory PRIVATE QUILLORY_VERSION="${PROJECT_VERSION}")
target_compile_definitions(quillory_textcommands PRIVATE QUILLORY_VERSION="${PROJECT_VERSION}")

# The manual page's command list and the shell completion come from the command registry,
# the one --help is made from, so they cannot drift from the commands.
set(QUILLORY_GENERATED ${CMAKE_BINARY_DIR}/generated)
add_custom_command(
  OUTPUT ${QUILLORY_GENERATED}/quillory-text.1 ${QUILLORY_GENERATED}/completions/quillory-text
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QUILLORY_GENERATED}/completions
  COMMAND sh -c "\"$1\" --man > \"$2\"" sh $<TARGET_FILE:quillory-text> ${QUILLORY_GENERATED}/quillory-text.1
  COMMAND sh -c "\"$1\" --bash-completion > \"$2\"" sh $<TARGET_FILE:quillory-text>
          ${QUILLORY_GENERATED}/completions/quillory-text
  DEPENDS quillory-text
  COMMENT "Manual page and completion of quillory-text from its commands"
  VERBATIM)
add_custom_target(quillory_generated_docs ALL
  DEPENDS ${QUILLORY_GENERATED}/quillory-text.1 ${QUILLORY_GENERATED}/completions/quillory-text)

configure_file(dist/quillory.1.in ${QUILLORY_GENERATED}/quillory.1 @ONLY)
configure_file(dist/${QUILLORY_ID}.metainfo.xml.in ${QUILLORY_GENERATED}/${QUILLORY_ID}.metainfo.xml @ONLY)

# The package's changelog, dated by the release (dpkg wants the date as RFC 2822).
set(CPACK_PACKAGE_CONTACT "Velbrook <quillory@velbrook.example>")
execute_process(COMMAND date -u -R -d ${QUILLORY_RELEASE_DATE}
                OUTPUT_VARIABLE QUILLORY_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
configure_file(dist/changelog.Debian.in ${QUILLORY_GENERATED}/changelog.Debian @ONLY)

# Manual pages and the changelog are installed compressed, as Debian has them: gzip -9n
# (no name or time in the header, so a rebuild gives the same bytes).
set(QUILLORY_COMPRESSED)
foreach(doc quillory.1 quillory-text.1 changelog.Debian)
  add_custom_command(
    OUTPUT ${QUILLORY_GENERATED}/${doc}.gz
    COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" sh ${QUILLORY_GENERATED}/${doc} ${QUILLORY_GENERATED}/${doc}.gz
    DEPENDS ${QUILLORY_GENERATED}/${doc}
    VERBATIM)
  list(APPEND QUILLORY_COMPRESSED ${QUILLORY_GENERATED}/${doc}.gz)
endforeach()
add_custom_target(quillory_compressed_docs ALL DEPENDS ${QUILLORY_COMPRESSED})

install(TARGETS quillory quillory-text RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/extract_help.htm DESTINATION ${CMAKE_INSTALL_DATADIR}/quillory)
install(FILES dist/${QUILLORY_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QUILLORY_GENERATED}/${QUILLORY_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES dist/copyright ${QUILLORY_GENERATED}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillory)
install(FILES dist/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME quillory)
install(FILES dist/icons/quillory.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 22 24 32 48 64 128 256)
  install(FILES dist/icons/hicolor/${size}x${size}/apps/quillory.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${QUILLORY_GENERATED}/quillory.1.gz ${QUILLORY_GENERATED}/quillory-text.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${QUILLORY_GENERATED}/completions/quillory-text
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# cpack -G DEB: a package for /usr whose library dependencies dpkg-shlibdeps finds.
set(CPACK_PACKAGE_NAME quillory)
set(CPACK_PACKAGE_VENDOR Velbrook)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "plain-text editor with text-processing commands")
# Lines of at most 79 columns: dpkg shows them indented by one.
set(CPACK_PACKAGE_DESCRIPTION
    "Quillory edits plain-text files and reshapes them with more than forty
commands: line cleanup, sorting, filtering, case conversion under English and
Turkish alphabets, encoding repair, statistics with CSV export, an extraction
template language and keyed coding. quillory-text runs every command on
standard input.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${QUILLORY_DEBIAN_REVISION})
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.velbrook.example/)
include(CPack)

if(QUILLORY_BUILD_TESTS)
  include(${CMAKE_CURRENT_LIST_DIR}/InstallTests.cmake)
endif()
